/*
 * Reads and drives the cells of grids and lists for scripts. A TAdvColumnGrid is reached only
 * through its properties and invokable members by name; any other QAbstractItemView is reached
 * through its model. Each public method branches on m_grid first, so grid coordinates (header row
 * 0, floating footer last) and model coordinates (data from row 0) never mix. Reads and moves
 * check the cell with CheckCell first, and clicks go through QTest so the control's own handlers
 * run as they would for a real mouse. Every method but Footer uses m_view without a check, so
 * IsGrid() must be true before calling them.
 */
#include "TItemViewAccess.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

namespace {

// A cell shows a check box when it has a check state, whatever its flags allow.
bool IsCheckBox(const QModelIndex &index)
{
    // Any value in the check-state role counts, including Qt::Unchecked; only a cell whose model
    // returns nothing for the role is plain text.
    return index.data(Qt::CheckStateRole).isValid();
}

QString CellString(const QModelIndex &index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!IsCheckBox(index))
        return text;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // A checked cell reading "Paid" gives "[x] Paid"; an unchecked cell with no text gives "[ ]".
    return (checked ? QStringLiteral("[x]") : QStringLiteral("[ ]")) + (text.isEmpty() ? QString() : " " + text);
}

// Calls an invokable member of a column grid and gives its result.
template <typename T, typename... Args>
T Grid(QObject *grid, const char *member, Args... args)
{
    // Value-initialised, so a call that finds no matching member gives an empty string, 0 or
    // false.
    T result{};
    // The argument and return type names come from their metatypes, so the invokable must be
    // declared with exactly these types. DirectConnection runs it at once, so result is filled
    // before the function returns.
    QMetaObject::invokeMethod(grid, member, Qt::DirectConnection,
                              QReturnArgument<T>(QMetaType::fromType<T>().name(), result),
                              QArgument<Args>(QMetaType::fromType<Args>().name(), args)...);
    return result;
}

int RowCount(QObject *grid)
{
    // A grid without this property yields an invalid QVariant, which reads as 0.
    return grid->property("RowCount").toInt();
}

int ColCount(QObject *grid)
{
    return grid->property("ColCount").toInt();
}

QString Cells(QObject *grid, int column, int row)
{
    return Grid<QString>(grid, "Cells", column, row);
}

int FixedRows(QObject *grid)
{
    return Grid<int>(grid, "FixedRows");
}

} // namespace

TItemViewAccess::TItemViewAccess(QWidget *control)
{
    m_view = qobject_cast<QAbstractItemView *>(control);
    // A composite grid (a view with a footer, say) holds its view inside.
    if (!m_view && control)
        m_view = control->findChild<QAbstractItemView *>();
    // A view without a model is dropped, so IsGrid reports false for it.
    if (m_view && !m_view->model())
        m_view = nullptr;
    // inherits checks class names along the meta-object chain, so the plug-in's own copy of the
    // grid class is recognised.
    if (m_view && m_view->inherits("TAdvColumnGrid"))
        m_grid = m_view;
}

QString TItemViewAccess::GridCell(int column, int row) const
{
    const bool footer = Grid<bool>(m_grid, "FloatingFooter");
    // With FixedRows 1, RowCount 10 and a floating footer, rows 1 to 8 are data rows. Header and
    // footer cells come back as plain text, even in a check box column.
    const bool dataRow = row >= FixedRows(m_grid) && row < RowCount(m_grid) - (footer ? 1 : 0);
    const QString text = Cells(m_grid, column, row);
    if (!dataRow || !Grid<bool>(m_grid, "IsCheckBoxColumn", column))
        return text;
    return (Grid<bool>(m_grid, "IsChecked", column, row) ? QStringLiteral("[x]") : QStringLiteral("[ ]"))
           + (text.isEmpty() ? QString() : " " + text);
}

Result<void> TItemViewAccess::CheckCell(int column, int row) const
{
    if (m_grid) {
        // Grid coordinates are measured against RowCount and ColCount, which include the header
        // and footer rows.
        if (row < RowCount(m_grid) && column < ColCount(m_grid))
            return Success();
        return Failure(QStringLiteral("cell %1,%2 is outside the grid of %3 columns and %4 rows")
                           .arg(column).arg(row).arg(ColCount(m_grid)).arg(RowCount(m_grid)));
    }
    const QAbstractItemModel *model = m_view->model();
    if (row < model->rowCount() && column < model->columnCount())
        return Success();
    return Failure(QStringLiteral("cell %1,%2 is outside the grid of %3 columns and %4 rows")
                       .arg(column).arg(row).arg(model->columnCount()).arg(model->rowCount()));
}

Result<QString> TItemViewAccess::CellText(int column, int row) const
{
    if (const Result<void> inside = CheckCell(column, row); !inside)
        return Failure(inside.Error());
    // A grid cell is read through its own Cells; a model cell through its display and check-state
    // roles.
    return m_grid ? GridCell(column, row) : CellString(m_view->model()->index(row, column));
}

QString TItemViewAccess::CurrentText() const
{
    // The grid's own cursor properties give the cell, in grid coordinates.
    if (m_grid)
        return GridCell(Grid<int>(m_grid, "Col"), Grid<int>(m_grid, "Row"));
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? CellString(current) : QString();
}

