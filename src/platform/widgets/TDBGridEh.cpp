/*
 * Shows a dataset in a table. A TDBGridEhLink passes the dataset's notifications to the Data*
 * methods, which reset the model, re-resolve column fields, reapply column widths and visibility,
 * recompute footer sums and put the cursor on the dataset's current record. The cursor and the
 * dataset record follow each other both ways; m_following stops each move from echoing back.
 * Frozen columns are a second QTableView over the same model and selection model, laid over the
 * left of the cells, and the footer is a widget laid over the bottom; PlaceOverlays positions both
 * after each geometry change.
 */
#include "TDBGridEh.h"

#include "TDBGridEhFooter_p.h"
#include "TDBGridEhHeader_p.h"
#include "TDBGridEhLink_p.h"
#include "TDBGridEhModel_p.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

void TDBGridEhLink::ActiveChanged()
{
    m_grid->DataActiveChanged();
}

void TDBGridEhLink::DataSetChanged()
{
    m_grid->DataChanged();
}

void TDBGridEhLink::RecordChanged(int row)
{
    m_grid->DataRecordChanged(row);
}

void TDBGridEhLink::DataSetScrolled()
{
    m_grid->DataScrolled();
}

namespace {

// Every row of both views is this high; the headers are 2 pixels taller and the footer 1.
constexpr int RowHeight = 20;

} // namespace

TDBGridEh::TDBGridEh(QWidget *parent)
    : QTableView(parent), m_link(std::make_unique<TDBGridEhLink>(this)), m_model(new TDBGridEhModel(this)),
      m_footer(new TDBGridEhFooter(this)), m_frozen(new QTableView(this))
{
    setHorizontalHeader(new TDBGridEhHeader(this, this));
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setFixedHeight(RowHeight + 2);

    // The frozen columns: a second view over the same model and selection, laid over the left
    // of the cells, scrolled up and down with them but never sideways.
    m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
    m_frozen->setHorizontalHeader(new TDBGridEhHeader(this, m_frozen));
    m_frozen->setModel(m_model);
    // Sharing the selection model gives both views one current cell, so a click in the frozen part
    // moves this grid's cursor too.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_frozen->horizontalHeader()->setFixedHeight(RowHeight + 2);
    m_frozen->hide();
    // Linked both ways; QScrollBar::setValue emits valueChanged only when the value changes, so
    // the pair does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen, &QTableView::doubleClicked, this, [this] {
        if (m_onDblClick)
            m_onDblClick();
    });
    // The frozen view takes no focus, so a press there hands focus to the grid and keys keep
    // reaching it.
    connect(m_frozen, &QTableView::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });

    // A width dragged by the user is stored straight into the column, not through SetWidth, so no
    // full ColumnChanged refresh runs. m_applying skips the widths ApplyColumns writes itself, and
    // size 0 (a hidden section) is ignored so the stored width survives hiding.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_applying || column < 0 || column >= ColumnCount() || size <= 0)
            return;
        m_columns.at(size_t(column))->m_width = size;
        m_frozen->setColumnWidth(column, size);
        PlaceOverlays();
    });
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Forwarded to the main view, whose own sectionResized handler then stores the width and
        // mirrors it back.
        if (!m_applying && column >= 0 && column < ColumnCount() && size > 0)
            setColumnWidth(column, size);
    });
    // The footer draws its cells at the current horizontal scroll, so it is redrawn on every
    // scroll.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

TDBGridEh::~TDBGridEh()
{
    // Detached while the model, footer and frozen view still exist.
    m_link->SetDataSet(nullptr);
}

TDataSet *TDBGridEh::DataSet() const
{
    return m_link->DataSet();
}

void TDBGridEh::SetDataSet(TDataSet *dataSet)
{
    // The link tells the grid (DataActiveChanged) whichever way it changes.
    m_link->SetDataSet(dataSet);
}

// ---- columns

TColumnEh &TDBGridEh::AddColumn(const QString &fieldName)
{
    // The columns change inside the model reset, and their fields are resolved there too, so the
    // views query the new columns only after both are in place.
    m_model->Reset([&] {
        m_columns.push_back(std::make_unique<TColumnEh>(this, fieldName));
        ResolveFields();
    });
    ApplyColumns();
    RecalcFooters();
    // Columns are held by unique_ptr, so this reference stays valid when later columns are added.
    return *m_columns.back();
}

void TDBGridEh::AddFieldColumns()
{
    if (!DataSet())
        return;
    for (const TFieldDef &field : DataSet()->FieldDefs())
        AddColumn(field.Name).SetVisible(field.Visible);
}

