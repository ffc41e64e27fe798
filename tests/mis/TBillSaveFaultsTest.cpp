// Eight tills saving into one shop database while processes are killed (SIGKILL) at random
// moments: what the database holds afterwards must still be whole and true, in an SQLite file
// and on a PostgreSQL server (where a killed till is a client whose connection drops in the
// middle of its transaction).
#include "mis/store/TShopSchema.h"
#include "support/TBothStoresTest.h"
#include "support/TTestHost.h"
#include "support/TestPrinters.h"
#include "workers/TBillSaveWorkers.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const QStringList Months{QStringLiteral("200504"), QStringLiteral("200505")};
constexpr int Tills = 8;
constexpr int Kills = 48;
constexpr int Endless = 1000000; // bills a till would save if nobody killed it

// A bill a worker was told is stored.
struct TPromised {
    QString Month, Number, Remark;
};

class TBillSaveFaults : public TBothStoresTest {
protected:
    // What the tills open: the file, or the scratch schema with the tills' sessions named so
    // that the server's list of sessions tells whether any is left.
    static QString TillDatabase(const TTestHost &host)
    {
        if (host.Options().Store == TSqlDialect::Sqlite)
            return host.DatabasePath();
        return TPgScratchSchema::WithOption(host.DatabasePath(), QStringLiteral("application_name"), TillSessions(host));
    }
    static QString TillSessions(const TTestHost &host)
    {
        return host.Select(QStringLiteral("SELECT current_schema()")).value(0) + QStringLiteral("_tills");
    }

