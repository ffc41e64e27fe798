/*
 * Drives TScriptRunner end to end against a TFrmHalvernMain whose loader always returns FakeEntry,
 * which builds a TFakeForm inside the host panel. TFakeForm holds one of each kind of control a
 * script addresses and writes each reaction into lblAnswer, so a later "show lblAnswer" proves the
 * step ran. Run gives a script to a new runner, collects its stdout and stderr text, and runs the
 * Qt event loop; the loop's return value becomes the exit code. TFrmHalvernMainTest reuses the
 * same fixture to check the messages that pass between the window and its form directly.
 */
#include "mis/app/TFormKind.h"
#include "mis/app/TFrmHalvernMain.h"
#include "mis/app/TScriptRunner.h"

#include "platform/data/TDataSet.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TDBGridEh.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalRunner.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/ZorvaHostContract.h"

#include "support/Clerk.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A table with a footer row that it reads out through FooterText, as the plug-in's data grid.
class TFooterTable : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // FooterText is Q_INVOKABLE, so it can be called by name through the meta-object. Column 0
    // gives the count text and any other column gives "f" plus its number; with column 1 hidden,
    // the footer reads "合计:2条\tf2".
    Q_INVOKABLE QString FooterText(int column) const { return column == 0 ? QStringLiteral("合计:2条") : QStringLiteral("f%1").arg(column); }
};

