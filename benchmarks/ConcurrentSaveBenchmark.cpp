// Tills saving bills into one shop database at once: each is a bill_save_worker process with
// its own connection, saving through the host's automation object, into an SQLite file or into
// a schema on a PostgreSQL server (HALVERN_TEST_POSTGRES; scripts/concurrency-benchmark starts a
// throw-away one). Bills per second over all tills (the clock runs from the first start to the
// last exit, process start and connecting included), with the check that no bill number was
// given twice or skipped. One till is the baseline of each store.
#include "mis/store/TShopDatabase.h"
#include "workers/TBillSaveWorkers.h"
#include "workers/TPgScratchSchema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BillsPerRun = 4000;
const QStringList Month{QStringLiteral("200503")};

// A new, empty shop for one run: a file in a temporary folder, or a scratch schema on the server.
class TEmptyShop {
public:
    explicit TEmptyShop(TSqlDialect store)
    {
        if (store == TSqlDialect::Sqlite) {
            m_location = m_folder.filePath(QStringLiteral("shop.db"));
        } else {
            const QString server = qEnvironmentVariable("HALVERN_TEST_POSTGRES");
            if (server.isEmpty()) {
                m_error = QStringLiteral("HALVERN_TEST_POSTGRES is not set (scripts/concurrency-benchmark starts a server)");
                return;
            }
            m_schema = TPgScratchSchema::Create(server);
            m_error = m_schema->Error();
            m_location = m_schema->ConnInfo();
        }
        if (!m_error.isEmpty())
            return;
        auto db = TShopDatabase::Open(m_location);
        if (!db)
            m_error = db.Error();
        else if (auto made = (*db)->EnsureMonthTables(Month.first()); !made)
            m_error = made.Error();
    }

    const QString &Location() const { return m_location; }
    QString Folder() const { return m_folder.path(); }
    const QString &Error() const { return m_error; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TPgScratchSchema> m_schema;
    QString m_location;
    QString m_error;
};

void Skip(benchmark::State &state, const QString &reason)
{
    state.SkipWithError(reason.toUtf8().constData()); // the message is copied
}

void ConcurrentSave(benchmark::State &state, TSqlDialect store)
{
    const int tills = int(state.range(0));
    double bills = 0;
    double duplicates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TEmptyShop shop(store);
        if (!shop.Error().isEmpty()) {
            Skip(state, shop.Error());
            return;
        }
        const TBillSaveWorkers workers(QStringLiteral(BILL_SAVE_WORKER), shop.Location(), Month, shop.Folder());
        QList<TBillSaveWorkers::TRun> runs;
        state.ResumeTiming();
        for (int t = 0; t < tills; ++t)
            runs.append(workers.Start(QString::number(t), BillsPerRun / tills));
        bool allSaved = true;
        for (const TBillSaveWorkers::TRun &run : std::as_const(runs))
            allSaved = TBillSaveWorkers::Wait(run) == 0 && allSaved;
        state.PauseTiming();
        if (!allSaved) {
            QString errors;
            for (const TBillSaveWorkers::TRun &run : std::as_const(runs))
                errors += TBillSaveWorkers::Lines(run.Errors).join(u' ');
            Skip(state, QStringLiteral("a till could not save its bills: ") + errors);
            return;
        }
        auto db = TShopDatabase::Open(shop.Location());
        auto counted = db ? (*db)->Query(QStringLiteral("SELECT count(*), count(DISTINCT f_djh), min(f_djh), max(f_djh) FROM tb200503_Yskmxzb"))
                          : Result<TQueryResult>(Failure(db.Error()));
        if (!counted) {
            Skip(state, counted.Error());
            return;
        }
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

void Register(const char *name, TSqlDialect store)
{
    benchmark::RegisterBenchmark(name, ConcurrentSave, store)
        ->ArgName("tills")
        ->Arg(1)
        ->Arg(8)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    Register("ConcurrentSave/SQLite", TSqlDialect::Sqlite);
    Register("ConcurrentSave/PostgreSQL", TSqlDialect::Postgres);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
