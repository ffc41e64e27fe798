/*
 * Answers message boxes and modal dialogs while a script runs. The constructor installs ShowBox
 * and RunModal as the Win hooks, and the destructor puts back whatever was installed before. Each
 * box or dialog is logged to m_messages, which TakeMessages hands over, and uses the front of
 * m_answers. A box is answered at once; a dialog gets its answer through m_post while exec runs.
 * Problems go to m_stop. Once m_finished is set, every box returns its last button and every
 * dialog is rejected, without logging either.
 */
#include "TScriptAnswers.h"

#include "TControlFinder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPointer>
#include <QTest>

namespace {

QList<QPair<QString, int>> ButtonsOf(unsigned flags)
{
    // The low four bits of the flags choose the button set; any value not listed gives a lone OK.
    switch (flags & 0x0F) {
    case Win::MB_OKCANCEL:
        return {{"OK", Win::IDOK}, {"Cancel", Win::IDCANCEL}};
    case Win::MB_YESNOCANCEL:
        return {{"Yes", Win::IDYES}, {"No", Win::IDNO}, {"Cancel", Win::IDCANCEL}};
    case Win::MB_YESNO:
        return {{"Yes", Win::IDYES}, {"No", Win::IDNO}};
    default:
        return {{"OK", Win::IDOK}};
    }
}

QString OneLine(const QString &text)
{
    // "\r\n" is replaced before a lone "\n", so "a\r\nb" becomes "a\\nb" with one marker, not two.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// A dialog without inputs is a message; its labels are its text.
QString DialogMessage(QDialog &dialog)
{
    // A dialog with an edit field or a list is logged by its title only.
    if (dialog.findChild<QLineEdit *>() || dialog.findChild<QAbstractItemView *>())
        return dialog.windowTitle();
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return dialog.windowTitle() + QStringLiteral(": ") + OneLine(texts.join(QLatin1Char(' ')));
}

QAbstractButton *ButtonNamed(QDialog &dialog, const QStringList &names)
{
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        // Hidden or disabled buttons are skipped, so an answer cannot press a button the clerk
        // could not.
        if (!button->isVisible() || !button->isEnabled())
            continue;
        // Buttons are tried in child order, so the first button that fits any of the names wins,
        // not the first name listed.
        for (const QString &name : names)
            if (button->objectName() == name || TControlFinder::CaptionMatches(button->text(), name))
                return button;
    }
    return nullptr;
}

} // namespace

TScriptAnswers::TScriptAnswers(TStop stop, TPost post) : m_stop(std::move(stop)), m_post(std::move(post))
{
    // Both hooks capture this, so the object must outlive every box and dialog shown while they
    // are installed.
    m_previousBox = Win::SetMessageBoxFunction([this](const Win::TMessageBoxRequest &request) { return ShowBox(request); });
    m_previousRunner = Win::SetModalRunner([this](QDialog &dialog) { return RunModal(dialog); });
}

TScriptAnswers::~TScriptAnswers()
{
    Win::SetMessageBoxFunction(m_previousBox);
    Win::SetModalRunner(m_previousRunner);
}

QStringList TScriptAnswers::TakeMessages()
{
    // Returns the log and empties it, so each message is reported only once.
    return std::exchange(m_messages, {});
}

int TScriptAnswers::ShowBox(const Win::TMessageBoxRequest &request)
{
    const QList<QPair<QString, int>> buttons = ButtonsOf(request.Flags);
    // The last button is Cancel for OK/Cancel and Yes/No/Cancel, No for Yes/No, and OK for a lone
    // OK.
    if (m_finished)
        return buttons.last().second;
    const QString shown = request.Caption + QStringLiteral(": ") + OneLine(request.Text);
    m_messages << shown;
    if (!m_answers.empty()) {
        for (const auto &[name, result] : buttons) {
            // Answers match button words case-insensitively, so "yes" answers Yes. An answer that
            // fits no button stays queued.
            if (name.compare(m_answers.front(), Qt::CaseInsensitive) == 0) {
                m_answers.pop_front();
                return result;
            }
        }
    }
    // A lone-OK box with no matching answer is still answered OK, and the queue is left untouched.
    if (buttons.size() == 1)
        return Win::IDOK;
    QStringList names;
    for (const auto &button : buttons)
        names << button.first;
    m_stop(m_answers.empty()
               ? QStringLiteral("unanswered question \"%1\" (%2): queue an answer before the command that shows it")
                     .arg(shown, names.join(QLatin1Char('/')))
               : QStringLiteral("the answer \"%1\" fits no button of \"%2\" (%3)")
                     .arg(m_answers.front(), shown, names.join(QLatin1Char('/'))));
    // After stopping, the box returns its last button, as it does after the run has finished.
    return buttons.last().second;
}

int TScriptAnswers::RunModal(QDialog &dialog)
{
    if (m_finished)
        return QDialog::Rejected;
    m_messages << DialogMessage(dialog);
    if (!m_answers.empty()) {
        const QString answer = m_answers.front();
        m_answers.pop_front();
        // QPointer makes a posted call that runs after the dialog is gone do nothing.
        QPointer<QDialog> target(&dialog);
        m_post([this, target, answer] {
            if (target)
                Apply(*target, answer);
        });
    }
    // exec blocks until the dialog closes; without a queued answer, only something else can close
    // it.
    return dialog.exec();
}

void TScriptAnswers::Apply(QDialog &dialog, const QString &answer)
{
    // A file dialog takes the answer as the file name, as if typed and confirmed.
    if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
        files->selectFile(answer);
        QMetaObject::invokeMethod(files, "accept");
        return;
    }
    // A button named by the answer is pressed, and nothing more is done: no OK press follows.
    if (QAbstractButton *button = ButtonNamed(dialog, {answer})) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    // Only the first combo box, or failing that the first line edit, receives the answer.
    if (auto *combo = dialog.findChild<QComboBox *>()) {
        if (combo->isEditable()) {
            combo->setEditText(answer);
        } else {
            // findText matches exactly and case-sensitively by default.
            const int index = combo->findText(answer);
            if (index < 0) {
                m_stop(QStringLiteral("dialog \"%1\" offers no entry \"%2\"").arg(dialog.windowTitle(), answer));
                return;
            }
            combo->setCurrentIndex(index);
        }
    } else if (auto *edit = dialog.findChild<QLineEdit *>()) {
        edit->setFocus();
        edit->setText(answer);
    } else {
        m_stop(QStringLiteral("the answer \"%1\" fits no button or input of dialog \"%2\"").arg(answer, dialog.windowTitle()));
        return;
    }
    // After an input is filled, OK is found by the object name "btnOK" or by the caption OK or 确定.
    if (QAbstractButton *ok = ButtonNamed(dialog, {"btnOK", "OK", QStringLiteral("确定")}))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        m_stop(QStringLiteral("dialog \"%1\" has no OK button for the answer \"%2\"").arg(dialog.windowTitle(), answer));
}
