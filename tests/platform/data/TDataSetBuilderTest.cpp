/*
 * Checks that TDataSetBuilder, fed cells one at a time in field order, turns them into a TDataSet
 * whose column types hold every value given. The parameterised suite feeds a single column and
 * compares the settled type and each row's value; the last test covers two fields, how cells wrap
 * into rows, and what Take leaves behind.
 */
#include "platform/data/TDataSetBuilder.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TCell = std::function<void(TDataSetBuilder &)>;

// Each helper defers one Add call, so a case can list its cells as data and replay them on a fresh
// builder.
TCell Null() { return [](TDataSetBuilder &b) { b.AddNull(); }; }
TCell Int(qint64 v) { return [v](TDataSetBuilder &b) { b.AddInteger(v); }; }
TCell Real(double v) { return [v](TDataSetBuilder &b) { b.AddFloat(v); }; }
TCell Utf8(const char *v) { return [v](TDataSetBuilder &b) { b.AddUtf8(QByteArrayView(v)); }; }

struct TColumnCase {
    const char *Name;
    TFieldType Declared;
    // Passed to the builder per field; per the cases, an open column takes the type of its first
    // non-null value and becomes String if it holds only nulls, while a fixed column keeps its
    // declared type unless a value needs a wider one.
    bool Fixed;
    QList<TCell> Cells;
    TFieldType Settled;
    QVariantList Values; // as the dataset gives them back
};

// One column fed cell by cell: the type it settles on and the values it keeps.
class DataSetBuilderColumn : public testing::TestWithParam<TColumnCase> {};

} // namespace

TEST_P(DataSetBuilderColumn, SettlesOnATypeThatLosesNoValue)
{
    const TColumnCase &c = GetParam();
    TFieldDef def;
    def.Name = QStringLiteral("f_x");
    def.DataType = c.Declared;
    TDataSetBuilder builder({def}, {c.Fixed});
    for (const TCell &cell : c.Cells)
        cell(builder);
    const TDataSet data = builder.Take();
    EXPECT_EQ(int(data.FieldDef(0).DataType), int(c.Settled));
    ASSERT_EQ(data.RecordCount(), c.Values.size());
    for (int row = 0; row < c.Values.size(); ++row) {
        const QVariant &expected = c.Values.at(row);
        // A null expectation checks IsNull and skips the value comparison.
        EXPECT_EQ(data.IsNull(row, 0), expected.isNull()) << "row " << row;
        if (!expected.isNull()) {
            EXPECT_EQ(data.Value(row, 0), expected) << "row " << row;
        }
    }
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so that column becomes String
// rather than Float; 0.1 + 0.2 is the double 0.30000000000000004 yet is written as the text 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetBuilderColumn,
    testing::Values(
        TColumnCase{"OpenTakesTheFirstValuesType", TFieldType::String, false, {Null(), Int(3), Int(4)}, TFieldType::Integer,
                    {QVariant(), qint64(3), qint64(4)}},
        TColumnCase{"OpenOfNullsOnlyIsText", TFieldType::Integer, false, {Null(), Null()}, TFieldType::String,
                    {QVariant(), QVariant()}},
        TColumnCase{"IntegersMeetingARealBecomeFloats", TFieldType::Integer, true, {Int(1), Null(), Real(2.5)},
                    TFieldType::Float, {1.0, QVariant(), 2.5}},
        TColumnCase{"AFloatColumnTakesIntegers", TFieldType::Float, true, {Int(7), Real(0.5)}, TFieldType::Float, {7.0, 0.5}},
        TColumnCase{"NumbersMeetingATextBecomeTexts", TFieldType::String, false,
                    {Null(), Null(), Int(5), Real(2.5), Utf8("x")}, TFieldType::String,
                    {QVariant(), QVariant(), QStringLiteral("5"), QStringLiteral("2.5"), QStringLiteral("x")}},
        TColumnCase{"LargeIntegersStayExactAsText", TFieldType::Integer, true, {Int(9007199254740993LL), Utf8("")},
                    TFieldType::String, {QStringLiteral("9007199254740993"), QString(QLatin1String(""))}},
        TColumnCase{"ATextColumnWritesNumbersAsText", TFieldType::String, true, {Int(12), Real(0.1 + 0.2)},
                    TFieldType::String, {QStringLiteral("12"), QStringLiteral("0.3")}},
        TColumnCase{"Utf8IsDecodedAndBadBytesReplaced", TFieldType::String, true,
                    {Utf8("ab\xe5\x8c\x97\xe4\xba\xac"), Utf8("x\xff"), Utf8("\xe9\x83\xa8")}, TFieldType::String,
                    {QStringLiteral("ab北京"), QStringLiteral("x\uFFFD"), QStringLiteral("部")}}),
    [](const testing::TestParamInfo<TColumnCase> &info) { return std::string(info.param.Name); });

TEST(TDataSetBuilder, RowsFollowFieldOrderAndAnIncompleteLastRowIsCompletedWithNulls)
{
    TFieldDef code;
    code.Name = QStringLiteral("f_bmbm");
    TFieldDef amount;
    amount.Name = QStringLiteral("f_zfje");
    amount.DataType = TFieldType::Float;
    TDataSetBuilder builder({code, amount});
    builder.Reserve(3);
    builder.AddUtf8("01");
    builder.AddFloat(10.5);
    builder.AddText(u"02");
    // Three cells fill one row of two fields and start a second; RowCount counts only the complete
    // row.
    EXPECT_EQ(builder.RowCount(), 1);
    // Take pads the unfinished second row with a null, leaves the cursor on the first record
    // (RecNo 1) and empties the builder.
    const TDataSet data = builder.Take();
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.RecNo(), 1);
    EXPECT_EQ(data.Value(1, 0).toString(), QStringLiteral("02"));
    EXPECT_TRUE(data.IsNull(1, 1));
    // Sum skips the null, so it is the 10.5 of the first row.
    EXPECT_DOUBLE_EQ(data.Sum(1), 10.5);
    EXPECT_EQ(builder.RowCount(), 0);
}
