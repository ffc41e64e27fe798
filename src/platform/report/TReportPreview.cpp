/*
 * A preview dialog for either a template report or a grid report. Pages come through m_pages,
 * which points at the grid report itself or, after SetPrepared stores a prepared report, at
 * m_preparedPages; ShowPage asks it for one page at a time. The toolbar zooms, turns pages,
 * searches, sets the page up, prints, exports to PDF, and saves or loads prepared pages. A grid
 * preview also exports the snapshot, and a template preview may open the template editor. Page
 * setup and design prepare the report anew and return to the first page.
 */
#include "TReportPreview.h"

#include "TCsvExport.h"
#include "TExportProgressWindow.h"
#include "TPageSetupDialog.h"
#include "TPreparedReportFormat.h"
#include "TReportPageView.h"
#include "TReportPrinter.h"
#include "TReportTemplateFormat.h"
#include "TTemplateEditor.h"
#include "TTextExport.h"
#include "TXlsxExport.h"

#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"
#include "platform/win/TOwnedModal.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The template constructor takes pages the caller has already prepared, builds the toolbar and
// shows their first page.
TReportPreview::TReportPreview(TReport &report, TPreparedReport prepared, const TPreviewOptions &options, QWidget *parent)
    : QDialog(parent), m_report(&report), m_scroll(new QScrollArea(this)), m_view(new TReportPageView),
      m_pageLabel(new QLabel(this))
{
    Build(options);
    SetPrepared(std::move(prepared));
}

// The grid constructor reads pages straight from the grid report, so it shows whatever that
// report's last Prepare produced.
TReportPreview::TReportPreview(TGridReport &report, QWidget *parent)
    : QDialog(parent), m_grid(&report), m_pages(&report), m_scroll(new QScrollArea(this)), m_view(new TReportPageView),
      m_pageLabel(new QLabel(this))
{
    Build({});
    PagesChanged();
}

QString TReportPreview::Title() const
{
    return m_report ? m_report->Title() : m_grid->Title;
}

void TReportPreview::Build(const TPreviewOptions &options)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(Title().isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + Title());
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    // Every button is made by AddButton, connected to its action and put in the toolbar in the
    // order it is added.
    auto add = [&](const char *name, const QString &caption, auto action) {
        QPushButton *button = AddButton(QLatin1String(name), caption);
        connect(button, &QPushButton::clicked, this, action);
        tools->addWidget(button);
        return button;
    };
    add("btnZoomPage", QStringLiteral("整页"), &TReportPreview::ZoomWholePage);
    add("btnZoomWidth", QStringLiteral("页宽"), &TReportPreview::ZoomPageWidth);
    add("btnZoomIn", QStringLiteral("放大"), [this] { ZoomBy(1.25); });
    add("btnZoomOut", QStringLiteral("缩小"), [this] { ZoomBy(0.8); });
    tools->addSpacing(8);
    add("btnFirst", QStringLiteral("首页"), [this] { ShowPage(0); });
    add("btnPrior", QStringLiteral("上页"), [this] { ShowPage(m_pageIndex - 1); });
    tools->addWidget(m_pageLabel);
    add("btnNext", QStringLiteral("下页"), [this] { ShowPage(m_pageIndex + 1); });
    add("btnLast", QStringLiteral("末页"), [this] { ShowPage(PageCount() - 1); });
    tools->addSpacing(8);
    add("btnFind", QStringLiteral("查找"), &TReportPreview::FindClick);
    add("btnPageSetup", QStringLiteral("页面设置"), &TReportPreview::PageSetupClick);
    add("btnPrint", QStringLiteral("打印"), &TReportPreview::PrintClick);
    add("btnExportPdf", QStringLiteral("导出PDF"), &TReportPreview::ExportPdfClick);
    // Only a grid preview gets the export menu, and each of its actions passes a format key to
    // ExportGrid.
    if (m_grid) {
        QPushButton *exports = AddButton(QStringLiteral("btnExport"), QStringLiteral("导出"));
        auto *menu = new QMenu(exports);
        menu->setObjectName(QStringLiteral("ExportMenu"));
        const QList<QPair<QString, QString>> formats{{QStringLiteral("pdf"), QStringLiteral("PDF 文件")},
                                                      {QStringLiteral("xlsx"), QStringLiteral("Excel 文件")},
                                                      {QStringLiteral("csv"), QStringLiteral("CSV 文件")},
                                                      {QStringLiteral("txt"), QStringLiteral("文本文件")},
                                                      {QStringLiteral("png"), QStringLiteral("图片 (PNG)")}};
        for (const auto &[format, caption] : formats) {
            QAction *action = menu->addAction(caption, this, [this, chosen = format] { ExportGrid(chosen); });
            action->setObjectName(QStringLiteral("actExport_") + format);
        }
        exports->setMenu(menu);
        tools->addWidget(exports);
    }
    add("btnSave", QStringLiteral("保存"), &TReportPreview::SaveClick);
    add("btnLoad", QStringLiteral("打开"), &TReportPreview::LoadClick);
    // The design button needs a template report.
    if (options.DesignButton && m_report)
        add("btnDesign", QStringLiteral("设计"), &TReportPreview::DesignClick);
    tools->addStretch();
    add("btnExit", QStringLiteral("退出"), &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
    resize(900, 700);
}

