#pragma once

#include "module/browse/TFrmprepgatheringModify.h"
#include "support/Clerk.h"
#include "support/TRecordingHost.h"
#include "support/TTestHost.h"
#include "support/TUiRecorder.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

class TAdvColumnGrid;
class TFlatEdit;

// The fixture's today.
inline const QString ModifyToday = QStringLiteral("20050315");

// An item line (code, amount, order number) or a payment line (method, amount, cheque) of a
// stored bill.
struct TStoredLine {
    TStoredLine(const char *code, double amount, const char *extra = "")
        : Code(QString::fromUtf8(code)), Amount(amount), Extra(QString::fromUtf8(extra))
    {
    }
    QString Code;
    double Amount;
    QString Extra;
};

// The modification form as the host opens it: GetZorvaFormBillModify into a panel of a host
// window, over a real host on a demo-seeded throw-away database (2005-03-15 10:30, month
// 200503, department "01" 百货一部, books started 200409) whose March bills are taken away, so
// that each test stores the bills it needs; the module talks to the host through a recorder
// that keeps its statements and bill updates. "Halvernpos.ini" lives in a folder of its own and
// every box and modal window is answered through TUiRecorder.
class ModifyFormFixture : public testing::Test {
protected:
    using TLine = TStoredLine;

    explicit ModifyFormFixture(TTestHost::TOptions options = {});
    // Every statement the form sent ran on the host.
    ~ModifyFormFixture() override;

    // Stores a bill of March as an earlier session would have: made by 0001 张伟, payment
    // lines entered by 张伟 at 09:30 of the bill's date.
    void StoreBill(const QString &number, const QString &date, const QString &state, const QList<TLine> &items,
                   const QList<TLine> &payments, const QString &department = QStringLiteral("01"),
                   const QString &customer = QStringLiteral("2101001"));

    // Opens a form (the last one opened is Form()); null when none was created.
    TFrmprepgatheringModify *Open(const QString &operatorCode = QStringLiteral("0001"));
    TFrmprepgatheringModify *Form() const { return m_form; }
    TFlatEdit *Edit(const QString &name) const;
    TAdvColumnGrid *Items() const;
    TAdvColumnGrid *Payments() const;

    void Click(const QString &button);
    void Activate(QWidget *control);
    void ClickCell(TAdvColumnGrid *grid, int col, int row);
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The clerk answers the input box "请输入收款单号:" with text, or cancels it.
    void AnswerBillNumber(const QString &text, bool cancel = false);
    // In the payment grid's row: the method code (taken at once when it is the only match),
    // Enter, the amount, Enter.
    void EnterPayment(int row, const QString &code, const QString &amount);

    // A grid row as the clerk sees it, cells joined by "|"; rows 1 .. lines.
    static QString RowText(const TAdvColumnGrid *grid, int row);
    static QStringList LineRows(const TAdvColumnGrid *grid, int lines);
    // The stored lines of a bill of March, one text a line in line order.
    QStringList StoredItems(const QString &number, const QString &columns) const;
    QStringList StoredPayments(const QString &number, const QString &columns) const;

    void FreeClosedForms();

    TUiRecorder m_ui;
    TTestHost m_host;
    TRecordingHost *m_recorder = nullptr;
    TRudoDispPtr m_disp;
    QTemporaryDir m_settings;
    QWidget m_window;
    QWidget m_hostControl;
    QWidget *m_panel = nullptr;
    QPointer<TFrmprepgatheringModify> m_form;
    QStringList m_hostMessages;
};
