/*
 * Drives the host window through a parsed scenario, running one queued step per zero-timer shot.
 * Start parses every line, and Step expands each command into steps and runs them. The helpers
 * find controls by name through the finder and act on them with QTest events or direct widget
 * calls. m_steps, m_line, m_running and m_deferred are shared by the nested Step calls that modal
 * windows cause. Stop ends the run on the first failure, whichever method reports it.
 */
#include "TScriptRunner.h"

#include "TControlText.h"
#include "TFrmHalvernMain.h"
#include "TItemViewAccess.h"
#include "TKeyChord.h"

#include "platform/widgets/TypedCharacter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <algorithm>

// The answers helper gets two callbacks. One stops the run with its reason. The other queues a
// dialog's answer, tagged with the line of the step running at that moment so that a failure
// points at it.
TScriptRunner::TScriptRunner(TFrmHalvernMain &host, TSqlText sql, QTextStream &out, QTextStream &err)
    : m_host(host), m_finder(host), m_sql(std::move(sql)), m_out(out), m_err(err),
      m_answers([this](const QString &why) { Stop(why); },
                [this](std::function<void()> action) {
                    // A dialog's answer goes before whatever the script does next.
                    m_steps.push_front(TStep{m_line, QStringLiteral("answer"), [action] {
                                                 action();
                                                 return Success();
                                             }});
                })
{
}

bool TScriptRunner::Start(const QString &script)
{
    // Every line is parsed before the first step is scheduled, so a bad last line stops the run
    // before anything is clicked. Line numbers start at 1, and only non-empty commands are kept in
    // m_commands.
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Result<TScriptCommand> command = TScriptCommand::Parse(lines[i], int(i + 1));
        if (!command) {
            m_err << "script: " << command.Error() << Qt::endl;
            // RunHost returns this code at once, without entering the event loop.
            m_exitCode = 1;
            m_stopped = true;
            return false;
        }
        if (!command->IsEmpty())
            m_commands << *command;
    }
    Schedule();
    return true;
}

void TScriptRunner::Schedule()
{
    // With this as receiver, the timer shot is dropped if the runner goes first. The zero delay
    // runs Step on the next pass of whichever event loop is running, including a modal one.
    QTimer::singleShot(0, this, &TScriptRunner::Step);
}

namespace {

// The module's busy window "FrmHint" is up while a form waits for a blocking host call; the
// events it lets through to paint itself are no moment for the script's next step.
bool HostCallRunning()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        // Only visible windows count, so a busy window that exists but is hidden holds nothing
        // back.
        return window->isVisible() && window->objectName() == QLatin1String("FrmHint");
    });
}

} // namespace

void TScriptRunner::Step()
{
    if (m_stopped)
        return;
    // A step runs inside another only where that one waits for the clerk (a modal window, a
    // lookup list); during a host call it comes once the running step is done.
    if (m_running && HostCallRunning()) {
        // The timer shot that got here is used up and no new one is scheduled. The outer step
        // reschedules once it finishes and the busy window has gone.
        m_deferred = true;
        return;
    }
    if (m_steps.empty()) {
        // All commands are expanded and all steps are run. m_exitCode is 0 here, because every
        // path that sets it to 1 also sets m_stopped.
        if (m_next == m_commands.size()) {
            m_stopped = true;
            m_answers.Finish();
            m_out.flush();
            QCoreApplication::exit(m_exitCode);
            return;
        }
        // Commands are expanded one at a time, only when the queue is empty, so answers pushed to
        // the front run before the next command's steps.
        Expand(m_commands[m_next++]);
    }
    const TStep step = std::move(m_steps.front());
    m_steps.pop_front();
    m_line = step.Line;
    // Scheduling before running is what lets the next step fire inside a modal loop that this step
    // opens. If the step returns normally, the shot simply waits for the outer loop.
    Schedule();
    // Only the outermost step clears m_running, so a nested step returning does not hide that its
    // caller is still running.
    const bool outer = !m_running;
    m_running = true;
    try {
        const Result<void> done = step.Run();
        if (!done)
            Stop(QStringLiteral("line %1: %2: %3").arg(step.Line).arg(step.Verb, done.Error()));
    } catch (const std::exception &error) {
        Stop(QStringLiteral("line %1: %2 raised: %3").arg(step.Line).arg(step.Verb, QString::fromUtf8(error.what())));
    }
    if (outer)
        m_running = false;
    // Picks up a step deferred during a nested call, whether the deferral happened in this step or
    // in one nested inside it.
    if (m_deferred && !HostCallRunning()) {
        m_deferred = false;
        Schedule();
    }
    // Flushed after each step, so what a step printed is out before the next one, which may open a
    // modal window and wait.
    m_out.flush();
}

