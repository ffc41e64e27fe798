/*
 * Tests the lookup lists of TZorvaClass against a seeded TTestHost database. TLookupTestForm puts
 * three edits on a panel and hooks Enter in each to start the partner, receivable-item or
 * payment-method lookup. Each lookup reports through a continuation that stores the choice in a
 * form field and counts lookups that ended. The fixture wraps the host in a TRecordingHost, which
 * records every SQL statement and can make statements containing a given text fail, while a
 * TUiRecorder collects message boxes. The tests cover search modes, drilling down code levels, the
 * ways a lookup ends, per-dialect row caps, error boxes, quoting, and freeing the receiver, panel
 * or service object mid-lookup.
 */
#include "module/services/TZorvaClass.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TKeyHooks.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TPanel.h"
#include "platform/win/ZorvaHostContract.h"
#include "support/Clerk.h"
#include "support/TRecordingHost.h"
#include "support/TTestHost.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

namespace {

// A bill header in miniature: three edits on a panel. Enter in the code edit opens the
// trading-partner lookup in its mode, Enter in the payment edit the payment-method lookup, and
// Enter in the item edit the receivable-item lookup, each right under its edit.
class TLookupTestForm : public TForm {
public:
    // The service object gets the form's native handle, which the error boxes use as their owner.
    // Each lookup gets the mode, the panel as the list's parent, the edit to focus after a choice,
    // the source edit, its text, the receiver and a recording continuation. Its last two values
    // place the list just under the source edit, aligned with its left side. The partner lookup
    // moves focus on to edtkhmc, the item lookup to edtzffs, and the payment lookup back to
    // edtkhbm.
    explicit TLookupTestForm(TRudoDispPtr host)
    {
        resize(640, 360);
        pnlHead = new TPanel(this);
        pnlHead->setObjectName(QStringLiteral("pnlHead"));
        pnlHead->setGeometry(0, 0, 600, 320);
        edtkhbm = AddEdit(QStringLiteral("edtkhbm"), 10);
        edtkhmc = AddEdit(QStringLiteral("edtkhmc"), 40);
        edtzffs = AddEdit(QStringLiteral("edtzffs"), 70);
        Zorva = std::make_unique<TZorvaClass>(std::move(host), Win::HandleOf(this));
        OnEnter(edtkhbm, [this] {
            Zorva->LookupManufacturer(Mode, pnlHead, edtkhmc, edtkhbm, edtkhbm->text(), Receiver(),
                                      Recording<TManufacturerInfo>(Manufacturer), clWhite, 0, 0, Below(edtkhbm),
                                      edtkhbm->x());
        });
        OnEnter(edtkhmc, [this] {
            Zorva->LookupPayInOut(Mode, pnlHead, edtzffs, edtkhmc, edtkhmc->text(), Receiver(),
                                  Recording<TPayInOutInfo>(PayInOut), clWhite, 0, 0, Below(edtkhmc), edtkhmc->x());
        });
        OnEnter(edtzffs, [this] {
            Zorva->LookupPayMode(Mode, pnlHead, edtkhbm, edtzffs, edtzffs->text(), Receiver(),
                                 Recording<TpayModeInfo>(PayMode), clWhite, 0, 0, Below(edtzffs), edtzffs->x());
        });
    }

    // Where the lookups report: the form itself unless a test gives another receiver.
    QObject *Receiver() { return OtherReceiver ? OtherReceiver.data() : this; }
    // A continuation that keeps the choice in record and counts the lookups that ended.
    template <typename TInfo>
    std::function<void(const TInfo &)> Recording(TInfo &record)
    {
        // Captures a form field by reference, so the form must outlive every lookup. OnEnded runs
        // last, after the record and count are set, so it may free the service object.
        return [this, &record](const TInfo &chosen) {
            record = chosen;
            ++Ended;
            if (OnEnded)
                OnEnded();
        };
    }

    // Null before the first lookup creates the list and after the list has been deleted; ListShown
    // checks for that.
    TListView *List() const { return findChild<TListView *>(QStringLiteral("lvLookup")); }

