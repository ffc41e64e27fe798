/*
 * Runs the bill search window: date pickers and a mode list above a grid over a local dataset,
 * with a hidden memo for the condition text. A search checks the dates, asks for a condition
 * through the grid's condition dialog, builds a statement for the chosen mode with
 * TBillSearchStatement, sends it to the host and loads the returned recordset. Filter, preview,
 * print and the double-click detail view all work on that loaded dataset. The mode, the date texts
 * and the report title are globals that outlast a form, and each mode keeps its own saved grid
 * layout. The widgets are built before FormCreate reads the server parameters, and a failure there
 * marks the form to close when it is shown.
 */
#include "TFrmprepgatheringBillSearch.h"

#include "TAdvDBGridEh.h"
#include "TBillSearchStatement.h"
#include "TRopWin.h"

#include "module/browse/TFrmprepgatheringSearch.h"
#include "module/common/Global.h"
#include "module/common/TFrmHint.h"
#include "module/entry/HostContext.h"
#include "module/services/TSysParamSelector.h"
#include "module/services/TZorvaClass.h"
#include "platform/data/TDataSet.h"
#include "platform/report/TExportProgressWindow.h"
#include "platform/report/TGridReport.h"
#include "platform/report/TGridSnapshot.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TReportPrinter.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatDateTimePicker.h"
#include "platform/widgets/TFlatMemo.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TToolBar.h"
#include "platform/widgets/TShortcutKeys.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"
#include "platform/win/TOwnedModal.h"
#include "platform/win/ZorvaHostContract.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrinterInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

// Set by RunQuery before the condition dialog; while it is empty, DateRangeText is empty too.
QString BeginDateText;
QString EndDateText;
// The current search mode, an index into ModeItem, ModeTitle and the statement modes; it outlives
// the form, and FormClose resets it to 0.
int QueryMode = 0;
// The report title of the current mode, set in CreateForm and CBselectChange.
QString ReportTitle;

// Empty before any search; otherwise it is the label, the begin date, the separator 至 and the end
// date, used as the date part of the condition text.
QString DateRangeText()
{
    return BeginDateText.isEmpty() ? QString() : QStringLiteral("入账日期:") + BeginDateText + QStringLiteral("至") + EndDateText;
}

