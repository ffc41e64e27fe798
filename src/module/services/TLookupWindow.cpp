/*
 * Runs one lookup at a time in a report-style list placed on the caller's panel. StartLookup
 * records the kind, the controls, the search text and a pending receiver with its deliver
 * function; a Lookup method then fills the list from host queries. Finish ends the lookup by
 * delivering the chosen record, or an empty one, and moving focus. A manufacturer lookup by code
 * drills down level by level through f_jb and takes a row only when its f_mj is 1, while the flat
 * payment lookups take any row. A single matching row is taken without the list being shown. The
 * weak pointer from Life() is checked after each call that can hand control elsewhere, and the
 * method stops once it has expired.
 */
#include "TLookupWindow.h"

#include "LookupStatements.h"

#include "module/common/DesignLook.h"
#include "module/common/Global.h"
#include "platform/widgets/TKeyHooks.h"
#include "platform/widgets/TListItem.h"
#include "platform/widgets/TListView.h"
#include "platform/win/ApplicationErrors.h"
#include "platform/win/MessageBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

namespace {

// The size a newly made list gets. Position keeps this height when the placement's Height is 0.
constexpr int DefaultWidth = 250;
constexpr int DefaultHeight = 150;

} // namespace

TLookupWindow::TLookupWindow(const THostDataService &host, TDataSet &query, const QString &dbType, Win::HWND owner)
    : m_host(host), m_query(query), m_dbType(dbType), m_owner(owner)
{
}

TLookupWindow::~TLookupWindow()
{
    // The caller of an open lookup goes with the form that owns this object: nobody is told.
    m_pending = {};
    // The connection is dropped first, so deleting the list does not run the destroyed handler on
    // an object that is itself being destroyed.
    QObject::disconnect(m_listGone);
    delete m_list.data();
}

void TLookupWindow::LookupManufacturer(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                                       const QString &searchText, QObject *receiver, TManufacturerDone done,
                                       TColor color, int width, int height, int top, int left)
{
    // Returns before StartLookup, so any open lookup stays open and done is never called.
    if (!parent) {
        qWarning("LookupManufacturer: no panel to show the list on");
        return;
    }
    // m_manufacturer is read when delivery happens, not when the lambda is made, so the record
    // that TakeManufacturer stored last is passed; a refused lookup passes a default record with
    // an empty Code.
    const auto deliver = [this, done = std::move(done)](bool taken) {
        const TManufacturerInfo chosen = taken ? m_manufacturer : TManufacturerInfo();
        done(chosen);
    };
    // When StartLookup refuses, done is never called.
    if (!StartLookup(TKind::Manufacturer, nextControl, sourceControl, searchText, receiver, deliver))
        return;
    m_manufacturerMode = mode;
    m_manufacturer = TManufacturerInfo();
    m_filter.clear();
    const std::weak_ptr<const char> alive = Life();
    // Only whether this query returns a row is checked; its value is not used.
    if (!RunQuery(LookupSql::CurrentMonth())) {
        if (!alive.expired())
            Finish(false, TFocus::None);
        return;
    }
    if (m_query.IsEmpty()) {
        ShowError(QStringLiteral("没有可利用的系统当前年月！"));
        if (!alive.expired())
            Finish(false, TFocus::None);
        return;
    }
    const TPlacement placement{parent, color, width, height, top, left};
    TListView &list = PrepareList(placement);
    const std::optional<LookupSql::TManufacturerGroup> group = LookupSql::ManufacturerGroup(mode);
    if (!group) {
        ShowError(QStringLiteral("没有可利用的厂商类型！"));
        if (!alive.expired())
            Finish(false, TFocus::None);
        return;
    }
    // CharWidth reads the font that PrepareList just set, so it must come after PrepareList.
    // Example: with a of 6, the columns are 84 and 132 and the list is 270 wide; the mnemonic
    // column adds 60, making the list 330 wide.
    const int a = CharWidth();
    list.AddColumn(group->CodeCaption, 14 * a);
    list.AddColumn(group->NameCaption, 22 * a);
    int listWidth = 45 * a;
    m_filter = group->Filter;
    if (LookupSql::SearchKind(mode) == LookupSql::TSearchKind::ByMnemonic) {
        list.AddColumn(QStringLiteral("助记符"), 10 * a);
        listWidth = 55 * a;
    }
    Position(placement, listWidth);
    // True here, so an empty first listing ends the lookup.
    ListManufacturers(true);
}