    quint8 Mode = 0;
    int Ended = 0;
    std::function<void()> OnEnded;
    QPointer<QObject> OtherReceiver;
    TManufacturerInfo Manufacturer;
    TpayModeInfo PayMode;
    TPayInOutInfo PayInOut;
    TPanel *pnlHead;
    TFlatEdit *edtkhbm;
    TFlatEdit *edtkhmc;
    TFlatEdit *edtzffs;
    // A unique_ptr member is destroyed before the TForm base deletes its child widgets.
    std::unique_ptr<TZorvaClass> Zorva; // goes before the panel that hosts its list

private:
    TFlatEdit *AddEdit(const QString &name, int top)
    {
        auto *edit = new TFlatEdit(pnlHead);
        edit->setObjectName(name);
        edit->setGeometry(10, top, 120, 22);
        return edit;
    }
    static int Below(QWidget *edit) { return edit->y() + edit->height(); }
    // Only a carriage return starts the lookup; the key is blanked before the lookup runs.
    static void OnEnter(QWidget *edit, std::function<void()> lookup)
    {
        TKeyHooks::Of(edit)->SetOnKeyPress([lookup](QWidget *, QChar &key) {
            if (key == QLatin1Char('\r')) {
                key = QChar();
                lookup();
            }
        });
    }
};

// The list as the clerk reads it: one text per row, its cells joined by "|".
QStringList Rows(const TListView *list)
{
    // A null list gives no rows; each row is its caption and subitems joined, as "21|华北区客户".
    QStringList rows;
    for (int i = 0; list && i < list->ItemCount(); ++i)
        rows << (QStringList{list->Item(i)->Caption()} + list->Item(i)->SubItems()).join(QLatin1Char('|'));
    return rows;
}

QStringList Captions(const TListView *list)
{
    QStringList captions;
    for (int i = 0; i < list->ColumnCount(); ++i)
        captions << list->ColumnCaption(i);
    return captions;
}

// Column and list widths are asserted as multiples of this width, such as 14 of them for the code
// column.
int WidthOfA(const TListView *list)
{
    return QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('a'));
}

// The fields follow the column order of the read-back select used below, so one string comparison
// checks all eight.
QString Describe(const TManufacturerInfo &info)
{
    return QStringList{info.Code,    info.Name,  info.Mnemonic, QString::number(info.ControlFlag),
                       info.Contact, info.Phone, info.Fax,      info.TaxNo}
        .join(QLatin1Char('|'));
}

class TLookupWindowTest : public testing::Test {
protected:
    // The form's TRudoDispPtr holds the recorder; tests that free the service object first take
    // their own TRudoDispPtr on it.
    void Start(const QString &dbType = QStringLiteral("SQLSERVER"))
    {
        m_host = std::make_unique<TTestHost>(TTestHost::TOptions{.DbType = dbType});
        Recorder = new TRecordingHost(m_host->Host());
        Form = std::make_unique<TLookupTestForm>(TRudoDispPtr(Recorder));
        Clerk::ShowActive(Form.get());
    }
    void SetUp() override { Start(); }

    TTestHost &Host() const { return *m_host; }
    // The clerk types text into edit and presses Enter.
    void Search(QWidget *edit, const QString &text, quint8 mode = 0)
    {
        Form->Mode = mode;
        Clerk::Click(edit);
        Clerk::Type(edit, text);
        Clerk::Key(edit, Qt::Key_Return);
    }
    bool ListShown() const { return Form->List() && Form->List()->isVisible(); }
    QString SelectedCode() const
    {
        const TListItem *item = Form->List()->Selected();
        return item ? item->Caption() : QString();
    }
    // Partners the seeded shop does not have: 1,500 customers named "测试伙伴<n>", stored in
    // descending code order so that only the statement's order can sort them.
    void AddPartners(int count)
    {
        Host().Execute(QStringLiteral("INSERT INTO tbcsda (f_csbm,f_csmc,f_zjf,f_cslx,f_jb,f_mj)"
                                      " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?)"
                                      " SELECT '9' || printf('%04d', ? + 1 - i), '测试伙伴' || i, 'CSHB', '1', 1, 1 FROM n"),
                       {count, count});
    }

    TUiRecorder Boxes;
    TRecordingHost *Recorder = nullptr;
    std::unique_ptr<TLookupTestForm> Form;

private:
    std::unique_ptr<TTestHost> m_host;
};

// An empty text reads the current month first, then the smallest level, then lists every partner
// of that level, level 1 here, in code order.
TEST_F(TLookupWindowTest, CodeSearch_EmptyText_ListsTheShallowestLevel)
{
    Search(Form->edtkhbm, QString());

    ASSERT_TRUE(ListShown());
    TListView *list = Form->List();
    EXPECT_EQ(Rows(list), QStringList({"11|华北区供应商", "12|华东区供应商", "13|华南区供应商", "14|西部区供应商",
                                       "21|华北区客户", "22|华东区客户", "23|华南区客户", "24|西部区客户",
                                       "31|华北区生产厂商", "32|华东区生产厂商", "33|华南区生产厂商",
                                       "34|西部区生产厂商"}));
    EXPECT_EQ(Captions(list), QStringList({"厂商编码", "厂商名称"}));
    const int a = WidthOfA(list);
    EXPECT_EQ(list->columnWidth(0), 14 * a);
    EXPECT_EQ(list->columnWidth(1), 22 * a);
    EXPECT_EQ(list->width(), 45 * a);
    EXPECT_EQ(list->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(list->font().pointSize(), 9);
    EXPECT_EQ(list->parentWidget(), Form->pnlHead);
    EXPECT_EQ(list->Color(), clWhite);
    EXPECT_EQ(list->pos(), QPoint(Form->edtkhbm->x(), Form->edtkhbm->y() + Form->edtkhbm->height()));
    EXPECT_EQ(Clerk::Focused(), list);
    EXPECT_EQ(SelectedCode(), QStringLiteral("11"));
    EXPECT_EQ(list->currentItem(), list->Item(0));
    // The list is open with nothing chosen yet, so the continuation has not written the record.
    EXPECT_TRUE(Form->Zorva->IsLookupOpen());
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Recorder->Statements(),
              QStringList({"Select f_Csz from tbSysMsg Where f_Csmc='dqny'",
                           "Select min(f_jb) as m_jb from tbcsda where (f_cslx='0' or f_cslx='1' or f_cslx='2') and "
                           "f_csbm Like '%'",
                           "Select f_csbm,f_csmc,f_zjf,f_mj,f_kzbz,f_lxr,f_dh,f_Cz,f_sh from tbcsda where (f_cslx='0' or "
                           "f_cslx='1' or f_cslx='2') and f_jb=1 and  f_csbm Like '%' order by f_csbm "}));
}

