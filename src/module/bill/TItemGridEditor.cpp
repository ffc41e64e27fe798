/*
 * Edits the receivable-item lines of a bill through the base line grid, keeping grid row r paired
 * with list entry r - 1. Row 1 carries the bill's first item: StartBill places it, and DeleteRow,
 * InsertRow, KeyPress and the cell-edit hook keep it in place. Item codes come only from the
 * pay-in/out lookup: Enter opens it, ItemChosen writes the pick into the row's line, and LeaveCell
 * keeps the cursor on a line row until that row has an item and an amount. TakeCurrentRow is the
 * last check before a save.
 */
#include "TItemGridEditor.h"

#include "module/services/TZorvaClass.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TColor.h"
#include "platform/win/MessageBox.h"

namespace {

// Leaving the amount cell rewrites a typed "12.5" as "12.50" with this pattern.
const QString AmountFormat = QStringLiteral("####0.00");

} // namespace

TItemGridEditor::TItemGridEditor(TAdvColumnGrid &grid, TPaymentRecords &items, TZorvaClass &service,
                                 QWidget *lookupPanel, Win::HWND owner, TTyping typing)
    : TBillLineGrid(grid, items, AmountColumn, service, lookupPanel, owner)
{
    // With typing off, the hook refuses every cell and Setup is skipped, so the overridden key and
    // cell handlers are left unused.
    if (typing == TTyping::Off) {
        grid.SetOnCanEditCell([](int, int, bool &canEdit) { canEdit = false; });
        return;
    }
    Setup();
    grid.SetOnCanEditCell([this](int col, int row, bool &canEdit) {
        if (IsFirstItemCell(col, row))
            canEdit = false;
    });
}

void TItemGridEditor::StartBill(const QString &firstCode, const QString &firstName)
{
    CancelLookup();
    TAdvColumnGrid &grid = Grid();
    // CancelLookup runs first so that a lookup still open cannot write its pick into the grid
    // being cleared. Every row from 1 up to the one before the last is emptied before the count is
    // reset, so no text from the previous bill survives.
    grid.ClearRows(1, grid.RowCount() - 2);
    grid.SetRowCount(NewBillRows);
    grid.SetCells(CodeCol, 1, firstCode);
    grid.SetCells(NameCol, 1, firstName);
    // The list is rebuilt as a single line that matches row 1, so entry 0 is always the first
    // item.
    Lines().Clear();
    TPaymentRecord first;
    first.f_sfxmbm = firstCode;
    first.f_sfxmmc = firstName;
    Lines().Add(first);
    grid.FocusCell(CodeCol, 1);
    RecalcFooter();
}

bool TItemGridEditor::DeleteRow()
{
    CancelLookup();
    const int row = Grid().Row();
    // Row 1 is refused so the first item cannot be removed. The list entry goes first and the grid
    // row second so that both stay aligned, and the footer total is then recomputed.
    if (!IsLineRow(row) || row == 1)
        return false;
    Lines().Delete(row - 1);
    Grid().RemoveRows(row, 1);
    RecalcFooter();
    return true;
}

bool TItemGridEditor::InsertRow()
{
    CancelLookup();
    const int row = Grid().Row();
    // Inserting at row 1 is refused because the new line would push the first item down to row 2.
    if (!IsLineRow(row) || row == 1)
        return false;
    Lines().Insert(row - 1);
    Grid().InsertRows(row, 1);
    RecalcFooter();
    return true;
}

bool TItemGridEditor::TakeCurrentRow()
{
    TAdvColumnGrid &grid = Grid();
    const int row = grid.Row();
    if (!IsLineRow(row))
        return true;
    // An empty amount on row 1 becomes "0.00", so the first item may be saved without an amount.
    if (row == 1 && grid.Cells(AmountColumn, 1).isEmpty())
        grid.SetCells(AmountColumn, 1, QStringLiteral("0.00"));
    TPaymentRecord &line = Lines().Items(row - 1);
    if (line.f_sfxmbm.trimmed().isEmpty()) {
        // The cursor moves to the code cell only when ShowBox returns true.
        if (ShowBox(QStringLiteral("应收项目不能为空"), QStringLiteral("提示"), Win::MB_OK | Win::MB_ICONINFORMATION))
            grid.FocusCell(CodeCol, row);
        return false;
    }
    line.f_sfje = StrToFloat(grid.Cells(AmountColumn, row));
    return true;
}

