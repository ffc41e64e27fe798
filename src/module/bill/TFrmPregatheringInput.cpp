/*
 * The entry form for a new bill. Construction builds the tool bar and the sheet, makes the
 * service, grid editors and print path, then runs CreateBill: system parameters, date, operator
 * and department into the header, item 0001 as the first line, templates, a bill number. Any
 * failure there sets CloseAtShow. After the form is shown, each activation starts a fresh bill. A
 * customer chosen from a lookup lands in m_customer, and HeadRefresh shows it with its balance
 * when focus enters or leaves the code, mnemonic or remark box. Saving hands the header boxes and
 * both grid editors to TBillEntrySave, may print, then starts the next bill.
 */
#include "TFrmPregatheringInput.h"

#include "TBillEntrySave.h"
#include "TBillFormSettings.h"
#include "TFormActivation.h"
#include "TGridColumnLayout.h"
#include "TItemGridEditor.h"
#include "TOrderPull.h"
#include "TPaymentGridEditor.h"

#include "module/browse/TBillPrintPath.h"
#include "module/common/Global.h"
#include "module/entry/HostContext.h"
#include "module/query/TRopWin.h"
#include "module/services/TSysParamSelector.h"
#include "module/services/TZorvaClass.h"
#include "platform/data/NumberText.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TKeyHooks.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TToolBar.h"
#include "platform/widgets/TShortcutKeys.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"

#include <QFocusEvent>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Every new bill starts with this item on its first line; CreateBill refuses to open the form when
// tbsfxmda has no item with exactly this code.
const QString FirstItemCode = QStringLiteral("0001");

constexpr int ToolBarHeight = 44;

} // namespace

// BuildLayout must run before FormCreate: the editors and the print path FormCreate makes take the
// grids and ChkTemplate that the layout builds.
TFrmPregatheringInput::TFrmPregatheringInput(QWidget *owner) : TFrmBase(owner), m_host(HostService)
{
    setObjectName(QStringLiteral("FrmPregatheringInput"));
    setWindowTitle(QStringLiteral("收款单录入"));
    SetKeyPreview(true);
    BuildLayout();
    FormCreate();
}

TFrmPregatheringInput::~TFrmPregatheringInput() = default;

// The folder is held by TBillFormSettings; FormShow and FormClose read it back through
// SettingsFolder when they restore and save the sheet and column layouts.
void TFrmPregatheringInput::SetSettingsFolder(const QString &folder)
{
    TBillFormSettings::SetFolder(folder);
}

QString TFrmPregatheringInput::SettingsFolder()
{
    return TBillFormSettings::Folder();
}

// The tool bar is built first because BuildSheet lays it out at the top of PanelMain. This form
// shows the balance box and lets the customer boxes take typing, but has no status panel.
void TFrmPregatheringInput::BuildLayout()
{
    BuildToolBar();
    BuildSheet(PanelMain, ToolBar1, {.BalanceBox = true, .StatusPanel = false, .CustomerTyping = true});
    RopHelp = CreateHelp(this, QStringLiteral("可输出项(报表名称为: 预收款单 )"),
                         {QStringLiteral("删  行: Ctrl+D"), QStringLiteral("插  行: Ctrl+I"),
                          QStringLiteral("保  存: Ctrl+S"), QStringLiteral("预  览: Ctrl+V"),
                          QStringLiteral("打  印: Ctrl+P"), QStringLiteral("退  出: ESC")});
}

