#pragma once

#include <QString>

class TBillPrintPath;
class TBillSheet;

// Where the bill forms keep their settings: section "prepgathering" of "Halvernpos.ini"
// (SplitterSize, PrintTemplate), in the host program's folder unless a folder is set. The
// entry, browser and modification forms read and write their keys through it; the grid
// column layouts have their own sections (TGridColumnLayout).
class TBillFormSettings {
public:
    static const QString FileName; // "Halvernpos.ini"

    // The folder of the file, ending with a separator; empty (the default) for the host
    // program's folder. Tests give each test a folder of its own.
    static void SetFolder(const QString &folder);
    static QString Folder();

    static QString Read(const QString &key, const QString &defaultValue);
    static void Write(const QString &key, const QString &value);

    // A form's two keys: the sheet's splitter from SplitterSize, the remembered template of
    // print from PrintTemplate ("0" when there is none); and back.
    static void RestoreSheet(TBillSheet &sheet, TBillPrintPath &print);
    static void SaveSheet(const TBillSheet &sheet, const TBillPrintPath &print);
};
