/*
 * Form for modifying receipt bills ("预收款单修改") that were made today, are still unconfirmed (f_Trbz
 * '0') and belong to the work department, read from the month table tb<yyyymm>_Yskmxzb. FormCreate
 * builds the shared service object, the two grid editors, the stored-bill loader and the print
 * path; CreateForm then reads the system parameters, loads the templates and shows the last
 * modifiable bill. Navigation, the bill-number box and saving all go through LoadBill and keep
 * m_currentBill as the bill on show. Every handler that opens a modal box checks StillOpen
 * afterwards, because the form may close while the box is up.
 */
#include "TFrmprepgatheringModify.h"

#include "TBillPrintPath.h"
#include "TStoredBillLoader.h"

#include "module/bill/TBillEntrySave.h"
#include "module/bill/TBillFormSettings.h"
#include "module/bill/TItemGridEditor.h"
#include "module/bill/TOrderPull.h"
#include "module/bill/TPaymentGridEditor.h"
#include "module/common/FlatDialog.h"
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
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TToolBar.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"

#include <QLayout>
#include <QPointer>

#include <optional>

namespace {

constexpr int ToolBarHeight = 44;

// Values of f_Flag: "1" for lines read from the stored bill, "0" for lines added on this form.
const QString StoredLine = QStringLiteral("1");
const QString NewLine = QStringLiteral("0");

// The bill headers of month m that can be modified: made on date d, unconfirmed, of department
// b. Every text is written as an SQL literal.
QString ModifiableBills(const QString &pick, const QString &m, const QString &d, const QString &b)
{
    // IsNull turns an empty selection into '0', which IsBillNumber rejects. Each fragment ends in
    // a space so that callers can append further And clauses.
    return QStringLiteral("Select IsNull(") + pick + QStringLiteral("(f_djh),'0') f_djh From tb") + m +
           QStringLiteral("_Yskmxzb ") + QStringLiteral("Where f_Zdrq = '") + SqlLiteralText(d) +
           QStringLiteral("' And f_Trbz = '0' ") + QStringLiteral("And f_Bmbm = '") + SqlLiteralText(b) +
           QStringLiteral("' ");
}

bool IsBillNumber(const QString &value)
{
    // Rejects the '0' that ModifiableBills yields when no bill matches, as well as any non-numeric
    // text.
    return IsIntegerText(value) && value.trimmed().toLongLong() != 0;
}

} // namespace

TFrmprepgatheringModify::TFrmprepgatheringModify(QWidget *owner) : TFrmBase(owner), m_host(HostService)
{
    setObjectName(QStringLiteral("FrmprepgatheringModify"));
    setWindowTitle(QStringLiteral("预收款单修改"));
    // The controls are built before FormCreate, which hands the grids and edits to the editors.
    BuildLayout();
    FormCreate();
}

TFrmprepgatheringModify::~TFrmprepgatheringModify() = default;

void TFrmprepgatheringModify::BuildLayout()
{
    ToolBar1 = new TToolBar(PanelMain);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(ToolBarHeight);
    ToolButton4 = ToolBar1->AddButton(QStringLiteral("ToolButton4"), QStringLiteral("调订单"));
    btnSave = ToolBar1->AddButton(QStringLiteral("btnSave"), QStringLiteral("保  存"));
    btnFirst = ToolBar1->AddButton(QStringLiteral("btnFirst"), QStringLiteral("首 张"));
    btnprev = ToolBar1->AddButton(QStringLiteral("btnprev"), QStringLiteral("前一张"));
    btnnext = ToolBar1->AddButton(QStringLiteral("btnnext"), QStringLiteral("后一张"));
    btnlast = ToolBar1->AddButton(QStringLiteral("btnlast"), QStringLiteral("末 张"));
    btnbillno = ToolBar1->AddButton(QStringLiteral("btnbillno"), QStringLiteral("单据号"));
    ToolBar1->AddSeparator();
    ChkTemplate = AddTemplateChoice(ToolBar1);
    TBpreview = ToolBar1->AddButton(QStringLiteral("TBpreview"), QStringLiteral("预  览"));
    TBprint = ToolBar1->AddButton(QStringLiteral("TBprint"), QStringLiteral("打  印"));
    ToolButton3 = ToolBar1->AddButton(QStringLiteral("ToolButton3"), QStringLiteral("助  手"));
    btnExit = ToolBar1->AddButton(QStringLiteral("btnExit"), QStringLiteral("退  出"));

    BuildSheet(PanelMain, ToolBar1, {.BalanceBox = true, .StatusPanel = false, .CustomerTyping = true});
    RopHelp = CreateHelp(this, QStringLiteral("可输出项(报表名称为: 预收款单 )"),
                         {QStringLiteral("插  行: Ctrl+I"), QStringLiteral("删  行: Ctrl+D"),
                          QStringLiteral("保  存: Ctrl+S"), QStringLiteral("预  览: Ctrl+V"),
                          QStringLiteral("打  印: Ctrl+P"), QStringLiteral("退  出: ESc")});
}

