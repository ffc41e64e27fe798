/*
 * Builds the SQL for a customer's open sales orders at a department and runs the order-pull dialog
 * over the result. The free functions assemble the query from parts: open orders of type "5" in
 * state "1", less the order numbers that item lines of bills still carry, grouped per order.
 * TOrderPull::Run sends the query through the host service and fills the picker with the rows. It
 * then adds two master lists, pay-in/out items and payment modes, read the same way. After OK it
 * packs the ticked orders and the chosen entries into a TOrderPullChoice. The picker is created on
 * first use and held through a guarded pointer.
 */
#include "TOrderPull.h"

#include "TfrmDd.h"

#include "module/common/ColorScheme.h"
#include "module/common/Global.h"
#include "platform/data/TDataSet.h"
#include "platform/win/MessageBox.h"

namespace {

// The open sales orders (type "5", state "1") of customer k shipped by department b.
QString OpenOrders(const QString &columns, const QString &orderTables, const QString &k, const QString &b)
{
    // Joins the order header zb to the detail cb on f_ddlx, f_dhbm and f_djh. k and b are placed
    // between quotes exactly as given; both public builders pass them through SqlLiteralText
    // first.
    return QStringLiteral("select ") + columns + QStringLiteral(" from ") + orderTables +
           QStringLiteral(" where zb.f_ddlx=cb.f_ddlx   and zb.f_dhbm=cb.f_dhbm   and zb.f_djh=cb.f_djh   and "
                          "zb.f_ddlx='5'   and zb.f_ddzt='1'   and zb.f_rhbm='") +
           k + QStringLiteral("' ") + QStringLiteral("  and zb.f_chbm='") + b + QStringLiteral("'");
}

// The order numbers that item lines of customer k carry on bills that are not void; billTables
// is "tb" and the month of the bill tables.
QString TakenOrders(const QString &orderColumn, const QString &billTables, const QString &k)
{
    // For bill tables "tbM" this reads tbM_Ysfxmmx and excludes bills listed in tbM_Yskmxzb with
    // f_Trbz = '2'.
    return QStringLiteral(" Select ") + orderColumn + QStringLiteral(" From ") + billTables + QStringLiteral("_Ysfxmmx ") +
           QStringLiteral(" Where f_Csbm = '") + k + QStringLiteral("' ") + QStringLiteral(" And f_Djh Not In ( Select f_Djh From ") +
           billTables + QStringLiteral("_Yskmxzb ") + QStringLiteral(" Where f_Trbz = '2') ");
}

// One month's orders less those taken in that month, grouped per order.
QString OneMonthOrders(const QString &columns, const QString &orderTables, const QString &billTables, const QString &k,
                       const QString &b, const QString &groupBy)
{
    // Orders are excluded by matching zb.f_djh against the order number column of the taken item
    // lines.
    return OpenOrders(columns, orderTables, k, b) + QStringLiteral("  and zb.f_djh not in (") +
           TakenOrders(QStringLiteral("f_ddh"), billTables, k) + QStringLiteral(") ") + QStringLiteral("group by ") + groupBy;
}

QString MonthOrderTables(const QString &month)
{
    // For month text M this gives "tbM_spddzb zb,tbM_spddcb cb", which supplies the zb and cb
    // aliases that the query text relies on.
    return QStringLiteral("tb") + month + QStringLiteral("_spddzb zb,tb") + month + QStringLiteral("_spddcb cb");
}

QString UnionOf(const QString &sqlTemplate, const QString &first, const QString &last)
{
    QString text;
    UnionMonths(sqlTemplate, first, last, text, false);
    return text;
}

// "01 Cash" gives "01". With no space the whole text is returned.
QString TextBeforeSpace(const QString &entry)
{
    const qsizetype space = entry.indexOf(QLatin1Char(' '));
    return space < 0 ? entry : entry.left(space);
}

// Splits only at the first space, so "01 Petty cash" gives "Petty cash". With no space the result
// is empty.
QString TextAfterSpace(const QString &entry)
{
    const qsizetype space = entry.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : entry.mid(space + 1);
}

std::optional<TDataSet> Query(const THostDataService &host, const QString &sql)
{
    QVariant data;
    // A failed host query and a packet that cannot be decoded both give nullopt, so callers report
    // the two cases alike.
    if (!host.QuerySql(sql, data))
        return std::nullopt;
    Result<TDataSet> rows = TDataSet::FromPacket(data.toByteArray());
    if (!rows)
        return std::nullopt;
    return std::move(*rows);
}

} // namespace

