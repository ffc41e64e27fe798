/*
 * Covers the views a TDataSet offers over its stored rows: filter texts parsed and applied, with
 * errors naming the character position, sort texts and named indexes, loading a recordset into
 * persistent fields, and the notices sent to attached TDataLink objects. Lines builds six rows
 * through AppendRecord and EndLoad, and Shown reports the visible rows by the last digit of f_Djh,
 * so expectations read as row numbers. Filtered uses a fresh copy for each filter text, while the
 * longer tests change filter, sort and index on one dataset and check that each setting works on
 * top of the others.
 */
#include "platform/data/EPlatformError.h"
#include "platform/data/TDataLink.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TFilterExpression.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Six payment lines as the detail query shows them; f_Djh ends in the row's number 1..6.
TDataSet Lines()
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_Bmbm"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_Djh"), TFieldType::String, 10);
    ds.AddField(QStringLiteral("f_Zdrq"), TFieldType::String, 10);
    ds.AddField(QStringLiteral("f_Zfje"), TFieldType::Float).DisplayFormat = QStringLiteral("####0.00");
    ds.AddField(QStringLiteral("f_Dnxh"), TFieldType::Integer);
    ds.AddField(QStringLiteral("f_Csmc"), TFieldType::String, 40);
    ds.AddField(QStringLiteral("f_Bz"), TFieldType::String, 255);
    // Gives row 3 a null f_Csmc and row 4 a null f_Bz.
    const QVariant null;
    const QList<QVariantList> rows = {
        {"01", "0000000001", "20031120", 100.0, 1, QStringLiteral("华联超市"), "O'Brien"},
        {"01", "0000000002", "20031121", 250.5, 1, "huaLian", ""},
        {"02", "0000000003", "20031120", 100.0, 2, null, QStringLiteral("3号柜")},
        {"0101", "0000000004", "20031122", -5.0, 1, "Hualian", null},
        {"02", "0000000005", "20031121", 0.1 + 0.2, 3, QStringLiteral("联华"), "x%y"},
        {"01", "0000000006", "20031120", 100.01, 1, "HUALIAN", "ab"},
    };
    for (const QVariantList &row : rows)
        ds.AppendRecord(row.constData(), int(row.size()));
    ds.EndLoad();
    return ds;
}

// The rows shown, by the last digit of their bill number.
QString Shown(TDataSet &ds)
{
    QStringList ids;
    // RecordCount and Value cover only the visible rows, in the current order.
    for (int row = 0; row < ds.RecordCount(); ++row)
        ids << ds.Value(row, 1).toString().right(1);
    return ids.join(QLatin1Char(' '));
}

QString Filtered(const QString &filter)
{
    TDataSet ds = Lines();
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    return Shown(ds);
}

// Each counter tallies one kind of notice, so a test can check which ones an operation sends.
class TCountingLink : public TDataLink {
public:
    int Opened = 0;
    int Changed = 0;
    int Records = 0;
    int Scrolled = 0;

protected:
    void ActiveChanged() override { ++Opened; }
    void DataSetChanged() override { ++Changed; }
    void RecordChanged(int) override { ++Records; }
    void DataSetScrolled() override { ++Scrolled; }
};

} // namespace

