#pragma once

#include "TGridSnapshot.h"
#include "TPageSource.h"
#include "TPreparedReport.h"

#include "platform/data/Result.h"

#include <QString>

class QPagedPaintDevice;

// Sends prepared pages to paper or to a PDF file, each page at its own size. Printing goes to
// the default printer without a dialog; with no printer installed it fails with a message.
// Pages come from a page source, so a long report is made page by page as it is sent; progress
// is told after every page and may cancel (a cancelled PDF is removed, a cancelled print job
// is aborted).
class TReportPrinter {
public:
    static Result<void> ExportToPdf(const TPreparedReport &report, const QString &fileName, const QString &title);
    static Result<void> Print(const TPreparedReport &report, const QString &title);
    static Result<void> Print(const TPreparedReport &report, const QString &title, const QString &printerName);

    // true when done, false when cancelled.
    static Result<bool> ExportToPdf(const TPageSource &pages, const QString &fileName, const QString &title,
                                    const TExportProgress &progress);
    static Result<bool> Print(const TPageSource &pages, const QString &title, const QString &printerName,
                              const TExportProgress &progress);
    // Each page as a PNG image at dotsPerInch: fileName itself for a single page, else the name
    // with "_1", "_2", ... before its extension.
    static Result<bool> ExportToPng(const TPageSource &pages, const QString &fileName, int dotsPerInch,
                                    const TExportProgress &progress);
    static QString PageImageName(const QString &fileName, int page, int pageCount);

private:
    static Result<bool> PaintAll(const TPageSource &pages, QPagedPaintDevice &device, double dotsPerInch,
                                 const TExportProgress &progress);
};