QPushButton *TReportPreview::AddButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Not auto-default, so Enter in the dialog presses no toolbar button.
    button->setAutoDefault(false);
    return button;
}

double TReportPreview::PixelsPerMm() const
{
    return m_view->PixelsPerMm();
}

void TReportPreview::SetPrepared(TPreparedReport prepared)
{
    m_prepared = std::move(prepared);
    m_pages = &m_preparedPages;
    PagesChanged();
}

void TReportPreview::PagesChanged()
{
    // After any change of pages the view returns to the first page, and whole-page zoom is redone
    // for the new page size.
    ShowPage(0);
    if (m_wholePage)
        ZoomWholePage();
}

void TReportPreview::ShowPage(int index)
{
    // With no pages, the view and the label keep what they showed.
    if (PageCount() == 0)
        return;
    // Clamping keeps Prior on the first page and Next on the last page where they are.
    m_pageIndex = std::clamp(index, 0, PageCount() - 1);
    m_view->SetPage(m_pages->Page(m_pageIndex));
    m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_pageIndex + 1).arg(PageCount()));
}

void TReportPreview::ZoomWholePage()
{
    m_wholePage = true;
    const QSizeF page = m_view->Page().Size;
    // 20 pixels of slack keep the page off the viewport edges. For example, an 860 x 620 viewport
    // leaves 840 x 600, and an A4 page of 210 x 297 mm gets min(4.0, 2.02) = 2.02 pixels per mm.
    const QSize room = m_scroll->viewport()->size() - QSize(20, 20);
    if (page.isEmpty() || room.isEmpty())
        return;
    m_view->SetPixelsPerMm(std::min(room.width() / page.width(), room.height() / page.height()));
}

void TReportPreview::ZoomPageWidth()
{
    m_wholePage = false;
    const double width = m_view->Page().Size.width();
    // The vertical scroll bar's width is taken off as well, since a page zoomed to the width may
    // need one.
    const int room = m_scroll->viewport()->width() - 20 - m_scroll->verticalScrollBar()->sizeHint().width();
    if (width > 0 && room > 0)
        m_view->SetPixelsPerMm(room / width);
}

void TReportPreview::ZoomBy(double factor)
{
    m_wholePage = false;
    m_view->SetPixelsPerMm(m_view->PixelsPerMm() * factor);
}

bool TReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Whole-page zoom follows the room the page has, which is known only once laid out.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_wholePage)
        ZoomWholePage();
    return QDialog::eventFilter(watched, event);
}

