/*
 * Unit tests for the shared helpers: number padding, SQL quoting, integer and month checks, month
 * arithmetic and month-table unions, host error text, recordset extraction, field splitting and
 * ini files. Several helpers fill an out parameter, and the tests prefill it with "stale" to show
 * that it is replaced rather than appended to. The GlobalHostError fixture swaps in a recording
 * message-box function and restores the previous one after each test.
 */
#include "module/common/Global.h"
#include "platform/data/EPlatformError.h"
#include "platform/win/IniFile.h"
#include "platform/win/MessageBox.h"
#include "support/TestPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

TEST(Global, PadNumberPadsAndCutsToWidth)
{
    struct Case {
        int Width;
        bool Cut;
        qint64 Value;
        const char *Expected;
    };
    // Cut drops leading digits to fit the width (12345 at width 2 gives "45"); without cut a
    // longer number is left whole, and zero pads to all zeros.
    for (const Case &c : std::vector<Case>{{10, true, 123, "0000000123"},
                                           {2, true, 12345, "45"},
                                           {2, false, 12345, "12345"},
                                           {5, true, 12345, "12345"},
                                           {10, true, 0, "0000000000"}}) {
        EXPECT_EQ(PadNumber(c.Width, c.Cut, c.Value), QString::fromLatin1(c.Expected))
            << c.Width << " " << c.Cut << " " << c.Value;
    }
}

TEST(Global, SqlLiteralTextDoublesEveryQuote)
{
    const struct {
        const char *Text;
        const char *Literal;
    } cases[] = {{"", ""}, {"2101002", "2101002"}, {"x' or '1'='1", "x'' or ''1''=''1"}, {"''", "''''"}, {"张'三", "张''三"}};
    for (const auto &c : cases)
        EXPECT_EQ(SqlLiteralText(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Literal)) << c.Text;
    // A NUL would end the statement's text there.
    EXPECT_EQ(SqlLiteralText(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("'b")), QStringLiteral("a''b"));
}

TEST(Global, NumberAndMonthTestsNeverRaise)
{
    // Surrounding spaces and a sign are accepted, and the largest qint64 passes while one more
    // fails without raising.
    for (const char *text : {"123", " 42 ", "-7", "9223372036854775807"})
        EXPECT_TRUE(IsIntegerText(QString::fromLatin1(text))) << text;
    // Empty, blank and decimal texts are rejected.
    for (const char *text : {"", "   ", "12a", "1.5", "9223372036854775808"})
        EXPECT_FALSE(IsIntegerText(QString::fromLatin1(text))) << text;

    EXPECT_TRUE(IsYearMonth(QStringLiteral("200505")));
    // Exactly six digits are required: five or seven fail, as do letters.
    EXPECT_FALSE(IsYearMonth(QStringLiteral("20055")));
    EXPECT_FALSE(IsYearMonth(QStringLiteral("2005ab")));
    EXPECT_FALSE(IsYearMonth(QStringLiteral("2005055")));
}

TEST(Global, PrevMonthCrossesTheYear)
{
    EXPECT_EQ(PrevMonth(QStringLiteral("200503")), QStringLiteral("200502"));
    // January steps back to December of the previous year.
    EXPECT_EQ(PrevMonth(QStringLiteral("200501")), QStringLiteral("200412"));
    EXPECT_EQ(PrevMonth(QStringLiteral("200412")), QStringLiteral("200411"));
    // Text that is not digits raises EConvertError rather than returning a month.
    EXPECT_THROW(PrevMonth(QStringLiteral("abcdef")), EConvertError);
}

TEST(Global, MonthListRunsFromLastDownToFirst)
{
    QStringList list{QStringLiteral("stale")};
    // The months from first to last are listed newest first across the year boundary, replacing
    // the stale entry.
    MonthList(QStringLiteral("200411"), QStringLiteral("200502"), list);
    EXPECT_EQ(list, QStringList({"200502", "200501", "200412", "200411"}));

    // A first month after the last month gives an empty list.
    MonthList(QStringLiteral("200503"), QStringLiteral("200502"), list);
    EXPECT_TRUE(list.isEmpty());

    MonthList(QStringLiteral("200502"), QStringLiteral("200502"), list);
    EXPECT_EQ(list, QStringList({"200502"}));
}

