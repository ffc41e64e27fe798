#include "TBillStore.h"

#include "TBatchInsert.h"
#include "TShopSchema.h"
#include "TShopTransaction.h"

#include "platform/data/NumberText.h"

namespace {

constexpr qint64 LastNumber = 9999999999LL;
const QString NoBill = QStringLiteral("0");

QString Table(const QString &month, const char *suffix)
{
    return TShopSchema::MonthTable(month, QString::fromLatin1(suffix));
}

QString Text(const TQueryResult &result, int row, int column)
{
    return result.Rows.at(row).at(column).toString();
}

// The keys every line shares with its header: number, department and the receipt flag "0".
const char *const LineKeys = "f_djh=? AND f_bmbm=? AND f_sfbz='0'";

// The kept lines of a modified bill against the stored bill: every stored line, in its order,
// unaltered in what the bill is about. They take the stored values (cheque number, who entered
// them and when, item remark), so that nothing of a stored line changes; the bill-level shares
// of the items are the modified bill's.
Result<void> KeepStoredLines(const TBillRecord &stored, TBillRecord &bill)
{
    const auto altered = [&bill](const char *lines) {
        return Failure(QStringLiteral("单据%1原有的%2不能修改或删除，不能保存！").arg(bill.f_djh, QString::fromUtf8(lines)));
    };
    if (bill.KeptPayments.size() != stored.Payments.size())
        return altered("收款明细");
    for (int k = 0; k < stored.Payments.size(); ++k) {
        const TBillRecord::TPayment &was = stored.Payments.at(k);
        TBillRecord::TPayment &sent = bill.Payments[bill.KeptPayments.at(k)];
        if (sent.f_zffsbm != was.f_zffsbm || !SameAmount(sent.f_zfje, was.f_zfje))
            return altered("收款明细");
        sent = was;
    }
    if (bill.KeptItems.size() != stored.Items.size())
        return altered("应收项目");
    for (int k = 0; k < stored.Items.size(); ++k) {
        const TBillRecord::TItem &was = stored.Items.at(k);
        TBillRecord::TItem &sent = bill.Items[bill.KeptItems.at(k)];
        if (sent.f_sfxmbm != was.f_sfxmbm || !SameAmount(sent.f_sfje, was.f_sfje) || sent.f_ddh != was.f_ddh)
            return altered("应收项目");
        sent.f_sfje = was.f_sfje;
        sent.f_sfxmbz = was.f_sfxmbz;
    }
    return Success();
}

} // namespace

// The highest number in the month's header table: numbers are ten digits, so the highest is
// the last ten-character f_djh in the order of the unique index on it, which the database finds
// without reading the table (a month of many bills costs no more to number than one of few). A
// number of another length cannot collide with an allocated one.
QString TBillStore::HeaderHighestSql(const QString &month)
{
    return QStringLiteral("coalesce((SELECT CAST(f_djh AS BIGINT) FROM %1 WHERE length(f_djh)=10 ORDER BY f_djh DESC LIMIT 1),0)")
        .arg(Table(month, "Yskmxzb"));
}

// The highest number of the month: the counter's, or the header table's where bills were written
// past the counter (a shop from before the counter, rows copied in by other means).
QString TBillStore::HighestNumberSql(const QString &month)
{
    return QStringLiteral("SELECT CASE WHEN c.f_djh>h.f_djh THEN c.f_djh ELSE h.f_djh END"
                          " FROM (SELECT %1 AS f_djh) h LEFT JOIN %2 c ON c.f_ny=?")
        .arg(HeaderHighestSql(month), QString::fromLatin1(TShopSchema::NumberCounterTable));
}

Result<QString> TBillStore::Numbered(qint64 number, const QString &month)
{
    if (number > LastNumber)
        return Failure(QStringLiteral("%1月的单据号已经用完！").arg(month));
    return QString::number(number).rightJustified(10, QLatin1Char('0'));
}

