// Whatever the clerk or the host does while a lookup list of the entry form is open, nothing
// runs on a freed object and no choice lands in another bill. The entry form lives in the real
// host window over a real host on a throw-away database; the table crosses the three places a
// lookup opens (the customer header, the item grid, the payment grid) with every way out.
#include "mis/app/TFormKind.h"
#include "mis/app/TFrmHalvernMain.h"
#include "module/bill/TFrmPregatheringInput.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TToolButton.h"
#include "support/Clerk.h"
#include "support/TTestHost.h"
#include "support/TUiRecorder.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

enum class TPlace { Header, ItemGrid, PaymentGrid };
enum class TWay { Button, Esc, HostOpensAnotherForm, HostClosesWindow, PanelDestroyed };

struct TWayOut {
    TPlace Place;
    TWay Way;
    const char *Button = nullptr; // for TWay::Button: the tool button clicked
    QStringList Boxes;            // "caption: text" of the boxes the way shows
    bool Modal = false;           // the way opens a modal window (the help note)
};

const char *PlaceName(TPlace place)
{
    switch (place) {
    case TPlace::Header:
        return "Header";
    case TPlace::ItemGrid:
        return "ItemGrid";
    case TPlace::PaymentGrid:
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
    case TWay::HostOpensAnotherForm:
        name = "HostOpensAnotherForm";
        break;
    case TWay::HostClosesWindow:
        name = "HostClosesWindow";
        break;
    case TWay::PanelDestroyed:
        name = "PanelDestroyed";
        break;
    }
    return std::string(PlaceName(way.Place)) + "_" + name;
}

void PrintTo(const TWayOut &way, std::ostream *out)
{
    *out << CaseName(way);
}

TWayOut Button(TPlace place, const char *button, QStringList boxes = {}, bool modal = false)
{
    return TWayOut{place, TWay::Button, button, std::move(boxes), modal};
}

TWayOut Other(TPlace place, TWay way)
{
    return TWayOut{place, way, nullptr, {}, false};
}

QList<TWayOut> WaysOut()
{
    QList<TWayOut> ways;
    for (const TPlace place : {TPlace::Header, TPlace::ItemGrid, TPlace::PaymentGrid}) {
        const QString noCustomer = QStringLiteral("错误: 不存在客户，不能保存");
        const QString noPayment = QStringLiteral("错误: 收款项目不能为空");
        ways << Button(place, "TBnew") << Button(place, "ToolButton6")
             << Button(place, "btnSaveBill", {place == TPlace::Header ? noCustomer : noPayment})
             << Button(place, "btnGd", {QStringLiteral("错误: 没有相应的订单信息")}) << Button(place, "btnDelete")
             << Button(place, "btnInsert") << Button(place, "ToolButton3", {}, true) << Button(place, "btnExit")
             << Other(place, TWay::Esc) << Other(place, TWay::HostOpensAnotherForm)
             << Other(place, TWay::HostClosesWindow) << Other(place, TWay::PanelDestroyed);
    }
    return ways;
}

