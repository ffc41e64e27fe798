/*
 * Extends the data grid with sorting by column markers, a record-count footer, modal query and
 * filter builders, a column chooser and a column layout kept in an ini file. Query and filter rows
 * stay in the grid between calls. They are handed to the builder as its starting rows and replaced
 * only when the builder is confirmed. ConditionText turns both sets back into readable text.
 * Sorting depends on the dataset kind: a client dataset gets an index named "customindex" that is
 * rebuilt each time; any other dataset gets a sort text.
 */
#include "TAdvDBGridEh.h"

#include "TFrmChooseDBFields.h"
#include "TFrmQuerySet.h"
#include "module/common/Global.h"
#include "platform/data/EPlatformError.h"
#include "platform/data/TDataSet.h"
#include "platform/win/MessageBox.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString CustomIndex = QStringLiteral("customindex");
const QString CrLf = QStringLiteral("\r\n");
const QString Indent = QStringLiteral("    ");

// The rows as ConditionText shows them: an expression "caption:operatorvalue", its relation at
// the end of the line.
QString RowLines(const TConditionRows &rows)
{
    QString text;
    for (int i = 0; i < rows.size(); ++i) {
        const TConditionRow &row = rows.at(i);
        // Even rows are expressions and odd rows are relations. For example, caption "金额",
        // operator ">", value "100" and then relation "并且" give "    金额:>100并且\r\n".
        if (i % 2 == 0)
            text += Indent + row.Caption + QLatin1Char(':') + row.Operator + row.Value;
        else
            text += row.Relation + CrLf;
    }
    return text;
}

QString LayoutFolder(const QString &directory)
{
    // IniPath joins without a separator, so one is added here. For example, "cfg" becomes "cfg/",
    // while "" becomes "/", which IniPath maps to the host folder.
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory;
    return directory + QLatin1Char('/');
}

} // namespace

TAdvDBGridEh::TAdvDBGridEh(QWidget *parent) : TDBGridEh(parent) {}

void TAdvDBGridEh::LinkActive(bool active)
{
    TDBGridEh::LinkActive(active);
    // Markers from the earlier data no longer match the rows, so they are cleared whenever the
    // link changes.
    ClearSortMarkers();
    if (m_showSumCount)
        ShowCountFooter();
}

void TAdvDBGridEh::SortMarkingChanged()
{
    if (m_autoSorted)
        SortByMarkers();
    else
        TDBGridEh::SortMarkingChanged();
}

void TAdvDBGridEh::ClearSortMarkers()
{
    for (int column = 0; column < ColumnCount(); ++column)
        SetSortMarker(column, smNoneEh);
}

void TAdvDBGridEh::SortByMarkers()
{
    TDataSet *dataSet = DataSet();
    const QList<TColumnEh *> marked = SortMarkedColumns();
    // Returns without change when there is no dataset, when it is inactive or empty, or when no
    // column is marked.
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || marked.isEmpty())
        return;
    QString fields;
    QString descending;
    QString sortText;
    // For example, A marked up and B marked down give fields "A;B", descending "B" and sortText "A
    // ASC,B DESC".
    for (const TColumnEh *column : marked) {
        const QString &name = column->FieldName();
        fields += name + QLatin1Char(';');
        if (column->SortMarker() == smUpEh) {
            sortText += name + QStringLiteral(" ASC,");
        } else {
            descending += name + QLatin1Char(';');
            sortText += name + QStringLiteral(" DESC,");
        }
    }
    fields.chop(1);
    descending.chop(1);
    sortText.chop(1);
    if (dataSet->Kind() == TDataSetKind::Client) {
        dataSet->UpdateIndexDefs();
        // The loop runs over a copy because DeleteIndex changes the list. The old index is dropped
        // so that AddIndex does not meet the name twice.
        for (const TIndexDef &index : QList<TIndexDef>(dataSet->IndexDefs()))
            if (index.Name.compare(CustomIndex, Qt::CaseInsensitive) == 0)
                dataSet->DeleteIndex(index.Name);
        dataSet->AddIndex(CustomIndex, fields, ixCaseInsensitive, descending);
        dataSet->SetIndexName(CustomIndex);
    } else {
        dataSet->SetSort(QString());
        dataSet->SetSort(sortText);
    }
}

void TAdvDBGridEh::ShowCountFooter()
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    const int count = dataSet->RecordCount();
    for (int column = 0; column < ColumnCount(); ++column) {
        TColumnEh &c = Columns(column);
        // Count texts are first wiped from every column, so a count moved to another column leaves
        // no stale one behind.
        if (c.FooterValueType() == fvtStaticText && c.FooterValue().contains(QStringLiteral("合计")))
            c.SetFooterValue(QString());
    }
    for (int column = 0; column < ColumnCount(); ++column) {
        TColumnEh &c = Columns(column);
        if (!c.Visible())
            continue;
        if (c.FooterValueType() == fvtStaticText || c.FooterValueType() == fvtNon) {
            c.SetFooterValueType(fvtStaticText);
            c.SetFooterValue(QStringLiteral("合计:%1条").arg(count));
        }
        // Only the first visible column is considered. If its footer holds some other kind of
        // value, it keeps that value and no count is shown.
        break;
    }
}