Result<QString> TBillStore::NextNumber(const QString &month)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    auto highest = m_db.Query(HighestNumberSql(month), {month});
    if (!highest)
        return Failure(highest.Error());
    return Numbered(highest->Rows.value(0).value(0).toLongLong() + 1, month);
}

Result<QString> TBillStore::AllocateNumber(const QString &month)
{
    // The month's counter row, written in the saving transaction, is the lock that keeps two
    // tills (processes or machines) from taking the same number: the second waits for the
    // first to commit and then counts on from its number. A rolled-back save gives its number
    // back, so numbers have no gaps. One statement creates or locks and advances the row and
    // answers the number, so the lock is held for as few round trips to a server as can be.
    // On PostgreSQL a till that waited for the row counts on from the row as the other till
    // committed it; the header table it reads may be older than that, but never holds a number
    // above the counter's other than one written past the counter before either began.
    const QString counter = QString::fromLatin1(TShopSchema::NumberCounterTable);
    const QString highest = HeaderHighestSql(month);
    auto number = m_db.Query(QStringLiteral("INSERT INTO %1 (f_ny,f_djh) VALUES (?,%2+1) ON CONFLICT (f_ny) DO UPDATE"
                                            " SET f_djh=1+CASE WHEN %1.f_djh>%2 THEN %1.f_djh ELSE %2 END RETURNING f_djh")
                                 .arg(counter, highest),
                             {month});
    if (!number)
        return Failure(number.Error());
    return Numbered(number->Rows.value(0).value(0).toLongLong(), month);
}

QList<TSqlStatement> TBillStore::LineStatements(const QString &month, const TBillRecord &bill)
{
    // One statement for each kind of line.
    const QString receipt = QStringLiteral("0");
    QList<QVariantList> payments, items;
    for (int line = 0; line < bill.Payments.size(); ++line) {
        const TBillRecord::TPayment &p = bill.Payments.at(line);
        payments.append({bill.f_djh, bill.f_bmbm, receipt, line, p.f_zffsbm, p.f_zfje, p.f_zph, p.f_czrbm, p.f_czrmc, p.f_czsj});
    }
    for (int line = 0; line < bill.Items.size(); ++line) {
        const TBillRecord::TItem &i = bill.Items.at(line);
        items.append({bill.f_djh, bill.f_bmbm, receipt, line, bill.f_csbm, i.f_sfxmbm, i.f_sfje, i.f_hkye, i.f_qtje, i.f_qtze,
                      i.f_sfxmbz, i.f_ddh});
    }
    return TBatchInsert::Statements(Table(month, "yskmxcb"),
                                    {QStringLiteral("f_djh"), QStringLiteral("f_bmbm"), QStringLiteral("f_sfbz"),
                                     QStringLiteral("f_dnxh"), QStringLiteral("f_zffsbm"), QStringLiteral("f_zfje"),
                                     QStringLiteral("f_zph"), QStringLiteral("f_czrbm"), QStringLiteral("f_czrmc"),
                                     QStringLiteral("f_czsj")},
                                    payments)
           + TBatchInsert::Statements(Table(month, "Ysfxmmx"),
                                      {QStringLiteral("f_djh"), QStringLiteral("f_bmbm"), QStringLiteral("f_sfbz"),
                                       QStringLiteral("f_dnxh"), QStringLiteral("f_csbm"), QStringLiteral("f_sfxmbm"),
                                       QStringLiteral("f_sfje"), QStringLiteral("f_hkye"), QStringLiteral("f_qtje"),
                                       QStringLiteral("f_qtze"), QStringLiteral("f_sfxmbz"), QStringLiteral("f_ddh")},
                                      items);
}