void TDBGridEh::ClearColumns()
{
    // Cleared before the columns are destroyed, so the list holds no pointers to deleted columns.
    m_sortMarked.clear();
    m_model->Reset([&] { m_columns.clear(); });
    RecalcFooters();
    ApplyFrozen();
}

TColumnEh *TDBGridEh::FindColumn(const QString &fieldName) const
{
    // Case-insensitive; with duplicate names the first column wins.
    for (const auto &column : m_columns)
        if (column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

void TDBGridEh::ColumnChanged(TColumnEh &column)
{
    const int index = column.Index();
    ResolveFields();
    if (index >= 0)
        emit m_model->headerDataChanged(Qt::Horizontal, index, index);
    ApplyColumns();
    RecalcFooters();
    Repaint();
}

void TDBGridEh::ResolveFields()
{
    const TDataSet *dataSet = DataSet();
    for (const auto &column : m_columns)
        column->m_fieldIndex = dataSet ? dataSet->IndexOfField(column->FieldName()) : -1;
}

void TDBGridEh::ApplyColumns()
{
    // Keeps the sectionResized handlers from writing these widths back into the columns.
    m_applying = true;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TColumnEh &column = Columns(i);
        // A width of 0 or less hides the column without being applied, so the section keeps its
        // last positive width for when it is shown again.
        const bool hidden = !column.Visible() || column.Width() <= 0;
        setColumnHidden(i, hidden);
        // The frozen view shows only those of the first m_frozenCols columns that the main view
        // shows.
        m_frozen->setColumnHidden(i, hidden || i >= m_frozenCols);
        if (column.Width() > 0) {
            setColumnWidth(i, column.Width());
            m_frozen->setColumnWidth(i, column.Width());
        }
    }
    m_applying = false;
    ApplyFrozen();
}

// ---- sort markers

void TDBGridEh::SetSortMarker(int column, TSortMarkerEh marker)
{
    if (column < 0 || column >= ColumnCount())
        return;
    TColumnEh *target = m_columns.at(size_t(column)).get();
    target->m_sortMarker = marker;
    // m_sortMarked lists marked columns in the order they were marked, each once.
    if (marker == smNoneEh)
        m_sortMarked.removeAll(target);
    else if (!m_sortMarked.contains(target))
        m_sortMarked.append(target);
    Repaint();
}

void TDBGridEh::TitleClick(int column, Qt::KeyboardModifiers modifiers)
{
    if (column < 0 || column >= ColumnCount() || !Columns(column).TitleButton())
        return;
    TColumnEh *target = m_columns.at(size_t(column)).get();
    // Up turns Down; Down or none turns Up.
    const TSortMarkerEh next = target->m_sortMarker == smUpEh ? smDownEh : smUpEh;
    // Without multi-sort marking or without Ctrl, other marks are cleared: with column 1 Up and
    // column 3 Down, a plain click on column 3 clears column 1 and turns column 3 Up.
    if (!(m_multiSortMarking && (modifiers & Qt::ControlModifier))) {
        for (TColumnEh *marked : std::as_const(m_sortMarked))
            if (marked != target)
                marked->m_sortMarker = smNoneEh;
        m_sortMarked.removeIf([target](TColumnEh *marked) { return marked != target; });
    }
    SetSortMarker(column, next);
    // Called after the markers are set, so the handler reads the new marking.
    SortMarkingChanged();
}

void TDBGridEh::SortMarkingChanged()
{
    if (m_onSortMarkingChanged)
        m_onSortMarkingChanged();
}

// Does nothing; DataActiveChanged calls it last with whether the dataset is active.
void TDBGridEh::LinkActive(bool) {}

// ---- footer

void TDBGridEh::SetFooterRowCount(int count)
{
    // Only 0 or 1 footer row exists: 3 gives 1, -2 gives 0.
    m_footerRowCount = std::clamp(count, 0, 1);
    updateGeometries();
    Repaint();
}

void TDBGridEh::SetSumListActive(bool on)
{
    m_sumListActive = on;
    RecalcFooters();
}

void TDBGridEh::RecalcFooters()
{
    // Every call starts from empty texts, so turning the sum list off or closing the dataset
    // blanks all sums.
    m_footerTexts = QStringList(ColumnCount());
    const TDataSet *dataSet = DataSet();
    if (m_sumListActive && dataSet && dataSet->Active()) {
        for (int i = 0; i < ColumnCount(); ++i) {
            const TColumnEh &column = Columns(i);
            if (column.FooterValueType() != fvtSum || column.FieldIndex() < 0)
                continue;
            const double sum = dataSet->Sum(column.FieldIndex());
            const QString format = column.DisplayFormat();
            // Without a display format the sum is written by FloatToStr.
            m_footerTexts[i] = format.isEmpty() ? FloatToStr(sum) : FormatFloat(format, sum);
        }
    }
    m_footer->update();
}

QString TDBGridEh::FooterText(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    const TColumnEh &c = Columns(column);
    switch (c.FooterValueType()) {
    case fvtStaticText:
        return c.FooterValue();
    case fvtSum:
        // value() gives an empty text when the list is shorter than the column index.
        return m_footerTexts.value(column);
    case fvtCount: {
        const TDataSet *dataSet = DataSet();
        return QString::number(dataSet && dataSet->Active() ? dataSet->RecordCount() : 0);
    }
    case fvtNon:
        break;
    }
    return {};
}

int TDBGridEh::FooterHeight() const
{
    // Room for one footer row, one pixel taller than a data row.
    return m_footerRowCount > 0 ? RowHeight + 1 : 0;
}

// ---- frozen columns

void TDBGridEh::SetFrozenCols(int count)
{
    m_frozenCols = std::max(0, count);
    ApplyColumns();
}

int TDBGridEh::FrozenWidth() const
{
    int width = 0;
    // Only the first m_frozenCols columns that exist and are shown count: with 2 frozen columns of
    // 80, the second hidden, the width is 80.
    for (int i = 0; i < std::min(m_frozenCols, ColumnCount()); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i);
    return width;
}

void TDBGridEh::ApplyFrozen()
{
    // Hidden also when every frozen column is hidden, since the width is then 0.
    m_frozen->setVisible(m_frozenCols > 0 && FrozenWidth() > 0);
    PlaceOverlays();
}

void TDBGridEh::PlaceOverlays()
{
    const QRect cells = viewport()->geometry();
    const int footerHeight = FooterHeight();
    m_footer->setVisible(footerHeight > 0);
    // Inside the viewport's bottom, covering the last pixels of the cells; updateGeometries and
    // scrollTo make up for that.
    m_footer->setGeometry(cells.left(), cells.bottom() + 1 - footerHeight, cells.width(), footerHeight);
    if (m_frozen->isVisible()) {
        // The frozen view reaches up over the main header so its own header covers the frozen
        // titles, and stops above the footer.
        const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
        m_frozen->horizontalHeader()->setVisible(header > 0);
        m_frozen->setGeometry(cells.left(), cells.top() - header, std::min(FrozenWidth(), cells.width()),
                              cells.height() + header - footerHeight);
        // A newly placed frozen view may not match the main view's scroll position yet.
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    // Raised so the footer stays above the frozen view where they overlap.
    m_footer->raise();
    m_footer->update();
}

void TDBGridEh::updateGeometries()
{
    QTableView::updateGeometries();
    // Room to scroll the last row out from under the footer.
    const int footerHeight = FooterHeight();
    if (footerHeight > 0)
        verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - viewport()->height() + footerHeight));
    PlaceOverlays();
}

