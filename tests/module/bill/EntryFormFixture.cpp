/*
 * Sets up a host window whose panel receives entry forms opened through GetZorvaFormInput, with
 * the form's settings folder pointed at a temporary directory and a host control whose messages
 * are logged as hex text in m_hostMessages. Open hands the host the operator code as GBK with a
 * one-byte length in front, then takes the newest form created directly in the panel. The other
 * helpers click grid cells and send typed text and keys through Clerk, and read ini values or
 * stored bill lines back through the test host. Teardown deletes the panel, flushes deferred
 * deletes, releases the host context and clears the settings folder.
 */
#include "EntryFormFixture.h"

#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "module/common/Global.h"
#include "platform/data/TGbkCodec.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/win/ZorvaHostContract.h"

#include <QApplication>
#include <QTest>

EntryFormFixture::EntryFormFixture(TTestHost::TOptions options) : m_host(std::move(options))
{
    TFrmPregatheringInput::SetSettingsFolder(m_settings.path() + u'/');
    m_window.resize(1100, 640);
    m_panel = new QWidget(&m_window);
    m_panel->setGeometry(0, 0, 1100, 640);
    Clerk::ShowActive(&m_window);
    // Every message sent to the host control is kept as hex text and answered with 0, so tests can
    // check what the form told its host.
    Win::SetMessageHandler(&m_hostControl, [this](unsigned message, qintptr, qintptr) -> qintptr {
        m_hostMessages << QString::number(message, 16);
        return 0;
    });
}

EntryFormFixture::~EntryFormFixture()
{
    // Deleting the panel first destroys the forms it holds before the host context they use is
    // released.
    delete m_panel;
    FreeClosedForms();
    ReleaseHostContext();
    TFrmPregatheringInput::SetSettingsFolder(QString());
}

TFrmPregatheringInput *EntryFormFixture::Open(const QString &operatorCode, QWidget *panel)
{
    const QByteArray code = TGbkCodec::Encode(operatorCode);
    // One count byte, then the bytes: "0001" is 4 GBK bytes, so the string sent is the byte 4
    // followed by "0001", 5 bytes in all.
    const QByteArray shortString = char(code.size()) + code;
    GetZorvaFormInput(Win::HandleOf(&m_window), &m_hostControl, reinterpret_cast<const unsigned char *>(shortString.data()),
                      panel ? panel : m_panel, m_formHost ? m_formHost.Get() : m_host.Disp());
    QApplication::processEvents();
    const QList<TFrmPregatheringInput *> forms =
        (panel ? panel : m_panel)->findChildren<TFrmPregatheringInput *>(Qt::FindDirectChildrenOnly);
    // A panel can hold forms from earlier calls, so the last direct child is taken as the one just
    // created.
    m_form = forms.isEmpty() ? nullptr : forms.back();
    return m_form;
}

TFlatEdit *EntryFormFixture::Edit(const QString &name) const
{
    return Named<TFlatEdit>(m_form, name);
}

TAdvColumnGrid *EntryFormFixture::Items() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdInputys"));
}

TAdvColumnGrid *EntryFormFixture::Payments() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdinputsk"));
}

void EntryFormFixture::ClickCell(TAdvColumnGrid *grid, int col, int row)
{
    // Rows given here are one higher than model rows: row 2 maps to model row 1.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
}

void EntryFormFixture::TypeInto(QWidget *control, const QString &text)
{
    control->setFocus();
    Clerk::Type(nullptr, text);
}

void EntryFormFixture::Press(int key, Qt::KeyboardModifiers modifiers)
{
    Clerk::Key(nullptr, key, modifiers);
}

void EntryFormFixture::ChooseCustomer(const QString &code)
{
    TypeInto(Edit(QStringLiteral("edtkhbm")), code);
    Press(Qt::Key_Return);
}

void EntryFormFixture::IntoItemGrid()
{
    Edit(QStringLiteral("edtbz_"))->setFocus();
    Press(Qt::Key_Return);
}

void EntryFormFixture::EnterItem(int row, const QString &code, const QString &amount)
{
    // The click happens only when the cursor is not already in column 0 of that row with focus, so
    // a position reached by keyboard, as after IntoItemGrid, is left as it is.
    if (Items()->Row() != row || Items()->Col() != 0 || !Items()->Focused())
        ClickCell(Items(), 0, row);
    Clerk::Type(nullptr, code);
    Press(Qt::Key_Return);
    Clerk::Type(nullptr, amount);
    Press(Qt::Key_Return);
}

void EntryFormFixture::EnterPayment(int row, const QString &code, const QString &amount)
{
    if (Payments()->Row() != row || Payments()->Col() != 0 || !Payments()->Focused())
        ClickCell(Payments(), 0, row);
    Clerk::Type(nullptr, code);
    Press(Qt::Key_Return);
    Clerk::Type(nullptr, amount);
    Press(Qt::Key_Return);
}

void EntryFormFixture::AddReceivableItems(int count)
{
    for (int i = 1; i <= count; ++i) {
        // Count 3 inserts codes 1001, 1002 and 1003, named 项目1001 to 项目1003.
        const QString code = QString::number(1000 + i);
        m_host.Execute(QStringLiteral("INSERT INTO tbsfxmda (f_sfxmbm,f_sfxmmc) VALUES (?,?)"),
                       {code, QStringLiteral("项目") + code});
    }
}

QString EntryFormFixture::RowText(const TAdvColumnGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    return cells.join(u'|');
}

QString EntryFormFixture::BillNumberShown() const
{
    return Edit(QStringLiteral("edtdjh"))->text();
}

QString EntryFormFixture::Ini(const QString &section, const QString &key) const
{
    QString value;
    ReadIni(QStringLiteral("Halvernpos.ini"), section, key, value, m_settings.path() + u'/', QStringLiteral("<none>"));
    return value;
}

void EntryFormFixture::SetIni(const QString &section, const QString &key, const QString &value) const
{
    WriteIni(QStringLiteral("Halvernpos.ini"), section, key, m_settings.path() + u'/', value);
}

QStringList EntryFormFixture::StoredItems(const QString &number, const QString &columns) const
{
    // The column list goes into the SQL text as given, while the bill number is bound; lines come
    // back in f_dnxh order.
    return m_host.Select(QStringLiteral("SELECT %1 FROM tb200503_Ysfxmmx WHERE f_djh=? ORDER BY f_dnxh").arg(columns),
                         {number});
}

QStringList EntryFormFixture::StoredPayments(const QString &number, const QString &columns) const
{
    return m_host.Select(QStringLiteral("SELECT %1 FROM tb200503_yskmxcb WHERE f_djh=? ORDER BY f_dnxh").arg(columns),
                         {number});
}

void EntryFormFixture::FreeClosedForms()
{
    // Closed forms are removed through deleteLater, so deferred deletes are sent explicitly
    // between two event passes; the second pass handles whatever those deletions post.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
