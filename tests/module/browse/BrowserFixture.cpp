/*
 * Builds the harness in which the bill browser is opened the way the host opens it. The
 * constructor puts a TBillCallRecorder in front of the test host, sets the department parameter
 * and the operator, points form settings at a temporary folder, shows the host window with a
 * panel, and logs messages sent to the host control. StoreBill seeds bills through TBillStore.
 * Open calls an exported entry point and keeps the newest form on the panel, which the widget
 * accessors then search by object name. The destructor removes the panel and flushes deferred
 * deletes before it releases the host context.
 */
#include "BrowserFixture.h"

#include "mis/store/TBillStore.h"
#include "module/bill/TBillFormSettings.h"
#include "module/common/Global.h"
#include "module/entry/HostContext.h"
#include "module/entry/ZorvaExports.h"
#include "platform/data/TGbkCodec.h"
#include "platform/widgets/TAdvColumnGrid.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TToolButton.h"
#include "platform/win/ZorvaHostContract.h"

#include <QApplication>

// Only query and update calls are logged: argument 0 is the kind, and argument 2 (query) or
// arguments 1 and 2 (update) are the data. For example, Invoke(DISPID_BillQuery, {3, x, "a\tb"})
// logs "Q3:a|b". Logging happens before the refusal check, so refused calls still show up in
// Calls.
IRudoDisp::TInvokeResult TBillCallRecorder::Invoke(qint32 dispId, QVariantList &args)
{
    const auto shown = [](const QVariant &value) { return value.toString().replace(u'\t', u'|'); };
    if (dispId == DISPID_BillQuery)
        Calls << QStringLiteral("Q%1:%2").arg(args.value(0).toInt()).arg(shown(args.value(2)));
    else if (dispId == DISPID_BillUpdate)
        Calls << QStringLiteral("U%1:%2|%3").arg(args.value(0).toInt()).arg(shown(args.value(1)), shown(args.value(2)));
    // A refused call needs a second argument to carry the message; it then returns without ever
    // reaching the real host.
    if (dispId == Refused && args.size() > 1) {
        args[1] = QStringList{QStringLiteral("主机拒绝")};
        return {true, false, {}};
    }
    // Every call that is not refused is passed to the real host unchanged.
    return m_host->Invoke(dispId, args);
}

BrowserFixture::BrowserFixture()
{
    // m_disp is what the forms receive, while m_calls keeps the typed pointer that tests use to
    // read Calls and set Refused.
    m_calls = new TBillCallRecorder(m_host.Host());
    m_disp = TRudoDispPtr(m_calls);
    SetParam(QStringLiteral("dybm"), QStringLiteral("05"));
    m_host.Service().SetOperator(QStringLiteral("0001"), QStringLiteral("张伟"));
    // The trailing slash matches the folder string that Ini and SetIni pass to ReadIni and
    // WriteIni.
    TBillFormSettings::SetFolder(m_settings.path() + u'/');
    m_window.resize(1100, 640);
    m_panel = new QWidget(&m_window);
    m_panel->setGeometry(0, 0, 1100, 640);
    Clerk::ShowActive(&m_window);
    // Each message is stored as a hex string so tests can compare message ids without numeric
    // formatting.
    Win::SetMessageHandler(&m_hostControl, [this](unsigned message, qintptr, qintptr) -> qintptr {
        m_hostMessages << QString::number(message, 16);
        return 0;
    });
}

BrowserFixture::~BrowserFixture()
{
    // The panel goes first so the forms under it are destroyed while the host context still
    // exists.
    delete m_panel;
    FreeClosedForms();
    ReleaseHostContext();
    TBillFormSettings::SetFolder(QString());
}