bool TReportPreview::FindText(const QString &text)
{
    // Searching the same text again starts on the page after the current one, while a new text
    // starts on the current page.
    const bool again = text == m_findText;
    m_findText = text;
    if (text.isEmpty() || PageCount() == 0)
        return false;
    const int start = again ? m_pageIndex + 1 : m_pageIndex;
    // Pages are searched in a ring, each one built anew by m_pages. From index 3 of 5 the order is
    // 3, 4, 0, 1, 2.
    for (int step = 0; step < PageCount(); ++step) {
        const int index = (start + step) % PageCount();
        for (const TReportObject &object : m_pages->Page(index).Objects)
            if (object.Text.contains(text, Qt::CaseInsensitive)) {
                ShowPage(index);
                return true;
            }
    }
    return false;
}

void TReportPreview::Fail(const QString &message)
{
    Win::MessageBox(Win::HandleOf(this), message, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}

void TReportPreview::FindClick()
{
    // The preview's own windows go with it when its owner frees it while they are up.
    Win::TOwnedModal<QInputDialog> ask(this);
    ask->setObjectName(QStringLiteral("FindDialog"));
    ask->setWindowTitle(QStringLiteral("查找"));
    ask->setLabelText(QStringLiteral("查找内容:"));
    ask->setTextValue(m_findText);
    if (ask.Run() != QDialog::Accepted)
        return;
    if (!FindText(ask->textValue()))
        Win::MessageBox(Win::HandleOf(this), QStringLiteral("没有找到\"%1\"。").arg(ask->textValue()), QStringLiteral("提示"),
                        Win::MB_OK | Win::MB_ICONINFORMATION);
}

void TReportPreview::PageSetupClick()
{
    // The dialog starts from the grid's page settings or the template's page.
    Win::TOwnedModal<TPageSetupDialog> setup(m_report ? m_report->Template().Page : m_grid->PageSettings, this);
    if (setup.Run() != QDialog::Accepted)
        return;
    // A grid report is prepared again in place, and pages are read from it again.
    if (m_grid) {
        m_grid->PageSettings = setup->Settings();
        m_grid->Prepare();
        m_pages = m_grid;
        return PagesChanged();
    }
    // A template report gets a changed copy of its template and is prepared anew. If that fails,
    // the template keeps the new page settings and the preview keeps its old pages.
    TReportTemplate changed = m_report->Template();
    changed.Page = setup->Settings();
    m_report->SetTemplate(changed);
    Result<TPreparedReport> prepared = m_report->Prepare();
    if (!prepared)
        return Fail(prepared.Error());
    SetPrepared(*prepared);
}

void TReportPreview::PrintClick()
{
    // Printing goes to the default printer without a print dialog, and with no default printer an
    // error is shown.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return Fail(QStringLiteral("没有安装打印机或没有设置默认打印机，无法打印！"));
    // The callback refers to this window on the stack, so it serves only within this call.
    TExportProgressWindow progress(QStringLiteral("正在打印..."), this);
    const Result<bool> printed = TReportPrinter::Print(*m_pages, Title(), printer.printerName(), progress.Progress());
    if (!printed)
        Fail(printed.Error());
}

QString TReportPreview::AskFileName(const QString &caption, const QString &filter, bool saving)
{
    Win::TOwnedModal<QFileDialog> ask(this, caption, QString(), filter);
    ask->setObjectName(QStringLiteral("FileDialog"));
    // Qt's own dialog is used. Saving accepts any name, and opening accepts only an existing file.
    ask->setOption(QFileDialog::DontUseNativeDialog);
    ask->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    ask->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ask.Run() != QDialog::Accepted || ask->selectedFiles().isEmpty())
        return {};
    return ask->selectedFiles().first();
}