// A code naming a leaf takes that partner at once: the record is replaced and focus moves to the
// next edit.
TEST_F(TLookupWindowTest, CodeSearch_LeafCode_IsTakenAtOnceWithoutAList)
{
    Form->Manufacturer.Code = QStringLiteral("old");

    Search(Form->edtkhbm, QStringLiteral("2101001"));

    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(Form->Zorva->IsLookupOpen());
    EXPECT_EQ(Describe(Form->Manufacturer),
              Host().Select(QStringLiteral("select f_csbm,f_csmc,f_zjf,f_kzbz,f_lxr,f_dh,f_cz,f_sh from tbcsda"
                                           " where f_csbm='2101001'"))
                  .value(0));
    EXPECT_EQ(Form->Manufacturer.Name, QStringLiteral("北京华联商贸有限公司"));
    EXPECT_EQ(Clerk::Focused(), Form->edtkhmc);
}

// The text 21 matches only the non-leaf 21, so it is listed. Each Enter on it lists the next
// level: six area codes, then 28 partners under 2102, and Down plus Enter takes 2102002.
TEST_F(TLookupWindowTest, CodeSearch_SingleNonLeaf_IsListedAndEnterBrowsesDownToALeaf)
{
    Search(Form->edtkhbm, QStringLiteral("21"));
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(Rows(Form->List()), QStringList({"21|华北区客户"}));

    Clerk::Key(Form->List(), Qt::Key_Return);

    ASSERT_TRUE(ListShown());
    EXPECT_EQ(Rows(Form->List()), QStringList({"2101|北京客户", "2102|天津客户", "2103|石家庄客户", "2104|太原客户",
                                               "2105|呼和浩特客户", "2106|保定客户"}));
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Clerk::Focused(), Form->List());
    EXPECT_EQ(SelectedCode(), QStringLiteral("2101"));

    Clerk::Key(Form->List(), Qt::Key_Down);
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 28);
    EXPECT_EQ(Form->List()->Item(0)->Caption(), QStringLiteral("2102001"));

    Clerk::Key(Form->List(), Qt::Key_Down);
    Clerk::Key(Form->List(), Qt::Key_Return);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QStringLiteral("2102002"));
    EXPECT_EQ(Form->Manufacturer.Name, QStringLiteral("天津恒信商贸有限公司"));
    EXPECT_EQ(Form->Manufacturer.Mnemonic, QStringLiteral("TJHXSMYXGS"));
    EXPECT_EQ(Clerk::Focused(), Form->edtkhmc);

    // The lookup is over: the next one starts afresh from the clerk's text.
    Form->edtkhbm->clear();
    Search(Form->edtkhbm, QStringLiteral("3"));
    EXPECT_EQ(Form->List()->ItemCount(), 4);
}

// Mode 1 searches names; Down selects 21, and Enter drills to its six children and then the first
// child's 28 partners.
TEST_F(TLookupWindowTest, NameSearch_DrillsIntoANonLeafAndDoubleClickTakesALeaf)
{
    Search(Form->edtkhbm, QStringLiteral("华北区"), 1);
    ASSERT_EQ(Rows(Form->List()), QStringList({"11|华北区供应商", "21|华北区客户", "31|华北区生产厂商"}));

    Clerk::Key(Form->List(), Qt::Key_Down);
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 6);
    EXPECT_EQ(Form->List()->Item(0)->Caption(), QStringLiteral("2101"));
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 28);

    TListView *list = Form->List();
    const QRect third = list->visualItemRect(list->Item(2));
    // The first click selects the third row, so the double-click takes 2101003.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    Clerk::DoubleClick(list->viewport(), third.center());

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QStringLiteral("2101003"));
    EXPECT_EQ(Form->Manufacturer.Name, QStringLiteral("北京金鹰商贸有限公司"));
    EXPECT_EQ(Clerk::Focused(), Form->edtkhmc);
}

