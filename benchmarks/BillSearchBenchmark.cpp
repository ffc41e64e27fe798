// The detail query over two busy years: 24 months of 50,000 payment lines (25,000 bills a month)
// in the host's SQLite file. Each measure of the module stands beside SQLite's own time for the
// identical statement on the same file, read to the last column of the last row.
//   mode 0 (one row per line) and mode 4 (summed by department) over 2003-01-01 .. 2004-12-31;
//   the Excel export of 100,000 shown rows.
//   "RunQuery to grid ready": the detail query form as the host opens it, 查询 pressed (its
//   condition builder confirmed empty at once) until the grid has painted its first page, in
//   modes 0 and 4, with the peak memory per byte of the rows' values and, SQLite alone run
//   before each query, the ratio of the two CPU times (vs_sqlite).
// The database is made once, next to the program, and reused by later runs.
#include "BenchmarkMemory.h"

#include "module/common/Global.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "module/host/THostDataService.h"
#include "module/query/TAdvDBGridEh.h"
#include "module/query/TBillSearchStatement.h"
#include "module/query/TFrmprepgatheringBillSearch.h"

#include "mis/store/TMisHostService.h"
#include "mis/store/TShopDatabase.h"

#include "platform/report/TXlsxExport.h"

#include "platform/data/TGbkCodec.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatDateTimePicker.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"
#include "platform/win/WindowHandles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>
#include <memory>

namespace {

// With MonthOf, the 24 indexes run from "200301" to "200412", the same two years that Statement
// queries, so every month table falls inside the range.
constexpr int Months = 24;
// 25,000 bills of two lines each give 50,000 lines a month, 1,200,000 lines and 600,000 bills over
// the 24 months.
constexpr int BillsPerMonth = 25000;
constexpr int LinesPerBill = 2;

QString DatabasePath()
{
    // The file is only built when it is absent, so a change to Months, BillsPerMonth or the
    // generated rows also needs a new file name here; otherwise later runs keep reading the old
    // file's data.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("billsearch-24x50000-v3.db"));
}

QString MonthOf(int index)
{
    // Year from index / 12, month from index % 12 + 1, padded to two digits: index 13 gives 2004
    // and 2, so "200402".
    return QStringLiteral("%1%2").arg(2003 + index / 12).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
}

// Any failing statement prints itself with SQLite's message and aborts the whole run. The file may
// then already exist, and the next run reuses it; RawSqlite's zero-row check is what reports empty
// tables.
void Exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
        std::abort();
    }
}

