/*
 * Assembles the detail query's SELECT from a fixed table of text fragments per mode. The mode's
 * column list and the month joins, the date range, the builder's condition and the mode's Group by
 * make one per-month statement. UnionMonths repeats it over the range's months, and the mode's
 * outer select and tail wrap the union.
 */
#include "TBillSearchStatement.h"

#include "module/common/Global.h"

#include <array>

namespace {

// Master and payment lines of one month joined on bill number, department and flag (in the
// WHERE clause), with the names of department, customer and payment method by outer joins.
const QString MonthJoins = QStringLiteral("from tb000000_yskmxzb zb left join tbbmda bmda on bmda.f_bmbm=zb.f_bmbm left join tbcsda csda on csda.f_csbm=zb.f_csbm,tb000000_yskmxcb cb left join tbzffs zffsda on zffsda.f_zffsbm=cb.f_zffsbm ");

// Outer ends in an open parenthesis and Tail starts with the closing one and the alias stemp, so
// the union becomes a derived table that the outer select sorts or sums.
struct TModeText {
    const char16_t *Columns; // the inner select list, with the blanks that follow it
    const char16_t *GroupBy;
    const char16_t *Outer;
    const char16_t *Tail;
};

// The index is the mode. Mode 0 lists every payment line. Modes 1 to 5 sum f_zfje per key inside
// each month, then sum again per key in the outer select, since the same key can occur in more
// than one month. Columns a mode does not group by are filled with '' or 0, so every branch has
// the same shape.
const std::array<TModeText, TBillSearchStatement::ModeCount> Modes{{
    {u"zb.f_djh,cb.f_dnxh,zb.f_bmbm,bmda.f_bmmc,zb.f_sfbz,zb.f_zdrq,zb.f_csbm,csda.f_csmc,zb.f_zdrbm,zb.f_zdrmc,cb.f_zffsbm,zffsda.f_zffsmc,cb.f_zph,cb.f_zfje,zb.f_bz,case when zb.f_trbz='0' then '否' else '是' end f_trbz ",
     u"",
     u"select * from (",
     u") stemp order by f_zdrq,f_djh"},
    {u"zb.f_djh,0 f_dnxh,zb.f_bmbm,bmda.f_bmmc,'' f_sfbz,zb.f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,case when zb.f_trbz='0' then '否' else '是' end f_trbz  ",
     u"Group by zb.f_djh,zb.f_zdrq,zb.f_bmbm,bmda.f_bmmc,zb.f_trbz",
     u"select f_djh,0 f_dnxh,f_bmbm,f_bmmc,'' f_sfbz,f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (",
     u") stemp Group by stemp.f_djh,stemp.f_bmbm,stemp.f_bmmc,stemp.f_zdrq order by stemp.f_zdrq,stemp.f_djh"},
    {u"'' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,zb.f_zdrbm,zb.f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,'' f_trbz ",
     u"Group by zb.f_zdrbm,zb.f_zdrmc",
     u"select '' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,f_zdrbm,f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (",
     u") stemp Group by stemp.f_zdrbm,stemp.f_zdrmc order by stemp.f_zdrbm"},
    {u"'' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,zb.f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,'' f_trbz  ",
     u"Group by zb.f_zdrq",
     u"select '' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (",
     u") stemp Group by stemp.f_zdrq order by stemp.f_zdrq"},
    {u"'' f_djh,0 f_dnxh,zb.f_bmbm,bmda.f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,'' f_trbz  ",
     u"Group by zb.f_bmbm,bmda.f_bmmc",
     u"select '' f_djh,0 f_dnxh,f_bmbm,f_bmmc,'' f_sfbz,'' f_zdrq,'' f_csbm,'' f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (",
     u") stemp Group by stemp.f_bmbm,stemp.f_bmmc order by stemp.f_bmbm"},
    {u"'' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,'' f_zdrq,zb.f_csbm,csda.f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(cb.f_zfje) f_zfje,'' f_bz,'' f_trbz  ",
     u"Group by zb.f_csbm,csda.f_csmc",
     u"select '' f_djh,0 f_dnxh,'' f_bmbm,'' f_bmmc,'' f_sfbz,'' f_zdrq,f_csbm,f_csmc,'' f_zdrbm,'' f_zdrmc,'' f_zffsbm,'' f_zffsmc,'' f_zph,sum(f_zfje) f_zfje,'' f_bz,'' f_trbz from (",
     u") stemp Group by stemp.f_csbm,stemp.f_csmc order by stemp.f_csbm"},
}};

// at throws std::out_of_range for a mode outside 0..ModeCount-1.
const TModeText &Mode(int mode)
{
    return Modes.at(std::size_t(mode));
}

} // namespace

QString TBillSearchStatement::InnerSelect(int mode)
{
    return QStringLiteral("select ") + QString::fromUtf16(Mode(mode).Columns) + MonthJoins;
}

QString TBillSearchStatement::InnerGroupBy(int mode)
{
    return QString::fromUtf16(Mode(mode).GroupBy);
}

QString TBillSearchStatement::OuterSelect(int mode)
{
    return QString::fromUtf16(Mode(mode).Outer);
}

QString TBillSearchStatement::OuterTail(int mode)
{
    return QString::fromUtf16(Mode(mode).Tail);
}

// Both ends of the range are included, and f_zdrq is compared with the quoted yyyymmdd texts.
QString TBillSearchStatement::Where(const TBillSearchRange &range)
{
    return QStringLiteral("where zb.f_djh=cb.f_djh and zb.f_bmbm=cb.f_bmbm and zb.f_sfbz=cb.f_sfbz and zb.f_sfbz='0' ")
           + QStringLiteral("and zb.f_zdrq>='") + range.Begin + QStringLiteral("' and zb.f_zdrq<='") + range.End
           + QStringLiteral("' ");
}

// Example: the builder text "( f_bmbm = '01' )" in mode 4 gives "and (( f_bmbm = '01' )) Group by
// zb.f_bmbm,bmda.f_bmmc". An empty builder text in mode 0 gives an empty text. The Group by comes
// last because it must follow the WHERE conditions.
QString TBillSearchStatement::Condition(int mode, const QString &builderCondition)
{
    QString condition = builderCondition.trimmed();
    if (!condition.isEmpty())
        condition = QStringLiteral("and (") + condition + QStringLiteral(")");
    if (mode != 0)
        condition += QLatin1Char(' ') + InnerGroupBy(mode);
    return condition;
}

// The pieces are joined in the order select, where, condition, and each ends or begins with a
// blank so they do not run together.
QString TBillSearchStatement::Build(int mode, const TBillSearchRange &range, const QString &builderCondition)
{
    QString months;
    UnionMonths(InnerSelect(mode) + Where(range) + Condition(mode, builderCondition), range.FirstMonth(),
                range.LastMonth(), months, false);
    return OuterSelect(mode) + months + OuterTail(mode);
}