// Row 15 is inserted with no partners under it, so drilling in gives an empty list that stays open
// until Esc returns focus to the source edit.
TEST_F(TLookupWindowTest, DrillDown_IntoAnEmptyLevel_KeepsTheListOpenAndEmptyUntilEsc)
{
    Host().Execute(QStringLiteral("INSERT INTO tbcsda (f_csbm,f_csmc,f_cslx,f_jb,f_mj) VALUES ('15','空区供应商','0',1,0)"));
    Search(Form->edtkhbm, QStringLiteral("15"));
    ASSERT_EQ(Rows(Form->List()), QStringList({"15|空区供应商"}));

    Clerk::Key(Form->List(), Qt::Key_Return);

    EXPECT_TRUE(ListShown());
    EXPECT_EQ(Form->List()->ItemCount(), 0);
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Clerk::Focused(), Form->List());

    Clerk::Key(Form->List(), Qt::Key_Escape);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Clerk::Focused(), Form->edtkhbm);
}

// Esc after one drill-down leaves the record unset and forgets the level, so Enter with the same
// text 22 lists the level-1 row again.
TEST_F(TLookupWindowTest, Esc_HidesTheListRestoresTheFocusAndKeepsTheRecord)
{
    Search(Form->edtkhbm, QStringLiteral("22"));
    ASSERT_TRUE(ListShown());
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 6);

    Clerk::Key(Form->List(), Qt::Key_Escape);

    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(Form->Zorva->IsLookupOpen());
    EXPECT_EQ(Clerk::Focused(), Form->edtkhbm);
    EXPECT_EQ(Describe(Form->Manufacturer), Describe(TManufacturerInfo{}));
    // Back at level 0: the same text lists the same level-1 record again.
    Clerk::Key(Form->edtkhbm, Qt::Key_Return);
    EXPECT_EQ(Rows(Form->List()), QStringList({"22|华东区客户"}));
}

// Clicking another edit takes focus from the list and ends the lookup; the next Enter on 2 starts
// from the text and lists 21 to 24.
TEST_F(TLookupWindowTest, LeavingTheList_EndsTheLookup)
{
    Search(Form->edtkhbm, QStringLiteral("2"));
    ASSERT_TRUE(ListShown());
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 6);

    Clerk::Click(Form->edtzffs);

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    Clerk::Click(Form->edtkhbm);
    Clerk::Key(Form->edtkhbm, Qt::Key_Return);
    EXPECT_EQ(Form->List()->ItemCount(), 4);
}

// Ctrl+click clears the selection, so Enter has no row to take and ends the lookup back in the
// source edit.
TEST_F(TLookupWindowTest, EnterWithNoRowSelected_GoesBackToTheSourceControl)
{
    Search(Form->edtkhbm, QStringLiteral("1"));
    TListView *list = Form->List();
    ASSERT_TRUE(ListShown());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->Item(0)).center());
    ASSERT_EQ(list->Selected(), nullptr);

    Clerk::Key(list, Qt::Key_Return);

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Clerk::Focused(), Form->edtkhbm);
    EXPECT_EQ(Form->Manufacturer.Code, QString());
}

// Mode 2 matches mnemonics and adds a third column 10 widths of 'a' wide, making the list 55
// widths wide instead of 45.
TEST_F(TLookupWindowTest, MnemonicSearch_ShowsTheMnemonicColumn)
{
    Search(Form->edtkhbm, QStringLiteral("BJHL"), 2);

    ASSERT_TRUE(ListShown());
    TListView *list = Form->List();
    EXPECT_EQ(Captions(list), QStringList({"厂商编码", "厂商名称", "助记符"}));
    const int a = WidthOfA(list);
    EXPECT_EQ(list->columnWidth(2), 10 * a);
    EXPECT_EQ(list->width(), 55 * a);
    const QStringList partners = Host().Select(QStringLiteral(
        "select f_csbm || '|' || f_csmc || '|' || f_zjf from tbcsda where f_zjf like '%BJHL%' order by f_csbm"));
    ASSERT_EQ(partners.size(), 6);
    EXPECT_EQ(Rows(list), partners);
}

// Mode 7 keeps only rows of type 1 matching the name, under customer captions; the seed holds 29
// of them.
TEST_F(TLookupWindowTest, CustomerNameSearch_ListsOnlyCustomersUnderCustomerCaptions)
{
    Search(Form->edtkhbm, QStringLiteral("北京"), 7);

    ASSERT_TRUE(ListShown());
    const QStringList customers = Host().Select(QStringLiteral(
        "select f_csbm || '|' || f_csmc from tbcsda where f_cslx='1' and f_csmc like '%北京%' order by f_csbm"));
    ASSERT_EQ(customers.size(), 29);
    EXPECT_EQ(Rows(Form->List()), customers);
    EXPECT_EQ(Captions(Form->List()), QStringList({"客户编码", "客户名称"}));
}

