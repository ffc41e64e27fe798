#pragma once

#include "Result.h"
#include "TField.h"
#include "TFieldDef.h"
#include "TIndexDef.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <memory>
#include <optional>

class TDataColumn;
class TDataLink;
class TFilterEvaluator;
struct TDataStorage;

// Which platform dataset an instance stands in for. Both behave alike; callers that sort by an
// index (client) or by a sort text (recordset) ask which they hold.
enum class TDataSetKind { Client, Recordset };

// An in-memory table with a cursor: the client dataset loaded from host packets, the dataset
// over a recordset, and the print dataset. Field names are matched without regard to case.
// Values are converted to the field's type when written; a text longer than its field's width
// is cut at the last whole character within the width.
//
// Rows are stored by column with no object per cell (texts once per distinct value), so a
// result of a million rows stays close to the size of its values; copies share the storage
// until one of them writes.
//
// The rows a caller sees — RecordCount, RecNo, the cursor, Value(row, field) — are those that
// pass the filter, in the order of the current index or sort text. Storage keeps the order in
// which rows arrived; equal keys keep that order (the sort is stable). The filter and the
// order are worked out again when they change, when rows are loaded and when a row is posted;
// a value written with SetValue shows in place until the next Post.
class TDataSet {
public:
    TDataSet();
    explicit TDataSet(QList<TFieldDef> fields);
    // Copies take fields, rows, filter and order, never the links of the source.
    TDataSet(const TDataSet &other);
    TDataSet(TDataSet &&other) noexcept;
    TDataSet &operator=(const TDataSet &other);
    TDataSet &operator=(TDataSet &&other) noexcept;
    ~TDataSet();

    TDataSetKind Kind() const { return m_kind; }
    void SetKind(TDataSetKind kind) { m_kind = kind; }

    // Structure
    TFieldDef &AddField(const QString &name, TFieldType type, int size = 0);
    int FieldCount() const { return int(m_fields.size()); }
    const QList<TFieldDef> &FieldDefs() const { return m_fields; }
    TFieldDef &FieldDef(int index) { return m_fields[index]; }
    const TFieldDef &FieldDef(int index) const { return m_fields[index]; }
    int IndexOfField(const QString &name) const;
    TField Fields(int index) { return TField(this, index); }
    std::optional<TField> FindField(const QString &name);
    TField FieldByName(const QString &name); // raises EDatabaseError for an unknown name
    void Clear();                            // fields and rows
    void EmptyDataSet();                     // rows only

    // Open and closed. A dataset is open from its creation; Close drops the rows (fields,
    // filter and index definitions stay) and a closed dataset shows no rows. Open, LoadFrom and
    // SetData open it. Links hear of both.
    bool Active() const { return m_active; }
    void Open();
    void Close();

    // Takes the rows of source, as a dataset over a recordset receives them. A dataset with
    // fields keeps its own definitions (labels, tags, formats, widths) and takes each field's
    // values from the column of source with the same name (fails naming a field source lacks);
    // a dataset without fields takes source's. Columns of the same type are shared, not copied.
    // Opens the dataset; the filter stays, the sort text is cleared, the cursor is on the first
    // row.
    Result<void> LoadFrom(const TDataSet &source);

