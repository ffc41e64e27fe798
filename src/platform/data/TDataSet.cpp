/*
 * Keeps a table of typed columns and shows a view of its rows to a cursor and to attached links.
 * Rows live in storage by arrival order; `m_order` lists stored rows sorted by the current order
 * keys, and `m_view` lists the stored rows the view shows, taken from that order and kept only
 * where the filter evaluator matches, or is unused (`m_viewAll`) when there is neither order nor
 * filter. View positions, which the cursor and the public row arguments use, become stored rows
 * through `StoredRow`. Whenever the storage is replaced or loaded, the code runs the same
 * sequence: rebind the filter to the new columns, rebuild the order, rebuild the view, move to the
 * first row, and notify the links.
 */
#include "TDataSet.h"

#include "EPlatformError.h"
#include "NumberText.h"
#include "TDataLink.h"
#include "TDataPacket.h"
#include "TDataStorage_p.h"
#include "TFilterEvaluator.h"
#include "TGbkCodec.h"
#include "TextCompare_p.h"

#include <QDateTime>

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace {

// Builds the error that every lookup by name throws for a name that matches no field.
EDatabaseError FieldNotFound(const QString &name)
{
    return EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

// Whether text may be wider than width GBK bytes (one byte for ASCII, at most two otherwise).
bool MayExceed(const QString &text, int width)
{
    // Quick exit: if the text fits even at two bytes per character, there is nothing to count. For
    // example, "abc" with width 6 returns false here, while "中文ab" with width 5 counts 2+2+1+1 = 6
    // bytes and returns true.
    if (text.size() * 2 <= width)
        return false;
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes > width;
}

// One column per field, in field order, so that a column index always equals its field index.
std::unique_ptr<TDataStorage> EmptyStorage(const QList<TFieldDef> &fields)
{
    auto storage = std::make_unique<TDataStorage>();
    for (const TFieldDef &field : fields)
        storage->Columns.emplace_back(field.DataType);
    return storage;
}

} // namespace

TDataSet::TDataSet() : m_store(std::make_unique<TDataStorage>()) {}

TDataSet::TDataSet(QList<TFieldDef> fields) : m_fields(std::move(fields)), m_store(EmptyStorage(m_fields)) {}

// Copies only data and settings; links and the disabled-controls count stay with each object, so a
// new copy starts with no links.
TDataSet::TDataSet(const TDataSet &other) : m_store(std::make_unique<TDataStorage>())
{
    CopyFrom(other);
}

// Takes over the other dataset through move assignment; the empty storage made here is only so the
// member is never null in between.
TDataSet::TDataSet(TDataSet &&other) noexcept : m_store(std::make_unique<TDataStorage>())
{
    *this = std::move(other);
}

// Links of this dataset stay attached and hear ActiveChanged, because the whole content was
// replaced.
TDataSet &TDataSet::operator=(const TDataSet &other)
{
    if (this != &other) {
        CopyFrom(other);
        NotifyActive();
    }
    return *this;
}

// Links and the disabled-controls count are not moved, so each link keeps listening to the object
// it attached to. The source is left with no fields, fresh empty storage, a view of all rows and
// the cursor at 0 with both EOF and BOF set.
TDataSet &TDataSet::operator=(TDataSet &&other) noexcept
{
    if (this == &other)
        return *this;
    m_fields = std::move(other.m_fields);
    // The source gets fresh storage, so nothing it still holds points into the columns that now
    // belong to this dataset.
    m_store = std::exchange(other.m_store, std::make_unique<TDataStorage>());
    m_kind = other.m_kind;
    m_active = other.m_active;
    m_viewAll = other.m_viewAll;
    m_view = std::move(other.m_view);
    m_orderKeys = std::move(other.m_orderKeys);
    m_order = std::move(other.m_order);
    m_filter = std::move(other.m_filter);
    m_filtered = other.m_filtered;
    // The evaluator reads the columns, which moved along inside the storage.
    m_evaluator = std::move(other.m_evaluator);
    m_indexDefs = std::move(other.m_indexDefs);
    m_indexName = std::move(other.m_indexName);
    m_indexFieldNames = std::move(other.m_indexFieldNames);
    m_sort = std::move(other.m_sort);
    m_cursor = other.m_cursor;
    m_eof = other.m_eof;
    m_bof = other.m_bof;
    m_changeCount = other.m_changeCount;
    other.m_fields.clear();
    other.m_viewAll = true;
    other.m_view.clear();
    other.m_order.clear();
    other.m_orderKeys.clear();
    other.m_cursor = 0;
    other.m_eof = other.m_bof = true;
    NotifyActive();
    other.NotifyActive();
    return *this;
}

TDataSet::~TDataSet()
{
    // The list is copied and cleared first, and each link's back pointer is cleared before its
    // handler runs, so a handler that attaches elsewhere or destroys its link never removes itself
    // from this dying list.
    const QList<TDataLink *> links = m_links;
    m_links.clear();
    for (TDataLink *link : links) {
        link->m_dataSet = nullptr;
        link->ActiveChanged();
    }
}

void TDataSet::CopyFrom(const TDataSet &other)
{
    m_fields = other.m_fields;
    *m_store = *other.m_store;
    m_kind = other.m_kind;
    m_active = other.m_active;
    m_viewAll = other.m_viewAll;
    m_view = other.m_view;
    m_orderKeys = other.m_orderKeys;
    m_order = other.m_order;
    m_filter = other.m_filter;
    m_filtered = other.m_filtered;
    m_indexDefs = other.m_indexDefs;
    m_indexName = other.m_indexName;
    m_indexFieldNames = other.m_indexFieldNames;
    m_sort = other.m_sort;
    m_cursor = other.m_cursor;
    m_eof = other.m_eof;
    m_bof = other.m_bof;
    m_changeCount = other.m_changeCount;
    // The source's evaluator reads the source's columns, so a new one is bound to this copy; if
    // binding fails, the filter is switched off and no error is reported.
    m_evaluator.reset();
    if (other.m_evaluator)
        (void)RebindFilterOrSwitchOff();
}

// ---- structure

TFieldDef &TDataSet::AddField(const QString &name, TFieldType type, int size)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    m_fields.append(def);
    // The new column gets one null for each existing row, so that every column keeps `RowCount`
    // entries.
    TDataColumn column(type);
    column.Reserve(m_store->RowCount);
    for (qsizetype row = 0; row < m_store->RowCount; ++row)
        column.AppendNull();
    m_store->Columns.push_back(std::move(column));
    // The returned reference lasts only until the field list changes again.
    return m_fields.last();
}

