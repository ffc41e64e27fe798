/*
 * Checks TConditionBuilder against the detail query's field defs in both of its modes. Query mode
 * qualifies fields with aliases and applies substitutions, while filter mode uses bare field
 * names. Each case's query text runs on an in-memory SQLite copy of the five bills, and its filter
 * text runs on a filtered TDataSet, and both must select the same bills. Further tests cover a
 * text value for a number field, how tags and the alias list choose qualifiers, an unknown
 * caption, and escaping a typed percent sign in LIKE.
 */
#include "QueryFields.h"

#include "module/query/TConditionBuilder.h"
#include "platform/data/EPlatformError.h"
#include "support/TestPrinters.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The aliases are taken by position: a field with tag n gets the nth alias when the list has one,
// and f_Bmmc with tag 4 gets bmda here.
const QString Aliases = QStringLiteral("zb,cb,zffsda,bmda,csda");
// A "field=expression" substitution makes query mode compare the expression in place of the field,
// so the tag-0 f_trbz is matched by the text the statements show.
const QString ConfirmedAsShown = QStringLiteral("f_trbz=case when zb.f_trbz='0' then '否' else '是' end");

using TRows = TConditionRows;

// An expression row: caption, operator and value as typed in the builder.
TConditionRow E(const char *caption, const char *op, const char *value)
{
    return TConditionRow::Expression(QString::fromUtf8(caption), QString::fromUtf8(op), QString::fromUtf8(value));
}

// A joint row holding only the relation word between two expressions.
TConditionRow R(const char *relation)
{
    return TConditionRow::Joint(QString::fromUtf8(relation));
}

// The same five bills as DetailQueryRows, in tables named as the query's aliases, so that a
// query-mode condition runs as the detail query would run it.
class TBills {
public:
    // Only the columns the conditions touch are created, all joined on f_djh; department 0101
    // exists to test left-match, and O''Brien stores a real quote.
    TBills()
    {
        sqlite3_open(":memory:", &m_db);
        Exec("create table zb (f_djh text, f_bmbm text, f_zdrq text, f_trbz text)");
        Exec("create table cb (f_djh text, f_zfje real)");
        Exec("create table csda (f_djh text, f_csmc text)");
        Exec("insert into zb values ('0000000001','01','20031120','0'), ('0000000002','01','20031121','1'),"
             "('0000000003','02','20031120','0'), ('0000000013','0101','20031122','1'), ('0000000005','05','20031121','1')");
        Exec("insert into cb values ('0000000001',100), ('0000000002',250.5), ('0000000003',120),"
             "('0000000013',99), ('0000000005',300)");
        Exec("insert into csda values ('0000000001','华联超市'), ('0000000002','O''Brien'), ('0000000003','华联超市'),"
             "('0000000013','联华'), ('0000000005','华润')");
    }
    ~TBills() { sqlite3_close(m_db); }

    // The last two digits of the bills the condition selects, in bill-number order.
    QString Select(const QString &condition)
    {
        const QByteArray sql = ("select zb.f_djh from zb join cb on cb.f_djh = zb.f_djh join csda on csda.f_djh = zb.f_djh "
                                "where " + condition + " order by zb.f_djh").toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        QStringList ids;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))).right(2);
        sqlite3_finalize(statement);
        return ids.join(QLatin1Char(' '));
    }

private:
    // Errors are ignored; a failed setup shows up later as wrong bills.
    void Exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3 *m_db = nullptr;
};

QString Filtered(const QString &filter)
{
    TDataSet ds = DetailQueryRows();
    // Sorting by bill number gives the same order as the SQL's order by, so the two strings can be
    // compared directly.
    ds.SetSort(QStringLiteral("f_Djh"));
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    QStringList ids;
    for (int row = 0; row < ds.RecordCount(); ++row)
        ids << ds.Value(row, ds.IndexOfField(QStringLiteral("f_Djh"))).toString().right(2);
    return ids.join(QLatin1Char(' '));
}

} // namespace

