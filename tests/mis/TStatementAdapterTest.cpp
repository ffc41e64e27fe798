#include "mis/store/TPgConnection.h"
#include "mis/store/TShopDatabase.h"
#include "mis/store/TStatementAdapter.h"
#include "workers/TPgScratchSchema.h"
#include "support/TestPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TAdapterCase {
    const char *DbType;
    const char *Sql;
    const char *Sqlite;   // the statement run on SQLite
    const char *Postgres; // the statement run on PostgreSQL
    const char *Rows;     // on both stores over the fixture below, rows ";"-separated, cells "|"; null: not run
};

// Partners p and a plain table t, the same on both stores. Mnemonics are upper case, as the
// shop keeps them; one name holds a backslash, one mnemonic an underscore.
const char *const Fixture[] = {
    "CREATE TABLE p (f_csbm TEXT, f_csmc TEXT, f_zjf TEXT, f_cslx TEXT)",
    "INSERT INTO p VALUES ('2101001','北京华联商贸有限公司','BJHLSMYXGS','1'), ('2101002','北京恒信商贸有限公司','BJHXSMYXGS','1'),"
    " ('2101003','北京华联百货商店','BJHLBHSD','1'), ('1101001','北京华联贸易有限公司','BJHLMYYXGS','0'),"
    " ('2101004','A\\B 商店','A_B','1'), ('2101005','AXB 商店','AXB','1')",
    "CREATE TABLE t (a TEXT, b TEXT, c INTEGER)",
    "INSERT INTO t VALUES ('x', NULL, 1), (NULL, 'y', 2), ('z', 'w', 3)",
};

const TAdapterCase Cases[] = {
    // SQL Server's leading TOP becomes a trailing LIMIT, after ORDER BY and trailing blanks.
    {"SQLSERVER", "Select top 2 f_csbm,f_csmc from p where (f_cslx='1') and  f_csmc Like '%华联%' order by f_csbm ",
     "Select f_csbm,f_csmc from p where (f_cslx='1') and  f_csmc Like '%华联%' order by f_csbm limit 2",
     "Select f_csbm,f_csmc from p where (f_cslx='1') and  f_csmc ILIKE '%华联%' ESCAPE '' order by f_csbm limit 2",
     "2101001|北京华联商贸有限公司;2101003|北京华联百货商店"},
    {"SQLSERVER", "  SELECT TOP 1 * FROM t order by c;", "  SELECT * FROM t order by c limit 1",
     "  SELECT * FROM t order by c limit 1", "x||1"},
    {"SQLSERVER", "select distinct top (3) f_cslx from p order by f_cslx",
     "select distinct f_cslx from p order by f_cslx limit 3", "select distinct f_cslx from p order by f_cslx limit 3", "0;1"},
    // Only the leading form: a column called top, TOP inside a subquery, TOP n PERCENT stay.
    {"SQLSERVER", "select top from t", "select top from t", "select top from t", nullptr},
    {"SQLSERVER", "select * from (select top 2 f_djh from t) x", "select * from (select top 2 f_djh from t) x",
     "select * from (select top 2 f_djh from t) x", nullptr},
    {"SQLSERVER", "select top 10 percent f_djh from t", "select top 10 percent f_djh from t",
     "select top 10 percent f_djh from t", nullptr},
    {"SQLSERVER", "select topx from t", "select topx from t", "select topx from t", nullptr},
    // IsNull for every type, never inside quotes or as part of a longer name.
    {"SQLSERVER", "Select IsNull(Max(f_csbm),'0') f_djh From p Where f_cslx = '9' ",
     "Select ifnull(Max(f_csbm),'0') f_djh From p Where f_cslx = '9' ",
     "Select COALESCE(Max(f_csbm),'0') f_djh From p Where f_cslx = '9' ", "0"},
    {"DB2", "select ISNULL (b, 'IsNull(x)') from t order by c", "select ifnull (b, 'IsNull(x)') from t order by c",
     "select COALESCE (b, 'IsNull(x)') from t order by c", "IsNull(x);y;w"},
    {"DB2", "select myisnull(b) from t", "select myisnull(b) from t", "select myisnull(b) from t", nullptr},
    {"ORACLE", "select 'it''s IsNull(' , IsNull(c,0) from t where c=1", "select 'it''s IsNull(' , ifnull(c,0) from t where c=1",
     "select 'it''s IsNull(' , COALESCE(c,0) from t where c=1", "it's IsNull(|1"},
    // Like ignores letter case on both: a mnemonic typed in small letters finds its partner.
    {"DB2", "Select f_csbm from p where (f_cslx='1') and  f_zjf Like '%bjhl%' order by f_csbm fetch first 1000 row only",
     "Select f_csbm from p where (f_cslx='1') and  f_zjf Like '%bjhl%' order by f_csbm limit 1000",
     "Select f_csbm from p where (f_cslx='1') and  f_zjf ILIKE '%bjhl%' ESCAPE '' order by f_csbm limit 1000",
     "2101001;2101003"},
    // A backslash is a plain character, "_" and "%" stay wildcards; Like inside quotes, in a
    // longer name or before something other than a quoted pattern is left as it is.
    {"SQLSERVER", "select f_csbm from p where f_csmc Like '%A\\B%'", "select f_csbm from p where f_csmc Like '%A\\B%'",
     "select f_csbm from p where f_csmc ILIKE '%A\\B%' ESCAPE ''", "2101004"},
    {"SQLSERVER", "select f_csbm from p where f_zjf like 'a_b' order by 1", "select f_csbm from p where f_zjf like 'a_b' order by 1",
     "select f_csbm from p where f_zjf ILIKE 'a_b' ESCAPE '' order by 1", "2101004;2101005"},
    // A pattern with an escape character of its own keeps it: "!_" is an underscore.
    {"SQLSERVER", "select f_csbm from p where f_zjf Like 'a!_b' ESCAPE '!' order by 1",
     "select f_csbm from p where f_zjf Like 'a!_b' ESCAPE '!' order by 1",
     "select f_csbm from p where f_zjf ILIKE 'a!_b' ESCAPE '!' order by 1", "2101004"},
    {"SQLSERVER", "select 'Like', f_like from t where a NOT LIKE b",
     "select 'Like', f_like from t where a NOT LIKE b", "select 'Like', f_like from t where a NOT ILIKE b", nullptr},
    // DB2's row cap, singular or plural, at the end only.
    {"DB2", "select * from t order by c FETCH FIRST 2 ROWS ONLY ; ", "select * from t order by c limit 2",
     "select * from t order by c limit 2", "x||1;|y|2"},
    {"DB2", "select top 5 * from t", "select top 5 * from t", "select top 5 * from t", nullptr},
    // ORACLE's outer rownum cap unwraps the ordered inner select.
    {"ORACLE", "Select * from (Select f_csbm from p where f_zjf Like 'bjh%' order by f_csbm desc ) where rownum<=2",
     "Select f_csbm from p where f_zjf Like 'bjh%' order by f_csbm desc limit 2",
     "Select f_csbm from p where f_zjf ILIKE 'bjh%' ESCAPE '' order by f_csbm desc limit 2", "2101003;2101002"},
    {"ORACLE", "select * from ( select a from (select a, c from t) x order by c desc ) y where rownum <= 1",
     "select a from (select a, c from t) x order by c desc limit 1",
     "select a from (select a, c from t) x order by c desc limit 1", "z"},
    {"ORACLE", "select * from t where rownum<=5", "select * from t where rownum<=5", "select * from t where rownum<=5", nullptr},
    // An unknown type gets only IsNull and Like.
    {"INFORMIX", "select top 1 IsNull(a,1) from t", "select top 1 ifnull(a,1) from t", "select top 1 COALESCE(a,1) from t",
     nullptr},
};

