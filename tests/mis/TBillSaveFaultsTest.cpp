// Eight tills saving into one shop database while processes are killed (SIGKILL) at random
// moments: what the database holds afterwards must still be whole and true.
#include "support/TTestHost.h"
#include "support/TestPrinters.h"
#include "workers/TBillSaveWorkers.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QStringList Months{QStringLiteral("200504"), QStringLiteral("200505")};
constexpr int Tills = 8;
constexpr int Kills = 48;
constexpr int Endless = 1000000; // bills a till would save if nobody killed it

// A bill a worker was told is stored.
struct TPromised {
    QString Month, Number, Remark;
};

} // namespace

TEST(TBillSaveFaults, KilledTillsLeaveNoPartialDuplicateOrLostBill)
{
    TTestHost host({.YearMonth = Months.first(), .Demo = false});
    const TBillSaveWorkers workers(QStringLiteral(BILL_SAVE_WORKER), host.DatabasePath(), Months,
                                   QFileInfo(host.DatabasePath()).absolutePath());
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

    EXPECT_EQ(host.Select(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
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
        // Numbers 1..n, each once: none skipped, none given twice.
        const QStringList numbers = host.Select(QStringLiteral("select f_djh from %1 order by f_djh").arg(zb));
        for (int i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers.at(i), QString::number(i + 1).rightJustified(10, u'0'));
        stored += int(numbers.size());
        // Every header with all its lines, as its remark counts them; every line with its header.
        EXPECT_EQ(host.Select(QStringLiteral("select f_djh || ' ' || f_bz from %1 zb where"
                                             " 'p' || (select count(*) from %2 cb where cb.f_djh=zb.f_djh and cb.f_bmbm=zb.f_bmbm)"
                                             " || ' i' || (select count(*) from %3 mx where mx.f_djh=zb.f_djh and mx.f_bmbm=zb.f_bmbm)"
                                             " <> substr(f_bz, instr(f_bz, ' ') + 1)")
                                  .arg(zb, cb, mx)),
                  QStringList{});
        for (const QString &lines : {cb, mx})
            EXPECT_EQ(host.Select(QStringLiteral("select count(*) from %1 l where not exists"
                                                 " (select 1 from %2 zb where zb.f_djh=l.f_djh and zb.f_bmbm=l.f_bmbm)")
                                      .arg(lines, zb)),
                      QStringList{QStringLiteral("0")});
        // No bill stored twice.
        EXPECT_EQ(host.Select(QStringLiteral("select f_bz from %1 group by f_bz having count(*) > 1").arg(zb)), QStringList{});
    }

    // Every bill a till was told is stored is there, under the number it was told.
    for (const TPromised &bill : std::as_const(promised)) {
        EXPECT_EQ(host.Select(QStringLiteral("select f_bz from tb%1_Yskmxzb where f_djh=?").arg(bill.Month), {bill.Number}),
                  QStringList{bill.Remark})
            << bill.Month.toStdString() << " " << bill.Number.toStdString();
    }
    // A till can be killed between the commit and its report, so a stored bill may be unreported:
    // at most one per till, and only the bill after the last one it reported.
    EXPECT_LE(stored - int(promised.size()), int(finished.size()));
    QStringList unreported;
    for (const QString &month : Months)
        unreported << host.Select(QStringLiteral("select f_bz from tb%1_Yskmxzb").arg(month));
    for (const TPromised &bill : std::as_const(promised))
        unreported.removeOne(bill.Remark);
    for (const QString &remark : std::as_const(unreported)) {
        const auto match = QRegularExpression(QStringLiteral("^W(\\d+)-(\\d+) ")).match(remark);
        ASSERT_TRUE(match.hasMatch()) << remark.toStdString();
        EXPECT_EQ(match.captured(2).toInt(), lastPromised.value(match.captured(1), -1) + 1) << remark.toStdString();
    }
}
