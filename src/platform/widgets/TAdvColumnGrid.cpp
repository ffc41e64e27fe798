/*
 * A QTableView holding a cell grid addressed as (column, row), with data rows counted from 1, so a
 * model index row is row − 1. The model keeps the cells, the per-column settings and a footer row;
 * the view copies widths and visibility from it through ApplyColumn, draws its own grid lines and
 * border, and lays a footer widget over the bottom of the viewport. Editing uses one line edit,
 * open while m_editCol is 0 or more, that writes each change to the model as it is typed. Every
 * key, from the grid or from that editor, passes through HandleKey, and every cursor move asked by
 * key or mouse goes through SelectCell, where the OnSelectCell callback may refuse it.
 */
#include "TAdvColumnGrid.h"

#include "TAdvColumnGridDelegate_p.h"
#include "TAdvColumnGridEditor_p.h"
#include "TAdvColumnGridFooter_p.h"
#include "TAdvColumnGridHeader_p.h"
#include "TAdvColumnGridModel_p.h"
#include "platform/data/NumberText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TAdvColumnGrid::TAdvColumnGrid(QWidget *parent)
    : QTableView(parent), m_model(new TAdvColumnGridModel(this)), m_footer(new TAdvColumnGridFooter(this)),
      m_editor(new TAdvColumnGridEditor(viewport(), [this](QKeyEvent *event) { return HandleKey(event); }))
{
    setHorizontalHeader(new TAdvColumnGridHeader(this));
    setModel(m_model);
    setItemDelegate(new TAdvColumnGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // Qt's own editing stays off; cells change only through the grid's line edit.
    setEditTriggers(NoEditTriggers);
    // Tab is the grid's own key (see event()); the view must not make Tab presses of its own.
    setTabKeyNavigation(false);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    connect(m_model, &TAdvColumnGridModel::FooterChanged, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // Widths that ApplyColumn sets arrive here too; m_applyingWidths keeps them from being stored
    // back, and size > 0 keeps a zero size from becoming a column's width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // A width the clerk drags is the column's width from now on.
        if (!m_applyingWidths && size > 0 && col < ColCount())
            m_model->ChangeColumn(col, [size](auto &column) { column.Width = size; });
        m_footer->update();
    });
    // The cell follows the editor on every change, so closing the editor keeps the typed text;
    // changes made while no cell is being edited are skipped.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (EditorMode())
            m_model->SetCell(m_editCol, m_editRow, text);
    });

    SetColor(Color());
    SetDefaultRowHeight(m_defaultRowHeight);
    for (int col = 0; col < ColCount(); ++col)
        ApplyColumn(col);
    // Starts on the first column of the first data row.
    SetCurrent(0, 1);
}

QString TAdvColumnGrid::Cells(int col, int row) const
{
    return m_model->Cell(col, row);
}

void TAdvColumnGrid::SetCells(int col, int row, const QString &text)
{
    m_model->SetCell(col, row, text);
    // An open editor on that cell takes the new text, so its next keystroke does not write the old
    // text back.
    if (EditorMode() && col == m_editCol && row == m_editRow && m_editor->text() != text)
        m_editor->setText(text);
}

bool TAdvColumnGrid::IsChecked(int col, int row) const
{
    return m_model->Checked(col, row);
}

void TAdvColumnGrid::SetChecked(int col, int row, bool checked)
{
    m_model->SetChecked(col, row, checked);
}

int TAdvColumnGrid::RowCount() const
{
    return m_model->RowCount();
}

template <typename Change>
void TAdvColumnGrid::ChangeRows(Change change)
{
    // The editor closes first because the cell it edits may move or vanish.
    HideInplaceEdit();
    const int col = Col();
    const int row = Row();
    change();
    // The cursor keeps its column, and its row is clamped into the data rows: on row 8 with the
    // rows cut to 5 it moves to row 5; with no data rows it is left alone.
    if (m_model->LastDataRow() >= 1)
        SetCurrent(col, std::clamp(row, 1, m_model->LastDataRow()));
    updateGeometries();
}

