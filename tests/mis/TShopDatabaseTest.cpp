/*
 * Tests the shop store itself: opening and upgrading a SQLite file, and the month tables and
 * indexes that a query or an open creates. They also cover the host's read-only query calls and
 * the column types their packets carry, and transactions that send their last statements with the
 * commit. Reconnection after a PostgreSQL connection is dropped is tested last. ShopDatabase tests
 * run on both stores, while the others use a host built without a store parameter or open a file
 * directly. The PostgreSQL test is skipped without a server.
 */
#include "THostCalls.h"

#include "mis/store/TBatchInsert.h"
#include "mis/store/TShopDatabase.h"
#include "mis/store/TShopTransaction.h"
#include "mis/store/TPgConnection.h"
#include "mis/store/TShopSchema.h"
#include "platform/data/TRecordset.h"
#include "platform/win/ZorvaHostContract.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What every store does alike.
class ShopDatabase : public TBothStoresTest {};

} // namespace

TEST(TShopDatabase, OpenCreatesTheSchemaOnceAndReportsEmptyUntilSeeded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shop.db"));
    {
        auto db = TShopDatabase::Open(path);
        ASSERT_TRUE(db) << db.Error().toStdString();
        // A fresh file has the schema but no rows, so IsEmpty holds until a row goes into
        // tbSysMsg.
        EXPECT_TRUE((*db)->IsEmpty());
        ASSERT_TRUE((*db)->Execute(QStringLiteral("INSERT INTO tbSysMsg (f_csmc,f_csz) VALUES ('dwlx','01')")));
    }
    // Reopening keeps that row: the schema is not created again over it.
    auto reopened = TShopDatabase::Open(path);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE((*reopened)->IsEmpty());
    auto mode = (*reopened)->Query(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode);
    // The journal mode read back after the reopen is wal.
    EXPECT_EQ(mode->Rows.at(0).at(0).toString(), QStringLiteral("wal"));
}

TEST(TShopDatabase, AFileThatIsNoDatabaseIsRefusedWithAMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file without a database header, so Open must fail and pass on the
    // database's own message.
    file.write(QByteArray(4096, 'x'));
    file.close();
    auto db = TShopDatabase::Open(path);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.Error().contains(QStringLiteral("not a database"))) << db.Error().toStdString();
}