// What a form of the plug-in does toward its host, reduced to controls a script can drive.
class TFakeForm : public QWidget {
public:
    // operatorCode is length-prefixed: byte 0 holds the count and the characters follow, so "0001"
    // reads back from lblOperator as 0001. The host control's handle is kept for the closing
    // message.
    TFakeForm(Win::HWND appHandle, QWidget *hostControl, const unsigned char *operatorCode, QWidget *parent)
        : QWidget(parent), m_appHandle(appHandle), m_hostControl(Win::HandleOf(hostControl))
    {
        setObjectName(QStringLiteral("FrmFake"));
        setWindowTitle(QStringLiteral("测试窗体"));
        // A closed form is deleted rather than only hidden.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        Operator = Add<QLabel>("lblOperator");
        Operator->setText(QString::fromLatin1(reinterpret_cast<const char *>(operatorCode + 1), operatorCode[0]));
        Code = Add<QLineEdit>("edtCode");
        Next = Add<QLineEdit>("edtNext");
        // Enter moves on to the next field, as the module's forms do.
        connect(Code, &QLineEdit::returnPressed, Next, [this] { Next->setFocus(); });
        Answer = Add<QLabel>("lblAnswer");
        Size = Add<QLabel>("lblSize");
        Button("btnEcho", "回显(&E)", [this] { Answer->setText(Code->text() + "|" + Next->text()); });
        Button("btnAsk", "询问", [this] {
            // The box goes through the Win wrapper, which the runner answers from its queue; IDYES
            // gives "saved" and any other result "not saved".
            const int result = Win::MessageBox(Win::HandleOf(this), "要保存吗？", "询问", Win::MB_YESNO | Win::MB_ICONQUESTION);
            Answer->setText(result == Win::IDYES ? "saved" : "not saved");
        });
        Button("btnInfo", "提示", [this] {
            Win::MessageBox(Win::HandleOf(this), "保存成功！", "提示", Win::MB_OK | Win::MB_ICONINFORMATION);
            Answer->setText("informed");
        });
        Button("btnDialog", "输入", [this] { RunInputDialog(); });
        // ZM_BEFOREQUERY goes to the application handle given at construction; the host shows it
        // in its status bar.
        Button("btnQuery", "明细", [this] { Win::SendMessage(m_appHandle, ZM_BEFOREQUERY, 0, 0); });
        // A blocking host call under a busy window that lets the event loop run a moment.
        Button("btnBusy", "忙", [this] {
            // The busy window neither takes focus nor activates. The loop keeps events flowing for
            // about 90 ms before "loaded", and the busy-window test expects the next command to
            // wait until then.
            QWidget busy(this, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
            busy.setObjectName("FrmHint");
            busy.setAttribute(Qt::WA_ShowWithoutActivating);
            busy.show();
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
                QThread::msleep(30);
                QApplication::processEvents();
            }
            Answer->setText("loaded");
        });
        Grid = Add<QTableWidget>("sgdLines");
        Grid->setColumnCount(2);
        Grid->setRowCount(2);
        Grid->setHorizontalHeaderLabels({"编码", "选"});
        // Column 0 holds 0001 and 0002, and column 1 holds user-checkable items that start
        // unchecked. So "check sgdLines 1 0" ticks row 0, while "check sgdLines 0 0" is refused as
        // not a check box.
        for (int row = 0; row < 2; ++row) {
            Grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("000%1").arg(row + 1)));
            auto *tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            tick->setCheckState(Qt::Unchecked);
            Grid->setItem(row, 1, tick);
        }
        Items = Add<TAdvColumnGrid>("sgdItems");
        Items->SetColCount(3);
        // Row 0 holds the titles as ordinary cells and rows 1 and 2 hold the data. With a floating
        // footer and a sum on column 1, the last row shows 12.50 + 7.50 = 20.00 after
        // RecalcFooter.
        Items->SetRowCount(4);
        Items->SetFloatingFooter(true);
        Items->AddCheckBoxColumn(2);
        for (int col = 0; col < 3; ++col)
            Items->SetCells(col, 0, QStringList{"编码", "金额", "选"}[col]);
        Items->SetCells(0, 1, "0001");
        Items->SetCells(1, 1, "12.50");
        Items->SetCells(0, 2, "0002");
        Items->SetCells(1, 2, "7.50");
        Items->SetColumnCalc(1, TAdvColumnGrid::acSUM);
        Items->RecalcFooter();
        // The third column is reached only on the first row.
        Items->SetOnSelectCell([](int col, int row, bool &canSelect) { canSelect = col != 1 || row == 1; });
        Data = Add<TFooterTable>("dgdView");
        Data->setColumnCount(3);
        Data->setRowCount(2);
        Data->setHorizontalHeaderLabels({"单据号", "备注", "金额"});
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                Data->setItem(row, col, new QTableWidgetItem(QStringLiteral("%1-%2").arg(row).arg(col)));
        // Column 1 is hidden, so the rows and footer output for dgdView show only columns 0 and 2.
        Data->setColumnHidden(1, true);
        // The signal gives row then column, but the text puts the column first, so "dblclick
        // dgdView 2 1" reads back "opened 2,1".
        connect(Data, &QTableWidget::cellDoubleClicked, this,
                [this](int row, int col) { Answer->setText(QStringLiteral("opened %1,%2").arg(col).arg(row)); });
        Date = Add<QDateEdit>("edtrzrq_b");
        // Each change writes yyyyMMdd; after 2004-01-05, "date edtrzrq_b -5" reads back 20031231,
        // five days earlier.
        connect(Date, &QDateEdit::dateChanged, this, [this](QDate d) { Answer->setText(d.toString("yyyyMMdd")); });
        auto *print = Add<QToolButton>("btnPrint");
        auto *menu = new QMenu(print);
        // The object names MAll and Msum let popup pick an entry by name as well as by caption.
        menu->addAction("标准打印", this, [this] { Answer->setText("printed all"); })->setObjectName("MAll");
        menu->addAction("只打合计", this, [this] { Answer->setText("printed sums"); })->setObjectName("Msum");
        print->setMenu(menu);
        Button("btnExport", "导出", [this] {
            QFileDialog ask(this, "导出");
            // DontUseNativeDialog keeps the file dialog a Qt widget, which the runner fills from a
            // queued file name.
            ask.setOption(QFileDialog::DontUseNativeDialog);
            ask.setAcceptMode(QFileDialog::AcceptSave);
            Answer->setText(Win::RunModal(ask) == QDialog::Accepted ? "export " + ask.selectedFiles().value(0) : "no export");
        });
        // A data grid over a dataset: titles mark, the footer sums.
        Lines.AddField("f_code", TFieldType::String, 4).DisplayLabel = "编码";
        Lines.AddField("f_amount", TFieldType::Float).DisplayFormat = "0.00";
        // The records go in as 0002 and then 0001, so the grid lists them in that order; the
        // f_amount footer sums 12.5 + 17.5 = 30.00 in the 0.00 format.
        for (const auto &[code, amount] : {std::pair{"0002", 12.5}, std::pair{"0001", 17.5}}) {
            const QVariant values[] = {QString::fromLatin1(code), amount};
            Lines.AppendRecord(values, 2);
        }
        Lines.EndLoad();
        DataGrid = Add<TDBGridEh>("dgdLines");
        DataGrid->SetDataSet(&Lines);
        // f_code shows its display label 编码 as its title, while f_amount has no label and shows
        // its field name, as the header in the rows output reads.
        DataGrid->AddFieldColumns();
        DataGrid->SetMultiSortMarking(true);
        DataGrid->SetFooterRowCount(1);
        DataGrid->SetSumListActive(true);
        DataGrid->Columns(1).SetFooterValueType(fvtSum);
        for (int col = 0; col < 2; ++col)
            DataGrid->Columns(col).SetTitleButton(true);
        // Marked columns are listed in SortMarkedColumns order, with + for an up marker and -
        // otherwise. Clicking title 1 and then Ctrl+clicking title 0 gives "markers f_amount+
        // f_code+".
        DataGrid->SetOnSortMarkingChanged([this] {
            QStringList marks;
            for (TColumnEh *column : DataGrid->SortMarkedColumns())
                marks << column->FieldName() + (column->SortMarker() == smUpEh ? "+" : "-");
            Answer->setText("markers " + marks.join(' '));
        });
        // A list with a popup menu; its entries are the list's actions.
        auto *list = Add<QListWidget>("lstMenu");
        auto *listMenu = new QMenu(list);
        QAction *first = listMenu->addAction("第一项(&F)");
        connect(first, &QAction::triggered, this, [this] { Answer->setText("first"); });
        QMenu *sub = listMenu->addMenu("子菜单");
        connect(sub->addAction("子项"), &QAction::triggered, this, [this] { Answer->setText("sub"); });
        listMenu->addAction("关闭的")->setEnabled(false);
        QMenu *closed = listMenu->addMenu("关闭的子菜单");
        closed->addAction("里面");
        closed->menuAction()->setEnabled(false);
        // The list gets the menu's top-level actions. The popup command still reaches 子项 and 里面
        // inside submenus, and it reports the disabled entry and the entry of the disabled submenu
        // as not enabled.
        list->addActions(listMenu->actions());
        Kind = Add<QComboBox>("cbxKind");
        Kind->addItems({"现金", "支票", "银行卡"});
        connect(Kind, &QComboBox::activated, this, [this] { Answer->setText("chose " + Kind->currentText()); });
        // A form-wide Ctrl+P shortcut, which "key edtCode Ctrl+P" must reach through the focused
        // edit.
        auto *printKey = new QShortcut(QKeySequence("Ctrl+P"), this);
        connect(printKey, &QShortcut::activated, this, [this] { Answer->setText("printed"); });
        // ZM_RESIZE shows wParam x lParam, which the resize test expects as the panel's height
        // then width; every message gets 0 back.
        Win::SetMessageHandler(this, [this](unsigned message, qintptr wParam, qintptr lParam) {
            if (message == ZM_RESIZE)
                Size->setText(QStringLiteral("%1x%2").arg(wParam).arg(lParam));
            return qintptr(0);
        });
        (void)layout;
        // The form fills its parent's rect, so parent must not be null.
        setGeometry(parent->rect());
        show();
    }

    QLabel *Operator, *Answer, *Size;
    QLineEdit *Code, *Next;
    QTableWidget *Grid;
    TAdvColumnGrid *Items;
    TFooterTable *Data;
    QDateEdit *Date;
    TDataSet Lines;
    TDBGridEh *DataGrid;
    QComboBox *Kind;