void TItemGridEditor::EnterKey(int &key)
{
    const int col = Grid().Col();
    const int row = Grid().Row();
    if (col == CodeCol || col == NameCol) {
        key = 0;
        // The lookup opens even on a row that has no line yet; ItemChosen appends the line when a
        // pick arrives. Zeroing key stops the grid from also acting on Enter.
        LookupItem(col, row);
        return;
    }
    if (!IsLineRow(row))
        return;
    if (col == AmountColumn) {
        key = 0;
        Advance();
    } else if (col == RemarkCol) {
        key = 0;
        // The remark reaches the line only here, on Enter; LeaveCell does not copy it.
        Lines().Items(row - 1).f_sfxmbz = Grid().Cells(RemarkCol, row);
        Advance();
    }
}

void TItemGridEditor::LookupItem(int col, int row)
{
    TAdvColumnGrid &grid = Grid();
    grid.HideInplaceEdit();
    const QPoint at = LookupPlace();
    // Mode 0 searches by code and mode 1 by name, starting from the cell's current text.
    m_service.LookupPayInOut(col == CodeCol ? 0 : 1, m_lookupPanel, &grid, &grid, grid.Cells(col, row),
                             LookupReceiver(),
                             WhenChosen<TPayInOutInfo>([this, row](const TPayInOutInfo &item) { ItemChosen(row, item); }),
                             clWhite, 0, 0, at.y(), at.x());
}

void TItemGridEditor::ItemChosen(int row, const TPayInOutInfo &item)
{
    TAdvColumnGrid &grid = Grid();
    // An empty code means nothing was picked. The row shows its line's item again, or blanks if it
    // has no line.
    if (item.Code.isEmpty()) {
        const bool lineRow = IsLineRow(row);
        grid.SetCells(CodeCol, row, lineRow ? Lines().Items(row - 1).f_sfxmbm : QString());
        grid.SetCells(NameCol, row, lineRow ? Lines().Items(row - 1).f_sfxmmc : QString());
        return;
    }
    const QString chosen = item.Code.trimmed();
    for (int k = 0; k < Lines().Count(); ++k) {
        // Trimmed codes are compared with every other line, and the row's own line is skipped, so
        // picking the same item again is accepted. The row is cleared only when ShowBox returns
        // true.
        if (k != row - 1 && Lines().Items(k).f_sfxmbm.trimmed() == chosen) {
            if (!ShowBox(QStringLiteral("此收付项目已经存在，不能存在相同的收付项目"), QStringLiteral("错误"),
                         Win::MB_OK | Win::MB_ICONERROR))
                return;
            for (const int emptied : {CodeCol, NameCol, AmountColumn})
                grid.SetCells(emptied, row, QString());
            return;
        }
    }
    // A row beyond the list gets a newly appended line.
    TPaymentRecord &line = IsLineRow(row) ? Lines().Items(row - 1) : Lines().Add();
    line.f_sfxmbm = item.Code;
    line.f_sfxmmc = item.Name;
    grid.SetCells(CodeCol, row, line.f_sfxmbm);
    grid.SetCells(NameCol, row, line.f_sfxmmc);
    grid.SelectCell(AmountColumn, row);
}

void TItemGridEditor::LeaveCell(int, int row, bool &canSelect)
{
    TAdvColumnGrid &grid = Grid();
    // current is the row being left; row is where the cursor is going.
    const int current = grid.Row();
    if (!IsLineRow(current))
        return;
    const QString amount = grid.Cells(AmountColumn, current).trimmed();
    // The amount is reformatted only when the cursor was on the amount cell.
    if (grid.Col() == AmountColumn && !amount.isEmpty())
        grid.SetCells(AmountColumn, current, FormatFloat(AmountFormat, StrToFloat(amount)));
    // A move within the same row skips the checks below.
    if (row == current)
        return;
    TPaymentRecord &line = Lines().Items(current - 1);
    if (line.f_sfxmbm.trimmed().isEmpty()) {
        canSelect = false;
        grid.FocusCell(CodeCol, current);
        return;
    }
    if (amount.isEmpty()) {
        canSelect = false;
        grid.FocusCell(AmountColumn, current);
        return;
    }
    // Code and name are rewritten from the line, which undoes any text typed over them, and the
    // amount is stored.
    grid.SetCells(CodeCol, current, line.f_sfxmbm);
    grid.SetCells(NameCol, current, line.f_sfxmmc);
    line.f_sfje = StrToFloat(grid.Cells(AmountColumn, current));
}

void TItemGridEditor::KeyPress(QChar &key)
{
    // Printable characters and backspace are swallowed on the first item's code and name, while
    // other keys such as Enter still reach the base class.
    if (IsFirstItemCell(Grid().Col(), Grid().Row()) && (key.isPrint() || key == u'\b')) {
        key = QChar();
        return;
    }
    TBillLineGrid::KeyPress(key);
}

bool TItemGridEditor::IsFirstItemCell(int col, int row) const
{
    // The IsLineRow check leaves row 1 editable while the list is empty.
    return row == 1 && (col == CodeCol || col == NameCol) && IsLineRow(row);
}
