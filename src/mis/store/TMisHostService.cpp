/*
 * Carries out the module's dispatch calls over the shop database: Invoke checks the id and
 * argument count against a fixed table, runs the matching member on the argument list in place,
 * and turns a false return or an exception into a message list written into the operation's first
 * by-reference argument. Queries are translated for the configured database and run read-only;
 * bill operations go to the bill store. The month of each bill loaded by BillQuery kind 5 is
 * remembered, so that a later void or modified save of that bill uses that month.
 */
#include "TMisHostService.h"

#include "TBillWirePackets.h"
#include "TShopSchema.h"

#include "platform/data/EPlatformError.h"
#include "platform/data/TRecordset.h"
#include "platform/win/ZorvaHostContract.h"

#include <QStringList>

namespace {

// Argument count a dispatch id requires, and the index that is overwritten with the message list
// when the operation fails.
struct TShape {
    int ArgCount;
    int FirstRef; // the argument that receives the messages on failure
};

// An index past the end gives an empty string, so an optional trailing field that is left off
// never equals "1".
QString Field(const QStringList &fields, int index)
{
    return fields.value(index).trimmed();
}

// Key of m_loadedMonths; the tab keeps department A1 with number 23 apart from department A with
// number 123.
QString BillKey(const QString &department, const QString &number)
{
    return department + QLatin1Char('\t') + number;
}

bool Fail(QStringList &errors, const QString &message)
{
    errors.append(message);
    return false;
}

} // namespace

TMisHostService::TMisHostService(TShopDatabase &db, THostSettings settings)
    : m_db(db), m_settings(std::move(settings)), m_adapter(m_settings.DbType, db.Dialect()), m_bills(db)
{
}

// A valid FixedNow pins the clock; every date, time and default month this service reports or
// stamps comes from here.
QDateTime TMisHostService::Now() const
{
    return m_settings.FixedNow.isValid() ? m_settings.FixedNow : QDateTime::currentDateTime();
}

void TMisHostService::SetOperator(const QString &code, const QString &name)
{
    m_operatorCode = code;
    m_operatorName = name;
}

QString TMisHostService::CurrentYearMonth() const
{
    return m_settings.YearMonth.isEmpty() ? Now().toString(QStringLiteral("yyyyMM")) : m_settings.YearMonth;
}

// The result's first field is false only for an unknown id or a wrong argument count. A dispatched
// call yields true with the operation's own success as the value; on failure its messages are
// already in args.
IRudoDisp::TInvokeResult TMisHostService::Invoke(qint32 dispId, QVariantList &args)
{
    // Answered before the table because it has no argument to receive messages and cannot fail.
    if (dispId == DISPID_GetDbType) {
        if (!args.isEmpty())
            return {false, {}, QStringLiteral("GetDbType takes no arguments")};
        return {true, m_settings.DbType, {}};
    }
    // Built on the first call; an operation is reachable only if it has an entry here.
    static const QHash<qint32, std::pair<TShape, TOperation>> operations{
        {DISPID_QuerySql, {{2, 1}, &TMisHostService::QuerySql}},
        {DISPID_QueryRecordset, {{2, 1}, &TMisHostService::QueryRecordset}},
        {DISPID_GetCurYearMonth, {{1, 0}, &TMisHostService::GetCurYearMonth}},
        {DISPID_GetServerDate, {{1, 0}, &TMisHostService::GetServerDate}},
        {DISPID_GetServerDateTime, {{1, 0}, &TMisHostService::GetServerDateTime}},
        {DISPID_GetEmployee, {{2, 1}, &TMisHostService::GetEmployee}},
        {DISPID_GetDepartment, {{2, 1}, &TMisHostService::GetDepartment}},
        {DISPID_GetSysParams, {{1, 0}, &TMisHostService::GetSysParams}},
        {DISPID_GetReportTemplates, {{2, 1}, &TMisHostService::GetReportTemplates}},
        {DISPID_BillQuery, {{3, 1}, &TMisHostService::BillQuery}},
        {DISPID_BillUpdate, {{3, 1}, &TMisHostService::BillUpdate}},
    };
    const auto found = operations.constFind(dispId);
    if (found == operations.constEnd())
        return {false, {}, QStringLiteral("Unknown dispatch id 0x%1").arg(quint32(dispId), 0, 16)};
    const auto &[shape, operation] = *found;
    if (args.size() != shape.ArgCount)
        return {false, {}, QStringLiteral("Dispatch id 0x%1 takes %2 arguments, got %3")
                               .arg(quint32(dispId), 0, 16)
                               .arg(shape.ArgCount)
                               .arg(args.size())};
    QStringList errors;
    bool ok = false;
    // Exceptions from the store or the platform become messages instead of leaving Invoke.
    try {
        ok = (this->*operation)(args, errors);
    } catch (const EPlatformError &error) {
        errors.append(error.Message());
    } catch (const std::exception &error) {
        errors.append(QString::fromLocal8Bit(error.what()));
    }
    if (!ok) {
        // A failure without any message still gets a generic one, so the module never receives an
        // empty list.
        if (errors.isEmpty())
            errors.append(QStringLiteral("主程序数据服务出错！"));
        args[shape.FirstRef] = errors;
    }
    return {true, ok, {}};
}

