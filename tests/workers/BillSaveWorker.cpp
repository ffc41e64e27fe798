// bill_save_worker DATABASE WORKER BILLS MONTH[,MONTH...]
//
// One till saving bills as fast as it can, for the tests and benchmarks that run several at once
// and kill them: it opens the shop database DATABASE (an SQLite file's path or a PostgreSQL
// connection string, as TShopDatabase::Open takes them), and saves BILLS bills through the
// host's automation object (BillUpdate 0), bill n into the n-th month of the list, round robin.
// Bill n of worker W has 1 + n % 3 payment lines and 1 + n / 3 % 3 item lines and the remark
// "W<W>-<n> p<payments> i<items>", so that a reader can tell a whole bill from part of one. After
// the host has said a bill is stored, the worker writes one line "<month> <number> <remark>" to
// standard output in a single write, so a line on the output is a bill the host promised to
// keep, even when the worker is killed a moment later.
// Exit status: 0 all saved, 1 wrong arguments, 2 the database cannot be opened, 3 a bill was
// refused (its messages on standard error).
#include "TBillBuilder.h"

#include "mis/store/TMisHostService.h"
#include "mis/store/TShopDatabase.h"
#include "platform/data/Variants.h"
#include "platform/win/ZorvaHostContract.h"

#include <QStringList>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bill_save_worker DATABASE WORKER BILLS MONTH[,MONTH...]\n");
        return 1;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString worker = QString::fromLocal8Bit(argv[2]);
    bool countOk = false;
    const int bills = QString::fromLocal8Bit(argv[3]).toInt(&countOk);
    const QStringList months = QString::fromLocal8Bit(argv[4]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!countOk || bills < 0 || months.isEmpty()) {
        std::fprintf(stderr, "bill_save_worker: wrong arguments\n");
        return 1;
    }

    auto db = TShopDatabase::Open(database);
    if (!db) {
        std::fprintf(stderr, "%s\n", db.Error().toUtf8().constData());
        return 2;
    }
    QList<TRudoDispPtr> hosts;
    for (const QString &month : months)
        hosts.append(TRudoDispPtr(new TMisHostService(**db, THostSettings{QStringLiteral("SQLSERVER"), month, {}})));

    for (int n = 0; n < bills; ++n) {
        const int payments = 1 + n % 3;
        const int items = 1 + n / 3 % 3;
        const QString remark = QStringLiteral("W%1-%2 p%3 i%4").arg(worker).arg(n).arg(payments).arg(items);
        const QString month = months.at(n % months.size());
        TBillBuilder bill(QStringLiteral("2101001"), QStringLiteral("01"), month + QStringLiteral("01"));
        bill.Remark(remark);
        for (int i = 0; i < items; ++i)
            bill.Item(QStringLiteral("000%1").arg(1 + i), 10.0 * (i + 1));
        for (int p = 0; p < payments; ++p)
            bill.Payment(QStringLiteral("0%1").arg(1 + p), 1.0 + p);
        QVariantList args{0, bill.Payments(), bill.Items()};
        const auto result = hosts.at(n % months.size())->Invoke(DISPID_BillUpdate, args);
        if (!result.Value.toBool()) {
            const QStringList messages = VarArrayToStrings(args.value(1)).value_or(QStringList{});
            std::fprintf(stderr, "refused %s: %s\n", remark.toUtf8().constData(), messages.join(u';').toUtf8().constData());
            return 3;
        }
        const QString line = month + u' ' + args.value(1).toString() + u' ' + remark + u'\n';
        if (!WriteAll(STDOUT_FILENO, line.toUtf8()))
            return 3;
    }
    return 0;
}
