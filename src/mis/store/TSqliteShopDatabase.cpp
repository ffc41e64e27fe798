#include "TSqliteShopDatabase.h"

#include "platform/data/TDataSetBuilder.h"

#include <sqlite3.h>

namespace {

// Milliseconds a locked file is retried before a call fails with SQLITE_BUSY.
constexpr int BusyTimeoutMs = 15000;

// INT is tested first, so "BIGINT" and even "FLOATING POINT" give Integer; "DOUBLE PRECISION" or
// "NUMERIC(10,2)" give Float; "VARCHAR(20)" gives String.
TFieldType DeclaredType(const char *declared)
{
    const QString type = QString::fromUtf8(declared).toUpper();
    if (type.contains(QLatin1String("INT")))
        return TFieldType::Integer;
    for (const char *real : {"REAL", "FLOA", "DOUB", "NUM", "DEC"}) {
        if (type.contains(QLatin1String(real)))
            return TFieldType::Float;
    }
    return TFieldType::String;
}

// Converts a cell by the storage class it holds in this row, not by the declared type; NULL gives
// an invalid QVariant. Text and blobs are copied by their byte count.
QVariant ColumnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return {};
    }
}

// Null and invalid values bind as NULL, bool and the integer types as 64-bit integers, and
// anything unlisted as the UTF-8 of toString(). SQLITE_TRANSIENT makes SQLite copy the bytes,
// which is needed because the local QByteArray dies when Bind returns.
int Bind(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// The result's columns with their declared types (text where none is declared), and which of
// them have one.
QList<TFieldDef> ColumnsOf(sqlite3_stmt *stmt, QList<bool> &declared)
{
    QList<TFieldDef> columns;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        TFieldDef def;
        def.Name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // sqlite3_column_decltype gives no type for an expression such as count(*), so such a
        // column starts as String and its values settle it.
        const char *declaredType = sqlite3_column_decltype(stmt, c);
        def.DataType = declaredType ? DeclaredType(declaredType) : TFieldType::String;
        declared.append(declaredType != nullptr);
        columns.append(def);
    }
    return columns;
}

// The column types of a finished result (see TQueryResult).
void SettleColumnTypes(QList<TFieldDef> &columns, const QList<bool> &declared, const QList<QList<QVariant>> &rows)
{
    // An undeclared column takes the type of its first non-null cell. After that, any text or blob
    // cell makes a column String; otherwise any real makes an Integer column Float. Example:
    // undeclared cells NULL, 1, 2.5 give Integer, then Float; a declared INTEGER column holding
    // 'abc' becomes String; an all-NULL undeclared column stays String.
    for (int c = 0; c < columns.size(); ++c) {
        bool typed = declared.at(c);
        bool anyText = false;
        bool anyReal = false;
        for (const auto &row : rows) {
            const QVariant &cell = row.at(c);
            if (cell.isNull())
                continue;
            const bool isReal = cell.typeId() == QMetaType::Double;
            const bool isInteger = cell.typeId() == QMetaType::LongLong;
            if (!typed) {
                columns[c].DataType = isInteger ? TFieldType::Integer : isReal ? TFieldType::Float : TFieldType::String;
                typed = true;
            }
            anyText = anyText || (!isReal && !isInteger);
            anyReal = anyReal || isReal;
        }
        TFieldType &type = columns[c].DataType;
        if (type != TFieldType::String && anyText)
            type = TFieldType::String;
        else if (type == TFieldType::Integer && anyReal)
            type = TFieldType::Float;
    }
}

// What a statement of the module may do: read tables and call functions. SQLite counts BEGIN,
// SAVEPOINT, ATTACH and many PRAGMAs as reading statements too, yet they would leave the host's
// connection in a transaction, open other files or switch its checks off.
int OnlyReading(void *, int action, const char *, const char *, const char *, const char *)
{
    // Called for each action while a statement compiles; returning SQLITE_DENY makes
    // sqlite3_prepare_v2 fail with SQLITE_AUTH. SQLITE_RECURSIVE covers WITH RECURSIVE.
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Judges the tail left after the first statement, and a null tail counts as empty: "select 1; "
// passes, "select 1; select 2" fails.
bool OnlyBlanksOrSemicolons(const char *text)
{
    for (; text && *text; ++text) {
        if (*text != ';' && !QChar::isSpace(uchar(*text)))
            return false;
    }
    return true;
}

} // namespace

TSqliteShopDatabase::TSqliteShopDatabase(sqlite3 *handle, QString path) : TShopDatabase(std::move(path)), m_db(handle) {}

TSqliteShopDatabase::~TSqliteShopDatabase()
{
    // sqlite3_close_v2 does nothing on a null handle.
    sqlite3_close_v2(m_db);
}

Result<std::unique_ptr<TSqliteShopDatabase>> TSqliteShopDatabase::Open(const QString &path)
{
    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 usually returns a handle even when it fails, so the object is built first.
    // LastError can then read that handle's message, and the destructor closes it on every early
    // return.
    std::unique_ptr<TSqliteShopDatabase> db(new TSqliteShopDatabase(handle, path));
    if (opened != SQLITE_OK)
        return Failure(QStringLiteral("无法打开数据库 %1：%2").arg(path, db->LastError()));
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        if (auto done = db->Query(QString::fromLatin1(pragma)); !done)
            return Failure(QStringLiteral("无法打开数据库 %1：%2").arg(path, done.Error()));
    }
    if (auto created = db->CreateSchema(); !created)
        return Failure(QStringLiteral("无法建立数据库结构 %1：%2").arg(path, created.Error()));
    return db;
}