void TLookupWindow::LookupPayMode(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                                  const QString &searchText, QObject *receiver, TPayModeDone done, TColor color,
                                  int width, int height, int top, int left)
{
    const auto deliver = [this, done = std::move(done)](bool taken) {
        const TpayModeInfo chosen = taken ? m_payMode : TpayModeInfo();
        done(chosen);
    };
    if (!parent || !StartLookup(TKind::PayMode, nextControl, sourceControl, searchText, receiver, deliver)) {
        if (!parent)
            qWarning("LookupPayMode: no panel to show the list on");
        return;
    }
    m_payMode = TpayModeInfo();
    // The record points at m_payMode's fields, which deliver reads when Finish runs.
    LookupFlat({QStringLiteral("支付方式编码"), QStringLiteral("支付方式名称"),
                LookupSql::PayModeSearch(m_dbType, mode, searchText), {&m_payMode.Code, &m_payMode.Name}},
               {parent, color, width, height, top, left});
}

void TLookupWindow::LookupPayInOut(quint8 mode, QWidget *parent, QWidget *nextControl, QWidget *sourceControl,
                                   const QString &searchText, QObject *receiver, TPayInOutDone done, TColor color,
                                   int width, int height, int top, int left)
{
    const auto deliver = [this, done = std::move(done)](bool taken) {
        const TPayInOutInfo chosen = taken ? m_payInOut : TPayInOutInfo();
        done(chosen);
    };
    if (!parent || !StartLookup(TKind::PayInOut, nextControl, sourceControl, searchText, receiver, deliver)) {
        if (!parent)
            qWarning("LookupPayInOut: no panel to show the list on");
        return;
    }
    m_payInOut = TPayInOutInfo();
    LookupFlat({QStringLiteral("收付项目编码"), QStringLiteral("收付项目名称"),
                LookupSql::PayInOutSearch(m_dbType, mode, searchText), {&m_payInOut.Code, &m_payInOut.Name}},
               {parent, color, width, height, top, left});
}

bool TLookupWindow::IsLookupOpen() const
{
    // A lookup is open exactly while a deliver function is pending.
    return bool(m_pending.Deliver);
}

void TLookupWindow::CancelLookup()
{
    if (IsLookupOpen())
        Finish(false, TFocus::Source);
}

TListView *TLookupWindow::List() const
{
    return m_list;
}

bool TLookupWindow::StartLookup(TKind kind, QWidget *nextControl, QWidget *sourceControl, const QString &searchText,
                                QObject *receiver, std::function<void(bool)> deliver)
{
    // A call with no receiver is refused without touching an open lookup.
    if (!receiver) {
        qWarning("Lookup: no receiver for the choice");
        return false;
    }
    // An open lookup is first ended unaccepted through its own continuation. If that continuation
    // destroyed this object, the new lookup is not started.
    if (IsLookupOpen()) {
        const std::weak_ptr<const char> alive = Life();
        Finish(false, TFocus::None);
        if (alive.expired())
            return false;
    }
    m_kind = kind;
    m_level = 0;
    m_nextControl = nextControl;
    m_sourceControl = sourceControl;
    m_searchText = searchText;
    m_pending = {receiver, std::move(deliver)};
    return true;
}