TEST(TDataSetFilter, TextsSelectTheRowsTheySay)
{
    // In the first case rows 1, 2 and 6 have f_Bmbm 01 with amounts 100, 250.5 and 100.01, so >
    // 100 leaves 2 and 6; in the range case 100.01 fails < 100.01 and only the two rows of 100.0
    // pass; '\\' in these C strings is one backslash.
    const struct {
        const char *filter;
        const char *rows;
    } cases[] = {
        {"( f_Bmbm = '01' ) And ( f_Zfje > 100 )", "2 6"},
        {"f_bmbm = '01'", "1 2 6"},     // field names without regard to case
        {"F_BMBM <> '01'", "3 4 5"},
        {"f_Bmbm=01", "1 2 6"},         // a bare number against a text field keeps its digits
        {"f_Bmbm LIKE '01%'", "1 2 4 6"},
        {"f_Csmc like '%hualian%'", "2 4 6"}, // texts without regard to case
        {"f_Csmc NOT LIKE '%hualian%'", "1 3 5"}, // a null text reads as empty
        {"f_Csmc = ''", "3"},
        {"f_Zfje = 0.3", "5"},          // 0.1 + 0.2 equals what the clerk typed
        {"f_Zfje >= 100 and f_Zfje < 100.01", "1 3"},
        {"f_Zfje <= -5", "4"},
        {"f_Zfje = '100'", "1 3"},      // a quoted number against a number field
        {"f_Dnxh != 1", "3 5"},
        {"f_Bz = 'O''Brien'", "1"},     // doubled quote inside a text
        {"f_Bz LIKE '%''%'", "1"},
        {"f_Bz LIKE 'x%'", "5"},
        {"f_Bz LIKE '%\\%%' ESCAPE '\\'", "5"},   // after ESCAPE, \% is a "%" and nothing else
        {"f_Bz like 'x!%y' escape '!'", "5"},
        {"f_Bz LIKE '%!%' ESCAPE '!'", ""},        // the escaped "%" ends the pattern: no value ends in "%"
        {"f_Bz LIKE 'a!b' ESCAPE '!'", "6"},       // an escaped ordinary character is itself
        {"f_Bz LIKE 'O''%' ESCAPE '!'", "1"},
        {"f_Zdrq >= '20031121'", "2 4 5"},
        {"(f_Bmbm = '02' OR f_Bmbm = '0101') AND f_Dnxh > 1", "3 5"},
        {"f_Bmbm = '01' or f_Bmbm = '02' and f_Dnxh > 2", "1 2 5 6"}, // And binds closer than Or
        {"not (f_Bmbm = '01')", "3 4 5"},
        {"f_Zfje LIKE '250%'", "2"},    // LIKE on a number field matches its text
        {"   ", "1 2 3 4 5 6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Filtered(QString::fromUtf8(c.filter)), QString::fromUtf8(c.rows)) << c.filter;
}

TEST(TDataSetFilter, TextsThatCannotBeUsedAreRefusedNamingThePosition)
{
    // Positions count characters from 1: in f_Bmbm = '01 the name fills 1 to 6, = is at 8 and the
    // unclosed quote at 10; three hundred opening parentheses are refused at character 202, inside
    // the run.
    const struct {
        QString filter;
        const char *message;
    } cases[] = {
        {"f_Bmbm = '01", "过滤条件第 10 个字符处的文字缺少结束的单引号。"},
        {"f_Bmbm '01'", "过滤条件第 8 个字符处应为比较运算符（=、<>、>、>=、<、<=）或 LIKE，却是文字“01”。"},
        {"( f_Bmbm = '01' ", "过滤条件第 17 个字符处应为与第 1 个字符处的左括号配对的右括号，却已到结尾。"},
        {"f_Bmbm = '01' )", "过滤条件第 15 个字符处有多余的右括号。"},
        {"f_Bmbm = '01' f_Djh = '1'", "过滤条件第 15 个字符处应为 And、OR 或条件的结尾，却是“f_Djh”。"},
        {"f_Bmbm = '01' And", "过滤条件第 18 个字符处应为字段名，却已到结尾。"},
        {"= '01'", "过滤条件第 1 个字符处应为字段名，却是“=”。"},
        {"f_Zfje > abc", "过滤条件第 10 个字符处应为带引号的文字或数值，却是“abc”。"},
        {"f_Zfje > 12abc", "过滤条件第 10 个字符处的“12abc”不是数值。"},
        {"f_Bmbm NOT = '1'", "过滤条件第 12 个字符处应为 LIKE，却是“=”。"},
        {"f_Bmbm LIKE f_Djh", "过滤条件第 13 个字符处应为带引号的匹配文字，却是“f_Djh”。"},
        {"f_Bmbm = '01' # 2", "过滤条件第 15 个字符处无法识别“#”。"},
        // A character beyond the 16-bit range is named whole, never half of it.
        {QString::fromUtf8("f_Bmbm = '01' \U0001D11E"), "过滤条件第 15 个字符处无法识别“\U0001D11E”。"},
        {QStringLiteral("f_Bmbm = '01' ") + QChar(0xD800), "过滤条件第 15 个字符处无法识别“U+D800”。"},
        {"()", "过滤条件第 2 个字符处的括号里没有条件。"},
        {"f_Bz LIKE 'x%' ESCAPE 'ab'", "过滤条件第 23 个字符处应为带引号的一个转义字符，却是文字“ab”。"},
        {"f_Bz LIKE 'x%' ESCAPE '%'", "过滤条件第 23 个字符处的转义字符不能是“%”。"},
        {"f_Bz LIKE 'x!' ESCAPE '!'", "过滤条件第 11 个字符处的匹配文字以单独的转义字符“!”结尾。"},
        {"f_Bz = 'x' ESCAPE '!'", "过滤条件第 12 个字符处应为 And、OR 或条件的结尾，却是“ESCAPE”。"},
        {QString(300, u'(') + "f_Bmbm = '1'" + QString(300, u')'), "过滤条件第 202 个字符处括号或 NOT 嵌套过深。"},
        // Texts that parse but do not fit the fields are refused when bound.
        {"f_Nope = 1", "过滤条件第 1 个字符处的字段“f_Nope”不存在。"},
        {"f_Zfje > '1x'", "过滤条件第 10 个字符处的“1x”不是数值，字段 f_Zfje 只能与数值比较。"},
    };
    for (const auto &c : cases) {
        TDataSet ds = Lines();
        ds.SetFilter(c.filter);
        try {
            ds.SetFiltered(true);
            ADD_FAILURE() << "accepted: " << c.filter.toStdString();
        } catch (const EDatabaseError &error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.message)) << c.filter.toStdString();
        }
        // After any refusal the dataset stays unfiltered with all six rows.
        EXPECT_FALSE(ds.Filtered());
        EXPECT_EQ(ds.RecordCount(), 6);
    }
}

