#pragma once

#include "TConditionRow.h"
#include "platform/widgets/TDBGridEh.h"

#include <memory>

class TFrmQuerySet;

// The result grid of the bill detail query: the platform's data grid, plus
// - sorting of the dataset when the clerk clicks titles (AutoSorted): a client dataset by the
//   index "customindex", a dataset over a recordset by its sort text; never an empty dataset;
// - markers cleared whenever the dataset opens or closes, and then, with ShowSumCount, the
//   record count in the first visible column's footer;
// - the condition rows of the last confirmed query and the last applied filter (QueryRows,
//   FilterRows), the condition builder in query mode (EditQueryCondition, which hands back an
//   SQL condition) and in filter mode (ApplyFilter, which sets the dataset's filter), and a
//   readable text of both (ConditionText);
// - the column chooser (ChooseColumns) and the column layout in an ini file (LoadLayout,
//   SaveLayout): per column, keyed by field name, "1" or "0" for visible, a comma and the width.
//   A column with tag 1 is always hidden and never offered by the chooser.
// Drawing, footers, title buttons and markers are the platform grid's.
class TAdvDBGridEh : public TDBGridEh {
    Q_OBJECT
    Q_PROPERTY(bool AutoSorted READ AutoSorted WRITE SetAutoSorted)
    Q_PROPERTY(bool ShowSumCount READ ShowSumCount WRITE SetShowSumCount)
public:
    explicit TAdvDBGridEh(QWidget *parent = nullptr);

    bool AutoSorted() const { return m_autoSorted; }
    void SetAutoSorted(bool on) { m_autoSorted = on; }
    bool ShowSumCount() const { return m_showSumCount; }
    void SetShowSumCount(bool on) { m_showSumCount = on; }

    const TConditionRows &QueryRows() const { return m_queryRows; }
    const TConditionRows &FilterRows() const { return m_filterRows; }

    void ChooseColumns();
    // Runs the condition builder in query mode over the grid's dataset's fields, opened with the
    // last confirmed rows. Confirmed: keeps its rows, sets condition to its text (trimmed) and
    // answers true; otherwise condition is empty, the rows stay and the answer is false.
    bool EditQueryCondition(QString &condition, const QString &caption, const QString &tableAliases,
                            const QString &helpText, const QString &substitutions);
    // Runs the condition builder in filter mode and filters the dataset by its text. True when
    // confirmed and applied; a filter the dataset refuses is shown in an error box, and then the
    // dataset's filter and FilterRows stay as they were.
    bool ApplyFilter(const QString &caption, const QString &helpText, bool visibleFieldsOnly);
    // "查询条件:" and "过滤条件:" with the rows, CR LF between lines; dateText heads the query.
    QString ConditionText(const QString &dateText) const;
    void LoadLayout(const QString &iniFile, const QString &section, const QString &directory);
    void SaveLayout(const QString &iniFile, const QString &section, const QString &directory);

    void ShowCountFooter();
    void ClearSortMarkers();
    void SortByMarkers();

protected:
    void LinkActive(bool active) override;
    void SortMarkingChanged() override;

private:
    // Runs the builder; false when it was not confirmed or the grid went meanwhile (and the
    // caller must not touch the grid then).
    bool Confirmed(std::unique_ptr<TFrmQuerySet> &builder);

    bool m_autoSorted = false;
    bool m_showSumCount = false;
    TConditionRows m_queryRows;
    TConditionRows m_filterRows;
};
