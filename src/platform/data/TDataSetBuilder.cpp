/*
 * Builds a dataset's column storage one cell at a time. Each Add call writes into the current
 * field's column, and Advance moves on, starting a new row after the last field. An open field
 * only counts its nulls until its first non-null cell. Settle then creates the column in that
 * cell's type and fills in the nulls. A column that later meets a value it cannot hold is
 * rewritten by Widen. Take completes a partial row, settles fields still open as text and hands
 * the storage to a new TDataSet. It leaves empty columns of the final types behind, so the builder
 * can be filled again.
 */
#include "TDataSetBuilder.h"

#include "NumberText.h"
#include "TDataStorage_p.h"

#include <algorithm>

TDataSetBuilder::TDataSetBuilder(QList<TFieldDef> fields, QList<bool> fixedType)
    : m_fields(std::move(fields)), m_store(std::make_unique<TDataStorage>()),
      m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
{
    // Every type other than Integer or Float becomes String. A field is open only when fixedType
    // has a false entry for it, so fields past the end of the list are fixed. Open fields still
    // get a placeholder column here, which keeps Columns at one per field until Settle replaces
    // it.
    for (qsizetype field = 0; field < m_fields.size(); ++field) {
        TFieldDef &def = m_fields[field];
        if (def.DataType != TFieldType::Integer && def.DataType != TFieldType::Float)
            def.DataType = TFieldType::String;
        const bool open = field < fixedType.size() && !fixedType.at(field);
        m_open.append(open);
        m_leadingNulls.append(0);
        m_store->Columns.emplace_back(def.DataType);
    }
}

TDataSetBuilder::~TDataSetBuilder() = default;

void TDataSetBuilder::Reserve(qsizetype rows)
{
    // Kept so that columns created later by Settle and Widen reserve the same room.
    m_reserved = rows;
    for (TDataColumn &column : m_store->Columns)
        column.Reserve(rows);
}

void TDataSetBuilder::Advance()
{
    // m_rows counts complete rows only, so the row being filled has index m_rows.
    if (++m_field < m_fields.size())
        return;
    m_field = 0;
    ++m_rows;
}

// An open field's first non-null cell decides its type; the nulls before it are stored now.
void TDataSetBuilder::Settle(int field, TFieldType type)
{
    m_open[field] = false;
    m_fields[field].DataType = type;
    TDataColumn column(type);
    // The row in progress is not yet counted, hence m_rows + 1. After nulls in rows 0 and 1, an
    // integer in row 2 gives a column of two nulls followed by that integer.
    column.Reserve(std::max(m_reserved, m_rows + 1));
    for (qsizetype row = 0; row < m_leadingNulls.at(field); ++row)
        column.AppendNull();
    m_store->Columns[size_t(field)] = std::move(column);
}

// Rewrites a field's column in a wider type: integers to floats, numbers to texts.
void TDataSetBuilder::Widen(int field, TFieldType type)
{
    // Two conversions happen: Integer to Float, called from AddFloat, and Integer or Float to
    // String, called from AddText. Only integer columns are widened to Float, which is why the
    // Float branch reads Integer. The loop copies the cells already stored, not the cell being
    // added.
    TDataColumn &from = m_store->Columns[size_t(field)];
    TDataColumn to(type);
    to.Reserve(std::max(m_reserved, m_rows + 1));
    for (qsizetype row = 0; row < from.Size(); ++row) {
        if (from.IsNull(row))
            to.AppendNull();
        else if (type == TFieldType::Float)
            to.AppendFloat(double(from.Integer(row)));
        else if (from.Type() == TFieldType::Integer)
            to.AppendText(QString::number(from.Integer(row)));
        else
            to.AppendText(FloatToStr(from.Number(row)));
    }
    from = std::move(to);
    // The definition changes too, so the dataset made by Take reports the wider type.
    m_fields[field].DataType = type;
}

void TDataSetBuilder::AddNull()
{
    // An open field stores nothing yet; Settle writes these nulls once the type is known.
    if (m_open.at(m_field))
        ++m_leadingNulls[m_field];
    else
        m_store->Columns[size_t(m_field)].AppendNull();
    Advance();
}

