#pragma once

#include "support/TTestHost.h"
#include "support/TUiRecorder.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

class TAdvColumnGrid;
class TFlatEdit;
class TFrmHalvernMain;

// What the host does to the form it shows: open another form in its panel, close its window,
// or free the window (and the panel with the form) outright.
enum class THostWay { OpensAnotherForm, ClosesWindow, PanelDestroyed };
const char *HostWayName(THostWay way);

// A form of the module opened in the real host window (TFrmHalvernMain, the module's entry
// points linked in) over a real host on a throw-away, demo-seeded database, with the bill forms'
// and the detail query's settings in a folder of their own and every box and modal window answered by TUiRecorder.
// The suites that check what happens to a form while something of it waits (a lookup list, a
// modal window, a box) derive from it and open their form with Open.
class TFormInHostWindow : public testing::Test {
protected:
    TFormInHostWindow();
    ~TFormInHostWindow() override;

    // Opens the form the host names word ("input", "modify", "search", "billsearch", ...); the
    // form, or null when none was created.
    QWidget *Open(const QString &word);
    template <typename T>
    T *Open(const QString &word)
    {
        return qobject_cast<T *>(Open(word));
    }
    // The host acts on the form it shows. OpensAnotherForm opens the bill browser, or the entry
    // form when the browser is on show.
    void HostActs(THostWay way);
    // The object name of the form the host opened for OpensAnotherForm.
    QString OtherFormName() const;

    // Runs what the event loop has, then frees what was closed.
    static void FreeClosedForms();
    TFlatEdit *Edit(const char *name) const;
    TAdvColumnGrid *Grid(const char *name) const;
    static QString RowText(const TAdvColumnGrid *grid, int row);
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a cell of grid (row 1 is the first line under the title row).
    static void ClickCell(TAdvColumnGrid *grid, int col, int row);
    // A click on a named button of the form; the window it is in is activated first.
    void ClickButton(const char *name) const;

    TUiRecorder m_ui;
    TTestHost m_host;
    QTemporaryDir m_settings;
    QPointer<TFrmHalvernMain> m_window;
    QPointer<QWidget> m_form;
    QString m_word;
};
