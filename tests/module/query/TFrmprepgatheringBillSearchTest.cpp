// The detail query form driven as a clerk drives it: GetZorvaFormBillSearch into a host panel,
// over the real host on a small shop whose bills cross the year boundary 2003/2004 (server date
// 2004-01-15, books from 200310), with every box and modal window answered by the recorder.
#include "BillSearchShop.h"

#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "module/query/TAdvDBGridEh.h"
#include "module/query/TBillSearchStatement.h"
#include "module/query/TFrmprepgatheringBillSearch.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TGbkCodec.h"
#include "platform/report/TGridReport.h"
#include "platform/report/TReportPreview.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatDateTimePicker.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TFlatMemo.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/IniFile.h"
#include "platform/win/ZorvaHostContract.h"

#include "support/Clerk.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One builder row: field caption, operator caption and value, as UTF-8 literals.
struct TCondition {
    const char *Field, *Operator, *Value;
};

class BillSearchForm : public testing::Test {
protected:
    BillSearchForm()
    {
        // Each test reads and writes Halvernpos.ini in its own temporary folder, passed with a
        // trailing slash; QueryMode is global and is set back to 0 so that earlier tests leave no
        // mode behind.
        TFrmprepgatheringBillSearch::SetSettingsFolder(m_settings.path() + u'/');
        QueryMode = 0; // as the library starts
        m_window.resize(1100, 640);
        m_panel = new QWidget(&m_window);
        m_panel->setGeometry(0, 0, 1100, 640);
        // The host window is shown active so that focus and keys reach the form.
        Clerk::ShowActive(&m_window);
        // Each message sent to the host window is recorded as hex text and answered with 0.
        Win::SetMessageHandler(&m_window, [this](unsigned message, qintptr, qintptr) -> qintptr {
            m_appMessages << QString::number(message, 16);
            return 0;
        });
    }
    ~BillSearchForm() override
    {
        // Deleting the panel also deletes the form as its child; processing events lets the close
        // handling finish before the host context is released and the settings folder cleared.
        delete m_panel;
        QApplication::processEvents();
        ReleaseHostContext();
        TFrmprepgatheringBillSearch::SetSettingsFolder(QString());
    }

    TFrmprepgatheringBillSearch *Open()
    {
        const QByteArray code = TGbkCodec::Encode(QStringLiteral("0001"));
        // The shop code goes as a length-prefixed byte string: one length byte, then the GBK
        // bytes, so "0001" becomes the byte 4 followed by four bytes.
        const QByteArray shortString = char(code.size()) + code;
        GetZorvaFormBillSearch(Win::HandleOf(&m_window), m_panel, reinterpret_cast<const unsigned char *>(shortString.data()),
                               m_panel, m_shop.Host().Disp());
        QApplication::processEvents();
        const auto forms = m_panel->findChildren<TFrmprepgatheringBillSearch *>(Qt::FindDirectChildrenOnly);
        // Null when the call created no form; otherwise the last direct child of that type that
        // was found.
        m_form = forms.isEmpty() ? nullptr : forms.back();
        return m_form;
    }
    TFrmprepgatheringBillSearch *Form() const { return m_form; }
    TAdvDBGridEh *Grid() const { return m_form->dgdView; }

