/*
 * Dialog that lists orders in a ticked grid, with two drop-down lists below it, and closes with OK
 * or Cancel. The caller fills it through ShowOrders, AppendPayInOuts and AppendPayModes, runs it,
 * then reads back the ticked rows with TickedRows, each row's cells with OrderNo and AmountText,
 * and the two lists' texts. Row 0 of the grid holds the headers and the last row is the floating
 * footer, so order i sits on grid row i + 1. Escape ends the dialog as Cancel does.
 */
#include "TfrmDd.h"

#include "module/common/DesignLook.h"
#include "module/common/Global.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TLabel.h"

#include <QShowEvent>

#include <iterator>

namespace {

// The designed client area and where each control sits in it.
const QSize ClientSize(688, 446);
// Client coordinates inside the fixed 688 by 446 area: the grid takes the top 400 pixels and the
// labels, lists and buttons share the strip below it.
const QRect GridRect(0, 0, 688, 400);
const QRect Label1Rect(8, 416, 52, 16);
const QRect SfxmRect(62, 412, 170, 22);
const QRect Label2Rect(248, 416, 52, 16);
const QRect ZffsRect(302, 412, 170, 22);
const QRect OkRect(520, 411, 72, 24);
const QRect CancelRect(604, 411, 72, 24);

// Grid column indexes. They must stay in the same order as Columns below, because the grid takes
// its column count, headers and widths from that table by position.
enum TColumn { colCheck, colOrderNo, colKind, colShipCode, colShipName, colReceiveCode, colReceiveName, colAmount, colReturn };

struct TColumnDesign {
    const char *Header;
    int Width;
};

// One entry per TColumn value, with headers as UTF-8. colReturn has an empty header and width 0,
// so each row keeps its raw return flag without showing it.
const TColumnDesign Columns[] = {
    {"选择", 30},         {"单据号", 100},       {"订单类别", 64}, {"出货部门编码", 86}, {"出货部门名称", 132},
    {"入货部门编码", 90}, {"入货部门名称", 87}, {"订单金额", 64}, {"", 0},
};

// Any integer text other than 0 marks a return order: "1" and "-1" do, while "0", empty text and
// non-numeric text do not.
bool IsReturnOrder(const QString &flag)
{
    return IsIntegerText(flag) && StrToInt64(flag) != 0;
}

// Selects the first entry after adding, so the list shows a choice when the dialog opens.
void AppendEntries(TFlatComboBox *list, const QStringList &entries)
{
    list->addItems(entries);
    list->SetItemIndex(0);
}

} // namespace

TfrmDd::TfrmDd(QWidget *owner)
    : TDialogForm(owner), acg(new TAdvColumnGrid(this)), Label1(new TLabel(QStringLiteral("收付项目"), this)),
      cbSfxm(new TFlatComboBox(this)), Label2(new TLabel(QStringLiteral("支付方式"), this)),
      cbZffs(new TFlatComboBox(this)), btnOk(new TFlatButton(QStringLiteral("确定(&O)"), this)),
      btnCancel(new TFlatButton(QStringLiteral("取消(&C)"), this))
{
    setObjectName(QStringLiteral("frmDd"));
    setWindowTitle(QStringLiteral("销售订单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed, so the designed rectangles above stay valid.
    setFixedSize(ClientSize);
    SetColor(this, DesignBackground);
    SetKeyPreview(true);

    SetupGrid();

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Label1Rect);
    cbSfxm->setObjectName(QStringLiteral("cbSfxm"));
    cbSfxm->setGeometry(SfxmRect);
    cbSfxm->SetStyle(TFlatComboBox::csDropDownList);
    cbSfxm->SetColorBorder(clGreen);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Label2Rect);
    cbZffs->setObjectName(QStringLiteral("cbZffs"));
    cbZffs->setGeometry(ZffsRect);
    cbZffs->SetStyle(TFlatComboBox::csDropDownList);
    cbZffs->SetColorBorder(clGreen);

    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(OkRect);
    btnOk->SetColorBorder(clGreen);
    // The OK and Cancel buttons close the dialog through their modal results, so neither needs a
    // click handler.
    btnOk->SetModalResult(mrOk);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(CancelRect);
    btnCancel->SetColorBorder(clGreen);
    btnCancel->SetModalResult(mrCancel);
}

