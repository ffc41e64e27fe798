/*
 * Builds the flat message, input and selection dialogs and runs them modally. Two statics hold the
 * background and line colours every dialog here uses. The message dialog re-reads the background
 * on each call; the input and selection dialogs take both colours only when their switch key is
 * on. Each layout is measured in dialog units derived from the font's average letter width and
 * height, scaled with MulDiv. Each public entry creates its form and releases it into a QPointer,
 * so a form destroyed together with its owner while modal is noticed. A scope guard frees the form
 * on every exit.
 */
#include "FlatDialog.h"

#include "module/common/DesignLook.h"
#include "module/common/Global.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TKeyHooks.h"
#include "platform/widgets/TLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>

#include <array>
#include <functional>

namespace {

// Starts as the design background. Once overwritten, it is never reset and holds for every later
// dialog.
TColor &BackColor()
{
    static TColor color = DesignBackground;
    return color;
}

// Starts as clGreen. It changes only when TakeConfiguredColors finds its switch on, and then keeps
// the configured value.
TColor &LineColor()
{
    static TColor color = clGreen;
    return color;
}

QString ReadColorOption(const QString &key, const QString &defaultText)
{
    QString value;
    ReadIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("ColorOption"), key, value, QString(), defaultText);
    return value;
}

TColor ReadColor(const QString &key, const QString &defaultText)
{
    return ColorFromInteger(StrToInt64(ReadColorOption(key, defaultText)));
}

// The input and selection dialogs follow the configured colours only when switchKey says so.
void TakeConfiguredColors(const QString &switchKey)
{
    // Only the exact text "0" counts as off, and an absent key reads as "0". Once taken, the
    // colours stay in the statics for every later dialog, even if the switch later reads "0".
    if (ReadColorOption(switchKey, QStringLiteral("0")) == QLatin1String("0"))
        return;
    LineColor() = ReadColor(QStringLiteral("linecolor"), QStringLiteral("12349763"));
    BackColor() = ReadColor(QStringLiteral("backcolor"), QStringLiteral("15528176"));
}

// Integer multiply-divide with rounding, as dialog units are scaled.
int MulDiv(int number, int numerator, int denominator)
{
    // The product is formed in 64 bits so it cannot overflow int. Half the denominator is added
    // away from zero before the division truncates, so halves round away from zero: MulDiv(50, 7,
    // 4) gives (350 + 2) / 4 = 88 for 87.5, and MulDiv(-50, 7, 4) gives -88.
    const long long product = static_cast<long long>(number) * numerator;
    return int((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}

// The dialog units of a font: the average width of the 52 Latin letters and the text height.
QSize DialogUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Integer division: if the 52 letters advance 364 pixels, the horizontal unit is 7.
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

QRect ScreenArea()
{
    // Always the primary screen, whichever screen the owner is on.
    return QGuiApplication::primaryScreen()->geometry();
}

void CentreOnScreen(QWidget *window)
{
    const QRect screen = ScreenArea();
    window->move(screen.left() + (screen.width() - window->width()) / 2,
                 screen.top() + (screen.height() - window->height()) / 2);
}

struct TButtonKind {
    TMsgDlgBtn Button;
    const char *Name;
    const char *Caption;
    // Result is the modal result the button sets when clicked.
    int Result; // 0: the button does not close the dialog
};

const std::array<TButtonKind, 11> &ButtonKinds()
{
    // This order fixes the buttons' left-to-right order in the message dialog, and each entry's
    // index is the slot CaptionWidth caches under.
    static const std::array<TButtonKind, 11> kinds = {{
        {mbYes, "Yes", "是(&Y)", 6},
        {mbNo, "No", "不(&N)", 7},
        {mbOK, "OK", "确认(&O)", 1},
        {mbCancel, "Cancel", "放弃(&C)", 2},
        {mbAbort, "Abort", "&Abort", 3},
        {mbRetry, "Retry", "&Retry", 4},
        {mbIgnore, "Ignore", "&Ignore", 5},
        {mbAll, "All", "&All", 8},
        {mbNoToAll, "NoToAll", "N&o to All", 9},
        {mbYesToAll, "YesToAll", "Yes to &All", 10},
        {mbHelp, "Help", "&Help", 0},
    }};
    return kinds;
}

// Caption widths are measured once per button kind, with the font of the first dialog that
// shows that kind.
int CaptionWidth(std::size_t kind, const QFontMetrics &metrics)
{
    // A zero entry means "not measured yet"; a caption that measures 0 wide is measured again on
    // every call.
    static std::array<int, 11> widths{};
    if (widths[kind] == 0) {
        QString caption = QString::fromUtf8(ButtonKinds()[kind].Caption);
        caption.remove(QLatin1Char('&'));
        // The '&' that marks the mnemonic is taken out, since it is not drawn.
        widths[kind] = metrics.boundingRect(QRect(), Qt::AlignLeft, caption).width();
    }
    return widths[kind];
}

struct TTypeLook {
    QString Caption;
    QStyle::StandardPixmap Icon;
    bool HasIcon;
};

// mtCustom gets the application's display name as its title and no icon.
TTypeLook LookOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return {QStringLiteral("警告"), QStyle::SP_MessageBoxWarning, true};
    case mtError:
        return {QStringLiteral("错误"), QStyle::SP_MessageBoxCritical, true};
    case mtInformation:
        return {QStringLiteral("信息"), QStyle::SP_MessageBoxInformation, true};
    case mtConfirmation:
        return {QStringLiteral("询问"), QStyle::SP_MessageBoxQuestion, true};
    case mtCustom:
        break;
    }
    return {QGuiApplication::applicationDisplayName(), QStyle::SP_MessageBoxInformation, false};
}

