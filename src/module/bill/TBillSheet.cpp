/*
 * Builds and fills the shared layout of a bill form: a header panel of labelled boxes and an
 * optional status panel, two grids side by side in a splitter, and a bottom strip with the remark
 * and maker. BuildSheet must run first, since it creates every widget the other methods use. The
 * Show methods copy a loaded bill into the boxes and grids, ClearGrids and the footer methods
 * reset and total the grids, and ArrangeHeader, RestoreSplitter and SpreadColumns place things
 * once sizes are known. Text limits on typed boxes and cells come from TBillPackets' field widths,
 * so nothing typed outgrows its packet field.
 */
#include "TBillSheet.h"

#include "TBillPackets.h"
#include "TBillState.h"

#include "module/browse/TBillPrintPath.h"
#include "module/common/DesignLook.h"
#include "module/common/Global.h"
#include "module/query/TRopWin.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TGbkTextLimit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TSplitter.h"
#include "platform/widgets/TToolBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sheet's geometry as designed; the host panel gives the rest to the two grids.
namespace Design {
// Pixel values of the designed layout; only the header, caption and bottom heights are fixed, and
// the grid panel stretches between them.
constexpr int HeaderHeight = 102;
constexpr int TitleTop = 4;
constexpr int FieldRowTop[2] = {48, 74};
constexpr int FieldHeight = 21;
constexpr int LabelWidth = 72;
constexpr int EditWidth = 136;
// Left edges of the four label-and-box columns of the header, each 224 pixels apart.
constexpr int GroupLeft[4] = {12, 236, 460, 684};
constexpr int StatusWidth = 120;
constexpr int StatusHeight = 36;
constexpr int StatusTop = 6;
constexpr int StatusRightGap = 12;
constexpr int CaptionHeight = 20;
constexpr int BottomHeight = 30;
constexpr int RemarkLeft = 52;
constexpr int RemarkWidth = 420;
constexpr int MakerLabelLeft = 500;
constexpr int TemplatePanelWidth = 140;
constexpr int RowHeight = 19;
// Width kept back from a grid panel before its columns are shared out, leaving room for the
// always-shown vertical scroll bar.
constexpr int SpreadMargin = 24;
} // namespace Design

const QString AmountFormat = QStringLiteral("0.00");

// Grids start read-only; TBillLineGrid::Setup makes them editable once an editor takes them over.
void FormatGrid(TAdvColumnGrid &grid, const QList<TBillGridColumn> &columns)
{
    grid.SetColCount(int(columns.size()));
    grid.SetRowCount(TBillSheet::NewBillRows);
    grid.SetDefaultRowHeight(Design::RowHeight);
    grid.SetEditable(false);
    grid.SetFloatingFooter(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int col = 0; col < columns.size(); ++col) {
        const TBillGridColumn &column = columns.at(col);
        // Row 0 is the header, centred through the cell's markup; data rows start at 1.
        grid.SetCells(col, 0, QStringLiteral("<p align=\"center\">%1</p>").arg(column.Header));
        grid.SetColWidths(col, column.Width);
        grid.SetColumnAlignment(col, column.Alignment | Qt::AlignVCenter);
        grid.SetColumnReadOnly(col, column.ReadOnly);
        // Every column gets a limit in GBK bytes from its MaxBytes, parented to the grid so it
        // goes with it.
        grid.SetColumnValidator(col, new TGbkTextLimit(column.MaxBytes, &grid));
    }
}

int Width(const char *field)
{
    return TBillPackets::TextWidth(QString::fromLatin1(field));
}

// Rows for count lines: the designed 33 line rows, or one row a line when there are more.
void FitRows(TAdvColumnGrid &grid, int count)
{
    // Two rows beyond the lines cover the header and the footer: 40 lines in a smaller grid make
    // it 42 rows, while a grid already large enough is never shrunk.
    if (count + 2 > grid.RowCount())
        grid.SetRowCount(count + 2);
}

void Spread(TAdvColumnGrid &grid, int panelWidth, int parts)
{
    // Each of the first parts columns gets an equal share of the panel width less the margin; a
    // 400-pixel panel split 4 ways gives 94 each. Columns past parts keep their widths, and a tiny
    // panel gives 0 rather than a negative width.
    const int width = std::max(0, (panelWidth - Design::SpreadMargin) / parts);
    for (int col = 0; col < parts && col < grid.ColCount(); ++col)
        grid.SetColWidths(col, width);
}

} // namespace

