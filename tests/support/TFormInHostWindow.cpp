/*
 * Fixture that opens module forms inside the real host main window and lets a test make the host
 * act on the form it shows. The window is built with the module's entry points linked in, and the
 * settings folders point at a temporary folder. The constructor sets the folders before the window
 * exists; the destructor deletes the window, runs deferred deletions, releases the host context
 * and clears the folders. Open comes before HostActs, OtherFormName, Edit, Grid and ClickButton,
 * which all work from the word and the form it records.
 */
#include "TFormInHostWindow.h"

#include "mis/app/TFormKind.h"
#include "mis/app/TFrmHalvernMain.h"
#include "module/bill/TBillFormSettings.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "module/query/TFrmprepgatheringBillSearch.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "support/Clerk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Maps an entry-point name to the function linked into the test, and returns null for any other
// name.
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

} // namespace

const char *HostWayName(THostWay way)
{
    switch (way) {
    case THostWay::OpensAnotherForm:
        return "HostOpensAnotherForm";
    case THostWay::ClosesWindow:
        return "HostClosesWindow";
    case THostWay::PanelDestroyed:
        return "PanelDestroyed";
    }
    return "";
}

TFormInHostWindow::TFormInHostWindow()
{
    // The folders are set before the window is built, so the forms it opens keep their settings
    // under the temporary folder.
    TBillFormSettings::SetFolder(m_settings.path() + u'/');
    TFrmprepgatheringBillSearch::SetSettingsFolder(m_settings.path() + u'/');
    m_window = new TFrmHalvernMain(&LinkedEntry, m_host.Disp(), QStringLiteral("0001"), QStringLiteral("张伟"));
    Clerk::ShowActive(m_window);
}

TFormInHostWindow::~TFormInHostWindow()
{
    // m_window is a QPointer, so a window already deleted by PanelDestroyed reads null here, and
    // deleting null does nothing.
    delete m_window.data();
    // Deferred deletions of the closed forms run before the host context is released.
    FreeClosedForms();
    ReleaseHostContext();
    TBillFormSettings::SetFolder(QString());
    TFrmprepgatheringBillSearch::SetSettingsFolder(QString());
}

QWidget *TFormInHostWindow::Open(const QString &word)
{
    m_word = word;
    // FindFormKind's result is dereferenced without a check, so word must name a known form kind;
    // a failed OpenForm leaves m_form null.
    const Result<QWidget *> opened = m_window->OpenForm(*FindFormKind(word));
    m_form = opened ? *opened : nullptr;
    QApplication::processEvents();
    return m_form;
}

QString TFormInHostWindow::OtherFormName() const
{
    return m_word == QLatin1String("search") ? QStringLiteral("FrmPregatheringInput")
                                             : QStringLiteral("FrmprepgatheringSearch");
}

void TFormInHostWindow::HostActs(THostWay way)
{
    switch (way) {
    case THostWay::OpensAnotherForm: {
        // The main window's button for the other form opens the entry form from the search browser
        // and the search browser otherwise, matching OtherFormName.
        const QString button = m_word == QLatin1String("search") ? QStringLiteral("btnInput") : QStringLiteral("btnSearch");
        Clerk::Click(Named<QPushButton>(m_window, button));
        break;
    }
    case THostWay::ClosesWindow:
        m_window->close();
        break;
    case THostWay::PanelDestroyed:
        // Once the window is deleted, m_window reads null.
        delete m_window.data();
        break;
    }
}

void TFormInHostWindow::FreeClosedForms()
{
    QApplication::processEvents();
    // Objects handed to deleteLater are deleted by sending the posted DeferredDelete events
    // directly; the next run handles any events their deletion posts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TFlatEdit *TFormInHostWindow::Edit(const char *name) const
{
    return Named<TFlatEdit>(m_form, QString::fromLatin1(name));
}

TAdvColumnGrid *TFormInHostWindow::Grid(const char *name) const
{
    return Named<TAdvColumnGrid>(m_form, QString::fromLatin1(name));
}

QString TFormInHostWindow::RowText(const TAdvColumnGrid *grid, int row)
{
    QStringList cells;
    // Covers every column, the first included.
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    return cells.join(u'|');
}

void TFormInHostWindow::Press(int key, Qt::KeyboardModifiers modifiers)
{
    Clerk::Key(nullptr, key, modifiers);
}

void TFormInHostWindow::ClickCell(TAdvColumnGrid *grid, int col, int row)
{
    if (!grid->window()->isActiveWindow())
        Clerk::ShowActive(grid->window());
    // Grid row 1 is model row 0, the first line under the title row, hence row - 1.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
}

void TFormInHostWindow::ClickButton(const char *name) const
{
    auto *button = m_form ? Named<QAbstractButton>(m_form, QString::fromLatin1(name)) : nullptr;
    // A missing form or button records a failure and returns without clicking, so the rest of the
    // test still runs.
    if (!button) {
        ADD_FAILURE() << "no form, or no button " << name << " on it";
        return;
    }
    if (!button->window()->isActiveWindow())
        Clerk::ShowActive(button->window());
    Clerk::Click(button);
}