Result<QString> TBillStore::SaveNew(const QString &month, TBillRecord bill)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    TShopTransaction transaction(m_db);
    if (auto started = transaction.Start(); !started)
        return Failure(started.Error());
    auto number = AllocateNumber(month);
    if (!number)
        return number;
    bill.f_djh = *number;
    // The header, the lines and the commit go together, so the month's number is let go soon.
    const QString header = QStringLiteral("INSERT INTO %1 (f_djh,f_bmbm,f_sfbz,f_zdrq,f_csbm,f_zdrbm,f_zdrmc,f_bz,f_trbz)"
                                          " VALUES (?,?,'0',?,?,?,?,?,'0')")
                               .arg(Table(month, "Yskmxzb"));
    if (auto committed = transaction.CommitWith(
            QList<TSqlStatement>{{header, {bill.f_djh, bill.f_bmbm, bill.f_zdrq, bill.f_csbm, bill.f_zdrbm, bill.f_zdrmc, bill.f_bz}}}
            + LineStatements(month, bill));
        !committed)
        return Failure(committed.Error());
    return bill.f_djh;
}

Result<QString> TBillStore::StoredState(const QString &month, const QString &number, const QString &department)
{
    auto state = m_db.Query(QStringLiteral("SELECT f_trbz FROM %1 WHERE %2%3")
                                .arg(Table(month, "Yskmxzb"), QString::fromLatin1(LineKeys), m_db.ForUpdate()),
                            {number, department});
    if (!state)
        return Failure(state.Error());
    if (state->Rows.isEmpty())
        return Failure(QStringLiteral("%1月部门%2没有单据%3！").arg(month, department, number));
    return Text(*state, 0, 0);
}

Result<void> TBillStore::SaveModified(const QString &month, const QString &today, TBillRecord bill)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return ensured;
    TShopTransaction transaction(m_db);
    if (auto started = transaction.Start(); !started)
        return started;
    // The header row is locked first, so that a void or another modification waits for this one.
    auto state = StoredState(month, bill.f_djh, bill.f_bmbm);
    if (!state)
        return Failure(state.Error() + QStringLiteral("不能修改。"));
    if (*state != QLatin1String("0"))
        return Failure(QStringLiteral("单据%1不是未确认状态，不能修改！").arg(bill.f_djh));
    auto stored = Load(month, bill.f_bmbm, bill.f_djh);
    if (!stored)
        return Failure(stored.Error() + QStringLiteral("不能修改。"));
    if (stored->f_zdrq != today)
        return Failure(QStringLiteral("单据%1的制单日期%2不是今天，不能修改！").arg(bill.f_djh, stored->f_zdrq));
    if (bill.f_zdrq != stored->f_zdrq)
        return Failure(QStringLiteral("单据%1的制单日期不能改为%2！").arg(bill.f_djh, bill.f_zdrq));
    if (auto kept = KeepStoredLines(*stored, bill); !kept)
        return kept;
    const QString keys = QString::fromLatin1(LineKeys);
    QList<TSqlStatement> statements;
    for (const char *suffix : {"yskmxcb", "Ysfxmmx"})
        statements.append({QStringLiteral("DELETE FROM %1 WHERE %2").arg(Table(month, suffix), keys), {bill.f_djh, bill.f_bmbm}});
    statements.append({QStringLiteral("UPDATE %1 SET f_csbm=?,f_zdrbm=?,f_zdrmc=?,f_bz=? WHERE %2").arg(Table(month, "Yskmxzb"), keys),
                       {bill.f_csbm, bill.f_zdrbm, bill.f_zdrmc, bill.f_bz, bill.f_djh, bill.f_bmbm}});
    return transaction.CommitWith(statements + LineStatements(month, bill));
}