TEST(Global, MonthListEndsForAFirstMonthBelowEveryMonth)
{
    QStringList list;
    // An empty first month lies below every month, so the list runs down to 000001: 000102,
    // 000101, then twelve months of year 0000, 14 in all.
    MonthList(QString(), QStringLiteral("000102"), list);
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list.first(), QStringLiteral("000102"));
    EXPECT_EQ(list.last(), QStringLiteral("000001"));
    // An unreadable last month gives an empty list.
    MonthList(QStringLiteral("200401"), QStringLiteral("bad"), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Global, UnionMonthsJoinsTheMonthTablesOldestFirst)
{
    // Every tb000000_ in the template is replaced by each month's table prefix.
    const QString sqlTemplate = QStringLiteral("Select f_djh From tb000000_Yskmxzb Where f_djh In (Select f_djh From tb000000_yskmxcb)");
    QString text = QStringLiteral("stale");
    // With false, the months are joined oldest first by " Union All ".
    UnionMonths(sqlTemplate, QStringLiteral("200412"), QStringLiteral("200502"), text, false);
    EXPECT_EQ(text, QStringLiteral("Select f_djh From tb200412_Yskmxzb Where f_djh In (Select f_djh From tb200412_yskmxcb)"
                                   " Union All "
                                   "Select f_djh From tb200501_Yskmxzb Where f_djh In (Select f_djh From tb200501_yskmxcb)"
                                   " Union All "
                                   "Select f_djh From tb200502_Yskmxzb Where f_djh In (Select f_djh From tb200502_yskmxcb)"));

    // With true, the joiner is " Union ".
    UnionMonths(QStringLiteral("select * from tb000000_Ysfxmmx"), QStringLiteral("200501"), QStringLiteral("200502"), text, true);
    EXPECT_EQ(text, QStringLiteral("select * from tb200501_Ysfxmmx Union select * from tb200502_Ysfxmmx"));

    UnionMonths(QStringLiteral("select * from tb000000_Ysfxmmx"), QStringLiteral("200502"), QStringLiteral("200502"), text, false);
    EXPECT_EQ(text, QStringLiteral("select * from tb200502_Ysfxmmx"));

    // A reversed range gives empty text.
    UnionMonths(sqlTemplate, QStringLiteral("200503"), QStringLiteral("200502"), text, false);
    EXPECT_TRUE(text.isEmpty());
}

class GlobalHostError : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each request is recorded and answered with IDOK instead of showing a box; the previous
        // function is kept so TearDown can restore it for other tests.
        m_previous = Win::SetMessageBoxFunction([this](const Win::TMessageBoxRequest &request) {
            m_boxes.push_back(request);
            return Win::IDOK;
        });
    }
    void TearDown() override { Win::SetMessageBoxFunction(m_previous); }

    std::vector<Win::TMessageBoxRequest> m_boxes;

private:
    Win::TMessageBoxFunction m_previous;
};

TEST_F(GlobalHostError, JoinsTheHostMessagesAndShowsThemInAnErrorBox)
{
    QString text;
    // The host messages are joined with CRLF, and the same text is shown in one error box owned by
    // window 42.
    ShowHostError(42, QStringList{QStringLiteral("A"), QStringLiteral("B")}, QString(), text);
    EXPECT_EQ(text, QStringLiteral("A\r\nB"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].Owner, 42u);
    EXPECT_EQ(m_boxes[0].Text, QStringLiteral("A\r\nB"));
    EXPECT_EQ(m_boxes[0].Caption, QStringLiteral("错误"));
    EXPECT_EQ(m_boxes[0].Flags, unsigned(Win::MB_OK | Win::MB_ICONERROR));

    // Non-string items are converted to text, and the prefix comes first on its own line.
    ShowHostError(42, QVariantList{QStringLiteral("单据不存在"), 7}, QStringLiteral("保存失败"), text);
    EXPECT_EQ(text, QStringLiteral("保存失败\r\n单据不存在\r\n7"));
}