namespace {

const QString IniFile = QStringLiteral("Halvernpos.ini");
constexpr TColor DesignBackground = 14614267;
constexpr TColor OddRowColor = 16762052;  // 0xFFC4C4
constexpr TColor EvenRowColor = 16768477; // 0xFFDDDD

// A function-local static, made on first use and shared by every form; it stays empty until
// SetSettingsFolder sets it.
QString &SettingsFolderValue()
{
    static QString folder;
    return folder;
}

QString LayoutSection(int mode)
{
    // One ini section per mode; for example, mode 2 gives gatheringBill2, so each mode keeps its
    // own grid layout.
    return QStringLiteral("gatheringBill") + QString::number(mode);
}

// One field of the result dataset as BuildGrid declares it; Tag is copied into TFieldDef::Tag,
// where the condition builder looks for a field's table.
struct TFieldDesign {
    const char *Name;
    const char16_t *Label;
    TFieldType Type;
    int Size;
    int Tag;
    bool Visible;
};

// The result's sixteen fields in declaration order; every mode's SELECT returns them all.
const TFieldDesign Fields[] = {
    {"f_Bmbm", u"部门编码", TFieldType::String, 12, 1, true},
    {"f_Bmmc", u"部门名称", TFieldType::String, 30, 4, true},
    {"f_Zdrq", u"制单日期", TFieldType::String, 10, 1, true},
    {"f_Sfbz", u"收付标志", TFieldType::String, 5, 1, true},
    {"f_Csbm", u"客户编码", TFieldType::String, 12, 1, true},
    {"f_Csmc", u"客户名称", TFieldType::String, 40, 5, true},
    {"f_Djh", u"单据号", TFieldType::String, 10, 1, true},
    {"f_Zdrbm", u"制单人编码", TFieldType::String, 8, 1, true},
    {"f_Zdrmc", u"制单人名称", TFieldType::String, 10, 1, true},
    {"f_Bz", u"备注", TFieldType::String, 255, 0, false},
    {"f_Dnxh", u"单内序号", TFieldType::Integer, 0, 0, false},
    {"f_Zffsbm", u"支付方式编码", TFieldType::String, 4, 2, true},
    {"f_Zffsmc", u"支付方式名称", TFieldType::String, 30, 3, true},
    {"f_Zph", u"支票号", TFieldType::String, 30, 2, true},
    {"f_Zfje", u"含税金额", TFieldType::Float, 0, 2, true},
    {"f_trbz", u"确认标志", TFieldType::String, 2, 0, true},
};

// The grid's columns in their order; 0 keeps the platform's width.
const struct {
    // Field names from Fields in grid order, which differs from field order: f_trbz comes fifth,
    // after f_Sfbz.
    const char *Field;
    int Width;
} Columns[] = {{"f_Bmbm", 0},  {"f_Bmmc", 0},  {"f_Zdrq", 0},  {"f_Sfbz", 36}, {"f_trbz", 44},   {"f_Csbm", 0},
               {"f_Csmc", 0},  {"f_Djh", 0},   {"f_Zdrbm", 0}, {"f_Zdrmc", 0}, {"f_Bz", 0},      {"f_Dnxh", 0},
               {"f_Zffsbm", 0}, {"f_Zffsmc", 0}, {"f_Zph", 0},  {"f_Zfje", 0}};

// The rows a grid shows, for its report and exports.
TGridSnapshot SnapshotOf(const TDBGridEh &grid)
{
    TGridSnapshot snapshot;
    snapshot.Data = grid.DataSet();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const TColumnEh &column = grid.Columns(c);
        // Hidden columns and columns bound to no field are left out of the report.
        if (!column.Visible() || column.FieldIndex() < 0)
            continue;
        snapshot.Columns.append({column.TitleCaption(), column.FieldIndex(), column.Width(), column.Alignment(), grid.FooterText(c)});
    }
    // Rows are read only when the grid has a dataset.
    if (snapshot.Data)
        snapshot.Rows = TGridSnapshot::AllRows(*snapshot.Data);
    return snapshot;
}

} // namespace

TFrmprepgatheringBillSearch::TFrmprepgatheringBillSearch(QWidget *owner) : TFrmBase(owner), m_host(HostService)
{
    setObjectName(QStringLiteral("FrmprepgatheringBillSearch"));
    setWindowTitle(QStringLiteral("收款单明细查询"));
    SetKeyPreview(true);
    // The widgets must exist before FormCreate, which sets the pickers, the mode list and the grid
    // layout.
    BuildLayout();
    FormCreate();
}

TFrmprepgatheringBillSearch::~TFrmprepgatheringBillSearch() = default;

void TFrmprepgatheringBillSearch::SetSettingsFolder(const QString &folder)
{
    SettingsFolderValue() = folder;
}

QString TFrmprepgatheringBillSearch::ModeItem(int mode)
{
    static const QStringList items{QStringLiteral("明细查询"),   QStringLiteral("单据号汇总"), QStringLiteral("制单人汇总"),
                                   QStringLiteral("制单日期汇总"), QStringLiteral("部门汇总"),   QStringLiteral("客户汇总")};
    // value() gives an empty string for a mode outside 0 to 5.
    return items.value(mode);
}

QString TFrmprepgatheringBillSearch::ModeTitle(int mode)
{
    static const QStringList titles{QStringLiteral("收款单明细查询"),   QStringLiteral("收款单单据汇总"),
                                    QStringLiteral("收款单制单人汇总"), QStringLiteral("收款单制单日期汇总"),
                                    QStringLiteral("收款单部门汇总"),   QStringLiteral("收款单客户汇总")};
    return titles.value(mode);
}