TListView &TLookupWindow::PrepareList(const TPlacement &placement)
{
    // The list is made once, without a parent, and reused by every later lookup.
    if (!m_list) {
        auto *list = new TListView;
        list->setObjectName(QStringLiteral("lvLookup"));
        list->hide();
        list->resize(DefaultWidth, DefaultHeight);
        TKeyHooks::Of(list)->SetOnKeyDown([this](QWidget *, int &key, Qt::KeyboardModifiers) { ListKeyDown(key); });
        list->SetOnDblClick([this](TListView *) { Win::Guarded([this] { ListDblClick(); }); });
        list->SetOnExit([this](TListView *) { Win::Guarded([this] { ListExit(); }); });
        // A panel that goes takes its list along, and the lookup open on it.
        m_listGone = QObject::connect(list, &QObject::destroyed, [this] {
            m_pending = {};
            m_level = 0;
                });
        m_list = list;
    }
    TListView &list = *m_list;
    list.hide();
    // The list is reparented only when the panel differs from the last one.
    if (list.parentWidget() != placement.Parent)
        list.setParent(placement.Parent);
    list.SetColumnClick(false);
    // Items and columns are both cleared, so each Lookup method adds its own columns afresh.
    list.ClearItems();
    list.ClearColumns();
    list.SetColor(placement.Color);
    list.SetViewStyle(TListView::vsReport);
    list.setFont(SongTi());
    return list;
}

void TLookupWindow::Position(const TPlacement &placement, int listWidth)
{
    TListView &list = *m_list;
    // A non-zero Width or Height in the placement wins; otherwise the computed width and the
    // current height are used.
    list.resize(placement.Width != 0 ? placement.Width : listWidth,
                placement.Height != 0 ? placement.Height : list.height());
    // A list that would run past the panel's edge is moved back so that it ends at the edge.
    const int clientWidth = placement.Parent->width();
    const int clientHeight = placement.Parent->height();
    // Example: for a panel 400 wide, a list 270 wide and Left 200, 400 < 470, so x = 130.
    const int x = clientWidth < list.width() + placement.Left ? clientWidth - list.width() : placement.Left;
    const int y = clientHeight < list.height() + placement.Top ? clientHeight - list.height() : placement.Top;
    list.move(x, y);
}

int TLookupWindow::CharWidth() const
{
    // Needs m_list to exist already.
    return QFontMetrics(m_list->font()).horizontalAdvance(QLatin1Char('a'));
}

void TLookupWindow::ListManufacturers(bool newLookup)
{
    m_list->ClearItems();
    const std::weak_ptr<const char> alive = Life();
    // A new lookup that lists nothing is over; a drill-down into an empty level stays open.
    const auto nothingListed = [this, newLookup, &alive] {
        if (newLookup && !alive.expired())
            Finish(false, TFocus::None);
    };
    // m_level is 0 only for a fresh lookup; a drill-down sets it before calling this.
    if (m_level == 0) {
        const LookupSql::TSearchKind kind = LookupSql::SearchKind(m_manufacturerMode);
        // A name or mnemonic search gives one capped list across all levels, and m_level stays 0.
        if (kind != LookupSql::TSearchKind::ByCode) {
            if (!RunQuery(LookupSql::ManufacturerSearch(m_dbType, kind, m_filter, m_searchText)))
                return nothingListed();
        } else {
            // Example: with codes "01" (f_jb 1) and "0101" (f_jb 2) and the text "01", the minimum
            // level is 1, so only the level-1 rows starting with "01" are listed.
            if (!RunQuery(LookupSql::ManufacturerMinLevel(m_dbType, m_filter, m_searchText)) || m_query.IsEmpty())
                return nothingListed();
            const TField minLevel = m_query.FieldByName(QStringLiteral("m_jb"));
            if (minLevel.AsString().isEmpty())
                return nothingListed(); // no code begins with the text
            const qint64 level = minLevel.AsInteger();
            if (level < 1) {
                ShowError(QStringLiteral("按编码联想时，取最小级别是为0！"));
                return nothingListed();
            }
            m_level = int(level);
        }
    }
    // Runs only when a level is set; after a name or mnemonic search, m_query already holds the
    // result.
    if (m_level > 0 && !RunQuery(LookupSql::ManufacturerLevel(m_dbType, m_filter, m_level, m_searchText)))
        return nothingListed();
    if (m_query.IsEmpty())
        return nothingListed();
    // A single row is taken directly only when it is a leaf (f_mj 1); a single non-leaf row is
    // still listed.
    if (m_query.RecordCount() == 1 && m_query.FieldByName(QStringLiteral("f_mj")).AsInteger() == 1) {
        TakeManufacturer(m_query.FieldByName(QStringLiteral("f_csbm")).AsString(),
                         m_query.FieldByName(QStringLiteral("f_csmc")).AsString());
        Finish(true, TFocus::Next);
        return;
    }
    const bool withMnemonic = LookupSql::SearchKind(m_manufacturerMode) == LookupSql::TSearchKind::ByMnemonic;
    const TField code = m_query.FieldByName(QStringLiteral("f_csbm"));
    const TField name = m_query.FieldByName(QStringLiteral("f_csmc"));
    const TField mnemonic = m_query.FieldByName(QStringLiteral("f_zjf"));
    m_list->setUpdatesEnabled(false);
    // The fields are fetched once and read again on each row as the cursor moves.
    for (m_query.First(); !m_query.Eof(); m_query.Next()) {
        QStringList subItems{name.AsString()};
        if (withMnemonic)
            subItems << mnemonic.AsString();
        m_list->AddItem(code.AsString(), subItems);
    }
    m_list->setUpdatesEnabled(true);
    ShowList();
}