void TDBGridEh::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceOverlays();
}

void TDBGridEh::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // A cell of a scrolling column is not in sight while it lies under the frozen columns.
    if (m_frozen->isVisible() && index.column() >= m_frozenCols) {
        // With 120 frozen pixels and the cell's left at 90, 30 pixels are covered and the view
        // scrolls 30 to the left.
        const int covered = FrozenWidth() - visualRect(index).left();
        if (covered > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
    }
    if (const int footerHeight = FooterHeight(); footerHeight > 0) {
        // In a 150 high viewport with a 21 high footer, a cell ending at 139 is covered by 140 -
        // 129 = 11 pixels, so the view scrolls 11 further down.
        const int covered = visualRect(index).bottom() + 1 - (viewport()->height() - footerHeight);
        if (covered > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + covered);
    }
}

// ---- cells and cursor

QString TDBGridEh::CellText(int column, int row) const
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || column < 0 || column >= ColumnCount() || row < 0
        || row >= dataSet->RecordCount())
        return {};
    const TColumnEh &c = Columns(column);
    const int field = c.FieldIndex();
    if (field < 0)
        return {};
    const TFieldDef &def = dataSet->FieldDef(field);
    const bool number = def.DataType == TFieldType::Float || def.DataType == TFieldType::Integer;
    const QString format = c.DisplayFormat();
    // Only a number column with a format of its own, differing from the field's, is formatted
    // here; null values and all other cells take the dataset's display text.
    if (number && !format.isEmpty() && format != def.DisplayFormat && !dataSet->IsNull(row, field))
        return FormatFloat(format, dataSet->Value(row, field).toDouble());
    return dataSet->DisplayText(row, field);
}