void TDataSetBuilder::AddInteger(qint64 value)
{
    // An integer never widens a column. An open field settles as Integer, a Float column stores it
    // as a double and a text column stores its decimal digits.
    if (m_open.at(m_field))
        Settle(m_field, TFieldType::Integer);
    TDataColumn &column = m_store->Columns[size_t(m_field)];
    switch (column.Type()) {
    case TFieldType::Integer:
        column.AppendInteger(value);
        break;
    case TFieldType::Float:
        column.AppendFloat(double(value));
        break;
    default:
        column.AppendText(QString::number(value));
        break;
    }
    Advance();
}

void TDataSetBuilder::AddFloat(double value)
{
    // An earlier integer column is rewritten first, so a stored 3 becomes 3.0 before the real is
    // appended.
    if (m_open.at(m_field))
        Settle(m_field, TFieldType::Float);
    else if (m_store->Columns.at(size_t(m_field)).Type() == TFieldType::Integer)
        Widen(m_field, TFieldType::Float);
    TDataColumn &column = m_store->Columns[size_t(m_field)];
    if (column.IsText())
        column.AppendText(FloatToStr(value));
    else
        column.AppendFloat(value);
    Advance();
}

void TDataSetBuilder::AddText(QStringView text)
{
    // Any number column is rewritten as text before the cell is added. Integers [1, null] followed
    // by "x" become "1", null, "x".
    if (m_open.at(m_field))
        Settle(m_field, TFieldType::String);
    else if (!m_store->Columns.at(size_t(m_field)).IsText())
        Widen(m_field, TFieldType::String);
    m_store->Columns[size_t(m_field)].AppendText(text);
    Advance();
}

void TDataSetBuilder::AddUtf8(QByteArrayView text)
{
    // One UTF-16 unit per byte is enough for the ASCII prefix; the buffer grows below only if a
    // non-ASCII byte follows.
    m_buffer.resize(text.size());
    char16_t *out = m_buffer.data();
    const char *in = text.data();
    qsizetype at = 0;
    // ASCII, the common case, widens byte by byte; anything else goes through the decoder.
    while (at < text.size() && uchar(in[at]) < 0x80) {
        out[at] = char16_t(uchar(in[at]));
        ++at;
    }
    qsizetype length = at;
    if (at < text.size()) {
        // Only the bytes after the prefix are decoded, into room sized by requiredSpace. The real
        // length comes from the end pointer the decoder returns. The decoder is stateless, so an
        // incomplete sequence at the end of one cell does not carry into the next.
        m_buffer.resize(at + m_decoder.requiredSpace(text.size() - at));
        const QChar *end = m_decoder.appendToBuffer(reinterpret_cast<QChar *>(m_buffer.data() + at), text.sliced(at));
        length = end - reinterpret_cast<const QChar *>(m_buffer.constData());
    }
    AddText(QStringView(m_buffer.constData(), length));
}

void TDataSetBuilder::Add(const QVariant &value)
{
    // Both an invalid variant and a null one of any type become a null cell.
    if (!value.isValid() || value.isNull()) {
        AddNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A Boolean is stored as the integer 1 or 0.
    case QMetaType::Bool:
        AddInteger(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        AddFloat(value.toDouble());
        return;
    case QMetaType::QString:
        // The QString is read in place, without converting the variant.
        AddText(*static_cast<const QString *>(value.constData()));
        return;
    default:
        // Any other type, a date for example, is stored as its text.
        AddText(value.toString());
        return;
    }
}

TDataSet TDataSetBuilder::Take()
{
    // Each AddNull moves one field on, and wrapping to field 0 counts the row. With 3 fields and 2
    // cells given, one null completes the row.
    while (m_field != 0)
        AddNull();
    for (int field = 0; field < m_fields.size(); ++field) {
        // A field still open here met only nulls; settling it as String writes all of them.
        if (m_open.at(field))
            Settle(field, TFieldType::String);
    }
    m_store->RowCount = m_rows;
    TDataSet data(m_fields);
    // The storage moves to the dataset and the builder gets fresh storage.
    data.m_store = std::exchange(m_store, std::make_unique<TDataStorage>());
    data.EndLoad();
    // The new columns take the final types, and m_open stays false, so a refilled builder keeps
    // the types settled or widened in its first use.
    for (int field = 0; field < m_fields.size(); ++field)
        m_store->Columns.emplace_back(m_fields.at(field).DataType);
    m_leadingNulls.fill(0);
    m_rows = 0;
    return data;
}
