/*
 * Lays a grid snapshot out as printed pages. Prepare scales the screen column widths to the
 * printable width, measures the title, footer and body rows with wrapping, and records each page
 * as a range of rows plus a footer flag. Page then builds the text objects of one page on demand
 * from those stored widths, heights and ranges. Prepare must run before Page is used and again
 * after any change to the grid, page settings, header height or ShowMasterData.
 */
#include "TGridReport.h"

#include "TReportExpander.h"
#include "TReportPainter.h"

#include <QFontMetricsF>
#include <QHash>

namespace {

constexpr double CellPadding = 0.5; // millimetres, as TReportPainter pads a text
// Advances are measured at this resolution and divided by it to give millimetres.
constexpr double MeasurePixelsPerMm = 20;
// Slack in millimetres for comparisons, so that a text or row fitting up to rounding is neither
// wrapped nor pushed to the next page.
constexpr double Tolerance = 0.01;
const QString BodyFont = QStringLiteral("宋体");

TReportObject Text(const QRectF &bounds, const QString &text, const QString &font, double size, Qt::Alignment align)
{
    TReportObject object;
    object.Kind = TReportObjectKind::Text;
    object.Bounds = bounds;
    object.Text = text;
    object.FontName = font;
    object.FontSize = size;
    object.Alignment = align;
    return object;
}

// The widths of texts in the cells' font, quickly: most texts fit their column, and only the
// ones that might not are measured exactly.
class TTextWidths {
public:
    // Metrics of the 9-point body font that the cells are drawn in, at MeasurePixelsPerMm.
    TTextWidths() : m_metrics(TReportPainter::FontFor(Text({}, {}, BodyFont, 9, {}), MeasurePixelsPerMm)) {}

    // Sums per-character advances and caches each character's advance the first time it is seen.
    // Summing single characters ignores kerning and shaping, so the result only screens texts, and
    // Prepare measures any text that may not fit exactly.
    double Width(const QString &text)
    {
        double width = 0;
        for (QChar c : text) {
            const char16_t code = c.unicode();
            auto it = m_advances.constFind(code);
            if (it == m_advances.cend())
                it = m_advances.insert(code, m_metrics.horizontalAdvance(c) / MeasurePixelsPerMm);
            width += *it;
        }
        return width;
    }

private:
    QFontMetricsF m_metrics;
    QHash<char16_t, double> m_advances;
};

} // namespace

TGridReport::TGridReport()
{
    PageSettings.PaperName = QStringLiteral("A4");
    PageSettings.PaperSize = QSizeF(210, 297);
    // 38 pixels at 96 to the inch is about 10.05 mm.
    const double margin = PixelsToMm(38);
    PageSettings.Margins = QMarginsF(margin, margin, margin, margin);
}

double TGridReport::PrintableWidth() const
{
    return PageSettings.PageSize().width() - PageSettings.Margins.left() - PageSettings.Margins.right();
}

double TGridReport::ColumnFooterHeight() const
{
    // Room for the three lines that Page writes below the rows: date and time, operator, and page
    // numbers.
    return 3 * m_lineHeight;
}

double TGridReport::RowHeight(int row) const
{
    // While no row is taller than one line, m_rowHeights stays empty and every row is m_lineHeight
    // high; otherwise it holds a height for every row.
    return m_rowHeights.isEmpty() ? m_lineHeight : double(m_rowHeights.at(row));
}