class TStatementAdapterCase : public testing::TestWithParam<TAdapterCase> {};

QString RowsText(const TQueryResult &result)
{
    QStringList rows;
    for (const auto &row : result.Rows) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells.append(cell.toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char(';'));
}

using TRunner = std::function<Result<TQueryResult>(const QString &)>;

// Runs every case that has rows through the adapter of the store's dialect.
void RunCases(TSqlDialect dialect, const TRunner &run)
{
    for (const char *statement : Fixture)
        ASSERT_TRUE(run(QString::fromUtf8(statement))) << statement;
    for (const TAdapterCase &c : Cases) {
        if (!c.Rows)
            continue;
        const QString sql = TStatementAdapter(QString::fromUtf8(c.DbType), dialect).Translate(QString::fromUtf8(c.Sql));
        auto rows = run(sql);
        ASSERT_TRUE(rows) << sql.toStdString() << ": " << rows.Error().toStdString();
        EXPECT_EQ(RowsText(*rows), QString::fromUtf8(c.Rows)) << sql.toStdString();
    }
}

} // namespace

TEST_P(TStatementAdapterCase, TranslatesOnlyTheKnownFormsForEachStore)
{
    const TAdapterCase &c = GetParam();
    const QString type = QString::fromUtf8(c.DbType);
    EXPECT_EQ(TStatementAdapter(type).Translate(QString::fromUtf8(c.Sql)), QString::fromUtf8(c.Sqlite));
    EXPECT_EQ(TStatementAdapter(type, TSqlDialect::Postgres).Translate(QString::fromUtf8(c.Sql)),
              QString::fromUtf8(c.Postgres));
}

INSTANTIATE_TEST_SUITE_P(Dialects, TStatementAdapterCase, testing::ValuesIn(Cases));

TEST(TStatementAdapter, TypeIsMatchedWithoutRegardToCaseOrBlanks)
{
    EXPECT_EQ(TStatementAdapter(QStringLiteral(" db2 ")).Translate(QStringLiteral("select a from t fetch first 2 rows only")),
              QStringLiteral("select a from t limit 2"));
}

TEST(TStatementAdapter, TheCasesGiveTheSameRowsOnSQLite)
{
    QTemporaryDir folder;
    auto db = TShopDatabase::Open(folder.filePath(QStringLiteral("shop.db")));
    ASSERT_TRUE(db) << db.Error().toStdString();
    RunCases(TSqlDialect::Sqlite, [&](const QString &sql) { return (*db)->Query(sql); });
}

TEST(TStatementAdapter, TheCasesGiveTheSameRowsOnPostgreSQL)
{
    const auto schema = TPgScratchSchema::Create();
    if (!schema)
        GTEST_SKIP() << TPgScratchSchema::NoServer;
    auto connection = TPgConnection::Open(schema->ConnInfo());
    ASSERT_TRUE(connection) << connection.Error().toStdString();
    RunCases(TSqlDialect::Postgres, [&](const QString &sql) { return (*connection)->Query(sql); });
}