void TReportPreview::ExportPdfClick()
{
    QString fileName = AskFileName(QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"), true);
    if (fileName.isEmpty())
        return;
    // A missing .pdf ending is added with case ignored: report.PDF stays as it is, and report
    // becomes report.pdf.
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    TExportProgressWindow progress(QStringLiteral("正在导出..."), this);
    const Result<bool> done = TReportPrinter::ExportToPdf(*m_pages, fileName, Title(), progress.Progress());
    if (!done)
        Fail(done.Error());
}

void TReportPreview::SaveClick()
{
    QString fileName = AskFileName(QStringLiteral("保存报表"), QStringLiteral("报表文件 (*.hrp)"), true);
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QStringLiteral(".hrp"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".hrp");
    QFile file(fileName);
    // Every page is built and collected before saving, so for a grid report all pages are made
    // here.
    TPreparedReport all;
    for (int page = 0; page < PageCount(); ++page)
        all.Pages.append(m_pages->Page(page));
    const QByteArray bytes = TPreparedReportFormat::Save(all);
    // A failed open, a short write or a failed flush all report the file's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        Fail(QStringLiteral("无法保存报表文件 %1：%2").arg(fileName, file.errorString()));
}

void TReportPreview::LoadClick()
{
    const QString fileName = AskFileName(QStringLiteral("打开报表"), QStringLiteral("报表文件 (*.hrp)"), false);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("无法打开报表文件 %1：%2").arg(fileName, file.errorString()));
    Result<TPreparedReport> loaded = TPreparedReportFormat::Load(file.readAll());
    if (!loaded)
        return Fail(QStringLiteral("报表文件 %1 已损坏：%2").arg(fileName, loaded.Error()));
    // A loaded file replaces the shown pages. In a grid preview, m_pages then points at the loaded
    // copy instead of the grid report.
    SetPrepared(*loaded);
}

void TReportPreview::DesignClick()
{
    // The editor works on the template's saved text form, and the edited text is read back with
    // the same format.
    Win::TOwnedModal<TTemplateEditor> editor(QString::fromUtf8(TReportTemplateFormat::Save(m_report->Template())), this);
    if (editor.Run() != QDialog::Accepted)
        return;
    Result<TReportTemplate> edited = TReportTemplateFormat::Load(editor->Text().toUtf8());
    if (!edited)
        return Fail(QStringLiteral("报表模板有误：%1").arg(edited.Error()));
    // The previous template is kept so that a template which reads but fails to prepare is undone,
    // leaving report and preview as they were.
    const TReportTemplate previous = m_report->Template();
    m_report->SetTemplate(*edited);
    Result<TPreparedReport> prepared = m_report->Prepare();
    if (!prepared) {
        m_report->SetTemplate(previous);
        return Fail(prepared.Error());
    }
    SetPrepared(*prepared);
}

void TReportPreview::ExportGrid(const QString &format)
{
    struct TFormat {
        const char *Key;
        const char *Filter;
    };
    // Each format key gets its file filter here, and an unknown key does nothing.
    static const TFormat formats[] = {{"pdf", "PDF 文件 (*.pdf)"},   {"xlsx", "Excel 文件 (*.xlsx)"}, {"csv", "CSV 文件 (*.csv)"},
                                      {"txt", "文本文件 (*.txt)"}, {"png", "PNG 图片 (*.png)"}};
    const auto it = std::find_if(std::begin(formats), std::end(formats), [&](const TFormat &f) { return format == QLatin1String(f.Key); });
    if (it == std::end(formats))
        return;
    QString fileName = AskFileName(QStringLiteral("导出"), QString::fromUtf8(it->Filter), true);
    if (fileName.isEmpty())
        return;
    // The key doubles as the file ending that is added when missing.
    if (!fileName.endsWith(QLatin1Char('.') + format, Qt::CaseInsensitive))
        fileName += QLatin1Char('.') + format;
    TExportProgressWindow progress(QStringLiteral("正在导出..."), this);
    const TGridSnapshot &grid = m_grid->Grid();
    Result<bool> done = false;
    // PDF and PNG are drawn from the grid report's pages, while xlsx, csv and txt are written from
    // its snapshot.
    if (format == QLatin1String("pdf"))
        done = TReportPrinter::ExportToPdf(*m_grid, fileName, Title(), progress.Progress());
    else if (format == QLatin1String("xlsx"))
        done = TXlsxExport::Write(grid, fileName, progress.Progress());
    else if (format == QLatin1String("csv"))
        done = TCsvExport::Write(grid, fileName, progress.Progress());
    else if (format == QLatin1String("txt"))
        done = TTextExport::Write(grid, fileName, progress.Progress());
    else
        done = TReportPrinter::ExportToPng(*m_grid, fileName, 150, progress.Progress());
    if (!done)
        Fail(done.Error());
}