// Amount columns are limited to AmountTextLength; the order and remark columns take their packet
// field widths.
QList<TBillGridColumn> TBillSheet::ItemColumns()
{
    // The code and name are search texts: the lookup's choice is what is kept.
    return {{QStringLiteral("收款项目编码"), 93, Qt::AlignLeft},
            {QStringLiteral("收款项目名称"), 95, Qt::AlignLeft},
            {QStringLiteral("含税金额"), 84, Qt::AlignRight, AmountTextLength},
            {QStringLiteral("订单号"), 109, Qt::AlignLeft, Width("f_ddh")},
            {QStringLiteral("备注"), 100, Qt::AlignLeft, Width("f_sfxmbz")}};
}

// The last two columns are read-only, so the stamp cannot be typed over.
QList<TBillGridColumn> TBillSheet::PaymentColumns()
{
    // The method is a search text; who entered the line and when is the line's stamp, which
    // the grid shows only (typed there it would never be saved).
    return {{QStringLiteral("支付方式"), 108, Qt::AlignLeft},
            {QStringLiteral("收款金额"), 131, Qt::AlignRight, AmountTextLength},
            {QStringLiteral("支票号码"), 128, Qt::AlignLeft, Width("f_zph")},
            {QStringLiteral("操作人"), 100, Qt::AlignLeft, 0, true},
            {QStringLiteral("操作时间"), 100, Qt::AlignLeft, 0, true}};
}

QString TBillSheet::ShownDate(const QString &yyyymmdd)
{
    // Only an 8-character text is reshaped, yyyymmdd into yyyy-mm-dd; anything else, including an
    // empty text, is shown as given.
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + u'-' + yyyymmdd.mid(4, 2) + u'-' + yyyymmdd.mid(6, 2);
}