// The host's database type chooses the row cap; every form is cut at 1,000 rows in code order.
class TLookupRowCapTest : public TLookupWindowTest, public testing::WithParamInterface<const char *> {
protected:
    // Replaces the fixture's SetUp so the host starts with the parameter's database type.
    void SetUp() override { Start(QString::fromLatin1(GetParam())); }
};

TEST_P(TLookupRowCapTest, NameSearch_In1500Names_Lists1000InCodeOrder)
{
    AddPartners(1500);

    Search(Form->edtkhbm, QStringLiteral("测试伙伴"), 1);

    ASSERT_TRUE(ListShown());
    TListView *list = Form->List();
    ASSERT_EQ(list->ItemCount(), 1000);
    EXPECT_EQ(Rows(list).first(), QStringLiteral("90001|测试伙伴1500"));
    EXPECT_EQ(Rows(list).last(), QStringLiteral("91000|测试伙伴501"));
    // The 1000 kept rows come from the ascending code order: 90001 up to 91000, holding the names
    // numbered 1500 down to 501.
    for (int i = 1; i < list->ItemCount(); ++i)
        ASSERT_LT(list->Item(i - 1)->Caption(), list->Item(i)->Caption());
}

INSTANTIATE_TEST_SUITE_P(DbTypes, TLookupRowCapTest, testing::Values("SQLSERVER", "DB2", "ORACLE"));

// Mode 8 matches mnemonics of type 1 only; statement 1 follows the current-month read. SQL Server
// caps with top, DB2 with fetch first, and Oracle by wrapping the select in a rownum filter.
TEST(LookupStatements, NameSearch_IsWrittenInTheDialectOfTheDatabaseType)
{
    const QString columns = QStringLiteral("f_csbm,f_csmc,f_zjf,f_mj,f_kzbz,f_lxr,f_dh,f_Cz,f_sh");
    const QString where = QStringLiteral(" from tbcsda where (f_cslx='1') and  f_zjf Like '%BJ%' order by f_csbm");
    struct TCase {
        const char *DbType;
        QString Statement;
    };
    const TCase cases[] = {
        {"SQLSERVER", "Select top 1000 " + columns + where + " "},
        {"DB2", "Select " + columns + where + " fetch first 1000 row only"},
        {"ORACLE", "Select * from (Select " + columns + where + " ) where rownum<=1000"},
    };
    TUiRecorder boxes;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.DbType);
        // Each case has its own host and a form on the stack that is destroyed at the end of the
        // iteration.
        TTestHost host({.DbType = QString::fromLatin1(c.DbType)});
        auto *recorder = new TRecordingHost(host.Host());
        TLookupTestForm form{TRudoDispPtr(recorder)};
        Clerk::ShowActive(&form);
        form.Mode = 8;
        Clerk::Click(form.edtkhbm);
        Clerk::Type(form.edtkhbm, QStringLiteral("BJ"));
        Clerk::Key(form.edtkhbm, Qt::Key_Return);
        EXPECT_EQ(recorder->Statements().value(1), c.Statement);
        EXPECT_EQ(Rows(form.List()),
                  host.Select(QStringLiteral("select f_csbm || '|' || f_csmc || '|' || f_zjf from tbcsda"
                                             " where f_cslx='1' and f_zjf like '%BJ%' order by f_csbm")));
    }
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// Mode 12 shows an error box before any partner statement: only the current-month read ran.
TEST_F(TLookupWindowTest, ModeAbove11_ShowsAnErrorAndNoList)
{
    Search(Form->edtkhbm, QStringLiteral("2"), 12);

    EXPECT_FALSE(ListShown());
    ASSERT_EQ(Boxes.Boxes().size(), 1);
    EXPECT_EQ(Boxes.Boxes().first().Icon(), unsigned(Win::MB_ICONERROR));
    EXPECT_EQ(Boxes.TakeBoxTexts(), QStringList({"错误: 没有可利用的厂商类型！"}));
    EXPECT_EQ(Recorder->Statements().size(), 1);
}

// A smallest level of -1, below 1, gives an error box. The next search lists level 1 normally, so
// the failed lookup left nothing behind.
TEST_F(TLookupWindowTest, CodeSearch_LevelBelow1_ShowsAnErrorAndTheNextLookupStartsAfresh)
{
    Host().Execute(QStringLiteral("INSERT INTO tbcsda (f_csbm,f_csmc,f_cslx,f_jb,f_mj) VALUES ('7','错级','1',-1,0)"));

    Search(Form->edtkhbm, QStringLiteral("7"));

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Boxes.TakeBoxTexts(), QStringList({"错误: 按编码联想时，取最小级别是为0！"}));
    Form->edtkhbm->clear();
    Search(Form->edtkhbm, QStringLiteral("1"));
    EXPECT_EQ(Captions(Form->List()), QStringList({"厂商编码", "厂商名称"}));
    EXPECT_EQ(Form->List()->ItemCount(), 4);
}