    void SetRange(QDate begin, QDate end)
    {
        m_form->edtrzrq_b->setDate(begin);
        m_form->edtrzrq_e->setDate(end);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        // Keys go to the focused widget inside the form, otherwise to the grid.
        Clerk::Key(focused && m_form->isAncestorOf(focused) ? focused : m_form->dgdView, key, modifiers);
    }
    // Queues the condition builder's part: the rows to add, then 查询 (or 退出 when cancel).
    void Builder(QList<TCondition> rows = {}, bool cancel = false)
    {
        // Queued before the key that opens the builder; each row sets field then operator, types
        // the value and clicks add, then 查询 or 退出 closes it.
        m_ui.OnModal([rows, cancel](QDialog &d) {
            for (const TCondition &row : rows) {
                for (auto [name, text] : {std::pair{"cbxField", row.Field}, std::pair{"cbxFactor", row.Operator}}) {
                    auto *box = Named<TFlatComboBox>(&d, QString::fromLatin1(name));
                    box->setFocus();
                    box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
                }
                auto *edit = Named<TFlatEdit>(&d, QStringLiteral("editValue"));
                edit->setFocus();
                Clerk::Type(edit, QString::fromUtf8(row.Value));
                Clerk::Click(Named<TFlatButton>(&d, QStringLiteral("btnAddLogic")));
            }
            Clerk::Click(Named<TFlatButton>(&d, cancel ? QStringLiteral("btnExit") : QStringLiteral("btnOK")));
        });
    }
    void Query(QList<TCondition> rows = {})
    {
        Builder(rows);
        // F2 checks the date rules first and opens the builder only when they pass.
        Key(Qt::Key_F2);
    }
    // The shop helper renders each record of the result dataset as one string with its fields
    // joined by '|'.
    QStringList Rows() const { return TBillSearchShop::Rows(*m_form->cdspass()); }
    QString Footer(const char *field) const
    {
        const TColumnEh *column = Grid()->FindColumn(QString::fromLatin1(field));
        // The footer shown under the column bound to the field, e.g. 合计:5条 under f_Bmbm.
        return Grid()->FooterText(column->Index());
    }
    QString Ini(const QString &section, const QString &key) const
    {
        // "(none)" marks a key that is absent from the temporary settings file.
        return Win::GetPrivateProfileString(section, key, QStringLiteral("(none)"), m_settings.filePath(QStringLiteral("Halvernpos.ini")));
    }

    TUiRecorder m_ui;
    TBillSearchShop m_shop;
    QTemporaryDir m_settings;
    QWidget m_window;
    QWidget *m_panel = nullptr;
    // A guarded pointer, so it becomes null once the form is deleted.
    QPointer<TFrmprepgatheringBillSearch> m_form;
    QStringList m_appMessages;
};

} // namespace

TEST_F(BillSearchForm, OpensOnTheServerDateInTheDetailMode)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("收款单明细查询"));
    EXPECT_EQ(Form()->edtrzrq_b->date(), QDate(2004, 1, 15));
    EXPECT_EQ(Form()->edtrzrq_e->date(), QDate(2004, 1, 15));
    EXPECT_EQ(Form()->CBselect->Items(), QStringList({"明细查询", "单据号汇总", "制单人汇总", "制单日期汇总", "部门汇总", "客户汇总"}));
    EXPECT_EQ(Form()->CBselect->currentIndex(), 0);
    EXPECT_EQ(ReportTitle, QStringLiteral("收款单明细查询"));
    EXPECT_TRUE(Form()->MAll->isChecked());
    EXPECT_FALSE(Form()->Msum->isChecked());
    EXPECT_FALSE(Form()->MemoCondition->isVisible());
    // Nothing has been queried yet, so the result dataset is still inactive.
    EXPECT_FALSE(Form()->cdspass()->Active());
    QStringList shown;
    for (int c = 0; c < Grid()->ColumnCount(); ++c)
        if (Grid()->Columns(c).Visible())
            shown << Grid()->Columns(c).TitleCaption();
    // Without a layout in the settings every column shows, 备注 and 单内序号 too.
    EXPECT_EQ(shown, QStringList({"部门编码", "部门名称", "制单日期", "收付标志", "确认标志", "客户编码", "客户名称", "单据号", "制单人编码",
                                  "制单人名称", "备注", "单内序号", "支付方式编码", "支付方式名称", "支票号", "含税金额"}));
}

