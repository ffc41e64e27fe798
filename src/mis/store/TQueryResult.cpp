/*
 * Finds columns by name, moves the rows into a dataset, and renders them as tab-separated text.
 */
#include "TQueryResult.h"

#include "platform/data/NumberText.h"
#include "platform/data/TDataSetBuilder.h"

int TQueryResult::IndexOf(const QString &column) const
{
    for (int i = 0; i < Columns.size(); ++i) {
        // Case-insensitive, and the first match wins: with columns F_DJH and f_djh, "f_djh" gives
        // 0.
        if (Columns.at(i).Name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TQueryResult::Value(int row, const QString &column) const
{
    const int index = IndexOf(column);
    // An unknown column gives a null QVariant. The row must be in range.
    return index < 0 ? QVariant() : Rows.at(row).at(index);
}

TDataSet TQueryResult::ToDataSet() const
{
    TDataSetBuilder data(Columns);
    data.Reserve(Rows.size());
    for (const auto &row : Rows) {
        for (int field = 0; field < Columns.size(); ++field)
            data.Add(field < row.size() ? row.at(field) : QVariant());
    }
    return data.Take();
}

QString TQueryResult::ToText() const
{
    QStringList lines;
    for (const auto &row : Rows) {
        QStringList cells;
        for (const QVariant &cell : row) {
            if (cell.isNull())
                cells.append(QString());
            else if (cell.typeId() == QMetaType::Double)
                cells.append(FloatToStr(cell.toDouble()));
            else
                cells.append(cell.toString());
        }
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}
