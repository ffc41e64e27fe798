/*
 * Tests the parsing the host does before any form opens: command-line words into THostOptions,
 * text into the length-prefixed byte string ShortString builds, key text into TKeyChord, and
 * script lines into TScriptCommand. Each parser returns a Result that holds either a value or an
 * error message. On success the tests check the fields. On failure they check only how the message
 * starts, so a message may carry more detail after that prefix.
 */
#include "mis/app/ShortString.h"
#include "mis/app/THostOptions.h"
#include "mis/app/TKeyChord.h"
#include "mis/app/TScriptCommand.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// The line is split on spaces and empty pieces are dropped, so runs of spaces act as one separator
// and no option value in these tests can hold a space.
Result<THostOptions> Parse(const QString &line)
{
    return THostOptions::Parse(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), THostOptions());
}

TEST(THostOptions, ReadsEveryOption)
{
    const Result<THostOptions> options =
        Parse("--database d.db --operator 0002 --dbtype oracle --month 202402 --module m.so --script s.txt --shop ABC");
    ASSERT_TRUE(options) << options.Error().toStdString();
    EXPECT_EQ(options->DatabasePath, "d.db");
    EXPECT_EQ(options->OperatorCode, "0002");
    // The --dbtype value comes back upper-cased: "oracle" on the line gives "ORACLE".
    EXPECT_EQ(options->DbType, "ORACLE");
    EXPECT_EQ(options->YearMonth, "202402");
    EXPECT_EQ(options->ModulePath, "m.so");
    EXPECT_EQ(options->ScriptPath, "s.txt");
    EXPECT_EQ(options->ShopCode, "ABC");
    // None of the template or copy-shop options appear here and MaintenanceOnly is false; in the
    // next two tests those options make it true.
    EXPECT_FALSE(options->MaintenanceOnly());
}

TEST(THostOptions, TemplateOptionsTakeNameAndFile)
{
    // Each template option takes the next two words, name first and file second, and a name may be
    // Chinese text.
    const Result<THostOptions> options = Parse("--export-template 预收款单 out.hrt --import-template 新模板 in.hrt");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->ExportTemplateName, "预收款单");
    EXPECT_EQ(options->ExportTemplateFile, "out.hrt");
    EXPECT_EQ(options->ImportTemplateName, "新模板");
    EXPECT_EQ(options->ImportTemplateFile, "in.hrt");
    EXPECT_TRUE(options->MaintenanceOnly());
}

TEST(THostOptions, CopyShopTakesTheSourceAndTheTargetAndADatabaseMayBeAServer)
{
    // The copy target and the --database value are kept exactly as written, whether a URL or a
    // key=value connection string.
    const Result<THostOptions> options =
        Parse("--copy-shop shop.db postgresql://clerk@backoffice/shop --database host=backoffice");
    ASSERT_TRUE(options) << options.Error().toStdString();
    EXPECT_EQ(options->CopyFrom, "shop.db");
    EXPECT_EQ(options->CopyTo, "postgresql://clerk@backoffice/shop");
    EXPECT_EQ(options->DatabasePath, "host=backoffice");
    EXPECT_TRUE(options->MaintenanceOnly());
}

TEST(THostOptions, RefusesWhatItCannotUse)
{
    const struct {
        const char *Line;
        const char *Message;
    } cases[] = {
        {"--dbtype MYSQL", "--dbtype must be SQLSERVER, DB2 or ORACLE"},
        {"--month 202413", "--month must be yyyymm"},
        {"--month 2024-1", "--month must be yyyymm"},
        {"--shop ABCD", "--shop takes one to three characters"},
        {"--database", "--database needs a value"},
        {"--export-template onlyname", "--export-template needs a template name and a file"},
        {"--copy-shop shop.db", "--copy-shop needs the database to copy from and the one to copy to"},
        {"--verbose", "unknown option --verbose"},
        {"stray", "unknown option stray"},
    };
    // Besides bad values, the cases cover an option with nothing after it and a bare word without
    // "--", which is reported as an unknown option too; month 13 is refused although it has the
    // yyyymm shape.
    for (const auto &c : cases) {
        const Result<THostOptions> options = Parse(QString::fromUtf8(c.Line));
        ASSERT_FALSE(options) << c.Line;
        EXPECT_TRUE(options.Error().startsWith(QString::fromUtf8(c.Message))) << options.Error().toStdString();
    }
}