TEST_F(BillSearchForm, DetailQueryOverTheYearBoundaryShowsCountSumAndCondition)
{
    ASSERT_NE(Open(), nullptr);
    SetRange(QDate(2003, 11, 20), QDate(2004, 1, 5));
    Query();
    // The five bills between 2003-11-20 and 2004-01-05, in date order across the year boundary.
    EXPECT_EQ(Rows(), QStringList({"0000000001|01|百货部|20031120|2101001|0001|01|100.00|是",
                                   "0000000001|01|百货部|20031120|2101001|0001|02|50.50|是",
                                   "0000000001|01|百货部|20031205|2101002|0002|01|200.00|否",
                                   "0000000002|02|家电部|20031231|2101002|0001|02|70.00|是",
                                   "0000000001|01|百货部|20040105|2101001|0001|01|10.00|否"}));
    EXPECT_EQ(Footer("f_Bmbm"), QStringLiteral("合计:5条"));
    // 100.00 + 50.50 + 200.00 + 70.00 + 10.00 = 430.50.
    EXPECT_EQ(Footer("f_Zfje"), QStringLiteral("430.50"));
    EXPECT_EQ(Form()->LastStatement(),
              TBillSearchStatement::Build(0, TBillSearchRange{QStringLiteral("20031120"), QStringLiteral("20040105")}, {}));
    // A query sends exactly one message to the host window.
    EXPECT_EQ(m_appMessages, QStringList{QStringLiteral("403")});
    EXPECT_EQ(Form()->MemoCondition->toPlainText(), QStringLiteral("查询条件:\n    入账日期:2003-11-20至2004-01-05"));
    EXPECT_EQ(DateRangeText(), QStringLiteral("入账日期:2003-11-20至2004-01-05"));

    // Nothing in the range: the count is 0.
    SetRange(QDate(2004, 1, 7), QDate(2004, 1, 15));
    Query();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Footer("f_Bmbm"), QStringLiteral("合计:0条"));
}

TEST_F(BillSearchForm, DateRulesRefuseBeforeTheBuilderOpens)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        QDate Begin, End;
        const char *Box;
    };
    for (const Case &c : std::vector<Case>{
             {QDate(2003, 9, 30), QDate(2003, 12, 1), "警告: 起始入账年月不能小于启用年月!"},
             {QDate(2004, 1, 1), QDate(2004, 1, 16), "警告: 结束入账日期不能大于当前日期!"},
             {QDate(2004, 1, 10), QDate(2004, 1, 9), "警告: 起始入账日期不能大于结束入账日期!"},
         }) {
        SetRange(c.Begin, c.End);
        Key(Qt::Key_F2);
        // Only the warning box appears; no builder handler is queued, so the builder must not
        // open.
        EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QString::fromUtf8(c.Box)});
    }
    // Refused queries send nothing to the host window.
    EXPECT_TRUE(m_appMessages.isEmpty());
    // The end on the server's date is taken.
    SetRange(QDate(2004, 1, 15), QDate(2004, 1, 15));
    Query();
    EXPECT_TRUE(Form()->cdspass()->Active());
}

TEST_F(BillSearchForm, LeavingTheBuilderOrAFailedCallKeepsThePreviousResult)
{
    ASSERT_NE(Open(), nullptr);
    SetRange(QDate(2003, 11, 1), QDate(2004, 1, 15));
    Query();
    const QStringList before = Rows();
    ASSERT_EQ(before.size(), 7);
    const QString memo = Form()->MemoCondition->toPlainText();

    // Leaving the builder through 退出 runs no query.
    Builder({}, true);
    Key(Qt::Key_F2);
    EXPECT_EQ(Rows(), before);

    m_shop.Host().Execute(QStringLiteral("DROP TABLE tbzffs"));
    Query();
    // The database error is shown in a box, and the grid, footer and memo all keep the earlier
    // result.
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("错误: no such table: tbzffs")});
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Footer("f_Bmbm"), QStringLiteral("合计:7条"));
    EXPECT_EQ(Form()->MemoCondition->toPlainText(), memo);
}