TColor TDBGridEh::CellBackground(int column, int row) const
{
    TCellParams params;
    params.Column = column;
    // Rows count from 0 and record numbers from 1: row 0 is RecNo 1.
    params.RecNo = row + 1;
    params.Background = Columns(column).Color();
    // The handler may replace the background, which starts as the column's colour.
    if (m_onGetCellParams)
        m_onGetCellParams(params);
    return params.Background;
}

int TDBGridEh::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int TDBGridEh::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TDBGridEh::SetCurrentCell(int column, int row)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    // ClearAndSelect leaves just this cell selected; currentChanged then moves the dataset record.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TDBGridEh::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    TDataSet *dataSet = DataSet();
    // Skipped while the grid is itself following the dataset, and when the dataset already stands
    // on this row (RecNo is 1-based), so the two never chase each other.
    if (m_following || !dataSet || !current.isValid() || current.row() == dataSet->RecNo() - 1)
        return;
    m_following = true;
    // If the dataset reports this move back through DataScrolled, m_following keeps FollowCursor
    // from running.
    dataSet->SetRecNo(current.row() + 1);
    m_following = false;
}

void TDBGridEh::FollowCursor()
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet || dataSet->IsEmpty())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // The current column stays when shown; otherwise the first shown column is taken; with none
    // shown the cursor is left as it is.
    if (column < 0 || isColumnHidden(column)) {
        column = -1;
        for (int i = 0; i < ColumnCount() && column < 0; ++i)
            if (!isColumnHidden(i))
                column = i;
    }
    if (column < 0)
        return;
    const QModelIndex index = m_model->index(dataSet->RecNo() - 1, column);
    // m_following keeps currentChanged from writing the record number back to the dataset.
    m_following = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    m_following = false;
}

// ---- the dataset's notifications

void TDBGridEh::DataActiveChanged()
{
    // Opening or closing the dataset changes which fields exist, so field indexes are resolved
    // again within the reset.
    m_model->Reset([this] { ResolveFields(); });
    ApplyColumns();
    RecalcFooters();
    FollowCursor();
    const TDataSet *dataSet = DataSet();
    LinkActive(dataSet && dataSet->Active());
}

void TDBGridEh::DataChanged()
{
    // Columns stay; widths and hidden columns are applied again after the reset.
    m_model->Reset();
    ApplyColumns();
    RecalcFooters();
    FollowCursor();
}

void TDBGridEh::DataRecordChanged(int row)
{
    m_model->RowChanged(row);
    // Sums may depend on the changed record.
    RecalcFooters();
}

void TDBGridEh::DataScrolled()
{
    // When the grid caused the move itself, the cursor is already there.
    if (!m_following)
        FollowCursor();
}

// ---- keys, mouse, colours

void TDBGridEh::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc belong to the form (its key preview), not to the cursor.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Ignored, so the key travels on to the parent widgets.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGridEh::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Only on a cell, not the empty area; double-clicks on the frozen view come through its
    // doubleClicked connection.
    if (indexAt(event->position().toPoint()).isValid() && m_onDblClick)
        m_onDblClick();
}

void TDBGridEh::SetColor(quint32 color)
{
    m_color = color;
    // Both viewports get the same base colour, so frozen and scrolling cells match.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, ColorToQColor(color));
    viewport()->setPalette(palette);
    m_frozen->viewport()->setPalette(palette);
    Repaint();
}

void TDBGridEh::SetFixedColor(quint32 color)
{
    m_fixedColor = color;
    Repaint();
}

void TDBGridEh::SetTitleFontColor(quint32 color)
{
    m_titleFontColor = color;
    Repaint();
}

void TDBGridEh::SetFooterColor(quint32 color)
{
    m_footerColor = color;
    Repaint();
}

void TDBGridEh::SetColumnColor(int column, quint32 color)
{
    // Out-of-range columns are ignored; going through the column runs its Changed refresh.
    if (column >= 0 && column < ColumnCount())
        Columns(column).SetColor(color);
}

void TDBGridEh::SetColumnTitleColor(int column, quint32 color)
{
    if (column >= 0 && column < ColumnCount())
        Columns(column).SetTitleColor(color);
}

void TDBGridEh::Repaint()
{
    // Every painted part: the cells and title row of both views, and the footer.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    m_frozen->viewport()->update();
    m_frozen->horizontalHeader()->viewport()->update();
    m_footer->update();
}