QString OrderQuerySql(const QString &customer, const QString &department, const QString &month)
{
    // The order tables have fixed names and only the bill tables carry the month. The summed
    // quantity f_dhsl is selected because Run reads its sign as the return flag.
    return OneMonthOrders(QStringLiteral("zb.f_djh,zb.f_chbm,zb.f_rhbm,sum(cb.f_dhsl) f_dhsl,sum(cb.f_dhje+cb.f_dhsj) f_dhje"),
                          QStringLiteral("tbspddzb zb,tbspddcb cb"), QStringLiteral("tb") + month, SqlLiteralText(customer),
                          SqlLiteralText(department), QStringLiteral("zb.f_djh,zb.f_chbm,zb.f_rhbm"));
}

QString MonthOrderQuerySql(const QString &customer, const QString &department, const QString &month,
                           const QString &startMonth)
{
    const QString k = SqlLiteralText(customer);
    const QString b = SqlLiteralText(department);
    // For the start month a single month's tables are queried, and PrevMonth is not called.
    if (month == startMonth)
        return OneMonthOrders(QStringLiteral("f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm,sum(cb.f_dhje+cb.f_dhsj) f_dhje"),
                              MonthOrderTables(month), QStringLiteral("tb") + month, k, b,
                              QStringLiteral("f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm"));
    // Both templates use "000000" in place of the month in their table names, and UnionOf hands
    // each one to UnionMonths for the range previous to month. The inner rows are not summed; the
    // outer select sums f_dhje per order across both months after the taken numbers are excluded.
    const QString placeholder = QStringLiteral("000000");
    const QString inner = OpenOrders(QStringLiteral("f_ddlb,zb.f_djh,zb.f_chbm,zb.f_rhbm,cb.f_dhje+cb.f_dhsj f_dhje"),
                                     MonthOrderTables(placeholder), k, b);
    const QString taken = TakenOrders(QStringLiteral("f_Ddh"), QStringLiteral("tb") + placeholder, k);
    const QString previous = PrevMonth(month);
    return QStringLiteral("Select f_ddlb,f_djh,f_chbm,f_rhbm,sum(f_dhje) f_dhje From ( ") + UnionOf(inner, previous, month) +
           QStringLiteral(") AllJxc Where f_Djh Not In (") + UnionOf(taken, previous, month) + QStringLiteral(")") +
           QStringLiteral("Group By f_Ddlb,f_Djh,f_Chbm,f_Rhbm ");
}

TOrderPull::TOrderPull(const THostDataService &host, QWidget *ownerForm, Win::HWND ownerHandle)
    : m_host(host), m_ownerForm(ownerForm), m_ownerHandle(ownerHandle)
{
}