void TAdvColumnGrid::SetRowCount(int count)
{
    ChangeRows([&] { m_model->SetRowCount(count); });
}

int TAdvColumnGrid::ColCount() const
{
    return m_model->ColCount();
}

void TAdvColumnGrid::SetColCount(int count)
{
    HideInplaceEdit();
    const int old = ColCount();
    const int col = Col();
    const int row = Row();
    m_model->SetColCount(count);
    // Only new columns need their width and visibility applied.
    for (int c = old; c < ColCount(); ++c)
        ApplyColumn(c);
    if (m_model->LastDataRow() >= 1)
        SetCurrent(std::min(col, ColCount() - 1), row);
}

void TAdvColumnGrid::InsertRows(int row, int count)
{
    ChangeRows([&] { m_model->InsertRows(row, count); });
}

void TAdvColumnGrid::RemoveRows(int row, int count)
{
    ChangeRows([&] { m_model->RemoveRows(row, count); });
}

void TAdvColumnGrid::ClearRows(int row, int count)
{
    HideInplaceEdit();
    // Rows stay in place, so the cursor is not moved.
    m_model->ClearRows(row, count);
}

int TAdvColumnGrid::ColWidths(int col) const
{
    return col >= 0 && col < ColCount() ? m_model->Column(col).Width : 0;
}

void TAdvColumnGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    // Negative widths become 0, and ApplyColumn hides a column of width 0.
    m_model->ChangeColumn(col, [width](auto &column) { column.Width = std::max(width, 0); });
    ApplyColumn(col);
}

bool TAdvColumnGrid::IsColumnVisible(int col) const
{
    return col >= 0 && col < ColCount() && m_model->Column(col).Visible;
}

void TAdvColumnGrid::HideColumn(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    m_model->ChangeColumn(col, [](auto &column) { column.Visible = false; });
    ApplyColumn(col);
}

void TAdvColumnGrid::UnHideColumn(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    m_model->ChangeColumn(col, [](auto &column) { column.Visible = true; });
    ApplyColumn(col);
}

Qt::Alignment TAdvColumnGrid::ColumnAlignment(int col) const
{
    return col >= 0 && col < ColCount() ? m_model->Column(col).Alignment : Qt::AlignLeft;
}

void TAdvColumnGrid::SetColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 0 && col < ColCount())
        m_model->ChangeColumn(col, [alignment](auto &column) { column.Alignment = alignment & Qt::AlignHorizontal_Mask; });
}

void TAdvColumnGrid::SetColumnValidator(int col, const QValidator *validator)
{
    // Kept by column number without a check against ColCount; ShowInplaceEdit sets that column's
    // validator, or none, each time the editor opens.
    m_validators.insert(col, validator);
}

bool TAdvColumnGrid::ColumnReadOnly(int col) const
{
    return col >= 0 && col < ColCount() && m_model->Column(col).ReadOnly;
}

void TAdvColumnGrid::SetColumnReadOnly(int col, bool readOnly)
{
    if (col >= 0 && col < ColCount())
        m_model->ChangeColumn(col, [readOnly](auto &column) { column.ReadOnly = readOnly; });
}

void TAdvColumnGrid::AddCheckBoxColumn(int col)
{
    if (col >= 0 && col < ColCount())
        m_model->ChangeColumn(col, [](auto &column) { column.CheckBox = true; });
}

bool TAdvColumnGrid::IsCheckBoxColumn(int col) const
{
    return col >= 0 && col < ColCount() && m_model->Column(col).CheckBox;
}

quint32 TAdvColumnGrid::ColumnColor(int col) const
{
    // A column without its own colour uses the grid's.
    return col >= 0 && col < ColCount() ? m_model->Column(col).Color.value_or(Color()) : Color();
}

void TAdvColumnGrid::SetColumnColor(int col, quint32 color)
{
    if (col >= 0 && col < ColCount())
        m_model->ChangeColumn(col, [color](auto &column) { column.Color = color; });
}

void TAdvColumnGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 1);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
    // The header row takes the same height as the data rows.
    horizontalHeader()->setFixedHeight(m_defaultRowHeight);
    updateGeometries();
}

int TAdvColumnGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

int TAdvColumnGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : FixedRows();
}

void TAdvColumnGrid::FocusCell(int col, int row)
{
    // Moves the cursor without asking the OnSelectCell callback; an open editor closes first.
    if (!m_model->IsDataRow(row) || col < 0 || col >= ColCount() || (col == Col() && row == Row()))
        return;
    HideInplaceEdit();
    SetCurrent(col, row);
}

bool TAdvColumnGrid::SelectCell(int col, int row)
{
    if (!m_model->IsDataRow(row) || col < 0 || col >= ColCount())
        return false;
    if (col == Col() && row == Row())
        return true;
    // m_selectCellDepth lets the callback call SelectCell itself: that inner call moves the cursor
    // without asking the callback again.
    if (m_selectCellDepth == 0 && m_onSelectCell) {
        bool canSelect = true;
        ++m_selectCellDepth;
        m_onSelectCell(col, row, canSelect);
        --m_selectCellDepth;
        if (!canSelect)
            return false;
    }
    FocusCell(col, row);
    return true;
}

bool TAdvColumnGrid::CanEditCell(int col, int row) const
{
    if (!m_model->IsDataRow(row) || col < 0 || col >= ColCount())
        return false;
    // Check box columns can be ticked even in a grid that is not editable, read-only columns never
    // by default, and the callback may then turn either answer round.
    bool canEdit = (m_editable || IsCheckBoxColumn(col)) && !ColumnReadOnly(col);
    if (m_onCanEditCell)
        m_onCanEditCell(col, row, canEdit);
    return canEdit;
}

bool TAdvColumnGrid::EditorMode() const
{
    return m_editCol >= 0;
}

void TAdvColumnGrid::ShowInplaceEdit()
{
    const int col = Col();
    const int row = Row();
    // Check box columns are toggled, never text-edited.
    if (EditorMode() || !currentIndex().isValid() || IsCheckBoxColumn(col) || !IsShownColumn(col) || !CanEditCell(col, row))
        return;
    m_editOriginal = Cells(col, row);
    m_editor->setValidator(m_validators.value(col));
    // The text is set while m_editCol is still -1, so filling the editor is not written to the
    // cell as an edit.
    m_editor->setText(m_editOriginal);
    m_editor->setAlignment(ColumnAlignment(col) | Qt::AlignVCenter);
    // With all text selected, the first typed character replaces the cell's text.
    m_editor->selectAll();
    m_editCol = col;
    m_editRow = row;
    // Needs m_editCol and m_editRow, so it comes after them.
    updateEditorGeometries();
    m_editor->show();
    m_editor->setFocus();
}

void TAdvColumnGrid::HideInplaceEdit()
{
    if (!EditorMode())
        return;
    // The focus comes back before the editor goes, so that hiding it moves the focus nowhere else.
    if (m_editor->hasFocus())
        setFocus();
    // Nothing is restored here: the cell already holds what was typed.
    m_editCol = -1;
    m_editRow = -1;
    m_editor->hide();
}

bool TAdvColumnGrid::Focused() const
{
    return hasFocus() || m_editor->hasFocus();
}

bool TAdvColumnGrid::FloatingFooter() const
{
    return m_model->HasFooter();
}

void TAdvColumnGrid::SetFloatingFooter(bool visible)
{
    ChangeRows([&] { m_model->SetHasFooter(visible); });
}

void TAdvColumnGrid::SetColumnCalc(int col, TColumnCalc calc, const QString &format)
{
    if (col >= 0 && col < ColCount())
        m_model->ChangeColumn(col, [&](auto &column) {
            column.Sum = calc == acSUM;
            column.SumFormat = format;
        });
}

void TAdvColumnGrid::CalcFooter(int col)
{
    if (!FloatingFooter() || col < 0 || col >= ColCount() || !m_model->Column(col).Sum)
        return;
    double sum = 0;
    for (int row = 1; row <= m_model->LastDataRow(); ++row)
        sum += TryStrToFloat(Cells(col, row)).value_or(0);
    m_model->SetCell(col, m_model->FooterRow(), FormatFloat(m_model->Column(col).SumFormat, sum));
}

