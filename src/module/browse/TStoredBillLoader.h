#pragma once

#include "module/bill/TPaymentRecords.h"
#include "module/host/THostDataService.h"

#include <QList>
#include <QString>

class QWidget;
class TBillSheet;
class TFlatEdit;

// How a form's loads differ: the browser keeps the lines as the host sends them and empties the
// date and number boxes too; the modification form marks every loaded line as a line of the
// stored bill and keeps its date, number and department boxes.
struct TStoredBillLoaderOptions {
    // Given to every loaded line's f_Flag when not empty ("1" in the modification form).
    QString LineFlag;
    // The header boxes ClearBill empties besides the grids and the lists.
    QList<TFlatEdit *> ClearedBoxes;
};

// LoadBill and ClearBill of the forms that show a stored bill (the browser, the modification
// form): fetches one bill with BillQuery kind 5 under the busy window, reads its two packets into
// the form's item and payment lists and shows them on the form's bill sheet, the state in the
// status panel where the sheet has one. Failures are shown to the clerk here, in boxes owned by
// the form. It leaves to the form which bill to load, the current bill number and navigation.
class TStoredBillLoader {
public:
    TStoredBillLoader(QWidget *form, THostDataService host, TBillSheet &sheet, TPaymentRecords &items,
                      TPaymentRecords &payments, TStoredBillLoaderOptions options = {});

    // The bill of month and department with the number bill. A host failure is reported with
    // ShowHostError and leaves the display as it was; a packet that cannot be read is shown with
    // caption "错误" and leaves the display cleared. Either way the footers are recalculated and
    // both grid cursors are put on row 1. True when the bill is on show.
    bool LoadBill(const QString &month, const QString &bill, const QString &department);
    // Empties the line rows of both grids (back to 35 rows, footers recalculated), the cleared
    // boxes and both lists. The status panel keeps its text.
    void ClearBill();

private:
    void ShowBill(const QVariant &paymentPacket, const QVariant &itemPacket);

    QWidget *m_form;
    THostDataService m_host;
    TBillSheet &m_sheet;
    TPaymentRecords &m_items;
    TPaymentRecords &m_payments;
    TStoredBillLoaderOptions m_options;
};