protected:
    // ZM_CLOSING goes to the host control's handle before the close is accepted; the host then
    // frees its panel and reports "窗体已关闭".
    void closeEvent(QCloseEvent *event) override
    {
        Win::SendMessage(m_hostControl, ZM_CLOSING, 0, 0);
        event->accept();
    }

private:
    // Creates a child of type T, names it so scripts find it, and appends it to the form's layout,
    // which must already be set.
    template <typename T>
    T *Add(const char *name)
    {
        auto *control = new T(this);
        control->setObjectName(QLatin1String(name));
        layout()->addWidget(control);
        return control;
    }

    // Captions may carry & mnemonics; scripts click either by object name or by the caption
    // without its &.
    template <typename F>
    void Button(const char *name, const char *caption, F onClick)
    {
        auto *button = Add<QPushButton>(name);
        button->setText(QString::fromUtf8(caption));
        connect(button, &QPushButton::clicked, this, onClick);
    }

    // A queued answer that names a button presses it and other queued text fills edtInput. With no
    // answer, the script goes on inside the dialog and clicks btnOK itself.
    void RunInputDialog()
    {
        QDialog dialog(this);
        dialog.setWindowTitle("请输入");
        auto *column = new QVBoxLayout(&dialog);
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName("edtInput");
        auto *ok = new QPushButton("确定", &dialog);
        ok->setObjectName("btnOK");
        auto *cancel = new QPushButton("取消(&C)", &dialog);
        cancel->setObjectName("btnCancel");
        column->addWidget(edit);
        column->addWidget(ok);
        column->addWidget(cancel);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        // RunModal blocks until accept or reject, so lblAnswer is set only after the dialog ends.
        Answer->setText(Win::RunModal(dialog) == QDialog::Accepted ? "input " + edit->text() : "input cancelled");
    }

    // The application handle that ZM_BEFOREQUERY is sent to.
    Win::HWND m_appHandle;
    // The host control's handle that ZM_CLOSING is sent to.
    Win::HWND m_hostControl;
};

