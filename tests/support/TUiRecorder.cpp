#include "TUiRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

// Installs itself as the message-box function and the modal runner while it lives, and restores
// the previous ones when destroyed. Each shown box is appended to m_boxes, with a matching
// m_expected flag. The reading methods move m_read up to the current count. At destruction, any
// box at or after m_read that lacks the flag fails the test. Queued box answers and modal handlers
// are used first in, first out.
TUiRecorder::TUiRecorder()
{
    // The lambdas capture this, which is why the destructor puts the previous functions back.
    m_previousBox = Win::SetMessageBoxFunction([this](const Win::TMessageBoxRequest &request) { return ShowBox(request); });
    m_previousRunner = Win::SetModalRunner([this](QDialog &dialog) { return RunModal(dialog); });
}

TUiRecorder::~TUiRecorder()
{
    Win::SetMessageBoxFunction(std::move(m_previousBox));
    Win::SetModalRunner(std::move(m_previousRunner));
    EXPECT_TRUE(m_boxAnswers.empty()) << m_boxAnswers.size() << " queued box answers were never used";
    EXPECT_TRUE(m_modalHandlers.empty()) << m_modalHandlers.size() << " queued modal handlers were never used";
    // Only boxes shown after the last read are checked. With three boxes, a BoxTexts call after
    // the second, and a third box nobody answered, only index 2 is reported.
    for (qsizetype i = m_read; i < m_boxes.size(); ++i) {
        if (!m_expected.at(i))
            ADD_FAILURE() << "a box was shown that the test neither expected nor read: "
                          << m_boxes.at(i).Caption.toStdString() << ": " << m_boxes.at(i).Text.toStdString();
    }
}

const QList<TUiRecorder::TShownBox> &TUiRecorder::Boxes() const
{
    // m_read is mutable, so these const readers can mark boxes as seen.
    m_read = m_boxes.size();
    return m_boxes;
}

QStringList TUiRecorder::BoxTexts() const
{
    m_read = m_boxes.size();
    QStringList texts;
    for (const TShownBox &box : m_boxes)
        texts << box.Caption + QStringLiteral(": ") + box.Text;
    return texts;
}

QStringList TUiRecorder::TakeBoxTexts()
{
    QStringList texts = BoxTexts();
    // m_boxes and m_expected are cleared together to stay parallel, and m_read goes back to 0
    // because nothing remains.
    m_boxes.clear();
    m_expected.clear();
    m_read = 0;
    return texts;
}

int TUiRecorder::ShowBox(const Win::TMessageBoxRequest &request)
{
    // Copies of the texts: a literal's text lives in the library that showed it, which a test may
    // unload before it reads the box.
    m_boxes.append(TShownBox{request.Owner, QString(request.Text.unicode(), request.Text.size()),
                             QString(request.Caption.unicode(), request.Caption.size()), request.Flags});
    // The flag is taken before the answer is popped; it is true only when a queued answer exists.
    m_expected.append(!m_boxAnswers.empty());
    if (!m_boxAnswers.empty()) {
        const TBoxHandler handler = std::move(m_boxAnswers.front());
        m_boxAnswers.pop_front();
        // A copy: the handler may show boxes of its own.
        const TShownBox box = m_boxes.last();
        return handler(box);
    }
    // The low nibble holds the buttons. An OK-only box is answered IDOK and left unflagged, so the
    // destructor reports it unless it was read.
    if ((request.Flags & 0x0F) == Win::MB_OK)
        return Win::IDOK;
    // The box is flagged so the destructor does not report it a second time.
    m_expected.last() = true; // reported here already
    ADD_FAILURE() << "unexpected question box: " << request.Caption.toStdString() << ": " << request.Text.toStdString();
    return Win::IDCANCEL;
}

int TUiRecorder::RunModal(QDialog &dialog)
{
    m_modalTitles << dialog.windowTitle();
    // The result starts at 0, which is QDialog::Rejected, for handlers that close the window
    // without setting one.
    dialog.setResult(0);
    dialog.show();
    dialog.activateWindow();
    // The window gets shown and active before the handler sends keys or clicks.
    QApplication::processEvents();
    if (m_modalHandlers.empty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog.windowTitle().toStdString();
        dialog.reject();
        return dialog.result();
    }
    const TModalHandler handler = std::move(m_modalHandlers.front());
    m_modalHandlers.pop_front();
    // The handler may free the window's owner, and the window with it.
    const QPointer<QDialog> alive(&dialog);
    handler(dialog);
    // Events posted by the handler run before the window is checked.
    QApplication::processEvents();
    // A null QPointer means the window was destroyed, and it counts as rejected.
    if (!alive)
        return QDialog::Rejected;
    if (dialog.isVisible()) {
        ADD_FAILURE() << "modal window still open after its handler: " << dialog.windowTitle().toStdString();
        dialog.reject();
    }
    return dialog.result();
}