void TLookupWindow::LookupFlat(const TFlatLookup &lookup, const TPlacement &placement)
{
    // Kept so that AcceptSelection can write into it when a row is chosen.
    m_flatRecord = lookup.Record;
    TListView &list = PrepareList(placement);
    const int a = CharWidth();
    list.AddColumn(lookup.CodeCaption, 14 * a);
    list.AddColumn(lookup.NameCaption, 20 * a);
    Position(placement, 38 * a);
    const std::weak_ptr<const char> alive = Life();
    if (!RunQuery(lookup.Sql) || m_query.IsEmpty()) {
        if (!alive.expired())
            Finish(false, TFocus::None);
        return;
    }
    const TField code = m_query.Fields(0);
    const TField name = m_query.Fields(1);
    // A single row is taken as it is. Fields 0 and 1 follow the order of FlatSearch's select:
    // code, then name.
    if (m_query.RecordCount() == 1) {
        *m_flatRecord.Code = code.AsString();
        *m_flatRecord.Name = name.AsString();
        Finish(true, TFocus::Next);
        return;
    }
    list.setUpdatesEnabled(false);
    for (m_query.First(); !m_query.Eof(); m_query.Next())
        list.AddItem(code.AsString(), {name.AsString()});
    list.setUpdatesEnabled(true);
    ShowList();
}

void TLookupWindow::TakeManufacturer(const QString &code, const QString &name)
{
    // Code and name come from the arguments, but the other fields come from m_query's current row.
    // That row must therefore belong to the same partner.
    TManufacturerInfo &info = m_manufacturer;
    info.Code = code;
    info.Name = name;
    info.Mnemonic = m_query.FieldByName(QStringLiteral("f_zjf")).AsString();
    info.ControlFlag = int(m_query.FieldByName(QStringLiteral("f_kzbz")).AsInteger());
    info.Contact = m_query.FieldByName(QStringLiteral("f_lxr")).AsString();
    info.Phone = m_query.FieldByName(QStringLiteral("f_dh")).AsString();
    info.Fax = m_query.FieldByName(QStringLiteral("f_cz")).AsString();
    info.TaxNo = m_query.FieldByName(QStringLiteral("f_sh")).AsString();
}

void TLookupWindow::ShowList()
{
    m_list->show();
    m_list->raise();
    m_list->setFocus();
    // Selects the first row.
    m_list->SetItemIndex(0);
}