// Matches the module entry signature, ignores the last parameter, and leaves the form owned by its
// Qt parent.
void FakeEntry(Win::HWND appHandle, QWidget *hostControl, const unsigned char *operatorCode, QWidget *parent, IRudoDisp *)
{
    new TFakeForm(appHandle, hostControl, operatorCode, parent);
}

class TScriptRunnerTest : public testing::Test {
protected:
    struct TRun {
        int ExitCode;
        QString Out;
        QString Err;
    };

    // The loader ignores its module path and always returns FakeEntry, so each open command builds
    // a TFakeForm; operator code "0001" is what lblOperator later shows.
    TScriptRunnerTest() : Window([](const QString &) { return &FakeEntry; }, nullptr, "0001", "张三")
    {
        Clerk::ShowActive(&Window);
    }

    TRun Run(const QString &script)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The SQL callback echoes "ran " plus the query, so the sql command can be checked without
        // a database.
        TScriptRunner runner(Window, [](const QString &sql) -> Result<QString> { return "ran " + sql + "\n"; },
                             outStream, errStream);
        // If Start refuses the script, no event loop runs and the exit code comes from the runner;
        // otherwise exec returns the code the run ends with.
        if (!runner.Start(script))
            return {runner.ExitCode(), out, err};
        const int code = QApplication::exec();
        return {code, out, err};
    }

    // The cast holds because FakeEntry creates every form this fixture opens.
    TFakeForm *Form() const { return static_cast<TFakeForm *>(Window.EmbeddedForm()); }

    TFrmHalvernMain Window;
};

TEST_F(TScriptRunnerTest, TypesIntoTheOpenedFormAndReadsItBack)
{
    const TRun run = Run("# the clerk keys a code and moves on with Enter\n"
                         "open input\n"
                         "type edtCode 0012\n"
                         "key edtCode Enter\n"
                         "focused\n"
                         "type edtCode 中文\n"
                         "click 回显(E)\n"
                         "show lblAnswer\n"
                         "show lblOperator\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "open input: 测试窗体 (FrmFake)\n"
                       "focused: edtNext\n"
                       "lblAnswer: 0012中文|\n"
                       "lblOperator: 0001\n")
        << run.Out.toStdString();
    // The second "type" gave edtCode the focus back: typing goes where the script names.
    EXPECT_EQ(Form()->Code->text(), "0012中文");
}

