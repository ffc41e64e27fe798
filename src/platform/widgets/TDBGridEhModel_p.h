#pragma once

#include <QAbstractTableModel>

#include <functional>

class TDBGridEh;

// The grid's Qt model: one model row per row the dataset shows, one model column per grid
// column. Every cell is read from the dataset when asked; nothing is copied or cached.
class TDBGridEhModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridEhModel(TDBGridEh *grid);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Resets the model around change, so that views never see the columns half changed.
    void Reset(const std::function<void()> &change = {});
    void RowChanged(int row);

private:
    TDBGridEh *m_grid;
};
