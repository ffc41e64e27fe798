/*
 * Browses stored pre-payment bills of one department and month without editing them, either as a
 * standalone window or as a detail view shown in a fixed-size modal dialog. Both ways read the
 * system parameters through TZorvaClass into m_info, load the print templates, and load bills
 * through TStoredBillLoader into the sheet's header boxes and the two record lists, which
 * TBillPrintPath also prints from. Navigation sends a BillQuery whose kind picks the search (1
 * first, 2 previous, 3 next, 4 last, 6 by date, 7 by month) with tab-joined fields; Locate turns
 * the host's answer into a bill number and loads it. In "del" mode a void button appears that
 * sends BillUpdate kind 2. Handlers that go on after a modal box or picker first check a QPointer
 * to the form and m_closed, because the window may have closed meanwhile.
 */
#include "TFrmprepgatheringSearch.h"

#include "TBillPrintPath.h"
#include "TStoredBillLoader.h"

#include "module/bill/TBillFormSettings.h"
#include "module/common/FlatDialog.h"
#include "module/common/Global.h"
#include "module/entry/HostContext.h"
#include "module/query/TRopWin.h"
#include "module/services/TFrmSelectBm.h"
#include "module/services/TSysParamSelector.h"
#include "module/services/TZorvaClass.h"
#include "platform/data/EPlatformError.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TSplitter.h"
#include "platform/widgets/TToolBar.h"
#include "platform/widgets/TShortcutKeys.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"

#include <QDate>
#include <QLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int ToolBarHeight = 44;
// Fixed size of the detail view's dialog; ShowModal applies it with setFixedSize.
constexpr int DetailWidth = 744;
constexpr int DetailHeight = 470;

// Window title in both constructors; CreateDetail swaps in DetailCaption once its bill has loaded,
// and ShowModal copies the title onto the dialog.
const QString Caption = QStringLiteral("预收款单查询");
const QString DetailCaption = QStringLiteral("商品收款单显示");
// The dwlx of a head-office unit: only such a unit gets the department button and a department
// picker at start; any other unit browses its own dybm.
const QString HeadOffice = QStringLiteral("00");

// A date as the clerk may type it: the process's short-date format, or yyyy-mm-dd as dates are
// shown.
std::optional<QDate> ParseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The system short format is tried first, so a text valid in both formats is read that way;
    // the trim lets surrounding spaces through.
    for (const QString &format : {QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    // Neither format gave a valid date, as with an empty text; btndateClick then shows an error
    // box and sends nothing.
    return std::nullopt;
}

} // namespace

// The dialog frame of the detail view: the view fills it, and leaves it when the dialog is freed
// (with its owner, say), since the view belongs to whoever created it.
class TDetailViewDialog : public TDialogForm {
public:
    TDetailViewDialog(QWidget *owner, QWidget *view) : TDialogForm(owner), m_view(view)
    {
        // Adding the view to a layout installed on the dialog reparents it to the dialog; zero
        // margins let it fill the whole frame.
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }
    ~TDetailViewDialog() override
    {
        // Hidden and unparented before the dialog's children are deleted, so Qt does not delete
        // the view along with the dialog.
        if (m_view) {
            m_view->hide();
            m_view->setParent(nullptr);
        }
    }

private:
    // A QPointer, so that a view deleted before the dialog reads as null in the destructor instead
    // of a freed widget.
    QPointer<QWidget> m_view;
};

namespace {

// "2026年07月" for 202607.
QString MonthEntry(const QString &month)
{
    // Takes characters 0–3 as the year and 4–5 as the month; btnYMClick reverses this with left(4)
    // plus mid(5, 2), which works because the year marker is one character.
    return month.left(4) + QStringLiteral("年") + month.mid(4, 2) + QStringLiteral("月");
}

} // namespace