TEST_F(TScriptRunnerTest, TheNextCommandWaitsWhileABusyWindowShows)
{
    const TRun run = Run("open input\nclick btnBusy\nshow lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "open input: 测试窗体 (FrmFake)\nlblAnswer: loaded\n") << run.Out.toStdString();
}

TEST_F(TScriptRunnerTest, ButtonsAreFoundByCaptionWithoutMnemonic)
{
    const TRun run = Run("open search\ntype edtCode 7\nclick 回显\nshow lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.endsWith("lblAnswer: 7|\n")) << run.Out.toStdString();
}

TEST_F(TScriptRunnerTest, QuestionsTakeQueuedAnswersAndBoxesAreRecorded)
{
    const TRun run = Run("open input\n"
                         "answer No\n"
                         "click btnAsk\n"
                         "show lblAnswer\n"
                         "answer yes\n"
                         "click btnAsk\n"
                         "show lblAnswer\n"
                         "click btnInfo\n"
                         "show lblAnswer\n"
                         "messages\n"
                         "messages\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("lblAnswer: not saved\nlblAnswer: saved\nlblAnswer: informed\n"
                                 "messages: 3\n  询问: 要保存吗？\n  询问: 要保存吗？\n  提示: 保存成功！\n"
                                 "messages: 0\n"))
        << run.Out.toStdString();
}

TEST_F(TScriptRunnerTest, UnansweredQuestionStopsTheRun)
{
    // With no queued answer, the question box stops the run with exit code 1, and the commands
    // after it never run.
    const TRun run = Run("open input\nclick btnAsk\nshow lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("unanswered question \"询问: 要保存吗？\" (Yes/No)")) << run.Err.toStdString();
    EXPECT_FALSE(run.Out.contains("lblAnswer")) << "nothing runs after the stop";
}

TEST_F(TScriptRunnerTest, AnswerThatFitsNoButtonOfTheBoxStopsTheRun)
{
    // OK is not a button of a Yes/No box, so the queued answer fits nothing and the run stops.
    const TRun run = Run("open input\nanswer OK\nclick btnAsk\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("the answer \"OK\" fits no button of \"询问: 要保存吗？\"")) << run.Err.toStdString();
}

TEST_F(TScriptRunnerTest, DialogTakesQueuedTextOrButton)
{
    // 张三丰 names no button and goes into edtInput; 取消 matches the caption 取消(&C) and cancels the
    // dialog.
    const TRun run = Run("open input\n"
                         "answer 张三丰\n"
                         "click btnDialog\n"
                         "show lblAnswer\n"
                         "answer 取消\n"
                         "click btnDialog\n"
                         "show lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("lblAnswer: input 张三丰\nlblAnswer: input cancelled\n")) << run.Out.toStdString();
}

TEST_F(TScriptRunnerTest, ScriptGoesOnInsideADialogWithoutAnswer)
{
    const QTemporaryDir shots;
    const TRun run = Run("open input\n"
                         "click btnDialog\n"
                         "type edtInput abc\n"
                         "shot " + shots.filePath("dialog.png") + "\n"
                         "click btnOK\n"
                         "show lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("lblAnswer: input abc\n")) << run.Out.toStdString();
    EXPECT_FALSE(QImage(shots.filePath("dialog.png")).isNull());
}

TEST_F(TScriptRunnerTest, GridCellsListsAndCombos)
{
    const TRun run = Run("open input\n"
                         "check sgdLines 1 0\n"
                         "cell sgdLines 0 1\n"
                         "showcell sgdLines 0 1\n"
                         "show sgdLines\n"
                         "rows sgdLines\n"
                         "choose cbxKind 支票\n"
                         "show lblAnswer\n"
                         "choose sgdLines 0002\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("sgdLines[0,1]: 0002\n"
                                 "sgdLines: 0002\n"
                                 "rows sgdLines: 2\n"
                                 "  [header] 编码\t选\n"
                                 "  0001\t[x]\n"
                                 "  0002\t[ ]\n"
                                 "lblAnswer: chose 支票\n"))
        << run.Out.toStdString();
    // "choose sgdLines 0002" moved the current row to 1, the row holding 0002.
    EXPECT_EQ(Form()->Grid->currentRow(), 1);
    EXPECT_EQ(Form()->Grid->item(0, 1)->checkState(), Qt::Checked);
}

TEST_F(TScriptRunnerTest, DataGridDatePickerPopupMenuAndFileDialog)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("out.xlsx");
    const TRun run = Run("open input\n"
                         "rows dgdView\n"
                         "footer dgdView\n"
                         "dblclick dgdView 2 1\n"
                         "show lblAnswer\n"
                         "date edtrzrq_b 2004-01-05\n"
                         "show lblAnswer\n"
                         "date edtrzrq_b -5\n"
                         "show lblAnswer\n"
                         "popup btnPrint 只打合计\n"
                         "show lblAnswer\n"
                         "popup btnPrint MAll\n"
                         "show lblAnswer\n"
                         "answer " + file + "\n"
                         "click btnExport\n"
                         "show lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("rows dgdView: 2\n"
                                 "  [header] 单据号\t金额\n"
                                 "  0-0\t0-2\n"
                                 "  1-0\t1-2\n"
                                 "footer dgdView: 合计:2条\tf2\n"
                                 "lblAnswer: opened 2,1\n"
                                 "lblAnswer: 20040105\n"
                                 "lblAnswer: 20031231\n"
                                 "lblAnswer: printed sums\n"
                                 "lblAnswer: printed all\n"
                                 "lblAnswer: export " + file + "\n"))
        << run.Out.toStdString();

    const TRun wrong = Run("open input\npopup btnPrint 打印预览\n");
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_TRUE(wrong.Err.contains("no item \"打印预览\" in the popup menu of btnPrint (items: 标准打印, 只打合计)")) << wrong.Err.toStdString();
}

