#pragma once

#include <QList>
#include <QString>

// One row of a condition as the condition builder lists it and the result grid keeps it: an
// expression row (field label, operator text, value) or a relation row ("并且" or "或者").
// Rows alternate: expression, relation, expression, …
struct TConditionRow {
    QString Caption;   // expression: the field's label; relation: empty
    QString Operator;  // expression: "等于" … "左等于"
    QString Value;     // expression: the value as typed
    QString Relation;  // relation: "并且" or "或者"; expression: empty

    bool IsRelation() const { return !Relation.isEmpty(); }
    static TConditionRow Expression(const QString &caption, const QString &op, const QString &value)
    {
        return TConditionRow{caption, op, value, QString()};
    }
    static TConditionRow Joint(const QString &relation) { return TConditionRow{QString(), QString(), QString(), relation}; }
    friend bool operator==(const TConditionRow &, const TConditionRow &) = default;
};

using TConditionRows = QList<TConditionRow>;