// The design's worked example through the form: mode 4, 2003-11-20 .. 2004-01-05, 部门编码 等于 01.
TEST_F(BillSearchForm, DepartmentSummaryWithAConditionAndItsReportHeader)
{
    ASSERT_NE(Open(), nullptr);
    Form()->CBselect->setCurrentIndex(4);
    SetRange(QDate(2003, 11, 20), QDate(2004, 1, 5));
    Query({{"部门编码", "等于", "01"}});
    // Department 01 in the range: 100.00 + 50.50 + 200.00 + 10.00 = 360.50.
    EXPECT_EQ(Rows(), QStringList{"|01|百货部|||||360.50|"});
    // The builder's condition is appended in double parentheses before the grouping.
    EXPECT_TRUE(Form()->LastStatement().contains(QStringLiteral("and (( zb.f_Bmbm = '01' )) Group by zb.f_bmbm,bmda.f_bmmc")));
    EXPECT_EQ(Form()->MemoCondition->toPlainText(),
              QStringLiteral("查询条件:\n    入账日期:2003-11-20至2004-01-05并且\n    部门编码:等于01"));

    // Hidden condition: header 40 and no condition; shown (F4, the button stays down): 3 × 18 + 28.
    for (bool shown : {false, true}) {
        if (shown) {
            Key(Qt::Key_F4);
            EXPECT_TRUE(Form()->btnShow->isChecked());
        }
        // The preview is closed with its exit button; Ctrl+V opens it, and PrintDG stays available
        // afterwards for the checks.
        m_ui.OnModal([](QDialog &d) { Clerk::Click(d.findChild<QPushButton *>(QStringLiteral("btnExit"))); });
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(Form()->PrintDG(), nullptr);
        EXPECT_EQ(Form()->PrintDG()->PageHeaderHeight, shown ? 82 : 40);
        // The Condi variable is empty exactly when the condition is hidden.
        EXPECT_EQ(Form()->PrintDG()->Scope().Variable(QStringLiteral("Condi"))->toString().isEmpty(), !shown);
        EXPECT_EQ(Form()->PrintDG()->Scope().Variable(QStringLiteral("Title"))->toString(), QStringLiteral("收款单部门汇总"));
    }
}

TEST_F(BillSearchForm, ModeChangeKeepsTheRowsAndClosingInModeThreeWritesItsLayout)
{
    ASSERT_NE(Open(), nullptr);
    SetRange(QDate(2003, 11, 1), QDate(2004, 1, 15));
    Query();
    const QStringList rows = Rows();
    // Mode 3's layout hides the customer's name.
    Win::WritePrivateProfileString(QStringLiteral("gatheringBill3"), QStringLiteral("f_Csmc"), QStringLiteral("0,70"),
                                   m_settings.filePath(QStringLiteral("Halvernpos.ini")));
    Form()->CBselect->setCurrentIndex(3);
    // Switching the mode keeps the rows that were already fetched.
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(ReportTitle, QStringLiteral("收款单制单日期汇总"));
    EXPECT_FALSE(Grid()->FindColumn(QStringLiteral("f_Csmc"))->Visible());
    // Leaving mode 0 wrote mode 0's own layout, where f_Csmc is visible.
    EXPECT_EQ(Ini(QStringLiteral("gatheringBill0"), QStringLiteral("f_Csmc")).left(2), QStringLiteral("1,"));
    Grid()->FindColumn(QStringLiteral("f_Zph"))->SetWidth(99);

    Key(Qt::Key_Escape);
    // Processing events lets the close finish; closing writes the current mode's layout and sets
    // QueryMode back to 0.
    QApplication::processEvents();
    EXPECT_EQ(Ini(QStringLiteral("gatheringBill3"), QStringLiteral("f_Zph")), QStringLiteral("1,99"));
    EXPECT_EQ(QueryMode, 0);
    ASSERT_NE(Open(), nullptr);
    // The reopened form starts in mode 0 with mode 0's layout, so f_Csmc shows again.
    EXPECT_EQ(Form()->CBselect->currentIndex(), 0);
    EXPECT_EQ(ReportTitle, QStringLiteral("收款单明细查询"));
    EXPECT_TRUE(Grid()->FindColumn(QStringLiteral("f_Csmc"))->Visible());
}