TZorvaFormEntry LinkedEntry(const QString &name)
{
    if (name == QLatin1String("GetZorvaFormInput"))
        return &GetZorvaFormInput;
    if (name == QLatin1String("GetZorvaFormSearch"))
        return &GetZorvaFormSearch;
    if (name == QLatin1String("GetZorvaFormDel"))
        return &GetZorvaFormDel;
    if (name == QLatin1String("GetZorvaFormBillSearch"))
        return &GetZorvaFormBillSearch;
    if (name == QLatin1String("GetZorvaFormBillModify"))
        return &GetZorvaFormBillModify;
    return nullptr;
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

// The entry form opened in the real host window over a real host on a throw-away database.
class TEntryInHostWindow : public testing::Test {
protected:
    TEntryInHostWindow()
    {
        TFrmPregatheringInput::SetSettingsFolder(m_settings.path() + u'/');
        m_window = new TFrmHalvernMain(&LinkedEntry, m_host.Disp(), QStringLiteral("0001"), QStringLiteral("张伟"));
        Clerk::ShowActive(m_window);
        const Result<QWidget *> opened = m_window->OpenForm(*FindFormKind(QStringLiteral("input")));
        m_form = opened ? qobject_cast<TFrmPregatheringInput *>(*opened) : nullptr;
        QApplication::processEvents();
    }
    ~TEntryInHostWindow() override
    {
        delete m_window.data();
        FreeClosedForms();
        ReleaseHostContext();
        TFrmPregatheringInput::SetSettingsFolder(QString());
    }

    static void FreeClosedForms()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    TFlatEdit *Edit(const char *name) const { return Named<TFlatEdit>(m_form, QString::fromLatin1(name)); }
    TAdvColumnGrid *Grid(const char *name) const { return Named<TAdvColumnGrid>(m_form, QString::fromLatin1(name)); }
    static QString RowText(const TAdvColumnGrid *grid, int row)
    {
        QStringList cells;
        for (int col = 0; col < grid->ColCount(); ++col)
            cells << grid->Cells(col, row);
        return cells.join(u'|');
    }
    void Press(int key) { Clerk::Key(nullptr, key); }
    void ClickCell(TAdvColumnGrid *grid, int col, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

    // The clerk opens a lookup with several rows in place; the list shows and waits.
    void OpenLookup(TPlace place)
    {
        if (place != TPlace::Header) {
            // A customer without open sales orders, taken at once by its code.
            Edit("edtkhbm")->setFocus();
            Clerk::Type(nullptr, QStringLiteral("2101005"));
            Press(Qt::Key_Return);
            ASSERT_EQ(Edit("edtkhbm")->text(), QStringLiteral("2101005"));
        }
        switch (place) {
        case TPlace::Header:
            Edit("edtkhzjf")->setFocus();
            Clerk::Type(nullptr, QStringLiteral("BJHL"));
            break;
        case TPlace::ItemGrid:
            Edit("edtbz_")->setFocus();
            Press(Qt::Key_Return);
            Clerk::Type(nullptr, QStringLiteral("000"));
            break;
        case TPlace::PaymentGrid:
            ClickCell(Grid("sgdinputsk"), 0, 1);
            Clerk::Type(nullptr, QStringLiteral("0"));
            break;
        }
        Press(Qt::Key_Return);
    }

    // What a choice from the list would have left in the bill on screen.
    QString Trace(TPlace place) const
    {
        switch (place) {
        case TPlace::Header:
            return QStringList{Edit("edtkhbm")->text(), Edit("edtkhmc")->text(), Edit("edtkhzjf")->text()}.join(u'|');
        case TPlace::ItemGrid:
            return RowText(Grid("sgdInputys"), 2);
        case TPlace::PaymentGrid:
            return RowText(Grid("sgdinputsk"), 1);
        }
        return {};
    }
    static QString EmptyTrace(TPlace place) { return place == TPlace::Header ? QStringLiteral("||") : QStringLiteral("||||"); }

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
        case TWay::HostOpensAnotherForm:
            Clerk::Click(Named<QPushButton>(m_window, QStringLiteral("btnSearch")));
            break;
        case TWay::HostClosesWindow:
            m_window->close();
            break;
        case TWay::PanelDestroyed:
            delete m_window.data();
            break;
        }
    }

    TUiRecorder m_ui;
    TTestHost m_host;
    QTemporaryDir m_settings;
    QPointer<TFrmHalvernMain> m_window;
    QPointer<TFrmPregatheringInput> m_form;
};

class TLookupWaysOutTest : public TEntryInHostWindow, public testing::WithParamInterface<TWayOut> {};

} // namespace