Result<int> TSqliteShopDatabase::StoredSchemaVersion()
{
    auto version = Query(QStringLiteral("PRAGMA user_version"));
    if (!version)
        return Failure(version.Error());
    // A new file's user_version is 0, and an empty result also gives 0 through the value()
    // defaults.
    return version->Rows.value(0).value(0).toInt();
}

Result<void> TSqliteShopDatabase::StoreSchemaVersion(int version)
{
    return Execute(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

QString TSqliteShopDatabase::LastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

bool TSqliteShopDatabase::InTransaction() const
{
    // Autocommit is off from BEGIN until COMMIT or ROLLBACK, so 0 means a transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

Result<void> TSqliteShopDatabase::BeginSnapshot()
{
    // A deferred BEGIN locks nothing until the first read; in WAL mode all reads after that share
    // one snapshot until the transaction ends.
    return Execute(QStringLiteral("BEGIN"));
}

Result<void> TSqliteShopDatabase::BeginWrite()
{
    return Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Result<TQueryResult> TSqliteShopDatabase::Run(const QString &sql, const QVariantList &params)
{
    return Statement(sql, params, false);
}

Result<TQueryResult> TSqliteShopDatabase::RunReadOnly(const QString &sql)
{
    return Statement(sql, {}, true);
}

Result<QStringList> TSqliteShopDatabase::TableNames()
{
    // SQLite's LIKE ignores ASCII case, so every name starting with sqlite, such as
    // sqlite_sequence, is left out.
    auto tables = Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
    if (!tables)
        return Failure(tables.Error());
    QStringList names;
    for (const auto &row : tables->Rows)
        names.append(row.at(0).toString());
    return names;
}

Result<TSqliteShopDatabase::TStatementPtr> TSqliteShopDatabase::Prepare(const QString &sql, const QVariantList &params,
                                                                        bool readOnly)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    const auto refusal = [&sql] { return QStringLiteral("只能执行一条查询语句：%1").arg(sql.trimmed()); };
    // The authorizer acts only while a statement compiles. It is set just around
    // sqlite3_prepare_v2 and cleared before any return, so later statements on the connection run
    // unchecked.
    if (readOnly)
        sqlite3_set_authorizer(m_db, OnlyReading, nullptr);
    const int status = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &prepared, &tail);
    TStatementPtr stmt(prepared, &sqlite3_finalize);
    if (readOnly)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (status == SQLITE_AUTH)
        return Failure(refusal());
    if (status != SQLITE_OK)
        return Failure(LastError());
    // Text made only of blanks or comments compiles to no statement, yet still returns SQLITE_OK.
    if (!stmt)
        return Failure(QStringLiteral("没有可执行的语句"));
    // prepare compiles only the first statement, so anything other than blanks or semicolons after
    // it is refused rather than ignored; sqlite3_stmt_readonly double-checks the authorizer.
    if (readOnly && (!sqlite3_stmt_readonly(stmt.get()) || !OnlyBlanksOrSemicolons(tail)))
        return Failure(refusal());
    // Parameters count from 1. One too many fails with SQLITE_RANGE, and any left unbound stay
    // NULL.
    for (int i = 0; i < params.size(); ++i) {
        if (Bind(stmt.get(), i + 1, params.at(i)) != SQLITE_OK)
            return Failure(LastError());
    }
    return stmt;
}

Result<TQueryResult> TSqliteShopDatabase::Statement(const QString &sql, const QVariantList &params, bool readOnly)
{
    auto prepared = Prepare(sql, params, readOnly);
    if (!prepared)
        return Failure(prepared.Error());
    sqlite3_stmt *stmt = prepared->get();

    TQueryResult result;
    QList<bool> declared;
    const int columnCount = sqlite3_column_count(stmt);
    result.Columns = ColumnsOf(stmt, declared);
    // Any step result other than a row or done, such as busy or a constraint error, fails the call
    // and drops the rows read so far.
    for (;;) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            return Failure(LastError());
        QList<QVariant> row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row.append(ColumnValue(stmt, c));
        result.Rows.append(row);
    }
    // Types settle only after the last row, since any row can widen a column.
    SettleColumnTypes(result.Columns, declared, result.Rows);
    return result;
}

// The rows go from SQLite's row buffer into the dataset's columns cell by cell; the column types
// settle as TQueryResult describes while they arrive (TDataSetBuilder widens a column).
Result<TDataSet> TSqliteShopDatabase::RunReadOnlyDataSet(const QString &sql)
{
    auto prepared = Prepare(sql, {}, true);
    if (!prepared)
        return Failure(prepared.Error());
    sqlite3_stmt *stmt = prepared->get();

    QList<bool> declared;
    const int columnCount = sqlite3_column_count(stmt);
    QList<TFieldDef> fields = ColumnsOf(stmt, declared);
    TDataSetBuilder rows(std::move(fields), std::move(declared));
    for (;;) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            return Failure(LastError());
        // Each row adds exactly columnCount cells in column order; a blob goes in as UTF-8 text,
        // like a text cell.
        for (int c = 0; c < columnCount; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                rows.AddInteger(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                rows.AddFloat(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                rows.AddUtf8(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                            sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_BLOB:
                rows.AddUtf8(QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                            sqlite3_column_bytes(stmt, c)));
                break;
            default:
                rows.AddNull();
                break;
            }
        }
    }
    return rows.Take();
}

Result<QStringList> TSqliteShopDatabase::IndexNames()
{
    // There is no name filter, so SQLite's automatic sqlite_autoindex_ indexes for primary keys
    // and UNIQUE constraints are listed too.
    auto indexes = Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
    if (!indexes)
        return Failure(indexes.Error());
    QStringList names;
    for (const auto &row : indexes->Rows)
        names.append(row.at(0).toString());
    return names;
}