TEST_P(ShopDatabase, ASelectCreatesTheMonthTablesItNamesButNotThePlaceholderMonth)
{
    TTestHost host(On({.Demo = false}));
    // Naming the five tables of a month that has none, in mixed case, creates them empty. The
    // month then appears among the existing months.
    auto rows = host.Database().QueryReadOnly(
        QStringLiteral("select count(*) from tb200411_YSKMXZB zb, tb200411_yskmxcb cb, TB200411_Ysfxmmx x,"
                       " tb200411_spddzb z, tb200411_spddcb c"));
    ASSERT_TRUE(rows) << rows.Error().toStdString();
    EXPECT_EQ(rows->Rows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(host.Database().ExistingMonths(), QStringList{QStringLiteral("200411")});

    // The placeholder month used in statement templates is never created, so a select on it fails
    // with each dialect's missing-table message.
    auto placeholder = host.Database().QueryReadOnly(QStringLiteral("select * from tb000000_yskmxzb"));
    ASSERT_FALSE(placeholder);
    const QString missing = GetParam() == TSqlDialect::Sqlite ? QStringLiteral("no such table")
                                                               : QStringLiteral("relation \"tb000000_yskmxzb\" does not exist");
    EXPECT_TRUE(placeholder.Error().contains(missing)) << placeholder.Error().toStdString();
}

TEST_P(ShopDatabase, QuerySqlRunsOnlyOneReadingStatement)
{
    TTestHost host(On());
    // Plain writes, a second statement after a select, a data-changing CTE, row locks, table
    // creation, a session setting and COPY must each be refused. The call is still dispatched and
    // returns a message.
    for (const char *sql : {"delete from tbzffs", "select 1; delete from tbzffs", "update tbzffs set f_zffsmc=''",
                            "drop table tbzffs", "with d as (delete from tbzffs returning *) select * from d",
                            "select * from tbzffs for update", "create table tbx as select * from tbzffs",
                            "set search_path to public", "copy tbzffs to stdout"}) {
        const THostReply reply = CallHost(host.Disp(), DISPID_QuerySql, {QString::fromUtf8(sql), QVariant()});
        EXPECT_TRUE(reply.Dispatched);
        EXPECT_FALSE(reply.Ok) << sql;
        EXPECT_FALSE(reply.Messages().isEmpty()) << sql;
    }
    // The table keeps its six rows and no tbx exists, so none of the refused statements ran even
    // in part.
    EXPECT_EQ(host.Select(QStringLiteral("select count(*) from tbzffs")), QStringList{QStringLiteral("6")});
    EXPECT_FALSE(host.Database().TableNames()->contains(QStringLiteral("tbx"), Qt::CaseInsensitive));
    // A query that changes the session's settings changes them only for itself; the connection
    // is fit for the next call after each refusal.
    (void)CallHost(host.Disp(), DISPID_QuerySql, {QStringLiteral("select set_config('search_path','pg_catalog',false)"), QVariant()});
    const THostReply after = CallHost(host.Disp(), DISPID_QuerySql, {QStringLiteral("select * from tbzffs"), QVariant()});
    ASSERT_TRUE(after.Ok) << after.Messages().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(Packet(after.Args.at(1)).RecordCount(), 6);
}

// SQLite counts these as reading statements, yet each changes the host's connection or a file:
// a transaction left open (no bill could be saved any more), another database file, switched-off
// checks.
TEST(SqliteShopDatabase, QuerySqlRefusesStatementsThatChangeTheConnectionOrFiles)
{
    TTestHost host;
    const QString other = QFileInfo(host.DatabasePath()).absolutePath() + QStringLiteral("/other.db");
    for (const QString &sql : {QStringLiteral("BEGIN"), QStringLiteral("begin immediate"), QStringLiteral("SAVEPOINT s"),
                               QStringLiteral("ATTACH DATABASE '%1' AS other").arg(other), QStringLiteral("PRAGMA foreign_keys=OFF"),
                               QStringLiteral("PRAGMA writable_schema=1"), QStringLiteral("PRAGMA query_only=1"),
                               QStringLiteral("REINDEX")}) {
        // Each statement goes through both query calls and is refused with the same single
        // message, which names the statement.
        for (const qint32 id : {DISPID_QuerySql, DISPID_QueryRecordset}) {
            const THostReply reply = CallHost(host.Disp(), id, {sql, QVariant()});
            EXPECT_FALSE(reply.Ok) << sql.toStdString();
            EXPECT_EQ(reply.Messages(), QStringList{QStringLiteral("只能执行一条查询语句：") + sql});
        }
    }
    // After the refusals no transaction is open, no other file exists and foreign keys are still
    // on. A bill with one item and a matching payment can still be saved.
    EXPECT_FALSE(host.Database().InTransaction());
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(host.Select(QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});
    const TBillBuilder bill = TBillBuilder(QStringLiteral("2101001")).Item(QStringLiteral("0001"), 10).Payment(QStringLiteral("01"), 10);
    const THostReply saved = BillUpdate(host.Disp(), 0, bill.Payments(), bill.Items());
    EXPECT_TRUE(saved.Ok) << saved.Messages().join(u';').toStdString();
}

TEST_P(ShopDatabase, AStatementTheStoreCannotRunIsAFailedCallWithTheDatabaseMessage)
{
    TTestHost host(On());
    const THostReply reply =
        CallHost(host.Disp(), DISPID_QuerySql, {QStringLiteral("select f_nosuch from tbcsda"), QVariant()});
    ASSERT_TRUE(reply.Dispatched);
    EXPECT_FALSE(reply.Ok);
    const QString message = GetParam() == TSqlDialect::Sqlite ? QStringLiteral("no such column: f_nosuch")
                                                               : QStringLiteral("column \"f_nosuch\" does not exist");
    EXPECT_EQ(reply.Messages(), QStringList{message});

    const THostReply recordset =
        CallHost(host.Disp(), DISPID_QueryRecordset, {QStringLiteral("selec 1"), QVariant()});
    EXPECT_FALSE(recordset.Ok);
    EXPECT_EQ(recordset.Messages().size(), 1);
}

TEST(TShopDatabase, PacketColumnsTakeTheDeclaredTypeElseTheFirstValueAndWidenWhenValuesDisagree)
{
    TTestHost host;
    // Row one comes from tbcsda and row two from literals. f_csbm and f_jb keep their declared
    // types. r starts as a real and then meets text, so it widens to String. An all-null column
    // falls back to String, and s ends as Float once 2.5 appears.
    const THostReply reply = CallHost(
        host.Disp(), DISPID_QuerySql,
        {QStringLiteral("select f_csbm, f_jb, 1.5 r, null n, sum(f_mj) s from tbcsda where f_csbm='2101001'"
                        " union all select 'x', 2, 'text', null, 2.5"),
         QVariant()});
    ASSERT_TRUE(reply.Ok) << reply.Messages().join(QLatin1Char(';')).toStdString();
    const TDataSet ds = Packet(reply.Args.at(1));
    ASSERT_EQ(ds.FieldCount(), 5);
    const QList<TFieldType> expected{TFieldType::String, TFieldType::Integer, TFieldType::String, TFieldType::String,
                                     TFieldType::Float};
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(int(ds.FieldDef(f).DataType), int(expected.at(f))) << ds.FieldDef(f).Name.toStdString();
        // No column carries a size.
        EXPECT_EQ(ds.FieldDef(f).Size, 0);
    }
    // The widened column holds the real as its text.
    EXPECT_EQ(ds.Value(0, 2).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(ds.Value(1, 4).toDouble(), 2.5);
}

// The host's recordsets are read straight into a dataset; whatever the values' order, the result
// must be the one the row-by-row reader settles on.
TEST_P(ShopDatabase, ResultsReadStraightIntoADatasetEqualTheRowReadersResults)
{
    TTestHost host(On());
    QStringList statements{
        QStringLiteral("select f_csbm, f_csmc, f_jb, f_mj, null n, f_jb > 1 b from tbcsda order by f_csbm"),
        QStringLiteral("select f_csbm from tbcsda where 1=0"),
    };
    // The mixed-type unions run only on SQLite, because PostgreSQL needs the columns of a union to
    // resolve to one type.
    if (GetParam() == TSqlDialect::Sqlite)
        statements += {
            // undeclared columns: nulls first, then integers meeting reals and texts
            QStringLiteral("select null a, 1 b, 2 c, null d union all select 5, 2.5, 'x', null"
                           " union all select null, 3, 9007199254740993, null"),
            // declared columns: an integer column meeting a text, a float column an integer
            QStringLiteral("select f_csbm, f_jb, f_mj from tbcsda union all select 'z', 'text', 1"),
        };
    for (const QString &sql : std::as_const(statements)) {
        SCOPED_TRACE(sql.toStdString());
        auto rows = host.Database().QueryReadOnly(sql);
        auto direct = host.Database().QueryReadOnlyDataSet(sql);
        ASSERT_TRUE(rows && direct) << rows.Error().toStdString() << direct.Error().toStdString();
        // The row reader's conversion is the reference; the direct reader must match its names,
        // types and every value.
        const TDataSet expected = rows->ToDataSet();
        ASSERT_EQ(direct->FieldCount(), expected.FieldCount());
        ASSERT_EQ(direct->RecordCount(), expected.RecordCount());
        for (int f = 0; f < expected.FieldCount(); ++f) {
            EXPECT_EQ(direct->FieldDef(f).Name, expected.FieldDef(f).Name);
            EXPECT_EQ(int(direct->FieldDef(f).DataType), int(expected.FieldDef(f).DataType)) << f;
            for (int r = 0; r < expected.RecordCount(); ++r)
                EXPECT_EQ(direct->Value(r, f), expected.Value(r, f)) << r << "," << f;
        }
    }
    // The direct reader refuses a write as well.
    EXPECT_FALSE(host.Database().QueryReadOnlyDataSet(QStringLiteral("delete from tbcsda")));
}

TEST_P(ShopDatabase, PacketColumnsTakeTheTypesOfTheStoresColumnsAndExpressions)
{
    TTestHost host(On());
    // The aggregates have no declared column, yet count gives Integer, a product with 1.5 gives
    // Float, and max of f_zfje gives Float. The cross join with the month's lines only multiplies
    // rows before grouping.
    const THostReply reply = CallHost(
        host.Disp(), DISPID_QuerySql,
        {QStringLiteral("select f_csbm, f_jb, count(*) c, sum(f_jb*1.5) s, max(f_zfje) z from tbcsda,"
                        " (select f_zfje from tb200503_yskmxcb) p where f_csbm='2101001' group by f_csbm, f_jb"),
         QVariant()});
    ASSERT_TRUE(reply.Ok) << reply.Messages().join(QLatin1Char(';')).toStdString();
    const TDataSet ds = Packet(reply.Args.at(1));
    ASSERT_EQ(ds.FieldCount(), 5);
    const QList<TFieldType> expected{TFieldType::String, TFieldType::Integer, TFieldType::Integer, TFieldType::Float,
                                     TFieldType::Float};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(int(ds.FieldDef(f).DataType), int(expected.at(f))) << ds.FieldDef(f).Name.toStdString();
    EXPECT_EQ(ds.Value(0, 0).toString(), QStringLiteral("2101001"));
    EXPECT_EQ(ds.Value(0, 1).toInt(), 3);
}

TEST_P(ShopDatabase, QueryRecordsetHandsBackARecordsetOfTheRows)
{
    TTestHost host(On());
    const THostReply reply = CallHost(host.Disp(), DISPID_QueryRecordset,
                                      {QStringLiteral("select f_zffsbm, f_zffsmc from tbzffs order by f_zffsbm"), QVariant()});
    ASSERT_TRUE(reply.Ok);
    const TRecordset recordset = reply.Args.at(1).value<TRecordset>();
    // The reply's second argument is a non-null recordset holding all six payment methods in code
    // order.
    ASSERT_FALSE(recordset.IsNull());
    EXPECT_EQ(recordset.Data().RecordCount(), 6);
    EXPECT_EQ(recordset.Data().Value(0, 1).toString(), QStringLiteral("现金"));
}

TEST(TShopDatabase, AnOlderShopFileGetsTheVoidAuditColumnsWhenOpened)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shop.db"));
    {
        auto db = TShopDatabase::Open(path);
        ASSERT_TRUE(db);
        // A month table as the first layout wrote it, with a bill in it.
        ASSERT_TRUE((*db)->Execute(QStringLiteral(
            "CREATE TABLE tb200501_Yskmxzb (f_djh TEXT NOT NULL, f_bmbm TEXT NOT NULL, f_sfbz TEXT NOT NULL DEFAULT '0',"
            " f_zdrq TEXT NOT NULL DEFAULT '', f_csbm TEXT NOT NULL DEFAULT '', f_zdrbm TEXT NOT NULL DEFAULT '',"
            " f_zdrmc TEXT NOT NULL DEFAULT '', f_bz TEXT NOT NULL DEFAULT '', f_trbz TEXT NOT NULL DEFAULT '0',"
            " PRIMARY KEY (f_djh, f_bmbm, f_sfbz), UNIQUE (f_djh))")));
        ASSERT_TRUE((*db)->Execute(QStringLiteral("INSERT INTO tb200501_Yskmxzb (f_djh,f_bmbm) VALUES ('0000000001','01')")));
        ASSERT_TRUE((*db)->Execute(QStringLiteral("PRAGMA user_version=1")));
    }
    auto reopened = TShopDatabase::Open(path);
    ASSERT_TRUE(reopened) << reopened.Error().toStdString();
    // Reopening adds the missing columns. The old row is kept with its new columns empty, and
    // user_version moves to the current schema version.
    auto rows = (*reopened)->Query(QStringLiteral("SELECT f_djh,f_trbz,f_zfrbm,f_zfrmc,f_zfsj FROM tb200501_Yskmxzb"));
    ASSERT_TRUE(rows) << rows.Error().toStdString();
    ASSERT_EQ(rows->Rows.size(), 1);
    EXPECT_EQ(rows->Rows.at(0).at(0).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(rows->Rows.at(0).at(2).toString(), QString());
    auto version = (*reopened)->Query(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->Rows.at(0).at(0).toInt(), TShopSchema::Version);
}

TEST_P(ShopDatabase, OpeningAShopGivesItsMonthsTheIndexesTheyLack)
{
    TTestHost host(On({.Demo = false}));
    TShopDatabase &db = host.Database();
    // Two months are created, then three of their secondary indexes and one month table are
    // dropped before the reopen.
    ASSERT_TRUE(db.EnsureMonthTables(QStringLiteral("200401")));
    ASSERT_TRUE(db.EnsureMonthTables(QStringLiteral("200402")));
    for (const char *name : {"tb200401_Yskmxzb_rq", "tb200401_Yskmxzb_bm", "tb200402_Ysfxmmx_cs"})
        ASSERT_TRUE(db.Execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(name))));
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE tb200402_spddcb")));

    auto reopened = TShopDatabase::Open(host.DatabasePath());
    ASSERT_TRUE(reopened) << reopened.Error().toStdString();
    auto names = (*reopened)->IndexNames();
    ASSERT_TRUE(names) << names.Error().toStdString();
    QStringList found;
    // Only the _bm, _rq and _cs indexes of the two months are compared, lower-cased so that the
    // case each store reports does not matter.
    static const QRegularExpression secondary(QStringLiteral("^tb2004\\d\\d_\\w+_(bm|rq|cs)$"));
    for (const QString &name : *names) {
        if (secondary.match(name.toLower()).hasMatch())
            found.append(name.toLower());
    }
    found.sort();
    // All six indexes, the three dropped ones included, exist after the reopen: ysfxmmx gets _cs,
    // and yskmxzb gets _bm and _rq.
    EXPECT_EQ(found, QStringList({"tb200401_ysfxmmx_cs", "tb200401_yskmxzb_bm", "tb200401_yskmxzb_rq", "tb200402_ysfxmmx_cs",
                                  "tb200402_yskmxzb_bm", "tb200402_yskmxzb_rq"}));
    // The dropped month table is back as well.
    auto lines = (*reopened)->Query(QStringLiteral("SELECT count(*) FROM tb200402_spddcb"));
    EXPECT_TRUE(lines) << lines.Error().toStdString();
}