// Places child at rect, mirrored within the client width for right-to-left reading.
void Place(QWidget *child, const QRect &rect, int clientWidth)
{
    // QRect::right() is left + width - 1, so the mirrored x is clientWidth - left - width. For
    // example, a 32-wide icon at x 14 in a 278-wide window moves to 232.
    if (child->parentWidget()->isRightToLeft())
        child->setGeometry(clientWidth - rect.right() - 1, rect.top(), rect.width(), rect.height());
    else
        child->setGeometry(rect);
}

TFlatButton *AddButton(QWidget *form, const QString &name, const QString &caption, int result, const QRect &bounds)
{
    auto *button = new TFlatButton(caption, form);
    button->setObjectName(name);
    // The border takes whatever line colour is current, so the configured colour appears only
    // after TakeConfiguredColors has taken it.
    button->SetColorBorder(DialogLineColor());
    button->SetModalResult(result);
    button->setGeometry(bounds);
    return button;
}

// Enter in control confirms its dialog, Esc cancels it.
void CloseOnEnterAndEsc(QWidget *control, TDialogForm *dialog)
{
    TKeyHooks::Of(control)->SetOnKeyDown([dialog](QWidget *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            dialog->SetModalResult(TDialogForm::mrOk);
        } else if (key == Qt::Key_Escape) {
            key = 0;
            dialog->SetModalResult(TDialogForm::mrCancel);
        }
    });
}

// The window of the input and selection dialogs. Shown, its editor takes the focus, an edit
// with the caret after the last character and nothing selected, so typing adds to the text.
class TQueryForm : public TDialogForm {
public:
    explicit TQueryForm(QWidget *owner) : TDialogForm(owner) {}
    void SetEditor(QWidget *editor) { m_editor = editor; }
    // Overriding setVisible means focus and caret are set every time the form is shown, after the
    // base class has shown it.
    void setVisible(bool visible) override
    {
        TDialogForm::setVisible(visible);
        if (!visible || !m_editor)
            return;
        m_editor->setFocus();
        // Only a line edit has its caret moved; a combo box editor just receives the focus.
        if (auto *edit = qobject_cast<QLineEdit *>(m_editor))
            edit->setCursorPosition(int(edit->text().size()));
    }

private:
    QWidget *m_editor = nullptr;
};

// The frame shared by the input and selection dialogs: caption, prompt, the editor that
// createEditor makes, OK and Cancel.
std::unique_ptr<TDialogForm> CreateQueryForm(const QString &caption, const QString &prompt,
                                             const std::function<QWidget *(QWidget *)> &createEditor, bool songTiButtons,
                                             QWidget *owner)
{
    // The frame is 180 × 63 dialog units: a horizontal unit is a quarter of the average letter
    // width, a vertical unit an eighth of the text height. With units of 7 and 16 pixels the
    // window is 315 × 126.
    auto form = std::make_unique<TQueryForm>(owner);
    form->setWindowTitle(caption);
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetColor(form.get(), DialogBackColor());
    const QSize units = DialogUnits(form->font());
    const int cx = units.width();
    const int cy = units.height();
    form->setFixedSize(MulDiv(180, cx, 4), MulDiv(63, cy, 8));
    CentreOnScreen(form.get());

    auto *label = new TLabel(prompt, form.get());
    label->setObjectName(QStringLiteral("Prompt"));
    label->setFont(SongTi());
    label->move(MulDiv(8, cx, 4), MulDiv(8, cy, 8));
    label->adjustSize();

    // The editor sits under the prompt at the prompt's x and is 164 units wide; its height is its
    // own size hint.
    QWidget *editor = createEditor(form.get());
    editor->setFont(SongTi());
    editor->setGeometry(label->x(), MulDiv(19, cy, 8), MulDiv(164, cx, 4), editor->sizeHint().height());
    // The editor has the focus when shown, so Enter and Esc pressed in it close the form with OK
    // or Cancel.
    CloseOnEnterAndEsc(editor, form.get());

    const int top = MulDiv(41, cy, 8);
    const int width = MulDiv(50, cx, 4);
    const int height = MulDiv(14, cy, 8);
    // OK starts at 38 units and Cancel at 92, both 50 units wide, leaving 4 units between them.
    TFlatButton *ok = AddButton(form.get(), QStringLiteral("btnOK"), QStringLiteral("确认(&O)"), TDialogForm::mrOk,
                                QRect(MulDiv(38, cx, 4), top, width, height));
    TFlatButton *cancel = AddButton(form.get(), QStringLiteral("btnCancel"), QStringLiteral("放弃(&C)"),
                                    TDialogForm::mrCancel, QRect(MulDiv(92, cx, 4), top, width, height));
    // Only the selection dialog passes true here.
    if (songTiButtons) {
        ok->setFont(SongTi());
        cancel->setFont(SongTi());
    }
    form->SetEditor(editor);
    return form;
}

} // namespace