void TGridReport::Prepare()
{
    const int columns = int(m_grid.Columns.size());
    m_widths.clear();
    double total = 0;
    for (const TGridSnapshotColumn &column : m_grid.Columns) {
        // Each column takes at least 8 screen pixels.
        m_widths.append(PixelsToMm(std::max(column.Width, 8)));
        total += m_widths.last();
    }
    // For example, columns of 400 and 500 pixels are about 105.8 and 132.3 mm, 238.1 in all.
    // Against about 189.9 mm printable on A4, both shrink by the factor 0.7975 to about 84.4 and
    // 105.5 mm, which keeps their proportions.
    if (total > PrintableWidth())
        for (double &width : m_widths)
            width *= PrintableWidth() / total;

    const TReportObject cell = Text(QRectF(0, 0, 1000, 1), QStringLiteral("国"), BodyFont, 9, Qt::AlignLeft);
    // The line height is that of one character in a cell too wide to wrap.
    m_lineHeight = TReportPainter::TextHeight(cell, cell.Text);
    // Gives the tallest wrapped text of a row whose texts come from text(c), never less than one
    // line. It is used for the column title row and the footer row.
    auto tallest = [&](auto text) {
        double height = m_lineHeight;
        for (int c = 0; c < columns; ++c) {
            TReportObject o = Text(QRectF(0, 0, m_widths.at(c), 1), text(c), BodyFont, 9, m_grid.Columns.at(c).Alignment);
            o.WordWrap = true;
            height = std::max(height, TReportPainter::TextHeight(o, o.Text));
        }
        return height;
    };
    m_titleRowHeight = tallest([&](int c) { return m_grid.Columns.at(c).Title; });
    m_footerRowHeight = tallest([&](int c) { return m_grid.Columns.at(c).Footer; });

    // Rows: a text that is wider than its cell wraps and makes its row taller.
    m_rowHeights.clear();
    // With ShowMasterData no body row is measured or placed, so pages hold only the title row and
    // the footer.
    const int rows = ShowMasterData ? 0 : m_grid.RowCount();
    TTextWidths widths;
    // Only non-numeric columns are measured, so a numeric text wider than its cell never makes its
    // row taller.
    QList<int> textColumns;
    for (int c = 0; c < columns; ++c)
        if (!m_grid.IsNumeric(c))
            textColumns.append(c);
    for (int row = 0; row < rows; ++row) {
        double height = m_lineHeight;
        for (int c : textColumns) {
            const QString text = m_grid.Text(row, c);
            const double room = m_widths.at(c) - 2 * CellPadding;
            // The cheap summed width skips texts that clearly fit. Texts wider than the room, or
            // within Tolerance of it, are measured with wrapping.
            if (text.isEmpty() || widths.Width(text) <= room - Tolerance)
                continue;
            TReportObject o = Text(QRectF(0, 0, m_widths.at(c), 1), text, BodyFont, 9, m_grid.Columns.at(c).Alignment);
            o.WordWrap = true;
            height = std::max(height, TReportPainter::TextHeight(o, text));
        }
        // The per-row list is made only when the first taller row appears, and it is filled with
        // the line height for all rows so that earlier rows keep one line.
        if (height > m_lineHeight + Tolerance && m_rowHeights.isEmpty())
            m_rowHeights = QList<float>(rows, float(m_lineHeight));
        if (!m_rowHeights.isEmpty())
            m_rowHeights[row] = float(height);
    }

    // Page breaks: a row that no longer fits above the column footer starts the next page,
    // unless the page holds no row yet (a row taller than a page is cut, not looped over).
    m_pages.clear();
    // The lowest y a row may reach: the page height less the bottom margin and the three-line
    // column footer.
    const double bottom = PageSettings.PageSize().height() - PageSettings.Margins.bottom() - ColumnFooterHeight();
    // Opens a page starting at row first with no rows yet. It returns the y where that page's
    // first row goes: below the title row, and on the first page also below the header.
    auto startPage = [&](int first) {
        m_pages.append(TPageRows{first, first, false});
        double y = PageSettings.Margins.top() + m_titleRowHeight;
        if (m_pages.size() == 1)
            y += HeaderHeight();
        return y;
    };
    double y = startPage(0);
    for (int row = 0; row < rows; ++row) {
        const double height = RowHeight(row);
        // For example, with bottom at 270 mm, y at 266 and a 5 mm row, 271 exceeds 270.01, so the
        // row starts the next page.
        if (m_pages.last().End > m_pages.last().First && y + height > bottom + Tolerance)
            y = startPage(row);
        y += height;
        m_pages.last().End = row + 1;
    }
    // The footer row also moves to a page of its own, an empty range at rows, when it does not fit
    // after the last row.
    if (m_grid.ShowFooter) {
        if (m_pages.last().End > m_pages.last().First && y + m_footerRowHeight > bottom + Tolerance)
            startPage(rows);
        m_pages.last().Footer = true;
    }
}

