/*
 * Paints prepared pages onto a paged paint device (a PDF writer or a printer) or into PNG images,
 * fetching one page at a time from a page source. PaintAll is the shared loop: it sets the
 * device's layout to each page's size before starting that page, and asks the progress callback
 * before every page, stopping on a false answer. The wrappers that take a whole prepared report
 * pass no progress, and Done turns their result into a plain success or failure.
 */
#include "TReportPrinter.h"

#include "TReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A page wider than it is high, such as 297 by 210 mm, becomes 210 by 297 mm paper turned
// landscape, with no margins; FuzzyMatch lets a size close to a standard paper size snap to it.
QPageLayout LayoutFor(const TPreparedPage &page)
{
    const QSizeF size = page.Size;
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

namespace {

// The cancelled flag is dropped: both callers pass no progress callback, so a false result cannot
// reach here.
Result<void> Done(const Result<bool> &done)
{
    if (!done)
        return Failure(done.Error());
    return Success();
}

} // namespace

Result<bool> TReportPrinter::PaintAll(const TPageSource &pages, QPagedPaintDevice &device, double dotsPerInch,
                                      const TExportProgress &progress)
{
    const int count = pages.PageCount();
    if (count == 0)
        return Failure(QStringLiteral("报表没有可输出的页面"));
    // The first page's layout must be set before begin(), which starts that page; later pages set
    // theirs before newPage().
    TPreparedPage page = pages.Page(0);
    device.setPageLayout(LayoutFor(page));
    QPainter painter;
    if (!painter.begin(&device))
        return Failure(QStringLiteral("无法开始输出报表"));
    // At 600 dots per inch this is about 23.6 pixels per mm.
    const double pixelsPerMm = dotsPerInch / 25.4;
    for (int i = 0; i < count; ++i) {
        // Progress is asked with the page index and count before that page is painted, so a cancel
        // leaves that page out.
        if (progress && !progress(i, count)) {
            painter.end();
            return false;
        }
        if (i > 0) {
            page = pages.Page(i);
            device.setPageLayout(LayoutFor(page));
            if (!device.newPage()) {
                painter.end();
                return Failure(QStringLiteral("无法开始报表的第 %1 页").arg(i + 1));
            }
        }
        TReportPainter::PaintPage(painter, page, pixelsPerMm);
    }
    if (!painter.end())
        return Failure(QStringLiteral("报表输出未能完成"));
    return true;
}

Result<void> TReportPrinter::ExportToPdf(const TPreparedReport &report, const QString &fileName, const QString &title)
{
    return Done(ExportToPdf(TPreparedPages(report), fileName, title, {}));
}

Result<bool> TReportPrinter::ExportToPdf(const TPageSource &pages, const QString &fileName, const QString &title,
                                         const TExportProgress &progress)
{
    Result<bool> done = false;
    {
        QPdfWriter writer(fileName);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Halvern"));
        writer.setResolution(600);
        done = PaintAll(pages, writer, writer.resolution(), progress);
    }
    if (!done || !*done)
        QFile::remove(fileName);
    if (!done)
        return Failure(QStringLiteral("无法导出 PDF 文件 %1：%2").arg(fileName, done.Error()));
    return *done;
}

Result<void> TReportPrinter::Print(const TPreparedReport &report, const QString &title)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return Failure(QStringLiteral("没有安装打印机或没有设置默认打印机，无法打印！"));
    return Print(report, title, printer.printerName());
}

Result<void> TReportPrinter::Print(const TPreparedReport &report, const QString &title, const QString &printerName)
{
    return Done(Print(TPreparedPages(report), title, printerName, {}));
}

Result<bool> TReportPrinter::Print(const TPageSource &pages, const QString &title, const QString &printerName,
                                   const TExportProgress &progress)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return Failure(QStringLiteral("打印机 %1 不存在，无法打印！").arg(printerName));
    // Full-page mode puts the painter's origin at the paper's corner, matching the margin-free
    // layout the pages are drawn for.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setFullPage(true);
    if (!printer.isValid())
        return Failure(QStringLiteral("打印机 %1 不可用，无法打印！").arg(printerName));
    const Result<bool> done = PaintAll(pages, printer, printer.resolution(), progress);
    if (!done)
        return Failure(QStringLiteral("打印失败：%1").arg(done.Error()));
    // Aborting a cancelled job keeps the pages already painted from being printed.
    if (!*done)
        printer.abort();
    return *done;
}

QString TReportPrinter::PageImageName(const QString &fileName, int page, int pageCount)
{
    // Example: "out.png" as page 0 of 3 becomes "out_1.png", "out" becomes "out_1", and only text
    // after the last dot counts, so "a.b.png" gives "a.b_1.png".
    if (pageCount <= 1)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
    return base + QStringLiteral("_%1").arg(page + 1) + suffix;
}

Result<bool> TReportPrinter::ExportToPng(const TPageSource &pages, const QString &fileName, int dotsPerInch,
                                         const TExportProgress &progress)
{
    const int count = pages.PageCount();
    if (count == 0)
        return Failure(QStringLiteral("报表没有可输出的页面"));
    const double pixelsPerMm = dotsPerInch / 25.4;
    QStringList written;
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(i, count)) {
            for (const QString &name : written)
                QFile::remove(name);
            return false;
        }
        const TPreparedPage page = pages.Page(i);
        // Page millimetres times pixels per mm, rounded: 210 mm at 96 dpi is 210 × 3.78 ≈ 794
        // pixels.
        QImage image(QSize(int(std::lround(page.Size.width() * pixelsPerMm)), int(std::lround(page.Size.height() * pixelsPerMm))),
                     QImage::Format_RGB32);
        // The resolution is stored in the image; 96 dpi gives about 3780 dots per metre.
        image.setDotsPerMeterX(int(std::lround(pixelsPerMm * 1000)));
        image.setDotsPerMeterY(int(std::lround(pixelsPerMm * 1000)));
        // A new RGB32 image holds undefined pixels, so it is filled white first.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            TReportPainter::PaintPage(painter, page, pixelsPerMm);
        }
        const QString name = PageImageName(fileName, i, count);
        if (!image.save(name, "PNG")) {
            // Only fully saved files are in the list; a failure removes the earlier pages.
            for (const QString &done : written)
                QFile::remove(done);
            return Failure(QStringLiteral("无法写入图片文件 %1").arg(name));
        }
        written.append(name);
    }
    return true;
}
