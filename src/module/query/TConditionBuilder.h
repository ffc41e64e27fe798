#pragma once

#include "TConditionRow.h"
#include "platform/data/Result.h"
#include "platform/data/TFieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>

// Turns condition rows into the text of a condition, in one of two dialects: query mode, an SQL
// condition for the WHERE clause whose column names carry the table alias the field's tag
// selects (or the expression a substitution gives); filter mode, a filter text for the result
// dataset's own filter (TDataSet::SetFilter), with bare field names.
//
// A value is data, never text of the condition: in quotes, a quote inside is doubled; a value
// for a number field is written bare only when it is a plain number, else quoted, so the
// database or the filter refuses it instead of reading it as part of the condition.
//
// A value holding ";" or "|" is a list: pieces separated by ";", each a value or a range
// low|high (both ends included, either may be left out). The row holds when any piece does; for
// "不等于" and "部分不等于" when none does.
//
// A field with tag 0 selects no alias and gets no qualifier. In query mode such a field has no
// column of its own in the per-month statements, so it is offered (Offers) only when a
// substitution names it.
class TConditionBuilder {
public:
    enum TOperator { opEqual, opGreater, opGreaterEqual, opLess, opLessEqual, opNotEqual, opContains, opNotContains, opStartsWith };

    // "等于" … "左等于", by TOperator.
    static const QStringList &OperatorTexts();
    // The help lines on lists and ranges.
    static QString ListHelp();

    TConditionBuilder(QList<TFieldDef> fields, bool filterMode, QString tableAliases = QString(),
                      QStringList substitutions = QStringList());

    // The field's label as rows name it (its name when it has no label).
    static QString Label(const TFieldDef &field);
    bool Offers(int field) const;
    // The field as the condition writes it: substituted, then qualified.
    QString FieldText(int field) const;
    // Fails for a row whose field or operator the builder does not know.
    Result<QString> Build(const TConditionRows &rows) const;

private:
    QString Substitution(const QString &fieldName) const;
    QString Literal(const QString &value, bool text) const;
    QString Test(const QString &field, int op, const QString &value, bool text) const;
    QString ListTest(const QString &field, int op, const QString &value, bool text) const;

    QList<TFieldDef> m_fields;
    bool m_filterMode;
    QString m_tableAliases;
    QStringList m_substitutions;
};
