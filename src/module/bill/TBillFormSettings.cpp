/*
 * Keeps the bill forms' settings in one section of one settings file, in a folder shared by every
 * caller until it is set again. Read and Write go through ReadIni and WriteIni; RestoreSheet and
 * SaveSheet carry the splitter width and the remembered print template in and out.
 */
#include "TBillFormSettings.h"

#include "TBillSheet.h"

#include "module/browse/TBillPrintPath.h"
#include "module/common/Global.h"

namespace {

const QString Section = QStringLiteral("prepgathering");

// A single process-wide folder value, empty until SetFolder is called, so every later Read and
// Write uses the last folder set.
QString &FolderValue()
{
    static QString folder;
    return folder;
}

} // namespace

const QString TBillFormSettings::FileName = QStringLiteral("Halvernpos.ini");

void TBillFormSettings::SetFolder(const QString &folder)
{
    FolderValue() = folder;
}

QString TBillFormSettings::Folder()
{
    return FolderValue();
}

// The default goes to ReadIni along with the key, so a missing key reads as defaultValue.
QString TBillFormSettings::Read(const QString &key, const QString &defaultValue)
{
    QString value;
    ReadIni(FileName, Section, key, value, Folder(), defaultValue);
    return value;
}

void TBillFormSettings::Write(const QString &key, const QString &value)
{
    WriteIni(FileName, Section, key, Folder(), value);
}

void TBillFormSettings::RestoreSheet(TBillSheet &sheet, TBillPrintPath &print)
{
    sheet.RestoreSplitter(Read(QStringLiteral("SplitterSize"), QString()));
    print.SelectRemembered(Read(QStringLiteral("PrintTemplate"), QStringLiteral("0")));
}

void TBillFormSettings::SaveSheet(const TBillSheet &sheet, const TBillPrintPath &print)
{
    Write(QStringLiteral("SplitterSize"), QString::number(sheet.SplitterSize()));
    Write(QStringLiteral("PrintTemplate"), QString::number(print.RememberedIndex()));
}
