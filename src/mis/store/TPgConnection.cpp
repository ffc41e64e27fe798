/*
 * Wraps one libpq connection: statements are rewritten from question-mark placeholders to $N,
 * parameters are sent as UTF-8 texts, and results are read as text and converted by each column's
 * type oid. Exec runs one statement and Pipeline a batch through SendPipeline; when no transaction
 * was open, both make a dropped connection again once. When a transaction was open,
 * m_transactionLost is set and every statement fails until a ROLLBACK reaches Exec, which clears
 * the flag and reconnects. ReadOnly brackets a read with BEGIN READ ONLY and ROLLBACK.
 */
#include "TPgConnection.h"

#include "platform/data/TDataSetBuilder.h"

#include <libpq-fe.h>

#include <vector>

namespace {

// Built-in type oids (pg_type.h), the ones whose values are numbers.
enum : Oid { BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700, Float8Oid = 701,
             NumericOid = 1700 };

// Booleans count as integers; every other oid, dates and text included, stays a string in the
// server's text form.
TFieldType TypeOf(Oid type)
{
    switch (type) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
        return TFieldType::Integer;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return TFieldType::Float;
    default:
        return TFieldType::String;
    }
}

// A SQL NULL becomes an invalid QVariant. A boolean is read by its first character, "t" or "f"; a
// numeric is parsed into a double, so it keeps only double precision.
QVariant Value(const PGresult *result, int row, int column, TFieldType type)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char *text = PQgetvalue(result, row, column);
    if (PQftype(result, column) == BoolOid)
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    switch (type) {
    case TFieldType::Integer:
        return QVariant(QByteArray(text).toLongLong());
    case TFieldType::Float:
        return QVariant(QByteArray(text).toDouble());
    default:
        return QString::fromUtf8(text, PQgetlength(result, row, column));
    }
}

QByteArray ParameterText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

// The parameters as libpq takes them: texts, a null pointer for a null.
struct TParameterTexts {
    // Values is reserved first so that it never reallocates while Pointers takes each element's
    // data. Both must outlive the libpq call that is given Pointers.data(), where a null pointer
    // means SQL NULL.
    explicit TParameterTexts(const QVariantList &params)
    {
        Values.reserve(size_t(params.size()));
        for (const QVariant &param : params) {
            const bool isNull = !param.isValid() || param.isNull();
            Values.push_back(isNull ? QByteArray() : ParameterText(param));
            Pointers.push_back(isNull ? nullptr : Values.back().constData());
        }
    }
    std::vector<QByteArray> Values;
    std::vector<const char *> Pointers;
};

// Empty when there is no result or no primary message; callers then fall back to the connection's
// error.
QString ErrorOf(const PGresult *result)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return primary ? QString::fromUtf8(primary) : QString();
}

const char *const LostTransaction = "与数据库服务器的连接在事务中断开，事务已撤销。";

// Replaces libpq's default notice processor, which prints notices to stderr.
void IgnoreNotice(void *, const char *) {}

} // namespace

// The whole conninfo goes in as dbname with expand_dbname set, so libpq expands a keyword string
// or URI in its place. client_encoding follows it, and for a repeated keyword libpq keeps the last
// value, so UTF8 overrides any encoding in conninfo.
Result<std::unique_ptr<TPgConnection>> TPgConnection::Open(const QString &conninfo)
{
    // The client encoding goes with the connection's parameters, so that a reset keeps it.
    const QByteArray dbname = conninfo.toUtf8();
    const char *const keywords[] = {"dbname", "client_encoding", nullptr};
    const char *const values[] = {dbname.constData(), "UTF8", nullptr};
    // Owned before the checks, so a connection that fails to open is still finished by the
    // destructor.
    std::unique_ptr<TPgConnection> connection(new TPgConnection(PQconnectdbParams(keywords, values, 1)));
    if (!connection->m_conn)
        return Failure(QStringLiteral("无法连接数据库服务器：内存不足"));
    if (PQstatus(connection->m_conn) != CONNECTION_OK)
        return Failure(QStringLiteral("无法连接数据库服务器：%1").arg(connection->ConnectionError()));
    PQsetNoticeProcessor(connection->m_conn, IgnoreNotice, nullptr);
    return connection;
}

TPgConnection::~TPgConnection()
{
    PQfinish(m_conn);
}

QString TPgConnection::ConnectionError() const
{
    return QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
}

// A dropped connection reports an unknown state, which is none of these three, so it counts as
// inside a transaction only through m_transactionLost.
bool TPgConnection::InTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return m_transactionLost || status == PQTRANS_ACTIVE || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool TPgConnection::TransactionFailed() const
{
    return m_transactionLost || PQtransactionStatus(m_conn) == PQTRANS_INERROR;
}