// Without the current-month row the lookup reports an empty record, clearing the old code and
// name, and the error box is owned by the form's native handle.
TEST_F(TLookupWindowTest, MissingCurrentMonth_ShowsAnErrorAndNoList)
{
    Host().Execute(QStringLiteral("DELETE FROM tbSysMsg WHERE f_csmc='dqny'"));
    Form->Manufacturer.Code = QStringLiteral("2101001");
    Form->Manufacturer.Name = QStringLiteral("北京华联商贸有限公司");

    Search(Form->edtkhbm, QStringLiteral("2"));

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Form->Manufacturer.Name, QString());
    ASSERT_EQ(Boxes.Boxes().size(), 1);
    EXPECT_EQ(Boxes.Boxes().first().Text, QStringLiteral("没有可利用的系统当前年月！"));
    EXPECT_EQ(Boxes.Boxes().first().Icon(), unsigned(Win::MB_ICONERROR));
    EXPECT_EQ(Boxes.Boxes().first().Owner, Win::HandleOf(Form.get()));
}

// The edit sits near the panel's lower-right corner, so the list, 150 high, is moved back until
// its right and bottom edges meet the panel's.
TEST_F(TLookupWindowTest, ListOverflowingThePanel_IsShiftedBackToItsEdges)
{
    Form->edtkhbm->setGeometry(Form->pnlHead->width() - 60, Form->pnlHead->height() - 30, 50, 22);

    Search(Form->edtkhbm, QString());

    ASSERT_TRUE(ListShown());
    const QRect list = Form->List()->geometry();
    EXPECT_EQ(list.x() + list.width(), Form->pnlHead->width());
    EXPECT_EQ(list.y() + list.height(), Form->pnlHead->height());
    EXPECT_EQ(list.height(), 150);
}

// Quotes are doubled in the statement. O'Neil matches the one partner and takes it at once, while
// the other text matches nothing, giving an empty record with no list and no box. The same text in
// code mode and in the payment lookup also shows no list and no box.
TEST_F(TLookupWindowTest, SearchTextWithQuotes_IsSearchedForAsText)
{
    Host().Execute(QStringLiteral("INSERT INTO tbcsda (f_csbm,f_csmc,f_zjf,f_cslx,f_jb,f_mj,f_lxr)"
                                  " VALUES ('2109001','O''Neil贸易','ONMY','1',3,1,'O''Neil')"));

    Search(Form->edtkhbm, QStringLiteral("O'Neil"), 7);

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QStringLiteral("2109001"));
    EXPECT_EQ(Form->Manufacturer.Contact, QStringLiteral("O'Neil"));
    EXPECT_TRUE(Boxes.Boxes().isEmpty());

    Form->edtkhbm->clear();
    Search(Form->edtkhbm, QStringLiteral("' or '1'='1"), 7);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_TRUE(Boxes.Boxes().isEmpty());
    EXPECT_TRUE(Recorder->Statements().last().endsWith(
        QStringLiteral("f_csmc Like '%'' or ''1''=''1%' order by f_csbm ")));

    Form->edtkhbm->clear();
    Search(Form->edtkhbm, QStringLiteral("' or '1'='1"));
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(Boxes.Boxes().isEmpty());

    Search(Form->edtzffs, QStringLiteral("' or '1'='1"));
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->PayMode.Code, QString());
    EXPECT_TRUE(Boxes.Boxes().isEmpty());
}

// Refuse makes statements holding the given text fail; the host's message is shown and the old
// record is cleared.
TEST_F(TLookupWindowTest, FailedLookupStatement_ShowsTheHostsMessageAndNoList)
{
    Form->Manufacturer.Code = QStringLiteral("2101001");
    Form->Manufacturer.Name = QStringLiteral("旧客户");
    Recorder->Refuse(QStringLiteral("f_csmc Like"));

    Search(Form->edtkhbm, QStringLiteral("北京"), 1);

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Form->Manufacturer.Name, QString());
    EXPECT_EQ(Boxes.TakeBoxTexts(), QStringList({"错误: 数据库拒绝了语句"}));

    Recorder->Refuse(QStringLiteral("from tbzffs"));
    Form->PayMode.Code = QStringLiteral("01");
    Search(Form->edtzffs, QStringLiteral("0"));
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->PayMode.Code, QString());
    EXPECT_EQ(Boxes.TakeBoxTexts(), QStringList({"错误: 数据库拒绝了语句"}));
}

// Only the read-back of the chosen leaf is refused, so the list stays open with its 28 rows and no
// record is written.
TEST_F(TLookupWindowTest, FailedReadBackOfTheChosenPartner_KeepsTheListOpen)
{
    Search(Form->edtkhbm, QStringLiteral("2101"));
    ASSERT_EQ(Form->List()->ItemCount(), 1);
    Clerk::Key(Form->List(), Qt::Key_Return);
    ASSERT_EQ(Form->List()->ItemCount(), 28);
    Recorder->Refuse(QStringLiteral("where f_csbm='"));

    Clerk::Key(Form->List(), Qt::Key_Return);

    EXPECT_TRUE(ListShown());
    EXPECT_EQ(Form->List()->ItemCount(), 28);
    EXPECT_EQ(Form->Manufacturer.Code, QString());
    EXPECT_EQ(Boxes.TakeBoxTexts(), QStringList({"错误: 数据库拒绝了语句"}));
}