TEST(TDataSetFilter, LongChainsParseAndRunWithoutDeepRecursion)
{
    QStringList terms;
    for (int i = 0; i < 20000; ++i)
        terms << QStringLiteral("f_Dnxh = %1").arg(i % 2 ? 3 : 2);
    // Terms alternate f_Dnxh = 2 and = 3; OR keeps rows 3 and 5, which hold those values, and AND
    // asks for both at once, which no row has.
    EXPECT_EQ(Filtered(terms.join(QStringLiteral(" OR "))), QStringLiteral("3 5"));
    EXPECT_EQ(Filtered(terms.join(QStringLiteral(" and "))), QString());
}

TEST(TDataSetFilter, SwitchesOnOffAndIsReplacedWhileOn)
{
    TDataSet ds = Lines();
    TCountingLink link;
    link.SetDataSet(&ds);

    ds.SetFilter(QStringLiteral("f_Bmbm = '01'"));
    EXPECT_EQ(ds.RecordCount(), 6) << "a filter applies only once switched on";
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 3);
    // StoredRecordCount still counts every row while RecordCount counts those that pass; the
    // cursor moves to the first passing row.
    EXPECT_EQ(ds.StoredRecordCount(), 6);
    EXPECT_EQ(ds.RecNo(), 1);

    ds.SetFilter(QStringLiteral("f_Bmbm = '02'"));
    EXPECT_EQ(Shown(ds), QStringLiteral("3 5"));
    // A replacement that cannot be used leaves the filter as it was.
    EXPECT_THROW(ds.SetFilter(QStringLiteral("f_Bmbm = ")), EDatabaseError);
    EXPECT_EQ(ds.Filter(), QStringLiteral("f_Bmbm = '02'"));
    EXPECT_EQ(Shown(ds), QStringLiteral("3 5"));

    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);
    // The refused SetFilter sent no notice: the three are switching on, the replacement and
    // switching off.
    EXPECT_EQ(link.Changed, 3);

    // The cursor walks the rows that pass, and Locate only finds those.
    ds.SetFiltered(true);
    QStringList walked;
    for (ds.First(); !ds.Eof(); ds.Next())
        walked << ds.FieldByName(QStringLiteral("f_Djh")).AsString().right(1);
    EXPECT_EQ(walked, QStringList({"3", "5"}));
    EXPECT_FALSE(ds.Locate(QStringLiteral("f_Djh"), QStringLiteral("0000000001")));
    EXPECT_TRUE(ds.Locate(QStringLiteral("f_Djh"), QStringLiteral("0000000005")));
    // RecNo counts visible rows, so row 5 is record 2.
    EXPECT_EQ(ds.RecNo(), 2);
    // Only rows 3 and 5 are summed: 100.0 and 0.1 + 0.2.
    EXPECT_DOUBLE_EQ(ds.Sum(3), 100.0 + 0.3);
}

