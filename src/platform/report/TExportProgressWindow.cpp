/*
 * A progress dialog maps done/total onto a fixed scale of 0 to Steps and hands the job a callback
 * that reports through it. The dialog neither resets nor closes itself when the end is reached.
 */
#include "TExportProgressWindow.h"

#include <QCoreApplication>

int TExportProgressWindow::DelayMs = 500;

namespace {
constexpr int Steps = 1000;
}

TExportProgressWindow::TExportProgressWindow(const QString &label, QWidget *parent)
    : QProgressDialog(label, QStringLiteral("取消"), 0, Steps, parent)
{
    setObjectName(QStringLiteral("ExportProgress"));
    setWindowTitle(QStringLiteral("导出"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(DelayMs);
    setAutoReset(false);
    setAutoClose(false);
    setValue(0);
}

TExportProgress TExportProgressWindow::Progress()
{
    return [this](qint64 done, qint64 total) {
        // For example, 3000 of 12000 rows gives step 250. A total of 0 stays at step 0, and a done
        // past total is capped at Steps.
        const int step = total > 0 ? int(std::min<qint64>(Steps, done * Steps / total)) : 0;
        if (step != value())
            setValue(step);
        else if (isVisible())
            QCoreApplication::processEvents(); // an unchanged value lets no click through
        return !wasCanceled();
    };
}