// The last statements of a transaction go with its commit (in one round trip to a server): all
// of them or, when one fails, none of the transaction.
TEST_P(ShopDatabase, CommitWithStoresTheLastStatementsWithTheCommitOrNothingOfTheTransaction)
{
    TTestHost host(On({.Demo = false}));
    TShopDatabase &db = host.Database();
    const QString insert = QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES (?,?)");
    const QString count = QStringLiteral("SELECT count(*) FROM tbzffs");
    {
        TShopTransaction transaction(db);
        ASSERT_TRUE(transaction.Start());
        ASSERT_TRUE(db.Execute(insert, {QStringLiteral("01"), QStringLiteral("现金")}));
        // The second statement repeats key 01, which was already inserted inside the transaction.
        // CommitWith therefore fails and must also roll back the earlier Execute.
        auto failed = transaction.CommitWith({{insert, {QStringLiteral("02"), QStringLiteral("支票")}},
                                              {insert, {QStringLiteral("01"), QStringLiteral("又一个现金")}},
                                              {insert, {QStringLiteral("03"), QStringLiteral("信用卡")}}});
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.Error().isEmpty());
    }
    // Nothing of the failed transaction remains, and the transaction is closed.
    EXPECT_EQ(host.Select(count), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(db.InTransaction());

    // 300 rows of two columns are more than one INSERT takes.
    QList<QVariantList> rows;
    // Codes are zero-padded to three digits, M000 to M299, so each one is unique.
    for (int r = 0; r < 300; ++r)
        rows.append({QStringLiteral("M%1").arg(r, 3, 10, QLatin1Char('0')), QStringLiteral("方式%1").arg(r)});
    const QList<TSqlStatement> inserts =
        TBatchInsert::Statements(QStringLiteral("tbzffs"), {QStringLiteral("f_zffsbm"), QStringLiteral("f_zffsmc")}, rows);
    // TBatchInsert splits the 300 rows over two statements.
    EXPECT_EQ(inserts.size(), 2);
    {
        TShopTransaction transaction(db);
        ASSERT_TRUE(transaction.Start());
        ASSERT_TRUE(db.Execute(insert, {QStringLiteral("01"), QStringLiteral("现金")}));
        ASSERT_TRUE(transaction.CommitWith(inserts));
    }
    // 301 is one row from Execute plus 300 from the batch.
    EXPECT_EQ(host.Select(count), QStringList{QStringLiteral("301")});
    EXPECT_EQ(host.Select(QStringLiteral("SELECT f_zffsmc FROM tbzffs WHERE f_zffsbm='M299'")), QStringList{QStringLiteral("方式299")});
    EXPECT_FALSE(db.InTransaction());

    // A transaction that wrote nothing commits and rolls back as well.
    for (bool commit : {true, false}) {
        TShopTransaction transaction(db);
        ASSERT_TRUE(transaction.Start());
        EXPECT_TRUE(db.InTransaction());
        if (commit) {
            EXPECT_TRUE(transaction.Commit());
        }
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(host.Select(count), QStringList{QStringLiteral("301")});
}

TEST(TPgShopDatabase, ADroppedConnectionIsMadeAgainButNotInsideATransactionOnPostgreSQL)
{
    if (!TTestHost::CanRun(TSqlDialect::Postgres))
        GTEST_SKIP() << TPgScratchSchema::NoServer;
    TTestHost host({.Demo = false, .Store = TSqlDialect::Postgres});
    // A second connection to the same server is used to end the host's backend.
    auto server = TPgConnection::Open(host.DatabasePath());
    ASSERT_TRUE(server) << server.Error().toStdString();
    // Ends the server process behind the host's connection, found by its pid, as a dropped link
    // would.
    auto dropConnection = [&] {
        auto pid = host.Database().Query(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid) << pid.Error().toStdString();
        ASSERT_TRUE((*server)->Execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid->Rows.at(0).at(0)}));
    };

    dropConnection();
    // Outside a transaction, the query after the drop succeeds on a new connection.
    auto rows = host.Database().Query(QStringLiteral("SELECT count(*) FROM tbzffs"));
    ASSERT_TRUE(rows) << rows.Error().toStdString();
    EXPECT_EQ(rows->Rows.at(0).at(0).toInt(), 0);

    {
        TShopTransaction transaction(host.Database());
        ASSERT_TRUE(transaction.Start());
        ASSERT_TRUE(host.Database().Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('01','现金')")));
        dropConnection();
        // Inside a transaction there is no reconnect: the write fails, the commit fails, and the
        // first insert is lost with the transaction.
        EXPECT_FALSE(host.Database().Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('02','支票')")));
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM tbzffs")), QStringList{QStringLiteral("0")});

    // The same with the last statements sent with the commit: the transaction is gone.
    {
        TShopTransaction transaction(host.Database());
        ASSERT_TRUE(transaction.Start());
        ASSERT_TRUE(host.Database().Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('01','现金')")));
        dropConnection();
        EXPECT_FALSE(transaction.CommitWith({{QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('02','支票')"), {}}}));
    }
    EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM tbzffs")), QStringList{QStringLiteral("0")});

    // A connection dropped between transactions is made again for the next one, whose BEGIN
    // goes with its first statement.
    dropConnection();
    {
        TShopTransaction transaction(host.Database());
        // Start succeeds after a drop between transactions. The first insert then runs on a new
        // connection, so a drop after it fails the commit.
        ASSERT_TRUE(transaction.Start());
        auto inserted = host.Database().Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('01','现金')"));
        ASSERT_TRUE(inserted) << inserted.Error().toStdString();
        dropConnection();
        EXPECT_FALSE(transaction.Commit()) << "the first statement ran in the transaction that went";
    }
    // A whole transaction sent with its commit is not sent again: the server may have made it.
    dropConnection();
    {
        TShopTransaction transaction(host.Database());
        ASSERT_TRUE(transaction.Start());
        EXPECT_FALSE(transaction.CommitWith({{QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('02','支票')"), {}}}));
    }
    // None of the transactions above left a row.
    EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM tbzffs")), QStringList{QStringLiteral("0")});
}

// Each ShopDatabase test runs once for each store the test host offers.
INSTANTIATE_TEST_SUITE_P(Stores, ShopDatabase, TTestHost::BothStores(), TTestHost::StoreName);
