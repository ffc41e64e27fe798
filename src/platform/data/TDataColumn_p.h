#pragma once

#include "TFieldDef.h"
#include "TTextDictionary_p.h"

#include <QList>
#include <QVariant>

// The values of one dataset field, stored by type with no object per cell: texts as codes into
// the column's dictionary, integers, dates (milliseconds since the epoch) and Booleans as
// 64-bit integers, floats as doubles. Numeric nulls are bits of a bitmap that exists only once
// a null was stored. Copies share their arrays until one of them is changed, so a dataset
// handed over whole costs nothing until it is edited.
//
// Values arrive already converted to the column's type (TDataSet::ConvertForField); an
// invalid QVariant is null.
class TDataColumn {
public:
    explicit TDataColumn(TFieldType type = TFieldType::String) : m_type(type) {}

    TFieldType Type() const { return m_type; }
    bool IsText() const { return m_type == TFieldType::String; }
    qsizetype Size() const { return m_size; }
    void Reserve(qsizetype rows);

    void Append(const QVariant &value);
    void AppendText(QStringView text);
    void AppendNull();
    // Typed appends for bulk loading: an integer into an Integer column, a double into a Float
    // column.
    void AppendInteger(qint64 value)
    {
        m_ints.append(value);
        ++m_size;
    }
    void AppendFloat(double value)
    {
        m_floats.append(value);
        ++m_size;
    }
    void Set(qsizetype row, const QVariant &value);
    void Remove(qsizetype row);

    QVariant Get(qsizetype row) const;
    bool IsNull(qsizetype row) const
    {
        if (IsText())
            return m_codes.at(row) == TTextDictionary::NullCode;
        return row / 64 < m_nulls.size() && (m_nulls.at(row / 64) >> (row % 64)) & 1;
    }
    bool HasNulls() const { return IsText() || !m_nulls.isEmpty(); }

    // Text columns.
    quint32 Code(qsizetype row) const { return m_codes.at(row); }
    const TTextDictionary &Dictionary() const { return m_dictionary; }
    QString Text(qsizetype row) const { return m_dictionary.Text(m_codes.at(row)).toString(); }
    // Numeric columns (Integer, Float, Boolean, DateTime) as a double.
    double Number(qsizetype row) const
    {
        return m_type == TFieldType::Float ? m_floats.at(row) : double(m_ints.at(row));
    }

    // Integer columns: the stored integer, exact beyond a double's 53 bits.
    qint64 Integer(qsizetype row) const { return m_ints.at(row); }

    // Bytes held by the arrays and the dictionary.
    qsizetype ByteSize() const;

private:
    void SetNull(qsizetype row, bool null);
    void StoreNumber(qsizetype row, const QVariant &value);

    TFieldType m_type;
    qsizetype m_size = 0;
    QList<quint32> m_codes;
    TTextDictionary m_dictionary;
    QList<qint64> m_ints;
    QList<double> m_floats;
    QList<quint64> m_nulls;
};