Result<void> TBillStore::Void(const QString &month, const QString &number, const QString &department,
                              const TVoider &voider)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return ensured;
    TShopTransaction transaction(m_db);
    if (auto started = transaction.Start(); !started)
        return started;
    auto state = StoredState(month, number, department);
    if (!state)
        return Failure(state.Error() + QStringLiteral("不能作废。"));
    if (*state == QLatin1String("2"))
        return Failure(QStringLiteral("单据%1已经作废！").arg(number));
    if (*state == QLatin1String("1"))
        return Failure(QStringLiteral("单据%1已确认，不能作废！").arg(number));
    if (auto done = m_db.Execute(QStringLiteral("UPDATE %1 SET f_trbz='2',f_zfrbm=?,f_zfrmc=?,f_zfsj=? WHERE %2")
                                     .arg(Table(month, "Yskmxzb"), QString::fromLatin1(LineKeys)),
                                 {voider.Code, voider.Name, voider.Time, number, department});
        !done)
        return done;
    return transaction.Commit();
}

Result<QString> TBillStore::Find(const QString &month, const QString &department, TStep step, const QString &anchor,
                                 bool skipVoid)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    QString pick = QStringLiteral("min(f_djh)");
    QString condition;
    QVariantList params{department};
    switch (step) {
    case TStep::First:
        break;
    case TStep::Last:
        pick = QStringLiteral("max(f_djh)");
        break;
    case TStep::Previous:
        pick = QStringLiteral("max(f_djh)");
        condition = QStringLiteral(" AND f_djh<?");
        params.append(anchor);
        break;
    case TStep::Next:
        condition = QStringLiteral(" AND f_djh>?");
        params.append(anchor);
        break;
    case TStep::FirstOfDate:
        condition = QStringLiteral(" AND f_zdrq=?");
        params.append(anchor);
        break;
    }
    if (skipVoid)
        condition += QStringLiteral(" AND f_trbz<>'2'");
    auto found = m_db.Query(QStringLiteral("SELECT %1 FROM %2 WHERE f_bmbm=? AND f_sfbz='0'%3")
                                .arg(pick, Table(month, "Yskmxzb"), condition),
                            params);
    if (!found)
        return Failure(found.Error());
    const QVariant number = found->Rows.value(0).value(0);
    return number.isNull() ? NoBill : number.toString();
}

Result<TBillRecord> TBillStore::Load(const QString &month, const QString &department, const QString &number)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    const QVariantList keys{number, department};
    auto header = m_db.Query(
        QStringLiteral("SELECT zb.f_djh,zb.f_bmbm,coalesce(bm.f_bmmc,''),zb.f_sfbz,zb.f_zdrq,zb.f_csbm,coalesce(cs.f_csmc,''),"
                       "coalesce(cs.f_zjf,''),zb.f_zdrbm,zb.f_zdrmc,zb.f_bz,zb.f_trbz,zb.f_zfrbm,zb.f_zfrmc,zb.f_zfsj FROM %1 zb"
                       " LEFT JOIN tbbmda bm ON bm.f_bmbm=zb.f_bmbm LEFT JOIN tbcsda cs ON cs.f_csbm=zb.f_csbm"
                       " WHERE zb.f_djh=? AND zb.f_bmbm=? AND zb.f_sfbz='0'")
            .arg(Table(month, "Yskmxzb")),
        keys);
    if (!header)
        return Failure(header.Error());
    if (header->Rows.isEmpty())
        return Failure(QStringLiteral("%1月部门%2没有单据%3！").arg(month, department, number));
    TBillRecord bill;
    QString *fields[] = {&bill.f_djh,  &bill.f_bmbm,  &bill.f_bmmc,  &bill.f_sfbz, &bill.f_zdrq, &bill.f_csbm,
                         &bill.f_csmc, &bill.f_cszjf, &bill.f_zdrbm, &bill.f_zdrmc, &bill.f_bz,  &bill.f_trbz,
                         &bill.f_zfrbm, &bill.f_zfrmc, &bill.f_zfsj};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = Text(*header, 0, i);

    auto payments = m_db.Query(
        QStringLiteral("SELECT cb.f_zffsbm,coalesce(zf.f_zffsmc,''),cb.f_zfje,cb.f_zph,cb.f_czrbm,cb.f_czrmc,cb.f_czsj"
                       " FROM %1 cb LEFT JOIN tbzffs zf ON zf.f_zffsbm=cb.f_zffsbm"
                       " WHERE cb.f_djh=? AND cb.f_bmbm=? AND cb.f_sfbz='0' ORDER BY cb.f_dnxh")
            .arg(Table(month, "yskmxcb")),
        keys);
    if (!payments)
        return Failure(payments.Error());
    for (int r = 0; r < payments->Rows.size(); ++r) {
        bill.Payments.append({Text(*payments, r, 0), Text(*payments, r, 1), payments->Rows.at(r).at(2).toDouble(),
                              Text(*payments, r, 3), Text(*payments, r, 4), Text(*payments, r, 5),
                              Text(*payments, r, 6)});
    }
    auto items = m_db.Query(
        QStringLiteral("SELECT ys.f_sfxmbm,coalesce(sf.f_sfxmmc,''),ys.f_sfje,ys.f_hkye,ys.f_qtje,ys.f_qtze,ys.f_sfxmbz,"
                       "ys.f_ddh FROM %1 ys LEFT JOIN tbsfxmda sf ON sf.f_sfxmbm=ys.f_sfxmbm"
                       " WHERE ys.f_djh=? AND ys.f_bmbm=? AND ys.f_sfbz='0' ORDER BY ys.f_dnxh")
            .arg(Table(month, "Ysfxmmx")),
        keys);
    if (!items)
        return Failure(items.Error());
    for (int r = 0; r < items->Rows.size(); ++r) {
        const auto &row = items->Rows.at(r);
        bill.Items.append({Text(*items, r, 0), Text(*items, r, 1), row.at(2).toDouble(), row.at(3).toDouble(),
                           row.at(4).toDouble(), row.at(5).toDouble(), Text(*items, r, 6), Text(*items, r, 7)});
    }
    return bill;
}

