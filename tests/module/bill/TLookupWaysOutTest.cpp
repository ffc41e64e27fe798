// Whatever the clerk or the host does while a lookup list, a modal window or a question of a
// form is up, nothing runs on a freed object and no choice lands in another bill or form. Each
// form lives in the real host window over a real host on a throw-away database
// (TFormInHostWindow). The first table crosses the places a lookup opens (the entry form's
// customer header, item grid and payment grid; the modification form's payment grid) with every
// way out; the second the modal windows of every form with what the host does; the third the
// questions of a save.
#include "module/browse/TFrmprepgatheringModify.h"
#include "module/bill/TFrmPregatheringInput.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TListView.h"
#include "support/Clerk.h"
#include "support/TFormInHostWindow.h"
#include "support/TestPrinters.h"
#include "mis/app/TFrmHalvernMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

enum class TPlace { EntryHeader, EntryItemGrid, EntryPaymentGrid, ModifyPaymentGrid };
enum class TWay { Button, Esc, Host };

struct TWayOut {
    TPlace Place;
    TWay Way;
    const char *Button = nullptr;           // for TWay::Button: the tool button clicked
    THostWay Host = THostWay::ClosesWindow; // for TWay::Host
    QStringList Boxes;                      // "caption: text" of the boxes the way shows
    bool Modal = false;                     // the way opens a modal window, which the clerk leaves with Esc
    QList<int> Answers;                     // the clerk's answers to the questions the way asks
};

bool OnModifyForm(TPlace place)
{
    return place == TPlace::ModifyPaymentGrid;
}

const char *PlaceName(TPlace place)
{
    switch (place) {
    case TPlace::EntryHeader:
        return "Header";
    case TPlace::EntryItemGrid:
        return "ItemGrid";
    case TPlace::EntryPaymentGrid:
    case TPlace::ModifyPaymentGrid:
        return "PaymentGrid";
    }
    return "";
}

std::string CaseName(const TWayOut &way)
{
    std::string name;
    switch (way.Way) {
    case TWay::Button:
        name = way.Button;
        break;
    case TWay::Esc:
        name = "Esc";
        break;
    case TWay::Host:
        name = HostWayName(way.Host);
        break;
    }
    return std::string(PlaceName(way.Place)) + "_" + name;
}

void PrintTo(const TWayOut &way, std::ostream *out)
{
    *out << CaseName(way);
}

TWayOut Button(TPlace place, const char *button, QStringList boxes = {}, bool modal = false, QList<int> answers = {})
{
    return TWayOut{place, TWay::Button, button, THostWay::ClosesWindow, std::move(boxes), modal, std::move(answers)};
}

QList<TWayOut> CommonWays(TPlace place)
{
    return {TWayOut{place, TWay::Esc}, TWayOut{place, TWay::Host, nullptr, THostWay::OpensAnotherForm},
            TWayOut{place, TWay::Host, nullptr, THostWay::ClosesWindow},
            TWayOut{place, TWay::Host, nullptr, THostWay::PanelDestroyed}};
}

QList<TWayOut> EntryWaysOut()
{
    QList<TWayOut> ways;
    for (const TPlace place : {TPlace::EntryHeader, TPlace::EntryItemGrid, TPlace::EntryPaymentGrid}) {
        const QString noCustomer = QStringLiteral("错误: 不存在客户，不能保存");
        const QString noPayment = QStringLiteral("错误: 收款项目不能为空");
        ways << Button(place, "TBnew") << Button(place, "ToolButton6")
             << Button(place, "btnSaveBill", {place == TPlace::EntryHeader ? noCustomer : noPayment})
             << Button(place, "btnGd", {QStringLiteral("错误: 没有相应的订单信息")}) << Button(place, "btnDelete")
             << Button(place, "btnInsert") << Button(place, "ToolButton3", {}, true) << Button(place, "btnExit")
             << CommonWays(place);
    }
    return ways;
}

// The modification form opens on the last of today's unconfirmed bills of the department, which
// balances; its payment grid's lookup opens in the new line under the stored ones.
QList<TWayOut> ModifyWaysOut()
{
    const TPlace place = TPlace::ModifyPaymentGrid;
    QList<TWayOut> ways;
    ways << Button(place, "ToolButton4", {}, true)
         << Button(place, "btnSave", {QStringLiteral("提问: 是否打印该单据？")}, false, {Win::IDNO})
         << Button(place, "btnFirst") << Button(place, "btnprev")
         << Button(place, "btnnext", {QStringLiteral("提示: 已是末张单据!")}) << Button(place, "btnlast")
         << Button(place, "btnbillno", {}, true) << Button(place, "TBpreview", {}, true)
         << Button(place, "ToolButton3", {}, true) << Button(place, "btnExit") << CommonWays(place);
    return ways;
}

