#pragma once

#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QDialog;

// Answers the module's message boxes and modal windows while a test runs, and keeps what it was
// shown. Installed for its lifetime; the previous seams come back when it goes.
//
// Every box must be accounted for, so that an error box nobody looked at cannot pass unseen:
// - expected: AnswerBox queues the answer of the next box (IDOK for a box with only OK);
// - read: BoxTexts, TakeBoxTexts or Boxes hand the test every box shown so far.
// - acted on: OnBox queues a handler for the next box that may act while the box is up (the host
//   closing its window, say) and returns the box's answer.
// A box with only an OK button that nothing queued an answer for is answered OK and kept; if the
// test never reads it, the recorder fails the test when it goes, naming the box. A question box
// nobody queued an answer for fails the test at once (and is answered Cancel).
// A modal window is shown for real, the next queued handler drives it (keys, clicks) and the
// window's own result is returned; a modal window nobody expected fails the test.
// Answers or handlers still queued when the recorder goes fail the test too.
class TUiRecorder {
public:
    struct TShownBox {
        Win::HWND Owner = 0;
        QString Text;
        QString Caption;
        unsigned Flags = 0;
        unsigned Icon() const { return Flags & 0xF0; }
        unsigned Buttons() const { return Flags & 0x0F; }
    };
    using TModalHandler = std::function<void(QDialog &dialog)>;
    using TBoxHandler = std::function<int(const TShownBox &box)>;

    TUiRecorder();
    ~TUiRecorder();
    TUiRecorder(const TUiRecorder &) = delete;
    TUiRecorder &operator=(const TUiRecorder &) = delete;

    void AnswerBox(int result)
    {
        m_boxAnswers.push_back([result](const TShownBox &) { return result; });
    }
    void OnBox(TBoxHandler handler) { m_boxAnswers.push_back(std::move(handler)); }
    void OnModal(TModalHandler handler) { m_modalHandlers.push_back(std::move(handler)); }

    // Reading the boxes marks every box shown so far as seen by the test.
    const QList<TShownBox> &Boxes() const;
    QStringList BoxTexts() const;           // "caption: text" of every box, oldest first
    QStringList TakeBoxTexts();             // the same, and forgets them
    const QStringList &ModalTitles() const { return m_modalTitles; }
    int PendingAnswers() const { return int(m_boxAnswers.size() + m_modalHandlers.size()); }

private:
    int ShowBox(const Win::TMessageBoxRequest &request);
    int RunModal(QDialog &dialog);

    Win::TMessageBoxFunction m_previousBox;
    Win::TModalRunner m_previousRunner;
    std::deque<TBoxHandler> m_boxAnswers;
    std::deque<TModalHandler> m_modalHandlers;
    QList<TShownBox> m_boxes;
    QList<bool> m_expected;      // per box in m_boxes: it took a queued answer
    mutable qsizetype m_read = 0; // boxes m_boxes[0 .. m_read) have been handed to the test
    QStringList m_modalTitles;
};
