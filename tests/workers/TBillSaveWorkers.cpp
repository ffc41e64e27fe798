/*
 * Spawns worker processes with posix_spawn and sends their standard output and error to per-run
 * files in the folder, then reaps them or kills them by pid. Start is const and can be called many
 * times; runs are told apart by name, which also names their files.
 */
#include "TBillSaveWorkers.h"

#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The workers get the test's own environment, so variables such as HALVERN_TEST_POSTGRES reach
// them.
extern char **environ;

TBillSaveWorkers::TBillSaveWorkers(QString program, QString database, QStringList months, QString folder)
    : m_program(std::move(program)), m_database(std::move(database)), m_months(months.join(u',')), m_folder(std::move(folder))
{
}

TBillSaveWorkers::TRun TBillSaveWorkers::Start(const QString &name, int bills) const
{
    TRun run;
    run.Name = name;
    run.Output = m_folder + QStringLiteral("/%1.out").arg(name);
    run.Errors = m_folder + QStringLiteral("/%1.err").arg(name);
    // argv points into these byte arrays, so they must live until posix_spawn returns.
    const QByteArray program = m_program.toLocal8Bit(), database = m_database.toLocal8Bit(), id = name.toLocal8Bit(),
                     count = QByteArray::number(bills), months = m_months.toLocal8Bit(), out = run.Output.toLocal8Bit(),
                     err = run.Errors.toLocal8Bit();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // O_APPEND makes a reused name add to its files instead of truncating them.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(database.constData()),
                    const_cast<char *>(id.constData()), const_cast<char *>(count.constData()),
                    const_cast<char *>(months.constData()), nullptr};
    // posix_spawn does not search PATH, so m_program must be a path.
    if (posix_spawn(&run.Pid, program.constData(), &files, nullptr, argv, environ) != 0)
        run.Pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return run;
}

int TBillSaveWorkers::Wait(const TRun &run)
{
    int status = 0;
    // The raw status is returned; callers decode it with WIFEXITED and related macros.
    return waitpid(run.Pid, &status, 0) == run.Pid ? status : -1;
}

bool TBillSaveWorkers::Running(const TRun &run)
{
    int status = 0;
    // WNOHANG returns 0 while the process runs. Once it has ended, this call reaps it, and a later
    // Wait returns -1.
    return waitpid(run.Pid, &status, WNOHANG) == 0;
}

void TBillSaveWorkers::Kill(const TRun &run)
{
    kill(run.Pid, SIGKILL);
    // Waiting reaps the killed process so it does not remain as a zombie.
    Wait(run);
}

QStringList TBillSaveWorkers::Lines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file gives an empty list. Empty parts are skipped, so a trailing newline adds no
    // entry.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