TEST(TDataSetFilter, PostedAndDeletedRowsFollowTheFilter)
{
    TDataSet ds = Lines();
    ds.SetFilter(QStringLiteral("f_Bmbm = '02'"));
    ds.SetFiltered(true);
    ds.Append();
    ds.FieldByName(QStringLiteral("f_Bmbm")).SetValue(QStringLiteral("02"));
    ds.FieldByName(QStringLiteral("f_Djh")).SetValue(QStringLiteral("0000000007"));
    ds.Post();
    EXPECT_EQ(Shown(ds), QStringLiteral("3 5 7"));
    // The posted row passes the filter and shows last, where the cursor stays.
    EXPECT_EQ(ds.RecNo(), 3);

    ds.Append();
    ds.FieldByName(QStringLiteral("f_Bmbm")).SetValue(QStringLiteral("09"));
    ds.FieldByName(QStringLiteral("f_Djh")).SetValue(QStringLiteral("0000000008"));
    EXPECT_EQ(ds.RecordCount(), 4) << "an appended row shows until it is posted";
    ds.Post();
    // Once posted, the 09 row fails the filter and drops out, though it stays stored, as the
    // unfiltered view shows.
    EXPECT_EQ(Shown(ds), QStringLiteral("3 5 7"));

    ds.First();
    ds.Next();
    // First then Next puts the cursor on row 5, the second visible row, and that row is deleted.
    ds.Delete();
    EXPECT_EQ(Shown(ds), QStringLiteral("3 7"));
    ds.SetFiltered(false);
    EXPECT_EQ(Shown(ds), QStringLiteral("1 2 3 4 6 7 8"));
}

TEST(TDataSetOrder, SortTextOrdersStablyWithoutRegardToCase)
{
    TDataSet ds = Lines();
    ds.SetKind(TDataSetKind::Recordset);
    ds.SetSort(QStringLiteral("f_zdrq ASC,f_djh DESC"));
    // Date 20031120 holds rows 1, 3, 6, taken by bill number descending as 6 3 1; then 20031121
    // gives 5 2 and 20031122 gives 4.
    EXPECT_EQ(Shown(ds), QStringLiteral("6 3 1 5 2 4"));
    EXPECT_EQ(ds.Sort(), QStringLiteral("f_zdrq ASC,f_djh DESC"));

    // Equal keys keep the order of arrival: the three spellings of hualian are one key.
    ds.SetSort(QStringLiteral("f_Csmc"));
    // Row 3's null comes first and the two Chinese texts come after the Latin spellings.
    EXPECT_EQ(Shown(ds), QStringLiteral("3 2 4 6 1 5"));
    ds.SetSort(QStringLiteral("f_Dnxh DESC, f_Zfje"));
    // f_Dnxh 3 (row 5), then 2 (row 3), then the four rows of 1 by amount: -5, 100, 100.01, 250.5.
    EXPECT_EQ(Shown(ds), QStringLiteral("5 3 4 1 6 2"));

    ds.SetSort(QString());
    // An empty sort text returns to arrival order.
    EXPECT_EQ(Shown(ds), QStringLiteral("1 2 3 4 5 6"));
    EXPECT_THROW(ds.SetSort(QStringLiteral("f_none ASC")), EDatabaseError);
    // An unknown field and a direction other than ASC or DESC are both refused.
    EXPECT_THROW(ds.SetSort(QStringLiteral("f_Djh UP")), EDatabaseError);
}