// Standalone window: the mode decides the void button and the delete flag, and CreateEmbedded runs
// the whole start-up here, so CloseAtShow tells whether it failed.
TFrmprepgatheringSearch::TFrmprepgatheringSearch(QWidget *owner, const QString &mode)
    : TFrmBase(owner), m_mode(mode), m_host(HostService)
{
    setObjectName(QStringLiteral("FrmprepgatheringSearch"));
    setWindowTitle(Caption);
    SetKeyPreview(true);
    BuildLayout();
    CreateEmbedded();
}

// Detail-view constructor: builds the widgets only; the mode stays empty, so DeleteFlag gives "0"
// and the void button stays hidden.
TFrmprepgatheringSearch::TFrmprepgatheringSearch(QWidget *owner, TDetailViewTag)
    : TFrmBase(owner), m_detailView(true), m_host(HostService)
{
    setObjectName(QStringLiteral("FrmprepgatheringSearch"));
    setWindowTitle(Caption);
    SetKeyPreview(true);
    BuildLayout();
}

TFrmprepgatheringSearch::~TFrmprepgatheringSearch() = default;

std::unique_ptr<TFrmprepgatheringSearch> TFrmprepgatheringSearch::CreateDetailView(
    QWidget *owner, TRudoDispPtr hostService, const QString &operatorCode, const QString &department,
    const QString &bill, const QString &month)
{
    // Set before the view exists, because its constructor copies HostService into m_host and
    // ReadContext reads both globals.
    HostService = std::move(hostService);
    HostOperatorCode = operatorCode;
    // Made with no parent; the owner is only kept for the dialog ShowModal builds, so the returned
    // pointer alone decides the view's lifetime.
    std::unique_ptr<TFrmprepgatheringSearch> view(new TFrmprepgatheringSearch(nullptr, TDetailViewTag{}));
    view->m_viewOwner = owner;
    try {
        view->CreateDetail(department, bill, month);
    } catch (...) {
        // Any exception while loading becomes CloseAtShow, so the caller gets a view back either
        // way and must test that flag before showing it.
        view->CloseAtShow = true;
    }
    return view;
}

void TFrmprepgatheringSearch::BuildLayout()
{
    ToolBar1 = new TToolBar(PanelMain);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(ToolBarHeight);
    btndep = ToolBar1->AddButton(QStringLiteral("btndep"), QStringLiteral("部  门"));
    btnYM = ToolBar1->AddButton(QStringLiteral("btnYM"), QStringLiteral("年 月"));
    btnFirst = ToolBar1->AddButton(QStringLiteral("btnFirst"), QStringLiteral("首 张"), QStringLiteral("F9"));
    btnprev = ToolBar1->AddButton(QStringLiteral("btnprev"), QStringLiteral("前一张"), QStringLiteral("F10"));
    btnnext = ToolBar1->AddButton(QStringLiteral("btnnext"), QStringLiteral("后一张"), QStringLiteral("F11"));
    btnlast = ToolBar1->AddButton(QStringLiteral("btnlast"), QStringLiteral("末 张"), QStringLiteral("F12"));
    btnbillno = ToolBar1->AddButton(QStringLiteral("btnbillno"), QStringLiteral("单据号"));
    btndate = ToolBar1->AddButton(QStringLiteral("btndate"), QStringLiteral("制单日"));
    btnDel = ToolBar1->AddButton(QStringLiteral("btnDel"), QStringLiteral("作  废"));
    // The department button is shown only for head office (CreateEmbedded), the void button only
    // in "del" mode (FormShow).
    btndep->hide();
    btnDel->hide();
    ToolBar1->AddSeparator();
    ChkTemplate = AddTemplateChoice(ToolBar1);
    TBpreview = ToolBar1->AddButton(QStringLiteral("TBpreview"), QStringLiteral("预  览"), QStringLiteral("Ctrl+V"));
    TBprint = ToolBar1->AddButton(QStringLiteral("TBprint"), QStringLiteral("打  印"), QStringLiteral("Ctrl+P"));
    ToolButton3 = ToolBar1->AddButton(QStringLiteral("ToolButton3"), QStringLiteral("助  手"));
    btnExit = ToolBar1->AddButton(QStringLiteral("btnExit"), QStringLiteral("退  出"), QStringLiteral("Esc"));

    // Creates the shared bill widgets (header boxes, lblBillTitle, grids, Splitter1) that the
    // loader, the print path and the handlers below use.
    BuildSheet(PanelMain, ToolBar1, {.BalanceBox = false, .StatusPanel = true, .CustomerTyping = false});
    RopHelp = CreateHelp(this, QStringLiteral("可输出项(报表名称为: 收/付款单 )"),
                         {QStringLiteral("首  张: F9"), QStringLiteral("前一张: F10"), QStringLiteral("下一张: F11"),
                          QStringLiteral("末  张: F12"), QStringLiteral("预  览: Ctrl+V"),
                          QStringLiteral("打  印: Ctrl+P"), QStringLiteral("退  出: ESc")});

    // Must follow BuildSheet, since the six header boxes handed to the loader are created there.
    m_loader = std::make_unique<TStoredBillLoader>(
        this, m_host, *this, m_items, m_payments,
        TStoredBillLoaderOptions{QString(), {edtkhbm, edtkhmc, edtkhzjf, edtbz_, edtskrq, edtdjh}});
    // Shares m_items and m_payments with the loader, so printing uses whatever bill was loaded
    // last.
    m_print = std::make_unique<TBillPrintPath>(Handle(), ChkTemplate, m_host, m_items, m_payments,
                                               TBillPrintOptions{.ZffsbzWidth = 20, .DesignButton = false});
    // Connected last, once every button and Splitter1 exist.
    ConnectHandlers();
}