// A single payment method matching the prefix is taken at once with one statement, and with no
// current-month read.
TEST_F(TLookupWindowTest, PayMode_OneMatch_FillsTheRecordWithoutAList)
{
    Search(Form->edtzffs, QStringLiteral("03"));

    EXPECT_EQ(Form->List()->isVisible(), false);
    EXPECT_EQ(Form->PayMode.Code, QStringLiteral("03"));
    EXPECT_EQ(Form->PayMode.Name, QStringLiteral("银行卡"));
    EXPECT_EQ(Clerk::Focused(), Form->edtkhbm);
    EXPECT_EQ(Recorder->Statements(),
              QStringList({"Select f_zffsbm,f_zffsmc from tbzffs where f_zffsbm Like '03%' order by f_zffsbm "}));
}

// The count is taken before Enter to show that taking a payment row from the list runs no further
// statement.
TEST_F(TLookupWindowTest, PayMode_SeveralMatches_EnterTakesTheRowWithoutAQuery)
{
    Search(Form->edtzffs, QStringLiteral("0"));

    ASSERT_TRUE(ListShown());
    TListView *list = Form->List();
    EXPECT_EQ(Rows(list), QStringList({"01|现金", "02|转账支票", "03|银行卡", "04|电汇", "05|储值卡", "06|商业汇票"}));
    EXPECT_EQ(Captions(list), QStringList({"支付方式编码", "支付方式名称"}));
    const int a = WidthOfA(list);
    EXPECT_EQ(list->columnWidth(0), 14 * a);
    EXPECT_EQ(list->columnWidth(1), 20 * a);
    EXPECT_EQ(list->width(), 38 * a);
    const qsizetype statements = Recorder->Statements().size();

    Clerk::Key(list, Qt::Key_Down);
    Clerk::Key(list, Qt::Key_Return);

    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Form->PayMode.Code, QStringLiteral("02"));
    EXPECT_EQ(Form->PayMode.Name, QStringLiteral("转账支票"));
    EXPECT_EQ(Clerk::Focused(), Form->edtkhbm);
    EXPECT_EQ(Recorder->Statements().size(), statements);
}

// Receivable items match by name prefix only, 'x%' rather than '%x%'; End then Enter takes the
// last row.
TEST_F(TLookupWindowTest, PayInOut_ByName_MatchesThePrefix)
{
    Search(Form->edtkhmc, QStringLiteral("预收"), 1);

    ASSERT_TRUE(ListShown());
    EXPECT_EQ(Rows(Form->List()), QStringList({"0001|预收货款", "0004|预收服务费"}));
    EXPECT_EQ(Captions(Form->List()), QStringList({"收付项目编码", "收付项目名称"}));
    EXPECT_EQ(Recorder->Statements().last(),
              QStringLiteral("Select f_sfxmbm,f_sfxmmc from tbsfxmda where f_sfxmmc Like '预收%' order by f_sfxmbm "));

    Clerk::Key(Form->List(), Qt::Key_End);
    Clerk::Key(Form->List(), Qt::Key_Return);

    EXPECT_EQ(Form->PayInOut.Code, QStringLiteral("0004"));
    EXPECT_EQ(Form->PayInOut.Name, QStringLiteral("预收服务费"));
    EXPECT_EQ(Clerk::Focused(), Form->edtzffs);
}

