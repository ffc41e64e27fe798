#pragma once

#include "module/bill/TBillSheet.h"
#include "module/bill/TPaymentRecords.h"
#include "module/entry/TFrmBase.h"
#include "module/host/THostDataService.h"
#include "module/services/TsysmsgInfo.h"
#include "platform/win/IRudoDisp.h"
#include "platform/win/WindowHandles.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class TBillPrintPath;
class TDetailViewDialog;
class TFlatComboBox;
class TRopWin;
class TStoredBillLoader;
class TToolBar;
class TToolButton;
class TZorvaClass;

// The bill browser "预收款单查询": one stored bill at a time, read-only, paged through the bills
// of one month and one department by asking the host (BillQuery), never by SQL of its own.
// Opened embedded by GetZorvaFormSearch (browse mode) and GetZorvaFormDel (mode "del", which adds
// the void button and marks every navigation request with the delete flag "1"), and as a modal
// detail view of one bill by the bill detail query (CreateDetailView). It previews and prints the
// bill on show through the shared print path; its splitter and chosen template live in section
// "prepgathering" of "Halvernpos.ini". The sheet (header boxes, grids) is TBillSheet's; loading
// a bill is TStoredBillLoader's.
class TFrmprepgatheringSearch : public TFrmBase, public TBillSheet {
    Q_OBJECT
public:
    // Browse mode (empty mode) or delete mode ("del"), owned by the host's panel (CreateEmbedded).
    TFrmprepgatheringSearch(QWidget *owner, const QString &mode);
    ~TFrmprepgatheringSearch() override;

    // The detail view of one bill: a dialog window "商品收款单显示" of 744 × 470 owned by owner,
    // working with hostService and operatorCode (both become the host context), on the bill of
    // department and month (yyyymm). Never raises: a failure, reported to the clerk where the
    // design says so, makes the window close as soon as it is shown. The caller runs it with
    // ShowModal and frees it afterwards.
    static std::unique_ptr<TFrmprepgatheringSearch> CreateDetailView(QWidget *owner, TRudoDispPtr hostService,
                                                                     const QString &operatorCode,
                                                                     const QString &department, const QString &bill,
                                                                     const QString &month);
    // Shows the detail view modally (through the module's modal runner) until it closes; the
    // window's settings are written when it closes. Returns the dialog's result.
    int ShowModal();
    bool IsDetailView() const { return m_detailView; }

    const QString &Mode() const { return m_mode; }
    // What the window pages through and shows now.
    const QString &BrowseMonth() const { return m_browseMonth; }
    const QString &BrowseDepartment() const { return m_browseDepartment; }
    const QString &CurrentBill() const { return m_currentBill; }
    TBillPrintPath *PrintPath() const { return m_print.get(); }

    // Fetches the bill of the browse month and shows it; false (with the clerk told) otherwise.
    bool LoadBill(const QString &bill, const QString &department);
    void ClearBill();
    // The department to browse for month: one department is taken at once, several are offered
    // in the picker "选择部门", none leave department as it is. False when the host failed or the
    // clerk cancelled the picker.
    bool ChooseDepartment(const QString &month, QString &department);

    TToolBar *ToolBar1 = nullptr;
    TToolButton *btndep = nullptr;
    TToolButton *btnYM = nullptr;
    TToolButton *btnFirst = nullptr;
    TToolButton *btnprev = nullptr;
    TToolButton *btnnext = nullptr;
    TToolButton *btnlast = nullptr;
    TToolButton *btnbillno = nullptr;
    TToolButton *btndate = nullptr;
    TToolButton *btnDel = nullptr;
    TFlatComboBox *ChkTemplate = nullptr;
    TToolButton *TBpreview = nullptr;
    TToolButton *TBprint = nullptr;
    TToolButton *ToolButton3 = nullptr;
    TToolButton *btnExit = nullptr;
    TRopWin *RopHelp = nullptr;

protected:
    void FormClose(TCloseAction &action) override;
    void FormShow() override;
    void PanelMainResize() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    struct TDetailViewTag {};
    TFrmprepgatheringSearch(QWidget *owner, TDetailViewTag);

    void BuildLayout();
    void ConnectHandlers();
    // The steps both ways of construction share: service object, context record, template
    // list. False (with the clerk told) when one failed.
    bool ReadContext();
    void CreateEmbedded();
    void CreateDetail(const QString &department, const QString &bill, const QString &month);

    // One navigation request: BillQuery kind with the tab-joined fields; a number that is 0
    // tells noneText, any other is loaded. False only when the host call failed.
    bool Locate(int kind, const QStringList &fields, const QString &noneText, bool padNumber = false);
    QString DeleteFlag() const;

    void btnFirstClick();
    void btnprevClick();
    void btnnextClick();
    void btnlastClick();
    void btnbillnoClick();
    void btndateClick();
    void btnYMClick();
    void btndepClick();
    void btnDelClick();
    void TBpreviewClick();
    void TBprintClick();
    void ToolButton3Click();
    void btnExitClick();
    void Splitter1Moved();
    void PrintBill(bool print);

    QString m_mode;
    bool m_detailView = false;
    THostDataService m_host;
    std::unique_ptr<TZorvaClass> m_service;
    TsysmsgInfo m_info;
    TPaymentRecords m_items;
    TPaymentRecords m_payments;
    std::unique_ptr<TStoredBillLoader> m_loader;
    std::unique_ptr<TBillPrintPath> m_print;
    QString m_browseMonth;
    QString m_browseDepartment;
    QString m_currentBill;
    QPointer<QWidget> m_viewOwner;
    QPointer<TDetailViewDialog> m_viewDialog;
    bool m_closed = false;
};