TEST_P(TLookupWaysOutTest, NothingRunsOnAFreedObjectAndNoChoiceLandsElsewhere)
{
    const TWayOut way = GetParam();
    ASSERT_NE(m_form, nullptr);
    if (way.Modal)
        m_ui.OnModal([](QDialog &note) { Clerk::Key(&note, Qt::Key_Escape); });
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

    const bool formStays = way.Way == TWay::Button && std::string_view(way.Button) != "btnExit";
    if (!formStays) {
        EXPECT_EQ(m_form, nullptr) << "the form did not close";
        EXPECT_EQ(whileOpen.List, nullptr) << "the lookup list outlived its form";
        if (way.Way == TWay::HostOpensAnotherForm) {
            ASSERT_NE(m_window->EmbeddedForm(), nullptr);
            EXPECT_EQ(m_window->EmbeddedForm()->objectName(), QStringLiteral("FrmprepgatheringSearch"));
        }
        return;
    }
    ASSERT_NE(m_form, nullptr);
    EXPECT_EQ(Trace(way.Place), EmptyTrace(way.Place));
}

INSTANTIATE_TEST_SUITE_P(EntryForm, TLookupWaysOutTest, testing::ValuesIn(WaysOut()),
                         [](const testing::TestParamInfo<TWayOut> &info) { return CaseName(info.param); });

namespace {

enum class TModalWindow { OrderPicker, HelpNote, Preview };
enum class THostWay { OpensAnotherForm, ClosesWindow, PanelDestroyed };

struct TModalWayOut {
    TModalWindow Window;
    THostWay Way;
};

std::string ModalCaseName(const TModalWayOut &c)
{
    const char *window = c.Window == TModalWindow::OrderPicker ? "OrderPicker"
                         : c.Window == TModalWindow::HelpNote  ? "HelpNote"
                                                               : "Preview";
    const char *way = c.Way == THostWay::OpensAnotherForm ? "HostOpensAnotherForm"
                      : c.Way == THostWay::ClosesWindow   ? "HostClosesWindow"
                                                          : "PanelDestroyed";
    return std::string(window) + "_" + way;
}

void PrintTo(const TModalWayOut &c, std::ostream *out)
{
    *out << ModalCaseName(c);
}

QList<TModalWayOut> ModalWaysOut()
{
    QList<TModalWayOut> cases;
    for (const TModalWindow window : {TModalWindow::OrderPicker, TModalWindow::HelpNote, TModalWindow::Preview})
        for (const THostWay way : {THostWay::OpensAnotherForm, THostWay::ClosesWindow, THostWay::PanelDestroyed})
            cases << TModalWayOut{window, way};
    return cases;
}

class TModalWaysOutTest : public TEntryInHostWindow, public testing::WithParamInterface<TModalWayOut> {};

} // namespace

// The host acts while one of the entry form's modal windows is open: the window ends, the
// handler that opened it goes no further and the form goes, with nothing run on a freed object.
TEST_P(TModalWaysOutTest, TheWindowEndsAndTheFormGoesCleanly)
{
    const TModalWayOut c = GetParam();
    ASSERT_NE(m_form, nullptr);
    const char *button = "ToolButton3";
    if (c.Window == TModalWindow::OrderPicker) {
        // A customer with open sales orders.
        Edit("edtkhbm")->setFocus();
        Clerk::Type(nullptr, QStringLiteral("2101001"));
        Press(Qt::Key_Return);
        button = "btnGd";
    } else if (c.Window == TModalWindow::Preview) {
        button = "TBpreview";
    }
    bool ran = false;
    m_ui.OnModal([&](QDialog &) {
        ran = true;
        switch (c.Way) {
        case THostWay::OpensAnotherForm:
            ASSERT_TRUE(m_window->OpenForm(*FindFormKind(QStringLiteral("search"))));
            break;
        case THostWay::ClosesWindow:
            m_window->close();
            break;
        case THostWay::PanelDestroyed:
            delete m_window.data();
            break;
        }
    });

    qobject_cast<QAbstractButton *>(Named(m_form, QString::fromLatin1(button)))->click();
    FreeClosedForms();

    EXPECT_TRUE(ran);
    EXPECT_EQ(m_form, nullptr);
    EXPECT_EQ(m_ui.TakeBoxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EntryForm, TModalWaysOutTest, testing::ValuesIn(ModalWaysOut()),
                         [](const testing::TestParamInfo<TModalWayOut> &info) { return ModalCaseName(info.param); });
