#pragma once

#include "module/bill/TBillSheet.h"
#include "module/bill/TPaymentRecords.h"
#include "module/entry/TFrmBase.h"
#include "module/host/THostDataService.h"
#include "module/services/TsysmsgInfo.h"
#include "platform/data/TDataSet.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class TBillPrintPath;
class TFlatComboBox;
class TItemGridEditor;
class TOrderPull;
class TPaymentGridEditor;
class TRopWin;
class TStoredBillLoader;
class TToolBar;
class TToolButton;
class TZorvaClass;
struct TOrderPullChoice;

// The bill modification form "预收款单修改", opened by GetZorvaFormBillModify: a clerk corrects a
// bill of the work department that was made today and is still unconfirmed. It finds such
// bills itself, with SELECTs over the bill headers of today's month (first, previous, next, last,
// by number); loads one as the browser does, every line flagged "1" as a line of the stored
// bill; lets the customer boxes and the remark be typed, new payment lines be entered (the
// stored ones are locked) and open sales orders be pulled in (added, never replacing); and
// sends the whole bill back with BillUpdate kind 3. The host keeps the stored lines; a refusal
// leaves the clerk's changes on screen. It reads, and never writes, its splitter and template
// choice in section "prepgathering" of "Halvernpos.ini", and binds no shortcut keys.
// The sheet is TBillSheet's, loading TStoredBillLoader's, the grids' keys the grid editors',
// the order search and picker TOrderPull's, the save TBillEntrySave's, printing TBillPrintPath's.
class TFrmprepgatheringModify : public TFrmBase, public TBillSheet {
    Q_OBJECT
public:
    explicit TFrmprepgatheringModify(QWidget *owner);
    ~TFrmprepgatheringModify() override;

    // The department whose bills are modified (dybm), the month of the bill requests and of
    // the sales-order tables (CurYearMonth), the month of the bill headers searched (today's).
    const QString &WorkDepartment() const { return m_workDepartment; }
    const QString &WorkMonth() const { return m_workMonth; }
    const QString &TableMonth() const { return m_tableMonth; }
    const QString &CurrentBill() const { return m_currentBill; }
    TBillPrintPath *PrintPath() const { return m_print.get(); }

    // The bill of the work month; false (with the clerk told) when it could not be shown.
    bool LoadBill(const QString &bill, const QString &department);
    // Empties both grids, both lists, the customer boxes and the remark; the date, number and
    // department boxes keep their text.
    void ClearBill();

    TToolBar *ToolBar1 = nullptr;
    TToolButton *ToolButton4 = nullptr;
    TToolButton *btnSave = nullptr;
    TToolButton *btnFirst = nullptr;
    TToolButton *btnprev = nullptr;
    TToolButton *btnnext = nullptr;
    TToolButton *btnlast = nullptr;
    TToolButton *btnbillno = nullptr;
    TFlatComboBox *ChkTemplate = nullptr;
    TToolButton *TBpreview = nullptr;
    TToolButton *TBprint = nullptr;
    TToolButton *ToolButton3 = nullptr;
    TToolButton *btnExit = nullptr;
    TRopWin *RopHelp = nullptr;

protected:
    void FormClose(TCloseAction &action) override;
    void FormShow() override;

private:
    enum class TStep { First, Previous, Next, Last };

    void BuildLayout();
    void ConnectHandlers();
    void FormCreate();
    bool CreateForm();

    // One navigation SELECT and what follows from its answer.
    void Navigate(TStep step);
    // The rows of a SELECT; when the host refuses it or its answer cannot be read, nothing, with
    // the clerk told and the bill cleared.
    std::optional<TDataSet> Query(const QString &sql);
    // After a refusal or "no further bill": the current bill again, as stored.
    void ReloadCurrentBill();
    // A "提示" box; false when the form was closed while it was up.
    bool Tell(const QString &text);
    // The form is still there and open after a modal window or box.
    static bool StillOpen(const QPointer<TFrmprepgatheringModify> &self);

    void btnFirstClick();
    void btnprevClick();
    void btnnextClick();
    void btnlastClick();
    void btnbillnoClick();
    void btnSaveClick();
    void ToolButton4Click();
    void ApplyPulledOrders(const TOrderPullChoice &choice);
    void TBpreviewClick();
    void TBprintClick();
    void ToolButton3Click();
    void btnExitClick();
    // The bill on show, as the print path is given it.
    TBillPrintHeader ShownBillHeader() const;
    void StampPayment(TPaymentRecord &line) const;

    THostDataService m_host;
    std::unique_ptr<TZorvaClass> m_service;
    TsysmsgInfo m_info;
    TPaymentRecords m_items;
    TPaymentRecords m_payments;
    std::unique_ptr<TItemGridEditor> m_itemGrid;
    std::unique_ptr<TPaymentGridEditor> m_paymentGrid;
    std::unique_ptr<TStoredBillLoader> m_loader;
    std::unique_ptr<TBillPrintPath> m_print;
    std::unique_ptr<TOrderPull> m_orderPull;
    QString m_workDepartment;
    QString m_workMonth;
    QString m_tableMonth;
    QString m_currentBill;
    bool m_closed = false;
};
