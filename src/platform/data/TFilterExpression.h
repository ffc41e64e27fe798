#pragma once

#include "Result.h"

#include <QList>
#include <QString>

// A client-side filter text, parsed. The language is what the condition builder writes in
// filter mode:
//
//   condition  := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" condition ")" | field op value
//                 | field [NOT] LIKE 'pattern' [ESCAPE 'c']
//   op         := "=" | "<>" | "!=" | ">" | ">=" | "<" | "<="
//   value      := 'text' (a quote inside doubled: 'O''Brien') | number (-12, 3.5)
//
// Keywords and field names are matched without regard to case; in a LIKE pattern "%" stands
// for any run of characters. After ESCAPE 'c' (one character, not "%") c makes the character
// that follows it stand for itself ('50c%%' is anything beginning with "50%"); a pattern may not
// end in a lone c. A blank text is the empty condition, which every row passes.
// Parse only reads the text: whether the fields exist and the values suit them is checked when
// the condition is bound to a dataset (TFilterEvaluator). Every refusal names the position
// (counting characters from 1) and what was expected there.
class TFilterExpression {
public:
    enum class TNodeKind { And, Or, Not, Compare, Like };
    enum class TCompare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    struct TNode {
        TNodeKind Kind = TNodeKind::Compare;
        int Left = -1;  // And, Or, Not: the operand nodes
        int Right = -1; // And, Or
        TCompare Operator = TCompare::Equal;
        bool Negated = false; // NOT LIKE
        QString Field;
        int FieldPosition = 0;
        QString Value;          // the literal as text (quotes removed, doubled quotes undone)
        bool ValueIsText = false; // quoted, as opposed to a bare number
        int ValuePosition = 0;
        QString Escape;         // LIKE: the escape character, empty without ESCAPE
    };

    static Result<TFilterExpression> Parse(const QString &text);
    // Whether op holds between two values of the given order (negative: the left one is less,
    // 0: equal, positive: greater).
    static bool Holds(TCompare op, int order);

    const QString &Text() const { return m_text; }
    bool IsEmpty() const { return m_root < 0; }
    int Root() const { return m_root; }
    const TNode &Node(int index) const { return m_nodes.at(index); }
    int NodeCount() const { return int(m_nodes.size()); }

private:
    friend class TFilterParser;
    QString m_text;
    QList<TNode> m_nodes;
    int m_root = -1;
};