void TFrmPregatheringInput::BuildToolBar()
{
    ToolBar1 = new TToolBar(PanelMain);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(ToolBarHeight);
    TBnew = ToolBar1->AddButton(QStringLiteral("TBnew"), QStringLiteral("新  建"));
    btnSaveBill = ToolBar1->AddButton(QStringLiteral("btnSaveBill"), QStringLiteral("保  存"), QStringLiteral("Ctrl+S"));
    btnGd = ToolBar1->AddButton(QStringLiteral("btnGd"), QStringLiteral("调订单"));
    ToolButton6 = ToolBar1->AddButton(QStringLiteral("ToolButton6"), QStringLiteral("重  置"));
    ToolBar1->AddSeparator();
    btnDelete = ToolBar1->AddButton(QStringLiteral("btnDelete"), QStringLiteral("删  行"), QStringLiteral("Ctrl+D"));
    btnInsert = ToolBar1->AddButton(QStringLiteral("btnInsert"), QStringLiteral("插  行"), QStringLiteral("Ctrl+I"));

    ChkTemplate = AddTemplateChoice(ToolBar1);

    ToolBar1->AddSeparator();
    TBpreview = ToolBar1->AddButton(QStringLiteral("TBpreview"), QStringLiteral("预  览"), QStringLiteral("Ctrl+V"));
    TBprint = ToolBar1->AddButton(QStringLiteral("TBprint"), QStringLiteral("打  印"), QStringLiteral("Ctrl+P"));
    // Preview and print stay hidden, yet FormKeyDown still maps Ctrl+V and Ctrl+P to these
    // buttons.
    TBpreview->hide();
    TBprint->hide();
    ToolBar1->AddSeparator();
    ToolButton3 = ToolBar1->AddButton(QStringLiteral("ToolButton3"), QStringLiteral("助  手"));
    btnExit = ToolBar1->AddButton(QStringLiteral("btnExit"), QStringLiteral("退  出 "), QStringLiteral("Esc"));
}

void TFrmPregatheringInput::ConnectHandlers()
{
    // All nine header boxes share one key-down and one key-press handler, which tell the boxes
    // apart by object name.
    for (TFlatEdit *field : {edtbmbm, edtkhbm, edtbmmc, edtkhmc, edtskrq, edtkhzjf, edtdjh, edtdkye, edtbz_}) {
        TKeyHooks *hooks = TKeyHooks::Of(field);
        hooks->SetOnKeyDown([this](QWidget *sender, int &key, Qt::KeyboardModifiers) { HeadKeyDown(sender, key); });
        hooks->SetOnKeyPress([this](QWidget *sender, QChar &key) { HeadKeyPress(sender, key); });
    }
    // Only these three boxes get the focus filter, so only entering or leaving them runs
    // HeadRefresh.
    for (TFlatEdit *field : {edtkhbm, edtkhzjf, edtbz_})
        field->installEventFilter(this);
    // A tool button takes no focus, so a lookup list stays open under a click: the click ends it
    // first, so that no choice made later lands in the bill the button changed.
    ConnectClicks<TFrmPregatheringInput>(
        {
            {TBnew, &TFrmPregatheringInput::TBnewClick},
            {btnSaveBill, &TFrmPregatheringInput::btnSaveBillClick},
            {btnGd, &TFrmPregatheringInput::btnGdClick},
            {ToolButton6, &TFrmPregatheringInput::ToolButton6Click},
            {btnDelete, &TFrmPregatheringInput::btnDeleteClick},
            {btnInsert, &TFrmPregatheringInput::btnInsertClick},
            {TBpreview, &TFrmPregatheringInput::TBpreviewClick},
            {TBprint, &TFrmPregatheringInput::TBprintClick},
            {ToolButton3, &TFrmPregatheringInput::ToolButton3Click},
            {btnExit, &TFrmPregatheringInput::btnExitClick},
        },
        [this] { m_service->CancelLookup(); });
}

// m_service is made first because both grid editors hold a reference to it. If CreateBill throws,
// Win::Guarded reports failure and CloseAtShow is set, just as when CreateBill returns false.
void TFrmPregatheringInput::FormCreate()
{
    CloseAtShow = false;
    m_service = std::make_unique<TZorvaClass>(HostService, Handle());
    m_itemGrid = std::make_unique<TItemGridEditor>(*sgdInputys, m_items, *m_service, PanelMain, Handle());
    m_paymentGrid = std::make_unique<TPaymentGridEditor>(*sgdinputsk, m_payments, *m_service, PanelMain, Handle(),
                                                         [this](TPaymentRecord &line) { StampPayment(line); });
    m_print = std::make_unique<TBillPrintPath>(Handle(), ChkTemplate, m_host, m_items, m_payments);
    ConnectHandlers();
    m_activation = std::make_unique<TFormActivation>(*this, [this] { FormActivate(); });
    if (!Win::Guarded([this] { CloseAtShow = !CreateBill(); }))
        CloseAtShow = true;
}

