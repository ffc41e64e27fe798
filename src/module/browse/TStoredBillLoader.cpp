/*
 * Fetches one stored bill from the host and shows it on a form's bill sheet. The form's options
 * decide the line flag and which header boxes are emptied. LoadBill joins the request fields, runs
 * BillQuery kind 5 under a busy hint and hands both answers to ShowBill. ShowBill clears the old
 * bill through ClearBill, reads the packets into the form's item and payment lists, and fills the
 * sheet. Errors go to message boxes owned by the form. Afterwards the footers and grid cursors are
 * reset on every path, unless the form was destroyed in the meantime.
 */
#include "TStoredBillLoader.h"

#include "module/bill/TBillPackets.h"
#include "module/bill/TBillSheet.h"
#include "module/common/Global.h"
#include "module/common/TFrmHint.h"
#include "platform/data/EPlatformError.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowHandles.h"

#include <QPointer>

#include <memory>

TStoredBillLoader::TStoredBillLoader(QWidget *form, THostDataService host, TBillSheet &sheet, TPaymentRecords &items,
                                     TPaymentRecords &payments, TStoredBillLoaderOptions options)
    : m_form(form), m_host(std::move(host)), m_sheet(sheet), m_items(items), m_payments(payments),
      m_options(std::move(options))
{
}

bool TStoredBillLoader::LoadBill(const QString &month, const QString &bill, const QString &department)
{
    // The handle is taken once, before any box is shown, so every box below has the form as its
    // owner.
    const Win::HWND owner = Win::HandleOf(m_form);
    const QPointer<QWidget> form(m_form);
    bool loaded = false;
    // On each failure path the hint is reset before the message box appears, so the busy window
    // never stays up beside the box.
    auto hint = std::make_unique<TFrmHint>(m_form);
    hint->ShowBusy();
    try {
        QVariant result;
        // The request is month, department and bill joined by tabs, in that order.
        QVariant params = month + u'\t' + department + u'\t' + bill;
        if (m_host.BillQuery(5, result, params)) {
            // result is read as the payment packet and params as the item packet. ShowBill empties
            // the display before it reads, so if reading throws, the sheet stays cleared.
            ShowBill(result, params);
            loaded = true;
        } else {
            hint.reset();
            QString text;
            ShowHostError(owner, result, QString(), text);
        }
    } catch (const EPlatformError &error) {
        hint.reset();
        Win::MessageBox(owner, error.Message(), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
    } catch (const std::exception &error) {
        hint.reset();
        Win::MessageBox(owner, QString::fromLocal8Bit(error.what()), QStringLiteral("错误"),
                        Win::MB_OK | Win::MB_ICONERROR);
    }
    // This reset serves the success path; on the failure paths the hint is already gone, and
    // resetting an empty pointer does nothing.
    hint.reset();
    // The form may have gone while a box was up.
    if (!form)
        return false;
    m_sheet.RecalcFooters();
    m_sheet.CursorsToFirstRow();
    return loaded;
}

void TStoredBillLoader::ShowBill(const QVariant &paymentPacket, const QVariant &itemPacket)
{
    // Clearing comes first, so a packet that cannot be read leaves no part of the previous bill on
    // show.
    ClearBill();
    const Result<QString> state = TBillPackets::ReadStoredBill(paymentPacket, itemPacket, m_payments, m_items);
    if (!state)
        throw EDatabaseError(state.Error());
    m_sheet.ShowState(*state, TBillPackets::ReadVoidAudit(paymentPacket));
    // With an empty LineFlag, each line keeps the f_Flag it was read with.
    if (!m_options.LineFlag.isEmpty()) {
        for (TPaymentRecords *lines : {&m_items, &m_payments}) {
            for (int k = 0; k < lines->Count(); ++k)
                lines->Items(k).f_Flag = m_options.LineFlag;
        }
    }
    // The header comes from the first item line. With no item lines, the header boxes stay as
    // ClearBill left them.
    if (m_items.Count() > 0)
        m_sheet.ShowHeader(m_items.Items(0));
    m_sheet.ShowLines(m_items, m_payments);
}

void TStoredBillLoader::ClearBill()
{
    m_sheet.ClearGrids();
    for (TFlatEdit *box : m_options.ClearedBoxes)
        box->clear();
    m_items.Clear();
    m_payments.Clear();
}
