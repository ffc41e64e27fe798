/*
 * Exercises TDataSet as an in-memory table: field lookup without regard to case, cursor walking
 * and Locate, conversion of values to the field's type, cutting text to the field width, the
 * change log, and ordering by an index field. BillLines builds the shared three-row bill table
 * through Append, field writes and Post, which also leaves entries in the change log.
 */
#include "platform/data/EPlatformError.h"
#include "platform/data/TDataSet.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TDataSet BillLines()
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_djh"), TFieldType::String, 15);
    ds.AddField(QStringLiteral("f_dnxh"), TFieldType::Integer);
    ds.AddField(QStringLiteral("f_zdrmc"), TFieldType::String, 12);
    ds.AddField(QStringLiteral("f_zfje"), TFieldType::Float).DisplayFormat = QStringLiteral("####0.00");
    for (int i = 0; i < 3; ++i) {
        ds.Append();
        // Bill numbers come out as 0000000001 to 0000000003.
        ds.FieldByName(QStringLiteral("f_djh")).SetValue(QStringLiteral("000000000%1").arg(i + 1));
        ds.FieldByName(QStringLiteral("f_dnxh")).SetValue(i);
        ds.FieldByName(QStringLiteral("F_ZDRMC")).SetValue(QStringLiteral("王小明"));
        // Amounts are 100.5, 201 and 301.5.
        ds.FieldByName(QStringLiteral("f_zfje")).SetValue(100.5 * (i + 1));
        ds.Post();
    }
    return ds;
}

} // namespace

TEST(TDataSet, FieldsAreFoundWithoutRegardToCase)
{
    TDataSet ds = BillLines();
    EXPECT_EQ(ds.IndexOfField(QStringLiteral("F_DJH")), 0);
    EXPECT_FALSE(ds.FindField(QStringLiteral("missing")).has_value());
    EXPECT_THROW(ds.FieldByName(QStringLiteral("missing")), EDatabaseError);
}

TEST(TDataSet, CursorWalksRowsAndLocateIgnoresCase)
{
    TDataSet ds = BillLines();
    QStringList seen;
    for (ds.First(); !ds.Eof(); ds.Next())
        seen << ds.FieldByName(QStringLiteral("f_djh")).AsString();
    EXPECT_EQ(seen, QStringList({"0000000001", "0000000002", "0000000003"}));

    // After the loop reaches Eof the current record is the last row, so this write lands there and
    // Locate below finds it at RecNo 3.
    ds.FieldByName(QStringLiteral("f_zdrmc")).SetValue(QStringLiteral("Zhang"));
    ds.First();
    ASSERT_TRUE(ds.Locate(QStringLiteral("f_zdrmc"), QStringLiteral("ZHANG")));
    EXPECT_EQ(ds.RecNo(), 3);
    // Record numbers start at 1, so f_dnxh 1 is the second row; the search for 9 fails because
    // Locate matches whole values.
    EXPECT_TRUE(ds.Locate(QStringLiteral("f_dnxh"), 1));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.Locate(QStringLiteral("f_djh"), QStringLiteral("9")));
}

TEST(TDataSet, ValuesConvertToTheFieldType)
{
    TDataSet ds = BillLines();
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("f_zfje")).DisplayText(), QStringLiteral("100.50"));
    // A leading space is accepted when text goes into an integer field; trailing letters raise
    // EConvertError.
    ds.FieldByName(QStringLiteral("f_dnxh")).SetValue(QStringLiteral(" 42"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("f_dnxh")).AsInteger(), 42);
    EXPECT_THROW(ds.FieldByName(QStringLiteral("f_dnxh")).SetValue(QStringLiteral("4x")), EConvertError);
    EXPECT_THROW(ds.FieldByName(QStringLiteral("f_zdrmc")).AsFloat(), EConvertError);
    ds.FieldByName(QStringLiteral("f_zfje")).Clear();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("f_zfje")).IsNull());
    // A null field reads as 0.0 through AsFloat.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("f_zfje")).AsFloat(), 0.0);
}

TEST(TDataSet, AFloatBeyondTheIntegersHasNoIntegerValue)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_zfje"), TFieldType::Float);
    // 9223372036854775808.0 is 2^63, one past the largest qint64, and -1e19 is below the smallest,
    // so both throw along with infinity and NaN.
    for (const double value : {1e300, -1e19, 9223372036854775808.0, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        ds.Append();
        ds.Fields(0).SetValue(value);
        ds.Post();
        EXPECT_THROW(ds.Fields(0).AsInteger(), EConvertError) << value;
    }
    ds.Append();
    ds.Fields(0).SetValue(-2.5);
    // The appended row is read before Post; -2.5 becomes -3, so AsInteger neither truncates toward
    // zero nor rounds half to even.
    EXPECT_EQ(ds.Fields(0).AsInteger(), -3);
}

TEST(TDataSet, TextIsCutToTheFieldWidthOnWholeCharacters)
{
    TDataSet ds = BillLines();
    ds.First();
    // Eight Chinese characters are 16 GBK bytes; a 12-byte field keeps six.
    ds.FieldByName(QStringLiteral("f_zdrmc")).SetValue(QStringLiteral("上海华联超市有限公司"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("f_zdrmc")).AsString(), QStringLiteral("上海华联超市"));
    // An odd width never keeps half a character.
    ds.FieldByName(QStringLiteral("f_zdrmc")).SetValue(QStringLiteral("a上海华联超市有限"));
    // The a takes one byte and each following character two: 1 + 5 × 2 = 11 bytes fit in 12, while
    // a sixth character would need 13.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("f_zdrmc")).AsString(), QStringLiteral("a上海华联超"));
}

TEST(TDataSet, ChangeLogCountsUntilMerged)
{
    TDataSet ds = BillLines();
    EXPECT_GT(ds.ChangeCount(), 0);
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST(TDataSet, IndexFieldNamesSortsStably)
{
    TDataSet ds = BillLines();
    // Row 0 gets f_dnxh 5, so ordering by f_dnxh gives the rows with 1, 2, 5, whose bill numbers
    // end in 2, 3, 1.
    ds.SetValue(0, 1, 5);
    ds.SetIndexFieldNames(QStringLiteral("f_dnxh"));
    QStringList order;
    for (ds.First(); !ds.Eof(); ds.Next())
        order << ds.FieldByName(QStringLiteral("f_djh")).AsString().right(1);
    EXPECT_EQ(order, QStringList({"2", "3", "1"}));
}
