#pragma once

#include "TGridSnapshot.h"

#include <QProgressDialog>

// The progress window of a long export or print job: "正在导出..." with a bar and "取消". It
// shows only once the job has run for DelayMs, and it is application-modal, so while the job
// runs the clerk can cancel it and do nothing else (the job's data cannot change under it).
// Progress() is what the job reports to; it answers false once the clerk has cancelled, also
// by closing the window or with Esc.
class TExportProgressWindow : public QProgressDialog {
    Q_OBJECT
public:
    explicit TExportProgressWindow(const QString &label, QWidget *parent = nullptr);

    static int DelayMs; // 500

    TExportProgress Progress();
};
