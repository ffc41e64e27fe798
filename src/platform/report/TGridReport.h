#pragma once

#include "TGridSnapshot.h"
#include "TPageSettings.h"
#include "TPageSource.h"
#include "TReportObject.h"
#include "TReportScope.h"

#include <QList>
#include <QString>
#include <QVariant>

// The printed form of a data grid: a page header on the first page ("[Title]" in 黑体 22 points
// in its first 28 pixels, then the lines of "[Condi]" in 宋体 9 points, 18 pixels apart, centred), the visible columns' titles at the top of every
// page, the rows as the grid shows their texts (long texts wrap and the row grows), the grid's
// footer after the last row, and below the rows of every page the column footer lines with the
// print date and time, the operator and "第[Page#]页/共[TotalPages#]页". Columns keep their
// screen proportions and shrink together when they are wider than the page.
//
// Prepare measures the rows once and fixes the page breaks; a page's objects are made only
// when the page is asked for, so a report of 100,000 rows previews at once. It reads the
// snapshot's dataset, which must stay unchanged while the report is in use. It does not show,
// print or export anything itself (TReportPreview, TReportPrinter, the exports).
class TGridReport : public TPageSource {
public:
    TGridReport();

    // Design lengths of the grid report are screen pixels (96 to the inch).
    static double PixelsToMm(double pixels) { return pixels * 25.4 / 96; }

    TPageSettings PageSettings;   // A4 portrait, margins 38 pixels (10 mm)
    int PageHeaderHeight = 40;    // pixels
    // The report's own name for "only the totals": true prints no rows, only the footer.
    bool ShowMasterData = false;
    QString Title;                // the document name for printer and PDF

    void SetGrid(TGridSnapshot grid) { m_grid = std::move(grid); }
    const TGridSnapshot &Grid() const { return m_grid; }
    // [Title], [Condi], [Date], [Time], [Oper] of the page header and column footer.
    void SetVariable(const QString &name, const QVariant &value) { m_scope.SetVariable(name, value); }
    const TReportScope &Scope() const { return m_scope; }

    // Measures the rows and breaks them into pages; again after any change of the above.
    void Prepare();
    int PageCount() const override { return int(m_pages.size()); }
    TPreparedPage Page(int index) const override;

    // Column widths on paper, millimetres, after shrinking to the page.
    const QList<double> &ColumnWidths() const { return m_widths; }

private:
    struct TPageRows {
        int First = 0;   // first row of the grid on the page
        int End = 0;     // one past the last
        bool Footer = false;
    };

    double RowHeight(int row) const;
    double PrintableWidth() const;
    double HeaderHeight() const { return PixelsToMm(PageHeaderHeight); }
    double ColumnFooterHeight() const;
    QList<TReportObject> RowObjects(const QStringList &texts, double top, double height, bool bold) const;

    TGridSnapshot m_grid;
    TReportScope m_scope;
    QList<double> m_widths;
    QList<float> m_rowHeights; // only the rows taller than one line; empty when none is
    double m_lineHeight = 5;
    double m_titleRowHeight = 6;
    double m_footerRowHeight = 6;
    QList<TPageRows> m_pages;
};
