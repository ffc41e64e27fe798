/*
 * Builds multi-row INSERT statements holding up to 500 bound values each. TBatchInsert collects
 * rows in one flat value list and writes it when a batch is full or on Finish. Statements builds
 * the same SQL for rows given all at once.
 */
#include "TBatchInsert.h"

namespace {

// Values per statement: far below both stores' limits on bound parameters.
constexpr int ValuesPerStatement = 500;

int RowsPerStatement(const QStringList &columns)
{
    // Rows per statement: 500 / 11 columns gives 45 rows (495 values); more than 500 columns still
    // gives 1 row, and no columns gives 500.
    return qMax(1, ValuesPerStatement / int(qMax<qsizetype>(1, columns.size())));
}

QString InsertSql(const QString &table, const QStringList &columns, qsizetype rows)
{
    // One "(?,…,?)" group per row: 2 columns and 3 rows give "INSERT INTO t (a,b) VALUES
    // (?,?),(?,?),(?,?)".
    const QString oneRow = QLatin1Char('(') + QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(QLatin1Char(','))
                           + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, columns.join(QLatin1Char(',')), QStringList(QList<QString>(rows, oneRow)).join(QLatin1Char(',')));
}

} // namespace

QList<TSqlStatement> TBatchInsert::Statements(const QString &table, const QStringList &columns,
                                              const QList<QVariantList> &rows)
{
    QList<TSqlStatement> statements;
    const int perStatement = RowsPerStatement(columns);
    // The last statement takes whatever rows remain, e.g. 100 rows at 45 per statement give 45, 45
    // and 10.
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        const qsizetype count = qMin<qsizetype>(perStatement, rows.size() - first);
        TSqlStatement statement{InsertSql(table, columns, count), {}};
        for (qsizetype r = first; r < first + count; ++r)
            statement.Params += rows.at(r);
        statements.append(statement);
    }
    return statements;
}

TBatchInsert::TBatchInsert(TShopDatabase &db, QString table, QStringList columns)
    : m_db(db), m_table(std::move(table)), m_columns(std::move(columns)),
      m_rowsPerStatement(RowsPerStatement(m_columns))
{
}

Result<void> TBatchInsert::Add(const QVariantList &row)
{
    if (!m_failure.isEmpty())
        return Failure(m_failure);
    if (row.size() != m_columns.size())
        return Failure(m_failure = QStringLiteral("%1：一行有%2个值，应为%3个").arg(m_table).arg(row.size()).arg(m_columns.size()));
    m_pending += row;
    ++m_rows;
    // m_pending is flat, so the batch is full once it holds rows × columns values.
    if (m_pending.size() >= m_rowsPerStatement * m_columns.size())
        return Flush();
    return Success();
}

Result<void> TBatchInsert::Finish()
{
    if (!m_failure.isEmpty())
        return Failure(m_failure);
    return Flush();
}

Result<void> TBatchInsert::Flush()
{
    if (m_pending.isEmpty())
        return Success();
    // The row count is derived from the flat list, which Add keeps a whole multiple of the column
    // count.
    auto done = m_db.Execute(InsertSql(m_table, m_columns, m_pending.size() / m_columns.size()), m_pending);
    // Cleared before the result is checked, so values from a failed statement are dropped rather
    // than sent again.
    m_pending.clear();
    if (!done)
        return Failure(m_failure = QStringLiteral("%1：%2").arg(m_table, done.Error()));
    return Success();
}
