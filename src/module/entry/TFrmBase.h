#pragma once

#include "platform/widgets/TForm.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/WindowHandles.h"

#include <QAbstractButton>

#include <functional>
#include <initializer_list>
#include <utility>

class QFrame;

// The base of every form of the module. It is borderless, fills its parent and carries all
// content on PanelMain, which the host sizes with message 0x402. Its creation adopts the host's
// application window and reads the host's shared-memory block; an embedded form tells the host
// (message 0x404) when it closes and then frees itself.
//
// A derived form's creation runs in its constructor, after the base creation; its close step is
// FormClose, after which the base close runs: the form's open modal windows are ended (they
// answer Cancel) and an embedded form is freed from the event loop, once no handler of it runs. A derived form whose creation failed sets
// CloseAtShow, and the form closes itself once it is shown; otherwise its first show runs
// FormShow, once.
class TFrmBase : public TForm {
    Q_OBJECT
public:
    enum class TCloseAction { caNone, caHide, caFree };

    explicit TFrmBase(QWidget *owner);

    // Makes the form a child of parent, filling it, sizes PanelMain to it and shows the form.
    // From then on the form counts as embedded in the host.
    void EmbedInto(QWidget *parent);
    void SetPanelMainSize(int height, int width);

    QFrame *PanelMain = nullptr;

protected:
    // The derived form's close step; caNone keeps the form open.
    virtual void FormClose(TCloseAction &action);
    // PanelMain has a new size.
    virtual void PanelMainResize();
    // The form's first show, when its creation succeeded; what it raises is shown to the clerk.
    virtual void FormShow();
    // FormShow has been run (a form that closed at once never ran it).
    bool Shown() const { return m_shown; }
    // The form's window handle, the owner of its boxes and modal windows.
    Win::HWND Handle() const { return Win::HandleOf(const_cast<TFrmBase *>(this)); }
    // Each button's click runs its handler of the derived form Form, after before where one is
    // given; what they raise is shown to the clerk.
    template <class Form>
    void ConnectClicks(std::initializer_list<std::pair<QAbstractButton *, void (Form::*)()>> clicks,
                       const std::function<void()> &before = {})
    {
        Form *form = static_cast<Form *>(this);
        for (const auto &[button, handler] : clicks)
            Win::ConnectGuarded(button, &QAbstractButton::clicked, this, [form, handler = handler, before] {
                if (before)
                    before();
                (form->*handler)();
            });
    }

    bool CloseAtShow = false;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FollowParent();

    QWidget *m_followedParent = nullptr;
    bool m_embedded = false;
    bool m_hostNotified = false;
    bool m_shown = false;
};
