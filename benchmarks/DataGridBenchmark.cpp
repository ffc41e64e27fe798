// The data grid over the compact dataset, each measure beside its baseline in the same run:
//   fill: 100,000 and 1,000,000 rows of the detail query's sixteen fields loaded into the dataset
//     (TDataSetBuilder, as the host's store loads a result) and shown by a TDBGridEh, first page
//     painted - beside a QStandardItemModel filled with the same values under a QTableView;
//     the counters give the peak and the retained memory per byte of the rows' values;
//   filter: "( f_Bmbm = '01' ) And ( f_Zfje > 100 )" over 100,000 rows - beside SQLite
//     evaluating the same WHERE over an in-memory table of the same rows;
//   sort: "f_Zdrq ASC,f_Djh DESC" over 100,000 rows - beside std::stable_sort of the row numbers
//     on the same two keys.
#include "BenchmarkMemory.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TDataSetBuilder.h"
#include "platform/widgets/TDBGridEh.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

// Also pasted as-is after WHERE in FilterSqlite, so it must read the same in the dataset's filter
// syntax and in SQL.
const char *const FilterText = "( f_Bmbm = '01' ) And ( f_Zfje > 100 )";
const char *const SortText = "f_Zdrq ASC,f_Djh DESC";

// The detail query's fields in its order; f_Dnxh is the integer, f_Zfje the float.
const std::array<const char *, 16> FieldNames{"f_Bmbm", "f_Bmmc", "f_Zdrq", "f_Sfbz", "f_Csbm", "f_Csmc",
                                              "f_Djh",  "f_Zdrbm", "f_Zdrmc", "f_Bz", "f_Dnxh", "f_Zffsbm",
                                              "f_Zffsmc", "f_Zph", "f_Zfje", "f_trbz"};
// Indexes into FieldNames for the only two non-text fields. Fields, TRows, Load and both baselines
// branch on them.
constexpr int Dnxh = 10;
constexpr int Zfje = 14;

QList<TFieldDef> Fields()
{
    QList<TFieldDef> fields;
    for (int f = 0; f < int(FieldNames.size()); ++f) {
        TFieldDef def;
        def.Name = QLatin1String(FieldNames[size_t(f)]);
        def.DataType = f == Dnxh ? TFieldType::Integer : f == Zfje ? TFieldType::Float : TFieldType::String;
        if (f == Zfje)
            def.DisplayFormat = QStringLiteral("####0.00");
        fields.append(def);
    }
    return fields;
}

// The values of the rows by field: texts as the program holds them (names shared, as a result
// repeats them), the line number and the amount as numbers. Two payment lines a bill.
struct TRows {
    // Texts is indexed by field; its entries 10 and 14 stay empty, since those values live in
    // Numbers and Amounts.
    int Count = 0;
    std::array<std::vector<QString>, 16> Texts;
    std::vector<qint64> Numbers;
    std::vector<double> Amounts;
    qint64 ValueBytes = 0; // UTF-8 bytes of the texts, 8 a number

    explicit TRows(int count) : Count(count)
    {
        // Each row copies one of these prebuilt strings, so rows share the string data, as
        // repeated names in a result do.
        const QStringList departments{QStringLiteral("百货部"), QStringLiteral("家电部"), QStringLiteral("食品部"),
                                      QStringLiteral("服装部"), QStringLiteral("五金部"), QStringLiteral("超市部")};
        const QStringList methods{QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("银行卡"),
                                  QStringLiteral("汇款"), QStringLiteral("代金券"), QStringLiteral("其他")};
        QStringList customerCodes, customerNames, dates;
        for (int c = 0; c < 2000; ++c) {
            customerCodes << QStringLiteral("21%1").arg(c, 5, 10, QLatin1Char('0'));
            customerNames << QStringLiteral("北京华联商贸有限公司第%1分店").arg(c);
        }
        // 730 days from 2003-01-01: index 365 is 2004-01-01, and index 729 is 2004-12-30, since
        // 2004 is a leap year.
        for (int d = 0; d < 730; ++d)
            dates << QDate(2003, 1, 1).addDays(d).toString(QStringLiteral("yyyyMMdd"));
        const QString codes[] = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                 QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
        const QString zero = QStringLiteral("0"), empty, remark = QStringLiteral("预收货款");
        const QString makers[] = {QStringLiteral("0001"), QStringLiteral("0002")};
        const QString makerNames[] = {QStringLiteral("张伟"), QStringLiteral("李娜")};
        const QString yes = QStringLiteral("是"), no = QStringLiteral("否");
        for (auto &texts : Texts)
            texts.reserve(size_t(count));
        Numbers.reserve(size_t(count));
        Amounts.reserve(size_t(count));
        for (int r = 0; r < count; ++r) {
            const int b = r / 2, l = r % 2;
            const QString number = QString::number(b + 1).rightJustified(10, QLatin1Char('0'));
            const int method = (b + l) % 6;
            const std::array<QString, 16> row{codes[b % 6],
                                              departments.at(b % 6),
                                              dates.at(b * 7 % 730),
                                              zero,
                                              customerCodes.at(b * 7 % 2000),
                                              customerNames.at(b * 7 % 2000),
                                              number,
                                              makers[b % 3 ? 0 : 1],
                                              makerNames[b % 3 ? 0 : 1],
                                              b % 5 ? empty : remark,
                                              QString(),
                                              codes[method],
                                              methods.at(method),
                                              method == 1 ? QStringLiteral("ZP") + number.right(6) : empty,
                                              QString(),
                                              b % 4 ? no : yes};
            for (int f = 0; f < 16; ++f) {
                if (f == Dnxh || f == Zfje)
                    continue;
                Texts[size_t(f)].push_back(row[size_t(f)]);
                // Counts UTF-8 bytes, so the empty remark and cheque strings add 0.
                ValueBytes += row[size_t(f)].toUtf8().size();
            }
            Numbers.push_back(l);
            Amounts.push_back((b % 997) * 10.5 + l);
            // The line number and the amount count 8 bytes each, the same rule ValueBytes uses in
            // the bill search benchmark.
            ValueBytes += 16;
        }
    }

