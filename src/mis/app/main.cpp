/*
 * Runs the host program. main parses the options, then either does maintenance work on a shop
 * database without a GUI or starts the GUI host. Maintenance covers copying a shop, writing demo
 * data, and importing or exporting a report template. RunHost opens the database, builds the host
 * service, settles the operator, publishes the shop code in shared memory, loads the plug-in and
 * shows the main window. The window then runs under the normal event loop, or under TScriptRunner
 * when a script path is given.
 */
#include "TFrmChooseOperator.h"
#include "TFrmHalvernMain.h"
#include "THostOptions.h"
#include "TScriptRunner.h"
#include "TZorvaLibrary.h"

#include "mis/store/DemoData.h"
#include "mis/store/ShopCopy.h"
#include "mis/store/TMisHostService.h"
#include "mis/store/TShopDatabase.h"
#include "mis/store/TemplateStore.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/FontSubstitutes.h"
#include "platform/win/IniFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"
#include "platform/win/SharedMemory.h"
#include "platform/win/ZorvaHostContract.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstring>

namespace {

// Bills of advance receipts: the title under which their report templates are stored.
const QString AdvanceReceiptTitle = QStringLiteral("预收款单");
// Bytes in the shared block; the shop code takes at most three of them.
constexpr qsizetype SharedMemorySize = 256;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

int Fail(const QString &message)
{
    // Returns 1 so that callers can pass the result straight back as the exit code.
    Err() << "halvern-mis: " << message << Qt::endl;
    return 1;
}

// Called only after the application object exists, since applicationDirPath needs one.
void FillDefaults(THostOptions &options)
{
    if (options.DatabasePath.isEmpty())
        options.DatabasePath = Win::HostProgramFolder() + QStringLiteral("shop.db");
    if (options.ModulePath.isEmpty())
        options.ModulePath = TZorvaLibrary::DefaultPath(QCoreApplication::applicationDirPath());
}

int CopyShopCommand(const THostOptions &options)
{
    // A server address is not a file, so only a file source is checked for existence before Open.
    if (!TShopDatabase::IsServerAddress(options.CopyFrom) && !QFile::exists(options.CopyFrom))
        return Fail(QStringLiteral("%1 does not exist").arg(options.CopyFrom));
    Result<std::unique_ptr<TShopDatabase>> from = TShopDatabase::Open(options.CopyFrom);
    if (!from)
        return Fail(from.Error());
    Result<std::unique_ptr<TShopDatabase>> to = TShopDatabase::Open(options.CopyTo);
    if (!to)
        return Fail(to.Error());
    const Result<TShopCopyCount> copied = CopyShop(**from, **to);
    if (!copied)
        return Fail(copied.Error());
    Out() << "shop copied from " << (*from)->Path() << " to " << (*to)->Path() << ": " << copied->Tables << " tables, "
          << copied->Rows << " rows" << Qt::endl;
    return 0;
}

int Maintain(const THostOptions &options)
{
    if (!options.CopyFrom.isEmpty()) {
        const int copied = CopyShopCommand(options);
        // Stops after the copy if it failed or nothing else was asked for. Otherwise the remaining
        // tasks run against DatabasePath, not the copy's target.
        if (copied != 0 || !(options.InitDemo || !options.ImportTemplateName.isEmpty() || !options.ExportTemplateName.isEmpty()))
            return copied;
    }
    Result<std::unique_ptr<TShopDatabase>> db = TShopDatabase::Open(options.DatabasePath);
    if (!db)
        return Fail(db.Error());
    if (options.InitDemo) {
        if (!(*db)->IsEmpty())
            return Fail(QStringLiteral("%1 already holds a shop; no demo data written").arg((*db)->Path()));
        if (const Result<void> seeded = SeedDemoData(**db); !seeded)
            return Fail(seeded.Error());
        Out() << "demo database written to " << (*db)->Path() << Qt::endl;
    }
    if (!options.ImportTemplateName.isEmpty()) {
        QFile file(options.ImportTemplateFile);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("cannot read %1: %2").arg(options.ImportTemplateFile, file.errorString()));
        const Result<void> stored = ImportTemplate(**db, AdvanceReceiptTitle, options.ImportTemplateName, file.readAll());
        if (!stored)
            return Fail(stored.Error());
        Out() << "template " << options.ImportTemplateName << " stored from " << options.ImportTemplateFile << Qt::endl;
    }
    if (!options.ExportTemplateName.isEmpty()) {
        const Result<QByteArray> bytes = ExportTemplate(**db, options.ExportTemplateName);
        if (!bytes)
            return Fail(bytes.Error());
        QFile file(options.ExportTemplateFile);
        // A short write or a failed flush fails the command instead of reporting a partly written
        // file as written.
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.flush())
            return Fail(QStringLiteral("cannot write %1: %2").arg(options.ExportTemplateFile, file.errorString()));
        Out() << "template " << options.ExportTemplateName << " written to " << options.ExportTemplateFile << Qt::endl;
    }
    return 0;
}

