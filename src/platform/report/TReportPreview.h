#pragma once

#include "TGridReport.h"
#include "TPageSource.h"
#include "TPreparedReport.h"
#include "TReport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class TReportPageView;

// The preview window of a report: opens at whole-page zoom; zooms, pages, finds text, changes
// the page setup (and prepares again), prints to the default printer, exports to PDF, saves and
// loads prepared reports, and with the design button edits a template's text. A grid report
// is shown page by page as the pages are asked for, and its "导出" button writes what the grid
// shows to PDF, Excel, CSV, text or page images, with a progress window for a long export.
// The pages cannot be edited here.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(TReport &report, TPreparedReport prepared, const TPreviewOptions &options, QWidget *parent = nullptr);
    TReportPreview(TGridReport &report, QWidget *parent = nullptr);

    int PageIndex() const { return m_pageIndex; }
    int PageCount() const { return m_pages->PageCount(); }
    double PixelsPerMm() const;
    // The pages of a template report (a grid report makes its pages as they are shown).
    const TPreparedReport &Prepared() const { return m_prepared; }
    TPreparedPage Page(int index) const { return m_pages->Page(index); }

    void ZoomWholePage();
    void ZoomPageWidth();
    void ZoomBy(double factor);
    void ShowPage(int index);
    bool FindText(const QString &text); // from the page after the current one, wrapping round

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build(const TPreviewOptions &options);
    QPushButton *AddButton(const QString &name, const QString &caption);
    void SetPrepared(TPreparedReport prepared);
    void PagesChanged();
    QString Title() const;
    void Fail(const QString &message);
    QString AskFileName(const QString &caption, const QString &filter, bool saving);

    void FindClick();
    void PageSetupClick();
    void PrintClick();
    void ExportPdfClick();
    void SaveClick();
    void LoadClick();
    void DesignClick();
    void ExportGrid(const QString &format);

    TReport *m_report = nullptr;
    TGridReport *m_grid = nullptr;
    TPreparedReport m_prepared;
    TPreparedPages m_preparedPages{m_prepared};
    const TPageSource *m_pages = &m_preparedPages;
    int m_pageIndex = 0;
    bool m_wholePage = true;
    QString m_findText;
    QScrollArea *m_scroll;
    TReportPageView *m_view;
    QLabel *m_pageLabel;
};