TEST_F(GlobalHostError, UnreadablePayloadReadsUnknownError)
{
    QString text;
    // A payload that is not a list reads 未知错误！, with any prefix placed in front.
    ShowHostError(42, QStringLiteral("not an array"), QString(), text);
    EXPECT_EQ(text, QStringLiteral("未知错误！"));
    ShowHostError(42, QVariant(), QStringLiteral("P"), text);
    EXPECT_EQ(text, QStringLiteral("P\r\n未知错误！"));
    // Both unreadable payloads still showed a box.
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(GlobalHostError, WindowZeroOnlyBuildsTheText)
{
    QString text;
    // Window 0 builds the text but shows no box.
    ShowHostError(0, QStringList{QStringLiteral("A")}, QStringLiteral("P"), text);
    EXPECT_EQ(text, QStringLiteral("P\r\nA"));
    // An empty list with a prefix gives the prefix alone, without a trailing CRLF.
    ShowHostError(0, QStringList{}, QStringLiteral("P"), text);
    EXPECT_EQ(text, QStringLiteral("P"));
    EXPECT_TRUE(m_boxes.empty());
}

TEST(Global, AsRecordsetTakesOnlyARecordset)
{
    TDataSet rows;
    rows.AddField(QStringLiteral("f_djh"), TFieldType::String, 15);
    rows.Append();
    rows.FieldByName(QStringLiteral("f_djh")).SetValue(QStringLiteral("0000000001"));
    // A recordset wrapped in a QVariant comes back with its one record.
    const TRecordset recordset = AsRecordset(QVariant::fromValue(TRecordset(rows)));
    ASSERT_FALSE(recordset.IsNull());
    EXPECT_EQ(recordset.Data().RecordCount(), 1);

    // A string or an empty variant gives a null recordset.
    EXPECT_TRUE(AsRecordset(QStringLiteral("select 1")).IsNull());
    EXPECT_TRUE(AsRecordset(QVariant()).IsNull());
}

TEST(Global, FieldCountAndFieldAt)
{
    // Empty text has no fields, text without a separator has one, and a lone separator makes two
    // empty ones.
    EXPECT_EQ(FieldCount(QString(), ','), 0);
    EXPECT_EQ(FieldCount(QStringLiteral("abc"), ','), 1);
    EXPECT_EQ(FieldCount(QStringLiteral("a,b"), ','), 2);
    EXPECT_EQ(FieldCount(QStringLiteral(","), ','), 2);

    struct Case {
        const char *Text;
        int N;
        const char *Expected;
    };
    // N counts from 1; 0 and positions past the end give empty text, and so do text without any
    // separator and empty pieces.
    for (const Case &c : std::vector<Case>{{"a,b,c", 1, "a"},
                                           {"a,b,c", 2, "b"},
                                           {"a,b,c", 3, "c"},
                                           {"a,b,c", 4, ""},
                                           {"a,b,c", 0, ""},
                                           {"abc", 1, ""},
                                           {"abc", 2, ""},
                                           {"a,,c", 2, ""},
                                           {"a,", 2, ""},
                                           {",b", 1, ""},
                                           {",b", 2, "b"}}) {
        EXPECT_EQ(FieldAt(QString::fromLatin1(c.Text), ',', c.N), QString::fromLatin1(c.Expected))
            << c.Text << " n=" << c.N;
    }
}

TEST(Global, SplitTrimmedFailsOnAnEmptyPiece)
{
    QStringList list{QStringLiteral("stale")};
    // Each piece is trimmed of surrounding spaces.
    EXPECT_TRUE(SplitTrimmed(QStringLiteral(","), QStringLiteral(" a , b ,c"), list));
    EXPECT_EQ(list, QStringList({"a", "b", "c"}));

    // The separator may be longer than one character.
    EXPECT_TRUE(SplitTrimmed(QStringLiteral("||"), QStringLiteral("甲 || 乙"), list));
    EXPECT_EQ(list, QStringList({"甲", "乙"}));

    // An empty piece makes the call fail, but the list still holds every piece, including the
    // empty one.
    EXPECT_FALSE(SplitTrimmed(QStringLiteral(","), QStringLiteral("a, ,b"), list));
    EXPECT_EQ(list, QStringList({"a", "", "b"}));
    EXPECT_FALSE(SplitTrimmed(QStringLiteral(","), QStringLiteral("a,"), list));
    // Empty text also fails.
    EXPECT_FALSE(SplitTrimmed(QStringLiteral(","), QString(), list));
}

TEST(Global, SplitTrimmedWithAnEmptySeparatorKeepsTheWholeText)
{
    QStringList list;
    // An empty separator keeps the whole trimmed text as one piece.
    EXPECT_TRUE(SplitTrimmed(QString(), QStringLiteral(" a,b "), list));
    EXPECT_EQ(list, QStringList({"a,b"}));
}

TEST(Global, IniValuesLiveInTheGivenFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // The file is created in the given folder, which ends with a separator.
    WriteIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("prepgathering"), QStringLiteral("SplitterSize"), folder,
             QStringLiteral("180"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Halvernpos.ini")));

    QString value = QStringLiteral("stale");
    // Section and key are matched regardless of case.
    ReadIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("PREPGATHERING"), QStringLiteral("splittersize"), value,
            folder, QStringLiteral("100"));
    EXPECT_EQ(value, QStringLiteral("180"));
    // A missing key gives the default, as does a missing file below.
    ReadIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("prepgathering"), QStringLiteral("PrintTemplate"), value,
            folder, QStringLiteral("默认"));
    EXPECT_EQ(value, QStringLiteral("默认"));
    ReadIni(QStringLiteral("Missing.ini"), QStringLiteral("prepgathering"), QStringLiteral("SplitterSize"), value,
            folder, QString());
    EXPECT_TRUE(value.isEmpty());
}

TEST(Global, IniFolderEmptyOrASeparatorMeansTheHostProgramFolder)
{
    // The process id keeps the file name apart from other runs writing to the shared host folder.
    const QString fileName = QStringLiteral("GlobalTest-%1.ini").arg(QCoreApplication::applicationPid());
    // An empty folder, a backslash or a slash all mean the host program folder, which is passed
    // explicitly on the read.
    for (const QString &folder : {QString(), QStringLiteral("\\"), QStringLiteral("/")}) {
        WriteIni(fileName, QStringLiteral("ColorOption"), QStringLiteral("Folder"), folder, QStringLiteral("host"));
        QString value;
        ReadIni(fileName, QStringLiteral("ColorOption"), QStringLiteral("Folder"), value, Win::HostProgramFolder(), QString());
        EXPECT_EQ(value, QStringLiteral("host")) << folder.toStdString();
        // The file is removed so that each folder form is tested against a fresh file.
        QFile::remove(Win::HostProgramFolder() + fileName);
    }
}
