/*
 * Carries the shared behaviour of a bill form's item and payment grids: Setup hooks the grid's key
 * and cell-move events into KeyDown, KeyPress and SelectCell, and the derived grid supplies
 * EnterKey and LeaveCell. The grid rows and the line list stay in step, with line k in row k, a
 * header in row 0 and a footer in the last row. Clear, AppendLine and Advance grow or reset the
 * rows around the footer. A lookup's state is held in m_lookupOpen and m_lookupReceiver, which
 * CancelLookup and ShowBox consult.
 */
#include "TBillLineGrid.h"

#include "module/services/TZorvaClass.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"

#include <QPointer>

TBillLineGrid::TBillLineGrid(TAdvColumnGrid &grid, TPaymentRecords &lines, int amountCol, TZorvaClass &service,
                             QWidget *lookupPanel, Win::HWND owner)
    : m_service(service), m_lookupPanel(lookupPanel), m_owner(owner), m_grid(grid), m_lines(lines),
      m_amountCol(amountCol)
{
}

// Clearing the hooks first means a grid event arriving after destruction finds no callback holding
// this pointer.
TBillLineGrid::~TBillLineGrid()
{
    // The grid may outlive its editor; it must not call into it any more.
    m_grid.SetOnKeyDown({});
    m_grid.SetOnKeyPress({});
    m_grid.SetOnSelectCell({});
    m_grid.SetOnCanEditCell({});
}

// Must run once the bill sheet has formatted the grid, since it turns editing back on over the
// sheet's read-only setting.
void TBillLineGrid::Setup()
{
    m_grid.SetEditable(true);
    // Every hook runs guarded: a key whose handler raised goes no further, a move whose check
    // raised is refused, and the error is shown once.
    m_grid.SetOnKeyDown([this](int &key, Qt::KeyboardModifiers) {
        // A key whose handler raised is zeroed, so the grid does not act on it.
        if (!Win::Guarded([&] { KeyDown(key); }))
            key = 0;
    });
    m_grid.SetOnKeyPress([this](QChar &key) {
        if (!Win::Guarded([&] { KeyPress(key); }))
            key = QChar();
    });
    m_grid.SetOnSelectCell([this](int col, int row, bool &canSelect) {
        if (!Win::Guarded([&] { SelectCell(col, row, canSelect); }))
            canSelect = false;
    });
}

// The lookup is ended before the rows go, so its continuation never fills a line that no longer
// exists.
void TBillLineGrid::Clear()
{
    CancelLookup();
    m_grid.ClearRows(1, m_grid.RowCount() - 2);
    m_grid.SetRowCount(NewBillRows);
    m_lines.Clear();
    RecalcFooter();
}

TPaymentRecord &TBillLineGrid::AppendLine(TPaymentRecord line, const QStringList &cells)
{
    // Rows start at 1 under the header, so the new line's row is the current count plus one; with
    // 3 lines and 5 grid rows (header, 3 lines, footer at 4) the row is 4, reaches the footer, and
    // one row is inserted so the footer moves to 5.
    const int row = m_lines.Count() + 1;
    if (row >= m_grid.RowCount() - 1)
        m_grid.InsertRows(m_grid.RowCount() - 1, 1);
    for (int col = 0; col < cells.size(); ++col)
        m_grid.SetCells(col, row, cells.at(col));
    return m_lines.Add(std::move(line));
}

void TBillLineGrid::SwitchOnFooterSum()
{
    m_grid.SetColumnCalc(m_amountCol, TAdvColumnGrid::acSUM);
    RecalcFooter();
}

void TBillLineGrid::RecalcFooter()
{
    m_grid.RecalcFooter();
}

double TBillLineGrid::AmountAt(int row) const
{
    // Surrounding spaces are ignored, and a blank cell counts as 0 rather than reaching
    // StrToFloat.
    const QString text = m_grid.Cells(m_amountCol, row).trimmed();
    return text.isEmpty() ? 0 : StrToFloat(text);
}

void TBillLineGrid::KeyDown(int &key)
{
    // The flag from the previous key decides Enter, and it is replaced before that, so only the
    // key directly after Left or Right sees it set.
    const bool walking = m_walking;
    m_walking = key == Qt::Key_Left || key == Qt::Key_Right;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (walking)
            key = 0;
        else
            EnterKey(key);
        return;
    }
    // Down is taken over only on the last line row: with 3 lines in a 5-row grid, row 3 plus 1 is
    // the footer row 4, so a row is inserted instead of moving; with more rows the cursor steps to
    // the entry row.
    if (key == Qt::Key_Down && m_lines.Count() > 0 && m_grid.Row() == m_lines.Count()) {
        key = 0;
        if (m_grid.Row() + 1 == m_grid.RowCount() - 1)
            m_grid.InsertRows(m_grid.RowCount() - 1, 1);
        else
            m_grid.SelectCell(m_grid.Col(), m_grid.Row() + 1);
    }
}

void TBillLineGrid::KeyPress(QChar &key)
{
    // Outside a line row's amount cell, and for backspace, control characters and digits, the
    // character passes unchanged.
    if (!IsAmountCell(m_grid.Col(), m_grid.Row()) || key == u'\b' || !key.isPrint() || key.isDigit())
        return;
    const QString cell = m_grid.Cells(m_grid.Col(), m_grid.Row());
    // A point is accepted only when the cell has none yet, a minus only in an empty cell; any
    // other printable character is dropped.
    const bool accepted = (key == u'.' && !cell.contains(u'.')) || (key == u'-' && cell.isEmpty());
    if (!accepted)
        key = QChar();
}

void TBillLineGrid::SelectCell(int col, int row, bool &canSelect)
{
    // Rows below the entry row are refused before the derived check runs, so LeaveCell only sees
    // rows the grid allows.
    if (row > EntryRow()) {
        canSelect = false;
        return;
    }
    LeaveCell(col, row, canSelect);
    if (canSelect)
        RecalcFooter();
}

void TBillLineGrid::Advance()
{
    const int row = m_grid.Row();
    // Header plus lines plus footer equals the row count when the footer sits directly under the
    // last line, so no entry row is free and one is inserted before moving.
    if (m_grid.RowCount() == m_lines.Count() + 2)
        m_grid.InsertRows(m_grid.RowCount() - 1, 1);
    m_grid.SelectCell(0, row + 1);
}

QPoint TBillLineGrid::LookupPlace() const
{
    const QPoint grid = m_grid.mapTo(m_lookupPanel, QPoint(0, 0));
    // The list starts right of column 0 and one default row height per row index down; row 3 with
    // a 19-pixel row height lands 57 pixels below the grid's top.
    return {grid.x() + m_grid.ColWidths(0), grid.y() + m_grid.DefaultRowHeight() * m_grid.Row()};
}

void TBillLineGrid::CancelLookup()
{
    if (m_lookupOpen)
        m_service.CancelLookup();
}

bool TBillLineGrid::ShowBox(const QString &text, const QString &caption, unsigned flags)
{
    // The receiver is a member, so it is destroyed with the editor while the modal box is up, and
    // the guard then reads null.
    const QPointer<QObject> alive(&m_lookupReceiver);
    Win::MessageBox(m_owner, text, caption, flags);
    return bool(alive);
}