QStringList TItemViewAccess::HeaderAndRows(bool &hasHeader) const
{
    QStringList lines;
    if (m_grid) {
        // A column grid always reports a header, since its row 0 is the header row. Every row is
        // listed, footer included.
        hasHeader = true;
        for (int row = 0; row < RowCount(m_grid); ++row) {
            QStringList cells;
            for (int column = 0; column < ColCount(m_grid); ++column)
                cells << GridCell(column, row);
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines;
    }
    const QAbstractItemModel *model = m_view->model();
    QStringList titles;
    hasHeader = false;
    const QList<int> columns = ShownColumns();
    for (int column : columns) {
        titles << model->headerData(column, Qt::Horizontal).toString();
        // The header line is written only when at least one shown column has a title, so a model
        // without titles gives rows only.
        hasHeader = hasHeader || !titles.last().isEmpty();
    }
    if (hasHeader)
        lines << titles.join(QLatin1Char('\t'));
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << CellString(model->index(row, column));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

QList<int> TItemViewAccess::ShownColumns() const
{
    QList<int> columns;
    // Only a QTableView hides columns; other views show every model column.
    const auto *table = qobject_cast<const QTableView *>(m_view);
    for (int column = 0; column < m_view->model()->columnCount(); ++column)
        if (!table || !table->isColumnHidden(column))
            columns << column;
    return columns;
}

Result<QString> TItemViewAccess::Footer() const
{
    // Only a plain item view that declares FooterText(int) has a footer; a column grid is refused
    // even if it declares one.
    if (!m_view || m_grid || m_view->metaObject()->indexOfMethod("FooterText(int)") < 0)
        return Failure(QStringLiteral("the grid has no footer"));
    QStringList texts;
    for (int column : ShownColumns()) {
        QString text;
        QMetaObject::invokeMethod(m_view, "FooterText", Q_RETURN_ARG(QString, text), Q_ARG(int, column));
        texts << text;
    }
    return texts.join(QLatin1Char('\t'));
}

Result<void> TItemViewAccess::DoubleClick(int column, int row)
{
    // SetCurrentCell both checks the cell and moves the cursor. For a column grid, the cursor has
    // already moved when the failure below is returned.
    if (const Result<void> current = SetCurrentCell(column, row); !current)
        return current;
    if (m_grid)
        return Failure(QStringLiteral("a column grid takes no double click here"));
    const QModelIndex index = m_view->model()->index(row, column);
    m_view->scrollTo(index);
    // Clipping to the viewport aims the click at the visible part of a cell that is only partly
    // scrolled in. The result is empty when scrollTo could not bring any of it on screen.
    const QRect cell = m_view->visualRect(index).intersected(m_view->viewport()->rect());
    if (cell.isEmpty())
        return Failure(QStringLiteral("cell %1,%2 is not on screen").arg(column).arg(row));
    // A real double click: the first press and release, then the second press as a double click.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    return Success();
}

Result<void> TItemViewAccess::SetCurrentCell(int column, int row)
{
    if (const Result<void> inside = CheckCell(column, row); !inside)
        return inside;
    if (m_grid)
        return Grid<bool>(m_grid, "SelectCell", column, row)
                   ? Success()
                   : Failure(QStringLiteral("the grid keeps its cursor off cell %1,%2").arg(column).arg(row));
    const QModelIndex index = m_view->model()->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    return Success();
}

Result<void> TItemViewAccess::ToggleCheck(int column, int row)
{
    if (m_grid) {
        if (const Result<void> inside = CheckCell(column, row); !inside)
            return inside;
        // Header rows are refused here even in a check box column; the footer is not excluded by
        // this test.
        if (!Grid<bool>(m_grid, "IsCheckBoxColumn", column) || row < FixedRows(m_grid))
            return Failure(QStringLiteral("cell %1,%2 is not a check box the clerk can tick").arg(column).arg(row));
        // A click on the cell, as the clerk ticks it: the grid asks its handlers itself.
        const QModelIndex index = m_grid->model()->index(row - FixedRows(m_grid), column);
        // The index built above turns grid rows into model rows by taking off the header rows:
        // grid row 3 with one fixed row is model row 2.
        m_grid->scrollTo(index);
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, m_grid->visualRect(index).center());
        return Success();
    }
    if (const Result<void> current = SetCurrentCell(column, row); !current)
        return current;
    const QModelIndex index = m_view->model()->index(row, column);
    // The cell must carry a check state and be both user-checkable and enabled, as a clerk's click
    // would need.
    if (!IsCheckBox(index) || !(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return Failure(QStringLiteral("cell %1,%2 is not a check box the clerk can tick").arg(column).arg(row));
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Writes the opposite state; a model that refuses the write leaves the tick as it was.
    if (!m_view->model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole))
        return Failure(QStringLiteral("cell %1,%2 did not take the tick").arg(column).arg(row));
    return Success();
}

Result<void> TItemViewAccess::ChooseRow(const QString &text)
{
    if (m_grid) {
        // Searches data rows top to bottom and columns left to right, matching the plain Cells
        // text, so a check box's "[x]" prefix is not part of what is compared.
        for (int row = FixedRows(m_grid); row < RowCount(m_grid); ++row)
            for (int column = 0; column < ColCount(m_grid); ++column)
                if (Cells(m_grid, column, row) == text)
                    return SetCurrentCell(column, row);
        return Failure(QStringLiteral("no row reads \"%1\"").arg(text));
    }
    const QAbstractItemModel *model = m_view->model();
    // Matching is exact and case-sensitive on the display text; the first cell found in row order
    // wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data(Qt::DisplayRole).toString() != text)
                continue;
            m_view->setCurrentIndex(index);
            // The whole row is selected when the view has a selection model; otherwise only the
            // current index moves.
            if (m_view->selectionModel())
                m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(index);
            return Success();
        }
    }
    return Failure(QStringLiteral("no row reads \"%1\"").arg(text));
}