// Many rows, few distinct texts, nulls and letter case mixed: the order must be the one a stable
// sort on the texts themselves gives.
TEST(TDataSetOrder, TextKeysOrderAsAStableSortOfTheTexts)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_a"), TFieldType::String);
    ds.AddField(QStringLiteral("f_b"), TFieldType::String);
    ds.AddField(QStringLiteral("f_row"), TFieldType::Integer);
    const QStringList words{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("部"),
                            QStringLiteral("Ab"), QString()};
    quint32 seed = 7;
    // A fixed seed makes the 3000 rows the same on every run; the shift keeps only the upper bits
    // of each step.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    QList<QStringList> rows;
    for (int row = 0; row < 3000; ++row) {
        const QStringList values{words.at(next() % words.size()), words.at(next() % words.size())};
        rows.append(values);
        const QVariant cells[] = {values.at(0).isNull() ? QVariant() : QVariant(values.at(0)),
                                  values.at(1).isNull() ? QVariant() : QVariant(values.at(1)), row};
        ds.AppendRecord(cells, 3);
    }
    ds.EndLoad();
    ds.SetSort(QStringLiteral("f_a DESC,f_b"));

    // nulls first, letter case aside
    const auto compare = [](const QString &x, const QString &y) {
        if (x.isNull() || y.isNull())
            return int(y.isNull()) - int(x.isNull());
        return x.compare(y, Qt::CaseInsensitive);
    };
    QList<int> expected(rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) {
        if (const int a = compare(rows.at(x).at(0), rows.at(y).at(0)); a != 0)
            return a > 0;
        return compare(rows.at(x).at(1), rows.at(y).at(1)) < 0;
    });
    QList<int> shown;
    for (int row = 0; row < ds.RecordCount(); ++row)
        shown.append(ds.Value(row, 2).toInt());
    EXPECT_EQ(shown, expected);
}

TEST(TDataSetOrder, NamedIndexWithDescendingFieldsAndCaseOption)
{
    TDataSet ds = Lines();
    // f_Bmbm descending gives 02 (rows 3, 5, the null name first), then 0101 (row 4), then 01,
    // where huaLian and HUALIAN tie without regard to case and keep arrival order 2, 6, with the
    // Chinese text of row 1 last.
    ds.AddIndex(QStringLiteral("customindex"), QStringLiteral("f_Bmbm;f_Csmc"), ixCaseInsensitive,
                QStringLiteral("f_Bmbm"));
    ds.SetIndexName(QStringLiteral("customindex"));
    EXPECT_EQ(Shown(ds), QStringLiteral("3 5 4 2 6 1"));

    // Case-sensitive, ascending throughout: upper case before lower case.
    ds.AddIndex(QStringLiteral("customindex"), QStringLiteral("f_Csmc"), 0);
    ds.SetIndexName(QStringLiteral("customindex"));
    // Case-sensitive: after the null come HUALIAN, Hualian, huaLian, then the Chinese texts.
    EXPECT_EQ(Shown(ds), QStringLiteral("3 6 4 2 1 5"));

    // Order and filter together; deleting the current index goes back to the order of arrival.
    ds.SetFilter(QStringLiteral("f_Bmbm = '01'"));
    ds.SetFiltered(true);
    // Only the 01 rows pass, kept in the index order 6, 2, 1.
    EXPECT_EQ(Shown(ds), QStringLiteral("6 2 1"));
    ds.DeleteIndex(QStringLiteral("customindex"));
    EXPECT_EQ(Shown(ds), QStringLiteral("1 2 6"));
    EXPECT_TRUE(ds.IndexDefs().isEmpty());
    EXPECT_THROW(ds.SetIndexName(QStringLiteral("customindex")), EDatabaseError);
}