bool TFrmPregatheringInput::CreateBill()
{
    // Both helpers return false, so each failed step below ends CreateBill with one return
    // statement.
    const auto error = [this](const QString &text) {
        Win::MessageBox(Handle(), text, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return false;
    };
    const auto hostError = [this](const QVariant &messages) {
        QString text;
        ShowHostError(Handle(), messages, QString(), text);
        return false;
    };

    m_info.OperatorCode = HostOperatorCode;
    QString errorText;
    // On failure errorText carries the reason shown; m_info then stays as the service left it and
    // the form closes at show.
    if (!m_service->ReadSysParams(m_info, InputFormSelectors, errorText))
        return error(errorText);
    edtskrq->setText(ShownDate(m_info.CurDate));
    edtzdrmc_->setText(m_info.OperatorName);
    edtbmbm->setText(m_info.dybm);

    // The department name is optional: if the host call fails, the data will not parse or the set
    // is empty, edtbmmc stays empty and creation goes on.
    QVariant department = m_info.dybm;
    edtbmmc->clear();
    if (m_host.GetDepartment(department)) {
        TDataSet departments;
        if (departments.SetData(department.toByteArray()) && !departments.IsEmpty()) {
            if (const std::optional<TField> name = departments.FindField(QStringLiteral("f_bmmc")))
                edtbmmc->setText(name->AsString());
        }
    }

    // The code is written into row 1 first and read back from that cell for the query, so the grid
    // and the query agree on the item.
    sgdInputys->SetCells(TItemGridEditor::CodeCol, 1, FirstItemCode);
    QVariant data;
    if (!m_host.QuerySql(QStringLiteral("select * from tbsfxmda where f_sfxmbm='%1'")
                             .arg(sgdInputys->Cells(TItemGridEditor::CodeCol, 1)),
                         data))
        return hostError(data);
    TDataSet firstItem;
    const std::optional<TField> code =
        firstItem.SetData(data.toByteArray()) ? firstItem.FindField(QStringLiteral("f_sfxmbm")) : std::nullopt;
    // A row whose f_sfxmbm differs from "0001" counts as missing, as does an empty result or one
    // with no such field.
    if (firstItem.IsEmpty() || !code || code->AsString() != FirstItemCode)
        return error(QStringLiteral("在收付项目档案中没有编码为0001的收付项目，请设置!"));
    m_firstItemName = firstItem.FieldByName(QStringLiteral("f_sfxmmc")).AsString();
    sgdInputys->SetCells(TItemGridEditor::NameCol, 1, m_firstItemName);
    TPaymentRecord first;
    first.f_sfxmbm = FirstItemCode;
    first.f_sfxmmc = m_firstItemName;
    // This record is the bill's only line for now; LookupCustomer treats more than one item line
    // as data already entered.
    m_items.Add(first);

    QVariant templateError;
    if (!m_print->LoadTemplates(lblBillTitle->text(), templateError))
        return hostError(templateError);

    // BillQuery with 0 fetches the next number for the year and month; on failure the number
    // variant holds the host messages, which go to hostError.
    QVariant number;
    QVariant month = m_info.CurYearMonth;
    if (!m_host.BillQuery(0, number, month))
        return hostError(number);
    edtdjh->setText(number.toString());
    return true;
}

// The layout is activated first so that PanelMain's children have their geometry before the stored
// splitter and column widths are applied. Footer sums are switched on only after the columns are
// loaded, and focus starts in the customer code.
void TFrmPregatheringInput::FormShow()
{
    const QString folder = SettingsFolder();
    PanelMain->layout()->activate();
    TBillFormSettings::RestoreSheet(*this, *m_print);

    const TGridColumnLayout layout(TBillFormSettings::FileName, objectName(), folder);
    layout.Load(*sgdInputys);
    layout.Load(*sgdinputsk);

    m_itemGrid->SwitchOnFooterSum();
    m_paymentGrid->SwitchOnFooterSum();
    PanelMainResize();
    edtkhbm->setFocus();
}

// Nothing happens when creation failed, before the first show, or once the form is closing.
// Otherwise every call replaces whatever bill is on the sheet with a new one.
void TFrmPregatheringInput::FormActivate()
{
    if (CloseAtShow || !Shown() || m_closed)
        return;
    StartNewBill();
}

void TFrmPregatheringInput::StartNewBill()
{
    // A lookup still open would deliver its choice into the new bill, so it is cancelled before
    // anything else.
    m_service->CancelLookup();
    QVariant number;
    QVariant month = m_info.CurYearMonth;
    // The number is fetched before anything is cleared: on a host error the sheet keeps its
    // contents and the form is marked to close.
    if (!m_host.BillQuery(0, number, month)) {
        QString text;
        ShowHostError(Handle(), number, QString(), text);
        CloseAtShow = true;
        return;
    }
    edtdjh->setText(number.toString());
    m_itemGrid->StartBill(FirstItemCode, m_firstItemName);
    m_paymentGrid->Clear();
    sgdinputsk->FocusCell(TPaymentGridEditor::MethodCol, 1);
    for (TFlatEdit *field : {edtkhbm, edtkhmc, edtkhzjf, edtdkye, edtbz_})
        field->clear();
    // m_customer is emptied with the boxes; otherwise the next HeadRefresh would write the old
    // customer back.
    m_customer.Code.clear();
    m_customer.Name.clear();
    m_customer.Mnemonic.clear();
    m_itemGrid->RecalcFooter();
    m_paymentGrid->RecalcFooter();
    edtkhbm->setFocus();
}

// Enter in a customer box opens the lookup, in mode 0 for the code, 1 for the name and 2 for the
// mnemonic. Enter in the remark goes to the item grid, and in any other box it goes to the
// customer code. Up and Down walk the chain below by lowercase object name. Down in edtdjh (index
// 3) focuses edtkhbm (index 4). Up in edtbmbm gives index -1, so the key is swallowed and focus
// stays. Down in edtbz_ reaches sgdInputys.
void TFrmPregatheringInput::HeadKeyDown(QWidget *sender, int &key)
{
    const QString name = sender->objectName().toLower();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (name == QLatin1String("edtkhbm"))
            LookupCustomer(edtkhbm, 0);
        else if (name == QLatin1String("edtkhmc"))
            LookupCustomer(edtkhmc, 1);
        else if (name == QLatin1String("edtkhzjf"))
            LookupCustomer(edtkhzjf, 2);
        else if (name == QLatin1String("edtbz_")) {
            sgdInputys->setFocus();
            // Row 1 already holds the 0001 line that every new bill starts with, so typing goes on
            // in row 2.
            sgdInputys->FocusCell(TItemGridEditor::CodeCol, 2);
            sgdInputys->ShowInplaceEdit();
        } else {
            edtkhbm->setFocus();
        }
        return;
    }
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return;
    const QList<QWidget *> chain{edtbmbm, edtbmmc, edtskrq, edtdjh, edtkhbm, edtkhmc, edtkhzjf, edtdkye, edtbz_, sgdInputys};
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (chain.at(i)->objectName().toLower() == name)
            at = i;
    }
    if (at < 0)
        return;
    const qsizetype next = at + (key == Qt::Key_Down ? 1 : -1);
    key = 0;
    if (next >= 0 && next < chain.size())
        chain.at(next)->setFocus();
}

