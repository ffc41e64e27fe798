#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Starts bill_save_worker processes (see BillSaveWorker.cpp) for tests and benchmarks, each with
// its standard output and error in files of a folder, and waits for them or kills them.
class TBillSaveWorkers {
public:
    struct TRun {
        pid_t Pid = -1;
        QString Name;
        QString Output, Errors; // files
    };

    // program: the worker's path; database: what the worker opens; months as the worker takes
    // them; folder: where the output files go.
    TBillSaveWorkers(QString program, QString database, QStringList months, QString folder);

    // Pid -1 when the process could not be started.
    TRun Start(const QString &name, int bills) const;
    // The exit status as waitpid gives it; -1 when waiting failed.
    static int Wait(const TRun &run);
    // True while the process runs (it is reaped when it has ended).
    static bool Running(const TRun &run);
    static void Kill(const TRun &run); // SIGKILL and wait
    static QStringList Lines(const QString &fileName);

private:
    QString m_program, m_database, m_months, m_folder;
};