TEST(TConditionBuilder, BothDialectsSayWhatTheClerkWroteAndSelectTheSameBills)
{
    const struct {
        const char *Case;
        TRows Rows;
        const char *Query;
        const char *Filter;
        const char *Bills;
    } cases[] = {
        {"the design's example", {E("部门编码", "等于", "01"), R("并且"), E("含税金额", "大于", "100")},
         "( zb.f_Bmbm = '01' ) And ( cb.f_Zfje > 100 )", "( f_Bmbm = '01' ) And ( f_Zfje > 100 )", "02"},
        {"左等于", {E("部门编码", "左等于", "01")}, "( zb.f_Bmbm LIKE '01%' )", "( f_Bmbm LIKE '01%' )", "01 02 13"},
        {"部分不等于 as NOT LIKE in both", {E("单据号", "部分不等于", "3")}, "( zb.f_Djh NOT LIKE '%3%' )",
         "( f_Djh NOT LIKE '%3%' )", "01 02 05"},
        {"every 部分不等于 row excludes", {E("客户名称", "部分不等于", "华联"), R("并且"), E("客户名称", "部分不等于", "Brien")},
         "( csda.f_Csmc NOT LIKE '%华联%' ) And ( csda.f_Csmc NOT LIKE '%Brien%' )",
         "( f_Csmc NOT LIKE '%华联%' ) And ( f_Csmc NOT LIKE '%Brien%' )", "05 13"},
        {"a quote is data", {E("客户名称", "等于", "O'Brien")}, "( csda.f_Csmc = 'O''Brien' )",
         "( f_Csmc = 'O''Brien' )", "02"},
        {"or", {E("部门编码", "等于", "02"), R("或者"), E("含税金额", "小于", "100")},
         "( zb.f_Bmbm = '02' ) OR ( cb.f_Zfje < 100 )", "( f_Bmbm = '02' ) OR ( f_Zfje < 100 )", "03 13"},
        {"a list: any of its values", {E("部门编码", "等于", "01;05")},
         "( zb.f_Bmbm = '01' OR zb.f_Bmbm = '05' )", "( f_Bmbm = '01' OR f_Bmbm = '05' )", "01 02 05"},
        {"a range, both ends included", {E("含税金额", "等于", "100|120")},
         "( ( cb.f_Zfje >= 100 And cb.f_Zfje <= 120 ) )", "( ( f_Zfje >= 100 And f_Zfje <= 120 ) )", "01 03"},
        {"a range open at the top", {E("含税金额", "等于", "250|")}, "( cb.f_Zfje >= 250 )", "( f_Zfje >= 250 )", "02 05"},
        {"不等于 a list: none of its pieces", {E("部门编码", "不等于", "01;02|03")},
         "( NOT ( zb.f_Bmbm = '01' OR ( zb.f_Bmbm >= '02' And zb.f_Bmbm <= '03' ) ) )",
         "( NOT ( f_Bmbm = '01' OR ( f_Bmbm >= '02' And f_Bmbm <= '03' ) ) )", "05 13"},
        {"部分等于 a list", {E("客户名称", "部分等于", "润；Bri")},
         "( csda.f_Csmc LIKE '%润%' OR csda.f_Csmc LIKE '%Bri%' )", "( f_Csmc LIKE '%润%' OR f_Csmc LIKE '%Bri%' )",
         "02 05"},
        {"tag 0 as the statements show it", {E("确认标志", "等于", "是")},
         "( case when zb.f_trbz='0' then '否' else '是' end = '是' )", "( f_trbz = '是' )", "02 05 13"},
        {"no rows", {}, "", "", "01 02 03 05 13"},
    };
    TBills bills;
    const TDataSet rows = DetailQueryRows();
    const TConditionBuilder query(rows.FieldDefs(), false, Aliases, {ConfirmedAsShown});
    const TConditionBuilder filter(rows.FieldDefs(), true);
    for (const auto &c : cases) {
        const Result<QString> queryText = query.Build(c.Rows);
        const Result<QString> filterText = filter.Build(c.Rows);
        ASSERT_TRUE(queryText && filterText) << c.Case;
        EXPECT_EQ(*queryText, QString::fromUtf8(c.Query)) << c.Case;
        EXPECT_EQ(*filterText, QString::fromUtf8(c.Filter)) << c.Case;
        // An empty condition is replaced by 1=1 so that the "where" in Select still has an
        // expression.
        const QString fromSql = bills.Select(queryText->isEmpty() ? QStringLiteral("1=1") : *queryText);
        EXPECT_EQ(fromSql, QString::fromUtf8(c.Bills)) << c.Case << " (SQL)";
        EXPECT_EQ(Filtered(*filterText), QString::fromUtf8(c.Bills)) << c.Case << " (filter)";
    }
}

TEST(TConditionBuilder, AValueForANumberFieldThatIsNoNumberStaysData)
{
    TBills bills;
    const TDataSet rows = DetailQueryRows();
    // A value that is no number is quoted as one string literal, so its "or" never becomes SQL.
    const TRows attempt = {E("含税金额", "大于", "0 or 1=1")};
    const Result<QString> queryText = TConditionBuilder(rows.FieldDefs(), false, Aliases).Build(attempt);
    ASSERT_TRUE(queryText);
    EXPECT_EQ(*queryText, QStringLiteral("( cb.f_Zfje > '0 or 1=1' )"));
    // In SQLite, a REAL column compared with text that cannot be converted stays a number-to-text
    // comparison, so the condition cannot select every bill.
    EXPECT_NE(bills.Select(*queryText), QStringLiteral("01 02 03 05 13"));

    const Result<QString> filterText = TConditionBuilder(rows.FieldDefs(), true).Build(attempt);
    ASSERT_TRUE(filterText);
    try {
        Filtered(*filterText);
        ADD_FAILURE() << "the filter took a text for a number";
    } catch (const EDatabaseError &error) {
        // Position 12 counts from the start of "( f_Zfje > ", which is eleven characters long.
        EXPECT_EQ(error.Message(), QStringLiteral("过滤条件第 12 个字符处的“0 or 1=1”不是数值，字段 f_Zfje 只能与数值比较。"));
    }
}

