/*
 * Builds the harness for the bill-modify form. It wraps the test host's dispatch in a
 * TRecordingHost and empties the month's bill master table, and it shares the window, panel and
 * settings-folder setup with the browser harness. StoreBill writes master, payment and item rows
 * straight into the month tables with SQL. Open hands an operator code to the modify entry point.
 * Click, ClickCell and EnterPayment activate the target window before acting, and AnswerBillNumber
 * queues a reply for the next modal prompt. The destructor fails the test if the recorder reports
 * any statement the host could not run.
 */
#include "ModifyFormFixture.h"

#include "module/bill/TBillFormSettings.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "platform/data/TGbkCodec.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TToolButton.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

ModifyFormFixture::ModifyFormFixture(TTestHost::TOptions options) : m_host(std::move(options))
{
    m_recorder = new TRecordingHost(m_host.Host());
    m_disp = TRudoDispPtr(m_recorder);
    // Only the master table is emptied, so the master rows that tests see are the ones StoreBill
    // writes.
    m_host.Execute(QStringLiteral("DELETE FROM tb200503_Yskmxzb"));
    TBillFormSettings::SetFolder(m_settings.path() + u'/');
    m_window.resize(1100, 640);
    m_panel = new QWidget(&m_window);
    m_panel->setGeometry(0, 0, 1100, 640);
    Clerk::ShowActive(&m_window);
    Win::SetMessageHandler(&m_hostControl, [this](unsigned message, qintptr, qintptr) -> qintptr {
        m_hostMessages << QString::number(message, 16);
        return 0;
    });
}

ModifyFormFixture::~ModifyFormFixture()
{
    // This check runs before teardown, so statements that failed during the test are reported
    // against it.
    EXPECT_EQ(m_recorder->Failures(), QStringList{}) << "statements the host could not run";
    delete m_panel;
    FreeClosedForms();
    ReleaseHostContext();
    TBillFormSettings::SetFolder(QString());
}

void ModifyFormFixture::StoreBill(const QString &number, const QString &date, const QString &state,
                                  const QList<TLine> &items, const QList<TLine> &payments, const QString &department,
                                  const QString &customer)
{
    // The state argument lands in f_trbz and the customer in f_csbm; the flag, operator and remark
    // are fixed.
    m_host.Execute(QStringLiteral("INSERT INTO tb200503_Yskmxzb (f_djh,f_bmbm,f_sfbz,f_zdrq,f_csbm,f_zdrbm,f_zdrmc,f_bz,"
                                  "f_trbz) VALUES (?,?,'0',?,?,'0001','张伟','春节备货',?)"),
                   {number, department, date, customer, state});
    // Payment lines are numbered from 0 in f_dnxh in list order. Extra goes to f_zph, and the time
    // is the date followed by "093000".
    for (int k = 0; k < payments.size(); ++k) {
        const TLine &line = payments.at(k);
        m_host.Execute(QStringLiteral("INSERT INTO tb200503_yskmxcb (f_djh,f_bmbm,f_sfbz,f_dnxh,f_zffsbm,f_zfje,f_zph,"
                                      "f_czrbm,f_czrmc,f_czsj) VALUES (?,?,'0',?,?,?,?,'0001','张伟',?)"),
                       {number, department, k, line.Code, line.Amount, line.Extra, date + QStringLiteral("093000")});
    }
    // Item lines also number from 0 and repeat the customer code; Extra goes to f_ddh, and the
    // other money columns are zero.
    for (int k = 0; k < items.size(); ++k) {
        const TLine &line = items.at(k);
        m_host.Execute(QStringLiteral("INSERT INTO tb200503_Ysfxmmx (f_djh,f_bmbm,f_sfbz,f_dnxh,f_csbm,f_sfxmbm,f_sfje,"
                                      "f_hkye,f_qtje,f_qtze,f_sfxmbz,f_ddh) VALUES (?,?,'0',?,?,?,?,0,0,0,'',?)"),
                       {number, department, k, customer, line.Code, line.Amount, line.Extra});
    }
}

