/*
 * Runs the halvern-mis program as a child process and checks its command line: the help text,
 * writing a demo shop, scripts that open forms and read their controls, the errors that stop a
 * run, and a shop kept on a PostgreSQL server and copied to a file. Start writes an optional
 * script to a file, launches the program offscreen in the temporary folder and collects the exit
 * code and both output streams. Script adds the database, a plug-in and the shop HLV. Tests
 * needing the real plug-in are built only when REAL_ZORVA_PATH is defined, and the server test
 * skips itself when no server is reachable.
 */
#include "workers/TPgScratchSchema.h"
#include "support/TestPrinters.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// halvern-mis as the clerk's scripts run it: offscreen, over a throw-away database.
class HalvernMisRun : public testing::Test {
protected:
    // ExitCode stays -1 when the program did not exit normally, for instance after a crash.
    struct TRun {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };

    TRun Start(const QStringList &arguments, const QString &script = QString())
    {
        QStringList all = arguments;
        // A null script means no --script option at all, while an empty but non-null one still
        // writes an empty file and passes it.
        if (!script.isNull()) {
            QFile file(Dir.filePath("scenario.txt"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(script.toUtf8());
            file.close();
            all << "--script" << file.fileName();
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Dir.path());
        process.start(HALVERN_MIS_PATH, all);
        EXPECT_TRUE(process.waitForFinished(120000)) << "halvern-mis did not finish";
        // A crash is reported as -1, so it can never pass for exit code 0 or the code 1 that the
        // error tests expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // The fake plug-in is used unless a test passes another path; the shop code HLV is what
    // lblMapText shows back.
    TRun Script(const QString &script, const QString &module = FAKE_ZORVA_PATH)
    {
        return Start({"--database", Database, "--module", module, "--shop", "HLV"}, script);
    }

    QTemporaryDir Dir;
    QString Database = Dir.filePath("shop.db");
};

TEST_F(HalvernMisRun, HelpListsTheOptions)
{
    const TRun run = Start({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    for (const char *option : {"--database PATH", "--init-demo", "--operator CODE", "--dbtype", "--month yyyymm",
                               "--module PATH", "--script FILE", "--export-template NAME FILE",
                               "--import-template NAME FILE"})
        EXPECT_TRUE(run.Out.contains(QLatin1String(option))) << option;
}

TEST_F(HalvernMisRun, InitDemoWritesTheDemoShopOnce)
{
    const TRun first = Start({"--database", Database, "--init-demo"});
    EXPECT_EQ(first.ExitCode, 0) << first.Err.toStdString();
    EXPECT_TRUE(QFile::exists(Database));
    const TRun second = Start({"--database", Database, "--init-demo"});
    // The second --init-demo on a file that already holds a shop must be refused with code 1.
    EXPECT_EQ(second.ExitCode, 1);
    EXPECT_TRUE(second.Err.contains("already holds a shop")) << second.Err.toStdString();
}

TEST_F(HalvernMisRun, ScriptOpensAFormAndReadsItsControls)
{
    // The demo shop has to exist first, because the script reads the employee table.
    ASSERT_EQ(Start({"--database", Database, "--init-demo"}).ExitCode, 0);
    // Without --operator a script works as the first employee.
    const TRun run = Script("sql select min(f_zybm) from tbzyda\n"
                            "open input\n"
                            "show edtOperator\n"
                            "show lblMapText\n"
                            "type edtCode 0001\n"
                            "click 回显\n"
                            "show lblEcho\n"
                            "shot shots/input.png\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The sql command prints its result as the first output line, here the lowest employee code,
    // which the form must then show as its operator.
    const QString firstEmployee = run.Out.section('\n', 0, 0);
    EXPECT_FALSE(firstEmployee.isEmpty());
    // Each show prints the control's name and text; shot echoes its path and writes the image
    // relative to the working folder.
    EXPECT_EQ(run.Out, firstEmployee + "\n"
                           "open input: 收款单录入 (FrmPregatheringInput)\n"
                           "edtOperator: " + firstEmployee + "\n"
                           "lblMapText: HLV\n"
                           "lblEcho: 0001\n"
                           "shot shots/input.png\n");
    EXPECT_TRUE(QFile::exists(Dir.filePath("shots/input.png")));
}

TEST_F(HalvernMisRun, UnknownCommandStopsBeforeAnythingRuns)
{
    // Empty output shows that the whole script is checked before its first line runs, and the
    // error names the offending line.
    const TRun run = Script("open input\npress edtCode Enter\n");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.contains("line 2: unknown command \"press\"")) << run.Err.toStdString();
}

TEST_F(HalvernMisRun, MissingControlStopsTheRun)
{
    // The run stops at the missing control: the first line's output is printed and edtOperator is
    // never shown.
    const TRun run = Script("open del\nshow edtNowhere\nshow edtOperator\n");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "open del: 预收款单查询 (FrmprepgatheringSearchdel)\n");
    EXPECT_TRUE(run.Err.contains("line 2: show: no control named \"edtNowhere\"")) << run.Err.toStdString();
}

TEST_F(HalvernMisRun, MissingPluginIsReported)
{
    // The plug-in path points into a folder that does not exist.
    const TRun run = Script("open input\n", Dir.filePath("nowhere/libzorva.so"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("plug-in library not found")) << run.Err.toStdString();
}

TEST_F(HalvernMisRun, UnknownOperatorIsRefused)
{
    const TRun run = Start({"--database", Database, "--module", FAKE_ZORVA_PATH, "--operator", "X9X9"}, "open input\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("no employee with the code X9X9")) << run.Err.toStdString();
}

#ifdef REAL_ZORVA_PATH
TEST_F(HalvernMisRun, RealPluginOpensItsFormsInThePanel)
{
    // PanelMain shows empty text after each form has been opened in it.
    const TRun run = Script("open input\nshow PanelMain\nopen del\nshow PanelMain\n", REAL_ZORVA_PATH);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "open input: 收款单录入 (FrmPregatheringInput)\n"
                       "PanelMain: \n"
                       "open del: 预收款单查询 (FrmprepgatheringSearchdel)\n"
                       "PanelMain: \n");
}

// Every control of the modification form by its design name, on the demo shop of today: the
// department's unconfirmed bills of today are 0000000007 and 0000000009 (which took an order of
// customer 2101002 made last month; the customer's other open order is offered).
TEST_F(HalvernMisRun, RealPluginModificationFormIsDrivenByItsControlsNames)
{
    // CUPS_SERVER points at a socket that does not exist, so the print steps reach no print
    // server; it is set before Script because Start copies the environment at launch, and it is
    // cleared afterwards.
    qputenv("CUPS_SERVER", QDir(Dir.path()).filePath("no-scheduler.sock").toUtf8());
    // Bill tables are named after the current month, for example tb200503_yskmxcb for March 2005.
    const QString month = QDate::currentDate().toString("yyyyMM");
    // The script walks the department's bills with the navigation buttons and the number lookup,
    // then edits bill 0000000009: remark, customer, a payment typed into sgdinputsk, the template,
    // preview and print. It then saves, queuing Yes and No as the answers to the two questions
    // that follow.
    const TRun run = Script(QStringLiteral("open modify\n"
                                           "show edtdjh\nshow edtbmbm\nshow edtkhbm\nshow edtdkye\nshow edtzdrmc_\n"
                                           "click btnFirst\nshow edtdjh\nclick btnnext\nshow edtdjh\n"
                                           "click btnprev\nshow edtdjh\nclick btnlast\nshow edtdjh\n"
                                           "answer 7\nclick btnbillno\nshow edtdjh\nanswer 9\nclick btnbillno\n"
                                           "type edtbz_ 补交尾款\ntype edtkhzjf BJHX\ntype edtkhmc 北京恒信\n"
                                           "cell sgdinputsk 0 2\ntype sgdinputsk 02\nkey InplaceEditor Enter\n"
                                           "type sgdinputsk 100\nkey InplaceEditor Enter\n"
                                           "click ToolButton4\nkey acg Space\nclick btnOk\n"
                                           "cell sgdInputys 3 3\nshowcell sgdInputys 3 3\nshowcell sgdinputsk 1 3\n"
                                           "choose ChkTemplate 预收款单\nclick ToolButton3\nkey RopHelp Esc\n"
                                           "click TBpreview\nclick btnExit\nclick TBprint\nmessages\n"
                                           "answer Yes\nanswer No\nclick btnSave\nmessages\n"
                                           "sql select f_dnxh, f_zffsbm, f_zfje from tb%1_yskmxcb where f_djh = '0000000009' order by f_dnxh\n"
                                           "sql select f_bz from tb%1_Yskmxzb where f_djh = '0000000009'\n"
                                           "click btnExit\n")
                                .arg(month),
                            REAL_ZORVA_PATH);
    qunsetenv("CUPS_SERVER");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList lines = run.Out.split('\n');
    const QStringList expected{"open modify: 预收款单修改 (FrmprepgatheringModify)",
                               "edtdjh: 0000000009",
                               "edtbmbm: 01",
                               "edtkhbm: 2101002",
                               "edtdkye: ",
                               "edtzdrmc_: 张伟",
                               "edtdjh: 0000000007",
                               "edtdjh: 0000000009",
                               "edtdjh: 0000000007",
                               "edtdjh: 0000000009",
                               "edtdjh: 0000000007"};
    // Only the first eleven lines are matched in order; the later output from printing, dialogs
    // and sql is searched line by line.
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << run.Out.toStdString();
    const QString order = QStringLiteral("sgdInputys[3,3]: ") + month;
    // Exactly one output line must contain the sgdInputys cell 3,3 prefix followed by the current
    // month.
    EXPECT_TRUE(lines.filter(order).size() == 1) << run.Out.toStdString();
    // After saving, the detail rows of bill 0000000009 read back as position, method and amount,
    // and the main row holds the typed remark.
    for (const QString &line : {QStringLiteral("sgdinputsk[1,3]: 0.00"), QStringLiteral("  打印预览 - 预收款单: 第 1 页 / 共 1 页"),
                                QStringLiteral("  询问: 应收与收款不等，继续吗"), QStringLiteral("  提问: 是否打印该单据？"),
                                QStringLiteral("0\t03\t3000"), QStringLiteral("1\t02\t100"), QStringLiteral("2\t01\t0"),
                                QStringLiteral("补交尾款")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << run.Out.toStdString();
}
#endif

TEST_F(HalvernMisRun, AShopOnAPostgreSQLServerIsFilledCopiedToAFileAndWorkedIn)
{
    const auto schema = TPgScratchSchema::Create();
    if (!schema)
        GTEST_SKIP() << TPgScratchSchema::NoServer;
    const QString server = schema->ConnInfo();
    // With a connection string as --database, --init-demo fills the server schema and names it in
    // its output.
    const TRun filled = Start({"--database", server, "--init-demo"});
    ASSERT_EQ(filled.ExitCode, 0) << filled.Err.toStdString();
    EXPECT_TRUE(filled.Out.startsWith("demo database written to ") && filled.Out.contains(schema->Name()))
        << filled.Out.toStdString();
    const TRun again = Start({"--database", server, "--init-demo"});
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(again.Err.contains("already holds a shop")) << again.Err.toStdString();

    const TRun copied = Start({"--copy-shop", server, Database});
    ASSERT_EQ(copied.ExitCode, 0) << copied.Err.toStdString();
    EXPECT_TRUE(copied.Out.startsWith("shop copied from ") && copied.Out.contains(schema->Name())) << copied.Out.toStdString();
    // Copying again onto the file that now holds the shop is refused with code 1 and an error
    // message.
    const TRun refused = Start({"--copy-shop", server, Database});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_FALSE(refused.Err.isEmpty());
    // A missing source file makes the copy fail, and the attempt does not create that file.
    const TRun missing = Start({"--copy-shop", Dir.filePath("none.db"), Dir.filePath("other.db")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_FALSE(QFile::exists(Dir.filePath("none.db")));

    const QString count = "sql select count(*) from tbcsda where f_zjf like '%bjhl%'\n";
    // Script runs on the copied file, so the same count on the server must print the same output.
    const TRun onFile = Script(count);
    const TRun onServer = Start({"--database", server, "--module", FAKE_ZORVA_PATH}, count);
    EXPECT_EQ(onServer.ExitCode, 0) << onServer.Err.toStdString();
    EXPECT_EQ(onServer.Out, onFile.Out);
    EXPECT_EQ(onServer.Out, "6\n") << "a mnemonic in small letters finds the partners on both";
#ifdef REAL_ZORVA_PATH
    // The real plug-in over the server: the next bill number and a customer found by code.
    const TRun entry = Start({"--database", server, "--module", REAL_ZORVA_PATH},
                             "open input\nshow edtdjh\ntype edtkhbm 2101001\nkey edtkhbm Enter\nshow edtkhmc\n");
    EXPECT_EQ(entry.ExitCode, 0) << entry.Err.toStdString();
    EXPECT_TRUE(QRegularExpression("edtdjh: \\d{10}\n").match(entry.Out).hasMatch()) << entry.Out.toStdString();
    EXPECT_TRUE(entry.Out.contains(QStringLiteral("edtkhmc: 北京华联商贸有限公司"))) << entry.Out.toStdString();
#endif
}

} // namespace