void TAdvColumnGrid::RecalcFooter()
{
    for (int col = 0; col < ColCount(); ++col)
        CalcFooter(col);
}

QString TAdvColumnGrid::FooterText(int col) const
{
    return FloatingFooter() ? Cells(col, m_model->FooterRow()) : QString();
}

double TAdvColumnGrid::FooterValue(int col) const
{
    return TryStrToFloat(FooterText(col)).value_or(0);
}

quint32 TAdvColumnGrid::Color() const
{
    return m_model->CellColor();
}

void TAdvColumnGrid::SetColor(quint32 color)
{
    m_model->SetCellColor(color);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ColorToQColor(color));
    setPalette(colours);
}

void TAdvColumnGrid::SetBigCellColor(quint32 color)
{
    m_bigCellColor = color;
    Repaint();
}

void TAdvColumnGrid::SetGridLineColor(quint32 color)
{
    m_gridLineColor = color;
    Repaint();
}

void TAdvColumnGrid::SetFixedColor(quint32 color)
{
    m_fixedColor = color;
    Repaint();
}

void TAdvColumnGrid::SetFixedFontColor(quint32 color)
{
    m_fixedFontColor = color;
    Repaint();
}

void TAdvColumnGrid::SetFloatingFooterColor(quint32 color)
{
    m_floatingFooterColor = color;
    Repaint();
}

void TAdvColumnGrid::SetFixedFont(const QFont &font)
{
    m_fixedFont = font;
    Repaint();
}

void TAdvColumnGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // The footer floats over the bottom of the cells: a row under it is not yet in sight.
    if (!index.isValid() || FooterHeight() == 0)
        return;
    // Example: a row ending at pixel 289 in a 300-pixel viewport with a 20-pixel footer is covered
    // by 290 − 280 = 10 pixels, so the view scrolls 10 further.
    const int covered = visualRect(index).bottom() + 1 - (viewport()->height() - FooterHeight());
    if (covered > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + covered);
}

bool TAdvColumnGrid::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Tab and Backtab are keys of the grid like the others, not a move to the next control.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::Paint: {
        // The border is drawn after the table has painted, on top of its frame.
        const bool result = QTableView::event(event);
        QPainter painter(this);
        painter.setPen(ColorToQColor(m_bigCellColor));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return result;
    }
    default:
        return QTableView::event(event);
    }
}

void TAdvColumnGrid::keyPressEvent(QKeyEvent *event)
{
    // When TakeLeftover returns true the event is ignored, so Qt passes it on to the parent
    // widget.
    if (m_editor->TakeLeftover(event)) {
        event->ignore();
        return;
    }
    const bool handled = HandleKey(event);
    // Keys the grid leaves alone while editing, such as Home or Shift+Left, go to the editor.
    if (!handled && EditorMode())
        m_editor->Deliver(event);
    else
        event->setAccepted(handled);
}

bool TAdvColumnGrid::HandleKey(QKeyEvent *event)
{
    int key = event->key();
    // A handler that sets key to 0 consumes the key, and the same holds for the character below; a
    // key the handler changes is the one Navigate sees.
    if (key != 0 && m_onKeyDown) {
        m_onKeyDown(key, event->modifiers());
        if (key == 0)
            return true;
    }
    QChar character = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (!character.isNull() && m_onKeyPress) {
        m_onKeyPress(character);
        if (character.isNull())
            return true;
    }
    return Navigate(key, event->modifiers()) || TypeCharacter(character);
}

