#pragma once

#include <QWidget>

class TDBGridEh;

// The grid's footer row, kept at the bottom of the cells, each footer text under its column;
// the frozen columns' footers stay in place when the grid scrolls sideways.
class TDBGridEhFooter : public QWidget {
    Q_OBJECT
public:
    explicit TDBGridEhFooter(TDBGridEh *grid);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDBGridEh *m_grid;
};
