#pragma once

#include "TBillRecord.h"
#include "TShopDatabase.h"

#include "platform/data/Result.h"
#include "platform/data/TDataSet.h"

#include <QString>

// The bill protocol over the month tables: numbering, storing new and modified bills, voiding,
// finding bills and reading them back, and the customer's advance balance; written once for both
// stores (TShopDatabase). Every write runs in one transaction that locks what decides it when it
// reads it (the month's counter row, the bill's header row), so a refused or failed call leaves
// nothing half written and two tills never allocate the same number.
// Bill numbers are ten digits, allocated per month in ascending order across departments.
class TBillStore {
public:
    enum class TStep { First, Previous, Next, Last, FirstOfDate };

    explicit TBillStore(TShopDatabase &db) : m_db(db) {}

    // The number the next bill stored in the month will get.
    Result<QString> NextNumber(const QString &month);
    // Stores the bill under a newly allocated number, which it returns; f_djh is ignored.
    Result<QString> SaveNew(const QString &month, TBillRecord bill);
    // Replaces customer, maker, remark and the lines of the stored bill f_djh of f_bmbm, an
    // unconfirmed bill made today (yyyymmdd). The lines flagged as kept must be the stored
    // lines, all of them, in their order, with the same payment method and amount (payments) or
    // item, amount and order number (items); they are stored as they were. Anything else is
    // refused with a message and nothing changes.
    Result<void> SaveModified(const QString &month, const QString &today, TBillRecord bill);
    // Who voids a bill and when (yyyymmddhhnnss), kept with the void bill.
    struct TVoider {
        QString Code;
        QString Name;
        QString Time;
    };
    // Marks the bill void ("2") and keeps who voided it; refuses an unknown, a void or a
    // confirmed bill.
    Result<void> Void(const QString &month, const QString &number, const QString &department,
                      const TVoider &voider = {});

    // Bill-number order within month and department; anchor is the current bill for Previous
    // and Next and the date yyyymmdd for FirstOfDate. "0" when there is none.
    Result<QString> Find(const QString &month, const QString &department, TStep step, const QString &anchor,
                         bool skipVoid);
    Result<TBillRecord> Load(const QString &month, const QString &department, const QString &number);
    // Departments (f_bmbm, f_bmmc) that have bills in the month, by code.
    Result<TDataSet> Departments(const QString &month);
    // Sum of the payments of the customer's bills at the department that are not void, over
    // every month up to and including the given one.
    Result<double> AdvanceBalance(const QString &month, const QString &department, const QString &customer);

private:
    static QString HeaderHighestSql(const QString &month);
    static QString HighestNumberSql(const QString &month);
    // The number as ten digits; a failure past the last one.
    static Result<QString> Numbered(qint64 number, const QString &month);
    // Inside the saving transaction: the month's next number, locked until it commits.
    Result<QString> AllocateNumber(const QString &month);
    // The INSERTs of the bill's payment and item lines.
    static QList<TSqlStatement> LineStatements(const QString &month, const TBillRecord &bill);
    Result<QString> StoredState(const QString &month, const QString &number, const QString &department);

    TShopDatabase &m_db;
};
