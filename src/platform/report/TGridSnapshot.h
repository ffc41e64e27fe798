#pragma once

#include "platform/data/TDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// One column as a data grid shows it: its title, the dataset field it shows, its width on
// screen in pixels, its alignment and the footer text under it ("合计:7条", a sum).
struct TGridSnapshotColumn {
    QString Title;
    int Field = -1;
    int Width = 64;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString Footer;
};

// What a data grid shows, taken for its report and its exports: the title and condition lines
// above the table, the visible columns in their order, the dataset's rows in the order and
// selection the grid shows them (sort and filter applied), and the footer. It reads the
// dataset but does not own it: the dataset must outlive the snapshot and stay unchanged while
// it is used. Texts are the grid's: a float field with a display format shows with it.
struct TGridSnapshot {
    QString Title;
    QStringList Condition;
    QList<TGridSnapshotColumn> Columns;
    const TDataSet *Data = nullptr;
    QList<int> Rows; // dataset row numbers from 0, in the shown order
    bool ShowFooter = true;

    // Every row of the dataset in its own order.
    static QList<int> AllRows(const TDataSet &data);

    int RowCount() const { return int(Rows.size()); }
    QVariant Value(int row, int column) const;
    QString Text(int row, int column) const;
    // Integer and float fields: exported as numbers.
    bool IsNumeric(int column) const;
    bool IsFloat(int column) const;
};

// Told how far a long export has come; answering false cancels it.
using TExportProgress = std::function<bool(qint64 done, qint64 total)>;