// The operator's name as the host answers GetEmployee; a failure for a code it does not know.
Result<QString> OperatorName(IRudoDisp &host, const QString &code)
{
    // After Invoke, the second slot of args is read as the reply's data packet, though the code
    // string went in there.
    QVariantList args{1, code};
    const IRudoDisp::TInvokeResult answer = host.Invoke(DISPID_GetEmployee, args);
    // An undispatched call, a false answer, an unreadable packet and an empty data set all give
    // the same unknown-code failure.
    if (!answer.Dispatched || !answer.Value.toBool())
        return Failure(QStringLiteral("no employee with the code %1").arg(code));
    Result<TDataSet> employee = TDataSet::FromPacket(args[1].toByteArray());
    if (!employee || employee->IsEmpty())
        return Failure(QStringLiteral("no employee with the code %1").arg(code));
    employee->First();
    return employee->FieldByName(QStringLiteral("f_zymc")).AsString();
}

QList<TFrmChooseOperator::TEmployee> Employees(TMisHostService &host)
{
    QList<TFrmChooseOperator::TEmployee> employees;
    // Rows come back as tab-separated text, one per line. A failed query gives an empty list, not
    // an error.
    const Result<QString> rows = host.SelectText(QStringLiteral("select f_zybm, f_zymc from tbzyda order by f_zybm"));
    if (rows)
        for (const QString &row : rows->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            employees << TFrmChooseOperator::TEmployee{row.section(QLatin1Char('\t'), 0, 0), row.section(QLatin1Char('\t'), 1)};
    return employees;
}

// The block the module reads its first three characters of: the shop code, ended by a zero.
std::unique_ptr<TSharedMemory> CreateSharedMemory(const QString &shopCode)
{
    std::unique_ptr<TSharedMemory> block = TSharedMemory::Create(QLatin1String(ZorvaSharedMemoryName), SharedMemorySize);
    // The failure is printed and a null pointer is returned; RunHost goes on without the block.
    if (!block) {
        Err() << "halvern-mis: cannot create the shared memory block " << ZorvaSharedMemoryName << Qt::endl;
        return block;
    }
    const QByteArray code = shopCode.toLatin1().left(3);
    // The block is zeroed first, so zeros follow the copied code: "AB" fills two bytes, and "ABCD"
    // is cut to "ABC".
    std::memset(block->Data(), 0, size_t(block->Size()));
    std::memcpy(block->Data(), code.constData(), size_t(code.size()));
    return block;
}

int RunHost(const THostOptions &options)
{
    const bool scripted = !options.ScriptPath.isEmpty();
    QString script;
    if (scripted) {
        QFile file(options.ScriptPath);
        // The script is read before anything is opened, so a bad path fails with no database
        // touched.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return Fail(QStringLiteral("cannot read the script %1: %2").arg(options.ScriptPath, file.errorString()));
        script = QString::fromUtf8(file.readAll());
    }

    // Declared in the order they must outlive each other: the database outlives the host
    // service, which outlives the plug-in library (it holds a reference until unloaded), which
    // outlives the window and the forms in it.
    Result<std::unique_ptr<TShopDatabase>> db = TShopDatabase::Open(options.DatabasePath);
    if (!db)
        return Fail(db.Error());
    // An empty database gets the demo data. The note goes to stderr, leaving stdout to the
    // script's output.
    if ((*db)->IsEmpty()) {
        if (const Result<void> seeded = SeedDemoData(**db); !seeded)
            return Fail(seeded.Error());
        Err() << "halvern-mis: new database " << (*db)->Path() << " filled with the demo data" << Qt::endl;
    }
    THostSettings settings;
    settings.DbType = options.DbType;
    settings.YearMonth = options.YearMonth;
    auto *service = new TMisHostService(**db, settings);
    const TRudoDispPtr host(service);

    QString operatorCode = options.OperatorCode;
    if (operatorCode.isEmpty()) {
        const QList<TFrmChooseOperator::TEmployee> employees = Employees(*service);
        // A scripted run cannot answer the chooser, so it works as the first employee in code
        // order.
        if (scripted) {
            if (employees.isEmpty())
                return Fail(QStringLiteral("the database has no employees to work as"));
            operatorCode = employees.first().first;
        } else {
            TFrmChooseOperator chooser(employees);
            // Cancelling the chooser, or accepting it with no operator, ends the program quietly
            // with 0.
            if (Win::RunModal(chooser) != QDialog::Accepted || chooser.OperatorCode().isEmpty())
                return 0;
            operatorCode = chooser.OperatorCode();
        }
    }
    const Result<QString> operatorName = OperatorName(*service, operatorCode);
    if (!operatorName)
        return Fail(operatorName.Error());
    service->SetOperator(operatorCode, *operatorName);

    const std::unique_ptr<TSharedMemory> sharedMemory = CreateSharedMemory(options.ShopCode);
    Result<std::unique_ptr<TZorvaLibrary>> library = TZorvaLibrary::Load(options.ModulePath);
    if (!library) {
        // The message box appears only in interactive runs, so a script never waits on a dialog.
        // Both kinds of run print the error.
        if (!scripted)
            Win::MessageBox(0, library.Error(), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return Fail(library.Error());
    }

    const TZorvaLibrary &plugin = **library;
    // The window resolves entry points through plugin by reference, which is why library is
    // declared before window.
    TFrmHalvernMain window([&plugin](const QString &name) { return plugin.Entry(name); }, service, operatorCode,
                           *operatorName);
    window.show();
    window.activateWindow();
    if (!scripted)
        return QApplication::exec();

    TScriptRunner runner(window, [service](const QString &sql) { return service->SelectText(sql); }, Out(), Err());
    // A script that fails to parse returns exit code 1 without the event loop ever starting.
    if (!runner.Start(script))
        return runner.ExitCode();
    // exec returns the code the runner passed to exit: 0 after the last command, 1 after a
    // failure.
    const int code = QApplication::exec();
    Out().flush();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Options are parsed before any application object exists, so help and option errors need no
    // display.
    Result<THostOptions> options = THostOptions::Parse(arguments, THostOptions());
    if (!options)
        return Fail(options.Error());
    if (options->Help) {
        Out() << THostOptions::HelpText();
        return 0;
    }
    if (options->MaintenanceOnly()) {
        // Maintenance runs with a QCoreApplication, so it needs no display.
        QCoreApplication app(argc, argv);
        FillDefaults(*options);
        return Maintain(*options);
    }
    QApplication app(argc, argv);
    FillDefaults(*options);
    InstallFontSubstitutes();
    return RunHost(*options);
}