int TDataSet::IndexOfField(const QString &name) const
{
    // Names match without regard to case, and the first match wins, so a later field that shares a
    // name cannot be reached by name.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<TField> TDataSet::FindField(const QString &name)
{
    const int index = IndexOfField(name);
    if (index < 0)
        return std::nullopt;
    return TField(this, index);
}

TField TDataSet::FieldByName(const QString &name)
{
    const int index = IndexOfField(name);
    if (index < 0)
        throw FieldNotFound(name);
    return TField(this, index);
}

void TDataSet::Clear()
{
    // Index definitions and the filter text are kept; only the fields and the active ordering
    // settings go.
    m_fields.clear();
    m_orderKeys.clear();
    m_indexName.clear();
    m_indexFieldNames.clear();
    m_sort.clear();
    EmptyDataSet();
}

void TDataSet::EmptyDataSet()
{
    // Fields and order keys are kept, but the rows go. The filter must be rebound before the view
    // is rebuilt, because the evaluator reads columns that no longer exist.
    m_store = EmptyStorage(m_fields);
    m_changeCount = 0;
    (void)RebindFilterOrSwitchOff();
    RebuildOrder();
    RebuildView();
    First();
    NotifyChanged();
}

// ---- open and close

void TDataSet::Open()
{
    // Opening only marks the dataset active and moves to the first row; it loads nothing.
    if (m_active)
        return;
    m_active = true;
    First();
    NotifyActive();
}

void TDataSet::Close()
{
    m_store = EmptyStorage(m_fields);
    m_sort.clear();
    // An order chosen by index name or index field names survives closing. An order set by sort
    // text is dropped, because `m_sort` was just cleared and no index setting holds it.
    if (m_indexName.isEmpty() && m_indexFieldNames.isEmpty())
        m_orderKeys.clear();
    (void)RebindFilterOrSwitchOff();
    RebuildOrder();
    RebuildView();
    m_cursor = 0;
    m_eof = m_bof = true;
    const bool wasActive = m_active;
    m_active = false;
    // Links hear of a close only when the dataset was open.
    if (wasActive)
        NotifyActive();
}

Result<void> TDataSet::LoadFrom(const TDataSet &source)
{
    if (&source == this)
        return Success();
    // The new columns are built aside, so a failure part way through leaves this dataset as it
    // was.
    auto storage = std::make_unique<TDataStorage>();
    storage->RowCount = source.m_store->RowCount;
    // A dataset with its own fields keeps them and takes matching columns from the source by name;
    // a dataset with none takes the source's field list.
    QList<TFieldDef> fields = m_fields.isEmpty() ? source.m_fields : m_fields;
    try {
        for (const TFieldDef &field : fields) {
            const int from = source.IndexOfField(field.Name);
            if (from < 0)
                return Failure(QStringLiteral("Field '%1' not found").arg(field.Name));
            // Column() on the source may convert a stale source column in place before it is read.
            const TDataColumn &column = source.Column(from);
            if (column.Type() == field.DataType) {
                // Same type: the column is copied whole, with no per-row conversion.
                storage->Columns.push_back(column);
                continue;
            }
            TDataColumn converted(field.DataType);
            converted.Reserve(storage->RowCount);
            const int to = int(storage->Columns.size());
            for (qsizetype row = 0; row < storage->RowCount; ++row)
                converted.Append(ConvertForField(to, column.Get(row)));
            storage->Columns.push_back(std::move(converted));
        }
    } catch (const EPlatformError &error) {
        // A conversion error thrown as EPlatformError becomes a Failure with its message, and the
        // dataset is left untouched.
        return Failure(error.Message());
    }
    m_fields = std::move(fields);
    m_store = std::move(storage);
    m_active = true;
    m_changeCount = 0;
    // Sort text does not carry over to new data, but an order by index still applies to the loaded
    // rows.
    if (!m_sort.isEmpty()) {
        m_sort.clear();
        m_orderKeys.clear();
    }
    const QString filterFailure = RebindFilterOrSwitchOff();
    RebuildOrder();
    RebuildView();
    First();
    NotifyActive();
    // The data is already loaded when the filter fails: the result is a Failure, yet the rows are
    // in place and filtering is off.
    if (!filterFailure.isEmpty())
        return Failure(filterFailure);
    return Success();
}

// ---- rows and cursor

int TDataSet::RecordCount() const
{
    // The count of visible rows, which is smaller than the stored count while a filter hides rows.
    return m_viewAll ? int(m_store->RowCount) : int(m_view.size());
}

int TDataSet::StoredRecordCount() const
{
    return int(m_store->RowCount);
}

const TDataColumn &TDataSet::Column(int field) const
{
    // Reads go through WritableColumn, so a column whose field type changed is converted the first
    // time it is read, even through a const method.
    return const_cast<TDataSet *>(this)->WritableColumn(field);
}

TDataColumn &TDataSet::WritableColumn(int field)
{
    TDataColumn &column = m_store->Columns.at(size_t(field));
    if (column.Type() == m_fields.at(field).DataType)
        return column;
    // The field's type was changed after rows were stored: the values follow it.
    TDataColumn converted(m_fields.at(field).DataType);
    converted.Reserve(column.Size());
    for (qsizetype row = 0; row < column.Size(); ++row)
        converted.Append(ConvertForField(field, column.Get(row)));
    column = std::move(converted);
    return column;
}

qsizetype TDataSet::StorageBytes() const
{
    // View and order entries are counted at their capacity, 4 bytes each. Field definitions and
    // index definitions are not counted.
    qsizetype bytes = m_view.capacity() * qsizetype(sizeof(quint32)) + m_order.capacity() * qsizetype(sizeof(quint32));
    for (const TDataColumn &column : m_store->Columns)
        bytes += column.ByteSize();
    return bytes;
}

void TDataSet::SetCursor(int row)
{
    // No range check is made and the EOF and BOF flags are left alone; callers set the flags
    // first, so that links see them when they hear of the scroll.
    m_cursor = row;
    NotifyScrolled();
}

void TDataSet::SetRecNo(int recNo)
{
    if (IsEmpty())
        return;
    m_eof = m_bof = false;
    // RecNo counts from 1 and is clamped: with 5 visible rows, 0 goes to row 0 and 100 goes to row
    // 4.
    SetCursor(std::clamp(recNo - 1, 0, RecordCount() - 1));
}

void TDataSet::First()
{
    m_bof = true;
    // BOF is set on the first row, but EOF only when there are no rows.
    m_eof = IsEmpty();
    SetCursor(0);
}

void TDataSet::Last()
{
    m_eof = true;
    m_bof = IsEmpty();
    // On an empty dataset the cursor stays at 0.
    SetCursor(std::max(0, RecordCount() - 1));
}

void TDataSet::Next()
{
    m_bof = false;
    // At the last row the cursor stays where it is, only EOF is set, and links hear no scroll.
    if (m_cursor + 1 < RecordCount())
        SetCursor(m_cursor + 1);
    else
        m_eof = true;
}

void TDataSet::Prior()
{
    m_eof = false;
    // At row 0 only BOF is set; the cursor and links are left alone.
    if (m_cursor > 0)
        SetCursor(m_cursor - 1);
    else
        m_bof = true;
}

bool TDataSet::Locate(const QString &fieldName, const QVariant &value)
{
    const int field = IndexOfField(fieldName);
    if (field < 0)
        throw FieldNotFound(fieldName);
    const TDataColumn &column = Column(field);
    // Text fields compare without regard to case against the value as text; other fields compare
    // against the value converted to the field's type, so "3" finds 3 in an Integer field.
    const QString wanted = value.toString();
    const QVariant converted = column.IsText() ? QVariant() : ConvertForField(field, value);
    // The search runs in view order from the top, skips nulls and stops at the first match. A row
    // the filter hides is never found.
    for (int row = 0; row < RecordCount(); ++row) {
        const qsizetype stored = StoredRow(row);
        if (column.IsNull(stored))
            continue;
        const bool equal = column.IsText()
                               ? TextCompare::CompareNoCase(column.Dictionary().Text(column.Code(stored)), wanted) == 0
                               : column.Get(stored) == converted;
        if (equal) {
            m_eof = m_bof = false;
            SetCursor(row);
            return true;
        }
    }
    return false;
}

QVariant TDataSet::Value(int row, int field) const
{
    // Row is a position in the view, not a stored row.
    return Column(field).Get(StoredRow(row));
}

bool TDataSet::IsNull(int row, int field) const
{
    return Column(field).IsNull(StoredRow(row));
}

QString TDataSet::DisplayText(int row, int field) const
{
    const TDataColumn &column = Column(field);
    const qsizetype stored = StoredRow(row);
    // Null shows as an empty string whatever the field's type.
    if (column.IsNull(stored))
        return {};
    const TFieldDef &def = m_fields.at(field);
    switch (def.DataType) {
    case TFieldType::String:
        return column.Text(stored);
    case TFieldType::Float:
        // Float uses the field's display format when one is set and the default float text
        // otherwise.
        return def.DisplayFormat.isEmpty() ? FloatToStr(column.Number(stored))
                                           : FormatFloat(def.DisplayFormat, column.Number(stored));
    case TFieldType::Integer:
        return QString::number(qint64(column.Number(stored)));
    case TFieldType::Boolean:
        return column.Number(stored) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::DateTime:
        return column.Get(stored).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return {};
}

double TDataSet::Sum(int field) const
{
    const TDataColumn &column = Column(field);
    const int count = RecordCount();
    double sum = 0;
    if (!column.IsText()) {
        // Without any nulls in the column, the per-row null test is skipped.
        const bool nulls = column.HasNulls();
        for (int row = 0; row < count; ++row) {
            const qsizetype stored = StoredRow(row);
            if (!nulls || !column.IsNull(stored))
                sum += column.Number(stored);
        }
        return sum;
    }
    // Each distinct text is converted once.
    QList<double> numbers(column.Dictionary().Count(), 0.0);
    // Code 0, which the ordering code treats as null, stays 0, and so does text that does not
    // parse. For example, rows "1.5", "x" and "1.5" parse "1.5" once and sum to 3.0.
    for (quint32 code = 1; code < column.Dictionary().Count(); ++code)
        numbers[code] = TryStrToFloat(column.Dictionary().Text(code).toString()).value_or(0.0);
    for (int row = 0; row < count; ++row)
        sum += numbers.at(column.Code(StoredRow(row)));
    return sum;
}

QVariant TDataSet::ConvertForField(int field, const QVariant &value) const
{
    // Null in gives null out for every field type.
    if (!value.isValid() || value.isNull())
        return {};
    const TFieldDef &def = m_fields.at(field);
    const bool isText = value.typeId() == QMetaType::QString;
    switch (def.DataType) {
    case TFieldType::String: {
        // A double becomes text through FloatToStr; any text longer than Size GBK bytes is cut to
        // that many.
        QString text = value.typeId() == QMetaType::Double ? FloatToStr(value.toDouble()) : value.toString();
        return def.Size > 0 && MayExceed(text, def.Size) ? TGbkCodec::CutToBytes(text, def.Size) : text;
    }
    case TFieldType::Integer:
        if (isText)
            return value.toString().trimmed().isEmpty() ? QVariant() : QVariant(StrToInt64(value.toString()));
        if (value.typeId() == QMetaType::Double)
            return QVariant(qRound64(value.toDouble()));
        return QVariant(value.toLongLong());
    case TFieldType::Float:
        if (isText)
            return value.toString().trimmed().isEmpty() ? QVariant() : QVariant(StrToFloat(value.toString()));
        return QVariant(value.toDouble());
    case TFieldType::Boolean:
        if (isText) {
            const QString text = value.toString();
            // True only when the first character is one of Y, y, T, t or 1: "yes" is true, while
            // "0" and "" are false.
            return QVariant(!text.isEmpty() && QStringLiteral("YyTt1").contains(text.at(0)));
        }
        return QVariant(value.toBool());
    case TFieldType::DateTime:
        return QVariant(value.toDateTime());
    }
    return {};
}

void TDataSet::SetValue(int row, int field, const QVariant &value)
{
    // The change is not sorted or filtered until Post, so the row stays at its view position even
    // when its new value would move it or hide it.
    WritableColumn(field).Set(StoredRow(row), ConvertForField(field, value));
    ++m_changeCount;
    NotifyRecord(row);
}

QVariant TDataSet::CurrentValue(int field) const
{
    if (IsEmpty())
        return {};
    return Value(m_cursor, field);
}

void TDataSet::SetCurrentValue(int field, const QVariant &value)
{
    // Reading from an empty dataset gives null, but writing to one throws.
    if (IsEmpty())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    SetValue(m_cursor, field, value);
}

// ---- editing and loading

void TDataSet::Append()
{
    // The new row starts null in every column and takes the next stored index.
    for (int field = 0; field < FieldCount(); ++field)
        WritableColumn(field).AppendNull();
    const quint32 stored = quint32(m_store->RowCount++);
    // The row goes to the end of the order and the view without being sorted or filtered; it stays
    // there until Post rebuilds both.
    if (!m_orderKeys.isEmpty())
        m_order.append(stored);
    if (!m_viewAll)
        m_view.append(stored);
    m_eof = m_bof = false;
    m_cursor = RecordCount() - 1;
    NotifyChanged();
}

void TDataSet::Post()
{
    ++m_changeCount;
    // Without order keys or a filter the view is all stored rows, so there is nothing to rebuild.
    if (m_orderKeys.isEmpty() && !m_evaluator)
        return;
    // The stored row under the cursor is remembered, so the cursor can follow it to its new place
    // after sorting.
    const quint32 stored = IsEmpty() ? 0 : quint32(StoredRow(m_cursor));
    RebuildOrder();
    RebuildView();
    int row = -1;
    if (m_viewAll)
        row = int(stored);
    else if (const qsizetype at = m_view.indexOf(stored); at >= 0)
        row = int(at);
    // For example, stored row 7 sorted to view position 2 leaves the cursor at 2. If the filter
    // now hides the row, the cursor keeps its old position, clamped to the rows that are left.
    m_cursor = row >= 0 ? row : std::clamp(m_cursor, 0, std::max(0, RecordCount() - 1));
    m_eof = IsEmpty();
    NotifyChanged();
}

void TDataSet::Delete()
{
    if (IsEmpty())
        return;
    const quint32 stored = quint32(StoredRow(m_cursor));
    for (TDataColumn &column : m_store->Columns)
        column.Remove(stored);
    --m_store->RowCount;
    // Stored indexes above the deleted one shift down by one: deleting stored row 3 turns the view
    // [5, 3, 1] into [4, 1].
    const auto dropRow = [stored](QList<quint32> &rows) {
        rows.removeOne(stored);
        for (quint32 &row : rows)
            if (row > stored)
                --row;
    };
    if (!m_viewAll)
        dropRow(m_view);
    if (!m_order.isEmpty())
        dropRow(m_order);
    ++m_changeCount;
    // The cursor keeps its position, which now shows the next row, or the new last row when the
    // deleted row was last.
    if (m_cursor >= RecordCount())
        m_cursor = std::max(0, RecordCount() - 1);
    m_eof = IsEmpty();
    NotifyChanged();
}

void TDataSet::Reserve(int rows)
{
    for (TDataColumn &column : m_store->Columns)
        column.Reserve(rows);
}

void TDataSet::AppendRecord(const QVariant *values, int count)
{
    // Values come in field order. Fields beyond `count` get null and extra values are ignored.
    // Order, view and links are not updated here; a bulk load ends with EndLoad.
    for (int field = 0; field < FieldCount(); ++field) {
        TDataColumn &column = WritableColumn(field);
        if (field >= count) {
            column.AppendNull();
            continue;
        }
        const QVariant &value = values[field];
        // Text into a text field is stored as it comes when it fits, without a converted copy.
        if (column.IsText() && value.typeId() == QMetaType::QString) {
            // The cast is sound because the type was just checked to be QString.
            const QString &text = *static_cast<const QString *>(value.constData());
            const int width = m_fields.at(field).Size;
            if (width <= 0 || !MayExceed(text, width))
                column.AppendText(text);
            else
                column.AppendText(TGbkCodec::CutToBytes(text, width));
            continue;
        }
        // Every other pairing, including non-text values into a text field, goes through
        // ConvertForField.
        column.Append(ConvertForField(field, value));
    }
    ++m_store->RowCount;
}

void TDataSet::EndLoad()
{
    (void)RebindFilterOrSwitchOff();
    RebuildOrder();
    RebuildView();
    First();
    NotifyChanged();
}

// ---- filter

void TDataSet::RebindFilter()
{
    // When not filtering, or when the filter text parses to an empty expression, no evaluator is
    // left and the view shows every row.
    m_evaluator.reset();
    if (!m_filtered)
        return;
    auto expression = TFilterExpression::Parse(m_filter);
    if (!expression)
        throw EDatabaseError(expression.Error());
    if (expression->IsEmpty())
        return;
    // Binding resolves the expression against this dataset's fields and columns; a parse or bind
    // failure throws and leaves no evaluator.
    auto bound = TFilterEvaluator::Bind(*expression, *this);
    if (!bound)
        throw EDatabaseError(bound.Error());
    m_evaluator = std::make_unique<TFilterEvaluator>(std::move(*bound));
}

QString TDataSet::RebindFilterOrSwitchOff()
{
    try {
        // On failure filtering is switched off and the message is returned; on success the
        // returned string is empty.
        RebindFilter();
    } catch (const EPlatformError &error) {
        m_filtered = false;
        m_evaluator.reset();
        return error.Message();
    }
    return {};
}

void TDataSet::SetFilter(const QString &text)
{
    // While filtering is off the text is only stored; it is first parsed when filtering is
    // switched on.
    if (!m_filtered) {
        m_filter = text;
        return;
    }
    const QString previous = std::exchange(m_filter, text);
    try {
        RebindFilter();
    } catch (...) {
        // A bad filter text restores the previous text and its evaluator before the error goes on,
        // so the view stays as it was.
        m_filter = previous;
        RebindFilter();
        throw;
    }
    RebuildView();
    First();
    NotifyChanged();
}

void TDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    try {
        RebindFilter();
    } catch (...) {
        // A filter that fails to bind leaves filtering off.
        m_filtered = false;
        m_evaluator.reset();
        throw;
    }
    RebuildView();
    First();
    NotifyChanged();
}

// ---- order

QList<TDataSet::TSortKey> TDataSet::KeysOf(const QString &fields, bool caseInsensitive, const QString &descFields,
                                            bool allDescending) const
{
    QList<int> descending;
    // Names are separated by ';'. A field becomes descending when `allDescending` is set or when
    // its name is also listed in `descFields`: "Name;Age" with "Age" sorts Name ascending and Age
    // descending. A name in `descFields` that is not in `fields` has no effect.
    for (const QString &name : descFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int index = IndexOfField(name.trimmed());
        if (index < 0)
            throw FieldNotFound(name.trimmed());
        descending.append(index);
    }
    QList<TSortKey> keys;
    for (const QString &name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int index = IndexOfField(name.trimmed());
        if (index < 0)
            throw FieldNotFound(name.trimmed());
        keys.append(TSortKey{index, allDescending || descending.contains(index), caseInsensitive});
    }
    return keys;
}

QList<TDataSet::TSortKey> TDataSet::SortTextKeys(const QString &sortText) const
{
    QList<TSortKey> keys;
    // Parts are separated by ',' and each part holds a name plus optional ASC or DESC: "[Name]
    // desc, Age" sorts Name descending, then Age ascending. Keys from sort text always compare
    // without regard to case.
    for (const QString &part : sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString name = words.at(0);
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        const int index = IndexOfField(name);
        if (index < 0)
            throw FieldNotFound(name);
        bool descending = false;
        if (words.size() > 2)
            throw EDatabaseError(QStringLiteral("Invalid sort text '%1'").arg(part.trimmed()));
        if (words.size() == 2) {
            if (words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                descending = true;
            else if (words.at(1).compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                throw EDatabaseError(QStringLiteral("Invalid sort text '%1'").arg(part.trimmed()));
        }
        keys.append(TSortKey{index, descending, true});
    }
    return keys;
}

void TDataSet::SetOrder(QList<TSortKey> keys)
{
    // Every way of choosing an order ends here: the order is rebuilt, then the view, and the
    // cursor goes back to the first row.
    m_orderKeys = std::move(keys);
    RebuildOrder();
    RebuildView();
    First();
    NotifyChanged();
}

void TDataSet::AddIndex(const QString &name, const QString &fields, int options, const QString &descFields)
{
    // Checked now, so that a bad definition fails where it is made.
    KeysOf(fields, options & ixCaseInsensitive, descFields, options & ixDescending);
    for (TIndexDef &def : m_indexDefs) {
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0) {
            // A definition with the same name, compared without case, is replaced; an order
            // already in use from it is not rebuilt until it is chosen again.
            def = TIndexDef{name, fields, descFields, options};
            return;
        }
    }
    m_indexDefs.append(TIndexDef{name, fields, descFields, options});
}

void TDataSet::DeleteIndex(const QString &name)
{
    for (qsizetype i = 0; i < m_indexDefs.size(); ++i) {
        if (m_indexDefs.at(i).Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        m_indexDefs.removeAt(i);
        // Deleting the index in use drops the order. An unknown name does nothing.
        if (m_indexName.compare(name, Qt::CaseInsensitive) == 0) {
            m_indexName.clear();
            SetOrder({});
        }
        return;
    }
}

void TDataSet::SetIndexName(const QString &name)
{
    if (name.isEmpty()) {
        m_indexName.clear();
        SetOrder({});
        return;
    }
    for (const TIndexDef &def : std::as_const(m_indexDefs)) {
        if (def.Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Keys are resolved before any state changes, so a bad definition throws and leaves the
        // current order in place.
        QList<TSortKey> keys = KeysOf(def.Fields, def.Options & ixCaseInsensitive, def.DescFields,
                                      def.Options & ixDescending);
        m_indexName = def.Name;
        m_indexFieldNames.clear();
        m_sort.clear();
        SetOrder(std::move(keys));
        return;
    }
    throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
}

void TDataSet::SetIndexFieldNames(const QString &names)
{
    // Index field names always sort ascending and compare with case; empty names give no keys and
    // leave the rows unordered.
    QList<TSortKey> keys = KeysOf(names, false, QString(), false);
    m_indexFieldNames = names;
    m_indexName.clear();
    m_sort.clear();
    SetOrder(std::move(keys));
}

void TDataSet::SetSort(const QString &sortText)
{
    QList<TSortKey> keys = SortTextKeys(sortText);
    m_sort = sortText;
    m_indexName.clear();
    m_indexFieldNames.clear();
    SetOrder(std::move(keys));
}

void TDataSet::RebuildOrder()
{
    m_order.clear();
    if (m_orderKeys.isEmpty())
        return;
    const qsizetype count = m_store->RowCount;

    // Each key becomes a rank per stored row where it can: a text column ranks its distinct
    // texts once and hands each row the rank of its code, so that rows compare as integers.
    struct TPrepared {
        const TDataColumn *Column = nullptr;
        bool Descending = false;
        QList<quint32> Ranks; // per stored row, texts only
        quint32 MaxRank = 0;
    };
    QList<TPrepared> keys;
    for (const TSortKey &key : std::as_const(m_orderKeys)) {
        TPrepared prepared;
        prepared.Column = &Column(key.Field);
        prepared.Descending = key.Descending;
        if (prepared.Column->IsText()) {
            const TTextDictionary &dictionary = prepared.Column->Dictionary();
            // Worked example, ignoring case: codes 1 "b", 2 "a" and 3 "B" sort to a, b, B, so "a"
            // gets rank 1 and both "b" and "B" get rank 2. The null code 0 keeps rank 0 and
            // MaxRank is 2.
            QList<quint32> codes(dictionary.Count());
            std::iota(codes.begin(), codes.end(), 0u);
            // The null code 0 sorts first; the others by their texts.
            std::sort(codes.begin() + 1, codes.end(), [&](quint32 a, quint32 b) {
                return TextCompare::Compare(dictionary.Text(a), dictionary.Text(b), key.CaseInsensitive) < 0;
            });
            QList<quint32> rankOfCode(dictionary.Count(), 0);
            quint32 rank = 0;
            for (qsizetype i = 1; i < codes.size(); ++i) {
                if (i == 1 || TextCompare::Compare(dictionary.Text(codes.at(i - 1)), dictionary.Text(codes.at(i)),
                                                   key.CaseInsensitive) != 0)
                    ++rank;
                rankOfCode[codes.at(i)] = rank;
            }
            prepared.Ranks.resize(count);
            for (qsizetype row = 0; row < count; ++row)
                prepared.Ranks[row] = rankOfCode.at(prepared.Column->Code(row));
            prepared.MaxRank = rank;
        }
        keys.append(std::move(prepared));
    }

    m_order.resize(count);
    // Texts only, and their ranks and the row fit in 64 bits: each row becomes one integer (the
    // ranks, the first key highest, then the row, which keeps equal keys in arrival order).
    const int rowBits = std::bit_width(quint64(count));
    int bits = rowBits;
    bool ranked = count > 0;
    for (const TPrepared &key : std::as_const(keys)) {
        // Packing needs every key to be text; a numeric key has no ranks and sends the sort to the
        // comparator below.
        ranked = ranked && !key.Ranks.isEmpty();
        bits += std::bit_width(key.MaxRank);
    }
    if (ranked && bits <= 64) {
        std::vector<quint64> packed(static_cast<size_t>(count));
        for (qsizetype row = 0; row < count; ++row) {
            quint64 value = 0;
            for (const TPrepared &key : std::as_const(keys)) {
                const quint32 rank = key.Ranks.at(row);
                // Descending uses MaxRank minus the rank, so nulls, which have rank 0, sort last
                // when descending.
                value = (value << std::bit_width(key.MaxRank)) | (key.Descending ? key.MaxRank - rank : rank);
            }
            packed[size_t(row)] = (value << rowBits) | quint64(row);
        }
        std::sort(packed.begin(), packed.end());
        const quint64 rowMask = (quint64(1) << rowBits) - 1;
        for (qsizetype i = 0; i < count; ++i)
            m_order[i] = quint32(packed[size_t(i)] & rowMask);
        return;
    }
    std::iota(m_order.begin(), m_order.end(), 0u);
    const auto before = [&keys](quint32 a, quint32 b) {
        for (const TPrepared &key : keys) {
            int order = 0;
            if (!key.Ranks.isEmpty()) {
                const quint32 ra = key.Ranks.at(a);
                const quint32 rb = key.Ranks.at(b);
                order = ra == rb ? 0 : (ra < rb ? -1 : 1);
            } else {
                const bool nullA = key.Column->IsNull(a);
                const bool nullB = key.Column->IsNull(b);
                // Nulls sort before any number, and after all numbers when the key is descending.
                if (nullA || nullB) {
                    order = nullA == nullB ? 0 : (nullA ? -1 : 1);
                } else {
                    // Integer, Boolean and DateTime values compare as doubles.
                    const double va = key.Column->Number(a);
                    const double vb = key.Column->Number(b);
                    order = va == vb ? 0 : (va < vb ? -1 : 1);
                }
            }
            if (order != 0)
                return key.Descending ? order > 0 : order < 0;
        }
        // Equal keys keep the order of arrival.
        return a < b;
    };
    std::sort(m_order.begin(), m_order.end(), before);
}

void TDataSet::RebuildView()
{
    const bool ordered = !m_orderKeys.isEmpty();
    const bool filtering = m_evaluator != nullptr;
    m_view.clear();
    // With neither order nor filter the view list stays empty and positions equal stored rows.
    if (!ordered && !filtering) {
        m_viewAll = true;
        return;
    }
    m_viewAll = false;
    const qsizetype count = m_store->RowCount;
    if (!filtering) {
        m_view = m_order;
        return;
    }
    // Filtering walks the sorted order when there is one, so the view keeps the sort; the
    // evaluator must already be bound to the current columns.
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 stored = ordered ? m_order.at(i) : quint32(i);
        if (m_evaluator->Matches(stored))
            m_view.append(stored);
    }
}

// ---- links

void TDataSet::EnableControls()
{
    // Disables nest, and only the last enable sends one ActiveChanged to each link. An enable with
    // nothing disabled is ignored.
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0)
        NotifyActive();
}

void TDataSet::NotifyActive()
{
    if (ControlsDisabled())
        return;
    // Handlers run on a copy of the list and are checked against the live list, so a link detached
    // by an earlier handler is skipped; a link attached during the loop waits for the next
    // notification.
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->ActiveChanged();
}

void TDataSet::NotifyChanged()
{
    if (ControlsDisabled())
        return;
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->DataSetChanged();
}

void TDataSet::NotifyRecord(int row)
{
    if (ControlsDisabled())
        return;
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->RecordChanged(row);
}

void TDataSet::NotifyScrolled()
{
    if (ControlsDisabled())
        return;
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->DataSetScrolled();
}

TDataLink::~TDataLink()
{
    // A destroyed link leaves its dataset's list, so the dataset never calls it again.
    if (m_dataSet)
        m_dataSet->m_links.removeAll(this);
}

void TDataLink::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // A link belongs to at most one dataset; it is moved from the old list to the new one and told
    // of the change, even when it is being detached.
    if (m_dataSet)
        m_dataSet->m_links.removeAll(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->m_links.append(this);
    ActiveChanged();
}

bool TDataLink::Active() const
{
    return m_dataSet && m_dataSet->Active();
}

// ---- packets

QByteArray TDataSet::Data() const
{
    QList<QList<QVariant>> rows;
    rows.reserve(m_store->RowCount);
    // All stored rows go out in arrival order, whatever the view, order or filter shows.
    for (qsizetype row = 0; row < m_store->RowCount; ++row) {
        QList<QVariant> values;
        values.reserve(m_fields.size());
        for (int field = 0; field < FieldCount(); ++field)
            values.append(Column(field).Get(row));
        rows.append(std::move(values));
    }
    return TDataPacket::Encode(m_fields, rows);
}

// Replaces the fields and rows only; callers must rebind the filter and rebuild order and view
// afterwards.
void TDataSet::StoreRows(QList<TFieldDef> fields, const QList<QList<QVariant>> &rows)
{
    m_fields = std::move(fields);
    m_store = EmptyStorage(m_fields);
    Reserve(int(rows.size()));
    for (const QList<QVariant> &row : rows)
        AppendRecord(row.constData(), int(row.size()));
}

Result<void> TDataSet::SetData(const QByteArray &packet)
{
    auto decoded = TDataPacket::Decode(packet);
    // A packet that does not decode leaves the dataset unchanged.
    if (!decoded)
        return Failure(decoded.Error());
    StoreRows(std::move(decoded->Fields), decoded->Rows);
    m_changeCount = 0;
    m_active = true;
    // Every active ordering setting is dropped, while index definitions and filter text are kept.
    m_orderKeys.clear();
    m_indexName.clear();
    m_indexFieldNames.clear();
    m_sort.clear();
    (void)RebindFilterOrSwitchOff();
    RebuildOrder();
    RebuildView();
    First();
    NotifyActive();
    return Success();
}

Result<TDataSet> TDataSet::FromPacket(const QByteArray &packet)
{
    // A fresh dataset carries no links or settings, so its only state is the packet's fields and
    // rows.
    TDataSet dataSet;
    if (auto loaded = dataSet.SetData(packet); !loaded)
        return Failure(loaded.Error());
    return dataSet;
}
