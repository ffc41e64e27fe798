/*
 * Turns the host's command-line arguments into a THostOptions and supplies the usage text. Parse
 * starts from the caller's defaults and walks the list once, overwriting only the fields each
 * option names, so a repeated option keeps the last value given. Options that take values consume
 * the arguments after them by advancing the shared loop index, so a value is never read again as
 * an option. The first problem ends parsing with a failure that names the option, and later
 * arguments are not looked at.
 */
#include "THostOptions.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Accepts exactly six digits: a four-digit year, then a month from 01 to 12. "202312" passes;
// "202313" and "2023-12" fail.
bool IsYearMonthText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$"));
    return pattern.match(text).hasMatch();
}

} // namespace

Result<THostOptions> THostOptions::Parse(const QStringList &arguments, const THostOptions &defaults)
{
    // Working on a copy of defaults keeps every field no option names, such as a default
    // DatabasePath, as the caller gave it.
    THostOptions options = defaults;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        // The values an option takes, read from the arguments that follow it.
        auto values = [&](int count) -> std::optional<QStringList> {
            // Needs count arguments after position i. With five arguments and "--copy-shop" at
            // index 3, 3 + 2 = 5 is not below 5, so the option fails and nothing is consumed.
            if (i + count >= arguments.size())
                return std::nullopt;
            const QStringList taken = arguments.mid(i + 1, count);
            // Advancing i here makes the loop's ++i step past the values. So "--database --help"
            // takes "--help" as the database path, not as an option.
            i += count;
            return taken;
        };
        auto missing = [&](const QString &what) { return Failure(QStringLiteral("%1 needs %2").arg(option, what)); };

        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.Help = true;
        } else if (option == QLatin1String("--init-demo")) {
            options.InitDemo = true;
        } else if (option == QLatin1String("--database") || option == QLatin1String("--operator")
                   || option == QLatin1String("--dbtype") || option == QLatin1String("--month")
                   || option == QLatin1String("--module") || option == QLatin1String("--script")
                   || option == QLatin1String("--shop")) {
            const auto value = values(1);
            if (!value)
                return missing(QStringLiteral("a value"));
            const QString text = value->first();
            // An empty argument, such as "" on a shell line, is refused like a missing one, so
            // none of these fields can be set to empty text.
            if (text.isEmpty())
                return missing(QStringLiteral("a value"));
            if (option == QLatin1String("--database"))
                options.DatabasePath = text;
            else if (option == QLatin1String("--operator"))
                options.OperatorCode = text;
            else if (option == QLatin1String("--module"))
                options.ModulePath = text;
            else if (option == QLatin1String("--script"))
                options.ScriptPath = text;
            else if (option == QLatin1String("--dbtype")) {
                // Upper-casing first lets "db2" through as DB2; the failure message quotes the
                // text as it was typed.
                options.DbType = text.toUpper();
                if (!QStringList{"SQLSERVER", "DB2", "ORACLE"}.contains(options.DbType))
                    return Failure(QStringLiteral("--dbtype must be SQLSERVER, DB2 or ORACLE, not %1").arg(text));
            } else if (option == QLatin1String("--month")) {
                if (!IsYearMonthText(text))
                    return Failure(QStringLiteral("--month must be yyyymm, not %1").arg(text));
                options.YearMonth = text;
            } else {
                // Only --shop reaches this branch, since every other option of the group is
                // handled above. "0012" fails; "7" is kept as given.
                if (text.size() > 3)
                    return Failure(QStringLiteral("--shop takes one to three characters, not %1").arg(text));
                options.ShopCode = text;
            }
        } else if (option == QLatin1String("--copy-shop")) {
            const auto pair = values(2);
            // Both databases must be named: an empty FROM or TO is refused, and nothing is copied
            // into the options.
            if (!pair || pair->at(0).isEmpty() || pair->at(1).isEmpty())
                return missing(QStringLiteral("the database to copy from and the one to copy to"));
            options.CopyFrom = pair->at(0);
            options.CopyTo = pair->at(1);
        } else if (option == QLatin1String("--export-template") || option == QLatin1String("--import-template")) {
            const auto pair = values(2);
            if (!pair)
                return missing(QStringLiteral("a template name and a file"));
            // Both template options share one parse; this flag picks which name and file fields
            // receive the pair.
            const bool exporting = option == QLatin1String("--export-template");
            (exporting ? options.ExportTemplateName : options.ImportTemplateName) = pair->at(0);
            (exporting ? options.ExportTemplateFile : options.ImportTemplateFile) = pair->at(1);
        } else {
            // Anything not matched above, including a bare value with no option before it, stops
            // parsing.
            return Failure(QStringLiteral("unknown option %1 (see --help)").arg(option));
        }
    }
    // With no arguments, this returns the defaults unchanged.
    return options;
}

QString THostOptions::HelpText()
{
    return QStringLiteral(
        "Usage: halvern-mis [options]\n"
        "The Halvern shop host: opens the advance-receipt forms of libzorva.so over a shop database,\n"
        "an SQLite file or a PostgreSQL server.\n"
        "\n"
        "  --database PATH          the shop database (default: shop.db in the host's folder): a file,\n"
        "                           or a PostgreSQL server as postgresql://user@host/dbname or\n"
        "                           \"host=... dbname=...\"; a database without a shop gets the demo data\n"
        "  --init-demo              create the database with the demo data and stop\n"
        "  --operator CODE          the operator's employee code (default: chosen at start;\n"
        "                           with --script the first employee)\n"
        "  --dbtype TYPE            database type the host reports: SQLSERVER (default), DB2, ORACLE\n"
        "  --month yyyymm           accounting month (default: the calendar month)\n"
        "  --shop CODE              shop code written to the shared memory block (default 001)\n"
        "  --module PATH            the plug-in library (default: libzorva.so beside the executable,\n"
        "                           or in the installed plug-in folder)\n"
        "  --script FILE            run a scripted scenario and print what it observed\n"
        "  --export-template NAME FILE   write the stored report template NAME to FILE and stop\n"
        "  --import-template NAME FILE   store FILE as the report template NAME of 预收款单 and stop\n"
        "  --copy-shop FROM TO      copy every table of the shop FROM into TO, which holds no shop yet\n"
        "                           (files or servers, as --database takes them), and stop\n"
        "  -h, --help               show this text\n");
}
