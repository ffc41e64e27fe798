/*
 * Builds the detail query's test shop described in BillSearchShop.h on a TTestHost with a fixed
 * clock, accounting month and store type. The constructor seeds system settings and lookup tables,
 * then writes each bill as one header row and its lines in tables named after the bill's month.
 * Run sends a statement through THostDataService's QueryRecordset as the form would and returns
 * the data, reporting a refusal as a test failure; Rows flattens that data into pipe-joined text
 * with amounts formatted to two decimals.
 */
#include "BillSearchShop.h"

#include "module/common/Global.h"
#include "module/host/THostDataService.h"

#include "platform/data/NumberText.h"

#include <gtest/gtest.h>

TBillSearchShop::TBillSearchShop(TSqlDialect store)
    : m_host({.YearMonth = QStringLiteral("200401"),
              .Now = QDateTime(QDate(2004, 1, 15), QTime(10, 30, 0)),
              .Demo = false,
              .Store = store})
{
    // Settings and lookup rows go in before any bill, so the bill rows below can use the
    // departments, staff, customers and payment methods seeded here.
    for (const char *sql : {
             "INSERT INTO tbSysMsg VALUES ('qyny','200310'),('dqny','200401'),('dwlx','01'),('dybm','01'),('sljd','2'),('jjkz','0')",
             "INSERT INTO tbzyda VALUES ('0001','张伟','01'),('0002','李娜','02')",
             "INSERT INTO tbbmda VALUES ('01','百货部'),('02','家电部'),('03','食品部')",
             "INSERT INTO tbcsda (f_csbm,f_csmc) VALUES ('2101001','北京华联商贸有限公司'),('2101002','上海联华超市')",
             "INSERT INTO tbzffs VALUES ('01','现金'),('02','支票')",
         })
        m_host.Execute(QString::fromUtf8(sql));
    AddBill("200311", "0000000001", "01", "20031120", "2101001", "0001", "1");
    AddLine("200311", "0000000001", "01", 0, "01", 100.00);
    AddLine("200311", "0000000001", "01", 1, "02", 50.50, "ZP1");
    AddBill("200311", "0000000002", "02", "20031119", "2101002", "0002", "0");
    AddLine("200311", "0000000002", "02", 0, "01", 30.00);
    AddBill("200312", "0000000001", "01", "20031205", "2101002", "0002", "0");
    AddLine("200312", "0000000001", "01", 0, "01", 200.00);
    AddBill("200312", "0000000002", "02", "20031231", "2101002", "0001", "2");
    AddLine("200312", "0000000002", "02", 0, "02", 70.00);
    // The only bill with flag "1"; the flag goes to its header and, through AddLine's last
    // argument, to its line.
    AddBill("200312", "0000000003", "01", "20031231", "2101001", "0001", "0", "1");
    AddLine("200312", "0000000003", "01", 0, "01", 5000.00, {}, "1");
    AddBill("200401", "0000000001", "01", "20040105", "2101001", "0001", "0");
    AddLine("200401", "0000000001", "01", 0, "01", 10.00);
    AddBill("200401", "0000000002", "03", "20040106", "2101001", "0001", "0");
    AddLine("200401", "0000000002", "03", 0, "01", 999.00);
}

void TBillSearchShop::AddBill(const QString &month, const QString &number, const QString &department, const QString &date,
                              const QString &customer, const QString &maker, const QString &state, const QString &flag)
{
    // Month tables are created on demand, so a month such as "200311" gets its tables before the
    // first insert; a failure is recorded but the insert is still tried.
    if (auto ensured = m_host.Database().EnsureMonthTables(month); !ensured)
        ADD_FAILURE() << ensured.Error().toStdString();
    // Only "0001" maps to 张伟; any other code is given 李娜, matching the two seeded staff rows.
    const QString makerName = maker == QLatin1String("0001") ? QStringLiteral("张伟") : QStringLiteral("李娜");
    // Values are bound in column order; f_bz is "备注" plus the bill number's last digit, so
    // "0000000002" gives "备注2", and the state lands in f_trbz.
    m_host.Execute(QStringLiteral("INSERT INTO tb%1_Yskmxzb (f_djh,f_bmbm,f_sfbz,f_zdrq,f_csbm,f_zdrbm,f_zdrmc,f_bz,f_trbz)"
                                  " VALUES (?,?,?,?,?,?,?,?,?)")
                       .arg(month),
                   {number, department, flag, date, customer, maker, makerName, QStringLiteral("备注") + number.right(1), state});
}

void TBillSearchShop::AddLine(const QString &month, const QString &number, const QString &department, int line,
                              const QString &method, double amount, const QString &cheque, const QString &flag)
{
    // The line number becomes f_dnxh; an empty cheque default leaves f_zph as an empty string.
    m_host.Execute(QStringLiteral("INSERT INTO tb%1_yskmxcb (f_djh,f_bmbm,f_sfbz,f_dnxh,f_zffsbm,f_zfje,f_zph)"
                                  " VALUES (?,?,?,?,?,?,?)")
                       .arg(month),
                   {number, department, flag, line, method, amount, cheque});
}

TDataSet TBillSearchShop::Run(const QString &sql) const
{
    QVariant data;
    // On refusal QueryRecordset leaves the error in data, and ShowHostError turns it into the text
    // printed with the failing SQL.
    if (!THostDataService(m_host.Host()).QueryRecordset(sql, data)) {
        QString text;
        ShowHostError(0, data, QString(), text);
        ADD_FAILURE() << "host refused: " << text.toStdString() << "\n" << sql.toStdString();
        // An empty dataset is returned so the calling test goes on with zero rows instead of
        // stopping.
        return {};
    }
    const TRecordset recordset = AsRecordset(data);
    if (recordset.IsNull()) {
        ADD_FAILURE() << "no recordset";
        return {};
    }
    return recordset.Data();
}

QStringList TBillSearchShop::Rows(const TDataSet &data)
{
    QStringList rows;
    // The columns come out in this fixed order, matching the format described in the header.
    const QStringList names{"f_djh", "f_bmbm", "f_bmmc", "f_zdrq", "f_csbm", "f_zdrbm", "f_zffsbm", "f_zfje", "f_trbz"};
    for (int row = 0; row < data.RecordCount(); ++row) {
        QStringList cells;
        for (const QString &name : names) {
            const QVariant value = data.Value(row, data.IndexOfField(name));
            // Only the amount is formatted, so 50.5 becomes "50.50"; every other cell is the
            // value's plain string.
            cells.append(name == QLatin1String("f_zfje") ? FormatFloat(QStringLiteral("0.00"), value.toDouble())
                                                         : value.toString());
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}