void TBillSheet::BuildSheet(QFrame *panelMain, QWidget *toolBar, const TBillSheetOptions &options)
{
    auto *main = new QVBoxLayout(panelMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // The three parts are built before the layout takes them, since the addWidget calls below need
    // the panels they create.
    BuildHeader(panelMain, options);
    BuildGrids(panelMain);
    BuildBottom(panelMain, options);
    main->addWidget(toolBar);
    main->addWidget(Panel1);
    // Only the grid panel stretches, so the header and bottom keep their fixed heights while the
    // grids take the rest.
    main->addWidget(PanelInput, 1);
    main->addWidget(Panel2);
}

void TBillSheet::BuildHeader(QFrame *panelMain, const TBillSheetOptions &options)
{
    Panel1 = new TPanel(panelMain);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBevelOuter(TPanel::bvNone);
    Panel1->SetColor(DesignBackground);
    Panel1->setFixedHeight(Design::HeaderHeight);

    // The title is positioned again by ArrangeHeader once widths are known; the move here only
    // sets its top.
    lblBillTitle = new TLabel(QStringLiteral("预收款单"), Panel1);
    lblBillTitle->setObjectName(QStringLiteral("lblBillTitle"));
    QFont titleFont = panelMain->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    lblBillTitle->setFont(titleFont);
    lblBillTitle->SetFontColor(clGreen);
    lblBillTitle->adjustSize();
    lblBillTitle->move(0, Design::TitleTop);

    // Without this option pnl is not created, and ShowState and ArrangeHeader skip it.
    if (options.StatusPanel) {
        pnl = new TPanel(Panel1);
        pnl->setObjectName(QStringLiteral("pnl"));
        pnl->SetBevelOuter(TPanel::bvNone);
        pnl->SetColor(DesignBackground);
        pnl->SetFontColor(clRed);
        QFont stateFont = SongTi(16);
        stateFont.setBold(true);
        pnl->setFont(stateFont);
        pnl->resize(Design::StatusWidth, Design::StatusHeight);
    }

    // Edit refers to the member pointer itself, so assigning field.Edit in the loop sets the
    // sheet's box members.
    struct TField {
        TFlatEdit *&Edit;
        const char *Name;
        const char *Label;
        bool Typing;
        int Group;
        int Row;
    };
    // Group picks the column and Row the line of the header; edtkhmc in group 1, row 1 goes at x
    // 236, y 74, its box at x 308.
    const TField fields[] = {
        {edtbmbm, "edtbmbm", "部门编码：", false, 0, 0},  {edtkhbm, "edtkhbm", "客户编码：", true, 0, 1},
        {edtbmmc, "edtbmmc", "部门名称：", false, 1, 0},  {edtkhmc, "edtkhmc", "客户名称：", true, 1, 1},
        {edtskrq, "edtskrq", "收款日期：", false, 2, 0},  {edtkhzjf, "edtkhzjf", "助 记 符：", true, 2, 1},
        {edtdjh, "edtdjh", "单据号：", false, 3, 0},      {edtdkye, "edtdkye", "预收余额：", false, 3, 1},
    };
    QWidget *previous = nullptr;
    for (const TField &field : fields) {
        // Without BalanceBox the balance box is not created, so HeaderBoxes leaves it out.
        if (&field.Edit == &edtdkye && !options.BalanceBox)
            continue;
        const int left = Design::GroupLeft[field.Group];
        const int top = Design::FieldRowTop[field.Row];
        auto *label = new TLabel(QString::fromUtf8(field.Label), Panel1);
        label->setGeometry(left, top, Design::LabelWidth, Design::FieldHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field.Edit = new TFlatEdit(Panel1);
        field.Edit->setObjectName(QString::fromLatin1(field.Name));
        field.Edit->setGeometry(left + Design::LabelWidth, top, Design::EditWidth, Design::FieldHeight);
        // Only the customer boxes can be typed into, and only when the form allows customer
        // typing; all others are display only.
        field.Edit->setReadOnly(!(field.Typing && options.CustomerTyping));
        // The code is kept as typed; the name and mnemonic are search texts.
        if (field.Typing && options.CustomerTyping)
            TGbkTextLimit::Install(field.Edit, &field.Edit == &edtkhbm ? Width("f_csbm") : 0);
        field.Edit->SetColorBorder(clGreen);
        // Tab follows the table order, so it runs down each group before the next: department
        // code, customer code, department name, customer name, and so on.
        if (previous)
            QWidget::setTabOrder(previous, field.Edit);
        previous = field.Edit;
    }
}

void TBillSheet::BuildGrids(QFrame *panelMain)
{
    PanelInput = new TPanel(panelMain);
    PanelInput->setObjectName(QStringLiteral("PanelInput"));
    PanelInput->SetBevelOuter(TPanel::bvNone);
    auto *layout = new QHBoxLayout(PanelInput);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new TSplitter(Qt::Horizontal, PanelInput);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    // Builds one side of the splitter: a caption panel above a formatted grid, storing the grid
    // into the member given by reference.
    const auto side = [this](const char *name, const QString &caption, TAdvColumnGrid *&grid, const char *gridName,
                             const QList<TBillGridColumn> &columns) {
        auto *panel = new TPanel(Splitter1);
        panel->setObjectName(QString::fromLatin1(name));
        panel->SetBevelOuter(TPanel::bvNone);
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *title = new TPanel(panel);
        title->SetCaption(caption);
        title->SetColor(DesignBackground);
        title->SetFontColor(clGreen);
        title->setFixedHeight(Design::CaptionHeight);
        grid = new TAdvColumnGrid(panel);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->SetGridLineColor(clGreen);
        FormatGrid(*grid, columns);
        column->addWidget(title);
        column->addWidget(grid, 1);
        return panel;
    };
    PanelLeft = side("PanelLeft", QStringLiteral("应收项目"), sgdInputys, "sgdInputys", ItemColumns());
    PanelRight = side("PanelRight", QStringLiteral("收款项目"), sgdinputsk, "sgdinputsk", PaymentColumns());
    Splitter1->addWidget(PanelLeft);
    Splitter1->addWidget(PanelRight);
    // The left panel keeps its width when the host panel grows; the payment side takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
}

void TBillSheet::BuildBottom(QFrame *panelMain, const TBillSheetOptions &options)
{
    Panel2 = new TPanel(panelMain);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetBevelOuter(TPanel::bvNone);
    Panel2->SetColor(DesignBackground);
    Panel2->setFixedHeight(Design::BottomHeight);
    // Vertically centres the boxes in the strip: (30 − 21) / 2 gives a top of 4.
    const int top = (Design::BottomHeight - Design::FieldHeight) / 2;
    auto *remarkLabel = new TLabel(QStringLiteral("备注："), Panel2);
    // The label spans from the first group's left edge to the remark box, 40 pixels.
    remarkLabel->setGeometry(Design::GroupLeft[0], top, Design::RemarkLeft - Design::GroupLeft[0], Design::FieldHeight);
    edtbz_ = new TFlatEdit(Panel2);
    edtbz_->setObjectName(QStringLiteral("edtbz_"));
    edtbz_->setGeometry(Design::RemarkLeft, top, Design::RemarkWidth, Design::FieldHeight);
    edtbz_->SetColorBorder(clGreen);
    // The remark follows the same typing option as the customer boxes, limited to the f_bz width.
    edtbz_->setReadOnly(!options.CustomerTyping);
    if (options.CustomerTyping)
        TGbkTextLimit::Install(edtbz_, Width("f_bz"));
    auto *makerLabel = new TLabel(QStringLiteral("制单人："), Panel2);
    makerLabel->setGeometry(Design::MakerLabelLeft, top, 56, Design::FieldHeight);
    // The maker is shown in a label, so it can never be typed.
    edtzdrmc_ = new TLabel(Panel2);
    edtzdrmc_->setObjectName(QStringLiteral("edtzdrmc_"));
    edtzdrmc_->setGeometry(Design::MakerLabelLeft + 56, top, 160, Design::FieldHeight);
}

QList<TFlatEdit *> TBillSheet::HeaderBoxes() const
{
    // The seven boxes always created, in header order; the balance box is added only when
    // BuildHeader made it.
    QList<TFlatEdit *> boxes{edtbmbm, edtkhbm, edtbmmc, edtkhmc, edtskrq, edtkhzjf, edtdjh};
    if (edtdkye)
        boxes << edtdkye;
    return boxes;
}

TFlatComboBox *TBillSheet::AddTemplateChoice(TToolBar *toolBar)
{
    auto *templatePanel = new TPanel(toolBar);
    templatePanel->setObjectName(QStringLiteral("PanelTemplate"));
    templatePanel->SetBevelOuter(TPanel::bvNone);
    templatePanel->setFixedWidth(Design::TemplatePanelWidth);
    auto *templateLayout = new QVBoxLayout(templatePanel);
    templateLayout->setContentsMargins(2, 0, 2, 0);
    templateLayout->setSpacing(1);
    auto *templateLabel = new TLabel(QStringLiteral("打印模板列表"), templatePanel);
    templateLabel->setObjectName(QStringLiteral("Label9"));
    auto *choice = new TFlatComboBox(templatePanel);
    choice->setObjectName(QStringLiteral("ChkTemplate"));
    choice->SetStyle(TFlatComboBox::csDropDownList);
    // With click focus only, Tab never lands on the template list.
    choice->setFocusPolicy(Qt::ClickFocus);
    templateLayout->addWidget(templateLabel);
    templateLayout->addWidget(choice);
    toolBar->AddControl(templatePanel);
    return choice;
}

TRopWin *TBillSheet::CreateHelp(QWidget *form, const QString &headerLine, const QStringList &shortcuts)
{
    auto *help = new TRopWin(form);
    help->setObjectName(QStringLiteral("RopHelp"));
    help->SetFont(SongTi());
    // Help text order: the caller's heading, the print path's lines, the shortcut caption, then
    // each shortcut indented four spaces.
    QStringList lines{headerLine};
    lines << TBillPrintPath::HelpLines() << QStringLiteral("快捷键：");
    for (const QString &shortcut : shortcuts)
        lines << QStringLiteral("    ") + shortcut;
    help->SetLines(lines);
    return help;
}

void TBillSheet::ShowHeader(const TPaymentRecord &first)
{
    // The header comes from the first line, which carries the bill's header values like every
    // line; the stored date is shown as yyyy-mm-dd.
    edtskrq->setText(ShownDate(first.f_zdrq));
    edtdjh->setText(first.f_djh);
    edtzdrmc_->setText(first.f_zdrmc);
    edtbmbm->setText(first.f_bmbm);
    edtbmmc->setText(first.f_bmmc);
    edtkhbm->setText(first.f_csbm);
    edtkhmc->setText(first.f_csmc);
    edtkhzjf->setText(first.f_cszjf);
    edtbz_->setText(first.f_bz);
}

void TBillSheet::ShowLines(const TPaymentRecords &items, const TPaymentRecords &payments)
{
    // Rows are grown first so a bill with more lines than the designed rows still gets one row per
    // line.
    FitRows(*sgdInputys, items.Count());
    for (int k = 0; k < items.Count(); ++k) {
        const TPaymentRecord &line = items.Items(k);
        // Amounts are shown with two decimals, so 12.5 appears as 12.50.
        const QStringList cells{line.f_sfxmbm, line.f_sfxmmc, FormatFloat(AmountFormat, line.f_sfje), line.f_ddh,
                                line.f_sfxmbz};
        for (int col = 0; col < cells.size(); ++col)
            sgdInputys->SetCells(col, k + 1, cells.at(col));
    }
    FitRows(*sgdinputsk, payments.Count());
    for (int k = 0; k < payments.Count(); ++k) {
        const TPaymentRecord &line = payments.Items(k);
        const QStringList cells{line.f_zffsmc, FormatFloat(AmountFormat, line.f_zfje), line.f_zph, line.f_czrmc,
                                line.f_czsj};
        for (int col = 0; col < cells.size(); ++col)
            sgdinputsk->SetCells(col, k + 1, cells.at(col));
    }
}

void TBillSheet::ShowState(const QString &state, const TVoidAudit &audit)
{
    const QString caption = TBillState::Caption(state);
    // An unknown state, or a sheet without the status panel, leaves the panel as it was.
    if (!pnl || caption.isEmpty())
        return;
    pnl->SetCaption(caption);
    // Only a void bill gets the audit text as a tooltip; any other state clears it.
    pnl->setToolTip(state == TBillState::Void ? audit.Text() : QString());
}

void TBillSheet::ClearGrids()
{
    for (TAdvColumnGrid *grid : {sgdInputys, sgdinputsk}) {
        // Data rows are emptied before the row count is reset, so no text of the last bill
        // survives in rows that remain.
        grid->ClearRows(1, grid->RowCount() - 2);
        grid->SetRowCount(NewBillRows);
    }
    RecalcFooters();
}

void TBillSheet::SwitchOnFooterSums()
{
    sgdInputys->SetColumnCalc(ItemAmountCol, TAdvColumnGrid::acSUM);
    sgdinputsk->SetColumnCalc(PaymentAmountCol, TAdvColumnGrid::acSUM);
    RecalcFooters();
}

void TBillSheet::RecalcFooters()
{
    sgdInputys->RecalcFooter();
    sgdinputsk->RecalcFooter();
}

void TBillSheet::CursorsToFirstRow()
{
    sgdInputys->FocusCell(0, 1);
    sgdinputsk->FocusCell(0, 1);
}

void TBillSheet::ArrangeHeader()
{
    // The title is centred on the host panel's width: a 1000-pixel panel and a 200-pixel title put
    // it at x 400.
    const QWidget *main = Panel1->parentWidget();
    lblBillTitle->move((main->width() - lblBillTitle->width()) / 2, Design::TitleTop);
    // The status panel sits 12 pixels from the header's right edge, at 868 for a 1000-pixel
    // header, and never left of 0.
    if (pnl)
        pnl->move(std::max(0, Panel1->width() - Design::StatusWidth - Design::StatusRightGap), Design::StatusTop);
}

void TBillSheet::RestoreSplitter(const QString &iniValue)
{
    // The layout is activated first so the contents width is current even before the form is
    // shown.
    PanelInput->layout()->activate();
    const int clientWidth = PanelInput->contentsRect().width();
    // A stored integer is clamped into the panel width, so "1200" in a 900-pixel panel gives 900;
    // any other text, including empty, splits the width in half.
    const int left = IsIntegerText(iniValue) ? int(std::clamp<qint64>(iniValue.trimmed().toLongLong(), 0, clientWidth))
                                             : clientWidth / 2;
    // The right side gets what is left after the handle, never less than 0, so a full-width left
    // side leaves the right at 0.
    Splitter1->setSizes({left, std::max(0, clientWidth - left - Splitter1->handleWidth())});
}

int TBillSheet::SplitterSize() const
{
    // The left panel's width is what SaveSheet stores and RestoreSplitter reads back.
    return PanelLeft->width();
}

void TBillSheet::SpreadColumns()
{
    // The item grid shares its panel among its first four columns and the payment grid among its
    // first three; the remaining columns keep their widths.
    Spread(*sgdInputys, PanelLeft->contentsRect().width(), 4);
    Spread(*sgdinputsk, PanelRight->contentsRect().width(), 3);
}

TBillPrintHeader TBillSheet::PrintHeader(const QString &billNumber, const QString &operatorCode,
                                         const QString &operatorName) const
{
    TBillPrintHeader header;
    header.DeptCode = edtbmbm->text();
    header.DeptName = edtbmmc->text();
    header.ClientCode = edtkhbm->text();
    header.ClientName = edtkhmc->text();
    header.BillNumber = billNumber;
    // The date goes out as the box shows it, with dashes, while the bill number and operator come
    // from the caller rather than the boxes.
    header.BillDate = edtskrq->text();
    header.Remark = edtbz_->text();
    header.BillManCode = operatorCode;
    header.BillManName = operatorName;
    return header;
}