Result<TQueryResult> TMisHostService::Select(const QString &sql)
{
    return m_db.QueryReadOnly(m_adapter.Translate(sql));
}

Result<QString> TMisHostService::SelectText(const QString &sql)
{
    auto rows = Select(sql);
    if (!rows)
        return Failure(rows.Error());
    return rows->ToText();
}

// args[0] is the statement in the module's dialect; the rows replace args[1], which also receives
// the messages on failure.
bool TMisHostService::QuerySql(QVariantList &args, QStringList &errors)
{
    auto rows = m_db.QueryReadOnlyDataSet(m_adapter.Translate(args.at(0).toString()));
    if (!rows)
        return Fail(errors, rows.Error());
    args[1] = rows->Data();
    return true;
}

// The rows go from the store straight into the recordset's dataset, which is handed over whole.
bool TMisHostService::QueryRecordset(QVariantList &args, QStringList &errors)
{
    auto rows = m_db.QueryReadOnlyDataSet(m_adapter.Translate(args.at(0).toString()));
    if (!rows)
        return Fail(errors, rows.Error());
    args[1] = QVariant::fromValue(TRecordset(std::move(*rows)));
    return true;
}

bool TMisHostService::GetCurYearMonth(QVariantList &args, QStringList &errors)
{
    const QString month = CurrentYearMonth();
    if (!TShopSchema::IsMonth(month))
        return Fail(errors, QStringLiteral("主程序的会计年月“%1”不合法！").arg(month));
    args[0] = month;
    return true;
}

bool TMisHostService::GetServerDate(QVariantList &args, QStringList &)
{
    args[0] = Now().toString(QStringLiteral("yyyyMMdd"));
    return true;
}

bool TMisHostService::GetServerDateTime(QVariantList &args, QStringList &)
{
    args[0] = Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    return true;
}

// The code comes in args[1] and args[0] is not read; the matching row replaces the code, and no
// row is a failure rather than an empty dataset.
bool TMisHostService::GetEmployee(QVariantList &args, QStringList &errors)
{
    const QString code = args.at(1).toString().trimmed();
    auto rows = m_db.Query(QStringLiteral("SELECT f_zybm,f_zymc,f_bmbm FROM tbzyda WHERE f_zybm=?"), {code});
    if (!rows)
        return Fail(errors, rows.Error());
    if (rows->Rows.isEmpty())
        return Fail(errors, QStringLiteral("职员档案中没有编码为%1的职员！").arg(code));
    args[1] = rows->ToDataSet().Data();
    return true;
}

bool TMisHostService::GetDepartment(QVariantList &args, QStringList &errors)
{
    const QString code = args.at(1).toString().trimmed();
    auto rows = m_db.Query(QStringLiteral("SELECT f_bmbm,f_bmmc FROM tbbmda WHERE f_bmbm=?"), {code});
    if (!rows)
        return Fail(errors, rows.Error());
    if (rows->Rows.isEmpty())
        return Fail(errors, QStringLiteral("部门档案中没有编码为%1的部门！").arg(code));
    args[1] = rows->ToDataSet().Data();
    return true;
}

bool TMisHostService::GetSysParams(QVariantList &args, QStringList &errors)
{
    auto rows = m_db.Query(QStringLiteral("SELECT f_csmc,f_csz FROM tbSysMsg ORDER BY f_csmc"));
    if (!rows)
        return Fail(errors, rows.Error());
    args[0] = rows->ToDataSet().Data();
    return true;
}

// args[0] names the bill kind and is not trimmed; a kind with no templates gives an empty dataset,
// not a failure.
bool TMisHostService::GetReportTemplates(QVariantList &args, QStringList &errors)
{
    auto rows = m_db.Query(QStringLiteral("SELECT f_reportname,f_reportinfo FROM tbbbmb WHERE f_djmc=? ORDER BY rowid"),
                           {args.at(0).toString()});
    if (!rows)
        return Fail(errors, rows.Error());
    args[1] = rows->ToDataSet().Data();
    return true;
}

// For example, a void of a bill that was never loaded by kind 5 since this object was made goes to
// the accounting month.
QString TMisHostService::MonthOfBill(const QString &department, const QString &number) const
{
    return m_loadedMonths.value(BillKey(department, number), CurrentYearMonth());
}