// Runs an action from the event loop as soon as a lookup list shows: a grid of old waited for
// the choice in an event loop of its own, so the action must reach it from there, as the
// clerk's click did.
class TWhenListShows : public QObject {
public:
    explicit TWhenListShows(std::function<void(const QPointer<TListView> &)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    QPointer<TListView> List;
    bool Shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("lvLookup") && !Shown) {
            Shown = true;
            List = qobject_cast<TListView *>(watched);
            QMetaObject::invokeMethod(
                this, [this] { m_action(List); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(const QPointer<TListView> &)> m_action;
};

class TLookupWaysOutTest : public TFormInHostWindow, public testing::WithParamInterface<TWayOut> {
protected:
    // The clerk opens a lookup with several rows in place; the list shows and waits.
    void OpenLookup(TPlace place)
    {
        if (place == TPlace::EntryItemGrid || place == TPlace::EntryPaymentGrid) {
            // A customer without open sales orders, taken at once by its code.
            Edit("edtkhbm")->setFocus();
            Clerk::Type(nullptr, QStringLiteral("2101005"));
            Press(Qt::Key_Return);
            ASSERT_EQ(Edit("edtkhbm")->text(), QStringLiteral("2101005"));
        }
        switch (place) {
        case TPlace::EntryHeader:
            Edit("edtkhzjf")->setFocus();
            Clerk::Type(nullptr, QStringLiteral("BJHL"));
            break;
        case TPlace::EntryItemGrid:
            Edit("edtbz_")->setFocus();
            Press(Qt::Key_Return);
            Clerk::Type(nullptr, QStringLiteral("000"));
            break;
        case TPlace::EntryPaymentGrid:
            ClickCell(Grid("sgdinputsk"), 0, 1);
            Clerk::Type(nullptr, QStringLiteral("0"));
            break;
        case TPlace::ModifyPaymentGrid: {
            ASSERT_GT(StoredPaymentLines(), 0) << "no bill on the modification form";
            ClickCell(Grid("sgdinputsk"), 0, StoredPaymentLines() + 1);
            Clerk::Type(nullptr, QStringLiteral("0"));
            break;
        }
        }
        Press(Qt::Key_Return);
    }

    // The payment lines the host keeps for the bill on the modification form.
    int StoredPaymentLines() const
    {
        const QStringList count =
            m_host.Select(QStringLiteral("SELECT count(*) FROM tb200503_yskmxcb WHERE f_djh=? AND f_bmbm=?"),
                          {Edit("edtdjh")->text(), Edit("edtbmbm")->text()});
        return count.value(0).toInt();
    }

    // What a choice from the list would have left in the bill on screen.
    QString Trace(TPlace place) const
    {
        switch (place) {
        case TPlace::EntryHeader:
            return QStringList{Edit("edtkhbm")->text(), Edit("edtkhmc")->text(), Edit("edtkhzjf")->text()}.join(u'|');
        case TPlace::EntryItemGrid:
            return RowText(Grid("sgdInputys"), 2);
        case TPlace::EntryPaymentGrid:
            return RowText(Grid("sgdinputsk"), 1);
        case TPlace::ModifyPaymentGrid: {
            // The stored lines, and nothing under them.
            const TAdvColumnGrid *grid = Grid("sgdinputsk");
            int filled = 0;
            while (filled + 1 < grid->RowCount() && !grid->Cells(0, filled + 1).isEmpty())
                ++filled;
            return QStringLiteral("%1 lines, %2 stored").arg(filled).arg(StoredPaymentLines());
        }
        }
        return {};
    }
    QString EmptyTrace(TPlace place) const
    {
        if (place == TPlace::EntryHeader)
            return QStringLiteral("||");
        if (place == TPlace::ModifyPaymentGrid)
            return QStringLiteral("%1 lines, %1 stored").arg(StoredPaymentLines());
        return QStringLiteral("||||");
    }

    void TakeWay(const TWayOut &way)
    {
        switch (way.Way) {
        case TWay::Button:
            Clerk::Click(Named(m_form, QString::fromLatin1(way.Button)));
            break;
        case TWay::Esc:
            Press(Qt::Key_Escape);
            Press(Qt::Key_Escape);
            break;
        case TWay::Host:
            HostActs(way.Host);
            break;
        }
    }
};

} // namespace

TEST_P(TLookupWaysOutTest, NothingRunsOnAFreedObjectAndNoChoiceLandsElsewhere)
{
    const TWayOut way = GetParam();
    ASSERT_NE(Open(OnModifyForm(way.Place) ? QStringLiteral("modify") : QStringLiteral("input")), nullptr);
    for (const int answer : way.Answers)
        m_ui.AnswerBox(answer);
    if (way.Modal)
        m_ui.OnModal([](QDialog &dialog) {
            QWidget *focused = QApplication::focusWidget();
            Clerk::Key(focused && dialog.isAncestorOf(focused) ? focused : &dialog, Qt::Key_Escape);
        });
    bool listClosed = false;
    TWhenListShows whileOpen([&](const QPointer<TListView> &list) {
        TakeWay(way);
        listClosed = !list || !list->isVisible();
        // A late Enter on the list takes nothing into the bill on screen.
        if (list) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(list, &enter);
        }
    });

    OpenLookup(way.Place);
    FreeClosedForms();
    ASSERT_TRUE(whileOpen.Shown) << "no lookup list showed";
    EXPECT_TRUE(listClosed) << "the lookup stayed open";
    EXPECT_EQ(m_ui.TakeBoxTexts(), way.Boxes);

    // The modification form binds no key of its own: Esc only ends the list.
    const bool formStays = (way.Way == TWay::Button && std::string_view(way.Button) != "btnExit") ||
                           (way.Way == TWay::Esc && OnModifyForm(way.Place));
    if (!formStays) {
        EXPECT_EQ(m_form, nullptr) << "the form did not close";
        EXPECT_EQ(whileOpen.List, nullptr) << "the lookup list outlived its form";
        if (way.Way == TWay::Host && way.Host == THostWay::OpensAnotherForm) {
            ASSERT_NE(m_window->EmbeddedForm(), nullptr);
            EXPECT_EQ(m_window->EmbeddedForm()->objectName(), OtherFormName());
        }
        return;
    }
    ASSERT_NE(m_form, nullptr);
    EXPECT_EQ(Trace(way.Place), EmptyTrace(way.Place));
}

INSTANTIATE_TEST_SUITE_P(EntryForm, TLookupWaysOutTest, testing::ValuesIn(EntryWaysOut()),
                         [](const testing::TestParamInfo<TWayOut> &info) { return CaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(ModifyForm, TLookupWaysOutTest, testing::ValuesIn(ModifyWaysOut()),
                         [](const testing::TestParamInfo<TWayOut> &info) { return CaseName(info.param); });

namespace {

// What the clerk does before the button that opens the window.
enum class TSetup {
    None,
    CustomerWithOrders, // a customer with open sales orders in the customer code box
    HeadOffice,         // the unit is the head office: the browser asks for a department as it opens
    QueryRows,          // the detail query has run and shows rows
};

struct TModalWindow {
    const char *Name;
    const char *Form;              // the host's word for the form
    const char *Button;            // the button that opens the window; null: a double click on the first row of dgdView
    TSetup Setup = TSetup::None;
    const char *Inner = nullptr;   // a button of the window that opens a second one, where the host acts
    int InnerKey = 0;              // or the key that opens it
};

struct TModalWayOut {
    TModalWindow Window;
    THostWay Way;
};

std::string ModalCaseName(const TModalWayOut &c)
{
    return std::string(c.Window.Name) + "_" + HostWayName(c.Way);
}

void PrintTo(const TModalWayOut &c, std::ostream *out)
{
    *out << ModalCaseName(c);
}

QList<TModalWayOut> ModalWaysOut(const QList<TModalWindow> &windows)
{
    QList<TModalWayOut> cases;
    for (const TModalWindow &window : windows)
        for (const THostWay way : {THostWay::OpensAnotherForm, THostWay::ClosesWindow, THostWay::PanelDestroyed})
            cases << TModalWayOut{window, way};
    return cases;
}

const QList<TModalWindow> EntryWindows = {
    {"OrderPicker", "input", "btnGd", TSetup::CustomerWithOrders},
    {"HelpNote", "input", "ToolButton3"},
    {"Preview", "input", "TBpreview"},
    {"PreviewPageSetup", "input", "TBpreview", TSetup::None, "btnPageSetup"},
    {"PreviewFind", "input", "TBpreview", TSetup::None, "btnFind"},
};
const QList<TModalWindow> ModifyWindows = {
    {"OrderPicker", "modify", "ToolButton4", TSetup::CustomerWithOrders},
    {"BillNumber", "modify", "btnbillno"},
    {"HelpNote", "modify", "ToolButton3"},
    {"Preview", "modify", "TBpreview"},
};
const QList<TModalWindow> BrowserWindows = {
    {"DepartmentPicker", "search", "btndep", TSetup::HeadOffice},
    {"DepartmentPickerSearch", "search", "btndep", TSetup::HeadOffice, nullptr, Qt::Key_F3},
    {"BillNumber", "search", "btnbillno"},
    {"Date", "search", "btndate"},
    {"Month", "search", "btnYM"},
    {"HelpNote", "search", "ToolButton3"},
    {"Preview", "search", "TBpreview"},
};
const QList<TModalWindow> DetailQueryWindows = {
    {"ConditionBuilder", "billsearch", "btnSearch"},
    {"ConditionBuilderHelp", "billsearch", "btnSearch", TSetup::None, "btnHelp"},
    {"ConditionBuilderMessage", "billsearch", "btnSearch", TSetup::None, "btnAddLogic"},
    {"Filter", "billsearch", "ButFilter", TSetup::QueryRows},
    {"ColumnChooser", "billsearch", "btnChoose"},
    {"HelpNote", "billsearch", "btnHand"},
    {"Preview", "billsearch", "btnPreview", TSetup::QueryRows},
    {"PreviewPageSetup", "billsearch", "btnPreview", TSetup::QueryRows, "btnPageSetup"},
    {"BillView", "billsearch", nullptr, TSetup::QueryRows},
};

class TModalWaysOutTest : public TFormInHostWindow, public testing::WithParamInterface<TModalWayOut> {
protected:
    void Prepare(TSetup setup)
    {
        switch (setup) {
        case TSetup::None:
            break;
        case TSetup::CustomerWithOrders:
            Edit("edtkhbm")->setFocus();
            Edit("edtkhbm")->selectAll();
            Clerk::Type(nullptr, QStringLiteral("2101001"));
            Press(Qt::Key_Return);
            break;
        case TSetup::HeadOffice:
            break;
        case TSetup::QueryRows:
            m_ui.OnModal([](QDialog &builder) { Clerk::Click(Named(&builder, QStringLiteral("btnOK"))); });
            ClickButton("btnSearch");
            break;
        }
    }
};

} // namespace

// The host acts while a modal window of a form is open: the window ends, the handler that opened
// it goes no further, the form goes, and nothing runs on a freed object.
TEST_P(TModalWaysOutTest, TheWindowEndsAndTheFormGoesCleanly)
{
    const TModalWayOut c = GetParam();
    if (c.Window.Setup == TSetup::HeadOffice) {
        m_host.Execute(QStringLiteral("UPDATE tbSysMsg SET f_csz='00' WHERE f_csmc='dwlx'"));
        m_ui.OnModal([](QDialog &) { Clerk::Key(nullptr, Qt::Key_Return); });
    }
    ASSERT_NE(Open(QString::fromLatin1(c.Window.Form)), nullptr);
    Prepare(c.Window.Setup);
    ASSERT_EQ(m_ui.PendingAnswers(), 0);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList());

    bool ran = false;
    QPointer<QDialog> window;
    const auto hostActs = [&](QDialog &dialog) {
        ran = true;
        window = &dialog;
        HostActs(c.Way);
    };
    if (c.Window.Inner || c.Window.InnerKey) {
        m_ui.OnModal([&](QDialog &outer) {
            const QPointer<QDialog> alive(&outer);
            m_ui.OnModal(hostActs);
            if (c.Window.Inner)
                Clerk::Click(Named(&outer, QString::fromLatin1(c.Window.Inner)));
            else
                Clerk::Key(nullptr, c.Window.InnerKey);
            EXPECT_TRUE(!alive || !alive->isVisible()) << "the outer window stayed open";
        });
    } else {
        m_ui.OnModal(hostActs);
    }

    if (c.Window.Button) {
        ClickButton(c.Window.Button);
    } else {
        auto *grid = Named<QAbstractItemView>(m_form, QStringLiteral("dgdView"));
        ASSERT_GT(grid->model()->rowCount(), 0);
        Clerk::DoubleClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
    }
    FreeClosedForms();

    EXPECT_TRUE(ran) << "no modal window showed";
    EXPECT_TRUE(!window || !window->isVisible()) << "the window stayed open";
    EXPECT_EQ(m_form, nullptr);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList());
    if (c.Way == THostWay::OpensAnotherForm) {
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(m_window->EmbeddedForm(), nullptr);
        EXPECT_EQ(m_window->EmbeddedForm()->objectName(), OtherFormName());
    }
}

const auto ModalName = [](const testing::TestParamInfo<TModalWayOut> &info) { return ModalCaseName(info.param); };
INSTANTIATE_TEST_SUITE_P(EntryForm, TModalWaysOutTest, testing::ValuesIn(ModalWaysOut(EntryWindows)), ModalName);
INSTANTIATE_TEST_SUITE_P(ModifyForm, TModalWaysOutTest, testing::ValuesIn(ModalWaysOut(ModifyWindows)), ModalName);
INSTANTIATE_TEST_SUITE_P(Browser, TModalWaysOutTest, testing::ValuesIn(ModalWaysOut(BrowserWindows)), ModalName);
INSTANTIATE_TEST_SUITE_P(DetailQuery, TModalWaysOutTest, testing::ValuesIn(ModalWaysOut(DetailQueryWindows)),
                         ModalName);

namespace {

// A question or a box a form shows while it saves or voids, and what makes it show it.
enum class TQuestion {
    EntryTotalsDiffer,  // "应收与收款不等，继续吗", answered Yes
    EntryPrint,         // "是否打印该单据？" after a save, answered Yes
    ModifyTotalsDiffer, // the same on the modification form
    ModifyPrint,
    BrowserVoid,        // "确实要作废该单据？" in delete mode, answered Yes
    EntryNoAmount,      // "收款项目的金额不能为空", after which the cursor would go to the amount
    ModifyNoAmount,
    EntryPrintByKey,    // the print question of a save by Ctrl+S, through the form's key preview
};

struct TQuestionWayOut {
    TQuestion Question;
    THostWay Way;
};

std::string QuestionCaseName(const TQuestionWayOut &c)
{
    const char *names[] = {"EntryTotalsDiffer", "EntryPrint",    "ModifyTotalsDiffer", "ModifyPrint",
                           "BrowserVoid",       "EntryNoAmount", "ModifyNoAmount",     "EntryPrintByKey"};
    return std::string(names[int(c.Question)]) + "_" + HostWayName(c.Way);
}

void PrintTo(const TQuestionWayOut &c, std::ostream *out)
{
    *out << QuestionCaseName(c);
}

QList<TQuestionWayOut> QuestionWaysOut()
{
    QList<TQuestionWayOut> cases;
    for (const TQuestion question : {TQuestion::EntryTotalsDiffer, TQuestion::EntryPrint, TQuestion::ModifyTotalsDiffer,
                                     TQuestion::ModifyPrint, TQuestion::BrowserVoid, TQuestion::EntryNoAmount,
                                     TQuestion::ModifyNoAmount, TQuestion::EntryPrintByKey})
        for (const THostWay way : {THostWay::OpensAnotherForm, THostWay::ClosesWindow, THostWay::PanelDestroyed})
            cases << TQuestionWayOut{question, way};
    return cases;
}

class TQuestionWaysOutTest : public TFormInHostWindow, public testing::WithParamInterface<TQuestionWayOut> {
protected:
    // In row of a grid: the code (taken at once when it is the only match), Enter, the amount (if
    // any), Enter.
    void EnterLine(const char *grid, int row, const QString &code, const QString &amount)
    {
        ClickCell(Grid(grid), 0, row);
        Clerk::Type(nullptr, code);
        Press(Qt::Key_Return);
        if (amount.isEmpty())
            return;
        Clerk::Type(nullptr, amount);
        Press(Qt::Key_Return);
    }
    // A bill of the entry form: customer, first item's amount, one payment (without its amount
    // when paid is empty).
    void EnterBill(const QString &paid)
    {
        Edit("edtkhbm")->setFocus();
        Clerk::Type(nullptr, QStringLiteral("2101005"));
        Press(Qt::Key_Return);
        ClickCell(Grid("sgdInputys"), 2, 1);
        Clerk::Type(nullptr, QStringLiteral("100"));
        Press(Qt::Key_Return);
        EnterLine("sgdinputsk", 1, QStringLiteral("01"), paid);
    }
    int Bills() const { return m_host.Select(QStringLiteral("SELECT count(*) FROM tb200503_Yskmxzb")).value(0).toInt(); }
    QStringList StoredLines() const
    {
        return m_host.Select(QStringLiteral("SELECT f_djh,f_dnxh,f_zffsbm,f_zfje FROM tb200503_yskmxcb ORDER BY f_djh,f_dnxh"));
    }
    QStringList VoidBills() const
    {
        return m_host.Select(QStringLiteral("SELECT f_djh FROM tb200503_Yskmxzb WHERE f_sfbz<>'0' ORDER BY f_djh"));
    }
};

} // namespace

// The host acts while a question of a form is up: whatever the clerk answers afterwards, the form
// goes, nothing of it is touched once it has gone, and no bill is changed after the question.
TEST_P(TQuestionWaysOutTest, NothingHappensAfterTheAnswer)
{
    const TQuestionWayOut c = GetParam();
    const struct {
        const char *Form;
        const char *Button; // null: Ctrl+S
        const char *Box;
        int Answer;
    } ask = [&]() -> decltype(ask) {
        switch (c.Question) {
        case TQuestion::EntryTotalsDiffer:
            return {"input", "btnSaveBill", "询问: 应收与收款不等，继续吗", Win::IDYES};
        case TQuestion::EntryPrint:
            return {"input", "btnSaveBill", "提问: 是否打印该单据？", Win::IDYES};
        case TQuestion::ModifyTotalsDiffer:
            return {"modify", "btnSave", "询问: 应收与收款不等，继续吗", Win::IDYES};
        case TQuestion::ModifyPrint:
            return {"modify", "btnSave", "提问: 是否打印该单据？", Win::IDYES};
        case TQuestion::BrowserVoid:
            return {"del", "btnDel", "提问: 确实要作废该单据？", Win::IDYES};
        case TQuestion::EntryNoAmount:
            return {"input", "btnSaveBill", "提示: 收款项目的金额不能为空", Win::IDOK};
        case TQuestion::ModifyNoAmount:
            return {"modify", "btnSave", "提示: 收款项目的金额不能为空", Win::IDOK};
        case TQuestion::EntryPrintByKey:
            return {"input", nullptr, "提问: 是否打印该单据？", Win::IDYES};
        }
        return {};
    }();
    ASSERT_NE(Open(QString::fromLatin1(ask.Form)), nullptr);
    const int storedPayments =
        m_host
            .Select(QStringLiteral("SELECT count(*) FROM tb200503_yskmxcb WHERE f_djh=? AND f_bmbm=?"),
                    {Edit("edtdjh")->text(), Edit("edtbmbm")->text()})
            .value(0)
            .toInt();
    switch (c.Question) {
    case TQuestion::EntryTotalsDiffer:
        EnterBill(QStringLiteral("60"));
        break;
    case TQuestion::EntryPrint:
    case TQuestion::EntryPrintByKey:
        EnterBill(QStringLiteral("100"));
        break;
    case TQuestion::EntryNoAmount:
        EnterBill(QString());
        break;
    case TQuestion::ModifyTotalsDiffer:
        EnterLine("sgdinputsk", storedPayments + 1, QStringLiteral("01"), QStringLiteral("5"));
        break;
    case TQuestion::ModifyNoAmount:
        EnterLine("sgdinputsk", storedPayments + 1, QStringLiteral("01"), QString());
        break;
    case TQuestion::ModifyPrint:
    case TQuestion::BrowserVoid:
        break;
    }
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList());
    const int billsBefore = Bills();
    const QStringList linesBefore = StoredLines();
    const QStringList voidBefore = VoidBills();

    m_ui.OnBox([&](const TUiRecorder::TShownBox &) {
        HostActs(c.Way);
        return ask.Answer;
    });
    if (ask.Button)
        ClickButton(ask.Button);
    else
        Press(Qt::Key_S, Qt::ControlModifier);
    FreeClosedForms();

    EXPECT_EQ(m_form, nullptr);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList{QString::fromUtf8(ask.Box)});
    const bool saved = c.Question == TQuestion::EntryPrint || c.Question == TQuestion::EntryPrintByKey;
    // A save before the print question stored the bill (a new one on the entry form); nothing
    // after the box did.
    EXPECT_EQ(Bills(), billsBefore + (saved ? 1 : 0));
    if (!saved && c.Question != TQuestion::ModifyPrint)
        EXPECT_EQ(StoredLines(), linesBefore);
    EXPECT_EQ(VoidBills(), voidBefore);
}

INSTANTIATE_TEST_SUITE_P(Save, TQuestionWaysOutTest, testing::ValuesIn(QuestionWaysOut()),
                         [](const testing::TestParamInfo<TQuestionWayOut> &info) { return QuestionCaseName(info.param); });