    // The store's own check that the database is sound, once every till is gone.
    static void ExpectSoundStore(const TTestHost &host)
    {
        if (host.Options().Store == TSqlDialect::Sqlite) {
            EXPECT_EQ(host.Select(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
            return;
        }
        // The server ends the session of a killed till when it finds the connection closed and
        // rolls its transaction back; none may stay behind holding locks or an open transaction.
        const QString sessions = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name=?");
        const QDeadlineTimer deadline(30000);
        while (host.Select(sessions, {TillSessions(host)}) != QStringList{QStringLiteral("0")} && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(host.Select(sessions, {TillSessions(host)}), QStringList{QStringLiteral("0")}) << "sessions of killed tills";
        EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM pg_prepared_xacts")), QStringList{QStringLiteral("0")});
        // Heap pages and indexes as amcheck verifies them: no corrupt tuple, every index's
        // structure sound and every row of a table in each of its indexes.
        if (!host.Database().Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"))) {
            std::cout << "amcheck is not available on this server: heap and index checks left out\n";
            return;
        }
        EXPECT_EQ(host.Select(QStringLiteral("SELECT c.relname, v.msg FROM pg_class c, verify_heapam(c.oid) v"
                                             " WHERE c.relnamespace=current_schema()::regnamespace AND c.relkind='r'")),
                  QStringList{});
        EXPECT_EQ(host.Select(QStringLiteral("SELECT count(bt_index_check(c.oid, true)) FROM pg_class c"
                                             " JOIN pg_am a ON a.oid=c.relam AND a.amname='btree'"
                                             " WHERE c.relnamespace=current_schema()::regnamespace AND c.relkind='i'")),
                  host.Select(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname=current_schema()")));
    }
};

} // namespace

TEST_P(TBillSaveFaults, KilledTillsLeaveNoPartialDuplicateOrLostBill)
{
    TTestHost host(On({.YearMonth = Months.first(), .Demo = false}));
    QTemporaryDir outputs;
    const TBillSaveWorkers workers(QStringLiteral(BILL_SAVE_WORKER), TillDatabase(host), Months, outputs.path());
    QRandomGenerator random(20050401);
    int started = 0;
    QList<TBillSaveWorkers::TRun> running, finished;
    for (int t = 0; t < Tills; ++t) {
        running.append(workers.Start(QString::number(started++), Endless));
        ASSERT_GT(running.last().Pid, 0) << BILL_SAVE_WORKER;
    }

    // Each kill waits until the chosen till has stored a bill since it started, so the kill
    // lands while it saves, at a random moment of its save loop; a new till takes its place.
    for (int k = 0; k < Kills; ++k) {
        const int victim = random.bounded(int(running.size()));
        const TBillSaveWorkers::TRun run = running.at(victim);
        while (TBillSaveWorkers::Lines(run.Output).isEmpty()) {
            ASSERT_TRUE(TBillSaveWorkers::Running(run))
                << "till " << run.Name.toStdString() << " ended by itself: "
                << TBillSaveWorkers::Lines(run.Errors).join(u'\n').toStdString();
            QThread::usleep(500);
        }
        QThread::usleep(random.bounded(20000));
        TBillSaveWorkers::Kill(run);
        finished.append(run);
        running[victim] = workers.Start(QString::number(started++), Endless);
        ASSERT_GT(running[victim].Pid, 0);
    }
    for (const TBillSaveWorkers::TRun &run : std::as_const(running)) {
        TBillSaveWorkers::Kill(run);
        finished.append(run);
    }

    ExpectSoundStore(host);
    auto tables = host.Database().TableNames();
    ASSERT_TRUE(tables) << tables.Error().toStdString();
    for (const QString &table : std::as_const(*tables))
        EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM %1").arg(table)).size(), 1) << table.toStdString();

    QList<TPromised> promised;
    QHash<QString, int> lastPromised; // worker -> highest bill index promised
    static const QRegularExpression line(QStringLiteral("^(\\d{6}) (\\d{10}) (W(\\d+)-(\\d+) p\\d i\\d)$"));
    for (const TBillSaveWorkers::TRun &run : std::as_const(finished)) {
        EXPECT_EQ(TBillSaveWorkers::Lines(run.Errors), QStringList{}) << "till " << run.Name.toStdString();
        for (const QString &text : TBillSaveWorkers::Lines(run.Output)) {
            const auto match = line.match(text);
            ASSERT_TRUE(match.hasMatch()) << text.toStdString();
            promised.append({match.captured(1), match.captured(2), match.captured(3)});
            lastPromised[match.captured(4)] = qMax(lastPromised.value(match.captured(4), -1), match.captured(5).toInt());
        }
    }
    ASSERT_GT(promised.size(), Kills) << "every killed till had stored a bill";

    int stored = 0;
    for (const QString &month : Months) {
        SCOPED_TRACE(month.toStdString());
        const QString zb = QStringLiteral("tb%1_Yskmxzb").arg(month), cb = QStringLiteral("tb%1_yskmxcb").arg(month),
                      mx = QStringLiteral("tb%1_Ysfxmmx").arg(month);
        // Numbers 1..n, each once: none skipped, none given twice; the month's counter at n (the
        // number a killed save took went back with its transaction).
        const QStringList numbers = host.Select(QStringLiteral("SELECT f_djh FROM %1 ORDER BY f_djh").arg(zb));
        for (int i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers.at(i), QString::number(i + 1).rightJustified(10, u'0'));
        EXPECT_EQ(host.Select(QStringLiteral("SELECT f_djh FROM %1 WHERE f_ny=?").arg(TShopSchema::NumberCounterTable), {month}),
                  QStringList{QString::number(numbers.size())});
        stored += int(numbers.size());
        // Every header with all its lines, as its remark counts them; every line with its header.
        const QStringList counted =
            host.Select(QStringLiteral("SELECT f_bz, 'p' || (SELECT count(*) FROM %2 cb WHERE cb.f_djh=zb.f_djh AND cb.f_bmbm=zb.f_bmbm)"
                                       " || ' i' || (SELECT count(*) FROM %3 mx WHERE mx.f_djh=zb.f_djh AND mx.f_bmbm=zb.f_bmbm)"
                                       " FROM %1 zb")
                            .arg(zb, cb, mx));
        EXPECT_EQ(counted.size(), numbers.size());
        for (const QString &bill : counted) {
            const QString remark = bill.section(u'|', 0, 0), lines = bill.section(u'|', 1);
            EXPECT_EQ(remark.section(u' ', 1), lines) << remark.toStdString();
        }
        for (const QString &lines : {cb, mx})
            EXPECT_EQ(host.Select(QStringLiteral("SELECT count(*) FROM %1 l WHERE NOT EXISTS"
                                                 " (SELECT 1 FROM %2 zb WHERE zb.f_djh=l.f_djh AND zb.f_bmbm=l.f_bmbm)")
                                      .arg(lines, zb)),
                      QStringList{QStringLiteral("0")});
        // No bill stored twice.
        EXPECT_EQ(host.Select(QStringLiteral("SELECT f_bz FROM %1 GROUP BY f_bz HAVING count(*) > 1").arg(zb)), QStringList{});
    }

    // Every bill a till was told is stored is there, under the number it was told.
    for (const TPromised &bill : std::as_const(promised)) {
        EXPECT_EQ(host.Select(QStringLiteral("SELECT f_bz FROM tb%1_Yskmxzb WHERE f_djh=?").arg(bill.Month), {bill.Number}),
                  QStringList{bill.Remark})
            << bill.Month.toStdString() << " " << bill.Number.toStdString();
    }
    // A till can be killed between the commit and its report, so a stored bill may be unreported:
    // at most one per till, and only the bill after the last one it reported.
    EXPECT_LE(stored - int(promised.size()), int(finished.size()));
    QStringList unreported;
    for (const QString &month : Months)
        unreported << host.Select(QStringLiteral("SELECT f_bz FROM tb%1_Yskmxzb").arg(month));
    for (const TPromised &bill : std::as_const(promised))
        unreported.removeOne(bill.Remark);
    for (const QString &remark : std::as_const(unreported)) {
        const auto match = QRegularExpression(QStringLiteral("^W(\\d+)-(\\d+) ")).match(remark);
        ASSERT_TRUE(match.hasMatch()) << remark.toStdString();
        EXPECT_EQ(match.captured(2).toInt(), lastPromised.value(match.captured(1), -1) + 1) << remark.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, TBillSaveFaults, TTestHost::BothStores(), TTestHost::StoreName);