TMessageForm::TMessageForm(QWidget *owner) : TDialogForm(owner)
{
    // Key preview lets FormKeyDown see Enter and Esc before the focused button. Enter closes with
    // OK and Esc with Cancel, whatever buttons the dialog shows.
    SetKeyPreview(true);
}

void TMessageForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        done(mrOk);
    } else if (key == Qt::Key_Escape) {
        key = 0;
        done(mrCancel);
    }
}

TColor DialogBackColor()
{
    return BackColor();
}

TColor DialogLineColor()
{
    return LineColor();
}

std::unique_ptr<TMessageForm> CreateFlatMessageDialog(const QString &message, TMsgDlgType type,
                                                      TMsgDlgButtons buttons, QWidget *owner)
{
    auto form = std::make_unique<TMessageForm>(owner);
    form->setFont(QApplication::font("QMessageBox"));
    // The background is re-read on every message dialog, whatever the switch keys say, and the
    // value stays in the shared static for later input and selection dialogs.
    BackColor() = ReadColor(QStringLiteral("backcolor"), QStringLiteral("15528176"));
    SetColor(form.get(), DialogBackColor());
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->setLayoutDirection(QGuiApplication::layoutDirection());

    const QFontMetrics metrics(form->font());
    const QSize units = DialogUnits(form->font());
    const int cx = units.width();
    const int cy = units.height();
    // Margins, gaps and button size are all in dialog units. With units of 7 and 16 pixels: hm 14,
    // vm 16, hs 18, vs 20, bs 7, bh 28, bw 88.
    const int hm = MulDiv(8, cx, 4);
    const int vm = MulDiv(8, cy, 8);
    const int hs = MulDiv(10, cx, 4);
    const int vs = MulDiv(10, cy, 8);
    const int bs = MulDiv(4, cx, 4);
    const int bh = MulDiv(14, cy, 8);
    int bw = MulDiv(50, cx, 4);
    int count = 0;
    // The button width starts at 50 units and grows to the widest chosen caption plus 8. count is
    // the number of chosen buttons.
    for (std::size_t kind = 0; kind < ButtonKinds().size(); ++kind) {
        if (buttons.testFlag(ButtonKinds()[kind].Button)) {
            bw = std::max(bw, CaptionWidth(kind, metrics) + 8);
            ++count;
        }
    }

    // The message wraps within half the screen's width, so on a screen 1920 pixels wide lines
    // break at 960.
    const QRect text = metrics.boundingRect(QRect(0, 0, ScreenArea().width() / 2, 0),
                                            Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, message);
    const int tw = text.width();
    const int th = text.height();
    const TTypeLook look = LookOf(type);
    // With an icon, the text is pushed right by a 32-pixel icon column and the hs gap.
    const int iw = look.HasIcon ? tw + hs + 32 : tw;
    const int ih = look.HasIcon ? std::max(th, 32) : th;
    const int gw = count == 0 ? 0 : count * bw + (count - 1) * bs;
    const int clientWidth = std::max(iw, gw) + 2 * hm;
    // Worked with the units above, a 200 × 26 text, an icon and two buttons: gw = 2 × 88 + 7 =
    // 183, iw = 250, client width = 250 + 28 = 278. The height is 32 + 28 + 20 + 32 = 112.
    form->setFixedSize(clientWidth, ih + bh + vs + 2 * vm);
    CentreOnScreen(form.get());
    form->setWindowTitle(look.Caption);

    if (look.HasIcon) {
        auto *image = new TImage(form.get());
        image->setObjectName(QStringLiteral("Image"));
        image->SetPicture(QApplication::style()->standardIcon(look.Icon).pixmap(32, 32));
        Place(image, QRect(hm, vm, 32, 32), clientWidth);
    }
    auto *label = new TLabel(message, form.get());
    label->setObjectName(QStringLiteral("Message"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The x is iw - tw + hm: hm + 32 + hs after an icon, or just hm without one.
    Place(label, QRect(iw - tw + hm, vm, tw, th), clientWidth);

    // The buttons are centred as one group. In the example, (278 - 183) / 2 puts the first at x
    // 47.
    int x = (clientWidth - gw) / 2;
    for (const TButtonKind &kind : ButtonKinds()) {
        if (!buttons.testFlag(kind.Button))
            continue;
        TFlatButton *button = AddButton(form.get(), QString::fromLatin1(kind.Name), QString::fromUtf8(kind.Caption),
                                        kind.Result, QRect(0, 0, bw, bh));
        // The buttons sit one gap below whichever is taller, the text or the icon.
        Place(button, QRect(x, ih + vm + vs, bw, bh), clientWidth);
        x += bw + bs;
    }
    return form;
}

int FlatMessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, QWidget *owner)
{
    return FlatMessageDlgPos(message, type, buttons, helpContext, -1, -1, QString(), owner);
}

int FlatMessageDlgPos(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int left,
                      int top, const QString &helpFile, QWidget *owner)
{
    // Releasing into a QPointer lets deletion with the owner during ShowModal be detected. The
    // guard deletes the form on every exit, and deleting a null pointer does nothing.
    const QPointer<TMessageForm> form = CreateFlatMessageDialog(message, type, buttons, owner).release();
    const auto gone = qScopeGuard([&form] { delete form.data(); });
    form->SetHelpContext(helpContext);
    form->SetHelpFile(helpFile);
    // A negative left or top keeps the centred coordinate; FlatMessageDlg passes -1 for both.
    if (left >= 0)
        form->move(left, form->y());
    if (top >= 0)
        form->move(form->x(), top);
    const int result = form->ShowModal();
    // Freed with its owner while it was up: as if cancelled.
    return form ? result : int(TDialogForm::mrCancel);
}

bool FlatInputQuery(const QString &caption, const QString &prompt, QString &value, QChar passwordChar, QWidget *owner)
{
    TakeConfiguredColors(QStringLiteral("colorstyle"));
    TFlatEdit *edit = nullptr;
    // edit is captured by reference and set while the form is built, so it points at the dialog's
    // own editor.
    const QPointer<TDialogForm> form = CreateQueryForm(
        caption, prompt,
        [&](QWidget *parent) {
            edit = new TFlatEdit(parent);
            edit->setObjectName(QStringLiteral("Edit"));
            edit->SetColorBorder(DialogLineColor());
            edit->setMaxLength(255);
            edit->SetPasswordChar(passwordChar);
            edit->setText(value);
            edit->selectAll();
            return edit;
        },
        false, owner)
                                           .release();
    // On cancel, value keeps whatever the caller passed in.
    const auto gone = qScopeGuard([&form] { delete form.data(); });
    // Freed with its owner while it was up: as if cancelled.
    if (form->ShowModal() != TDialogForm::mrOk || !form)
        return false;
    value = edit->text();
    return true;
}

bool FlatInputBox(const QString &caption, const QString &prompt, const QString &defaultText, QString &value,
                  QWidget *owner)
{
    // On cancel, value is left holding defaultText, since FlatInputQuery writes only on OK.
    value = defaultText;
    return FlatInputQuery(caption, prompt, value, QChar(), owner);
}

void FlatSelectQuery(const QString &caption, const QString &prompt, const QStringList &items, QString &value,
                     int style, QWidget *owner)
{
    // The switch key here is "style", not the "colorstyle" the input dialog reads.
    TakeConfiguredColors(QStringLiteral("style"));
    TFlatComboBox *box = nullptr;
    const QPointer<TDialogForm> form = CreateQueryForm(
        caption, prompt,
        [&](QWidget *parent) {
            box = new TFlatComboBox(parent);
            box->setObjectName(QStringLiteral("ComboBox"));
            box->SetColorBorder(DialogLineColor());
            // Style 1 lets the clerk type any text; any other value limits the answer to the list.
            box->SetStyle(style == 1 ? TFlatComboBox::csDropDown : TFlatComboBox::csDropDownList);
            box->SetItems(items);
            // The first item is preselected, and an empty list has no selection.
            box->SetItemIndex(items.isEmpty() ? -1 : 0);
            return box;
        },
        true, owner)
                                           .release();
    // On cancel, or when the form is gone, value keeps whatever the caller passed in.
    const auto gone = qScopeGuard([&form] { delete form.data(); });
    // Freed with its owner while it was up: as if cancelled.
    if (form->ShowModal() != TDialogForm::mrOk || !form)
        return;
    // A typed text that is no item is the answer itself; a list without items answers "".
    value = box->currentText();
}