void TScriptRunner::Stop(const QString &why)
{
    if (m_stopped)
        return;
    // Only the first reason counts; later failures from nested steps or from the answers helper
    // are ignored.
    m_stopped = true;
    m_exitCode = 1;
    m_answers.Finish();
    // Standard output is flushed before the error line, so the two streams read in order when they
    // share a terminal.
    m_out.flush();
    m_err << "script stopped: " << why << Qt::endl;
    QCoreApplication::exit(m_exitCode);
}

void TScriptRunner::Expand(const TScriptCommand &command)
{
    // Each step carries the command's line and verb so that Step can name them in a failure.
    auto add = [&](std::function<Result<void>()> run) { m_steps.push_back(TStep{command.Line, command.Verb, std::move(run)}); };
    const QString verb = command.Verb;
    if (verb != QLatin1String("type") && verb != QLatin1String("key")) {
        add([this, command] { return Run(command); });
        return;
    }
    // Shared by the focus step and the key steps after it, so keys go where the focus step found
    // the control. "type Edit1 ab" queues three steps: focus Edit1, then 'a', then 'b'.
    const auto target = std::make_shared<TKeyTarget>();
    const QString name = command.Args[0];
    add([this, name, target] { return Focus(name, target.get()); });
    if (verb == QLatin1String("key")) {
        const QString keyName = command.Args[1];
        add([target, keyName]() -> Result<void> {
            // The key name is parsed when the step runs, not at Start, so a bad name stops the run
            // only after the earlier steps have run.
            const Result<TKeyChord> chord = TKeyChord::Parse(keyName);
            if (!chord)
                return Failure(chord.Error());
            QWidget *receiver = target->Receiver();
            if (!receiver)
                return Failure(QStringLiteral("the control went away"));
            QTest::keyClick(receiver, Qt::Key(chord->Key), chord->Modifiers);
            return Success();
        });
        return;
    }
    // One step per character lets the event loop deliver whatever each keystroke posted before the
    // next one is sent.
    for (const QChar c : command.Args[1]) {
        add([target, c]() -> Result<void> {
            QWidget *receiver = target->Receiver();
            if (!receiver)
                return Failure(QStringLiteral("the control went away while typing"));
            SendTypedCharacter(receiver, c);
            return Success();
        });
    }
}

QWidget *TScriptRunner::TKeyTarget::Receiver() const
{
    // A control that takes no focus and has no proxy gets the keys itself. Otherwise keys follow
    // the application's focus widget, falling back to the control when nothing has focus. The
    // result is null once the control is deleted and nothing has focus.
    if (Control && Control->focusPolicy() == Qt::NoFocus && !Control->focusProxy())
        return Control;
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : Control.data();
}

Result<QWidget *> TScriptRunner::Control(const QString &name, bool mustBeVisible) const
{
    QWidget *control = m_finder.Find(name);
    if (!control)
        return Failure(QStringLiteral("no control named \"%1\"").arg(name));
    // Hidden controls are accepted only by the reading verbs: show, tip, rows, footer and
    // showcell.
    if (mustBeVisible && !control->isVisible())
        return Failure(QStringLiteral("control \"%1\" is not visible").arg(name));
    return control;
}

Result<void> TScriptRunner::Focus(const QString &name, TKeyTarget *target) const
{
    const Result<QWidget *> control = Control(name, true);
    if (!control)
        return Failure(control.Error());
    QWidget *widget = *control;
    // The window is activated first because setFocus in an inactive window does not make the
    // widget the application's focus widget, which Receiver reads.
    if (!widget->window()->isActiveWindow())
        widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    if (target)
        target->Control = widget;
    return Success();
}

