// Tills saving bills into one shop database at once: each is a bill_save_worker process with
// its own connection, saving through the host's automation object. Bills per second over all
// tills (the clock runs from the first start to the last exit, process start included), with
// the check that no bill number was given twice or skipped. One till is the baseline.
#include "mis/store/TShopDatabase.h"
#include "workers/TBillSaveWorkers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int BillsPerRun = 4000;
const QStringList Month{QStringLiteral("200503")};

void ConcurrentSave(benchmark::State &state)
{
    const int tills = int(state.range(0));
    double bills = 0;
    double duplicates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("shop.db"));
        {
            auto db = TShopDatabase::Open(path);
            if (!db || !(*db)->EnsureMonthTables(Month.first())) {
                state.SkipWithError("cannot create the shop database");
                return;
            }
        }
        const TBillSaveWorkers workers(QStringLiteral(BILL_SAVE_WORKER), path, Month, folder.path());
        QList<TBillSaveWorkers::TRun> runs;
        state.ResumeTiming();
        for (int t = 0; t < tills; ++t)
            runs.append(workers.Start(QString::number(t), BillsPerRun / tills));
        bool allSaved = true;
        for (const TBillSaveWorkers::TRun &run : std::as_const(runs))
            allSaved = TBillSaveWorkers::Wait(run) == 0 && allSaved;
        state.PauseTiming();
        if (!allSaved) {
            state.SkipWithError("a till could not save its bills");
            return;
        }
        auto db = TShopDatabase::Open(path);
        auto counted = (*db)->Query(QStringLiteral("SELECT count(*), count(DISTINCT f_djh), min(f_djh), max(f_djh) FROM tb200503_Yskmxzb"));
        const auto row = counted->Rows.value(0);
        const qint64 stored = row.value(0).toLongLong();
        duplicates += double(stored - row.value(1).toLongLong());
        if (stored != BillsPerRun / tills * tills || row.value(2).toLongLong() != 1 || row.value(3).toLongLong() != stored) {
            state.SkipWithError("bills lost or numbers skipped");
            return;
        }
        bills += double(stored);
        state.ResumeTiming();
    }
    state.counters["bills_per_second"] = benchmark::Counter(bills, benchmark::Counter::kIsRate);
    state.counters["duplicate_numbers"] = duplicates;
}
BENCHMARK(ConcurrentSave)->ArgName("tills")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