// Lays texts out left to right from the left margin, one framed wrapping cell per column in the
// prepared widths. Bold cells are centred, and the others take their column's alignment.
QList<TReportObject> TGridReport::RowObjects(const QStringList &texts, double top, double height, bool bold) const
{
    QList<TReportObject> objects;
    double x = PageSettings.Margins.left();
    for (int c = 0; c < texts.size(); ++c) {
        TReportObject o = Text(QRectF(x, top, m_widths.at(c), height), texts.at(c), BodyFont, 9,
                               bold ? Qt::AlignHCenter | Qt::AlignVCenter : m_grid.Columns.at(c).Alignment);
        o.Bold = bold;
        o.WordWrap = true;
        o.Frame = fsAll;
        o.LineWidth = 0.1;
        objects.append(o);
        x += m_widths.at(c);
    }
    return objects;
}

// Builds one page from its stored row range. Page 0 gets the header first; then come the title
// row, the range's rows, the footer row if this page carries it, and the three footer lines. An
// index out of range gives an empty page of the right size.
TPreparedPage TGridReport::Page(int index) const
{
    TPreparedPage page;
    page.Size = PageSettings.PageSize();
    if (index < 0 || index >= m_pages.size())
        return page;
    TReportScope scope = m_scope;
    // The scope counts pages from 1 for [Page#] and [TotalPages#].
    scope.Page = index + 1;
    scope.TotalPages = PageCount();
    const TReportExpander expander(scope);
    const double left = PageSettings.Margins.left();
    const double width = PrintableWidth();
    double y = PageSettings.Margins.top();

    if (index == 0) {
        // The header's design: the title in 28 pixels, then one condition line every 18 pixels.
        const double titleHeight = std::min(HeaderHeight(), PixelsToMm(28));
        page.Objects.append(Text(QRectF(left, y, width, titleHeight), expander.Expand(QStringLiteral("[Title]"), {}),
                                 QStringLiteral("黑体"), 22, Qt::AlignHCenter | Qt::AlignVCenter));
        QString condition = expander.Expand(QStringLiteral("[Condi]"), {});
        // CR LF pairs become LF so that splitting on LF leaves no stray CR. Empty lines are
        // dropped.
        condition.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        double lineTop = y + titleHeight;
        for (const QString &line : condition.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            page.Objects.append(Text(QRectF(left, lineTop, width, PixelsToMm(18)), line, BodyFont, 9, Qt::AlignHCenter | Qt::AlignVCenter));
            lineTop += PixelsToMm(18);
        }
        // Rows start below the whole header height, however many condition lines were drawn,
        // matching where startPage in Prepare put them.
        y += HeaderHeight();
    }

    QStringList texts;
    for (const TGridSnapshotColumn &column : m_grid.Columns)
        texts.append(column.Title);
    page.Objects += RowObjects(texts, y, m_titleRowHeight, true);
    y += m_titleRowHeight;

    const TPageRows &rows = m_pages.at(index);
    for (int row = rows.First; row < rows.End; ++row) {
        texts.clear();
        for (int c = 0; c < m_grid.Columns.size(); ++c)
            texts.append(m_grid.Text(row, c));
        const double height = RowHeight(row);
        page.Objects += RowObjects(texts, y, height, false);
        y += height;
    }
    if (rows.Footer) {
        texts.clear();
        for (const TGridSnapshotColumn &column : m_grid.Columns)
            texts.append(column.Footer);
        QList<TReportObject> footer = RowObjects(texts, y, m_footerRowHeight, false);
        for (int c = 0; c < footer.size(); ++c)
            footer[c].Alignment = m_grid.Columns.at(c).Alignment;
        page.Objects += footer;
        y += m_footerRowHeight;
    }

    // These three lines fill the ColumnFooterHeight reserved in Prepare. The expander fills the
    // placeholders from the report's variables and this page's numbers.
    const QStringList lines{QStringLiteral("打印日期:[Date]  打印时间:[Time]"), QStringLiteral("操 作 员:[Oper]"),
                            QStringLiteral("页    数:第[Page#]页/共[TotalPages#]页")};
    for (const QString &line : lines) {
        page.Objects.append(Text(QRectF(left, y, width, m_lineHeight), expander.Expand(line, {}), BodyFont, 9,
                                 Qt::AlignLeft | Qt::AlignVCenter));
        y += m_lineHeight;
    }
    return page;
}
