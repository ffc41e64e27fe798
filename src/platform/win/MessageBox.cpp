/*
 * Shows a Win32-style message box through one replaceable function. MessageBox packs its arguments
 * into a TMessageBoxRequest and calls the current function. By default that function builds a
 * QMessageBox from the MB_ icon and button bits, runs it modally and maps the answer to an ID
 * code. SetMessageBoxFunction installs another function and hands back the one it replaced.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

namespace Win {
namespace {

int ShowQtMessageBox(const TMessageBoxRequest &request)
{
    // On the heap: an owner freed while the box is up takes the box along, which a box on the
    // stack would not survive.
    const QPointer<QMessageBox> shown = new QMessageBox(WidgetOf(request.Owner));
    // Deleting through the QPointer does nothing when the owner has already freed the box, because
    // the pointer is then null.
    const auto gone = qScopeGuard([&shown] { delete shown.data(); });
    QMessageBox &box = *shown;
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    // The icon bits sit in the high nibble of the low byte and the button set in the low nibble;
    // an unknown icon leaves none, and an unknown button set gives OK alone.
    switch (request.Flags & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (request.Flags & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const int answer = box.exec();
    // A box closed without a button (its owner went, or closed it) answers as Esc would.
    const QAbstractButton *clicked = shown ? box.clickedButton() : nullptr;
    // A clicked button that is not a standard one maps to NoButton and falls through to the
    // default answer below.
    const QMessageBox::StandardButton button = clicked ? box.standardButton(const_cast<QAbstractButton *>(clicked))
                                                       : QMessageBox::StandardButton(answer);
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // The default answer is the one Esc would give: Cancel where the box has it, No for
        // Yes/No, otherwise OK.
        switch (request.Flags & 0x0F) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
        }
    }
}

TMessageBoxFunction &CurrentFunction()
{
    // Built on first use, so a function set before the first box is shown is the one that box
    // uses.
    static TMessageBoxFunction function = ShowQtMessageBox;
    return function;
}

} // namespace

int MessageBox(HWND owner, const QString &text, const QString &caption, unsigned flags)
{
    return CurrentFunction()(TMessageBoxRequest{owner, text, caption, flags});
}

TMessageBoxFunction SetMessageBoxFunction(TMessageBoxFunction function)
{
    // An empty function puts the Qt box back, so the current function is never empty.
    return std::exchange(CurrentFunction(), function ? std::move(function) : TMessageBoxFunction(ShowQtMessageBox));
}

} // namespace Win
