/*
 * Draws the grid's title row and turns a left click on a title into TDBGridEh::TitleClick. Each
 * section is painted with its column's title colour and caption in the grid's title font colour,
 * plus the column's sort marker, numbered from the grid's list of marked columns. A click counts
 * only when it is pressed and released on the same section and is not within 4 pixels of either
 * edge, where a press starts a resize.
 */
#include "TDBGridEhHeader_p.h"

#include "TDBGridEh.h"
#include "platform/win/ApplicationErrors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TDBGridEhHeader::TDBGridEhHeader(TDBGridEh *grid, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Lets a column be narrowed down to 1 pixel.
    setMinimumSectionSize(1);
    setDefaultAlignment(Qt::AlignCenter);
}

void TDBGridEhHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Sections past the grid's columns are left unpainted.
    if (logicalIndex < 0 || logicalIndex >= m_grid->ColumnCount())
        return;
    const TColumnEh &column = m_grid->Columns(logicalIndex);
    painter->save();
    painter->fillRect(rect, ColorToQColor(column.TitleColor()));
    painter->setPen(ColorToQColor(clGray));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(2, 0, -2, 0);
    const TSortMarkerEh marker = column.SortMarker();
    const QColor fontColor = ColorToQColor(m_grid->TitleFontColor());
    if (marker != smNoneEh) {
        // The marker sits at the right: a triangle, with its place in the order when several
        // columns are marked.
        const int size = 7;
        const QList<TColumnEh *> marked = m_grid->SortMarkedColumns();
        QString number;
        if (marked.size() > 1)
            number = QString::number(marked.indexOf(const_cast<TColumnEh *>(&column)) + 1);
        const int numberWidth = number.isEmpty() ? 0 : painter->fontMetrics().horizontalAdvance(number) + 1;
        const int right = textRect.right() - 2;
        // Example: a section from x 0 to 99 gives a textRect right of 97 and a right of 95; with
        // no number, cx is 92, the triangle spans 89 to 95, and the caption ends at 87.
        const int cx = right - numberWidth - size / 2;
        const int cy = rect.center().y();
        QPainterPath triangle;
        if (marker == smUpEh) {
            // The up triangle has its base below the centre and its tip above it; the down
            // triangle is the mirror image.
            triangle.moveTo(cx - size / 2, cy + size / 3);
            triangle.lineTo(cx + size / 2, cy + size / 3);
            triangle.lineTo(cx, cy - size / 2);
        } else {
            triangle.moveTo(cx - size / 2, cy - size / 3);
            triangle.lineTo(cx + size / 2, cy - size / 3);
            triangle.lineTo(cx, cy + size / 2);
        }
        triangle.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(triangle, fontColor);
        painter->setRenderHint(QPainter::Antialiasing, false);
        if (!number.isEmpty()) {
            painter->setPen(fontColor);
            painter->drawText(QRect(right - numberWidth + 1, rect.top(), numberWidth, rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, number);
        }
        textRect.setRight(cx - size / 2 - 2);
    }
    painter->setPen(fontColor);
    painter->drawText(textRect, Qt::AlignCenter,
                      painter->fontMetrics().elidedText(column.TitleCaption(), Qt::ElideRight, textRect.width()));
    painter->restore();
}

void TDBGridEhHeader::mousePressEvent(QMouseEvent *event)
{
    // Reset on every press, so a press with another button, on no section or near an edge is never
    // taken for a click.
    m_pressed = -1;
    if (event->button() == Qt::LeftButton) {
        m_pressed = logicalIndexAt(event->position().toPoint());
        m_modifiers = event->modifiers();
        // A press near a section's edge starts resizing; that is no title click.
        const int position = event->position().toPoint().x();
        if (m_pressed >= 0) {
            const int left = sectionViewportPosition(m_pressed);
            const int right = left + sectionSize(m_pressed);
            if (position < left + 4 || position > right - 4)
                m_pressed = -1;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void TDBGridEhHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared first, so an old press never carries over to a later release.
    const int pressed = std::exchange(m_pressed, -1);
    QHeaderView::mouseReleaseEvent(event);
    // The modifiers passed on are the ones held at the press, not at the release.
    if (pressed >= 0 && event->button() == Qt::LeftButton && logicalIndexAt(event->position().toPoint()) == pressed)
        Win::Guarded([&] { m_grid->TitleClick(pressed, m_modifiers); });
}
