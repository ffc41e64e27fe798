/*
 * Saves a bill entered in the two grid editors. Save checks the customer, both current rows and
 * the totals, then reads every amount from the grids. It writes the header fields, amounts and
 * operator stamps into the editors' line lists, packs them with TBillPackets and passes them to
 * the host's BillUpdate. It returns the bill number or the host's answer, or nullopt wherever it
 * stops after showing a message box or the host's error.
 */
#include "TBillEntrySave.h"

#include "TBillPackets.h"
#include "TItemGridEditor.h"
#include "TPaymentGridEditor.h"

#include "module/common/Global.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/win/MessageBox.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <cmath>

namespace {

// Amounts are kept to the cent, so that the shares carry no binary remainder.
double Cents(double value)
{
    // Example: 30.254999 becomes 30.25, and 0.1 + 0.2 becomes 0.3.
    return std::round(value * 100) / 100;
}

// Copies the header onto a line, with index stored as f_dnxh, the line's position in its list.
// Codes, names and the bill number are trimmed; maker and remark are kept as entered.
void StampHeader(TPaymentRecord &line, const TBillEntryHeader &header, int index)
{
    line.f_bmbm = header.DeptCode.trimmed();
    line.f_bmmc = header.DeptName.trimmed();
    line.f_zdrq = header.BillDate;
    line.f_djh = header.BillNumber.trimmed();
    line.f_dnxh = index;
    line.f_csbm = header.CustomerCode.trimmed();
    line.f_csmc = header.CustomerName.trimmed();
    line.f_cszjf = header.CustomerMnemonic.trimmed();
    line.f_zdrbm = header.MakerCode;
    line.f_zdrmc = header.MakerName;
    line.f_bz = header.Remark;
}

// A line of the stored bill keeps who entered it, even when that is nobody.
bool NeedsStamp(const TPaymentRecord &line)
{
    return line.f_czrbm.isEmpty() && line.f_Flag != QLatin1String("1");
}

} // namespace

TBillEntrySave::TBillEntrySave(TItemGridEditor &items, TPaymentGridEditor &payments, const THostDataService &host,
                               Win::HWND owner, TKind kind)
    : m_items(items), m_payments(payments), m_host(host), m_owner(owner), m_kind(kind)
{
}