void TLookupWindow::Finish(bool taken, TFocus focus)
{
    // The pending pair is moved out and cleared before delivery, so the continuation sees no open
    // lookup and may start a new one.
    TPending pending = std::exchange(m_pending, {});
    m_level = 0;
    const std::weak_ptr<const char> alive = Life();
    if (pending.Deliver && pending.Receiver)
        pending.Deliver(taken);
    // The continuation may have destroyed this object.
    if (alive.expired())
        return;
    QWidget *target = focus == TFocus::Next ? m_nextControl.data()
                      : focus == TFocus::Source ? m_sourceControl.data()
                                                : nullptr;
    if (target)
        target->setFocus();
    if (m_list)
        m_list->hide();
}

void TLookupWindow::ListKeyDown(int &key)
{
    // Keys reach a list whose lookup is over only late, after another window had them.
    if (!IsLookupOpen())
        return;
    // Enter accepts the selection; Esc cancels and sends focus back to the source control.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        Accept();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        Finish(false, TFocus::Source);
    }
}

void TLookupWindow::ListDblClick()
{
    if (!IsLookupOpen())
        return;
    Accept();
}

void TLookupWindow::ListExit()
{
    // While ShowHostFailure's error box is up, the list losing focus does not end the lookup.
    if (!m_reporting && IsLookupOpen())
        Finish(false, TFocus::None);
}

void TLookupWindow::Accept()
{
    TListItem *selected = m_list->Selected();
    // With no selection, the lookup ends unaccepted.
    if (!selected) {
        Finish(false, TFocus::Source);
        return;
    }
    // Kept leaves the lookup open, and Gone means the object no longer exists.
    if (AcceptSelection(*selected) == TAccepted::Taken)
        Finish(true, TFocus::Next);
}

TLookupWindow::TAccepted TLookupWindow::AcceptSelection(TListItem &item)
{
    // The row goes when the list is refilled; keep what it showed.
    const QString code = item.Caption();
    const QString name = item.SubItem(0);
    // The flat kinds write straight into the fields that m_flatRecord points at.
    if (m_kind != TKind::Manufacturer) {
        *m_flatRecord.Code = code;
        *m_flatRecord.Name = name;
        return TAccepted::Taken;
    }
    // A partner that cannot be read back is not taken: the list stays open for another choice.
    const std::weak_ptr<const char> alive = Life();
    // The partner is read back to get its f_mj, its f_jb and the fields that TakeManufacturer
    // copies.
    if (!RunQuery(LookupSql::Manufacturer(code)))
        return alive.expired() ? TAccepted::Gone : TAccepted::Kept;
    if (m_query.IsEmpty())
        return TAccepted::Kept;
    if (m_query.FieldByName(QStringLiteral("f_mj")).AsInteger() == 1) {
        TakeManufacturer(code, name);
        return TAccepted::Taken;
    }
    // A non-leaf partner opens the next level under its own code. Example: choosing "01" with f_jb
    // 1 lists the level-2 rows starting with "01". Because newLookup is false, an empty level
    // leaves the lookup open with an empty list.
    m_level = int(m_query.FieldByName(QStringLiteral("f_jb")).AsInteger()) + 1;
    m_searchText = code;
    ListManufacturers(false);
    return TAccepted::Kept;
}

bool TLookupWindow::RunQuery(const QString &sql)
{
    QVariant data;
    // On failure, data carries the host's messages.
    if (!m_host.QuerySql(sql, data)) {
        ShowHostFailure(data);
        return false;
    }
    // A result that cannot be loaded is reported the same way, as a single message.
    if (const Result<void> loaded = m_query.SetData(data.toByteArray()); !loaded) {
        ShowHostFailure(QStringList{loaded.Error()});
        return false;
    }
    // Puts the cursor on the first record, so callers can read fields straight away.
    m_query.First();
    return true;
}

void TLookupWindow::ShowHostFailure(const QVariant &messages)
{
    const std::weak_ptr<const char> alive = Life();
    m_reporting = true;
    QString text;
    ShowHostError(m_owner, messages, QString(), text);
    // The flag is reset only if this object survived the error box.
    if (!alive.expired())
        m_reporting = false;
}

void TLookupWindow::ShowError(const QString &text) const
{
    // A plain error box, owned by the window handle the lookup was made with.
    Win::MessageBox(m_owner, text, QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}