TEST_F(TScriptRunnerTest, ColumnGridIsAddressedByItsOwnCells)
{
    const TRun run = Run("open input\n"
                         "check sgdItems 2 2\n"
                         "showcell sgdItems 0 0\n"
                         "show sgdItems\n"
                         "cell sgdItems 1 1\n"
                         "showcell sgdItems 1 1\n"
                         "rows sgdItems\n"
                         "choose sgdItems 0002\n"
                         "show sgdItems\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("sgdItems[0,0]: 编码\n"
                                 "sgdItems: [x]\n"
                                 "sgdItems[1,1]: 12.50\n"
                                 "rows sgdItems: 3\n"
                                 "  [header] 编码\t金额\t选\n"
                                 "  0001\t12.50\t[ ]\n"
                                 "  0002\t7.50\t[x]\n"
                                 "  \t20.00\t\n"
                                 "sgdItems: 0002\n"))
        << run.Out.toStdString();
    EXPECT_TRUE(Form()->Items->IsChecked(2, 2));
}

TEST_F(TScriptRunnerTest, DataGridTitlesFooterAndPopupEntries)
{
    const TRun run = Run("open input\n"
                         "title dgdLines 1 click\n"
                         "title dgdLines 0 Ctrl+click\n"
                         "show lblAnswer\n"
                         "footer dgdLines\n"
                         "cell dgdLines 1 1\n"
                         "showcell dgdLines 1 1\n"
                         "rows dgdLines\n"
                         "popup lstMenu 第一项(F)\n"
                         "show lblAnswer\n"
                         "popup lstMenu 子项\n"
                         "show lblAnswer\n"
                         "popup lstMenu 关闭的\n"
                         "popup lstMenu 里面\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains("lblAnswer: markers f_amount+ f_code+\n"
                                 "footer dgdLines: \t30.00\n"
                                 "dgdLines[1,1]: 17.50\n"
                                 "rows dgdLines: 2\n"
                                 "  [header] 编码\tf_amount\n"
                                 "  0002\t12.50\n"
                                 "  0001\t17.50\n"
                                 "lblAnswer: first\n"
                                 "lblAnswer: sub\n"
                                 "popup lstMenu 关闭的: not enabled, nothing happens\n"
                                 "popup lstMenu 里面: not enabled, nothing happens\n"))
        << run.Out.toStdString();
    EXPECT_EQ(Form()->Lines.RecNo(), 2) << "the grid's cursor is the dataset's";

    const TRun wrong = Run("open input\npopup lstMenu 没有\n");
    // The listed items include the submenus' entries after the top-level ones.
    EXPECT_TRUE(wrong.Err.contains("no item \"没有\" in the popup menu of lstMenu (items: 第一项(F), 子菜单, 关闭的, 关闭的子菜单, 子项, 里面)"))
        << wrong.Err.toStdString();
}

TEST_F(TScriptRunnerTest, ColumnGridRefusalStopsTheRun)
{
    const TRun run = Run("open input\ncell sgdItems 1 2\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("the grid keeps its cursor off cell 1,2")) << run.Err.toStdString();
}

TEST_F(TScriptRunnerTest, GridMistakesStopTheRun)
{
    const struct {
        const char *Line;
        const char *Error;
    } cases[] = {
        {"showcell sgdLines 5 0", "cell 5,0 is outside the grid of 2 columns and 2 rows"},
        {"check sgdLines 0 0", "cell 0,0 is not a check box"},
        {"choose cbxKind 信用卡", "no entry \"信用卡\" in cbxKind (entries: 现金, 支票, 银行卡)"},
        {"rows edtCode", "\"edtCode\" is not a grid or list"},
    };
    for (const auto &c : cases) {
        const TRun run = Run("open input\n" + QString::fromUtf8(c.Line) + "\n");
        EXPECT_EQ(run.ExitCode, 1) << c.Line;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Error))) << run.Err.toStdString();
    }
}

