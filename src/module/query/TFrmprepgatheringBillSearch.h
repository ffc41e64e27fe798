#pragma once

#include "TBillSearchRange.h"

#include "module/entry/TFrmBase.h"
#include "module/host/THostDataService.h"
#include "module/services/TsysmsgInfo.h"
#include "platform/win/WindowHandles.h"

#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class TAdvDBGridEh;
class TDataSet;
class TFlatComboBox;
class TFlatDateTimePicker;
class TFlatMemo;
class TGridReport;
class TLabel;
class TPanel;
class TRopWin;
class TToolBar;
class TToolButton;
class TZorvaClass;

// What the detail query keeps from load to unload of the library, shared by every instance of
// its form: the date range of the last query (yyyy-mm-dd; empty before the first), the query
// mode chosen (0 at load and again whenever a form closes) and its report title.
extern QString BeginDateText;
extern QString EndDateText;
extern int QueryMode;
extern QString ReportTitle;
// "入账日期:" begin "至" end, or empty before the first query.
QString DateRangeText();

// The bill detail query "收款单明细查询", opened by GetZorvaFormBillSearch: the advance-receipt
// bills of a range of entry dates, one row per payment line or summed by bill, maker, date,
// department or customer (CBselect), narrowed by a condition, filtered, sorted and laid out in
// the result grid dgdView, previewed, printed and exported through the grid report, and opened
// bill by bill in the browser's detail view. The statements are TBillSearchStatement's, the
// grid's behaviour TAdvDBGridEh's, the report and exports TGridReport's and the preview's. Each
// mode keeps its column layout in section "gatheringBill" + mode of "Halvernpos.ini".
class TFrmprepgatheringBillSearch : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmprepgatheringBillSearch(QWidget *owner);
    ~TFrmprepgatheringBillSearch() override;

    static QString ModeItem(int mode);  // "明细查询" ...
    static QString ModeTitle(int mode); // "收款单明细查询" ...

    // The folder of the "Halvernpos.ini" holding the layouts, ending with a separator; empty
    // (the default) for the host program's folder.
    static void SetSettingsFolder(const QString &folder);

    TDataSet *cdspass() const { return m_data.get(); }
    // The statement the last query sent, for the clerk's notes and the tests.
    const QString &LastStatement() const { return m_lastStatement; }
    // The grid report of the last preview or print.
    const TGridReport *PrintDG() const { return m_report.get(); }

    TToolBar *tlbInCounterSearch = nullptr;
    TToolButton *btnSearch = nullptr;
    TToolButton *ButFilter = nullptr;
    TToolButton *btnChoose = nullptr;
    TToolButton *btnShow = nullptr;
    TToolButton *btnPreview = nullptr;
    TToolButton *btnPrint = nullptr;
    TToolButton *btnHand = nullptr;
    TToolButton *btnExit = nullptr;
    QMenu *MenuDyfs = nullptr;
    QAction *MAll = nullptr;
    QAction *Msum = nullptr;
    TPanel *Panel1 = nullptr;
    TLabel *Label1 = nullptr;
    TFlatDateTimePicker *edtrzrq_b = nullptr;
    TLabel *Label2 = nullptr;
    TFlatDateTimePicker *edtrzrq_e = nullptr;
    TLabel *Label3 = nullptr;
    TFlatComboBox *CBselect = nullptr;
    TFlatMemo *MemoCondition = nullptr;
    TAdvDBGridEh *dgdView = nullptr;
    TRopWin *RopHelp = nullptr;

protected:
    void FormClose(TCloseAction &action) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void BuildLayout();
    void BuildGrid();
    void FormCreate();
    bool CreateForm();

    void CBselectChange();
    void RunQuery();
    void ButFilterClick();
    void btnShowClick();
    void PrintGrid(bool preview);
    void dgdViewDblClick();
    void ShowCount(int count);
    void ShowCondition();
    QStringList ConditionLines() const;

    THostDataService m_host;
    std::unique_ptr<TZorvaClass> m_service;
    std::unique_ptr<TDataSet> m_data;
    std::unique_ptr<TGridReport> m_report;
    TsysmsgInfo m_info;
    QString m_lastStatement;
    bool m_created = false;
    bool m_closed = false;
};
