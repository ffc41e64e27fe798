#pragma once

#include "TPaymentRecords.h"
#include "TVoidAudit.h"

#include "module/browse/TBillPrintHeader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QFrame;
class QWidget;
class TAdvColumnGrid;
class TFlatComboBox;
class TFlatEdit;
class TLabel;
class TPanel;
class TRopWin;
class TSplitter;
class TToolBar;

// One column of a bill grid as the forms design it, and what its cells take when typed into: at
// most MaxBytes GBK bytes (the width of the packet field the cell is saved to), 0 for any length
// of GBK text; a ReadOnly cell takes no typing.
struct TBillGridColumn {
    QString Header;
    int Width = 64;
    Qt::Alignment Alignment = Qt::AlignLeft;
    int MaxBytes = 0;
    bool ReadOnly = false;
};

// How the three bill forms' sheets differ.
struct TBillSheetOptions {
    bool BalanceBox = false;     // edtdkye "预收余额：" under the bill number (entry, modification)
    bool StatusPanel = false;    // pnl, the bill's state in red at the top right (browser)
    bool CustomerTyping = false; // edtkhbm, edtkhmc, edtkhzjf and edtbz_ take typing (entry, modification)
};

// The bill sheet of the entry, browser and modification forms: under the form's tool bar the
// header (the title "预收款单", the header boxes, optionally the status panel), the item grid
// sgdInputys and the payment grid sgdinputsk side by side with a splitter between them, and the
// remark line with the maker. It builds these controls on the form's PanelMain by their design
// names and in the design's geometry, sets both grids up (columns, 35 rows, footer) read-only,
// shows a stored bill from its two line lists and gives the print path its header as shown. The boxes and cells that take typing are
// held to what their fields store (TGbkTextLimit): the remark 50 bytes, the customer code 12,
// the order number 20, the item remark 255, the cheque number 12, amounts 15 characters; the
// search boxes and cells to GBK text; the payment lines' operator and time take no typing.
//
// A form derives from it beside TFrmBase, so the controls are the form's own members. It leaves
// to others the editing of the grids (TItemGridEditor, TPaymentGridEditor make them editable),
// talking to the host (TStoredBillLoader loads a bill into it) and the configuration file (the
// form reads and writes the values it takes and gives).
class TBillSheet {
public:
    static constexpr int NewBillRows = 35;
    static constexpr int ItemAmountCol = 2;
    static constexpr int PaymentAmountCol = 1;
    // The most characters an amount cell takes: a double keeps cents exact up to 13 digits.
    static constexpr int AmountTextLength = 15;

    static QList<TBillGridColumn> ItemColumns();
    static QList<TBillGridColumn> PaymentColumns();
    // yyyymmdd as yyyy-mm-dd; other texts as they are.
    static QString ShownDate(const QString &yyyymmdd);

    // The header from a bill's first item line: date, number, maker, department, customer, remark.
    void ShowHeader(const TPaymentRecord &first);
    // Both grids from the lists, line n in row n; a grid holding more lines than its 33 line rows
    // grows to lines + 2 rows, one that holds fewer keeps its rows. Cells of rows the lists do not
    // reach are left as they are: ClearGrids first.
    void ShowLines(const TPaymentRecords &items, const TPaymentRecords &payments);
    // pnl's caption for the state f_trbz: "未确认", "已确认" or "作废"; any other value leaves it.
    // A void bill's audit (who voided it, when) becomes pnl's tool tip; other states have none.
    void ShowState(const QString &state, const TVoidAudit &audit = {});
    // Every cell of the line rows emptied, both grids back to 35 rows, footers recalculated.
    void ClearGrids();
    // The footers show the sums of the amount columns from now on.
    void SwitchOnFooterSums();
    void RecalcFooters();
    void CursorsToFirstRow();
    // What the print path is given: the header boxes as shown, billNumber and the operator.
    TBillPrintHeader PrintHeader(const QString &billNumber, const QString &operatorCode,
                                 const QString &operatorName) const;
    // The title centred over PanelMain; the status panel at the right edge.
    void ArrangeHeader();
    // The width of PanelLeft from the configuration value: an integer sets it (kept inside the
    // grid area), anything else makes it half the grid area.
    void RestoreSplitter(const QString &iniValue);
    int SplitterSize() const;
    // After the splitter moved: the item grid's first four columns a quarter each, the payment
    // grid's first three a third each, of their panels' widths less 24; the last columns keep
    // their widths.
    void SpreadColumns();

    TPanel *Panel1 = nullptr;
    TLabel *lblBillTitle = nullptr;
    TPanel *pnl = nullptr;
    TFlatEdit *edtbmbm = nullptr;
    TFlatEdit *edtkhbm = nullptr;
    TFlatEdit *edtbmmc = nullptr;
    TFlatEdit *edtkhmc = nullptr;
    TFlatEdit *edtskrq = nullptr;
    TFlatEdit *edtkhzjf = nullptr;
    TFlatEdit *edtdjh = nullptr;
    TFlatEdit *edtdkye = nullptr;
    TPanel *PanelInput = nullptr;
    TPanel *PanelLeft = nullptr;
    TSplitter *Splitter1 = nullptr;
    TPanel *PanelRight = nullptr;
    TAdvColumnGrid *sgdInputys = nullptr;
    TAdvColumnGrid *sgdinputsk = nullptr;
    TPanel *Panel2 = nullptr;
    TFlatEdit *edtbz_ = nullptr;
    TLabel *edtzdrmc_ = nullptr;

protected:
    TBillSheet() = default;
    ~TBillSheet() = default;
    TBillSheet(const TBillSheet &) = delete;
    TBillSheet &operator=(const TBillSheet &) = delete;

    // Lays PanelMain out top to bottom: toolBar, the header, the grids, the remark line.
    void BuildSheet(QFrame *panelMain, QWidget *toolBar, const TBillSheetOptions &options);
    // The header boxes in tab order (down the department column, then the customer column).
    QList<TFlatEdit *> HeaderBoxes() const;

    // The tool bar's template choice: "打印模板列表" over the drop-down list ChkTemplate.
    static TFlatComboBox *AddTemplateChoice(TToolBar *toolBar);
    // The help popup RopHelp of form: headerLine, what a template can use, "快捷键：" and the
    // shortcut lines, each indented by four blanks.
    static TRopWin *CreateHelp(QWidget *form, const QString &headerLine, const QStringList &shortcuts);

private:
    void BuildHeader(QFrame *panelMain, const TBillSheetOptions &options);
    void BuildGrids(QFrame *panelMain);
    void BuildBottom(QFrame *panelMain, const TBillSheetOptions &options);
};