void TfrmDd::SetupGrid()
{
    acg->setObjectName(QStringLiteral("acg"));
    acg->setGeometry(GridRect);
    acg->SetColCount(int(std::size(Columns)));
    // A header row plus one footer row until ShowOrders sizes the grid.
    acg->SetRowCount(2);
    acg->SetFloatingFooter(true);
    acg->SetGridLineColor(clGreen);
    for (int col = 0; col < acg->ColCount(); ++col) {
        acg->SetCells(col, 0, QString::fromUtf8(Columns[col].Header));
        acg->SetColWidths(col, Columns[col].Width);
    }
    acg->AddCheckBoxColumn(colCheck);
    acg->SetColumnAlignment(colCheck, Qt::AlignCenter);
    // The flag column is read-only so the kind shown in colKind cannot drift from it.
    acg->SetColumnReadOnly(colReturn, true);
}

void TfrmDd::ShowOrders(const QList<TOrder> &orders)
{
    // For n orders, row 0 holds the headers, rows 1 to n the orders and row n + 1 the footer; 3
    // orders give 5 rows.
    acg->SetRowCount(int(orders.size()) + 2);
    // Empties the order rows first so that nothing from an earlier fill stays behind.
    acg->ClearRows(1, int(orders.size()));
    for (int i = 0; i < orders.size(); ++i) {
        const TOrder &order = orders.at(i);
        const int row = i + 1;
        acg->SetChecked(colCheck, row, order.Ticked);
        acg->SetCells(colOrderNo, row, order.OrderNo);
        acg->SetCells(colKind, row,
                      IsReturnOrder(order.ReturnFlag) ? QStringLiteral("销售退货订单") : QStringLiteral("销售订单"));
        acg->SetCells(colShipCode, row, order.ShipCode);
        acg->SetCells(colShipName, row, order.ShipName);
        acg->SetCells(colReceiveCode, row, order.ReceiveCode);
        acg->SetCells(colReceiveName, row, order.ReceiveName);
        // Shown with two decimals; AmountText later hands back this formatted text, not the
        // number.
        acg->SetCells(colAmount, row, FormatFloat(QStringLiteral("0.00"), order.Amount));
        acg->SetCells(colReturn, row, order.ReturnFlag);
    }
}

void TfrmDd::AppendPayInOuts(const QStringList &entries)
{
    AppendEntries(cbSfxm, entries);
}

void TfrmDd::AppendPayModes(const QStringList &entries)
{
    AppendEntries(cbZffs, entries);
}

QList<int> TfrmDd::TickedRows() const
{
    QList<int> rows;
    // Skips row 0 and the footer row. With 3 orders, rows 1 to 3 are checked; with none, the loop
    // never runs and the list comes back empty.
    for (int row = 1; row < acg->RowCount() - 1; ++row) {
        if (acg->IsChecked(colCheck, row))
            rows.append(row);
    }
    return rows;
}

QString TfrmDd::OrderNo(int row) const
{
    return acg->Cells(colOrderNo, row);
}

QString TfrmDd::AmountText(int row) const
{
    return acg->Cells(colAmount, row);
}

QString TfrmDd::PayInOutText() const
{
    return cbSfxm->currentText();
}

QString TfrmDd::PayModeText() const
{
    return cbZffs->currentText();
}

void TfrmDd::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // The window system also reports a show when the window comes back from behind another.
    if (!event->spontaneous()) {
        // Puts focus on the tick cell of the first order, so the clerk can start ticking from the
        // keyboard.
        acg->setFocus();
        acg->FocusCell(colCheck, 1);
    }
}

void TfrmDd::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        // Zeroing the key keeps it from going any further once the dialog is set to close as
        // Cancel.
        key = 0;
        SetModalResult(mrCancel);
    }
}
