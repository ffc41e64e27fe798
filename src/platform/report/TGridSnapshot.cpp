/*
 * Reads cells of a grid snapshot. A grid row is mapped through Rows to a dataset record and a
 * column through its Field to a dataset field, and the value becomes the text the grid shows.
 */
#include "TGridSnapshot.h"

#include "platform/data/NumberText.h"

QList<int> TGridSnapshot::AllRows(const TDataSet &data)
{
    QList<int> rows(data.RecordCount());
    for (int row = 0; row < rows.size(); ++row)
        rows[row] = row;
    return rows;
}

QVariant TGridSnapshot::Value(int row, int column) const
{
    const int field = Columns.at(column).Field;
    // With no dataset, or a field out of range, the cell reads as null, so its text is empty.
    if (!Data || field < 0 || field >= Data->FieldCount())
        return {};
    return Data->Value(Rows.at(row), field);
}

bool TGridSnapshot::IsNumeric(int column) const
{
    const int field = Columns.at(column).Field;
    if (!Data || field < 0 || field >= Data->FieldCount())
        return false;
    const TFieldType type = Data->FieldDef(field).DataType;
    return type == TFieldType::Integer || type == TFieldType::Float;
}

bool TGridSnapshot::IsFloat(int column) const
{
    const int field = Columns.at(column).Field;
    return Data && field >= 0 && field < Data->FieldCount() && Data->FieldDef(field).DataType == TFieldType::Float;
}

QString TGridSnapshot::Text(int row, int column) const
{
    const QVariant value = Value(row, column);
    if (value.isNull())
        return {};
    if (IsFloat(column)) {
        const QString &format = Data->FieldDef(Columns.at(column).Field).DisplayFormat;
        // A float uses its field's display format when there is one, else FloatToStr.
        return format.isEmpty() ? FloatToStr(value.toDouble()) : FormatFloat(format, value.toDouble());
    }
    return value.toString();
}