TEST(TConditionBuilder, QualifiersFollowTheTagAndTheAliasList)
{
    const TDataSet rows = DetailQueryRows();
    const QList<TFieldDef> &fields = rows.FieldDefs();
    const int bmmc = rows.IndexOfField(QStringLiteral("f_Bmmc"));  // tag 4
    const int zfje = rows.IndexOfField(QStringLiteral("f_Zfje"));  // tag 2
    const int trbz = rows.IndexOfField(QStringLiteral("f_trbz"));  // tag 0
    EXPECT_EQ(TConditionBuilder(fields, false, QStringLiteral("zb,cb")).FieldText(bmmc), QStringLiteral("f_Bmmc"))
        << "a tag beyond the aliases: no qualifier";
    EXPECT_EQ(TConditionBuilder(fields, false, QStringLiteral("zb")).FieldText(zfje), QStringLiteral("zb.f_Zfje"))
        << "a single alias qualifies every tagged field";
    EXPECT_EQ(TConditionBuilder(fields, false, QStringLiteral("zb")).FieldText(trbz), QStringLiteral("f_trbz"))
        << "tag 0: never a qualifier";
    // Without a substitution, a tag-0 field has no SQL form in query mode, so it is not offered;
    // filter mode always offers it.
    EXPECT_FALSE(TConditionBuilder(fields, false, Aliases).Offers(trbz))
        << "query mode offers a tag-0 field only with a substitution";
    EXPECT_TRUE(TConditionBuilder(fields, false, Aliases, {ConfirmedAsShown}).Offers(trbz));
    EXPECT_TRUE(TConditionBuilder(fields, true).Offers(trbz));
    // A substitution names its field exactly; a longer name that begins alike is not it.
    EXPECT_EQ(TConditionBuilder(fields, false, Aliases, {QStringLiteral("f_Bmbmx=zz")}).FieldText(0),
              QStringLiteral("zb.f_Bmbm"));

    // A caption that matches no field's label yields an error result instead of text.
    const Result<QString> unknown =
        TConditionBuilder(fields, false, Aliases).Build({E("库存数量", "等于", "1")});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.Error(), QStringLiteral("没有名为“库存数量”的字段。"));
}

TEST(TConditionBuilder, APercentTypedIntoAFilterFindsAPercent)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("f_Csmc"), TFieldType::String, 40).DisplayLabel = QStringLiteral("客户名称");
    // Each name holds a percent sign or the escape character in a different place.
    for (const char *name : {"50%", "500", "a!b", "50!%x"}) {
        const QVariant value = QString::fromUtf8(name);
        ds.AppendRecord(&value, 1);
    }
    ds.EndLoad();
    const struct {
        const char *Op;
        const char *Value;
        const char *Filter;
        const char *Shown;
    } cases[] = {
        {"部分等于", "50%", "( f_Csmc LIKE '%50!%%' ESCAPE '!' )", "50%"},
        {"部分不等于", "0%", "( f_Csmc NOT LIKE '%0!%%' ESCAPE '!' )", "500 a!b 50!%x"},
        {"左等于", "50!%", "( f_Csmc LIKE '50!!!%%' ESCAPE '!' )", "50!%x"},
        {"左等于", "a!", "( f_Csmc LIKE 'a!%' )", "a!b"}, // no "%" typed: no escape needed
    };
    const TConditionBuilder builder(ds.FieldDefs(), true);
    for (const auto &c : cases) {
        const Result<QString> text = builder.Build({E("客户名称", c.Op, c.Value)});
        ASSERT_TRUE(text) << c.Value;
        EXPECT_EQ(*text, QString::fromUtf8(c.Filter)) << c.Value;
        // Each case filters its own copy, so no filter carries over to the next case.
        TDataSet filtered = ds;
        filtered.SetFilter(*text);
        filtered.SetFiltered(true);
        QStringList shown;
        for (int row = 0; row < filtered.RecordCount(); ++row)
            shown << filtered.Value(row, 0).toString();
        EXPECT_EQ(shown.join(QLatin1Char(' ')), QString::fromUtf8(c.Shown)) << c.Op << ' ' << c.Value;
    }
}
