#pragma once

#include "TDataSet.h"
#include "TFieldDef.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>
#include <QStringView>
#include <QVariant>

#include <memory>

struct TDataStorage;

// Builds a dataset from typed cells, row after row, straight into its compact columns: no
// QVariant and no QString per cell on the way. It is how a store hands a query's rows to the
// module; reading the database is the store's job, showing the rows the dataset's.
//
// Cells are added in field order; after the last field the next cell starts a new row. Fields are
// of type String, Integer or Float. A field's type is the one given when it is fixed, or the type
// of its first non-null cell when it is open (a field of nulls only is text). A later cell that
// does not fit widens the field so that no value is lost: an integer field that meets a real
// becomes a float field, a number field that meets a text becomes a text field (the numbers it
// held written as decimal digits, FloatToStr for floats). Texts are stored whole (the fields'
// widths are not applied).
class TDataSetBuilder {
public:
    // fixedType[i] false: field i takes the type of its first non-null cell; an empty list fixes
    // every field's type.
    explicit TDataSetBuilder(QList<TFieldDef> fields, QList<bool> fixedType = {});
    ~TDataSetBuilder();
    TDataSetBuilder(const TDataSetBuilder &) = delete;
    TDataSetBuilder &operator=(const TDataSetBuilder &) = delete;

    int FieldCount() const { return int(m_fields.size()); }
    // Room for rows, so that the columns grow once.
    void Reserve(qsizetype rows);

    void AddNull();
    void AddInteger(qint64 value);
    void AddFloat(double value);
    void AddText(QStringView text);
    void AddUtf8(QByteArrayView text); // invalid sequences become U+FFFD, as QString::fromUtf8
    // A cell held in a variant (a store that reads into variants): null, integer, float, or text.
    void Add(const QVariant &value);

    // Rows completed so far.
    qsizetype RowCount() const { return m_rows; }

    // The dataset of the rows added (a row left incomplete is completed with nulls), open, with
    // the cursor on the first row. The builder is empty afterwards.
    TDataSet Take();

private:
    void Widen(int field, TFieldType type);
    void Settle(int field, TFieldType type);
    void Advance();

    QList<TFieldDef> m_fields;
    std::unique_ptr<TDataStorage> m_store;
    // Per field: true until the type of an open field is known, and the nulls it got before.
    QList<bool> m_open;
    QList<qsizetype> m_leadingNulls;
    int m_field = 0;
    qsizetype m_rows = 0;
    qsizetype m_reserved = 0;
    QList<char16_t> m_buffer; // UTF-8 decoded here, reused cell after cell
    QStringDecoder m_decoder;
};