// A bare "?" takes the next number of its own count, which ignores explicit numbers: "a=? AND
// b='?' AND c=?3 AND d=?" becomes "a=$1 AND b='?' AND c=$3 AND d=$2".
QString TPgConnection::NumberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar(); // a doubled quote reopens at once on the next character
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
            continue;
        }
        if (c != u'?') {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        out.append(u'$');
        out.append(end > i + 1 ? sql.mid(i + 1, end - i - 1) : QString::number(++next));
        // The loop's increment then lands on the first character after the digits.
        i = end - 1;
    }
    return out;
}

void TPgConnection::Reset()
{
    PQreset(m_conn);
    // A connection dropped in the middle of a pipeline may still be marked as in one.
    if (PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF)
        (void)PQexitPipelineMode(m_conn);
}

Result<std::shared_ptr<pg_result>> TPgConnection::Exec(const QString &sql, const QVariantList &params)
{
    const QByteArray text = NumberedPlaceholders(sql).toUtf8();
    const TParameterTexts values(params);
    if (m_transactionLost) {
        // The transaction went with the connection: only its rollback is answered, by making
        // the connection again.
        if (sql.trimmed().compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) != 0)
            return Failure(QString::fromUtf8(LostTransaction));
        // Cleared even if the reconnection fails: the next statement then meets a bad connection
        // outside a transaction, and the connection is made again there.
        m_transactionLost = false;
        Reset();
        return std::shared_ptr<pg_result>();
    }
    // Read before running, because after a drop libpq no longer tells whether a transaction was
    // open.
    const bool inTransaction = InTransaction();
    // No parameter types are given, so the server infers them; parameters and rows are text. A
    // null result from libpq is treated below as a fatal error.
    auto run = [&] {
        return std::shared_ptr<pg_result>(PQexecParams(m_conn, text.constData(), int(params.size()), nullptr,
                                                       values.Pointers.data(), nullptr, nullptr, 0),
                                          PQclear);
    };
    std::shared_ptr<pg_result> result = run();
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    // A connection the server or the network dropped is made again once, and the statement run
    // again, unless it belonged to a transaction, which went with the connection.
    if (status == PGRES_FATAL_ERROR && PQstatus(m_conn) == CONNECTION_BAD) {
        if (inTransaction) {
            // This statement fails below with its own error; later ones fail with LostTransaction.
            m_transactionLost = true;
        } else {
            Reset();
            if (PQstatus(m_conn) == CONNECTION_OK) {
                result = run();
                status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
            }
        }
    }
    // Anything other than rows or a completed command fails, including an empty statement or COPY.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const QString error = ErrorOf(result.get());
        return Failure(error.isEmpty() ? ConnectionError() : error);
    }
    return result;
}

Result<std::shared_ptr<pg_result>> TPgConnection::SendPipeline(const QList<TSqlStatement> &statements)
{
    if (PQenterPipelineMode(m_conn) != 1)
        return Failure(ConnectionError());
    QString failure;
    int sent = 0;
    for (const TSqlStatement &statement : statements) {
        const QByteArray text = NumberedPlaceholders(statement.Sql).toUtf8();
        const TParameterTexts values(statement.Params);
        if (PQsendQueryParams(m_conn, text.constData(), int(statement.Params.size()), nullptr, values.Pointers.data(),
                              nullptr, nullptr, 0)
            != 1) {
            failure = ConnectionError();
            break;
        }
        ++sent;
    }
    if (PQpipelineSync(m_conn) != 1 && failure.isEmpty())
        failure = ConnectionError();
    // Each statement's results end with a null, the pipeline with its sync point; after a
    // failure the server answers the statements it skipped as aborted.
    std::shared_ptr<pg_result> last;
    // Each statement's results end with a null; more nulls than statements sent means no sync is
    // coming, so the loop stops instead of waiting.
    int ended = 0;
    for (;;) {
        PGresult *raw = PQgetResult(m_conn);
        if (!raw) {
            if (PQstatus(m_conn) == CONNECTION_BAD || ++ended > sent)
                break;
            continue;
        }
        std::shared_ptr<pg_result> result(raw, PQclear);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            last = result;
        else if (status != PGRES_PIPELINE_ABORTED && failure.isEmpty())
            failure = ErrorOf(raw).isEmpty() ? QString::fromUtf8(PQresStatus(status)) : ErrorOf(raw);
    }
    if (PQstatus(m_conn) == CONNECTION_BAD && failure.isEmpty())
        failure = ConnectionError();
    // Pipeline mode can be left only after every result has been read; on a dropped connection,
    // Reset leaves it.
    if (PQstatus(m_conn) != CONNECTION_BAD && PQexitPipelineMode(m_conn) != 1 && failure.isEmpty())
        failure = ConnectionError();
    if (!failure.isEmpty())
        return Failure(failure);
    // A send that failed with an empty connection error is still reported as a failure.
    if (sent < int(statements.size()))
        return Failure(ConnectionError());
    return last;
}

