/*
 * Edits the payment lines of a bill through the base line grid, with grid row r paired with list
 * entry r - 1, plus an entry row (EntryRow) that holds no line. A line is created only when the
 * payment-mode lookup returns a pick. MethodChosen then runs the stamp callback given at
 * construction, if there is one, and shows the mode, operator and time. LeaveCell and
 * TakeCurrentRow require a mode and an amount on a line row. After LockStoredLines, lines flagged
 * "1" take no cell edits, skip the mode lookup and are exempt from the leave checks.
 */
#include "TPaymentGridEditor.h"

#include "module/common/Global.h"
#include "module/services/TZorvaClass.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TColor.h"
#include "platform/win/MessageBox.h"

#include <QPointer>

namespace {

// The f_Flag value that marks a stored line; it has effect only after LockStoredLines.
const QString StoredLineFlag = QStringLiteral("1");

} // namespace

TPaymentGridEditor::TPaymentGridEditor(TAdvColumnGrid &grid, TPaymentRecords &payments, TZorvaClass &service,
                                       QWidget *lookupPanel, Win::HWND owner, TStampLine stamp)
    : TBillLineGrid(grid, payments, AmountColumn, service, lookupPanel, owner), m_stamp(std::move(stamp))
{
    // Unlike the item grid there is no read-only mode, so Setup always runs.
    Setup();
}

void TPaymentGridEditor::StampOperator(TPaymentRecord &line, const QString &code, const QString &name,
                                       const THostDataService &host, Win::HWND owner)
{
    line.f_czrbm = code;
    line.f_czrmc = name;
    QVariant now;
    // The server time text is cut to its first 14 characters.
    if (host.GetServerDateTime(now)) {
        line.f_czsj = now.toString().left(14);
    } else {
        QString text;
        // On failure the host error is shown and the time is left empty, so the line keeps its
        // operator but has no time.
        ShowHostError(owner, now, QString(), text);
        line.f_czsj.clear();
    }
}

void TPaymentGridEditor::LockStoredLines()
{
    m_lockStored = true;
    // Replaces the grid's cell-edit hook; unlocked rows keep whatever canEdit value the grid
    // passes in.
    Grid().SetOnCanEditCell([this](int, int row, bool &canEdit) {
        if (IsLockedRow(row))
            canEdit = false;
    });
}

bool TPaymentGridEditor::IsLockedRow(int row) const
{
    // m_lockStored is checked first, so no row is locked before LockStoredLines.
    return m_lockStored && IsLineRow(row) && Lines().Items(row - 1).f_Flag == StoredLineFlag;
}

bool TPaymentGridEditor::DeleteRow()
{
    CancelLookup();
    const int row = Grid().Row();
    if (!IsLineRow(row))
        return false;
    Lines().Delete(row - 1);
    Grid().RemoveRows(row, 1);
    RecalcFooter();
    return true;
}

bool TPaymentGridEditor::InsertRow()
{
    CancelLookup();
    const int row = Grid().Row();
    if (!IsLineRow(row))
        return false;
    Lines().Insert(row - 1);
    Grid().InsertRows(row, 1);
    RecalcFooter();
    return true;
}

bool TPaymentGridEditor::TakeCurrentRow()
{
    TAdvColumnGrid &grid = Grid();
    const int row = grid.Row();
    if (IsLineRow(row)) {
        TPaymentRecord &line = Lines().Items(row - 1);
        // The amount is checked before the mode, so a line that lacks both reports the amount
        // first.
        if (grid.Cells(AmountColumn, row).trimmed().isEmpty()) {
            if (Tell(QStringLiteral("收款项目的金额不能为空")))
                grid.FocusCell(AmountColumn, row);
            return false;
        }
        if (line.f_zffsbm.trimmed().isEmpty()) {
            if (Tell(QStringLiteral("收付方式不能空")))
                grid.FocusCell(MethodCol, row);
            return false;
        }
        line.f_zfje = StrToFloat(grid.Cells(AmountColumn, row));
        line.f_zph = grid.Cells(ChequeCol, row);
    } else if (row == EntryRow() && !grid.Cells(AmountColumn, row).trimmed().isEmpty()) {
        Tell(QStringLiteral("收款方式为空时不可以输入收款金额"));
        return false;
    }
    return true;
}

