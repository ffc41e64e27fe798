#pragma once

#include "TSqlDialect.h"

#include <QString>

// Makes the module's statements runnable on the shop's database, SQLite or PostgreSQL. The
// module writes SQL Server's dialect (or, when the host reports DB2 or ORACLE, that database's
// row cap); only these forms are rewritten, nothing else is guessed at:
//   SQLSERVER  leading "select [distinct] top N ..."            -> "select [distinct] ... limit N"
//   DB2        trailing "... fetch first N row(s) only"          -> "... limit N"
//   ORACLE     "select * from (<inner>) [alias] where rownum<=N" -> "<inner> limit N"
//   any type   the call IsNull(a, b)                             -> ifnull(a, b)      on SQLite
//                                                                -> COALESCE(a, b)    on PostgreSQL
//   any type   a Like 'pattern'                                  -> a ILIKE 'pattern' ESCAPE ''
//                                                                                     on PostgreSQL
// SQLite reads ISNULL as its own postfix operator, so a function of that name could never be
// called; ifnull is SQLite's built-in with the same meaning. The shop's other databases compare
// Like without regard to letter case and without an escape character, as SQLite's LIKE does;
// PostgreSQL's ILIKE with ESCAPE '' does the same (a pattern whose literal follows at once gets
// the ESCAPE). Quoted texts are left untouched.
class TStatementAdapter {
public:
    explicit TStatementAdapter(QString dbType = QStringLiteral("SQLSERVER"), TSqlDialect target = TSqlDialect::Sqlite);

    const QString &DbType() const { return m_dbType; }
    TSqlDialect Target() const { return m_target; }
    QString Translate(const QString &sql) const;

private:
    QString m_dbType;
    TSqlDialect m_target;
};