// args[0] is the kind and args[2] the tab-separated fields: month, department, then those of the
// kind. Kinds 0 to 4, 6 and 7 answer a bill number in args[1]; kinds 5, 8 and 9 fill args
// themselves and return early.
bool TMisHostService::BillQuery(QVariantList &args, QStringList &errors)
{
    bool isNumber = false;
    const int kind = args.at(0).toInt(&isNumber);
    const QStringList fields = args.at(2).toString().split(QLatin1Char('\t'));
    // The delete flag may be left off; it then counts as "0".
    static const int FieldsNeeded[] = {1, 2, 3, 3, 2, 3, 3, 2, 1, 3};
    // The range is checked first because kind indexes FieldsNeeded. Kind 2 with the fields month,
    // D01, 0005 has the three it needs; its flag, field 3, is absent and reads as not "1".
    if (!isNumber || kind < 0 || kind > 9)
        return Fail(errors, QStringLiteral("不支持的单据查询类型：%1").arg(args.at(0).toString()));
    if (fields.size() < FieldsNeeded[kind])
        return Fail(errors, QStringLiteral("单据查询（类型%1）的参数不完整：%2").arg(kind).arg(args.at(2).toString()));
    const QString month = Field(fields, 0);
    const QString department = Field(fields, 1);
    using TStep = TBillStore::TStep;

    Result<QString> number = QString();
    switch (kind) {
    case 0:
        number = m_bills.NextNumber(month);
        break;
    case 1:
    case 4:
        // Kind 7 below searches the same way as kind 4.
        number = m_bills.Find(month, department, kind == 1 ? TStep::First : TStep::Last, {}, Field(fields, 2) == "1");
        break;
    case 2:
    case 3:
        number = m_bills.Find(month, department, kind == 2 ? TStep::Previous : TStep::Next, Field(fields, 2),
                              Field(fields, 3) == "1");
        break;
    case 6:
        number = m_bills.Find(month, department, TStep::FirstOfDate, Field(fields, 2), Field(fields, 3) == "1");
        break;
    case 7:
        number = m_bills.Find(month, department, TStep::Last, {}, Field(fields, 2) == "1");
        break;
    case 5: {
        const QString bill = Field(fields, 2);
        // The month is remembered under department and number, so a later void or modified save
        // finds the bill where it was read, even after the accounting month changes.
        auto loaded = m_bills.Load(month, department, bill);
        if (!loaded)
            return Fail(errors, loaded.Error());
        m_loadedMonths.insert(BillKey(department, bill), month);
        args[1] = TBillWirePackets::PaymentPacket(*loaded);
        args[2] = TBillWirePackets::ItemPacket(*loaded);
        return true;
    }
    case 8: {
        auto departments = m_bills.Departments(month);
        if (!departments)
            return Fail(errors, departments.Error());
        args[1] = departments->Data();
        return true;
    }
    case 9: {
        auto balance = m_bills.AdvanceBalance(month, department, Field(fields, 2));
        if (!balance)
            return Fail(errors, balance.Error());
        args[1] = *balance;
        return true;
    }
    }
    if (!number)
        return Fail(errors, number.Error());
    args[1] = *number;
    return true;
}

bool TMisHostService::BillUpdate(QVariantList &args, QStringList &errors)
{
    bool isNumber = false;
    const int kind = args.at(0).toInt(&isNumber);
    // Void takes plain texts: args[1] is the number and args[2] the department; the operator from
    // SetOperator and the current time are recorded with it.
    if (isNumber && kind == 2) {
        const QString number = args.at(1).toString().trimmed();
        const QString department = args.at(2).toString().trimmed();
        if (number.isEmpty())
            return Fail(errors, QStringLiteral("没有要作废的单据！"));
        auto voided = m_bills.Void(MonthOfBill(department, number), number, department,
                                   {m_operatorCode, m_operatorName, Now().toString(QStringLiteral("yyyyMMddhhmmss"))});
        return voided ? true : Fail(errors, voided.Error());
    }
    // Kinds 0 and 3 carry the payment packet in args[1] and the item packet in args[2].
    if (!isNumber || (kind != 0 && kind != 3))
        return Fail(errors, QStringLiteral("不支持的单据更新类型：%1").arg(args.at(0).toString()));
    auto bill = TBillWirePackets::Read(args.at(1), args.at(2));
    if (!bill)
        return Fail(errors, bill.Error());
    if (kind == 0) {
        // A new bill always goes to the accounting month; its number replaces the payment packet
        // in args[1].
        auto number = m_bills.SaveNew(CurrentYearMonth(), *bill);
        if (!number)
            return Fail(errors, number.Error());
        args[1] = *number;
        return true;
    }
    // Saved in the month the bill was loaded from, found by the department and number read from
    // the packets, and stamped with today's date.
    auto saved = m_bills.SaveModified(MonthOfBill(bill->f_bmbm, bill->f_djh), Now().toString(QStringLiteral("yyyyMMdd")),
                                      std::move(*bill));
    return saved ? true : Fail(errors, saved.Error());
}