void TFrmprepgatheringBillSearch::BuildLayout()
{
    auto *main = new QVBoxLayout(PanelMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    tlbInCounterSearch = new TToolBar(PanelMain);
    tlbInCounterSearch->setObjectName(QStringLiteral("tlbInCounterSearch"));
    tlbInCounterSearch->setFixedHeight(44);
    btnSearch = tlbInCounterSearch->AddButton(QStringLiteral("btnSearch"), QStringLiteral("重  查"), QStringLiteral("F2"));
    ButFilter = tlbInCounterSearch->AddButton(QStringLiteral("ButFilter"), QStringLiteral("过  滤"));
    btnChoose = tlbInCounterSearch->AddButton(QStringLiteral("btnChoose"), QStringLiteral("选  项"), QStringLiteral("F3"));
    btnShow = tlbInCounterSearch->AddButton(QStringLiteral("btnShow"), QStringLiteral("条  件"));
    // Checkable so that its pressed state can mirror the memo's visibility in btnShowClick.
    btnShow->setCheckable(true);
    tlbInCounterSearch->AddSeparator();
    btnPreview = tlbInCounterSearch->AddButton(QStringLiteral("btnPreview"), QStringLiteral("预  览"), QStringLiteral("Ctrl+V"));
    btnPrint = tlbInCounterSearch->AddButton(QStringLiteral("btnPrint"), QStringLiteral("打  印"), QStringLiteral("Ctrl+P"));
    MenuDyfs = new QMenu(btnPrint);
    MenuDyfs->setObjectName(QStringLiteral("MenuDyfs"));
    MAll = MenuDyfs->addAction(QStringLiteral("标准打印"));
    MAll->setObjectName(QStringLiteral("MAll"));
    MAll->setData(1);
    Msum = MenuDyfs->addAction(QStringLiteral("只打合计"));
    Msum->setObjectName(QStringLiteral("Msum"));
    Msum->setData(2);
    for (QAction *item : {MAll, Msum})
        item->setCheckable(true);
    btnPrint->SetDropdownMenu(MenuDyfs);
    tlbInCounterSearch->AddSeparator();
    btnHand = tlbInCounterSearch->AddButton(QStringLiteral("btnHand"), QStringLiteral("助  手"));
    btnExit = tlbInCounterSearch->AddButton(QStringLiteral("btnExit"), QStringLiteral("退  出"));

    Panel1 = new TPanel(PanelMain);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBevelOuter(TPanel::bvNone);
    Panel1->SetColor(DesignBackground);
    Panel1->setFixedHeight(34);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(12, 4, 12, 4);
    Label1 = new TLabel(QStringLiteral("单据入账日期:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtrzrq_b = new TFlatDateTimePicker(Panel1);
    edtrzrq_b->setObjectName(QStringLiteral("edtrzrq_b"));
    Label2 = new TLabel(QStringLiteral("至"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    edtrzrq_e = new TFlatDateTimePicker(Panel1);
    edtrzrq_e->setObjectName(QStringLiteral("edtrzrq_e"));
    Label3 = new TLabel(QStringLiteral("单据查询方式:"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    CBselect = new TFlatComboBox(Panel1);
    CBselect->setObjectName(QStringLiteral("CBselect"));
    CBselect->SetStyle(TFlatComboBox::csDropDownList);
    // One list entry per statement mode, in mode order, so the list index is the mode.
    for (int mode = 0; mode < TBillSearchStatement::ModeCount; ++mode)
        CBselect->addItem(ModeItem(mode));
    for (QWidget *control : std::initializer_list<QWidget *>{Label1, edtrzrq_b, Label2, edtrzrq_e})
        row->addWidget(control);
    row->addSpacing(24);
    row->addWidget(Label3);
    row->addWidget(CBselect);
    row->addStretch();

    MemoCondition = new TFlatMemo(PanelMain);
    MemoCondition->setObjectName(QStringLiteral("MemoCondition"));
    MemoCondition->setReadOnly(true);
    MemoCondition->setFixedHeight(80);
    // Stays hidden until the condition button shows it; its visibility decides whether printing
    // includes the condition.
    MemoCondition->hide();

    BuildGrid();
    main->addWidget(tlbInCounterSearch);
    main->addWidget(Panel1);
    main->addWidget(MemoCondition);
    main->addWidget(dgdView, 1);

    RopHelp = new TRopWin(this);
    RopHelp->setObjectName(QStringLiteral("RopHelp"));
    QFont helpFont(QStringLiteral("宋体"));
    helpFont.setPointSize(9);
    RopHelp->SetFont(helpFont);
    RopHelp->SetLines({QStringLiteral("快捷键："), QString(), QStringLiteral("    重  查: F2"), QStringLiteral("    选  项: F3"),
                       QStringLiteral("    条  件: Ctrl+S(显示查询条件)"), QStringLiteral("    预  览: Ctrl+V"),
                       QStringLiteral("    打  印: Ctrl+P"), QStringLiteral("    退  出: ESC")});

    Win::ConnectGuarded(btnSearch, &QAbstractButton::clicked, this, [this] { RunQuery(); });
    Win::ConnectGuarded(ButFilter, &QAbstractButton::clicked, this, [this] { ButFilterClick(); });
    Win::ConnectGuarded(btnChoose, &QAbstractButton::clicked, this, [this] { dgdView->ChooseColumns(); });
    Win::ConnectGuarded(btnShow, &QAbstractButton::clicked, this, [this] { btnShowClick(); });
    Win::ConnectGuarded(btnPreview, &QAbstractButton::clicked, this, [this] { PrintGrid(true); });
    Win::ConnectGuarded(btnPrint, &QAbstractButton::clicked, this, [this] { PrintGrid(false); });
    Win::ConnectGuarded(btnHand, &QAbstractButton::clicked, this, [this] { RopHelp->Popup(); });
    Win::ConnectGuarded(btnExit, &QAbstractButton::clicked, this, [this] { close(); });
    // Choosing a print entry checks it, unchecks the other one and then prints, so Msum's state
    // selects summary-only printing.
    for (QAction *item : {MAll, Msum})
        Win::ConnectGuarded(item, &QAction::triggered, this, [this, item] {
            MAll->setChecked(item == MAll);
            Msum->setChecked(item == Msum);
            btnPrint->click();
        });
    Win::ConnectGuarded(CBselect, &QComboBox::currentIndexChanged, this, [this] { CBselectChange(); });
}

void TFrmprepgatheringBillSearch::BuildGrid()
{
    m_data = std::make_unique<TDataSet>();
    m_data->SetKind(TDataSetKind::Recordset);
    for (const TFieldDesign &design : Fields) {
        TFieldDef &field = m_data->AddField(QLatin1String(design.Name), design.Type, design.Size);
        field.DisplayLabel = QString::fromUtf16(design.Label);
        field.Tag = design.Tag;
        field.Visible = design.Visible;
        // Float fields show two decimals; for example, 1234.5 shows as 1234.50.
        if (design.Type == TFieldType::Float)
            field.DisplayFormat = QStringLiteral("####0.00");
    }
    // Left closed so the grid shows nothing until a search loads data.
    m_data->Close();

    dgdView = new TAdvDBGridEh(PanelMain);
    dgdView->setObjectName(QStringLiteral("dgdView"));
    dgdView->SetAutoSorted(true);
    dgdView->SetShowSumCount(false);
    dgdView->SetMultiSortMarking(true);
    dgdView->SetSumListActive(true);
    dgdView->SetFooterRowCount(1);
    for (const auto &design : Columns) {
        TColumnEh &column = dgdView->AddColumn(QLatin1String(design.Field));
        // The caption and visibility come from the field definition, so f_Bz and f_Dnxh start
        // hidden.
        const int field = m_data->IndexOfField(column.FieldName());
        column.SetTitleCaption(m_data->FieldDef(field).DisplayLabel);
        column.SetVisible(m_data->FieldDef(field).Visible);
        // Every column except f_trbz gets a title button.
        column.SetTitleButton(column.FieldName() != QLatin1String("f_trbz"));
        if (design.Width > 0)
            column.SetWidth(design.Width);
    }
    // The first column's footer carries the record count written by ShowCount; the footer of
    // f_Zfje sums the amounts.
    dgdView->Columns(0).SetFooterValueType(fvtStaticText);
    dgdView->FindColumn(QStringLiteral("f_Zfje"))->SetFooterValueType(fvtSum);
    dgdView->SetColor(DesignBackground);
    dgdView->SetFixedColor(clGreen);
    dgdView->SetTitleFontColor(clWhite);
    dgdView->SetFooterColor(clYellow);
    dgdView->SetOnGetCellParams([](TDBGridEh::TCellParams &params) {
        // Rows alternate by the parity of RecNo: odd numbers get OddRowColor and even numbers
        // EvenRowColor.
        params.Background = params.RecNo % 2 ? OddRowColor : EvenRowColor;
    });
    dgdView->SetOnDblClick([this] { Win::Guarded([this] { dgdViewDblClick(); }); });
    dgdView->SetDataSet(m_data.get());
}

void TFrmprepgatheringBillSearch::FormCreate()
{
    // CloseAtShow starts false and ends true whenever creation failed, so a failed form closes as
    // it is shown.
    CloseAtShow = false;
    m_service = std::make_unique<TZorvaClass>(HostService, Handle());
    // When Guarded reports a failure, m_created is forced to false; FormClose then skips saving
    // the layout.
    if (!Win::Guarded([this] { m_created = CreateForm(); }))
        m_created = false;
    CloseAtShow = !m_created;
}

bool TFrmprepgatheringBillSearch::CreateForm()
{
    // Shows the error and yields false, so each failure can simply return it.
    const auto error = [this](const QString &text) {
        Win::MessageBox(Handle(), text, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return false;
    };
    m_info.OperatorCode = HostOperatorCode;
    QString errorText;
    if (!m_service->ReadSysParams(m_info, BillSearchFormSelectors, errorText))
        return error(errorText);
    // The server's date as both pickers hold it; a date they cannot hold is refused here rather
    // than leaving the pickers on a date that is not the server's.
    const QDate today = QDate::fromString(m_info.CurDate, QStringLiteral("yyyyMMdd"));
    // CurDate is read as eight digits of year, month and day; an invalid date, or one outside the
    // pickers' range, fails creation.
    if (!today.isValid() || today < edtrzrq_b->minimumDate() || today > edtrzrq_b->maximumDate())
        return error(QStringLiteral("服务器日期有误：%1").arg(m_info.CurDate));
    edtrzrq_b->setDate(today);
    edtrzrq_e->setDate(today);
    {
        // Without the blocker, CBselectChange would run and save the grid's not-yet-loaded layout
        // under the mode's section before loading it.
        const QSignalBlocker quiet(CBselect);
        CBselect->setCurrentIndex(QueryMode);
    }
    ReportTitle = ModeTitle(QueryMode);
    dgdView->LoadLayout(IniFile, LayoutSection(QueryMode), SettingsFolderValue());
    // Standard printing is the default choice.
    MAll->setChecked(true);
    Msum->setChecked(false);
    return true;
}

void TFrmprepgatheringBillSearch::CBselectChange()
{
    // A blank entry sends the list back to mode 0; if the index changes, the signal runs this
    // handler again.
    if (CBselect->currentText().trimmed().isEmpty()) {
        CBselect->setCurrentIndex(0);
        return;
    }
    // The layout is saved under the old mode before QueryMode changes, and then the new mode's
    // layout is loaded.
    dgdView->SaveLayout(IniFile, LayoutSection(QueryMode), SettingsFolderValue());
    QueryMode = CBselect->currentIndex();
    dgdView->LoadLayout(IniFile, LayoutSection(QueryMode), SettingsFolderValue());
    ReportTitle = ModeTitle(QueryMode);
}

void TFrmprepgatheringBillSearch::RunQuery()
{
    // FromDates gives no range for dates it refuses; a non-empty Warning, checked against qyny and
    // the server date, also stops the search.
    const std::optional<TBillSearchRange> range = TBillSearchRange::FromDates(edtrzrq_b->date(), edtrzrq_e->date());
    if (!range) {
        Win::MessageBox(Handle(), QStringLiteral("录入的数据有误!"), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    if (const QString warning = range->Warning(m_info.qyny, m_info.CurDate); !warning.isEmpty()) {
        Win::MessageBox(Handle(), warning, QStringLiteral("警告"), Win::MB_OK | Win::MB_ICONWARNING);
        return;
    }
    // The date texts are set before the condition dialog, and DateRangeText builds on them.
    BeginDateText = edtrzrq_b->date().toString(QStringLiteral("yyyy-MM-dd"));
    EndDateText = edtrzrq_e->date().toString(QStringLiteral("yyyy-MM-dd"));
    QString condition;
    // Cancelling the condition dialog stops the search here, with nothing sent.
    if (!dgdView->EditQueryCondition(condition, QStringLiteral("收款单查询条件设置："), QStringLiteral("zb,cb,zffsda,bmda,csda"),
                                     QString(), QString()))
        return;
    m_lastStatement = TBillSearchStatement::Build(QueryMode, *range, condition);

    // Tells the application window that a query is about to run; the repaint draws the form before
    // the busy hint appears.
    Win::SendMessage(AppHandle, ZM_BEFOREQUERY, 0, 0);
    repaint();
    auto hint = std::make_unique<TFrmHint>(this);
    hint->ShowBusy();
    QVariant data;
    const bool ok = m_host.QueryRecordset(m_lastStatement, data);
    // The hint is removed before any message box, whether the query succeeded or failed.
    hint.reset();
    if (!ok) {
        QString text;
        ShowHostError(Handle(), data, QString(), text);
        return;
    }
    const TRecordset recordset = AsRecordset(data);
    if (recordset.IsNull()) {
        Win::MessageBox(Handle(), QStringLiteral("主机没有返回查询结果"), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    if (const Result<void> loaded = m_data->LoadFrom(recordset.Data()); !loaded) {
        Win::MessageBox(Handle(), loaded.Error(), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    // The footer count and the condition memo are refreshed only after a successful load.
    ShowCount(m_data->RecordCount());
    ShowCondition();
}

void TFrmprepgatheringBillSearch::ButFilterClick()
{
    // A cancelled filter changes nothing; otherwise the count shows the records left after
    // filtering.
    if (!dgdView->ApplyFilter(QStringLiteral("商品收款单过滤"), QString(), false))
        return;
    ShowCount(m_data->RecordCount());
    ShowCondition();
}

void TFrmprepgatheringBillSearch::ShowCount(int count)
{
    // For example, 12 records give 合计:12条 in the first column's footer.
    dgdView->Columns(0).SetFooterValue(QStringLiteral("合计:") + QString::number(count) + QStringLiteral("条"));
}

void TFrmprepgatheringBillSearch::ShowCondition()
{
    MemoCondition->clear();
    MemoCondition->appendPlainText(ConditionLines().join(QLatin1Char('\n')));
}

// The condition text as the memo's lines: a final line end adds no empty line.
QStringList TFrmprepgatheringBillSearch::ConditionLines() const
{
    // For example, "a\r\nb\r\n" becomes "a\nb\n", is chopped to "a\nb" and splits into two lines;
    // an empty text gives no lines rather than one empty line.
    QString text = dgdView->ConditionText(DateRangeText());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFrmprepgatheringBillSearch::btnShowClick()
{
    // The button's checked state is set from the memo afterwards, so a click from F4 leaves the
    // two matching.
    MemoCondition->setVisible(!MemoCondition->isVisible());
    btnShow->setChecked(MemoCondition->isVisible());
}

void TFrmprepgatheringBillSearch::PrintGrid(bool preview)
{
    // Nothing is printed or previewed before a search has opened the dataset.
    if (!m_data->Active())
        return;
    if (!preview && Win::MessageBox(Handle(), QStringLiteral("请准备好打印机，进行打印!"), QStringLiteral("提示"),
                                    Win::MB_OKCANCEL | Win::MB_ICONINFORMATION) != Win::IDOK)
        return;
    // Titles print in black; the guard below turns them back to white on every exit, and only if
    // the form still exists.
    dgdView->SetTitleFontColor(clBlack);
    // The form may be freed while the preview is up; then nothing of it is touched.
    const QPointer<TFrmprepgatheringBillSearch> self(this);
    const auto restore = qScopeGuard([this, &self] {
        if (self)
            dgdView->SetTitleFontColor(clWhite);
    });
    const bool conditionShown = MemoCondition->isVisible();
    // Condition lines go into the report only while the memo is shown.
    const QStringList lines = conditionShown ? ConditionLines() : QStringList();

    // The report is kept in a member and replaced on each call.
    m_report = std::make_unique<TGridReport>();
    TGridSnapshot grid = SnapshotOf(*dgdView);
    grid.Title = ReportTitle;
    grid.Condition = lines;
    m_report->SetGrid(grid);
    m_report->Title = ReportTitle;
    m_report->SetVariable(QStringLiteral("Oper"), m_info.OperatorName);
    m_report->SetVariable(QStringLiteral("Date"), m_info.CurDate);
    // Time is the eight characters of CurDateTime from offset 8.
    m_report->SetVariable(QStringLiteral("Time"), m_info.CurDateTime.mid(8, 8));
    m_report->SetVariable(QStringLiteral("Title"), ReportTitle);
    m_report->SetVariable(QStringLiteral("Condi"), lines.join(QStringLiteral("\r\n")));
    // With the condition shown, the header takes 18 per line plus 28, so three lines give 82;
    // otherwise it is 40.
    m_report->PageHeaderHeight = conditionShown ? int(lines.size()) * 18 + 28 : 40;
    if (preview) {
        // The preview never shows master data; printing shows it only when 只打合计 is checked.
        m_report->ShowMasterData = false;
        m_report->Prepare();
        // A form freed while the preview is up takes the preview along.
        Win::TOwnedModal<TReportPreview> window(*m_report, this);
        window.Run();
        return;
    }
    m_report->ShowMasterData = Msum->isChecked();
    m_report->Prepare();
    // The printer is checked after Prepare; without a default printer, the prepared report is not
    // printed.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        Win::MessageBox(Handle(), QStringLiteral("没有安装打印机或没有设置默认打印机，无法打印！"), QStringLiteral("错误"),
                        Win::MB_OK | Win::MB_ICONERROR);
        return;
    }
    TExportProgressWindow progress(QStringLiteral("正在打印..."), this);
    // A failed print comes back as an error result, which is shown to the clerk.
    const Result<bool> printed = TReportPrinter::Print(*m_report, ReportTitle, printer.printerName(), progress.Progress());
    if (!printed)
        Win::MessageBox(Handle(), printed.Error(), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}

void TFrmprepgatheringBillSearch::dgdViewDblClick()
{
    // Only modes 0 and 1 open a bill from a row; a closed or empty dataset does nothing.
    if ((QueryMode != 0 && QueryMode != 1) || !m_data->Active() || m_data->IsEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor if creating the detail view throws.
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The month is the first six characters of the current row's f_zdrq.
    const QString month = m_data->FieldByName(QStringLiteral("f_zdrq")).AsString().left(6);
    const QString bill = m_data->FieldByName(QStringLiteral("f_djh")).AsString();
    const QString department = m_data->FieldByName(QStringLiteral("f_bmbm")).AsString();
    std::unique_ptr<TFrmprepgatheringSearch> view =
        TFrmprepgatheringSearch::CreateDetailView(this, HostService, HostOperatorCode, department, bill, month);
    // The clerk reads the bill with the ordinary cursor.
    restore.dismiss();
    QApplication::restoreOverrideCursor();
    view->ShowModal();
}

void TFrmprepgatheringBillSearch::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    using TCtrl = TShortcutKeys::TCtrl;
    // P and V need Ctrl, while Esc, F2, F3 and F4 fire with or without it; each one clicks its
    // toolbar button.
    TShortcutKeys::Click(key, shift,
                         {{Qt::Key_P, TCtrl::With, btnPrint},
                          {Qt::Key_V, TCtrl::With, btnPreview},
                          {Qt::Key_Escape, TCtrl::Either, btnExit},
                          {Qt::Key_F2, TCtrl::Either, btnSearch},
                          {Qt::Key_F3, TCtrl::Either, btnChoose},
                          {Qt::Key_F4, TCtrl::Either, btnShow}});
}

void TFrmprepgatheringBillSearch::FormClose(TCloseAction &)
{
    // m_closed makes every later call do nothing.
    if (m_closed)
        return;
    m_closed = true;
    // The service is released and the dataset closed before the layout is saved.
    m_service.reset();
    m_data->Close();
    // A form that failed to open never read the layout, so it keeps the clerk's one.
    if (m_created)
        dgdView->SaveLayout(IniFile, LayoutSection(QueryMode), SettingsFolderValue());
    // The next form opens in mode 0, because CreateForm selects the mode from QueryMode.
    QueryMode = 0;
}
