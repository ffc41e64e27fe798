/*
 * Paints the footer row from the grid's state: the footer colour, the header's section sizes and
 * positions, and each column's alignment and FooterText. Scrollable columns are drawn first at
 * their viewport positions, then the frozen ones over them from the left edge.
 */
#include "TDBGridEhFooter_p.h"

#include "TDBGridEh.h"

#include <QHeaderView>
#include <QPainter>

TDBGridEhFooter::TDBGridEhFooter(TDBGridEh *grid) : QWidget(grid), m_grid(grid) {}

void TDBGridEhFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(m_grid->FooterColor()));
    const QColor lineColor = ColorToQColor(clGray);
    painter.setPen(lineColor);
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView *header = m_grid->horizontalHeader();
    const int frozen = std::min(m_grid->FrozenCols(), m_grid->ColumnCount());

    const auto paintCell = [&](int column, int x) {
        const QRect cell(x, 0, header->sectionSize(column), height());
        painter.setPen(lineColor);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(ColorToQColor(clWindowText));
        // The text is inset 3 pixels at each side and elided to fit the cell.
        const QRect textRect = cell.adjusted(3, 1, -3, 0);
        painter.drawText(textRect, int(m_grid->Columns(column).Alignment() | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(m_grid->FooterText(column), Qt::ElideRight, textRect.width()));
    };
    for (int column = frozen; column < m_grid->ColumnCount(); ++column)
        if (!header->isSectionHidden(column))
            paintCell(column, header->sectionViewportPosition(column));
    // The frozen columns' footers stay at the left, over what scrolled under them.
    int x = 0;
    for (int column = 0; column < frozen; ++column) {
        if (header->isSectionHidden(column))
            continue;
        // Starting at y 1 keeps the top border line while covering the text that scrolled
        // underneath.
        painter.fillRect(QRect(x, 1, header->sectionSize(column), height() - 1), ColorToQColor(m_grid->FooterColor()));
        paintCell(column, x);
        // Frozen columns sit side by side from 0, so x is the sum of the widths of the visible
        // frozen columns before this one.
        x += header->sectionSize(column);
    }
}