TFrmprepgatheringModify *ModifyFormFixture::Open(const QString &operatorCode)
{
    const QByteArray code = TGbkCodec::Encode(operatorCode);
    const QByteArray shortString = char(code.size()) + code;
    GetZorvaFormBillModify(Win::HandleOf(&m_window), &m_hostControl,
                           reinterpret_cast<const unsigned char *>(shortString.data()), m_panel, m_disp.Get());
    QApplication::processEvents();
    const QList<TFrmprepgatheringModify *> forms =
        m_panel->findChildren<TFrmprepgatheringModify *>(Qt::FindDirectChildrenOnly);
    m_form = forms.isEmpty() ? nullptr : forms.back();
    return m_form;
}

TFlatEdit *ModifyFormFixture::Edit(const QString &name) const
{
    return Named<TFlatEdit>(m_form, name);
}

TAdvColumnGrid *ModifyFormFixture::Items() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdInputys"));
}

TAdvColumnGrid *ModifyFormFixture::Payments() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdinputsk"));
}

void ModifyFormFixture::Activate(QWidget *control)
{
    // A click activates the window it lands in. The offscreen platform gives the activation of
    // a window that was shown and hidden (the busy window while a bill loads) to nobody.
    if (!control->window()->isActiveWindow())
        Clerk::ShowActive(control->window());
}

void ModifyFormFixture::Click(const QString &button)
{
    auto *control = Named<TToolButton>(m_form, button);
    Activate(control);
    Clerk::Click(control);
}

void ModifyFormFixture::ClickCell(TAdvColumnGrid *grid, int col, int row)
{
    Activate(grid);
    // The model index is row - 1, so grid row 1 is model row 0; ClickCell(grid, 0, 1) clicks the
    // first model row of column 0.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
}

void ModifyFormFixture::Press(int key, Qt::KeyboardModifiers modifiers)
{
    // Unlike Press on the browser harness, no target widget is passed here.
    Clerk::Key(nullptr, key, modifiers);
}

void ModifyFormFixture::AnswerBillNumber(const QString &text, bool cancel)
{
    // The handler is only registered here, so call this before the step that opens the prompt. It
    // checks the prompt text and selects the existing text so typing replaces it; Escape cancels
    // and Return confirms.
    m_ui.OnModal([text, cancel](QDialog &dialog) {
        EXPECT_EQ(Named<QWidget>(&dialog, QStringLiteral("Prompt"))->property("text").toString(),
                  QStringLiteral("请输入收款单号:"));
        auto *edit = Named<TFlatEdit>(&dialog, QStringLiteral("Edit"));
        edit->setFocus();
        edit->selectAll();
        Clerk::Type(edit, text);
        Clerk::Key(edit, cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
}

void ModifyFormFixture::EnterPayment(int row, const QString &code, const QString &amount)
{
    // It clicks only when the focused grid is not already at column 0 of that row, so a payment
    // that follows the last one can be typed straight in.
    if (Payments()->Row() != row || Payments()->Col() != 0 || !Payments()->Focused())
        ClickCell(Payments(), 0, row);
    Clerk::Type(nullptr, code);
    Press(Qt::Key_Return);
    Clerk::Type(nullptr, amount);
    Press(Qt::Key_Return);
}

QString ModifyFormFixture::RowText(const TAdvColumnGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    return cells.join(u'|');
}

QStringList ModifyFormFixture::LineRows(const TAdvColumnGrid *grid, int lines)
{
    QStringList rows;
    for (int row = 1; row <= lines; ++row)
        rows << RowText(grid, row);
    return rows;
}

QStringList ModifyFormFixture::StoredItems(const QString &number, const QString &columns) const
{
    // The column list is pasted into the SQL text and the number is bound, so results follow line
    // order f_dnxh.
    return m_host.Select(QStringLiteral("SELECT %1 FROM tb200503_Ysfxmmx WHERE f_djh=? ORDER BY f_dnxh").arg(columns),
                         {number});
}

QStringList ModifyFormFixture::StoredPayments(const QString &number, const QString &columns) const
{
    return m_host.Select(QStringLiteral("SELECT %1 FROM tb200503_yskmxcb WHERE f_djh=? ORDER BY f_dnxh").arg(columns),
                         {number});
}

void ModifyFormFixture::FreeClosedForms()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