bool TAdvColumnGrid::Navigate(int key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Up:
        MoveRows(-1);
        return true;
    case Qt::Key_Down:
        MoveRows(1);
        return true;
    case Qt::Key_PageUp:
        MoveRows(-PageRows());
        return true;
    case Qt::Key_PageDown:
        MoveRows(PageRows());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // While editing, Left and Right change cell only with the caret at that end and nothing
        // selected; with Shift they stay in the editor. In "123" with the caret at 0, Left moves
        // to the previous shown column.
        if ((shift & Qt::ShiftModifier) || !EditorAtEdge(key))
            return false;
        const int col = NextShownColumn(Col(), key == Qt::Key_Left ? -1 : 1);
        if (col >= 0)
            SelectCell(col, Row());
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (EditorMode())
            return false;
        const bool home = key == Qt::Key_Home;
        const int col = home ? NextShownColumn(-1, 1) : NextShownColumn(ColCount(), -1);
        // Ctrl+Home and Ctrl+End also jump to the first or last data row.
        const int row = shift & Qt::ControlModifier ? (home ? 1 : m_model->LastDataRow()) : Row();
        if (col >= 0)
            SelectCell(col, row);
        return true;
    }
    case Qt::Key_Tab:
        Advance(1);
        return true;
    case Qt::Key_Backtab:
        Advance(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Closing the editor keeps the typed text; the cursor then moves as Tab does.
        HideInplaceEdit();
        Advance(1);
        return true;
    case Qt::Key_Escape:
        if (!EditorMode())
            return false;
        // Through the textChanged connection this writes the original text back to the cell before
        // the editor closes.
        m_editor->setText(m_editOriginal);
        HideInplaceEdit();
        return true;
    case Qt::Key_F2:
        ShowInplaceEdit();
        return true;
    case Qt::Key_Space:
        // Outside a check box column, Space falls through to TypeCharacter and is typed as text.
        if (EditorMode() || !IsCheckBoxColumn(Col()))
            return false;
        ToggleCheck(Col(), Row());
        return true;
    default:
        return false;
    }
}

bool TAdvColumnGrid::TypeCharacter(QChar character)
{
    if (!character.isPrint())
        return false;
    ShowInplaceEdit();
    if (!EditorMode())
        return false;
    m_editor->insert(QString(character));
    return true;
}

bool TAdvColumnGrid::EditorAtEdge(int key) const
{
    if (!EditorMode())
        return true;
    // With text selected, the arrow is left to the editor.
    if (m_editor->hasSelectedText())
        return false;
    return key == Qt::Key_Left ? m_editor->cursorPosition() == 0 : m_editor->cursorPosition() == m_editor->text().size();
}

void TAdvColumnGrid::MoveRows(int delta)
{
    if (m_model->LastDataRow() < 1)
        return;
    // Example: PageDown on row 95 of 100 with 10 page rows lands on row 100.
    const int row = std::clamp(Row() + delta, 1, m_model->LastDataRow());
    if (row != Row())
        SelectCell(Col(), row);
}

void TAdvColumnGrid::Advance(int direction)
{
    int col = NextShownColumn(Col(), direction);
    int row = Row();
    // Past the last shown column the cursor wraps to the first shown column of the next row, or
    // going back to the last shown column of the previous row; if that row is not a data row
    // nothing moves.
    if (col < 0) {
        row += direction;
        col = direction > 0 ? NextShownColumn(-1, 1) : NextShownColumn(ColCount(), -1);
    }
    if (col >= 0 && m_model->IsDataRow(row))
        SelectCell(col, row);
}

void TAdvColumnGrid::ToggleCheck(int col, int row)
{
    if (CanEditCell(col, row))
        SetChecked(col, row, !IsChecked(col, row));
}

bool TAdvColumnGrid::IsShownColumn(int col) const
{
    return IsColumnVisible(col) && ColWidths(col) > 0;
}

int TAdvColumnGrid::NextShownColumn(int col, int direction) const
{
    // Starts one step past col, so -1 finds the first shown column and ColCount() the last; -1 is
    // returned when there is none.
    for (int c = col + direction; c >= 0 && c < ColCount(); c += direction) {
        if (IsShownColumn(c))
            return c;
    }
    return -1;
}

int TAdvColumnGrid::FooterHeight() const
{
    return FloatingFooter() ? m_defaultRowHeight : 0;
}

int TAdvColumnGrid::PageRows() const
{
    // Whole rows above the footer, at least one: a 300-pixel viewport, a 20-pixel footer and
    // 20-pixel rows give 14.
    return std::max(1, (viewport()->height() - FooterHeight()) / m_defaultRowHeight);
}

