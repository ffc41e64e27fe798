#pragma once

#include "TLookupInfo.h"

#include "module/host/THostDataService.h"
#include "platform/data/TDataSet.h"
#include "platform/widgets/TColor.h"
#include "platform/win/WindowHandles.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;
class TListItem;
class TListView;

// The drop-down list under an edit or grid cell through which the clerk picks a trading partner
// (browsing the partner tree level by level), a payment method or a receivable item, and the
// state of the one lookup open on it.
//
// A lookup call returns at once and never waits. Its continuation runs exactly once, when the
// lookup ends: inside the call when a single selectable row is taken at once, nothing matches or
// the lookup fails; later, from the list's own Enter, double-click, Esc or losing the focus,
// when several rows are listed; or when the next lookup or CancelLookup ends it. A taken row
// reaches the continuation before the focus moves to the next control; a lookup that ends
// without a choice hands over an empty record. The continuation is dropped, never run, once
// its receiver is destroyed or when this object goes (with the form that owns it), so a choice
// never reaches a freed caller. Nothing of this object is touched after a continuation has run,
// so a continuation may close its form.
//
// The list is created on the first lookup and owned here, whichever panel hosts it; should the
// panel destroy it first, the open lookup is dropped. Queries load into the service object's
// query dataset; a failed one is shown as the host's error.
class TLookupWindow {
public:
    TLookupWindow(const THostDataService &host, TDataSet &query, const QString &dbType, Win::HWND owner);
    ~TLookupWindow();
    TLookupWindow(const TLookupWindow &) = delete;
    TLookupWindow &operator=(const TLookupWindow &) = delete;

    // mode 0 to 11: mode div 3 the record types (all, suppliers, customers, producers), mode
    // mod 3 the search (code prefix by levels, name contains, mnemonic contains). top and left
    // are in parent's client area; a width or height of 0 keeps the lookup's own. done runs
    // while receiver lives; without a receiver no lookup starts.
    void LookupManufacturer(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                            const QString &searchText, QObject *receiver, TManufacturerDone done, TColor color,
                            int width, int height, int top, int left);
    // mode 1 searches by name, any other mode by code, both as a prefix.
    void LookupPayMode(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                       const QString &searchText, QObject *receiver, TPayModeDone done, TColor color, int width,
                       int height, int top, int left);
    void LookupPayInOut(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                        const QString &searchText, QObject *receiver, TPayInOutDone done, TColor color, int width,
                        int height, int top, int left);

    // From the start of a lookup until it ends; the list shows meanwhile.
    bool IsLookupOpen() const;
    // Ends the open lookup as Esc does: the list hides, the focus goes back to the source
    // control and the continuation hears that nothing was chosen. For a form that is about to
    // change or leave the bill the lookup was opened for.
    void CancelLookup();
    // Null until the first lookup.
    TListView *List() const;

private:
    enum class TKind { Manufacturer, PayMode, PayInOut };
    enum class TFocus { None, Next, Source };
    struct TPlacement {
        QWidget *Parent;
        TColor Color;
        int Width;
        int Height;
        int Top;
        int Left;
    };
    // Where a flat lookup keeps the row taken.
    struct TFlatRecord {
        QString *Code;
        QString *Name;
    };
    // The arguments of a flat lookup that tell payment methods and receivable items apart.
    struct TFlatLookup {
        QString CodeCaption;
        QString NameCaption;
        QString Sql;
        TFlatRecord Record;
    };
    // The caller of the open lookup: taken says whether a row was, and the record is copied out
    // before the caller's code runs.
    struct TPending {
        QPointer<QObject> Receiver;
        std::function<void(bool taken)> Deliver;
    };
    enum class TAccepted { Taken, Kept, Gone };

    // Ends a lookup still open (its caller hears nothing was chosen) and opens the next one;
    // false when nothing may be started.
    bool StartLookup(TKind kind, QWidget *nextControl, QWidget *sourceControl, const QString &searchText,
                     QObject *receiver, std::function<void(bool)> deliver);
    // Puts the empty list, hidden, on the panel in the lookup's font and colour.
    TListView &PrepareList(const TPlacement &placement);
    void Position(const TPlacement &placement, int listWidth);
    int CharWidth() const;
    // The rows of the search or of the level being browsed; a single leaf is taken at once.
    void ListManufacturers(bool newLookup);
    void LookupFlat(const TFlatLookup &lookup, const TPlacement &placement);
    // Fills the lookup's record: code and name as given, the rest from the query's row.
    void TakeManufacturer(const QString &code, const QString &name);
    void ShowList();
    // The lookup is over: its state is reset, the caller is told, then (unless the caller's
    // code took this object away) the focus moves and the list hides.
    void Finish(bool taken, TFocus focus);

    void ListKeyDown(int &key);
    void ListDblClick();
    void ListExit();
    void Accept();
    TAccepted AcceptSelection(TListItem &item);
    // Runs sql into the query dataset; on failure shows the host's messages and gives false,
    // after which the caller checks that this object outlived the box.
    bool RunQuery(const QString &sql);
    void ShowHostFailure(const QVariant &messages);
    void ShowError(const QString &text) const;
    std::weak_ptr<const char> Life() const { return m_life; }

    const THostDataService &m_host;
    TDataSet &m_query;
    const QString &m_dbType;
    Win::HWND m_owner;
    QPointer<TListView> m_list;
    QMetaObject::Connection m_listGone;
    std::shared_ptr<const char> m_life = std::make_shared<const char>();

    TKind m_kind = TKind::Manufacturer;
    TPending m_pending;
    int m_level = 0;
    bool m_reporting = false; // an error box is up: the list losing the focus to it is no exit
    QPointer<QWidget> m_sourceControl;
    QPointer<QWidget> m_nextControl;
    QString m_filter;
    QString m_searchText;
    quint8 m_manufacturerMode = 0;
    TManufacturerInfo m_manufacturer;
    TpayModeInfo m_payMode;
    TPayInOutInfo m_payInOut;
    TFlatRecord m_flatRecord{nullptr, nullptr};
};