std::optional<QString> TBillEntrySave::Save(const TBillEntryHeader &header)
{
    if (header.CustomerCode.trimmed().isEmpty()) {
        Box(QStringLiteral("不存在客户，不能保存"), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return std::nullopt;
    }
    // Both editors must give up their current row before anything is read; if either refuses,
    // nothing is saved.
    if (!m_items.TakeCurrentRow() || !m_payments.TakeCurrentRow())
        return std::nullopt;

    m_items.RecalcFooter();
    m_payments.RecalcFooter();
    const double itemTotal = m_items.Grid().FooterValue(TItemGridEditor::AmountColumn);
    const double paymentFooter = m_payments.Grid().FooterValue(TPaymentGridEditor::AmountColumn);
    TPaymentRecords &items = m_items.Lines();
    TPaymentRecords &payments = m_payments.Lines();
    // paid sums the payment lines as they are stored, before the grid values below overwrite them,
    // while the question compares the payment grid's footer.
    double paid = 0;
    for (int k = 0; k < payments.Count(); ++k)
        paid += payments.Items(k).f_zfje;
    if (!SameAmount(paymentFooter, itemTotal)) {
        // The form may be closed, or even freed, while the question is up: then the answer goes
        // nowhere and nothing of the form is touched. A closed form no longer shows its grid.
        const QPointer<TAdvColumnGrid> alive(&m_items.Grid());
        const int answer =
            Box(QStringLiteral("应收与收款不等，继续吗"), QStringLiteral("询问"), Win::MB_YESNO | Win::MB_ICONQUESTION);
        if (!alive || !alive->isVisible() || answer != Win::IDYES)
            return std::nullopt;
    }
    TBillShares shares;
    // Shares are set only when paid matches the item total. Example: items 100 and 30.25, paid
    // 130.25, with AmountAt(1) returning 100, give f_hkye 100 and f_qtje and f_qtze 30.25.
    // Otherwise the shares keep their defaults.
    if (SameAmount(paid, itemTotal)) {
        const double first = m_items.AmountAt(1);
        shares.f_hkye = Cents(first);
        shares.f_qtje = Cents(itemTotal - first);
        shares.f_qtze = shares.f_qtje;
    }
    if (payments.Count() == 0) {
        Box(QStringLiteral("收款项目不能为空"), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return std::nullopt;
    }

    // Every amount is read before any line changes, so a cell that is not a number leaves the
    // lists as they were.
    const TAdvColumnGrid &itemGrid = m_items.Grid();
    const TAdvColumnGrid &paymentGrid = m_payments.Grid();
    QList<double> itemAmounts;
    for (int k = 0; k < items.Count(); ++k) {
        const QString cell = itemGrid.Cells(TItemGridEditor::AmountColumn, k + 1);
        // Line k is grid row k + 1; only the first item line may be blank, and then it counts as
        // 0.
        itemAmounts << (k == 0 && cell.isEmpty() ? 0 : StrToFloat(cell));
    }
    QList<double> paymentAmounts;
    bool unstamped = false;
    for (int k = 0; k < payments.Count(); ++k) {
        paymentAmounts << StrToFloat(paymentGrid.Cells(TPaymentGridEditor::AmountColumn, k + 1));
        unstamped = unstamped || NeedsStamp(payments.Items(k));
    }
    QString stampTime;
    // The server time is fetched only when some payment line will be stamped, and its text is cut
    // to 14 characters.
    if (unstamped) {
        QVariant now;
        if (!m_host.GetServerDateTime(now)) {
            QString text;
            ShowHostError(m_owner, now, QString(), text);
            return std::nullopt;
        }
        stampTime = now.toString().left(14);
    }

    for (int k = 0; k < items.Count(); ++k) {
        TPaymentRecord &line = items.Items(k);
        StampHeader(line, header, k);
        line.f_sfje = itemAmounts.at(k);
        line.f_ddh = itemGrid.Cells(TItemGridEditor::OrderCol, k + 1);
        line.f_sfxmbz = itemGrid.Cells(TItemGridEditor::RemarkCol, k + 1);
    }
    for (int k = 0; k < payments.Count(); ++k) {
        TPaymentRecord &line = payments.Items(k);
        StampHeader(line, header, k);
        line.f_zfje = paymentAmounts.at(k);
        // Lines that already have an operator, or whose f_Flag is "1", keep what they have; the
        // others take the current operator and the server time.
        if (NeedsStamp(line)) {
            line.f_czrbm = header.OperatorCode;
            line.f_czrmc = header.OperatorName;
            line.f_czsj = stampTime;
        }
    }

    // A modified bill is sent as mode 3 with its lines flagged Sent, a new one as mode 0 with
    // Omitted.
    const bool modified = m_kind == TKind::Modified;
    const TBillPackets::TFlag flag = modified ? TBillPackets::TFlag::Sent : TBillPackets::TFlag::Omitted;
    QVariant paymentPacket = TBillPackets::PaymentLines(payments, flag).Data();
    QVariant itemPacket = TBillPackets::ItemLines(items, shares, flag).Data();
    if (!m_host.BillUpdate(modified ? 3 : 0, paymentPacket, itemPacket)) {
        QString text;
        ShowHostError(m_owner, paymentPacket, QString(), text);
        return std::nullopt;
    }
    // A new bill returns the text paymentPacket holds after BillUpdate; an edited one returns its
    // own number.
    return modified ? header.BillNumber.trimmed() : paymentPacket.toString();
}

int TBillEntrySave::Box(const QString &text, const QString &caption, unsigned flags) const
{
    // The owner window parents the box, and the result is the button pressed, such as IDYES.
    return Win::MessageBox(m_owner, text, caption, flags);
}