    // Values go to the builder row by row in field order, which must match the order Fields()
    // declares.
    TDataSet Load() const
    {
        TDataSetBuilder builder(Fields());
        builder.Reserve(Count);
        for (int r = 0; r < Count; ++r) {
            for (int f = 0; f < 16; ++f) {
                if (f == Dnxh)
                    builder.AddInteger(Numbers[size_t(r)]);
                else if (f == Zfje)
                    builder.AddFloat(Amounts[size_t(r)]);
                else
                    builder.AddText(Texts[size_t(f)][size_t(r)]);
            }
        }
        return builder.Take();
    }
};

const TRows &Rows(int count)
{
    // Built lazily on first use and kept for the process. Any count other than 100000 gets the
    // million rows, built on its first request.
    static TRows hundredThousand(100000);
    if (count == 100000)
        return hundredThousand;
    static TRows million(1000000);
    return million;
}

void Show(QWidget &view)
{
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
}

// Processing events first delivers pending layout and update work. The repaint then paints the
// viewport at once, inside the timed span.
void Paint(QAbstractItemView &view)
{
    QApplication::processEvents();
    view.viewport()->repaint();
}

// The grid as the detail query sets it up: a column per field, the amount summed in the footer.
struct TGridOverDataSet {
    TDataSet Data{Fields()};
    TDBGridEh Grid;
    TGridOverDataSet()
    {
        // Closed before binding, so the grid starts with no rows.
        Data.Close();
        Grid.SetDataSet(&Data);
        Grid.AddFieldColumns();
        Grid.SetFooterRowCount(1);
        Grid.SetSumListActive(true);
        Grid.FindColumn(QStringLiteral("f_Zfje"))->SetFooterValueType(fvtSum);
        Show(Grid);
    }
};

