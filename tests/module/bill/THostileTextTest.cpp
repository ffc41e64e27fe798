// Hostile text typed into the entry form's boxes and cells, saved and searched for: each reaches
// the database as data, or what the field cannot store is held back where it is typed and the
// clerk is told. Against the real host on a throw-away database.
#include "EntryFormFixture.h"

#include "module/bill/TBillPackets.h"
#include "platform/data/TGbkCodec.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TGbkTextLimit.h"

#include <QApplication>
#include <QClipboard>

namespace {

struct THostileText {
    const char *Name;
    QString Text;
};

void PrintTo(const THostileText &text, std::ostream *out)
{
    *out << text.Name;
}

const QList<THostileText> &HostileTexts()
{
    static const QList<THostileText> texts = {
        {"Quotes", QString::fromUtf8("O'Neil's \"品牌\"")},
        {"Statement", QStringLiteral("x'); DELETE FROM tbsfxmda; --")},
        {"Comments", QString::fromUtf8("/* 备注 */ -- # ;")},
        {"Wildcards", QString::fromUtf8("100%_折扣[1]")},
        {"TabAndLineBreaks", QStringLiteral("a\tb\r\nc\nd")},
        {"TenKilobytes", QString(5120, u'长')},
        {"NotGbk", QString::fromUtf8("A\U0001F600B\xE0\xB8\x81" "C")},
        {"NulAndBackslash", QStringLiteral("a\\b") + QChar(u'\0') + QStringLiteral("c")},
    };
    return texts;
}

// What a field of width bytes can keep of text: the characters GBK has, cut at the width.
QString Kept(const QString &text, int width)
{
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!character.at(0).isNull() && TGbkCodec::CanEncode(character))
            kept += character;
        i += length;
    }
    return TGbkCodec::CutToBytes(kept, width);
}

class THostileTextTest : public EntryFormFixture, public testing::WithParamInterface<THostileText> {
protected:
    // The clerk pastes text (Shift+Insert: Ctrl+V is the form's preview) into the focused box.
    void Paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        Press(Qt::Key_Insert, Qt::ShiftModifier);
    }
    void PasteIntoCell(TAdvColumnGrid *grid, int col, int row, const QString &text)
    {
        ClickCell(grid, col, row);
        Press(Qt::Key_F2);
        Paste(text);
    }
    static QString Told(QWidget *box)
    {
        const auto *edit = qobject_cast<QLineEdit *>(box);
        const auto *limit = edit ? qobject_cast<const TGbkTextLimit *>(edit->validator()) : nullptr;
        return limit ? limit->LastRefusal() : QString();
    }
};

} // namespace

TEST_P(THostileTextTest, IsStoredAsDataOrHeldToItsFieldWhereTyped)
{
    const QString text = GetParam().Text;
    ASSERT_NE(Open(), nullptr);
    ChooseCustomer(QStringLiteral("2101005"));
    Edit(QStringLiteral("edtbz_"))->setFocus();
    Paste(text);
    const QString remarkTold = Told(Edit(QStringLiteral("edtbz_")));

    ClickCell(Items(), 2, 1);
    Clerk::Type(nullptr, QStringLiteral("100"));
    PasteIntoCell(Items(), 3, 1, text);
    PasteIntoCell(Items(), 4, 1, text);
    EnterPayment(1, QStringLiteral("01"), QStringLiteral("100"));
    Press(Qt::Key_F2);
    Paste(text);

    const struct {
        const char *Field;
        QString Shown;
    } typed[] = {
        {"f_bz", Edit(QStringLiteral("edtbz_"))->text()},
        {"f_ddh", Items()->Cells(3, 1)},
        {"f_sfxmbz", Items()->Cells(4, 1)},
        {"f_zph", Payments()->Cells(2, 1)},
    };
    for (const auto &field : typed) {
        // The box or cell shows exactly what its field keeps.
        EXPECT_EQ(field.Shown, Kept(text, TBillPackets::TextWidth(QString::fromLatin1(field.Field)))) << field.Field;
    }
    EXPECT_EQ(!remarkTold.isEmpty(), Kept(text, 50) != text) << remarkTold.toStdString();

    const QString number = BillNumberShown();
    m_ui.AnswerBox(Win::IDNO); // no print
    Clerk::Click(Named(Form(), QStringLiteral("btnSaveBill")));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提问: 是否打印该单据？")});

    const QStringList header = m_host.Select(QStringLiteral("SELECT f_bz FROM tb200503_Yskmxzb WHERE f_djh=?"), {number});
    EXPECT_EQ(header, QStringList{typed[0].Shown});
    EXPECT_EQ(StoredItems(number, QStringLiteral("f_ddh,f_sfxmbz")), QStringList{typed[1].Shown + u'|' + typed[2].Shown});
    EXPECT_EQ(StoredPayments(number, QStringLiteral("f_zph")), QStringList{typed[3].Shown});
    EXPECT_EQ(m_host.Select(QStringLiteral("SELECT count(*) FROM tbsfxmda")), QStringList{QStringLiteral("5")});
}

// The same texts as search texts, typed into the customer name, an item code and a payment
// method and looked up: each finds the one record named by it, so "%", "_" and "[" match only
// themselves, and no lookup statement fails.
TEST_P(THostileTextTest, IsSearchedForAsTextByTheLookups)
{
    const QString text = GetParam().Text;
    const QString kept = Kept(text, 0x7fffffff);
    const QString partner = QStringLiteral("INSERT INTO tbcsda (f_csbm,f_csmc,f_zjf,f_cslx,f_jb,f_mj) VALUES (?,?,'HT','1',3,1)");
    m_host.Execute(partner, {QStringLiteral("2109001"), QStringLiteral("商店") + kept});
    // What the wildcards would also find.
    const QString lookalike = QString(kept).replace(u'%', u'X').replace(u'_', u'Y');
    if (lookalike != kept)
        m_host.Execute(partner, {QStringLiteral("2109002"), QStringLiteral("商店") + lookalike});
    m_host.Execute(QStringLiteral("INSERT INTO tbsfxmda (f_sfxmbm,f_sfxmmc) VALUES (?,'敌意项目')"), {kept + u'1'});
    m_host.Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES (?,'敌意方式')"), {kept + u'1'});
    ASSERT_NE(Open(), nullptr);

    Edit(QStringLiteral("edtkhmc"))->setFocus();
    Paste(text);
    Press(Qt::Key_Return);
    EXPECT_EQ(Edit(QStringLiteral("edtkhbm"))->text(), QStringLiteral("2109001"));

    IntoItemGrid();
    Paste(text);
    Press(Qt::Key_Return);
    EXPECT_EQ(RowText(Items(), 2), kept + QStringLiteral("1|敌意项目|||"));

    ClickCell(Payments(), 0, 1);
    Press(Qt::Key_F2);
    Paste(text);
    Press(Qt::Key_Return);
    EXPECT_EQ(Payments()->Cells(0, 1), QStringLiteral("敌意方式"));
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList()) << "a lookup statement failed";
}

INSTANTIATE_TEST_SUITE_P(EntryForm, THostileTextTest, testing::ValuesIn(HostileTexts()),
                         [](const testing::TestParamInfo<THostileText> &info) { return std::string(info.param.Name); });