TEST_F(BillSearchForm, DoubleClickOpensTheBillOnlyInTheDetailAndBillModes)
{
    ASSERT_NE(Open(), nullptr);
    // An empty result, then a summary mode: nothing opens (a window would fail the test).
    SetRange(QDate(2004, 1, 7), QDate(2004, 1, 15));
    Query();
    // The result is empty, so the double-click opens nothing.
    Clerk::DoubleClick(Grid()->viewport());
    SetRange(QDate(2003, 11, 1), QDate(2004, 1, 15));
    Form()->CBselect->setCurrentIndex(2);
    Query();
    ASSERT_EQ(Rows().size(), 2);
    const QRect cell = Grid()->visualRect(Grid()->model()->index(0, 0));
    // Mode 2 groups by 制单人 into two rows; double-clicking a row there opens nothing.
    Clerk::DoubleClick(Grid()->viewport(), cell.center());

    Form()->CBselect->setCurrentIndex(0);
    Query();
    QString caption;
    m_ui.OnModal([&](QDialog &d) {
        caption = d.windowTitle();
        // The bill window opened from row 2 in detail mode is closed by rejecting it.
        d.reject();
    });
    Clerk::DoubleClick(Grid()->viewport(), Grid()->visualRect(Grid()->model()->index(2, 0)).center());
    EXPECT_EQ(m_ui.ModalTitles().size(), 4); // three condition builders and the bill
    EXPECT_EQ(caption, QStringLiteral("商品收款单显示"));
    m_ui.TakeBoxTexts();
}

TEST_F(BillSearchForm, PrintAsksFirstAndTheFilteredSortedGridExportsAsShown)
{
    ASSERT_NE(Open(), nullptr);
    SetRange(QDate(2003, 11, 1), QDate(2004, 1, 15));
    Query();
    // The print question is answered with cancel, so only its text is checked.
    m_ui.AnswerBox(Win::IDCANCEL);
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QStringLiteral("提示: 请准备好打印机，进行打印!")});

    // Only the lines over 60, the largest first.
    m_ui.OnModal([](QDialog &d) {
        for (auto [name, text] : {std::pair{"cbxField", "含税金额"}, std::pair{"cbxFactor", "大于"}}) {
            auto *box = Named<TFlatComboBox>(&d, QString::fromLatin1(name));
            // The combos are set without focusing them first.
            box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
        }
        Clerk::Type(Named<TFlatEdit>(&d, QStringLiteral("editValue")), QStringLiteral("60"));
        Clerk::Click(Named<TFlatButton>(&d, QStringLiteral("btnAddLogic")));
        Clerk::Click(Named<TFlatButton>(&d, QStringLiteral("btnOK")));
    });
    // The filter button opens the same builder; keeping only the lines over 60 leaves 4 of the 7.
    Clerk::Click(Form()->ButFilter);
    EXPECT_EQ(Footer("f_Bmbm"), QStringLiteral("合计:4条"));
    Grid()->TitleClick(Grid()->FindColumn(QStringLiteral("f_Zfje"))->Index(), Qt::NoModifier);
    // The first title click sorts f_Zfje one way and the second reverses it, so the largest comes
    // first.
    Grid()->TitleClick(Grid()->FindColumn(QStringLiteral("f_Zfje"))->Index(), Qt::NoModifier);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("rows.csv"));
    m_ui.OnModal([&](QDialog &preview) {
        // The file-name dialog opens from inside the preview, so its handler is queued inside the
        // preview handler before the export fires.
        m_ui.OnModal([&](QDialog &ask) {
            auto *edit = ask.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            Clerk::Type(edit, file);
            Clerk::Key(edit, Qt::Key_Return);
        });
        preview.findChild<QPushButton *>(QStringLiteral("btnExport"))->menu()->findChild<QAction *>(QStringLiteral("actExport_csv"))->trigger();
        Clerk::Click(preview.findChild<QPushButton *>(QStringLiteral("btnExit")));
    });
    Clerk::Click(Form()->btnPreview);
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with a three-byte marker, which is cut off before the text is decoded.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 7) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("收款单明细查询")) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("部门编码;部门名称;制单日期;")));
    // The largest line, 999.00 from 食品部 on 20040106, comes right after the title and header lines.
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("03;食品部;20040106;"))) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral(";999.00"))) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral(";70.00")));
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("合计:4条;")));
    // The footer line sums the filtered lines: 999 + 200 + 100 + 70 = 1369.00.
    EXPECT_TRUE(lines.at(6).endsWith(QStringLiteral(";1369.00"))) << lines.at(6).toStdString();
}
