#pragma once

#include <QHeaderView>

class TDBGridEh;

// The grid's title row: each title in its column's title colour and the grid's title font
// colour, with the sort marker (an up or down triangle, numbered when several columns are
// marked). A click on a title goes to the grid with the modifiers held at the press.
class TDBGridEhHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TDBGridEhHeader(TDBGridEh *grid, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TDBGridEh *m_grid;
    int m_pressed = -1;
    Qt::KeyboardModifiers m_modifiers;
};