void TFrmPregatheringInput::HeadKeyPress(QWidget *sender, QChar &key)
{
    // A carriage return is dropped so it never reaches the box as a character.
    if (key == u'\r') {
        key = QChar();
        return;
    }
    // The customer code box takes only digits and backspace; for example 'A' is turned into a null
    // character and so dropped.
    if (sender->objectName().toLower() == QLatin1String("edtkhbm") && key != u'\b'
        && !(key >= u'0' && key <= u'9'))
        key = QChar();
}

// Does nothing before m_service exists. Once the bill has a second item line or any payment line,
// the customer can no longer change.
void TFrmPregatheringInput::LookupCustomer(TFlatEdit *field, quint8 mode)
{
    if (!m_service)
        return;
    if (m_items.Count() > 1 || m_payments.Count() > 0) {
        Win::MessageBox(Handle(), QStringLiteral("已经有数据不能修改客户!"), QStringLiteral("警告"),
                        Win::MB_OK | Win::MB_ICONWARNING);
        return;
    }
    // Under the field; the code's list keeps clear of the name's row.
    const TFlatEdit *row = field == edtkhbm ? edtkhmc : field;
    const int left = field->mapTo(PanelMain, QPoint(0, 0)).x();
    const int top = row->mapTo(PanelMain, QPoint(0, 0)).y() + row->height();
    // The customer is open while the clerk chooses; the choice arrives before the focus moves on
    // to the remark, whose refresh shows it.
    m_customer.Code.clear();
    m_customer.Name.clear();
    m_customer.Mnemonic.clear();
    m_service->LookupManufacturer(mode, PanelMain, edtbz_, field, field->text(), this,
                                  [this](const TManufacturerInfo &chosen) { m_customer = chosen; }, clWhite, 0, 0,
                                  top, left);
}

