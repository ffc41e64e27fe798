#pragma once

#include "TShopDatabase.h"

#include "platform/data/Result.h"

// How much a shop copy moved.
struct TShopCopyCount {
    int Tables = 0;
    qint64 Rows = 0;
};

// Copies every table of the shop in from - the tables that exist once, the bill-number counter
// and every month's tables - into to, whichever stores they are (an SQLite file to a PostgreSQL
// server and back). The source is read at one moment (a snapshot); the target is written in one
// transaction, so a failure leaves it as it was. Refuses a source that holds no shop and a
// target that already holds data in any of these tables. Report templates keep their order.
Result<TShopCopyCount> CopyShop(TShopDatabase &from, TShopDatabase &to);