// Even a ROLLBACK is refused here; only Exec clears the flag.
Result<TQueryResult> TPgConnection::Pipeline(const QList<TSqlStatement> &statements)
{
    if (m_transactionLost)
        return Failure(QString::fromUtf8(LostTransaction));
    const bool inTransaction = InTransaction();
    // For example, {INSERT, COMMIT} is not sent again after a drop, but {BEGIN, INSERT} is, as
    // long as no transaction was open before it.
    const bool commits = !statements.isEmpty()
                         && statements.last().Sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
    auto answered = SendPipeline(statements);
    // As for one statement: a dropped connection is made again and the statements sent again,
    // unless a transaction was open before them, which went with the connection, or they end
    // with a COMMIT, which the server may have made before the connection went (the next
    // statement makes the connection again).
    if (!answered && PQstatus(m_conn) == CONNECTION_BAD) {
        if (inTransaction) {
            m_transactionLost = true;
        } else if (!commits) {
            Reset();
            if (PQstatus(m_conn) == CONNECTION_OK)
                answered = SendPipeline(statements);
        }
    }
    if (!answered)
        return Failure(answered.Error().isEmpty() ? ConnectionError() : answered.Error());
    return Rows(answered->get());
}

Result<TQueryResult> TPgConnection::Query(const QString &sql, const QVariantList &params)
{
    auto executed = Exec(sql, params);
    if (!executed)
        return Failure(executed.Error());
    return Rows(executed->get());
}

// A null result, from the lost transaction's ROLLBACK or an empty pipeline, gives no columns and
// no rows.
TQueryResult TPgConnection::Rows(const PGresult *result)
{
    TQueryResult rows;
    if (!result)
        return rows;
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c) {
        TFieldDef def;
        def.Name = QString::fromUtf8(PQfname(result, c));
        def.DataType = TypeOf(PQftype(result, c));
        rows.Columns.append(def);
    }
    const int count = PQntuples(result);
    rows.Rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(Value(result, r, c, rows.Columns.at(c).DataType));
        rows.Rows.append(row);
    }
    return rows;
}

// libpq lists every option it knows, most without a value, so only options with a non-empty value
// are kept; a string it cannot parse is returned as given.
QString TPgConnection::WithoutPassword(const QString &conninfo)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return conninfo;
    }
    QStringList parts;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (option->val && *option->val && qstrcmp(option->keyword, "password") != 0)
            parts.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)));
    }
    PQconninfoFree(options);
    return parts.join(QLatin1Char(' '));
}

// Any rows are dropped.
Result<void> TPgConnection::Execute(const QString &sql, const QVariantList &params)
{
    auto done = Query(sql, params);
    if (!done)
        return Failure(done.Error());
    return Success();
}

// Refused inside a transaction: there BEGIN would only raise a notice, and the closing ROLLBACK
// would undo the caller's work.
template <typename TRead>
auto TPgConnection::ReadOnly(const QString &sql, TRead read) -> decltype(read())
{
    if (InTransaction())
        return Failure(QStringLiteral("只读查询不能在写事务中执行：%1").arg(sql.trimmed()));
    if (auto begun = Execute(QStringLiteral("BEGIN READ ONLY")); !begun)
        return Failure(begun.Error());
    auto rows = read();
    // Rolled back, not committed: whatever the statement changed of the session's settings
    // (set_config) goes with it.
    (void)Execute(QStringLiteral("ROLLBACK"));
    // The read's result is returned whatever the rollback gives; a failed read leaves the
    // transaction in error, and ROLLBACK still ends it.
    return rows;
}

Result<TQueryResult> TPgConnection::QueryReadOnly(const QString &sql)
{
    return ReadOnly(sql, [&] { return Query(sql); });
}

// The server's text of each cell goes into the dataset's columns as it is converted.
Result<TDataSet> TPgConnection::QueryReadOnlyDataSet(const QString &sql)
{
    // The builder takes cells row by row, one per column in order, so a null still adds a cell; no
    // QVariant is made for each cell.
    return ReadOnly(sql, [&]() -> Result<TDataSet> {
        auto executed = Exec(sql, {});
        if (!executed)
            return Failure(executed.Error());
        const PGresult *result = executed->get();
        if (!result)
            return TDataSet();
        const int columns = PQnfields(result);
        QList<TFieldDef> fields;
        for (int c = 0; c < columns; ++c) {
            TFieldDef def;
            def.Name = QString::fromUtf8(PQfname(result, c));
            def.DataType = TypeOf(PQftype(result, c));
            fields.append(def);
        }
        TDataSetBuilder rows(fields);
        const int count = PQntuples(result);
        rows.Reserve(count);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, r, c)) {
                    rows.AddNull();
                    continue;
                }
                const QByteArrayView text(PQgetvalue(result, r, c), PQgetlength(result, r, c));
                if (PQftype(result, c) == BoolOid)
                    rows.AddInteger(text.startsWith('t') ? 1 : 0);
                else if (fields.at(c).DataType == TFieldType::Integer)
                    rows.AddInteger(text.toLongLong());
                else if (fields.at(c).DataType == TFieldType::Float)
                    rows.AddFloat(text.toDouble());
                else
                    rows.AddUtf8(text);
            }
        }
        return rows.Take();
    });
}
