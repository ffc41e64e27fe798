#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The SELECT texts of the lookups, in the dialect of the database type the host reports. The
// clerk's search text goes between single quotes as SqlLiteralText, so that it is always read
// as text and never as part of the statement. In a Like pattern its wildcards match themselves: a text holding "%" or "_"
// (or "[" under "SQLSERVER", or the escape character "!") has each of them escaped with "!" and
// the pattern is followed by " ESCAPE '!'"; every other text gives the plain statement.
// Widget-free.
namespace LookupSql {

// The record-type group a manufacturer search mode (0 to 11) chooses: which tbcsda rows it
// covers and how the list's columns are captioned.
struct TManufacturerGroup {
    QString Filter;
    QString CodeCaption;
    QString NameCaption;
};
enum class TSearchKind { ByCode, ByName, ByMnemonic };

// None for a mode above 11.
std::optional<TManufacturerGroup> ManufacturerGroup(quint8 mode);
TSearchKind SearchKind(quint8 mode);

// A quoted Like pattern: before, text matched as itself, after; with its ESCAPE clause when the
// text needs one.
QString LikePattern(const QString &dbType, const QString &before, const QString &text, const QString &after);

QString CurrentMonth();
// Name or mnemonic contains text, at most 1000 rows, in code order; the cap written for
// "DB2" and "ORACLE" by their own forms, for any other type as "SQLSERVER".
QString ManufacturerSearch(const QString &dbType, TSearchKind kind, const QString &filter, const QString &text);
QString ManufacturerMinLevel(const QString &dbType, const QString &filter, const QString &codePrefix);
QString ManufacturerLevel(const QString &dbType, const QString &filter, int level, const QString &codePrefix);
QString Manufacturer(const QString &code);

// mode 1 searches by name, any other mode by code; both match text as a prefix.
QString PayModeSearch(const QString &dbType, quint8 mode, const QString &text);
QString PayInOutSearch(const QString &dbType, quint8 mode, const QString &text);

} // namespace LookupSql