// m_refreshing keeps nested calls out while this one runs, and the scope guard clears it on every
// return. An empty customer code only empties the three boxes and skips the balance query.
void TFrmPregatheringInput::HeadRefresh()
{
    if (m_refreshing || m_closed)
        return;
    m_refreshing = true;
    const auto done = qScopeGuard([this] { m_refreshing = false; });
    edtkhbm->setText(m_customer.Code);
    edtkhmc->setText(m_customer.Name);
    edtkhzjf->setText(m_customer.Mnemonic);
    if (m_customer.Code.isEmpty())
        return;
    QVariant balance;
    // BillQuery 9 takes the year and month, department code and customer code joined by tabs, and
    // returns the customer's balance.
    QVariant params = m_info.CurYearMonth + u'\t' + m_info.dybm + u'\t' + m_customer.Code;
    if (!m_host.BillQuery(9, balance, params)) {
        QString text;
        ShowHostError(Handle(), balance, QString(), text);
        // On a host error the customer is dropped entirely, so no bill is saved with a customer
        // whose balance could not be read.
        m_customer = TManufacturerInfo();
        for (TFlatEdit *field : {edtkhbm, edtkhmc, edtkhzjf, edtdkye})
            field->clear();
        return;
    }
    // The balance is shown only: written into the first line's amount it would be printed as
    // what the customer pays for that item.
    edtdkye->setText(FormatFloat(QStringLiteral("0.00"), balance.toDouble()));
    // The balance is formatted to two decimals.
    m_itemGrid->RecalcFooter();
}

bool TFrmPregatheringInput::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && (watched == edtkhbm || watched == edtkhzjf || watched == edtbz_)) {
        // Focus that comes and goes with the whole window (a box, another application) is no
        // entering or leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a message box or popup and regained from it does not count, so an error
        // box raised by HeadRefresh does not start it again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Win::Guarded([this] { HeadRefresh(); });
    }
    return TFrmBase::eventFilter(watched, event);
}

// Each entry clicks its button when the key and the Ctrl state match: Ctrl+D, I, P, S, V, or
// Escape without Ctrl.
void TFrmPregatheringInput::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The lookup list has the keys while it is open.
    if (!m_service || m_service->IsLookupOpen())
        return;
    using TCtrl = TShortcutKeys::TCtrl;
    TShortcutKeys::Click(key, shift,
                         {{Qt::Key_D, TCtrl::With, btnDelete},
                          {Qt::Key_I, TCtrl::With, btnInsert},
                          {Qt::Key_P, TCtrl::With, TBprint},
                          {Qt::Key_S, TCtrl::With, btnSaveBill},
                          {Qt::Key_V, TCtrl::With, TBpreview},
                          {Qt::Key_Escape, TCtrl::Without, btnExit}});
}