void Prepare(sqlite3 *db, const QByteArray &sql, sqlite3_stmt **stmt)
{
    if (sqlite3_prepare_v2(db, sql.constData(), -1, stmt, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        std::abort();
    }
}

// Expects SQLITE_DONE, so it suits only statements that return no rows, such as these INSERTs. The
// reset lets the same prepared statement take the next row's bindings.
void Step(sqlite3 *db, sqlite3_stmt *stmt)
{
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        fprintf(stderr, "%s: %s\n", sqlite3_sql(stmt), sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_reset(stmt);
}

// Departments, customers, payment methods and the bills of 24 months.
void MakeDatabase(const QString &path)
{
    // Removes any earlier file, so Open starts from an empty database.
    QFile::remove(path);
    {
        // The shop connection lives only inside this block and is released at its closing brace,
        // before the raw connection below opens the same file.
        auto shop = TShopDatabase::Open(path);
        if (!shop)
            std::abort();
        // Creates each month's own tables; the result is discarded, and a failure shows up later
        // as a failing INSERT.
        for (int m = 0; m < Months; ++m)
            (void)(*shop)->EnsureMonthTables(MonthOf(m));
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // One transaction around all inserts, so the 600,000 bill rows and 1,200,000 line rows are
    // committed once.
    Exec(db, "BEGIN");
    Exec(db, "INSERT INTO tbSysMsg VALUES ('qyny','200301'),('dqny','200412'),('dwlx','01'),('dybm','01'),('sljd','2'),('jjkz','0')");
    Exec(db, "INSERT INTO tbzyda VALUES ('0001','张伟','01'),('0002','李娜','02')");
    Exec(db, "INSERT INTO tbbmda VALUES ('01','百货部'),('02','家电部'),('03','食品部'),('04','服装部'),('05','五金部'),('06','超市部')");
    Exec(db, "INSERT INTO tbzffs VALUES ('01','现金'),('02','支票'),('03','银行卡'),('04','汇款'),('05','代金券'),('06','其他')");
    // The recursive CTE yields i = 0..1999, 2000 customers coded '21' plus five digits (i = 7
    // gives '2100007'). The bills below pick their customer codes from exactly this range.
    Exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<1999)"
             " INSERT INTO tbcsda (f_csbm,f_csmc) SELECT printf('21%05d', i), '北京华联商贸有限公司第' || i || '分店' FROM n");
    for (int m = 0; m < Months; ++m) {
        const QByteArray month = MonthOf(m).toLatin1();
        sqlite3_stmt *header = nullptr;
        sqlite3_stmt *line = nullptr;
        // Eight placeholders, bound in the order of values[] below, with f_sfbz fixed to '0'; the
        // statement is prepared per month because each month has its own table.
        Prepare(db, "INSERT INTO tb" + month + "_Yskmxzb (f_djh,f_bmbm,f_sfbz,f_zdrq,f_csbm,f_zdrbm,f_zdrmc,f_bz,f_trbz)"
                    " VALUES (?,?,'0',?,?,?,?,?,?)", &header);
        // Seven placeholders; f_sfbz and the operator columns are fixed text.
        Prepare(db, "INSERT INTO tb" + month + "_yskmxcb (f_djh,f_bmbm,f_sfbz,f_dnxh,f_zffsbm,f_zfje,f_zph,f_czrbm,f_czrmc,f_czsj)"
                    " VALUES (?,?,'0',?,?,?,?,'0001','张伟',?)", &line);
        for (int b = 0; b < BillsPerMonth; ++b) {
            // Bill numbers restart at 1 in each month's tables: b = 0 gives "0000000001".
            const QByteArray number = QByteArray::number(b + 1).rightJustified(10, '0');
            const QByteArray department = "0" + QByteArray::number(b % 6 + 1);
            // Days run b % 28 + 1, so every date is valid in every month: b = 29 in "200302" gives
            // "20030202".
            const QByteArray date = month + QByteArray::number(b % 28 + 1).rightJustified(2, '0');
            // b * 7 % 2000 spreads bills over the 2000 customers: b = 300 gives 100, so "2100100".
            const QByteArray customer = "21" + QByteArray::number(b * 7 % 2000).rightJustified(5, '0');
            const QByteArray maker = b % 3 ? "0001" : "0002";
            const QByteArray makerName = b % 3 ? "张伟" : "李娜";
            // Every fifth bill (b % 5 == 0) carries a remark; the rest store an empty string, not
            // NULL.
            const QByteArray remark = b % 5 ? "" : "预收货款";
            const QByteArray state = QByteArray::number(b % 3);
            const QByteArray values[] = {number, department, date, customer, maker, makerName, remark, state};
            // SQLITE_TRANSIENT makes SQLite copy the text, since these QByteArrays end with the
            // loop body.
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(header, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
            Step(db, header);
            for (int l = 0; l < LinesPerBill; ++l) {
                // Line l of bill b pays by method (b + l) % 6 + 1, so a bill's two lines differ: b
                // = 1 gives "02" and "03".
                const QByteArray method = "0" + QByteArray::number((b + l) % 6 + 1);
                // Only method "02" gets a cheque number, "ZP" plus the bill number's last six
                // digits, e.g. "ZP000002".
                const QByteArray cheque = method == "02" ? "ZP" + number.right(6) : "";
                sqlite3_bind_text(line, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 2, department.constData(), int(department.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 3, l);
                sqlite3_bind_text(line, 4, method.constData(), int(method.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(line, 5, (b % 997) * 10.5 + l);
                sqlite3_bind_text(line, 6, cheque.constData(), int(cheque.size()), SQLITE_TRANSIENT);
                // Eight date digits plus "103000" are always 14 bytes, hence the fixed length. The
                // temporary lives to the end of the call, and SQLITE_TRANSIENT copies it.
                sqlite3_bind_text(line, 7, (date + "103000").constData(), 14, SQLITE_TRANSIENT);
                Step(db, line);
            }
        }
        sqlite3_finalize(header);
        sqlite3_finalize(line);
    }
    Exec(db, "COMMIT");
    // ANALYZE stores table statistics in the file, so the planner that serves both the module and
    // TRawSqlite sees the filled tables.
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The shop, opened once for the whole run.
struct TShop {
    // Declared before Host, so it is destroyed after the host service, which is given *Db.
    std::unique_ptr<TShopDatabase> Db;
    TRudoDispPtr Host;

    TShop()
    {
        if (!QFile::exists(DatabasePath()))
            MakeDatabase(DatabasePath());
        // The file is built on first use only; later runs open the one next to the program.
        Db = std::move(*TShopDatabase::Open(DatabasePath()));
        Host = TRudoDispPtr(new TMisHostService(*Db, THostSettings{QStringLiteral("SQLSERVER"), QStringLiteral("200412"),
                                                                          QDateTime(QDate(2005, 1, 15), QTime(10, 30))}));
    }
};

TShop &Shop()
{
    // Built on the first call and shared by every benchmark for the rest of the process. Each
    // benchmark calls Shop() before its timed loop, so a first build is not timed.
    static TShop shop;
    return shop;
}

QString Statement(int mode)
{
    // Both the module paths and TRawSqlite take their SQL from here, so for each mode they run the
    // identical text over 20030101–20041231.
    return TBillSearchStatement::Build(mode, TBillSearchRange{QStringLiteral("20030101"), QStringLiteral("20041231")}, {});
}

// Bytes of the values: UTF-8 text, 8 a number.
qint64 ValueBytes(const TDataSet &data)
{
    // Strings count their UTF-8 length and every other value 8. A row holding "01" and 31.5 counts
    // 2 + 8 = 10.
    qint64 bytes = 0;
    for (int row = 0; row < data.RecordCount(); ++row)
        for (int field = 0; field < data.FieldCount(); ++field) {
            const QVariant value = data.Value(row, field);
            bytes += value.typeId() == QMetaType::QString ? value.toString().toUtf8().size() : 8;
        }
    return bytes;
}

// SQLite alone: the statement on its own read-only connection to the shop's file, every column
// of every row read.
class TRawSqlite {
public:
    explicit TRawSqlite(int mode) : m_sql(Statement(mode).toUtf8())
    {
        // Shop() makes sure the file exists, because a read-only open does not create it.
        Shop();
        sqlite3_open_v2(DatabasePath().toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~TRawSqlite() { sqlite3_close(m_db); }

    // Prepares the statement on every call, so preparing is timed, as it is for the module.
    // Returns the number of rows stepped.
    qint64 Run()
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, m_sql.constData(), int(m_sql.size()), &stmt, nullptr);
        qint64 rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Floats are read as doubles. Every other column goes through sqlite3_column_text,
                // so SQLite also produces the text of integers and each value is touched.
                if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT)
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    QByteArray m_sql;
    sqlite3 *m_db = nullptr;
};

// The process's CPU time in seconds.
double CpuSeconds()
{
    // CPU time of the whole process, all threads included, so work the form hands to other threads
    // is counted too.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void RawSqlite(benchmark::State &state)
{
    TRawSqlite sqlite(int(state.range(0)));
    qint64 rows = 0;
    for (auto _ : state)
        rows = sqlite.Run();
    // Zero rows after the loop means the month tables are empty, as in a file left from an aborted
    // build.
    if (rows == 0)
        state.SkipWithError("no rows: the shop's bills are missing");
    state.counters["rows"] = double(rows);
}
BENCHMARK(RawSqlite)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

void ThroughHost(benchmark::State &state)
{
    const THostDataService host(Shop().Host);
    const QString sql = Statement(int(state.range(0)));
    qint64 rows = 0;
    double heap = 0;
    double values = 0;
    double peak = 0;
    for (auto _ : state) {
        // Trims the heap and resets the peak first, so PeakSince covers only this query.
        const qint64 start = BenchmarkMemory::StartPeak();
        const size_t before = BenchmarkMemory::HeapInUse();
        QVariant data;
        if (!host.QueryRecordset(sql, data)) {
            state.SkipWithError("the host refused the statement");
            return;
        }
        const TRecordset recordset = AsRecordset(data);
        rows = recordset.Data().RecordCount();
        // Memory readings and ValueBytes, a full pass over the result, stay out of the measured
        // time. The recordset is still alive, so the heap difference is what the result holds.
        state.PauseTiming();
        heap = double(BenchmarkMemory::HeapInUse() - before);
        peak = double(BenchmarkMemory::PeakSince(start));
        values = double(ValueBytes(recordset.Data()));
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    // Zero values leave the ratios at 0 instead of dividing by zero. For example, 120 MB of heap
    // over 40 MB of values gives 3.
    state.counters["heap_per_value_byte"] = values > 0 ? heap / values : 0;
    state.counters["peak_per_value_byte"] = values > 0 ? peak / values : 0;
}
BENCHMARK(ThroughHost)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The form in a host panel, as the host opens it; a message box ends the run with its text.
class TOpenForm {
public:
    TOpenForm()
    {
        // The form's settings go to a temporary folder that vanishes with this object; the
        // destructor resets the folder to empty.
        TFrmprepgatheringBillSearch::SetSettingsFolder(m_settings.path() + u'/');
        // Every message box is recorded as caption and text and answered IDCANCEL at once, so none
        // blocks; RunQueryToGrid turns the recorded text into its error.
        m_previousBox = Win::SetMessageBoxFunction([this](const Win::TMessageBoxRequest &box) {
            m_boxes << box.Caption + QStringLiteral(": ") + box.Text;
            return Win::IDCANCEL;
        });
        // The condition builder, confirmed as it opens: no condition.
        m_previousRunner = Win::SetModalRunner([](QDialog &dialog) {
            // Result 0 first, so a dialog without a btnOK button reports 0. With the button, its
            // click decides the result once events are processed.
            dialog.setResult(0);
            dialog.show();
            QApplication::processEvents();
            if (auto *ok = dialog.findChild<QAbstractButton *>(QStringLiteral("btnOK")))
                ok->click();
            QApplication::processEvents();
            return dialog.result();
        });
        m_window.resize(1100, 640);
        m_panel = new QWidget(&m_window);
        m_panel->setGeometry(0, 0, 1100, 640);
        m_window.show();
        const QByteArray code = TGbkCodec::Encode(QStringLiteral("0001"));
        // The operator code as passed here is one length byte followed by the GBK bytes: "0001" is
        // 4 bytes, so 5 bytes in all.
        const QByteArray operatorCode = char(code.size()) + code;
        GetZorvaFormBillSearch(Win::HandleOf(&m_window), m_panel, reinterpret_cast<const unsigned char *>(operatorCode.data()),
                               m_panel, Shop().Host.Get());
        QApplication::processEvents();
        // Only direct children of the panel are searched. The last one is taken, or null when none
        // opened, which RunQueryToGrid checks.
        const auto forms = m_panel->findChildren<TFrmprepgatheringBillSearch *>(Qt::FindDirectChildrenOnly);
        m_form = forms.isEmpty() ? nullptr : forms.back();
    }
    ~TOpenForm()
    {
        // Deleting the panel destroys the form in it, and processing events runs deferred
        // deletions. Only then are the host context released and the hooks restored, so the form
        // never runs against the restored hooks.
        delete m_panel;
        QApplication::processEvents();
        ReleaseHostContext();
        Win::SetModalRunner(m_previousRunner);
        Win::SetMessageBoxFunction(m_previousBox);
        TFrmprepgatheringBillSearch::SetSettingsFolder(QString());
    }
    TFrmprepgatheringBillSearch *Form() const { return m_form; }
    // Hands over the boxes gathered so far and leaves the list empty, so each iteration sees only
    // its own.
    QStringList TakeBoxes() { return std::exchange(m_boxes, {}); }

private:
    QTemporaryDir m_settings;
    QWidget m_window;
    QWidget *m_panel = nullptr;
    TFrmprepgatheringBillSearch *m_form = nullptr;
    QStringList m_boxes;
    Win::TModalRunner m_previousRunner;
    Win::TMessageBoxFunction m_previousBox;
};

void RunQueryToGrid(benchmark::State &state)
{
    Shop();
    TOpenForm open;
    TFrmprepgatheringBillSearch *form = open.Form();
    if (!form) {
        state.SkipWithError("the form did not open");
        return;
    }
    // The combo box index is the mode (0 or 4), and the dates give the same range as Statement.
    form->CBselect->setCurrentIndex(int(state.range(0)));
    form->edtrzrq_b->setDate(QDate(2003, 1, 1));
    form->edtrzrq_e->setDate(QDate(2004, 12, 31));
    // SQLite alone runs before each query, so that both meet the machine in the same state (it is
    // shared); the ratio of their CPU times is the figure to compare.
    TRawSqlite sqlite(int(state.range(0)));
    double sqliteSeconds = 0, formSeconds = 0;
    double peak = 0;
    double values = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Closes the previous result outside the timing, so each click loads from an empty
        // dataset.
        form->cdspass()->Close();
        const double sqliteStart = CpuSeconds();
        sqlite.Run();
        sqliteSeconds += CpuSeconds() - sqliteStart;
        const qint64 start = BenchmarkMemory::StartPeak();
        const double formStart = CpuSeconds();
        state.ResumeTiming();
        // The timed span is the click, the events it queues and a synchronous repaint of the
        // grid's first page.
        form->btnSearch->click();
        QApplication::processEvents();
        form->dgdView->viewport()->repaint();
        state.PauseTiming();
        formSeconds += CpuSeconds() - formStart;
        peak = double(BenchmarkMemory::PeakSince(start));
        // Any box means the query did not run as expected; its text ends the benchmark.
        if (const QStringList boxes = open.TakeBoxes(); !boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('\n')).toUtf8().constData());
            return;
        }
        values = double(ValueBytes(*form->cdspass()));
        state.ResumeTiming();
    }
    state.counters["rows"] = double(form->cdspass()->RecordCount());
    state.counters["peak_per_value_byte"] = values > 0 ? peak / values : 0;
    // Per-iteration averages. vs_sqlite divides the sums: form 1.2 s against SQLite 0.4 s gives 3.
    state.counters["sqlite_cpu_s"] = sqliteSeconds / double(state.iterations());
    state.counters["form_cpu_s"] = formSeconds / double(state.iterations());
    state.counters["vs_sqlite"] = sqliteSeconds > 0 ? formSeconds / sqliteSeconds : 0;
}
BENCHMARK(RunQueryToGrid)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

void XlsxExport(benchmark::State &state)
{
    const THostDataService host(Shop().Host);
    QVariant data;
    // Mode 0 over November and December 2004 gives 2 × 50,000 = 100,000 lines, so the limit keeps
    // all of them.
    if (!host.QueryRecordset(QStringLiteral("select * from (") + TBillSearchStatement::Build(0, TBillSearchRange{QStringLiteral("20041101"), QStringLiteral("20041231")}, {}) + QStringLiteral(") t limit 100000"), data)) {
        state.SkipWithError("the host refused the statement");
        return;
    }
    const TRecordset recordset = AsRecordset(data);
    TGridSnapshot grid;
    grid.Title = QStringLiteral("收款单明细查询");
    grid.Condition = {QStringLiteral("查询条件:"), QStringLiteral("    入账日期:2004-11-01至2004-12-31")};
    // The snapshot only points at the recordset's data, so the recordset must stay alive as long
    // as the grid is used.
    grid.Data = &recordset.Data();
    for (int field = 0; field < recordset.Data().FieldCount(); ++field)
        grid.Columns.append({recordset.Data().FieldDef(field).Name, field, 70, Qt::AlignLeft, {}});
    grid.Rows = TGridSnapshot::AllRows(recordset.Data());
    QTemporaryDir folder;
    for (auto _ : state) {
        // Each iteration overwrites the same file in the temporary folder.
        const Result<bool> done = TXlsxExport::Write(grid, folder.filePath(QStringLiteral("rows.xlsx")));
        if (!done)
            state.SkipWithError(done.Error().toUtf8().constData());
    }
    state.counters["rows"] = double(grid.RowCount());
}
BENCHMARK(XlsxExport)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is set, so the widgets run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
