/*
 * Builds the busy hint: a small, centred, always-on-top window that shows a wait message beside an
 * animation, plus the helper that strips a window's caption bar. The hint never takes focus or
 * activation and ignores close requests, so it stays until its owner hides or frees it. Its layout
 * depends on whether Resource/Turtle.avi opens. ShowBusy shows it and pumps events so that it
 * appears at once.
 */
#include "TFrmHint.h"

#include "module/common/DesignLook.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TAnimate.h"
#include "platform/widgets/TLabel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString TurtleFile = QStringLiteral("Resource/Turtle.avi");

QFont SongTiPixels(int pixelSize)
{
    QFont font = SongTi();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TFrmHint::TFrmHint(QWidget *owner)
    : TForm(owner), Label1(new TLabel(QStringLiteral("正在统计，请稍候..."), this)), Animate1(new TAnimate(this))
{
    setObjectName(QStringLiteral("FrmHint"));
    // Tool, no-focus and show-without-activating together keep the keyboard focus in the window
    // behind the hint.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    SetColor(this, clBtnFace);
    setFont(SongTi());
    setFixedSize(332, 87);
    // Centring uses the fixed size set just above, so the size must be set first.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SongTiPixels(14));
    Label1->adjustSize();
    Animate1->setObjectName(QStringLiteral("Animate1"));
    // The built-in animation is set first, so it stays in use when the file below is missing or
    // fails to open.
    Animate1->SetCommonAVI(TAnimate::aviFindFolder);
    Animate1->SetStopFrame(29);

    RemoveCaptionBar(this);
    // The path is resolved against the current directory. When the file opens, the animation takes
    // its frame size and the label sits below it; otherwise the built-in animation gets a fixed
    // box with the label to its right.
    if (QDir::current().exists(TurtleFile) && Animate1->OpenFile(QDir::current().filePath(TurtleFile))) {
        Animate1->setGeometry(QRect(QPoint(32, 2), Animate1->FrameSize()));
        Label1->move(93, 69);
    } else {
        Animate1->setGeometry(16, 20, 80, 50);
        Label1->move(116, 40);
    }
    Animate1->SetActive(true);
}

void TFrmHint::ShowBusy()
{
    show();
    raise();
    repaint();
    // The window system maps the window only once it has seen the request.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmHint::closeEvent(QCloseEvent *event)
{
    // Every close request is ignored, so neither the user nor close() ends the hint.
    event->ignore();
}

void RemoveCaptionBar(QWidget *form)
{
    const Qt::WindowFlags flags = form->windowFlags();
    // A frameless window has no caption to remove.
    if (flags.testFlag(Qt::FramelessWindowHint))
        return;
    // A caption is present unless CustomizeWindowHint is set without WindowTitleHint.
    const bool hasCaption = !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowTitleHint);
    if (!hasCaption)
        return;
    const Qt::WindowFlags decorations = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                        | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
    const bool visible = form->isVisible();
    const QSize client = form->size();
    // Changing the window flags hides the widget in Qt. The earlier visibility and size are
    // therefore restored afterwards, so the client area keeps its size.
    form->setWindowFlags((flags & ~decorations) | Qt::CustomizeWindowHint);
    form->resize(client);
    if (visible)
        form->show();
    form->update();
}
