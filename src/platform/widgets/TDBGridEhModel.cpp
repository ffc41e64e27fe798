/*
 * Serves the grid's cells to Qt by asking at each call: rows come from the dataset's RecordCount,
 * and columns, text, alignment and background come from the grid. Views learn of changes through
 * Reset, which wraps a change in a model reset, and through RowChanged for a single row.
 */
#include "TDBGridEhModel_p.h"

#include "TDBGridEh.h"
#include "platform/data/TDataSet.h"

#include <QBrush>

TDBGridEhModel::TDBGridEhModel(TDBGridEh *grid) : QAbstractTableModel(grid), m_grid(grid) {}

int TDBGridEhModel::rowCount(const QModelIndex &parent) const
{
    const TDataSet *dataSet = m_grid->DataSet();
    // A missing or closed dataset shows as zero rows.
    return parent.isValid() || !dataSet || !dataSet->Active() ? 0 : dataSet->RecordCount();
}

int TDBGridEhModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->ColumnCount();
}

QVariant TDBGridEhModel::data(const QModelIndex &index, int role) const
{
    // A row at or past the current count gives no data.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->CellText(index.column(), index.row());
    case Qt::TextAlignmentRole:
        return int(m_grid->Columns(index.column()).Alignment() | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QBrush(ColorToQColor(m_grid->CellBackground(index.column(), index.row())));
    default:
        return {};
    }
}

QVariant TDBGridEhModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_grid->ColumnCount())
        return {};
    return m_grid->Columns(section).TitleCaption();
}

Qt::ItemFlags TDBGridEhModel::flags(const QModelIndex &index) const
{
    // Without ItemIsEditable, views never open an editor.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TDBGridEhModel::Reset(const std::function<void()> &change)
{
    beginResetModel();
    if (change)
        change();
    endResetModel();
}

void TDBGridEhModel::RowChanged(int row)
{
    // A row outside the shown rows, or a grid with no columns, has no valid index range, so
    // nothing is emitted.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
