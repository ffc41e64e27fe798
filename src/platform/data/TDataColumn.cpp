/*
 * A column of one field type with typed row storage: text rows hold codes into a per-column
 * dictionary (NullCode for null), Float rows hold doubles, and Integer, Boolean and DateTime rows
 * share a vector of 64-bit integers. Null numeric rows store 0 and set a bit in a bitmap that
 * grows only when a null is recorded. m_size counts rows across all of these and is kept in step
 * with the vector in use.
 */
#include "TDataColumn_p.h"

#include <QDateTime>

void TDataColumn::Reserve(qsizetype rows)
{
    // Only the vector this type writes to is reserved; Integer, Boolean and DateTime fall to the
    // default and share m_ints.
    switch (m_type) {
    case TFieldType::String:
        m_codes.reserve(rows);
        break;
    case TFieldType::Float:
        m_floats.reserve(rows);
        break;
    default:
        m_ints.reserve(rows);
        break;
    }
}

void TDataColumn::SetNull(qsizetype row, bool null)
{
    // Row 130 maps to word 2, bit 2.
    const qsizetype word = row / 64;
    if (word >= m_nulls.size()) {
        // A non-null mark past the bitmap's end needs no storage, so the bitmap is left ungrown.
        if (!null)
            return;
        m_nulls.resize(word + 1, 0);
    }
    const quint64 bit = quint64(1) << (row % 64);
    m_nulls[word] = null ? (m_nulls.at(word) | bit) : (m_nulls.at(word) & ~bit);
}

void TDataColumn::StoreNumber(qsizetype row, const QVariant &value)
{
    // A null stores 0 and sets the null bit; Get checks that bit first, so the 0 is never returned
    // as a value.
    const bool null = !value.isValid() || value.isNull();
    switch (m_type) {
    case TFieldType::Float:
        m_floats[row] = null ? 0.0 : value.toDouble();
        break;
    case TFieldType::DateTime:
        // Stored as milliseconds since the epoch; Get rebuilds the QDateTime from them.
        m_ints[row] = null ? 0 : value.toDateTime().toMSecsSinceEpoch();
        break;
    case TFieldType::Boolean:
        m_ints[row] = null ? 0 : (value.toBool() ? 1 : 0);
        break;
    default:
        m_ints[row] = null ? 0 : value.toLongLong();
        break;
    }
    SetNull(row, null);
}

void TDataColumn::Append(const QVariant &value)
{
    if (IsText()) {
        if (!value.isValid() || value.isNull())
            AppendNull();
        else
            AppendText(value.toString());
        return;
    }
    if (m_type == TFieldType::Float)
        m_floats.append(0.0);
    else
        m_ints.append(0);
    // The placeholder and the size increase come first because StoreNumber writes into an existing
    // row.
    ++m_size;
    StoreNumber(m_size - 1, value);
}

void TDataColumn::AppendText(QStringView text)
{
    // A result repeats a text on the rows that follow (a bill's lines, a day's bills): the text
    // of the row before is tried first, without hashing.
    if (m_size > 0) {
        // The previous row's code is reused only when it is not NullCode and its text is equal.
        const quint32 previous = m_codes.last();
        if (previous != TTextDictionary::NullCode && m_dictionary.Text(previous) == text) {
            m_codes.append(previous);
            ++m_size;
            return;
        }
    }
    m_codes.append(m_dictionary.Intern(text));
    ++m_size;
}

void TDataColumn::AppendNull()
{
    if (IsText())
        m_codes.append(TTextDictionary::NullCode);
    else if (m_type == TFieldType::Float)
        m_floats.append(0.0);
    else
        m_ints.append(0);
    ++m_size;
    if (!IsText())
        SetNull(m_size - 1, true);
}

void TDataColumn::Set(qsizetype row, const QVariant &value)
{
    if (IsText()) {
        // Unlike AppendText, no previous-row shortcut: every non-null value is interned.
        m_codes[row] = (!value.isValid() || value.isNull()) ? TTextDictionary::NullCode
                                                             : m_dictionary.Intern(value.toString());
        return;
    }
    StoreNumber(row, value);
}

void TDataColumn::Remove(qsizetype row)
{
    if (IsText())
        m_codes.removeAt(row);
    else if (m_type == TFieldType::Float)
        m_floats.removeAt(row);
    else
        m_ints.removeAt(row);
    // Text columns never set null bits, so only numeric columns with a recorded null pay for the
    // shift. With nulls at rows 3 and 5 of six, removing row 3 moves row 5's bit to 4 and clears
    // row 5.
    if (!m_nulls.isEmpty()) {
        // Shift the bits above row down by one.
        for (qsizetype at = row; at + 1 < m_size; ++at)
            SetNull(at, (at + 1) / 64 < m_nulls.size() && (m_nulls.at((at + 1) / 64) >> ((at + 1) % 64)) & 1);
        SetNull(m_size - 1, false);
    }
    --m_size;
}

QVariant TDataColumn::Get(qsizetype row) const
{
    if (IsNull(row))
        return {};
    switch (m_type) {
    case TFieldType::String:
        return Text(row);
    case TFieldType::Integer:
        return QVariant(m_ints.at(row));
    case TFieldType::Float:
        return QVariant(m_floats.at(row));
    case TFieldType::Boolean:
        return QVariant(m_ints.at(row) != 0);
    case TFieldType::DateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(m_ints.at(row)));
    }
    return {};
}

qsizetype TDataColumn::ByteSize() const
{
    // Counts capacities, so space reserved by Reserve but not yet filled is included.
    return m_codes.capacity() * qsizetype(sizeof(quint32)) + m_ints.capacity() * qsizetype(sizeof(qint64))
           + m_floats.capacity() * qsizetype(sizeof(double)) + m_nulls.capacity() * qsizetype(sizeof(quint64))
           + (IsText() ? m_dictionary.ByteSize() : 0);
}