void TFrmprepgatheringSearch::ConnectHandlers()
{
    ConnectClicks<TFrmprepgatheringSearch>({
        {btndep, &TFrmprepgatheringSearch::btndepClick},
        {btnYM, &TFrmprepgatheringSearch::btnYMClick},
        {btnFirst, &TFrmprepgatheringSearch::btnFirstClick},
        {btnprev, &TFrmprepgatheringSearch::btnprevClick},
        {btnnext, &TFrmprepgatheringSearch::btnnextClick},
        {btnlast, &TFrmprepgatheringSearch::btnlastClick},
        {btnbillno, &TFrmprepgatheringSearch::btnbillnoClick},
        {btndate, &TFrmprepgatheringSearch::btndateClick},
        {btnDel, &TFrmprepgatheringSearch::btnDelClick},
        {TBpreview, &TFrmprepgatheringSearch::TBpreviewClick},
        {TBprint, &TFrmprepgatheringSearch::TBprintClick},
        {ToolButton3, &TFrmprepgatheringSearch::ToolButton3Click},
        {btnExit, &TFrmprepgatheringSearch::btnExitClick},
    });
    Win::ConnectGuarded(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
}

bool TFrmprepgatheringSearch::ReadContext()
{
    // A fresh TZorvaClass on the current global host service for each call; FormClose frees it.
    m_service = std::make_unique<TZorvaClass>(HostService, Handle());
    m_info.OperatorCode = HostOperatorCode;
    QString errorText;
    // Fills m_info (dwlx, dybm, CurYearMonth, qyny, the operator's name) for the browse selectors;
    // the error box is shown here, so callers only set CloseAtShow.
    if (!m_service->ReadSysParams(m_info, BrowseFormSelectors, errorText)) {
        Win::MessageBox(Handle(), errorText, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return false;
    }
    return true;
}

void TFrmprepgatheringSearch::CreateEmbedded()
{
    // Cleared first so that every failure path below sets it again; a false return from
    // Win::Guarded also closes the window at show.
    CloseAtShow = false;
    const bool created = Win::Guarded([this] {
        if (!ReadContext()) {
            CloseAtShow = true;
            return;
        }
        if (m_info.dwlx == HeadOffice) {
            btndep->show();
            QString department;
            // May succeed with the department still empty when the host lists no departments; the
            // bill is then cleared instead of loaded.
            if (!ChooseDepartment(m_info.CurYearMonth, department)) {
                CloseAtShow = true;
                return;
            }
            m_browseDepartment = department;
        } else {
            m_browseDepartment = m_info.dybm;
        }
        m_browseMonth = m_info.CurYearMonth;
        QVariant templateError;
        // Templates are looked up by the sheet's bill title; a failure is reported with
        // ShowHostError and closes the window.
        if (!m_print->LoadTemplates(lblBillTitle->text(), templateError)) {
            QString text;
            ShowHostError(Handle(), templateError, QString(), text);
            CloseAtShow = true;
            return;
        }
        // Opens on the month's last bill, as pressing F12 does.
        if (!m_browseDepartment.isEmpty())
            btnlastClick();
        else
            ClearBill();
    });
    if (!created)
        CloseAtShow = true;
}

void TFrmprepgatheringSearch::CreateDetail(const QString &department, const QString &bill, const QString &month)
{
    CloseAtShow = false;
    if (!ReadContext()) {
        CloseAtShow = true;
        return;
    }
    // No picker and no navigation here: department and month come from the caller.
    m_browseDepartment = department;
    m_browseMonth = month;
    QVariant templateError;
    if (!m_print->LoadTemplates(lblBillTitle->text(), templateError)) {
        QString text;
        ShowHostError(Handle(), templateError, QString(), text);
        CloseAtShow = true;
        return;
    }
    // LoadBill reads m_browseMonth, so the month has to be set before this call.
    if (!LoadBill(bill, department)) {
        CloseAtShow = true;
        return;
    }
    // Recorded only after a successful load, so the title stays unchanged on failure.
    m_currentBill = bill;
    setWindowTitle(DetailCaption);
}

int TFrmprepgatheringSearch::ShowModal()
{
    // The standalone window runs no dialog of its own and returns 0 without showing anything.
    if (!m_detailView)
        return 0;
    // Owned by the opener, so that closing the opener ends the view; the view itself is the
    // caller's and leaves the dialog before the dialog goes, however it goes.
    const QPointer<TDetailViewDialog> dialog = new TDetailViewDialog(m_viewOwner, this);
    dialog->setObjectName(objectName() + QStringLiteral("View"));
    dialog->setWindowTitle(windowTitle());
    dialog->setFixedSize(DetailWidth, DetailHeight);
    // Kept so that FormClose, reached through Esc or Exit, can end this dialog with
    // done(Accepted).
    m_viewDialog = dialog.data();
    show();
    const int result = Win::RunModal(*dialog);
    // The close box, the opener's close or end and the runner's own end close the view as Esc
    // does.
    if (!m_closed) {
        // FormClose has not run yet, so it is run here with caHide: the settings are saved and the
        // service freed, just as after Esc.
        TCloseAction action = TCloseAction::caHide;
        Win::Guarded([this, &action] { FormClose(action); });
        hide();
    }
    m_viewDialog = nullptr;
    // Deleting through the QPointer: if the opener took the dialog down while it ran, data() is
    // null and nothing is deleted; otherwise the dialog's destructor hands the view back
    // unparented.
    delete dialog.data();
    return result;
}

void TFrmprepgatheringSearch::FormShow()
{
    if (m_mode == QLatin1String("del"))
        btnDel->show();
    // The detail view sizes PanelMain from the form's own size.
    if (m_detailView)
        SetPanelMainSize(height(), width());
    PanelMain->layout()->activate();
    // Restores the sheet settings at each show; FormClose saves them through the same
    // TBillFormSettings pair.
    TBillFormSettings::RestoreSheet(*this, *m_print);
    SwitchOnFooterSums();
    ArrangeHeader();
}

void TFrmprepgatheringSearch::FormClose(TCloseAction &)
{
    // Runs once: Esc in the detail view calls close(), which runs this and ends the dialog, and
    // ShowModal then skips its own call.
    if (m_closed)
        return;
    m_closed = true;
    m_service.reset();
    // A window that closed at once never read the settings, so it keeps the clerk's ones.
    if (Shown()) {
        TBillFormSettings::SaveSheet(*this, *m_print);
    }
    // Ends the detail dialog's modal loop; the standalone window has no dialog and skips this.
    if (m_viewDialog)
        m_viewDialog->done(QDialog::Accepted);
}

void TFrmprepgatheringSearch::PanelMainResize()
{
    ArrangeHeader();
}

void TFrmprepgatheringSearch::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    using TCtrl = TShortcutKeys::TCtrl;
    // Ctrl+P and Ctrl+V need Ctrl, Esc and F9 to F12 must come without it; a match clicks the
    // given button.
    TShortcutKeys::Click(key, shift,
                         {{Qt::Key_P, TCtrl::With, TBprint},
                          {Qt::Key_V, TCtrl::With, TBpreview},
                          {Qt::Key_Escape, TCtrl::Without, btnExit},
                          {Qt::Key_F9, TCtrl::Without, btnFirst},
                          {Qt::Key_F10, TCtrl::Without, btnprev},
                          {Qt::Key_F11, TCtrl::Without, btnnext},
                          {Qt::Key_F12, TCtrl::Without, btnlast}});
}

bool TFrmprepgatheringSearch::LoadBill(const QString &bill, const QString &department)
{
    // Loads from m_browseMonth; btnYMClick sets the month before its Locate, so the bill found
    // comes from the chosen month.
    return m_loader->LoadBill(m_browseMonth, bill, department);
}

void TFrmprepgatheringSearch::ClearBill()
{
    m_loader->ClearBill();
}

bool TFrmprepgatheringSearch::ChooseDepartment(const QString &month, QString &department)
{
    QVariant result;
    QVariant params = month;
    // Kind 8 with the month lists departments; on refusal the host's error comes back in result.
    if (!m_host.BillQuery(8, result, params)) {
        QString text;
        ShowHostError(Handle(), result, QString(), text);
        return false;
    }
    Result<TDataSet> departments = TDataSet::FromPacket(result.toByteArray());
    if (!departments)
        throw EDatabaseError(departments.Error());
    TDataSet &rows = *departments;
    // No rows: true with the department left as given, so btndepClick keeps the box text and
    // CreateEmbedded ends up clearing the bill.
    if (rows.RecordCount() == 0)
        return true;
    // Code and name are read from the first two columns.
    if (rows.FieldCount() < 2)
        throw EDatabaseError(QStringLiteral("部门数据包缺少字段"));
    // A single department is taken without showing the picker.
    if (rows.RecordCount() == 1) {
        rows.First();
        department = rows.Fields(0).AsString();
        return true;
    }
    // On the heap and watched: closing the window while the picker shows ends the picker and
    // frees both.
    const QPointer<TFrmprepgatheringSearch> alive(this);
    // A child of the form, so closing the form deletes the picker; the two QPointers tell which of
    // them is still there.
    const QPointer<TFrmSelectBm> picker = new TFrmSelectBm(this);
    for (rows.First(); !rows.Eof(); rows.Next())
        picker->AddDepartment(rows.Fields(0).AsString(), rows.Fields(1).AsString());
    const bool confirmed = picker->ShowModal() == QDialog::Accepted;
    // Deleting a null pointer does nothing, so this path is safe whichever object went away; the
    // choice counts as cancelled.
    if (!alive || !picker || m_closed) {
        delete picker.data();
        return false;
    }
    const QString chosen = picker->SelectedCode();
    delete picker.data();
    // Cancel or an empty selection returns false and leaves department as it was.
    if (!confirmed || chosen.isEmpty())
        return false;
    department = chosen;
    return true;
}

QString TFrmprepgatheringSearch::DeleteFlag() const
{
    // Sent as the last field of most navigation queries; the department search sends none.
    return m_mode == QLatin1String("del") ? QStringLiteral("1") : QStringLiteral("0");
}

bool TFrmprepgatheringSearch::Locate(int kind, const QStringList &fields, const QString &noneText, bool padNumber)
{
    QVariant result;
    // Fields are tab-joined into one parameter, such as month, department and "0" for
    // btnFirstClick.
    QVariant params = fields.join(u'\t');
    if (!m_host.BillQuery(kind, result, params)) {
        QString text;
        ShowHostError(Handle(), result, QString(), text);
        return false;
    }
    const QPointer<TFrmprepgatheringSearch> alive(this);
    QString number = result.toString().trimmed();
    // Only the department search pads the answer, with PadNumber to width 10 as btnbillnoClick
    // pads typed numbers.
    if (padNumber && IsIntegerText(number))
        number = PadNumber(10, true, number.toLongLong());
    // What is not a number names no bill either.
    if (!IsIntegerText(number) || number.toLongLong() == 0) {
        // A zero or non-numeric answer is the host's "no such bill": the box names the end
        // reached, and true is returned since the host did answer.
        Win::MessageBox(Handle(), noneText, QStringLiteral("提示"), Win::MB_OK | Win::MB_ICONINFORMATION);
        return true;
    }
    // The current bill changes only when the load worked and the form still exists, so a failed
    // load keeps the old number for the next previous or next.
    if (LoadBill(number, m_browseDepartment) && alive)
        m_currentBill = number;
    // True whenever the host answered, bill or not; btnYMClick keeps its new month on that.
    return true;
}

void TFrmprepgatheringSearch::btnFirstClick()
{
    Locate(1, {m_browseMonth, m_browseDepartment, DeleteFlag()}, QStringLiteral("已是首张收款单!"));
}

void TFrmprepgatheringSearch::btnprevClick()
{
    // Previous and next search from m_currentBill, while first and last need no current bill.
    Locate(2, {m_browseMonth, m_browseDepartment, m_currentBill, DeleteFlag()}, QStringLiteral("已是首张收款单!"));
}

void TFrmprepgatheringSearch::btnnextClick()
{
    Locate(3, {m_browseMonth, m_browseDepartment, m_currentBill, DeleteFlag()}, QStringLiteral("已是末张收款单!"));
}

void TFrmprepgatheringSearch::btnlastClick()
{
    Locate(4, {m_browseMonth, m_browseDepartment, DeleteFlag()}, QStringLiteral("已是末张收款单!"));
}

void TFrmprepgatheringSearch::btnbillnoClick()
{
    const QPointer<TFrmprepgatheringSearch> alive(this);
    QString answer;
    // The box starts with the current bill number.
    FlatInputBox(QStringLiteral("输入"), QStringLiteral("请输入收款单号:"), m_currentBill, answer, this);
    if (!alive || m_closed)
        return;
    // Padding happens before the comparison, so typing the current bill without its padding loads
    // nothing.
    if (IsIntegerText(answer))
        answer = PadNumber(10, true, answer.trimmed().toLongLong());
    if (answer.trimmed().isEmpty() || answer == m_currentBill)
        return;
    // The typed number is loaded straight away, with no BillQuery.
    if (LoadBill(answer, m_browseDepartment) && alive)
        m_currentBill = answer;
}

void TFrmprepgatheringSearch::btndateClick()
{
    QString answer;
    const QString shown = edtskrq->text();
    const QPointer<TFrmprepgatheringSearch> alive(this);
    FlatInputBox(QStringLiteral("输入"), QStringLiteral("请输入入账日期(得到该日期最小单号):"), shown, answer, this);
    if (!alive || m_closed)
        return;
    // An unchanged text sends nothing.
    if (answer == shown)
        return;
    const std::optional<QDate> date = ParseDate(answer);
    if (!date) {
        Win::MessageBox(Handle(), QStringLiteral("入账日期不合法！"), QStringLiteral("错误"),
                        Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    // Kind 6 takes the date as yyyyMMdd; the prompt asks for the lowest bill number of that date.
    Locate(6, {m_browseMonth, m_browseDepartment, date->toString(QStringLiteral("yyyyMMdd")), DeleteFlag()},
           QStringLiteral("该入账日期没有单据!"));
}

void TFrmprepgatheringSearch::btnYMClick()
{
    QStringList months;
    // Offers the months MonthList gives between qyny and CurYearMonth.
    MonthList(m_info.qyny, m_info.CurYearMonth, months);
    QStringList entries;
    for (const QString &month : months)
        entries << MonthEntry(month);
    QString chosen;
    const QPointer<TFrmprepgatheringSearch> alive(this);
    FlatSelectQuery(QStringLiteral("选择"), QStringLiteral("请选择单据年月:"), entries, chosen, 0, this);
    if (!alive || m_closed || chosen.isEmpty())
        return;
    // Reverses MonthEntry: characters 0–3 and 5–6 of "YYYY年MM月" give YYYYMM.
    const QString month = chosen.left(4) + chosen.mid(5, 2);
    if (!IsYearMonth(month)) {
        Win::MessageBox(Handle(), QStringLiteral("单据年月不合法！"), QStringLiteral("错误"),
                        Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    // The bill found is loaded from the chosen month; the month stays chosen, bill or not, once
    // the host has answered.
    const QString previous = m_browseMonth;
    m_browseMonth = month;
    // The old month comes back only when the host refused the query and the form is still there.
    if (!Locate(7, {month, m_browseDepartment, DeleteFlag()}, QStringLiteral("本月没有收款单!")) && alive)
        m_browseMonth = previous;
}

void TFrmprepgatheringSearch::btndepClick()
{
    // The picker starts from the department box's text.
    QString department = edtbmbm->text();
    const QPointer<TFrmprepgatheringSearch> alive(this);
    if (!ChooseDepartment(m_browseMonth, department) || !alive || m_closed)
        return;
    edtbmbm->setText(department);
    // Followed even when empty; then no query runs and the bill on show stays.
    m_browseDepartment = department;
    if (department.isEmpty())
        return;
    // Kind 7 here sends no delete flag and pads the answer, unlike btnYMClick.
    Locate(7, {m_browseMonth, department}, QStringLiteral("本月没有预收款单!"), true);
}

void TFrmprepgatheringSearch::btnDelClick()
{
    const QPointer<TFrmprepgatheringSearch> alive(this);
    if (Win::MessageBox(Handle(), QStringLiteral("确实要作废该单据？"), QStringLiteral("提问"),
                        Win::MB_YESNO | Win::MB_ICONQUESTION)
            != Win::IDYES
        || !alive || m_closed)
        return;
    QVariant bill = edtdjh->text();
    QVariant department = edtbmbm->text();
    // On refusal the host's error comes back in bill, which ShowHostError reads.
    if (!m_host.BillUpdate(2, bill, department)) {
        QString text;
        ShowHostError(Handle(), bill, QString(), text);
        return;
    }
    Win::MessageBox(Handle(), QStringLiteral("作废成功！"), QStringLiteral("提示"), Win::MB_OK | Win::MB_ICONINFORMATION);
    if (!alive || m_closed)
        return;
    ClearBill();
    // After a void the sheet is cleared and the search goes back from m_currentBill, still the
    // voided bill's number.
    btnprevClick();
}

void TFrmprepgatheringSearch::TBpreviewClick()
{
    // False previews and true prints, through the same PrintBill path.
    PrintBill(false);
}

void TFrmprepgatheringSearch::TBprintClick()
{
    PrintBill(true);
}

void TFrmprepgatheringSearch::PrintBill(bool print)
{
    // The header takes the bill number from the number box, with the operator's code and name from
    // m_info.
    m_print->PrintBill(print, PrintHeader(edtdjh->text(), m_info.OperatorCode, m_info.OperatorName));
}

void TFrmprepgatheringSearch::ToolButton3Click()
{
    // The popup lists the report name and the shortcut keys given to CreateHelp.
    RopHelp->Popup();
}

void TFrmprepgatheringSearch::btnExitClick()
{
    // close() runs FormClose, which in the detail view also ends the dialog.
    close();
}

void TFrmprepgatheringSearch::Splitter1Moved()
{
    // Each splitter move lets SpreadColumns re-fit the grid columns to the new width.
    SpreadColumns();
}