QString BrowserFixture::StoreBill(int itemCount, const QString &date, const QString &month, const QString &department)
{
    TBillRecord bill;
    bill.f_bmbm = department;
    bill.f_csbm = QStringLiteral("2101002");
    bill.f_zdrq = date;
    bill.f_zdrbm = QStringLiteral("0002");
    bill.f_zdrmc = QStringLiteral("李娜");
    bill.f_bz = QStringLiteral("备注") + date;
    for (int k = 0; k < itemCount; ++k) {
        // The codes run "0001", "1001", "1002", and so on: with itemCount 3, the lines are 0001,
        // 1001 and 1002.
        const QString code = k == 0 ? QStringLiteral("0001") : QString::number(1000 + k);
        // Only the codes after the first are inserted into tbsfxmda; OR IGNORE lets later bills
        // reuse them without error.
        if (k > 0)
            m_host.Execute(QStringLiteral("INSERT OR IGNORE INTO tbsfxmda (f_sfxmbm,f_sfxmmc) VALUES (?,?)"),
                           {code, QStringLiteral("项目") + code});
        bill.Items.append({code, {}, 10, 0, 0, 0, QStringLiteral("行%1").arg(k + 1), {}});
    }
    // A single payment equals the item total: 3 items of 10 give 30.0. Its time is the date
    // followed by "093000".
    bill.Payments.append({QStringLiteral("01"), {}, 10.0 * itemCount, QStringLiteral("ZP1"), QStringLiteral("0002"),
                          QStringLiteral("李娜"), date + QStringLiteral("093000")});
    TBillStore store(m_host.Database());
    const Result<QString> number = store.SaveNew(month, bill);
    // On a failed save the test is marked failed with the store's error, and an empty number is
    // returned.
    EXPECT_TRUE(bool(number)) << (number ? "" : number.Error().toStdString());
    return number ? *number : QString();
}

void BrowserFixture::SetParam(const QString &key, const QString &value) const
{
    m_host.Execute(QStringLiteral("UPDATE tbSysMsg SET f_csz=? WHERE f_csmc=?"), {value, key});
}

TFrmprepgatheringSearch *BrowserFixture::Open(const QString &mode)
{
    const QByteArray code = TGbkCodec::Encode(QStringLiteral("0001"));
    // The operator code is passed as a length-prefixed byte string: "0001" encodes to 4 bytes, so
    // it is sent as the byte 4 followed by those bytes.
    const QByteArray shortString = char(code.size()) + code;
    // Any mode other than "del" opens the search form.
    const auto entry = mode == QLatin1String("del") ? &GetZorvaFormDel : &GetZorvaFormSearch;
    entry(Win::HandleOf(&m_window), &m_hostControl, reinterpret_cast<const unsigned char *>(shortString.data()), m_panel,
          m_disp.Get());
    QApplication::processEvents();
    const QList<TFrmprepgatheringSearch *> forms =
        m_panel->findChildren<TFrmprepgatheringSearch *>(Qt::FindDirectChildrenOnly);
    // The last direct child is taken, so after repeated Opens the newest form is used; m_form is
    // null when no form appeared.
    m_form = forms.isEmpty() ? nullptr : forms.back();
    return m_form;
}

TFlatEdit *BrowserFixture::Edit(const QString &name) const
{
    return Named<TFlatEdit>(m_form, name);
}

TAdvColumnGrid *BrowserFixture::Items() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdInputys"));
}

TAdvColumnGrid *BrowserFixture::Payments() const
{
    return Named<TAdvColumnGrid>(m_form, QStringLiteral("sgdinputsk"));
}

QString BrowserFixture::Shown() const
{
    return Edit(QStringLiteral("edtdjh"))->text();
}

QString BrowserFixture::State() const
{
    return Named<TPanel>(m_form, QStringLiteral("pnl"))->Caption();
}

void BrowserFixture::Click(const QString &button)
{
    Clerk::Click(Named<TToolButton>(m_form, button));
}

void BrowserFixture::Press(int key, Qt::KeyboardModifiers modifiers)
{
    Clerk::Key(m_form, key, modifiers);
}

QStringList BrowserFixture::TakeCalls()
{
    // This hands over everything collected so far and leaves Calls empty for the next round.
    return std::exchange(m_calls->Calls, {});
}

QString BrowserFixture::Ini(const QString &key) const
{
    QString value;
    ReadIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("prepgathering"), key, value, m_settings.path() + u'/',
            QStringLiteral("<none>"));
    return value;
}

void BrowserFixture::SetIni(const QString &key, const QString &value) const
{
    WriteIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("prepgathering"), key, m_settings.path() + u'/', value);
}

QString BrowserFixture::RowText(const TAdvColumnGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->ColCount(); ++col)
        cells << grid->Cells(col, row);
    // Every column is joined, including empty ones, so two columns holding "a" and "" give "a|".
    return cells.join(u'|');
}

void BrowserFixture::FreeClosedForms()
{
    // Pending events run first, then forms queued with deleteLater are actually destroyed, then
    // whatever their destruction posted is processed.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