void TFrmPregatheringInput::PanelMainResize()
{
    ArrangeHeader();
}

void TFrmPregatheringInput::TBnewClick()
{
    StartNewBill();
}

// The extra focus call matters when StartNewBill returns early on a host error, because it then
// skips its own setFocus.
void TFrmPregatheringInput::ToolButton6Click()
{
    StartNewBill();
    edtkhbm->setFocus();
}

// BillDate comes from m_info.CurDate, not from the shown edtskrq text. MakerCode comes from
// HostOperatorCode, and OperatorCode from m_info, which CreateBill filled from that same value.
// Save gives the stored bill's number, or nothing when the bill was not saved.
void TFrmPregatheringInput::btnSaveBillClick()
{
    if (!m_itemGrid)
        return;
    TBillEntryHeader header;
    header.DeptCode = edtbmbm->text();
    header.DeptName = edtbmmc->text();
    header.BillDate = m_info.CurDate;
    header.BillNumber = edtdjh->text();
    header.CustomerCode = edtkhbm->text();
    header.CustomerName = edtkhmc->text();
    header.CustomerMnemonic = edtkhzjf->text();
    header.Remark = edtbz_->text();
    header.MakerCode = HostOperatorCode;
    header.MakerName = m_info.OperatorName;
    header.OperatorCode = m_info.OperatorCode;
    header.OperatorName = m_info.OperatorName;
    // The form may be closed, or even freed, while a question of the save is up.
    const QPointer<TFrmPregatheringInput> self(this);
    const std::optional<QString> number =
        TBillEntrySave(*m_itemGrid, *m_paymentGrid, m_host, Handle()).Save(header);
    if (!number || !self || m_closed)
        return;
    // The saved number is what SavedBillHeader, and so preview and print, use from now on.
    m_lastSavedNumber = *number;
    const int print = Win::MessageBox(Handle(), QStringLiteral("是否打印该单据？"), QStringLiteral("提问"),
                                      Win::MB_YESNO | Win::MB_ICONQUESTION);
    if (!self || m_closed)
        return;
    // A failed print after a save is no reason to keep the clerk from the next bill.
    if (print == Win::IDYES)
        m_print->PrintQuietly(SavedBillHeader());
    if (self && !m_closed)
        StartNewBill();
}

// The picker is made on first use and kept for later pulls. Orders already on the bill's item
// lines are passed along with the customer, department and month.
void TFrmPregatheringInput::btnGdClick()
{
    if (!m_itemGrid)
        return;
    if (!m_orderPull)
        m_orderPull = std::make_unique<TOrderPull>(m_host, this, Handle());
    TOrderPullRequest request;
    request.CustomerCode = edtkhbm->text();
    request.CustomerName = edtkhmc->text();
    request.DepartmentCode = m_info.dybm;
    request.DepartmentName = edtbmmc->text();
    request.YearMonth = m_info.CurYearMonth;
    for (int k = 0; k < m_items.Count(); ++k) {
        if (!m_items.Items(k).f_ddh.isEmpty())
            request.OrdersOnBill << m_items.Items(k).f_ddh;
    }
    // The picker is modal: the form may be closed, or even freed, before it returns.
    const QPointer<TFrmPregatheringInput> self(this);
    const std::optional<TOrderPullChoice> choice = m_orderPull->Run(request);
    if (self && !m_closed && choice)
        ApplyPulledOrders(*choice);
}