TEST_F(TScriptRunnerTest, KeyWithModifierReachesShortcuts)
{
    const TRun run = Run("open input\nkey edtCode Ctrl+P\nshow lblAnswer\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.endsWith("lblAnswer: printed\n")) << run.Out.toStdString();
}

TEST_F(TScriptRunnerTest, MissingControlStopsTheRun)
{
    const TRun run = Run("open input\nshow lblOperator\nclick btnNowhere\nshow lblOperator\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "open input: 测试窗体 (FrmFake)\nlblOperator: 0001\n");
    EXPECT_TRUE(run.Err.contains("line 3: click: no control named \"btnNowhere\"")) << run.Err.toStdString();
}

TEST_F(TScriptRunnerTest, UnknownCommandRunsNothing)
{
    const TRun run = Run("open input\nfrobnicate edtCode\n");
    EXPECT_EQ(run.ExitCode, 1);
    // A script with an unknown command is refused before any line runs, so no form was opened.
    EXPECT_EQ(Window.EmbeddedForm(), nullptr);
    EXPECT_TRUE(run.Err.contains("line 2: unknown command \"frobnicate\"")) << run.Err.toStdString();
}

TEST_F(TScriptRunnerTest, SqlPrintsTheHostsRows)
{
    const TRun run = Run("sql select f_zybm from tbzyda\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "ran select f_zybm from tbzyda\n");
}

class TFrmHalvernMainTest : public TScriptRunnerTest {};

TEST_F(TFrmHalvernMainTest, PanelResizeIsSentToTheFormAsHeightAndWidth)
{
    ASSERT_TRUE(Window.OpenForm(FormKinds().first()));
    Window.resize(900, 640);
    QApplication::processEvents();
    const QFrame *panel = Window.HostPanel();
    // The host sends the panel height as wParam and its width as lParam, so the label reads height
    // x width.
    EXPECT_EQ(Form()->Size->text(), QStringLiteral("%1x%2").arg(panel->height()).arg(panel->width()));
}

TEST_F(TFrmHalvernMainTest, BeforeQueryMessageShowsInTheStatusBar)
{
    ASSERT_TRUE(Window.OpenForm(FormKinds().first()));
    Clerk::Click(Named<QPushButton>(Form(), "btnQuery"));
    EXPECT_EQ(Window.statusBar()->currentMessage(), "正在执行明细查询……");
}

TEST_F(TFrmHalvernMainTest, ClosingMessageFreesThePanel)
{
    ASSERT_TRUE(Window.OpenForm(FormKinds().first()));
    Form()->close();
    EXPECT_EQ(Window.EmbeddedForm(), nullptr);
    EXPECT_EQ(Window.statusBar()->currentMessage(), "窗体已关闭");
}

TEST_F(TFrmHalvernMainTest, OpeningAnotherFormClosesTheOneShown)
{
    const Result<QWidget *> first = Window.OpenForm(FormKinds().first());
    ASSERT_TRUE(first);
    QPointer<QWidget> firstForm = *first;
    const Result<QWidget *> second = Window.OpenForm(FormKinds().last());
    ASSERT_TRUE(second);
    // Posted deferred deletions run here, so the first form is checked only after anything
    // scheduled for deletion is destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstForm.isNull());
    EXPECT_EQ(Window.EmbeddedForm(), *second);
}

TEST(TFrmHalvernMain, EntryWithoutFormIsAFailure)
{
    // This entry builds nothing, so OpenForm finds no form in the panel and returns an error
    // instead of a widget.
    TFrmHalvernMain window([](const QString &) -> TZorvaFormEntry { return [](Win::HWND, QWidget *, const unsigned char *, QWidget *, IRudoDisp *) {}; },
                           nullptr, "0001", "");
    const Result<QWidget *> opened = window.OpenForm(FormKinds().first());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error(), "GetZorvaFormInput created no form");
}

} // namespace

#include "TScriptRunnerTest.moc"
