/*
 * Drives the bill browser's deletion and search modes through the halvern-mis program with a
 * script, checking what each named control shows. The fixture seeds a demo shop dated 15 March
 * 2005, sets the dybm setting to "05" and saves three bills of that department on 10, 11 and 12
 * March. Run then starts the program over that database with the real plug-in for month 200503 and
 * returns its standard output for the test to match.
 */
#include "mis/store/DemoData.h"
#include "mis/store/TBillStore.h"
#include "mis/store/TShopDatabase.h"
#include "support/TestPrinters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bill browser in both modes as a scripted run drives it, every control by its design name,
// over the real plug-in and a demo shop of March 2005 whose unit department "05" holds three bills
// of the test's own.
class BrowserScript : public testing::Test {
protected:
    BrowserScript()
    {
        auto db = TShopDatabase::Open(Database);
        EXPECT_TRUE(db) << db.Error().toStdString();
        EXPECT_TRUE(SeedDemoData(**db, QDate(2005, 3, 15)));
        EXPECT_TRUE((*db)->Execute(QStringLiteral("UPDATE tbSysMsg SET f_csz='05' WHERE f_csmc='dybm'")));
        TBillStore store(**db);
        for (const char *date : {"20050310", "20050311", "20050312"}) {
            TBillRecord bill;
            bill.f_bmbm = QStringLiteral("05");
            bill.f_csbm = QStringLiteral("2101002");
            bill.f_zdrq = QString::fromLatin1(date);
            bill.f_zdrbm = QStringLiteral("0002");
            bill.f_zdrmc = QStringLiteral("李娜");
            bill.Items.append({QStringLiteral("0001"), {}, 100, 0, 0, 0, {}, {}});
            bill.Payments.append({QStringLiteral("01"), {}, 100, {}, QStringLiteral("0002"), QStringLiteral("李娜"),
                                  bill.f_zdrq + QStringLiteral("093000")});
            // SaveNew returns the new bill number, so Bills follows the save order: b1 is the bill
            // of 10 March and b3 the bill of 12 March.
            const Result<QString> number = store.SaveNew(QStringLiteral("200503"), bill);
            EXPECT_TRUE(number);
            Bills << (number ? *number : QString());
        }
    }

    QString Run(const QString &script, QString *errors = nullptr)
    {
        // The script reaches the program as a file in the temporary folder passed with --script;
        // the offscreen platform lets it run without a display.
        QFile file(Dir.filePath("scenario.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Dir.path());
        process.start(HALVERN_MIS_PATH, {"--database", Database, "--module", REAL_ZORVA_PATH, "--month", "200503",
                                         "--script", file.fileName()});
        // A run may take up to two minutes, and any exit code other than 0 fails the test with the
        // program's error output attached.
        EXPECT_TRUE(process.waitForFinished(120000)) << "halvern-mis did not finish";
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        if (errors)
            *errors = err;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir Dir;
    QString Database = Dir.filePath("shop.db");
    QStringList Bills;
};

} // namespace

TEST_F(BrowserScript, EveryControlOfBothModesAnswersToItsName)
{
    ASSERT_EQ(Bills.size(), 3);
    // %1 receives the first bill's number as an integer, so the bill-number lookup is given it
    // without its leading zeros.
    const QString out = Run(QStringLiteral(
        "open del\n"
        "show edtdjh\nshow pnl\n"
        "key sgdInputys F9\nshow edtdjh\n"
        "key sgdInputys F11\nshow edtdjh\n"
        "answer Yes\nclick btnDel\nmessages\nshow edtdjh\n"
        "open search\n"
        "click btnprev\nshow edtdjh\nshow pnl\ntip pnl\n"
        "click btnlast\nclick btnFirst\nclick btnnext\nclick btnprev\nshow edtdjh\n"
        "answer %1\nclick btnbillno\nshow edtdjh\n"
        "answer 2005-03-12\nclick btndate\nshow edtdjh\n"
        "answer 2005年03月\nclick btnYM\nshow edtdjh\n"
        "show edtbmbm\nshow edtbmmc\nshow edtkhbm\nshow edtskrq\nshow edtzdrmc_\nshow edtbz_\nshow lblBillTitle\n"
        "rows sgdinputsk\nshow ChkTemplate\n"
        "click ToolButton3\n"
        "key sgdInputys Ctrl+V\nclick btnExit\n"
        "click btnExit\nmessages\nshow StatusBar\n").arg(Bills.at(0).toInt()));
    const QString b1 = Bills.at(0), b2 = Bills.at(1), b3 = Bills.at(2);
    // In deletion mode the newest bill b3 shows first, F9 and F11 move to b1 and b2, and voiding
    // b2 leaves b1 shown; search mode then steps back onto b2, now marked as voided.
    const QStringList expected = {
        "open del: 预收款单查询 (FrmprepgatheringSearchdel)",
        "edtdjh: " + b3, "pnl: 未确认",
        "edtdjh: " + b1,
        "edtdjh: " + b2,
        "messages: 2", "  提问: 确实要作废该单据？", "  提示: 作废成功！",
        "edtdjh: " + b1,
        "open search: 预收款单查询 (FrmprepgatheringSearch)",
        "edtdjh: " + b2, "pnl: 作废",
    };
    const QStringList lines = out.split(u'\n');
    ASSERT_GE(lines.size(), expected.size()) << out.toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << out.toStdString();
    EXPECT_TRUE(out.contains("pnl tip: 作废人：0001 张伟 作废时间：")) << out.toStdString();
    // The four edtdjh lines in a row come from the navigation clicks, the number lookup, the 12
    // March lookup and the March lookup; the last two both land on b3, whose header fields follow.
    for (const QString &line : {"edtdjh: " + b1 + "\nedtdjh: " + b1 + "\nedtdjh: " + b3 + "\nedtdjh: " + b3,
                                QString("edtbmbm: 05\nedtbmmc: 服装鞋帽部\nedtkhbm: 2101002\nedtskrq: 2005-03-12\n"
                                        "edtzdrmc_: 李娜")})
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n---\n" << out.toStdString();
    // The payment row shows the cash method, the amount, the clerk's name and the time stamp made
    // from the bill date plus 093000.
    EXPECT_TRUE(out.contains("  现金\t100.00\t\t李娜\t20050312093000")) << out.toStdString();
    EXPECT_TRUE(out.contains("  打印预览 - 预收款单")) << out.toStdString();
    // The first btnExit closes the print preview opened by ToolButton3 and the second closes the
    // browser, which the status bar then reports.
    EXPECT_TRUE(out.trimmed().endsWith("StatusBar: 窗体已关闭")) << out.toStdString();
}