void FillGrid(benchmark::State &state)
{
    const TRows &rows = Rows(int(state.range(0)));
    TGridOverDataSet grid;
    double peak = 0, retained = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's rows are dropped outside the timing, so heapBefore does not
        // include them.
        grid.Data.Close();
        const qint64 start = BenchmarkMemory::StartPeak();
        const size_t heapBefore = BenchmarkMemory::HeapInUse();
        state.ResumeTiming();
        {
            // The builder's dataset ends at the closing brace. The peak includes both copies, but
            // the retained heap counts only what the grid's dataset kept after LoadFrom.
            const TDataSet loaded = rows.Load();
            if (!grid.Data.LoadFrom(loaded))
                state.SkipWithError("the grid's dataset refused the rows");
        }
        Paint(grid.Grid);
        state.PauseTiming();
        peak = double(BenchmarkMemory::PeakSince(start));
        retained = double(BenchmarkMemory::HeapInUse() - heapBefore);
        state.ResumeTiming();
    }
    state.counters["rows"] = grid.Data.RecordCount();
    state.counters["peak_per_value_byte"] = peak / double(rows.ValueBytes);
    state.counters["heap_per_value_byte"] = retained / double(rows.ValueBytes);
}
BENCHMARK(FillGrid)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void FillStandardItemModel(benchmark::State &state)
{
    const TRows &rows = Rows(int(state.range(0)));
    QTableView view;
    view.verticalHeader()->hide();
    Show(view);
    double peak = 0, retained = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 start = BenchmarkMemory::StartPeak();
        const size_t heapBefore = BenchmarkMemory::HeapInUse();
        state.ResumeTiming();
        // The model is sized up front, and every cell becomes its own item: a million rows make
        // 16,000,000 items.
        auto model = std::make_unique<QStandardItemModel>(rows.Count, 16);
        for (int f = 0; f < 16; ++f)
            model->setHorizontalHeaderItem(f, new QStandardItem(QLatin1String(FieldNames[size_t(f)])));
        for (int r = 0; r < rows.Count; ++r) {
            for (int f = 0; f < 16; ++f) {
                auto *item = new QStandardItem;
                if (f == Dnxh)
                    item->setData(rows.Numbers[size_t(r)], Qt::DisplayRole);
                else if (f == Zfje)
                    item->setData(rows.Amounts[size_t(r)], Qt::DisplayRole);
                else
                    item->setData(rows.Texts[size_t(f)][size_t(r)], Qt::DisplayRole);
                model->setItem(r, f, item);
            }
        }
        // The model is attached after filling, so the view receives no per-item notifications
        // while cells are set.
        view.setModel(model.get());
        Paint(view);
        state.PauseTiming();
        peak = double(BenchmarkMemory::PeakSince(start));
        retained = double(BenchmarkMemory::HeapInUse() - heapBefore);
        // The view is detached before the model is destroyed, outside the timing.
        view.setModel(nullptr);
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows.Count;
    state.counters["peak_per_value_byte"] = peak / double(rows.ValueBytes);
    state.counters["heap_per_value_byte"] = retained / double(rows.ValueBytes);
}
BENCHMARK(FillStandardItemModel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void Filter(benchmark::State &state)
{
    TDataSet data = Rows(100000).Load();
    int shown = 0;
    for (auto _ : state) {
        // Each iteration filters and counts from the full 100,000 rows, because the filter is
        // switched off again outside the timing.
        data.SetFilter(QLatin1String(FilterText));
        data.SetFiltered(true);
        shown = data.RecordCount();
        state.PauseTiming();
        data.SetFiltered(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = shown;
}
BENCHMARK(Filter)->Unit(benchmark::kMillisecond);

void Exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void FilterSqlite(benchmark::State &state)
{
    const TRows &rows = Rows(100000);
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    QByteArray create = "CREATE TABLE t(";
    QByteArray insert = "INSERT INTO t VALUES(";
    for (int f = 0; f < 16; ++f) {
        // f_Dnxh is INTEGER, f_Zfje REAL and every other column TEXT, so "f_Zfje > 100" compares
        // numbers, as on the dataset's float field.
        create += QByteArray(f ? "," : "") + FieldNames[size_t(f)] + (f == Dnxh ? " INTEGER" : f == Zfje ? " REAL" : " TEXT");
        insert += f ? ",?" : "?";
    }
    Exec(db, create + ")");
    // One transaction around the 100,000 inserts.
    Exec(db, "BEGIN");
    sqlite3_stmt *add = nullptr;
    sqlite3_prepare_v2(db, insert + ")", -1, &add, nullptr);
    for (int r = 0; r < rows.Count; ++r) {
        for (int f = 0; f < 16; ++f) {
            if (f == Dnxh) {
                sqlite3_bind_int64(add, f + 1, rows.Numbers[size_t(r)]);
            } else if (f == Zfje) {
                sqlite3_bind_double(add, f + 1, rows.Amounts[size_t(r)]);
            } else {
                const QByteArray text = rows.Texts[size_t(f)][size_t(r)].toUtf8();
                sqlite3_bind_text(add, f + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(add);
        sqlite3_reset(add);
    }
    sqlite3_finalize(add);
    Exec(db, "COMMIT");
    // Selects only rowids: the result is which rows match, as a filter yields, without reading the
    // values.
    const QByteArray select = QByteArray("SELECT rowid FROM t WHERE ") + FilterText;
    std::vector<qint64> shown;
    for (auto _ : state) {
        shown.clear();
        sqlite3_stmt *stmt = nullptr;
        // Prepared inside the loop, so statement preparation is part of each measured run.
        sqlite3_prepare_v2(db, select.constData(), int(select.size()), &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            shown.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(shown.size());
}
BENCHMARK(FilterSqlite)->Unit(benchmark::kMillisecond);

void Sort(benchmark::State &state)
{
    TDataSet data = Rows(100000).Load();
    QString first;
    for (auto _ : state) {
        data.SetSort(QLatin1String(SortText));
        state.PauseTiming();
        // Field 6 is f_Djh. The first row's bill number is read outside the timing and becomes the
        // label to set beside SortStableSort's.
        first = data.Value(0, 6).toString();
        data.SetSort(QString());
        state.ResumeTiming();
    }
    state.SetLabel(first.toStdString());
}
BENCHMARK(Sort)->Unit(benchmark::kMillisecond);

void SortStableSort(benchmark::State &state)
{
    const TRows &rows = Rows(100000);
    const std::vector<QString> &dates = rows.Texts[2];
    const std::vector<QString> &numbers = rows.Texts[6];
    std::vector<int> order(size_t(rows.Count));
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        // Dates ascending and, on equal dates, numbers descending by swapping the arguments. The
        // zero-padded ten-digit numbers make string order numeric: "0000000010" sorts before
        // "0000000003".
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (const int c = dates[size_t(a)].compare(dates[size_t(b)]); c != 0)
                return c < 0;
            return numbers[size_t(b)] < numbers[size_t(a)];
        });
        benchmark::DoNotOptimize(order.data());
    }
    // The first row's bill number, matching Sort's label when both orders agree on the first row.
    state.SetLabel(numbers[size_t(order.front())].toStdString());
}
BENCHMARK(SortStableSort)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