// A null End means the lookup ended inside Search. Otherwise it must still be open with no
// continuation run until End does something. Each case then expects exactly one call and a closed
// list. The next-lookup case starts another payment lookup while one is open.
TEST_F(TLookupWindowTest, TheContinuationRunsOnceForEveryWayALookupEnds)
{
    struct TCase {
        const char *Name;
        TFlatEdit *TLookupTestForm::*Edit;
        const char *Text;
        std::function<void(TLookupTestForm &)> End; // null: ended inside the call
        const char *Chosen;
    };
    const TCase cases[] = {
        {"taken at once", &TLookupTestForm::edtzffs, "03", nullptr, "03"},
        {"nothing matches", &TLookupTestForm::edtzffs, "99", nullptr, ""},
        {"Enter", &TLookupTestForm::edtzffs, "0",
         [](TLookupTestForm &f) { Clerk::Key(f.List(), Qt::Key_Return); }, "01"},
        {"double-click", &TLookupTestForm::edtzffs, "0",
         [](TLookupTestForm &f) {
             TListView *list = f.List();
             Clerk::DoubleClick(list->viewport(), list->visualItemRect(list->Item(1)).center());
         },
         "02"},
        {"Esc", &TLookupTestForm::edtzffs, "0", [](TLookupTestForm &f) { Clerk::Key(f.List(), Qt::Key_Escape); },
         ""},
        {"the list loses the focus", &TLookupTestForm::edtzffs, "0",
         [](TLookupTestForm &f) { Clerk::Click(f.edtkhmc); }, ""},
        {"CancelLookup", &TLookupTestForm::edtzffs, "0", [](TLookupTestForm &f) { f.Zorva->CancelLookup(); }, ""},
        {"the next lookup", &TLookupTestForm::edtzffs, "0",
         [](TLookupTestForm &f) {
             f.Zorva->LookupPayMode(0, f.pnlHead, f.edtkhbm, f.edtzffs, QStringLiteral("01"),
                                          &f, [](const TpayModeInfo &) {}, clWhite, 0, 0, 0, 0);
         },
         ""},
        {"a host failure", &TLookupTestForm::edtkhbm, "北京", nullptr, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Form->Mode = 0;
        Form->Ended = 0;
        // The old values make an empty expected choice prove that the continuation wrote an empty
        // record.
        Form->PayMode = {QStringLiteral("old"), QStringLiteral("old")};
        // This case fails the current-month read of a partner lookup, whose record is checked
        // instead.
        if (std::string_view(c.Name) == "a host failure") {
            Recorder->Refuse(QStringLiteral("tbSysMsg"));
            Form->Manufacturer.Code = QStringLiteral("old");
        }
        TFlatEdit *edit = Form.get()->*c.Edit;
        edit->clear();
        Search(edit, QString::fromUtf8(c.Text));
        if (c.End) {
            EXPECT_EQ(Form->Ended, 0) << "ended before the list closed";
            EXPECT_TRUE(Form->Zorva->IsLookupOpen());
            c.End(*Form);
        }
        EXPECT_EQ(Form->Ended, 1);
        EXPECT_FALSE(Form->Zorva->IsLookupOpen());
        EXPECT_FALSE(ListShown());
        const QString chosen = c.Edit == &TLookupTestForm::edtkhbm ? Form->Manufacturer.Code : Form->PayMode.Code;
        EXPECT_EQ(chosen, QString::fromUtf8(c.Chosen));
        Boxes.TakeBoxTexts();
        Recorder->Refuse(QString());
    }
}

// The receiver is destroyed while the list is open: Enter closes the list but runs no
// continuation, and a later Enter takes nothing.
TEST_F(TLookupWindowTest, AChoiceNeverReachesAReceiverThatWent)
{
    auto receiver = std::make_unique<QObject>();
    Form->OtherReceiver = receiver.get();
    Search(Form->edtzffs, QStringLiteral("0"));
    ASSERT_TRUE(ListShown());

    receiver.reset();
    Clerk::Key(Form->List(), Qt::Key_Return);

    EXPECT_EQ(Form->Ended, 0);
    EXPECT_EQ(Form->PayMode.Code, QString());
    EXPECT_FALSE(ListShown());
    // A late Enter on the list takes nothing either.
    Clerk::Key(Form->List(), Qt::Key_Return);
    EXPECT_EQ(Form->Ended, 0);
}

// Freeing the service object deletes its list, seen through the QPointer, without running the
// continuation. keep holds the recorder for the second service object.
TEST_F(TLookupWindowTest, TheServiceObjectOrThePanelGoingEndsTheLookupSilently)
{
    const TRudoDispPtr keep(Recorder);
    Search(Form->edtzffs, QStringLiteral("0"));
    ASSERT_TRUE(ListShown());
    QPointer<TListView> list = Form->List();
    Form->Zorva.reset();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Form->Ended, 0);

    // The panel first: the list goes with it, and the service object after it.
    Form->Zorva = std::make_unique<TZorvaClass>(TRudoDispPtr(Recorder), Win::HandleOf(Form.get()));
    Form->edtzffs->clear();
    Search(Form->edtzffs, QStringLiteral("0"));
    ASSERT_TRUE(ListShown());
    delete Form->pnlHead;
    EXPECT_FALSE(Form->Zorva->IsLookupOpen());
    EXPECT_EQ(Form->Zorva->LookupList(), nullptr);
    Form->Zorva.reset();
    EXPECT_EQ(Form->Ended, 0);
}

// The continuation frees the service object from inside the lookup's own Enter handling; the
// choice is still recorded once.
TEST_F(TLookupWindowTest, AContinuationMayFreeTheServiceObject)
{
    // As a form that closes on the clerk's choice frees its service object.
    const TRudoDispPtr keep(Recorder);
    Form->OnEnded = [this] { Form->Zorva.reset(); };
    Search(Form->edtzffs, QStringLiteral("0"));
    ASSERT_TRUE(ListShown());

    Clerk::Key(Form->List(), Qt::Key_Return);

    EXPECT_EQ(Form->Ended, 1);
    EXPECT_EQ(Form->PayMode.Code, QStringLiteral("01"));
    EXPECT_EQ(Form->Zorva, nullptr);
}

} // namespace