TEST(TDataSetLoad, PersistentFieldsTakeTheRecordsetsColumnsByName)
{
    TDataSet recordset = Lines();
    TDataSet cdspass;
    cdspass.SetKind(TDataSetKind::Recordset);
    // F_DJH takes the recordset's f_Djh although the spelling differs, and keeps its own spelling
    // and label.
    cdspass.AddField(QStringLiteral("F_DJH"), TFieldType::String, 10).DisplayLabel = QStringLiteral("单据号");
    cdspass.AddField(QStringLiteral("f_zfje"), TFieldType::Integer).Tag = 2; // converted
    cdspass.Close();
    EXPECT_FALSE(cdspass.Active());
    EXPECT_EQ(cdspass.RecordCount(), 0);
    cdspass.SetFilter(QStringLiteral("f_zfje >= 100"));
    cdspass.SetFiltered(true);
    cdspass.SetSort(QStringLiteral("f_djh DESC"));

    TCountingLink link;
    link.SetDataSet(&cdspass);
    // Zeroed after attaching so the check counts only what LoadFrom sends.
    link.Opened = 0;
    ASSERT_TRUE(cdspass.LoadFrom(recordset));
    EXPECT_TRUE(cdspass.Active());
    EXPECT_EQ(link.Opened, 1);
    EXPECT_EQ(cdspass.FieldDef(0).Name, QStringLiteral("F_DJH"));
    EXPECT_EQ(cdspass.FieldDef(0).DisplayLabel, QStringLiteral("单据号"));
    EXPECT_EQ(cdspass.Sort(), QString()) << "a new recordset arrives unsorted";
    QStringList shown;
    for (int row = 0; row < cdspass.RecordCount(); ++row)
        shown << cdspass.Value(row, 0).toString().right(1);
    // As integers the amounts are 100, 251, 100, -5, 0, 100 (250.5 becomes 251, 100.01 becomes
    // 100), so f_zfje >= 100 keeps rows 1, 2, 3, 6.
    EXPECT_EQ(shown, QStringList({"1", "2", "3", "6"})) << "the filter stays";
    EXPECT_EQ(cdspass.Value(1, 1), QVariant(qint64(251)));

    // Writing to the copy leaves the recordset as it was.
    cdspass.SetValue(0, 0, QStringLiteral("X"));
    EXPECT_EQ(recordset.Value(0, 1).toString(), QStringLiteral("0000000001"));

    TDataSet lacking;
    lacking.AddField(QStringLiteral("f_missing"), TFieldType::String);
    // A persistent field with no column of that name makes LoadFrom return an error rather than
    // throw.
    const Result<void> refused = lacking.LoadFrom(recordset);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(), QStringLiteral("Field 'f_missing' not found"));
}

TEST(TDataSetLinks, HearOpeningChangesAndMovesUnlessControlsAreDisabled)
{
    TCountingLink link;
    {
        TDataSet ds = Lines();
        // Attaching to an open dataset sends one ActiveChanged.
        link.SetDataSet(&ds);
        EXPECT_EQ(link.Opened, 1);
        EXPECT_TRUE(link.Active());
        ds.Next();
        EXPECT_EQ(link.Scrolled, 1);
        ds.SetValue(0, 0, QStringLiteral("03"));
        EXPECT_EQ(link.Records, 1);

        // While controls are disabled neither scrolling nor the sort change is announced;
        // EnableControls then sends a single ActiveChanged instead of replaying them.
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
        }
        ds.SetSort(QStringLiteral("f_Djh DESC"));
        EXPECT_EQ(link.Scrolled, 1);
        EXPECT_EQ(link.Changed, 0);
        ds.EnableControls();
        EXPECT_EQ(link.Opened, 2);

        ds.Close();
        EXPECT_EQ(link.Opened, 3);
        EXPECT_FALSE(link.Active());
        ds.Open();
        EXPECT_EQ(link.Opened, 4);
    }
    // Destroying the dataset detaches the link and sends it one more ActiveChanged.
    EXPECT_EQ(link.DataSet(), nullptr) << "a destroyed dataset lets go of its links";
    EXPECT_EQ(link.Opened, 5);
}