void TAdvColumnGrid::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken only when neither the grid nor its editor has it, so a click does not pull
    // focus from the editor.
    if (!Focused())
        setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base press handler is never called, so Qt's own selection does not act; only SelectCell
    // moves the cursor.
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const int col = index.column();
    const int row = index.row() + 1;
    // A check box is ticked only when the move to its cell is allowed.
    if (SelectCell(col, row) && IsCheckBoxColumn(col))
        ToggleCheck(col, row);
}

void TAdvColumnGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging does not select: the cursor moves only where OnSelectCell agrees.
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
}

void TAdvColumnGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The release is accepted without the base view seeing it, as the press handler also bypasses
    // the base.
    event->accept();
}

void TAdvColumnGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const int col = index.column();
    const int row = index.row() + 1;
    // The second click of a double click ticks a check box again, as two clicks would.
    if (IsCheckBoxColumn(col)) {
        if (SelectCell(col, row))
            ToggleCheck(col, row);
    } else if (col == Col() && row == Row()) {
        ShowInplaceEdit();
    }
    // Emitted for every valid left double click, whatever was done above.
    emit doubleClicked(index);
}

void TAdvColumnGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const int rows = m_model->rowCount();
    const int lastCol = NextShownColumn(ColCount(), -1);
    if (rows == 0 || lastCol < 0)
        return;
    QPainter painter(viewport());
    painter.setPen(ColorToQColor(m_gridLineColor));
    // Vertical lines stop at the last row's bottom and horizontal lines at the last shown column's
    // right edge, each drawn on the cell's last pixel.
    const int bottom = rowViewportPosition(rows - 1) + rowHeight(rows - 1) - 1;
    const int right = columnViewportPosition(lastCol) + columnWidth(lastCol) - 1;
    for (int col = 0; col < ColCount(); ++col) {
        if (!isColumnHidden(col)) {
            const int x = columnViewportPosition(col) + columnWidth(col) - 1;
            painter.drawLine(x, 0, x, bottom);
        }
    }
    const int firstRow = std::max(rowAt(0), 0);
    // rowAt gives -1 when the viewport's bottom lies below the last row; the last row then ends
    // the loop.
    const int lastRow = rowAt(viewport()->height() - 1) < 0 ? rows - 1 : rowAt(viewport()->height() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(0, y, right, y);
    }
}

void TAdvColumnGrid::updateGeometries()
{
    QTableView::updateGeometries();
    const int footerHeight = FooterHeight();
    m_footer->setVisible(footerHeight > 0);
    if (footerHeight == 0)
        return;
    const QRect cells = viewport()->geometry();
    // The footer covers the bottom footerHeight pixels of the viewport, over the cells.
    m_footer->setGeometry(cells.left(), cells.bottom() + 1 - footerHeight, cells.width(), footerHeight);
    m_footer->raise();
    // Room to scroll the last data row out from under the footer.
    verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - cells.height() + footerHeight));
}

void TAdvColumnGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    if (EditorMode())
        m_editor->setGeometry(visualRect(m_model->index(m_editRow - 1, m_editCol)).adjusted(0, 0, -1, -1));
}

void TAdvColumnGrid::ApplyColumn(int col)
{
    const TAdvColumnGridModel::TColumn &column = m_model->Column(col);
    m_applyingWidths = true;
    // A column is hidden when marked invisible or of width 0; its stored width is kept for when it
    // is shown again.
    setColumnHidden(col, !column.Visible || column.Width <= 0);
    if (column.Width > 0)
        setColumnWidth(col, column.Width);
    m_applyingWidths = false;
    m_footer->update();
}

void TAdvColumnGrid::SetCurrent(int col, int row)
{
    const QModelIndex index = m_model->index(row - 1, col);
    // A cell outside the model, such as row 1 when there are no rows, is ignored.
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Goes through the overridden scrollTo, so the row is also brought out from under the footer.
    scrollTo(index);
}

void TAdvColumnGrid::Repaint()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
    m_footer->update();
    // The widget itself is repainted too, for the border drawn in event().
    update();
}