std::optional<TOrderPullChoice> TOrderPull::Run(const TOrderPullRequest &request)
{
    const bool monthTables = request.Source == TOrderSource::MonthTables;
    const QString sql = monthTables ? MonthOrderQuerySql(request.CustomerCode, request.DepartmentCode,
                                                         request.YearMonth, request.StartMonth)
                                    : OrderQuerySql(request.CustomerCode, request.DepartmentCode, request.YearMonth);
    std::optional<TDataSet> orders = Query(m_host, sql);
    if (!orders) {
        ShowError(QStringLiteral("取得订单信息时出错"));
        return std::nullopt;
    }
    // The picker is created, and recoloured for the current tables, before the empty check, so it
    // exists even when there are no orders.
    TfrmDd &picker = Picker();
    if (!monthTables)
        ApplyColorScheme(&picker);
    if (orders->IsEmpty()) {
        ShowError(QStringLiteral("没有相应的订单信息"));
        return std::nullopt;
    }

    QList<TfrmDd::TOrder> shown;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        TfrmDd::TOrder order;
        order.OrderNo = orders->FieldByName(QStringLiteral("f_djh")).AsString();
        order.ShipCode = orders->FieldByName(QStringLiteral("f_chbm")).AsString();
        order.ShipName = request.DepartmentName;
        order.ReceiveCode = orders->FieldByName(QStringLiteral("f_rhbm")).AsString();
        order.ReceiveName = request.CustomerName;
        order.Amount = orders->FieldByName(QStringLiteral("f_dhje")).AsFloat();
        // From the month tables f_ddlb is copied as is. From the current tables the flag is "1"
        // when the summed quantity is negative, for example -3, and "0" for 0 or 2.
        if (monthTables)
            order.ReturnFlag = orders->FieldByName(QStringLiteral("f_ddlb")).AsString();
        else
            order.ReturnFlag = orders->FieldByName(QStringLiteral("f_dhsl")).AsFloat() < 0 ? QStringLiteral("1")
                                                                                            : QStringLiteral("0");
        // An order is pre-ticked when its number appears in OrdersOnBill as the exact same text.
        order.Ticked = request.OrdersOnBill.contains(order.OrderNo);
        shown.append(order);
    }
    picker.ShowOrders(shown);

    // If a list cannot be read, Run ends with nullopt and shows no message here, even though the
    // orders were already loaded into the picker.
    const std::optional<QStringList> items =
        ReadEntries(QStringLiteral("select * from tbsfxmda"), QStringLiteral("f_sfxmbm"), QStringLiteral("f_sfxmmc"));
    if (!items)
        return std::nullopt;
    picker.AppendPayInOuts(*items);
    const std::optional<QStringList> payModes =
        ReadEntries(QStringLiteral("select * from tbzffs"), QStringLiteral("f_zffsbm"), QStringLiteral("f_zffsmc"));
    if (!payModes)
        return std::nullopt;
    picker.AppendPayModes(*payModes);

    // Only OK produces a choice; any other result leaves the bill as it is.
    if (picker.ShowModal() != TDialogForm::mrOk)
        return std::nullopt;
    TOrderPullChoice choice;
    // Both combo texts are split at the first space, matching the "code name" form that
    // ReadEntries builds.
    choice.ItemCode = TextBeforeSpace(picker.PayInOutText());
    choice.ItemName = TextAfterSpace(picker.PayInOutText());
    choice.PayModeCode = TextBeforeSpace(picker.PayModeText());
    choice.PayModeName = TextAfterSpace(picker.PayModeText());
    // Orders follow the order of TickedRows, and each amount is kept as the text the picker shows.
    for (const int row : picker.TickedRows())
        choice.Orders.append({picker.OrderNo(row), picker.AmountText(row)});
    return choice;
}

TfrmDd &TOrderPull::Picker()
{
    // The QPointer becomes null if the owner form's window destroys the picker, so the next call
    // builds a new one.
    if (!m_picker)
        m_picker = new TfrmDd(m_ownerForm);
    return *m_picker;
}

void TOrderPull::ShowError(const QString &text) const
{
    Win::MessageBox(m_ownerHandle, text, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}

std::optional<QStringList> TOrderPull::ReadEntries(const QString &sql, const QString &codeField,
                                                   const QString &nameField) const
{
    std::optional<TDataSet> rows = Query(m_host, sql);
    if (!rows)
        return std::nullopt;
    QStringList entries;
    for (rows->First(); !rows->Eof(); rows->Next())
        entries.append(rows->FieldByName(codeField).AsString() + QLatin1Char(' ') + rows->FieldByName(nameField).AsString());
    return entries;
}