Result<void> TScriptRunner::Run(const TScriptCommand &command)
{
    const QString &verb = command.Verb;
    const QStringList &args = command.Args;
    // Parse has checked each verb's word count, so args holds as many entries as the usage shows.
    if (verb == QLatin1String("open"))
        return Open(args[0]);
    if (verb == QLatin1String("focus"))
        return Focus(args[0], nullptr);
    if (verb == QLatin1String("click"))
        return Click(args[0]);
    if (verb == QLatin1String("answer")) {
        // Only hands the text to the answers helper; this step touches no window.
        m_answers.Queue(args[0]);
        return Success();
    }
    if (verb == QLatin1String("choose"))
        return Choose(args[0], args[1]);
    if (verb == QLatin1String("show")) {
        const Result<QWidget *> control = Control(args[0], false);
        if (!control)
            return Failure(control.Error());
        m_out << args[0] << ": " << TControlText::Of(*control) << Qt::endl;
        return Success();
    }
    if (verb == QLatin1String("tip")) {
        const Result<QWidget *> control = Control(args[0], false);
        if (!control)
            return Failure(control.Error());
        // Newlines become spaces so that each tip stays on one output line.
        m_out << args[0] << " tip: " << (*control)->toolTip().replace(u'\n', u' ') << Qt::endl;
        return Success();
    }
    if (verb == QLatin1String("focused")) {
        QWidget *focus = QApplication::focusWidget();
        m_out << "focused: " << (focus ? focus->objectName() : QStringLiteral("(none)")) << Qt::endl;
        return Success();
    }
    if (verb == QLatin1String("messages")) {
        const QStringList messages = m_answers.TakeMessages();
        m_out << "messages: " << messages.size() << Qt::endl;
        for (const QString &message : messages)
            m_out << "  " << message << Qt::endl;
        return Success();
    }
    if (verb == QLatin1String("rows"))
        return PrintRows(args[0]);
    if (verb == QLatin1String("footer"))
        return PrintFooter(args[0]);
    if (verb == QLatin1String("date"))
        return SetDate(args[0], args[1]);
    if (verb == QLatin1String("popup"))
        return Popup(args[0], args[1]);
    if (verb == QLatin1String("sql")) {
        const Result<QString> rows = m_sql(args[0]);
        if (!rows)
            return Failure(rows.Error());
        // A newline is added only when the text is non-empty and lacks one. "1\t2" prints as one
        // line, and an empty result prints nothing.
        m_out << *rows << (rows->endsWith(QLatin1Char('\n')) || rows->isEmpty() ? "" : "\n");
        return Success();
    }
    if (verb == QLatin1String("shot"))
        return Shot(args[0]);

    // The cell commands: GRID COL ROW.
    const Result<QWidget *> control = Control(args[0], verb != QLatin1String("showcell"));
    if (!control)
        return Failure(control.Error());
    TItemViewAccess grid(*control);
    if (!grid.IsGrid())
        return Failure(QStringLiteral("\"%1\" is not a grid or list").arg(args[0]));
    const int column = command.IntArg(1);
    const int row = command.IntArg(2);
    if (verb == QLatin1String("cell"))
        return grid.SetCurrentCell(column, row);
    if (verb == QLatin1String("check"))
        return grid.ToggleCheck(column, row);
    if (verb == QLatin1String("dblclick"))
        return grid.DoubleClick(column, row);
    const Result<QString> text = grid.CellText(column, row);
    if (!text)
        return Failure(text.Error());
    m_out << args[0] << "[" << column << "," << row << "]: " << *text << Qt::endl;
    return Success();
}

Result<void> TScriptRunner::Open(const QString &word)
{
    const TFormKind *kind = FindFormKind(word);
    if (!kind)
        return Failure(QStringLiteral("no form \"%1\"; forms: input, search, del, billsearch, modify").arg(word));
    // The form is opened by clicking the host's button for that form kind, as a clerk would.
    QWidget *button = m_host.findChild<QWidget *>(kind->ButtonName);
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked after the click returns, so a form that closed during the click is reported as
    // closed rather than as a failure.
    if (QWidget *form = m_host.EmbeddedForm(); form && form->isVisible())
        m_out << "open " << word << ": " << form->windowTitle() << " (" << form->objectName() << ")" << Qt::endl;
    else
        m_out << "open " << word << ": the form closed at once" << Qt::endl;
    return Success();
}

Result<void> TScriptRunner::Click(const QString &name)
{
    const Result<QWidget *> control = Control(name, true);
    if (!control)
        return Failure(control.Error());
    // A disabled control is reported and the run goes on, so a script can show that a button is
    // off.
    if (!(*control)->isEnabled()) {
        m_out << "click " << name << ": not enabled, nothing happens" << Qt::endl;
        return Success();
    }
    QTest::mouseClick(*control, Qt::LeftButton, Qt::NoModifier, (*control)->rect().center());
    return Success();
}

Result<void> TScriptRunner::Choose(const QString &name, const QString &text)
{
    const Result<QWidget *> control = Control(name, true);
    if (!control)
        return Failure(control.Error());
    if (auto *combo = qobject_cast<QComboBox *>(*control)) {
        // findText matches exactly and case-sensitively by default, so the script text must equal
        // the entry.
        const int index = combo->findText(text);
        if (index < 0) {
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            return Failure(QStringLiteral("no entry \"%1\" in %2 (entries: %3)").arg(text, name, entries.join(", ")));
        }
        combo->setFocus(Qt::OtherFocusReason);
        // setCurrentIndex does not emit activated or textActivated; Qt sends those only for a
        // user's pick.
        combo->setCurrentIndex(index);
        // As when the clerk picks the entry from the drop-down list.
        emit combo->activated(index);
        emit combo->textActivated(text);
        return Success();
    }
    TItemViewAccess list(*control);
    if (!list.IsGrid())
        return Failure(QStringLiteral("\"%1\" is neither a combo box nor a list").arg(name));
    // Anything else must be a grid or list, and the text is handed to ChooseRow.
    return list.ChooseRow(text);
}