// The pulled orders replace the bill's lines. Each order becomes one item line under the chosen
// item, and a single payment line in the chosen pay mode carries the item footer's sum. For
// example, orders of 100.00 and 50.50 give two item lines and one payment of 150.50.
void TFrmPregatheringInput::ApplyPulledOrders(const TOrderPullChoice &choice)
{
    m_itemGrid->Clear();
    // Rows 1 to RowCount-2 are the payment grid's line rows; row 0 and the footer row stay.
    sgdinputsk->ClearRows(1, sgdinputsk->RowCount() - 2);
    m_payments.Clear();
    for (const TPulledOrder &order : choice.Orders) {
        TPaymentRecord line;
        line.f_sfxmbm = choice.ItemCode;
        line.f_sfxmmc = choice.ItemName;
        line.f_ddh = order.OrderNo;
        // The line keeps the amount its row shows, as a line left by the clerk does.
        line.f_sfje = TryStrToFloat(order.AmountText).value_or(0);
        m_itemGrid->AppendLine(line, {choice.ItemCode, choice.ItemName, order.AmountText, order.OrderNo});
    }
    m_itemGrid->RecalcFooter();

    TPaymentRecord payment;
    payment.f_zffsbm = choice.PayModeCode;
    payment.f_zffsmc = choice.PayModeName;
    payment.f_czrbm = m_info.OperatorCode;
    payment.f_czrmc = m_info.OperatorName;
    // Only the first 14 characters of the current date-time are kept as the payment time.
    payment.f_czsj = m_info.CurDateTime.left(14);
    payment.f_zfje = sgdInputys->FooterValue(TItemGridEditor::AmountColumn);
    m_paymentGrid->AppendLine(payment, {payment.f_zffsmc, sgdInputys->FooterText(TItemGridEditor::AmountColumn),
                                        QString(), payment.f_czrmc, payment.f_czsj});
    m_paymentGrid->RecalcFooter();
    // The cursors go back to the first row: the rows they stood on may be gone.
    sgdInputys->FocusCell(TItemGridEditor::CodeCol, 1);
    sgdinputsk->FocusCell(TPaymentGridEditor::MethodCol, 1);
}

// Acts on whichever grid has focus; with neither focused the click does nothing. A tool button
// takes no focus, so the grid keeps it through the click.
void TFrmPregatheringInput::btnDeleteClick()
{
    if (sgdInputys->Focused() && m_itemGrid)
        m_itemGrid->DeleteRow();
    else if (sgdinputsk->Focused() && m_paymentGrid)
        m_paymentGrid->DeleteRow();
}

void TFrmPregatheringInput::btnInsertClick()
{
    if (sgdInputys->Focused() && m_itemGrid)
        m_itemGrid->InsertRow();
    else if (sgdinputsk->Focused() && m_paymentGrid)
        m_paymentGrid->InsertRow();
}

void TFrmPregatheringInput::TBpreviewClick()
{
    PrintBill(false);
}

void TFrmPregatheringInput::TBprintClick()
{
    PrintBill(true);
}

void TFrmPregatheringInput::PrintBill(bool print)
{
    // The header is the boxes as shown now, with the last saved number; before any save that
    // number is empty.
    m_print->PrintBill(print, SavedBillHeader());
}

TBillPrintHeader TFrmPregatheringInput::SavedBillHeader() const
{
    return PrintHeader(m_lastSavedNumber, m_info.OperatorCode, m_info.OperatorName);
}

void TFrmPregatheringInput::ToolButton3Click()
{
    RopHelp->Popup();
}

void TFrmPregatheringInput::btnExitClick()
{
    close();
}

// The payment editor calls this for a line it stamps, with HostOperatorCode and the operator name
// read at creation.
void TFrmPregatheringInput::StampPayment(TPaymentRecord &line) const
{
    TPaymentGridEditor::StampOperator(line, HostOperatorCode, m_info.OperatorName, m_host, Handle());
}

// m_closed makes a second call return at once and stops handlers that are still running. The
// activation hook goes first, so no new bill starts while the form closes, and any open lookup is
// cancelled.
void TFrmPregatheringInput::FormClose(TCloseAction &)
{
    if (m_closed)
        return;
    m_closed = true;
    m_activation.reset();
    m_service->CancelLookup();
    // A form that closed at once never read the settings, so it keeps the clerk's ones.
    if (Shown()) {
        const QString folder = SettingsFolder();
        TBillFormSettings::SaveSheet(*this, *m_print);
        const TGridColumnLayout layout(TBillFormSettings::FileName, objectName(), folder);
        layout.Save(*sgdInputys);
        layout.Save(*sgdinputsk);
    }
    // The service object, the grid editors and the picker go with the form, once no handler of
    // it is running any more (the base close frees it later).
}
