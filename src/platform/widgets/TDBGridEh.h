#pragma once

#include "TColor.h"
#include "TColumnEh.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDBGridEhFooter;
class TDBGridEhLink;
class TDBGridEhModel;

// The data grid over a dataset. Its model reads the dataset's rows as they are shown (through
// the dataset's filter and order) and keeps nothing per cell, so a result of a million rows
// opens and scrolls at once. The grid's current row is the dataset's cursor, both ways.
//
// Columns are bound to fields by name (TColumnEh). A title with a title button toggles its
// sort marker when clicked (none or down → up, up → down); without multi-sort marking, or
// without Ctrl, the click clears the other columns' markers; SortMarkedColumns lists the
// marked columns in the order they were marked. The grid only marks: what a change of markers
// means (sorting, say) is SortMarkingChanged's, which calls OnSortMarkingChanged.
//
// One footer row shows each column's footer (static text, sum, count) when FooterRowCount is 1;
// sums are kept only while SumListActive. The first FrozenCols columns stay in place when the
// grid scrolls sideways. OnGetCellParams sets the background of each cell drawn.
//
// Keys: arrows, Page Up/Down, Home/End (first/last column), Ctrl+Home/End (first/last row).
// The grid shows data and never edits it (it is always read-only).
class TDBGridEh : public QTableView {
    Q_OBJECT
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(quint32 FixedColor READ FixedColor WRITE SetFixedColor)
    Q_PROPERTY(quint32 TitleFontColor READ TitleFontColor WRITE SetTitleFontColor)
    Q_PROPERTY(quint32 FooterColor READ FooterColor WRITE SetFooterColor)
    Q_PROPERTY(int ColumnCount READ ColumnCount)
    Q_PROPERTY(int FrozenCols READ FrozenCols WRITE SetFrozenCols)
    Q_PROPERTY(int FooterRowCount READ FooterRowCount WRITE SetFooterRowCount)
public:
    struct TCellParams {
        int Column = 0;  // grid column
        int RecNo = 0;   // the dataset's record number of the row, from 1
        TColor Background = clWindow;
    };
    using TGetCellParamsHandler = std::function<void(TCellParams &params)>;
    using TNotifyHandler = std::function<void()>;

    explicit TDBGridEh(QWidget *parent = nullptr);
    ~TDBGridEh() override;

    TDataSet *DataSet() const;
    void SetDataSet(TDataSet *dataSet);

    // Columns
    int ColumnCount() const { return int(m_columns.size()); }
    TColumnEh &Columns(int index) const { return *m_columns.at(size_t(index)); }
    TColumnEh &AddColumn(const QString &fieldName);
    // One column per field of the dataset, titled by the field's label, hidden where the field is.
    void AddFieldColumns();
    void ClearColumns();
    TColumnEh *FindColumn(const QString &fieldName) const;

    // Sort markers
    bool MultiSortMarking() const { return m_multiSortMarking; }
    void SetMultiSortMarking(bool on) { m_multiSortMarking = on; }
    QList<TColumnEh *> SortMarkedColumns() const { return m_sortMarked; }
    // Sets a marker by code; no SortMarkingChanged follows.
    void SetSortMarker(int column, TSortMarkerEh marker);
    // What a click on the title of column does, with the keyboard modifiers held.
    void TitleClick(int column, Qt::KeyboardModifiers modifiers);

    // Footer
    int FooterRowCount() const { return m_footerRowCount; }
    void SetFooterRowCount(int count);
    bool SumListActive() const { return m_sumListActive; }
    void SetSumListActive(bool on);
    Q_INVOKABLE QString FooterText(int column) const;

    int FrozenCols() const { return m_frozenCols; }
    void SetFrozenCols(int count);
    bool ReadOnly() const { return true; }

    // The current cell: grid column and row (from 0 in the order shown); -1 without rows.
    Q_INVOKABLE int Col() const;
    Q_INVOKABLE int Row() const;
    Q_INVOKABLE void SetCurrentCell(int column, int row);
    Q_INVOKABLE QString CellText(int column, int row) const;

    // Colours
    quint32 Color() const { return m_color; }
    void SetColor(quint32 color);
    quint32 FixedColor() const { return m_fixedColor; }
    void SetFixedColor(quint32 color);
    quint32 TitleFontColor() const { return m_titleFontColor; }
    void SetTitleFontColor(quint32 color);
    quint32 FooterColor() const { return m_footerColor; }
    void SetFooterColor(quint32 color);
    Q_INVOKABLE void SetColumnColor(int column, quint32 color);
    Q_INVOKABLE void SetColumnTitleColor(int column, quint32 color);

    void SetOnGetCellParams(TGetCellParamsHandler handler) { m_onGetCellParams = std::move(handler); }
    void SetOnSortMarkingChanged(TNotifyHandler handler) { m_onSortMarkingChanged = std::move(handler); }
    // A double click on a data cell, after the cursor moved there.
    void SetOnDblClick(TNotifyHandler handler) { m_onDblClick = std::move(handler); }

    // For the model and the painters.
    TColor CellBackground(int column, int row) const;
    void ColumnChanged(TColumnEh &column);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    // The dataset was opened or closed (or replaced); the grid has shown the new state.
    virtual void LinkActive(bool active);
    // The user changed the sort markers by clicking titles.
    virtual void SortMarkingChanged();

    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class TDBGridEhLink;
    friend class TColumnEh;
    void DataActiveChanged();
    void DataChanged();
    void DataRecordChanged(int row);
    void DataScrolled();
    void ResolveFields();
    void RecalcFooters();
    void ApplyColumns();
    void ApplyFrozen();
    void PlaceOverlays();
    void FollowCursor();
    int FooterHeight() const;
    int FrozenWidth() const;
    void Repaint();

    std::unique_ptr<TDBGridEhLink> m_link;
    TDBGridEhModel *m_model;
    TDBGridEhFooter *m_footer;
    QTableView *m_frozen;
    std::vector<std::unique_ptr<TColumnEh>> m_columns;
    QList<TColumnEh *> m_sortMarked;
    QStringList m_footerTexts;
    bool m_multiSortMarking = false;
    int m_footerRowCount = 0;
    bool m_sumListActive = false;
    int m_frozenCols = 0;
    bool m_following = false;
    bool m_applying = false;
    quint32 m_color = clWindow;
    quint32 m_fixedColor = clBtnFace;
    quint32 m_titleFontColor = clWindowText;
    quint32 m_footerColor = clBtnFace;
    TGetCellParamsHandler m_onGetCellParams;
    TNotifyHandler m_onSortMarkingChanged;
    TNotifyHandler m_onDblClick;
};