void TFrmprepgatheringModify::ConnectHandlers()
{
    // A tool button takes no focus, so a lookup list stays open under a click: the click ends it
    // first, so that no choice made later lands in a bill the button changed.
    ConnectClicks<TFrmprepgatheringModify>(
        {
            {ToolButton4, &TFrmprepgatheringModify::ToolButton4Click},
            {btnSave, &TFrmprepgatheringModify::btnSaveClick},
            {btnFirst, &TFrmprepgatheringModify::btnFirstClick},
            {btnprev, &TFrmprepgatheringModify::btnprevClick},
            {btnnext, &TFrmprepgatheringModify::btnnextClick},
            {btnlast, &TFrmprepgatheringModify::btnlastClick},
            {btnbillno, &TFrmprepgatheringModify::btnbillnoClick},
            {TBpreview, &TFrmprepgatheringModify::TBpreviewClick},
            {TBprint, &TFrmprepgatheringModify::TBprintClick},
            {ToolButton3, &TFrmprepgatheringModify::ToolButton3Click},
            {btnExit, &TFrmprepgatheringModify::btnExitClick},
        },
        [this] { m_service->CancelLookup(); });
}

void TFrmprepgatheringModify::FormCreate()
{
    CloseAtShow = false;
    // Created first: the grid editors keep a reference to it, and the click hook that
    // ConnectHandlers installs cancels its lookup.
    m_service = std::make_unique<TZorvaClass>(HostService, Handle());
    m_itemGrid = std::make_unique<TItemGridEditor>(*sgdInputys, m_items, *m_service, PanelMain, Handle(),
                                                   TItemGridEditor::TTyping::Off);
    m_paymentGrid = std::make_unique<TPaymentGridEditor>(*sgdinputsk, m_payments, *m_service, PanelMain, Handle(),
                                                         [this](TPaymentRecord &line) { StampPayment(line); });
    // From here on, payment lines flagged "1" cannot be edited; StampPayment flags every line it
    // stamps "0".
    m_paymentGrid->LockStoredLines();
    m_loader = std::make_unique<TStoredBillLoader>(this, m_host, *this, m_items, m_payments,
                                                   TStoredBillLoaderOptions{StoredLine, {edtkhbm, edtkhmc, edtkhzjf, edtbz_}});
    m_print = std::make_unique<TBillPrintPath>(Handle(), ChkTemplate, m_host, m_items, m_payments);
    ConnectHandlers();
    // The form is marked to close when shown if CreateForm returns false or if Guarded reports a
    // failure.
    if (!Win::Guarded([this] { CloseAtShow = !CreateForm(); }))
        CloseAtShow = true;
}