void TPaymentGridEditor::EnterKey(int &key)
{
    const int col = Grid().Col();
    const int row = Grid().Row();
    // A locked row keeps its stored mode, so Enter moves to the cheque cell instead of opening the
    // lookup.
    if (col == MethodCol && IsLockedRow(row)) {
        key = 0;
        Grid().SelectCell(ChequeCol, row);
    } else if (col == MethodCol) {
        key = 0;
        LookupMethod(row);
    } else if (col == AmountColumn) {
        key = 0;
        Grid().SelectCell(ChequeCol, row);
    } else if (col == ChequeCol && IsLineRow(row)) {
        key = 0;
        Advance();
    }
}

void TPaymentGridEditor::LookupMethod(int row)
{
    TAdvColumnGrid &grid = Grid();
    grid.HideInplaceEdit();
    const QPoint at = LookupPlace();
    // Mode 0, searching from the cell's current text.
    m_service.LookupPayMode(0, m_lookupPanel, &grid, &grid, grid.Cells(MethodCol, row), LookupReceiver(),
                            WhenChosen<TpayModeInfo>([this, row](const TpayModeInfo &method) { MethodChosen(row, method); }),
                            clWhite, 0, 0, at.y(), at.x());
}

void TPaymentGridEditor::MethodChosen(int row, const TpayModeInfo &method)
{
    TAdvColumnGrid &grid = Grid();
    // An empty code means nothing was picked; the cell shows the line's mode name again, or a
    // blank if the row has no line.
    if (method.Code.isEmpty()) {
        grid.SetCells(MethodCol, row, IsLineRow(row) ? Lines().Items(row - 1).f_zffsmc : QString());
        return;
    }
    // A row without a line gets a newly appended one.
    TPaymentRecord &line = IsLineRow(row) ? Lines().Items(row - 1) : Lines().Add();
    line.f_zffsbm = method.Code;
    line.f_zffsmc = method.Name;
    if (m_stamp) {
        // The stamp may have to tell the clerk that the server's time could not be read.
        const QPointer<QObject> alive(LookupReceiver());
        m_stamp(line);
        if (!alive)
            return;
    }
    grid.SetCells(MethodCol, row, line.f_zffsmc);
    // Operator and time are shown from the line, so they stay empty when there is no stamp
    // callback.
    grid.SetCells(OperatorCol, row, line.f_czrmc);
    grid.SetCells(TimeCol, row, line.f_czsj);
    grid.SelectCell(AmountColumn, row);
}

void TPaymentGridEditor::LeaveCell(int, int row, bool &canSelect)
{
    TAdvColumnGrid &grid = Grid();
    const int current = grid.Row();
    if (current == EntryRow()) {
        // An amount on the entry row is discarded as the cursor leaves, because it has no line to
        // hold it.
        if (!grid.Cells(AmountColumn, current).trimmed().isEmpty())
            grid.SetCells(AmountColumn, current, QString());
        return;
    }
    // A stored line is as it was stored; it holds nothing to check or take.
    if (!IsLineRow(current) || IsLockedRow(current))
        return;
    const QString amount = grid.Cells(AmountColumn, current).trimmed();
    // For example, "7" becomes "7.00" when the cursor leaves the amount cell.
    if (grid.Col() == AmountColumn && !amount.isEmpty())
        grid.SetCells(AmountColumn, current, FormatFloat(QStringLiteral("####0.00"), StrToFloat(amount)));
    if (row == current)
        return;
    TPaymentRecord &line = Lines().Items(current - 1);
    if (line.f_zffsbm.trimmed().isEmpty()) {
        canSelect = false;
        grid.FocusCell(MethodCol, current);
        return;
    }
    // A zero amount is also refused here, for example "0.00"; the item grid accepts zero.
    if (amount.isEmpty() || SameAmount(StrToFloat(amount), 0)) {
        canSelect = false;
        grid.FocusCell(AmountColumn, current);
        return;
    }
    // The mode name is rewritten from the line, and the amount and cheque number are stored.
    grid.SetCells(MethodCol, current, line.f_zffsmc);
    line.f_zfje = StrToFloat(grid.Cells(AmountColumn, current));
    line.f_zph = grid.Cells(ChequeCol, current);
}

bool TPaymentGridEditor::Tell(const QString &text)
{
    // Returns what ShowBox returns; callers move the cursor only when it is true.
    return ShowBox(text, QStringLiteral("提示"), Win::MB_OK | Win::MB_ICONINFORMATION);
}
