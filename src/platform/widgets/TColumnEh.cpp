/*
 * Keeps one column's settings for its grid. Each setter stores the value and calls Changed, which
 * hands the column to the grid's ColumnChanged; that re-resolves every column's field index,
 * refreshes the title, reapplies widths and visibility, recomputes footers and repaints. Getters
 * that have no value of their own fall back to the bound field's definition through m_fieldIndex,
 * which only the grid sets (in ResolveFields), or to the grid's colours. The sort marker is never
 * set here directly but through the grid, which keeps its own list of marked columns.
 */
#include "TColumnEh.h"

#include "TDBGridEh.h"
#include "platform/data/TDataSet.h"

TColumnEh::TColumnEh(TDBGridEh *grid, const QString &fieldName) : m_grid(grid), m_fieldName(fieldName) {}

// A linear search that compares addresses, so it costs one pass over the grid's columns; -1 when
// this column is not among them.
int TColumnEh::Index() const
{
    for (int i = 0; i < m_grid->ColumnCount(); ++i)
        if (&m_grid->Columns(i) == this)
            return i;
    return -1;
}

void TColumnEh::Changed()
{
    m_grid->ColumnChanged(*this);
}

void TColumnEh::SetFieldName(const QString &name)
{
    m_fieldName = name;
    // Changed makes the grid look the new name up again, so FieldIndex follows the rename before
    // anything is repainted.
    Changed();
}

QString TColumnEh::TitleCaption() const
{
    // An own caption wins; otherwise the field's DisplayLabel, then the field's name, and while no
    // field is resolved the column's own field name.
    if (!m_titleCaption.isEmpty())
        return m_titleCaption;
    const TDataSet *dataSet = m_grid->DataSet();
    if (dataSet && m_fieldIndex >= 0) {
        const TFieldDef &field = dataSet->FieldDef(m_fieldIndex);
        return field.DisplayLabel.isEmpty() ? field.Name : field.DisplayLabel;
    }
    return m_fieldName;
}

void TColumnEh::SetTitleCaption(const QString &caption)
{
    m_titleCaption = caption;
    Changed();
}

void TColumnEh::SetSortMarker(TSortMarkerEh marker)
{
    // Through the grid so its list of marked columns stays in step with m_sortMarker.
    m_grid->SetSortMarker(Index(), marker);
}

void TColumnEh::SetWidth(int width)
{
    m_width = width;
    Changed();
}

void TColumnEh::SetVisible(bool visible)
{
    m_visible = visible;
    Changed();
}

Qt::Alignment TColumnEh::Alignment() const
{
    // m_alignmentSet marks an explicit choice; once set, the field's type no longer matters.
    if (m_alignmentSet)
        return m_alignment;
    const TDataSet *dataSet = m_grid->DataSet();
    if (dataSet && m_fieldIndex >= 0) {
        const TFieldType type = dataSet->FieldDef(m_fieldIndex).DataType;
        if (type == TFieldType::Integer || type == TFieldType::Float)
            return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void TColumnEh::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_alignmentSet = true;
    Changed();
}

QString TColumnEh::DisplayFormat() const
{
    if (!m_displayFormat.isEmpty())
        return m_displayFormat;
    const TDataSet *dataSet = m_grid->DataSet();
    return dataSet && m_fieldIndex >= 0 ? dataSet->FieldDef(m_fieldIndex).DisplayFormat : QString();
}

void TColumnEh::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    Changed();
}

TColor TColumnEh::Color() const
{
    // Unset, the column follows later changes of the grid's Color.
    return m_color.value_or(m_grid->Color());
}

void TColumnEh::SetColor(TColor color)
{
    m_color = color;
    Changed();
}

TColor TColumnEh::TitleColor() const
{
    return m_titleColor.value_or(m_grid->FixedColor());
}

void TColumnEh::SetTitleColor(TColor color)
{
    m_titleColor = color;
    Changed();
}

void TColumnEh::SetFooterValueType(TFooterValueType type)
{
    m_footerValueType = type;
    Changed();
}

void TColumnEh::SetFooterValue(const QString &text)
{
    m_footerValue = text;
    Changed();
}
