#pragma once

#include "TBillLineGrid.h"

#include "module/host/THostDataService.h"
#include "module/services/TLookupInfo.h"

#include <functional>

// The payment grid of a bill form (sgdinputsk) over the payment list: columns 支付方式 (the
// method's name), 收款金额 (the amount), 支票号码, 操作人 and 操作时间. Enter on the method looks it up
// by code; the row takes the clerk's choice when the list closes, and the line chosen for is
// stamped with who entered it and when. An amount typed on the entry row without a method is discarded when the cursor
// leaves it; leaving a line row needs a method and an amount other than 0.
//
// On the modification form the lines of the stored bill (f_Flag "1") are locked
// (LockStoredLines): none of their cells takes typing, Enter on their method goes to their cheque
// number instead of the lookup, and the cursor leaves them freely, whatever their amount. Which
// lines are stored, and what a new line's stamp holds, are the form's.
class TPaymentGridEditor : public TBillLineGrid {
public:
    static constexpr int MethodCol = 0;
    static constexpr int AmountColumn = 1;
    static constexpr int ChequeCol = 2;
    static constexpr int OperatorCol = 3;
    static constexpr int TimeCol = 4;

    // Fills f_czrbm, f_czrmc and f_czsj of a line whose method was just chosen.
    using TStampLine = std::function<void(TPaymentRecord &line)>;
    // The bill forms' stamp: the operator's code and name, and the host's time (the first 14
    // characters of GetServerDateTime; empty, with the host's error shown, when it cannot be read).
    static void StampOperator(TPaymentRecord &line, const QString &code, const QString &name,
                              const THostDataService &host, Win::HWND owner);

    TPaymentGridEditor(TAdvColumnGrid &grid, TPaymentRecords &payments, TZorvaClass &service, QWidget *lookupPanel,
                       Win::HWND owner, TStampLine stamp);

    // From now on the lines flagged "1" are locked.
    void LockStoredLines();
    bool IsLockedRow(int row) const;

    // "删  行" and "插  行": on any line row; false when nothing was done.
    bool DeleteRow();
    bool InsertRow();
    // Before a save: the current line row's amount and cheque number are taken into its line.
    // False, with the clerk told and the cursor placed, for a line row without an amount or a
    // method and for an amount on the entry row.
    bool TakeCurrentRow();

protected:
    void EnterKey(int &key) override;
    void LeaveCell(int col, int row, bool &canSelect) override;

private:
    void LookupMethod(int row);
    // The end of the lookup opened on row: nothing (the row shows its line's method again) or
    // the row's method.
    void MethodChosen(int row, const TpayModeInfo &method);
    // False when the editor went while the box was up.
    bool Tell(const QString &text);

    TStampLine m_stamp;
    bool m_lockStored = false;
};
