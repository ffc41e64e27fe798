/*
 * Copies a whole shop database from the SQLite store to a PostgreSQL scratch schema and back
 * again. Dump compares every table at each step. CopyShop must refuse an empty source or a target
 * that already holds data, and must leave the target unchanged when it does. Dump reads the base
 * tables plus each existing month's tables, so a copy with a month missing or extra differs.
 * TemplateNames and BillQuery then run host calls over each copy, and each test is skipped when no
 * PostgreSQL server is reachable.
 */
#include "THostCalls.h"

#include "mis/store/ShopCopy.h"
#include "mis/store/TShopSchema.h"
#include "mis/store/TemplateStore.h"
#include "platform/data/NumberText.h"
#include "platform/win/ZorvaHostContract.h"
#include "workers/TPgScratchSchema.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every table of the shop: per table its rows, cells "|"-joined in column-name order (the
// stores' rowid left out), sorted.
QMap<QString, QStringList> Dump(TShopDatabase &db)
{
    // Column order and the rowid column differ between stores, so cells are keyed by lower-cased
    // name in a QMap, which iterates in key order. Doubles go through FloatToStr so both stores
    // print them alike, and sorting the lines removes row order.
    QMap<QString, QStringList> dump;
    QStringList tables = TShopSchema::BaseTables();
    for (const QString &month : db.ExistingMonths()) {
        for (const QString &suffix : TShopSchema::MonthSuffixes())
            tables.append(TShopSchema::MonthTable(month, suffix));
    }
    for (const QString &table : tables) {
        auto rows = db.Query(QStringLiteral("SELECT * FROM %1").arg(table));
        // A table that cannot be read fails the test, but the dump goes on with the remaining
        // tables.
        EXPECT_TRUE(rows) << table.toStdString() << ": " << rows.Error().toStdString();
        if (!rows)
            continue;
        QMap<QString, int> columns;
        for (int c = 0; c < rows->Columns.size(); ++c) {
            if (rows->Columns.at(c).Name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
                columns.insert(rows->Columns.at(c).Name.toLower(), c);
        }
        QStringList lines;
        for (const auto &row : rows->Rows) {
            QStringList cells;
            for (int c : columns) {
                const QVariant &cell = row.at(c);
                cells.append(cell.typeId() == QMetaType::Double ? FloatToStr(cell.toDouble()) : cell.toString());
            }
            lines.append(cells.join(QLatin1Char('|')));
        }
        lines.sort();
        dump.insert(table.toLower(), lines);
    }
    return dump;
}

// Returns the template names stored for one report, in the order the host hands them back.
QStringList TemplateNames(IRudoDisp *host)
{
    const THostReply reply = CallHost(host, DISPID_GetReportTemplates, {QStringLiteral("预收款单"), QVariant()});
    EXPECT_TRUE(reply.Ok);
    TDataSet ds = Packet(reply.Args.at(1));
    QStringList names;
    for (int row = 0; row < ds.RecordCount(); ++row)
        names.append(ds.Value(row, 0).toString());
    return names;
}

} // namespace

TEST(ShopCopy, ASQLiteShopGoesToPostgreSQLAndBackWithTheSameRows)
{
    // The scratch schema exists only when a server is reachable; without it the test is skipped.
    const auto schema = TPgScratchSchema::Create();
    if (!schema)
        GTEST_SKIP() << TPgScratchSchema::NoServer;
    TTestHost shop;
    // A template stored after the demo's one: the copies keep the order.
    ASSERT_TRUE(ImportTemplate(shop.Database(), QStringLiteral("预收款单"), QStringLiteral("0简易格式"), "AB"));
    const QMap<QString, QStringList> original = Dump(shop.Database());
    // These checks make sure the demo data is present, so a copy that lost everything could not
    // pass by comparing two empty dumps.
    ASSERT_GT(original.value(QStringLiteral("tbcsda")).size(), 2000);
    ASSERT_EQ(original.value(QStringLiteral("tb200503_yskmxzb")).size(), 10);

    auto server = TShopDatabase::Open(schema->ConnInfo());
    ASSERT_TRUE(server) << server.Error().toStdString();
    auto there = CopyShop(shop.Database(), **server);
    ASSERT_TRUE(there) << there.Error().toStdString();
    // Three months of tables are expected besides the base tables: the months the demo holds.
    EXPECT_EQ(there->Tables, TShopSchema::BaseTables().size() + 3 * TShopSchema::MonthSuffixes().size());
    EXPECT_EQ(Dump(**server), original);

    QTemporaryDir folder;
    auto file = TShopDatabase::Open(folder.filePath(QStringLiteral("back.db")));
    ASSERT_TRUE(file) << file.Error().toStdString();
    auto back = CopyShop(**server, **file);
    ASSERT_TRUE(back) << back.Error().toStdString();
    // The copy back writes as many rows as the copy there.
    EXPECT_EQ(back->Rows, there->Rows);
    EXPECT_EQ(Dump(**file), original);

    // Both copies answer the host's calls as the original does: templates in stored order, the
    // next bill number of the month.
    for (TShopDatabase *copy : {server->get(), file->get()}) {
        TRudoDispPtr host(new TMisHostService(*copy, THostSettings{QStringLiteral("SQLSERVER"), QStringLiteral("200503"), {}}));
        EXPECT_EQ(TemplateNames(host.Get()), TemplateNames(shop.Disp()));
        EXPECT_EQ(BillQuery(host.Get(), 0, {QStringLiteral("200503")}).Args.value(1),
                  BillQuery(shop.Disp(), 0, {QStringLiteral("200503")}).Args.value(1));
    }
}

TEST(ShopCopy, RefusesATargetThatHoldsAShopAndASourceThatHoldsNone)
{
    const auto schema = TPgScratchSchema::Create();
    if (!schema)
        GTEST_SKIP() << TPgScratchSchema::NoServer;
    TTestHost shop;
    TTestHost other({.Demo = false});
    other.Execute(QStringLiteral("INSERT INTO tbzffs (f_zffsbm,f_zffsmc) VALUES ('09','其他')"));

    auto server = TShopDatabase::Open(schema->ConnInfo());
    ASSERT_TRUE(server) << server.Error().toStdString();
    // The fresh schema holds no shop, so copying from it is refused with a message.
    const auto empty = CopyShop(**server, shop.Database());
    ASSERT_FALSE(empty);
    EXPECT_FALSE(empty.Error().isEmpty());

    ASSERT_TRUE(CopyShop(shop.Database(), **server));
    const QMap<QString, QStringList> copied = Dump(**server);
    // Into a shop already there, or into a database with a single payment method: refused, and
    // nothing changes.
    for (TShopDatabase *target : {server->get(), &other.Database()}) {
        const QMap<QString, QStringList> before = Dump(*target);
        const auto refused = CopyShop(shop.Database(), *target);
        ASSERT_FALSE(refused);
        // The message names the target's path, and the dumps taken before and after show the
        // refusal wrote nothing.
        EXPECT_TRUE(refused.Error().contains(target->Path())) << refused.Error().toStdString();
        EXPECT_EQ(Dump(*target), before);
    }
    EXPECT_EQ(Dump(**server), copied);
}