Result<void> TScriptRunner::PrintRows(const QString &name)
{
    const Result<QWidget *> control = Control(name, false);
    if (!control)
        return Failure(control.Error());
    const TItemViewAccess grid(*control);
    if (!grid.IsGrid())
        return Failure(QStringLiteral("\"%1\" is not a grid or list").arg(name));
    bool hasHeader = false;
    const QStringList lines = grid.HeaderAndRows(hasHeader);
    // The count leaves out the header line: three lines with a header print "rows G: 2".
    m_out << "rows " << name << ": " << (lines.size() - (hasHeader ? 1 : 0)) << Qt::endl;
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_out << (hasHeader && i == 0 ? "  [header] " : "  ") << lines[i] << Qt::endl;
    return Success();
}

Result<void> TScriptRunner::PrintFooter(const QString &name)
{
    const Result<QWidget *> control = Control(name, false);
    if (!control)
        return Failure(control.Error());
    const Result<QString> footer = TItemViewAccess(*control).Footer();
    if (!footer)
        return Failure(QStringLiteral("\"%1\": %2").arg(name, footer.Error()));
    m_out << "footer " << name << ": " << *footer << Qt::endl;
    return Success();
}

Result<void> TScriptRunner::SetDate(const QString &name, const QString &text)
{
    const Result<QWidget *> control = Control(name, true);
    if (!control)
        return Failure(control.Error());
    auto *picker = qobject_cast<QDateEdit *>(*control);
    if (!picker)
        return Failure(QStringLiteral("\"%1\" is not a date picker").arg(name));
    // A signed number of days counts from the date the picker shows (the demo's dates move).
    bool relative = false;
    // Only a leading sign makes the text a day offset. "+3" moves three days on from the shown
    // date and "-7" a week back. "5" and "+x" fall through to the yyyy-MM-dd parse and fail as
    // invalid.
    const int days = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? text.toInt(&relative) : 0;
    const QDate date = relative ? picker->date().addDays(days) : QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return Failure(QStringLiteral("\"%1\" is not a date yyyy-mm-dd nor a number of days").arg(text));
    // Checked here so that a date outside the picker's range fails with the control's name instead
    // of reaching setDate.
    if (date < picker->minimumDate() || date > picker->maximumDate())
        return Failure(QStringLiteral("%1 cannot hold %2").arg(name, text));
    picker->setFocus(Qt::OtherFocusReason);
    picker->setDate(date);
    return Success();
}

Result<void> TScriptRunner::Popup(const QString &name, const QString &item)
{
    const Result<QWidget *> control = Control(name, true);
    if (!control)
        return Failure(control.Error());
    QMenu *menu = nullptr;
    // The menu comes from a tool or push button's own menu, or else from a QMenu child of the
    // control.
    if (auto *button = qobject_cast<QToolButton *>(*control))
        menu = button->menu();
    else if (auto *push = qobject_cast<QPushButton *>(*control))
        menu = push->menu();
    if (!menu)
        menu = (*control)->findChild<QMenu *>();
    if (!menu)
        return Failure(QStringLiteral("\"%1\" has no popup menu").arg(name));
    QStringList captions;
    for (QAction *action : menu->actions()) {
        // An item matches by object name, by its caption without & marks, or by its raw text. For
        // "&Print", both "Print" and "&Print" match.
        const QString caption = QString(action->text()).remove(QLatin1Char('&'));
        if (action->objectName() == item || caption == item || action->text() == item) {
            if (!action->isEnabled()) {
                m_out << "popup " << name << " " << item << ": not enabled, nothing happens" << Qt::endl;
                return Success();
            }
            action->trigger();
            return Success();
        }
        // Separators are left out of the item list reported when nothing matches.
        if (!action->isSeparator())
            captions << caption;
    }
    return Failure(QStringLiteral("no item \"%1\" in the popup menu of %2 (items: %3)").arg(item, name, captions.join(", ")));
}

Result<void> TScriptRunner::Shot(const QString &file)
{
    // The suffix test ignores case, so shot.PNG passes. The folder is created first, so a path
    // into a new folder can be written.
    if (QFileInfo(file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        return Failure(QStringLiteral("a screenshot is a .png file, not %1").arg(file));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Grabs whatever window the finder reports as in front, so a dialog on top is what the picture
    // shows.
    if (!m_finder.FrontWindow()->grab().save(file, "PNG"))
        return Failure(QStringLiteral("cannot write %1").arg(file));
    m_out << "shot " << file << Qt::endl;
    return Success();
}