    // Rows and cursor, as seen through filter and order; RecNo counts from 1 and is 0 on an
    // empty dataset.
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return IsEmpty() ? 0 : m_cursor + 1; }
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Moves to the first row whose field equals value (texts compared case-insensitively).
    bool Locate(const QString &fieldName, const QVariant &value);

    // Values by row (from 0, in the order shown) and field.
    QVariant Value(int row, int field) const;
    bool IsNull(int row, int field) const;
    // The value as a grid shows it: floats with the field's display format.
    QString DisplayText(int row, int field) const;
    void SetValue(int row, int field, const QVariant &value);
    // Sum of a field over the rows shown; text that is no number counts 0.
    double Sum(int field) const;

    // Editing: Append adds an empty row and makes it current; values are written through
    // FieldByName(...).SetValue; Post ends the append, records it in the change log and works
    // filter and order out again (the cursor stays on the row when it still shows).
    void Append();
    void Post();
    void Delete();
    int ChangeCount() const { return m_changeCount; }
    void MergeChangeLog() { m_changeCount = 0; }

    // Bulk loading: Reserve room for rows, then AppendRecord one row of values in field order
    // (converted as by SetValue; missing values are null). No change log, no notifications;
    // call EndLoad once to show the rows.
    void Reserve(int rows);
    void AppendRecord(const QVariant *values, int count);
    void EndLoad();

    // The client-side filter. The text is parsed (TFilterExpression) and bound to the fields
    // when the filter is switched on or replaced while on; a text that cannot be used raises
    // EDatabaseError with a message naming its position, and leaves the filter as it was.
    const QString &Filter() const { return m_filter; }
    void SetFilter(const QString &text);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // Order. Three ways, each replacing the others: the named indexes of a client dataset
    // (AddIndex / IndexName; "customindex" is the one the result grid builds), a ';'-separated
    // field list (IndexFieldNames, case-sensitive ascending) and the sort text of a dataset over
    // a recordset ("f_zdrq ASC,f_djh DESC", case-insensitive). Empty: the order of arrival.
    // Unknown fields raise EDatabaseError.
    const QList<TIndexDef> &IndexDefs() const { return m_indexDefs; }
    void UpdateIndexDefs() {}
    void AddIndex(const QString &name, const QString &fields, int options = 0, const QString &descFields = QString());
    void DeleteIndex(const QString &name); // the current index: back to the order of arrival
    const QString &IndexName() const { return m_indexName; }
    void SetIndexName(const QString &name);
    const QString &IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);
    const QString &Sort() const { return m_sort; }
    void SetSort(const QString &sortText);

    // Links (grids) attached to this dataset. While controls are disabled the links hear
    // nothing; enabling them again sends one DataSetChanged.
    void DisableControls() { ++m_controlsDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    // Packets: Data() is the packet of all stored rows in the order of arrival, filter and
    // order aside; SetData replaces structure and rows.
    QByteArray Data() const;
    Result<void> SetData(const QByteArray &packet);
    static Result<TDataSet> FromPacket(const QByteArray &packet);

    QVariant ConvertForField(int field, const QVariant &value) const;

    // Storage, for the platform's evaluators and benchmarks: all rows regardless of filter, the
    // storage row of a shown row, a field's column and the bytes the rows occupy.
    int StoredRecordCount() const;
    int StoredRow(int row) const { return m_viewAll ? row : int(m_view.at(row)); }
    const TDataColumn &Column(int field) const;
    qsizetype StorageBytes() const;

private:
    friend class TField;
    friend class TDataSetBuilder;
    friend class TDataLink;
    struct TSortKey {
        int Field = 0;
        bool Descending = false;
        bool CaseInsensitive = false;
    };

    TDataColumn &WritableColumn(int field);
    QVariant CurrentValue(int field) const;
    void SetCurrentValue(int field, const QVariant &value);
    QVariant ConvertText(int field, const QString &text) const;
    void CopyFrom(const TDataSet &other);
    void StoreRows(QList<TFieldDef> fields, const QList<QList<QVariant>> &rows);
    QList<TSortKey> KeysOf(const QString &fields, bool caseInsensitive, const QString &descFields, bool allDescending) const;
    QList<TSortKey> SortTextKeys(const QString &sortText) const;
    void SetOrder(QList<TSortKey> keys);
    void RebuildOrder();
    void RebuildView();
    void RebindFilter(); // raises EDatabaseError
    // Rebinds after the rows or fields changed; a filter that no longer fits is switched off
    // and its message returned.
    QString RebindFilterOrSwitchOff();
    void SetCursor(int row);
    void NotifyActive();
    void NotifyChanged();
    void NotifyRecord(int row);
    void NotifyScrolled();

    QList<TFieldDef> m_fields;
    std::unique_ptr<TDataStorage> m_store;
    TDataSetKind m_kind = TDataSetKind::Client;
    bool m_active = true;

    // The rows shown: all stored rows in arrival order (m_viewAll), or the storage rows listed.
    bool m_viewAll = true;
    QList<quint32> m_view;
    QList<TSortKey> m_orderKeys;
    QList<quint32> m_order; // storage rows in key order; empty without keys

    QString m_filter;
    bool m_filtered = false;
    std::unique_ptr<TFilterEvaluator> m_evaluator;

    QList<TIndexDef> m_indexDefs;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_sort;

    int m_cursor = 0;
    bool m_eof = true;
    bool m_bof = true;
    int m_changeCount = 0;
    int m_controlsDisabled = 0;
    QList<TDataLink *> m_links;
};
