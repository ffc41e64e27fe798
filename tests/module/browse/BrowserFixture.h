#pragma once

#include "module/browse/TFrmprepgatheringSearch.h"
#include "support/Clerk.h"
#include "support/TTestHost.h"
#include "support/TUiRecorder.h"

#include "platform/win/IRudoDisp.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

class TAdvColumnGrid;
class TFlatEdit;

// The host as the browser sees it, keeping every bill-protocol call: "Q<kind>:<params>" for
// BillQuery, "U<kind>:<data1>|<data2>" for BillUpdate, params with their tabs shown as "|".
class TBillCallRecorder : public TRudoDispObject {
public:
    explicit TBillCallRecorder(TRudoDispPtr host) : m_host(std::move(host)) {}
    TInvokeResult Invoke(qint32 dispId, QVariantList &args) override;
    QStringList Calls;
    // Calls of this dispatch id fail with the message "主机拒绝" (0: none).
    qint32 Refused = 0;

private:
    TRudoDispPtr m_host;
};

// The browser as the host opens it (GetZorvaFormSearch or GetZorvaFormDel into a panel) over a
// real host on a demo-seeded throw-away database (month 200503, 2005-03-15 10:30, operator "0001"
// 张伟), working for department "05" 服装鞋帽部, which the demo shop leaves without bills: each test
// stores the bills it pages through. "Halvernpos.ini" lives in a folder of its own; boxes and
// modal windows are answered through the recorder.
class BrowserFixture : public testing::Test {
protected:
    BrowserFixture();
    ~BrowserFixture() override;

    // Stores a bill of department "05" in month 200503 with itemCount item lines (items 0001,
    // then 1001 …) of 10.00 each and one payment line of their sum; gives its number.
    QString StoreBill(int itemCount = 1, const QString &date = QStringLiteral("20050310"),
                      const QString &month = QStringLiteral("200503"), const QString &department = QStringLiteral("05"));
    void SetParam(const QString &key, const QString &value) const;

    // Opens a browser ("del" for delete mode); null when none was created.
    TFrmprepgatheringSearch *Open(const QString &mode = QString());
    TFrmprepgatheringSearch *Form() const { return m_form; }
    TFlatEdit *Edit(const QString &name) const;
    TAdvColumnGrid *Items() const;
    TAdvColumnGrid *Payments() const;
    QString Shown() const; // the bill number on show
    QString State() const; // the status panel's caption
    void Click(const QString &button);
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The bill-protocol calls since the last TakeCalls.
    QStringList TakeCalls();
    QString Ini(const QString &key) const;
    void SetIni(const QString &key, const QString &value) const;
    static QString RowText(const TAdvColumnGrid *grid, int row);
    void FreeClosedForms();

    TUiRecorder m_ui;
    TTestHost m_host;
    TBillCallRecorder *m_calls = nullptr;
    TRudoDispPtr m_disp;
    QTemporaryDir m_settings;
    QWidget m_window;
    QWidget m_hostControl;
    QWidget *m_panel = nullptr;
    QPointer<TFrmprepgatheringSearch> m_form;
    QStringList m_hostMessages;
};