bool TFrmprepgatheringModify::CreateForm()
{
    m_info.OperatorCode = HostOperatorCode;
    QString errorText;
    if (!m_service->ReadSysParams(m_info, ModifyFormSelectors, errorText)) {
        Win::MessageBox(Handle(), errorText, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return false;
    }
    // The department, month and table month set here feed every query the form makes.
    m_workDepartment = m_info.dybm;
    m_workMonth = m_info.CurYearMonth;
    // The first six characters of CurDate give the yyyymm in the month table's name.
    m_tableMonth = m_info.CurDate.left(6);
    QVariant templateError;
    if (!m_print->LoadTemplates(lblBillTitle->text(), templateError)) {
        QString text;
        ShowHostError(Handle(), templateError, QString(), text);
        return false;
    }
    // Without a department no bill can be looked up, so an empty sheet is shown instead.
    if (!m_workDepartment.isEmpty())
        btnlastClick();
    else
        ClearBill();
    return true;
}

void TFrmprepgatheringModify::FormShow()
{
    // Makes the layout place the controls now, so that the restored sheet settings and the header
    // placement work on their actual sizes.
    PanelMain->layout()->activate();
    TBillFormSettings::RestoreSheet(*this, *m_print);
    SwitchOnFooterSums();
    // Placed once; the title is not followed when the panel is resized.
    ArrangeHeader();
}

void TFrmprepgatheringModify::FormClose(TCloseAction &)
{
    // A second close does nothing.
    if (m_closed)
        return;
    m_closed = true;
    // Closes an open lookup list so that no choice arrives after the form has gone.
    m_service->CancelLookup();
    // The settings are only read. The service object, the grid editors and the picker go with
    // the form, once no handler of it is running any more (the base close frees it later).
}

bool TFrmprepgatheringModify::LoadBill(const QString &bill, const QString &department)
{
    return m_loader->LoadBill(m_workMonth, bill, department);
}

void TFrmprepgatheringModify::ClearBill()
{
    m_loader->ClearBill();
}

void TFrmprepgatheringModify::Navigate(TStep step)
{
    // First and Next look for the smallest matching number; Previous and Last look for the
    // largest. Previous and Next also bound the search by the current bill, compared as text.
    // Example: with bills 0000000003, 0000000007 and 0000000009 and 0000000007 on show, Next finds
    // 0000000009 and Previous finds 0000000003.
    const bool forwards = step == TStep::Next || step == TStep::First;
    QString sql = ModifiableBills(forwards ? QStringLiteral("Min") : QStringLiteral("Max"), m_tableMonth,
                                  m_info.CurDate, m_workDepartment);
    if (step == TStep::Previous)
        sql += QStringLiteral("And f_Djh < '") + SqlLiteralText(m_currentBill) + QStringLiteral("' ");
    else if (step == TStep::Next)
        sql += QStringLiteral("And f_Djh > '") + SqlLiteralText(m_currentBill) + QStringLiteral("' ");
    std::optional<TDataSet> rows = Query(sql);
    if (!rows)
        return;
    // An empty result and the '0' from IsNull both fall through to the message below.
    const QString value = rows->IsEmpty() ? QString() : rows->FieldByName(QStringLiteral("f_djh")).AsString().trimmed();
    if (IsBillNumber(value)) {
        // m_currentBill moves only when the load succeeds, so a failed load leaves the old number
        // in place for later steps.
        if (LoadBill(value, m_workDepartment))
            m_currentBill = value;
        return;
    }
    const bool ends = step == TStep::First || step == TStep::Last;
    const QString none = ends ? QStringLiteral("没有可供修改的单据!")
                              : step == TStep::Previous ? QStringLiteral("已是首张单据!") : QStringLiteral("已是末张单据!");
    // Stops here if the form closed while the box was up.
    if (!Tell(none))
        return;
    // At First or Last no bill qualifies, so the sheet is emptied. At Previous or Next, the bill
    // on show is loaded again.
    if (ends)
        ClearBill();
    else
        ReloadCurrentBill();
}

std::optional<TDataSet> TFrmprepgatheringModify::Query(const QString &sql)
{
    QVariant data;
    // A failed query and an unreadable packet both show the host's error and empty the sheet;
    // callers stop when they get nullopt.
    if (m_host.QuerySql(sql, data)) {
        if (Result<TDataSet> rows = TDataSet::FromPacket(data.toByteArray()))
            return std::move(*rows);
    }
    QString text;
    ShowHostError(Handle(), data, QString(), text);
    ClearBill();
    return std::nullopt;
}

void TFrmprepgatheringModify::ReloadCurrentBill()
{
    // Without a bill on show there is nothing to load again.
    if (!m_currentBill.isEmpty())
        LoadBill(m_currentBill, m_workDepartment);
}

bool TFrmprepgatheringModify::Tell(const QString &text)
{
    // The box is modal, so the form may be closed or even freed before it returns; the guarded
    // pointer tells the two apart.
    const QPointer<TFrmprepgatheringModify> self(this);
    Win::MessageBox(Handle(), text, QStringLiteral("提示"), Win::MB_OK | Win::MB_ICONINFORMATION);
    return StillOpen(self);
}

bool TFrmprepgatheringModify::StillOpen(const QPointer<TFrmprepgatheringModify> &self)
{
    // self is null when the form was freed, and m_closed is set when it was closed but still
    // exists.
    return self && !self->m_closed;
}

void TFrmprepgatheringModify::btnFirstClick()
{
    Navigate(TStep::First);
}

void TFrmprepgatheringModify::btnprevClick()
{
    Navigate(TStep::Previous);
}

void TFrmprepgatheringModify::btnnextClick()
{
    Navigate(TStep::Next);
}

void TFrmprepgatheringModify::btnlastClick()
{
    Navigate(TStep::Last);
}

void TFrmprepgatheringModify::btnbillnoClick()
{
    QString answer;
    // The box is modal: the form may be closed, or even freed, before it returns.
    const QPointer<TFrmprepgatheringModify> self(this);
    FlatInputBox(QStringLiteral("输入"), QStringLiteral("请输入收款单号:"), m_currentBill, answer, this);
    if (!StillOpen(self))
        return;
    // Integer text is run through PadNumber with width 10 before the comparison and the query.
    if (IsIntegerText(answer))
        answer = PadNumber(10, true, answer.trimmed().toLongLong());
    // An empty answer, or the number of the bill already on show, changes nothing.
    if (answer.trimmed().isEmpty() || answer == m_currentBill)
        return;
    // This query matches only on number and work department. Date and state are tested one at a
    // time below, so the clerk learns which rule refused the bill.
    const QString sql = QStringLiteral("Select f_djh,f_zdrq,f_trbz From tb") + m_tableMonth + QStringLiteral("_Yskmxzb ") +
                        QStringLiteral("Where f_djh = '") + SqlLiteralText(answer) + QStringLiteral("' ") +
                        QStringLiteral("And f_bmbm = '") + SqlLiteralText(m_workDepartment) + QStringLiteral("' ");
    std::optional<TDataSet> rows = Query(sql);
    if (!rows)
        return;
    // After a refusal, the shown bill is loaded again if the form is still open.
    const auto refuse = [this](const QString &text) {
        if (Tell(text))
            ReloadCurrentBill();
    };
    if (rows->IsEmpty())
        return refuse(QStringLiteral("当月没有该单据!"));
    rows->First();
    if (rows->FieldByName(QStringLiteral("f_zdrq")).AsString().trimmed() != m_info.CurDate)
        return refuse(QStringLiteral("该单据制单日期不在当天,不可修改!"));
    if (rows->FieldByName(QStringLiteral("f_trbz")).AsString().trimmed() != QLatin1String("0"))
        return refuse(QStringLiteral("该单据不是未确认状态,不可修改!"));
    const QString number = rows->FieldByName(QStringLiteral("f_djh")).AsString().trimmed();
    // The number is taken as stored and must still pass IsBillNumber before it is loaded.
    if (IsBillNumber(number) && LoadBill(number, m_workDepartment))
        m_currentBill = number;
}

void TFrmprepgatheringModify::btnSaveClick()
{
    TBillEntryHeader header;
    header.DeptCode = edtbmbm->text();
    header.DeptName = edtbmmc->text();
    // The bill date is always today's, and the maker and the operator are both the current
    // operator.
    header.BillDate = m_info.CurDate;
    header.BillNumber = edtdjh->text();
    header.CustomerCode = edtkhbm->text();
    header.CustomerName = edtkhmc->text();
    header.CustomerMnemonic = edtkhzjf->text();
    header.Remark = edtbz_->text();
    header.MakerCode = HostOperatorCode;
    header.MakerName = m_info.OperatorName;
    header.OperatorCode = HostOperatorCode;
    header.OperatorName = m_info.OperatorName;
    const QPointer<TFrmprepgatheringModify> self(this);
    const std::optional<QString> saved =
        TBillEntrySave(*m_itemGrid, *m_paymentGrid, m_host, Handle(), TBillEntrySave::TKind::Modified).Save(header);
    // Nothing further happens when the save fails or the form closed during it.
    if (!saved || !StillOpen(self))
        return;
    const int print = Win::MessageBox(Handle(), QStringLiteral("是否打印该单据？"), QStringLiteral("提问"),
                                      Win::MB_YESNO | Win::MB_ICONQUESTION);
    if (!StillOpen(self))
        return;
    // Prints while the edits still show the saved bill, before the sheet moves on; a failed print
    // stays silent.
    if (print == Win::IDYES)
        m_print->PrintQuietly(ShownBillHeader());
    // After a save, the sheet moves to the last modifiable bill, which need not be the one just
    // saved.
    if (StillOpen(self))
        btnlastClick();
}

void TFrmprepgatheringModify::ToolButton4Click()
{
    // Created on first use and kept for the rest of the form's life.
    if (!m_orderPull)
        m_orderPull = std::make_unique<TOrderPull>(m_host, this, Handle());
    TOrderPullRequest request;
    request.CustomerCode = edtkhbm->text();
    request.CustomerName = edtkhmc->text();
    request.DepartmentCode = m_workDepartment;
    request.DepartmentName = edtbmmc->text();
    request.YearMonth = m_workMonth;
    request.Source = TOrderSource::MonthTables;
    request.StartMonth = m_info.qyny;
    // The request carries every order number already on an item line; lines without one are
    // skipped.
    for (int k = 0; k < m_items.Count(); ++k) {
        if (!m_items.Items(k).f_ddh.isEmpty())
            request.OrdersOnBill << m_items.Items(k).f_ddh;
    }
    // The picker is modal: the form may be closed, or even freed, before it returns.
    const QPointer<TFrmprepgatheringModify> self(this);
    const std::optional<TOrderPullChoice> choice = m_orderPull->Run(request);
    // A choice is applied only if the form is still open.
    if (StillOpen(self) && choice)
        ApplyPulledOrders(*choice);
}

void TFrmprepgatheringModify::ApplyPulledOrders(const TOrderPullChoice &choice)
{
    // Checks the item lines as they stand, so an order already on the bill is not added again.
    const auto onBill = [this](const QString &order) {
        for (int k = 0; k < m_items.Count(); ++k) {
            if (m_items.Items(k).f_ddh == order)
                return true;
        }
        return false;
    };
    const QString zero = FormatFloat(QStringLiteral("0.00"), 0);
    // Each new order adds one item line and one payment line, both flagged "0".
    for (const TPulledOrder &order : choice.Orders) {
        if (onBill(order.OrderNo))
            continue;
        TPaymentRecord item;
        item.f_sfxmbm = choice.ItemCode;
        item.f_sfxmmc = choice.ItemName;
        item.f_ddh = order.OrderNo;
        // Amount text that does not parse becomes 0 on the line, while the grid shows the text as
        // given.
        item.f_sfje = TryStrToFloat(order.AmountText).value_or(0);
        item.f_Flag = NewLine;
        m_itemGrid->AppendLine(item, {item.f_sfxmbm, item.f_sfxmmc, order.AmountText, item.f_ddh});
        TPaymentRecord payment;
        payment.f_zffsbm = choice.PayModeCode;
        payment.f_zffsmc = choice.PayModeName;
        payment.f_Flag = NewLine;
        // The payment line shows the chosen method, an amount of "0.00" and empty cheque, operator
        // and time cells.
        m_paymentGrid->AppendLine(payment, {payment.f_zffsmc, zero, QString(), QString(), QString()});
    }
    // Footers are recalculated once, after all lines have been added.
    RecalcFooters();
}

void TFrmprepgatheringModify::TBpreviewClick()
{
    m_print->PrintBill(false, ShownBillHeader());
}

void TFrmprepgatheringModify::TBprintClick()
{
    m_print->PrintBill(true, ShownBillHeader());
}

TBillPrintHeader TFrmprepgatheringModify::ShownBillHeader() const
{
    // Takes the bill number from the edit, so the header follows whichever bill is on the sheet.
    return PrintHeader(edtdjh->text(), m_info.OperatorCode, m_info.OperatorName);
}

void TFrmprepgatheringModify::ToolButton3Click()
{
    RopHelp->Popup();
}

void TFrmprepgatheringModify::btnExitClick()
{
    close();
}

void TFrmprepgatheringModify::StampPayment(TPaymentRecord &line) const
{
    TPaymentGridEditor::StampOperator(line, HostOperatorCode, m_info.OperatorName, m_host, Handle());
    // Flagging the line "0" marks it as new, so it is not treated as a stored line.
    line.f_Flag = NewLine;
}
