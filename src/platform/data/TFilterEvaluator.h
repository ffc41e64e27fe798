#pragma once

#include "Result.h"
#include "TFilterExpression.h"

#include <QList>
#include <QString>

#include <memory>

class TDataSet;

// A filter condition bound to the fields of one dataset, ready to test its rows.
//
// Binding resolves every field name (without regard to case) and converts every value to its
// field's type once: a number field takes numbers (a quoted '100' too), a date field dates
// ('2004-01-05' or '2004-01-05 10:30:00'), a Boolean field True/False/1/0. What does not fit is
// refused with the position of the field or value.
//
// Rules of comparison: texts compare without regard to case, as the shop's database does; a
// null text reads as the empty text. Floats are equal within a relative 1e-9, so that a sum
// like 0.1 + 0.2 equals the 0.30 the clerk typed. A null number passes no comparison and no
// LIKE. LIKE matches the whole value, "%" standing for any run of characters; on a number
// field it matches the number's text.
//
// A text test is worked out once per distinct text of the column (the column's dictionary),
// not once per row. The evaluator reads the dataset's storage; it is rebuilt whenever the
// dataset's rows are replaced.
class TFilterEvaluator {
public:
    static Result<TFilterEvaluator> Bind(const TFilterExpression &expression, const TDataSet &dataSet);

    TFilterEvaluator(TFilterEvaluator &&) noexcept;
    TFilterEvaluator &operator=(TFilterEvaluator &&) noexcept;
    ~TFilterEvaluator();

    // Whether the stored row (counting from 0 in storage order) passes.
    bool Matches(qsizetype storedRow) const;

    struct TState; // the compiled condition, private to the implementation

private:
    explicit TFilterEvaluator(std::unique_ptr<TState> state);
    std::unique_ptr<TState> m_state;
};