TEST(THostOptions, HelpListsEveryOption)
{
    const QString help = THostOptions::HelpText();
    for (const char *option : {"--database PATH", "--init-demo", "--operator CODE", "--dbtype", "SQLSERVER", "DB2",
                               "ORACLE", "--month yyyymm", "--module PATH", "--script FILE",
                               "--export-template NAME FILE", "--import-template NAME FILE", "--copy-shop FROM TO",
                               "postgresql://", "--help"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

// "0001" gives the byte 4 and then the four ASCII bytes, an empty string gives the single byte 0,
// and "张三" takes two bytes per character: a length of 4 and five bytes in all.
TEST(ShortString, LengthByteThenCodePage936Bytes)
{
    EXPECT_EQ(ShortString("0001"), QByteArray("\x04" "0001"));
    EXPECT_EQ(ShortString(""), QByteArray(1, '\0'));
    const QByteArray chinese = ShortString(QStringLiteral("张三"));
    EXPECT_EQ(quint8(chinese[0]), 4);
    EXPECT_EQ(chinese.size(), 5);
}

TEST(ShortString, LongCodeIsCutToWholeCharactersWithin255Bytes)
{
    // 300 ASCII digits are one byte each, so exactly 255 are kept and the length byte reads 255.
    EXPECT_EQ(quint8(ShortString(QString(300, QLatin1Char('7')))[0]), 255);
    // 128 Chinese characters are 256 bytes: the last whole one within 255 ends at byte 254.
    const QByteArray cut = ShortString(QString(128, QChar(0x5F20)));
    EXPECT_EQ(quint8(cut[0]), 254);
    EXPECT_EQ(cut.size(), 255);
}

// Names and modifiers match without regard to case, "Enter" maps to Key_Return and Shift+Tab to
// Key_Backtab, and in "Ctrl++" the final plus is the key itself.
TEST(TKeyChord, NamesAndModifiers)
{
    const struct {
        const char *Text;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"esc", Qt::Key_Escape, Qt::NoModifier},
        {"F12", Qt::Key_F12, Qt::NoModifier},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier},
        {"ctrl+shift+f5", Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
    };
    for (const auto &c : cases) {
        const Result<TKeyChord> chord = TKeyChord::Parse(QLatin1String(c.Text));
        ASSERT_TRUE(chord) << c.Text << ": " << chord.Error().toStdString();
        EXPECT_EQ(chord->Key, c.Key) << c.Text;
        EXPECT_EQ(chord->Modifiers, c.Modifiers) << c.Text;
    }
    // An unknown modifier, a key name past F12, a misspelled name and a trailing plus with no key
    // are all refused.
    for (const char *bad : {"Hyper+A", "F13", "Enterr", "Ctrl+"})
        EXPECT_FALSE(TKeyChord::Parse(QLatin1String(bad))) << bad;
}

TEST(TScriptCommand, LastArgumentIsTheRestOfTheLine)
{
    // Outer spaces are dropped and the line number is kept for messages; the last argument takes
    // the rest of the line with its inner spaces, so "北京 华联 超市" stays one argument.
    const Result<TScriptCommand> type = TScriptCommand::Parse("  type edtkhmc 北京 华联 超市 ", 3);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->Line, 3);
    EXPECT_EQ(type->Verb, "type");
    EXPECT_EQ(type->Args, (QStringList{"edtkhmc", "北京 华联 超市"}));

    // sql has one argument, so the whole query, commas included, is that argument.
    const Result<TScriptCommand> sql = TScriptCommand::Parse("sql select f_djh, f_zdrq from tb202401_Yskmxzb", 1);
    ASSERT_TRUE(sql);
    EXPECT_EQ(sql->Args, QStringList{"select f_djh, f_zdrq from tb202401_Yskmxzb"});

    const Result<TScriptCommand> cell = TScriptCommand::Parse("cell sgdInputys 2 1", 1);
    ASSERT_TRUE(cell);
    // IntArg indexes Args: 0 is the grid name, 1 the column and 2 the row.
    EXPECT_EQ(cell->IntArg(1), 2);
    EXPECT_EQ(cell->IntArg(2), 1);
}

TEST(TScriptCommand, CommentsAndBlankLinesAreEmpty)
{
    // A blank line, or one whose first non-space character is #, parses to an empty command, not
    // an error.
    for (const char *line : {"", "   ", "# open input", "  # note"}) {
        const Result<TScriptCommand> command = TScriptCommand::Parse(QString::fromUtf8(line), 1);
        ASSERT_TRUE(command) << line;
        EXPECT_TRUE(command->IsEmpty()) << line;
    }
}

TEST(TScriptCommand, RefusesWrongLines)
{
    // Each message starts with the line number passed to Parse. Lines are refused for an unknown
    // verb, too few or too many arguments, a word or a negative number where a cell position goes,
    // and a key written as two words.
    const struct {
        const char *Line;
        const char *Message;
    } cases[] = {
        {"press edtkhbm Enter", "line 7: unknown command \"press\""},
        {"type edtkhbm", "line 7: usage: type NAME TEXT"},
        {"cell sgdInputys 2", "line 7: usage: cell GRID COL ROW"},
        {"cell sgdInputys two 1", "line 7: usage: cell GRID COL ROW"},
        {"showcell sgdInputys 1 -1", "line 7: usage: showcell GRID COL ROW"},
        {"key edtkhbm Ctrl P", "line 7: usage: key NAME KEY"},
        {"messages now", "line 7: usage: messages"},
        {"open", "line 7: usage: open"},
    };
    for (const auto &c : cases) {
        const Result<TScriptCommand> command = TScriptCommand::Parse(QString::fromUtf8(c.Line), 7);
        ASSERT_FALSE(command) << c.Line;
        EXPECT_TRUE(command.Error().startsWith(QString::fromUtf8(c.Message))) << command.Error().toStdString();
    }
}

} // namespace