bool TAdvDBGridEh::Confirmed(std::unique_ptr<TFrmQuerySet> &builder)
{
    const QPointer<TAdvDBGridEh> self(this);
    const int result = builder->ShowModal();
    // The builder was created as the grid's child and went with it, so it is released rather than
    // deleted a second time.
    if (!self) {
        // The grid went while the builder was up, and took the builder along.
        (void)builder.release();
        return false;
    }
    return result == TDialogForm::mrOk;
}

void TAdvDBGridEh::ChooseColumns()
{
    // On the heap and owned by the grid: a form that closes meanwhile ends it, and a grid that
    // goes takes it along.
    const QPointer<TFrmChooseDBFields> chooser = new TFrmChooseDBFields(this);
    // Deletes the chooser when the grid is still there; the QPointer is null when the grid went
    // and took the chooser along.
    const auto gone = qScopeGuard([&chooser] { delete chooser.data(); });
    chooser->SetGrid(this);
    chooser->ShowModal();
}

bool TAdvDBGridEh::EditQueryCondition(QString &condition, const QString &caption, const QString &tableAliases,
                                      const QString &helpText, const QString &substitutions)
{
    // Cleared first, so a cancelled builder leaves the condition empty.
    condition.clear();
    std::unique_ptr<TFrmQuerySet> builder =
        TFrmQuerySet::CreateQuery(caption, tableAliases, helpText, &m_queryRows, substitutions, this);
    builder->SetDataSet(DataSet());
    if (!Confirmed(builder))
        return false;
    m_queryRows = builder->Rows();
    condition = builder->ConditionText().trimmed();
    return true;
}

bool TAdvDBGridEh::ApplyFilter(const QString &caption, const QString &, bool visibleFieldsOnly)
{
    std::unique_ptr<TFrmQuerySet> builder =
        TFrmQuerySet::CreateFilter(caption, visibleFieldsOnly, &m_filterRows, this);
    builder->SetDataSet(DataSet());
    if (!Confirmed(builder))
        return false;
    TDataSet *dataSet = DataSet();
    if (!dataSet)
        return false;
    const QString previous = dataSet->Filter();
    const bool wasFiltered = dataSet->Filtered();
    // Setting the filter can raise EPlatformError. m_filterRows is then left unchanged, so the
    // builder reopens with the earlier rows.
    try {
        dataSet->SetFilter(builder->ConditionText().trimmed());
        dataSet->SetFiltered(true);
    } catch (const EPlatformError &error) {
        // The dataset keeps the filter it had, and the grid the rows of that filter.
        if (!wasFiltered)
            dataSet->SetFilter(previous);
        Win::MessageBox(Win::HandleOf(this), error.Message(), QStringLiteral("错误"), Win::MB_ICONERROR);
        return false;
    }
    m_filterRows = builder->Rows();
    return true;
}

QString TAdvDBGridEh::ConditionText(const QString &dateText) const
{
    QString text;
    // A date text is joined to the query rows by "并且"; with no rows, the date text stands alone
    // under the heading.
    if (!m_queryRows.isEmpty()) {
        text += QStringLiteral("查询条件:") + CrLf;
        if (!dateText.isEmpty())
            text += Indent + dateText + QStringLiteral("并且") + CrLf;
        text += RowLines(m_queryRows) + CrLf;
    } else if (!dateText.isEmpty()) {
        text += QStringLiteral("查询条件:") + CrLf + Indent + dateText + CrLf;
    }
    if (!m_filterRows.isEmpty())
        text += QStringLiteral("过滤条件:") + CrLf + RowLines(m_filterRows);
    return text;
}

void TAdvDBGridEh::LoadLayout(const QString &iniFile, const QString &section, const QString &directory)
{
    const QString folder = LayoutFolder(directory);
    for (int column = 0; column < ColumnCount(); ++column) {
        TColumnEh &c = Columns(column);
        QString value;
        // The default "1,0" shows the column and leaves its width unchanged, since a width of 0 is
        // not applied.
        ReadIni(iniFile, section, c.FieldName(), value, folder, QStringLiteral("1,0"));
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        const QString visible = comma < 0 ? value : value.left(comma);
        const QString width = comma < 0 ? QString() : value.mid(comma + 1);
        // A column tagged 1 is always hidden. For example, "0,120" hides the column and sets its
        // width to 120, while "1,abc" shows it and keeps its width.
        c.SetVisible(c.Tag() != 1 && visible == QLatin1String("1"));
        if (IsIntegerText(width) && width != QLatin1String("0") && width.trimmed().toInt() > 0)
            c.SetWidth(width.trimmed().toInt());
    }
}

void TAdvDBGridEh::SaveLayout(const QString &iniFile, const QString &section, const QString &directory)
{
    const QString folder = LayoutFolder(directory);
    for (int column = 0; column < ColumnCount(); ++column) {
        const TColumnEh &c = Columns(column);
        // Writes "visible,width", for example "1,85", the form LoadLayout reads.
        WriteIni(iniFile, section, c.FieldName(), folder,
                 QStringLiteral("%1,%2").arg(c.Visible() ? QStringLiteral("1") : QStringLiteral("0")).arg(c.Width()));
    }
}