Result<TDataSet> TBillStore::Departments(const QString &month)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    auto rows = m_db.Query(QStringLiteral("SELECT DISTINCT zb.f_bmbm,coalesce(bm.f_bmmc,'') FROM %1 zb"
                                          " LEFT JOIN tbbmda bm ON bm.f_bmbm=zb.f_bmbm ORDER BY zb.f_bmbm")
                               .arg(Table(month, "Yskmxzb")));
    if (!rows)
        return Failure(rows.Error());
    TDataSet departments;
    departments.AddField(QStringLiteral("f_bmbm"), TFieldType::String, 12);
    departments.AddField(QStringLiteral("f_bmmc"), TFieldType::String, 30);
    for (const auto &row : rows->Rows) {
        departments.Append();
        departments.Fields(0).SetValue(row.at(0));
        departments.Fields(1).SetValue(row.at(1));
        departments.Post();
    }
    departments.MergeChangeLog();
    return departments;
}

Result<double> TBillStore::AdvanceBalance(const QString &month, const QString &department, const QString &customer)
{
    if (auto ensured = m_db.EnsureMonthTables(month); !ensured)
        return Failure(ensured.Error());
    double balance = 0;
    for (const QString &stored : m_db.ExistingMonths()) {
        if (stored > month)
            break;
        auto sum = m_db.Query(QStringLiteral("SELECT coalesce(sum(cb.f_zfje),0) FROM %1 zb JOIN %2 cb"
                                             " ON cb.f_djh=zb.f_djh AND cb.f_bmbm=zb.f_bmbm AND cb.f_sfbz=zb.f_sfbz"
                                             " WHERE zb.f_bmbm=? AND zb.f_csbm=? AND zb.f_sfbz='0' AND zb.f_trbz<>'2'")
                                  .arg(Table(stored, "Yskmxzb"), Table(stored, "yskmxcb")),
                              {department, customer});
        if (!sum)
            return Failure(sum.Error());
        balance += sum->Rows.value(0).value(0).toDouble();
    }
    return balance;
}
