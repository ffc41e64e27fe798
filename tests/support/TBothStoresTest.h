#pragma once

#include "workers/TPgScratchSchema.h"
#include "support/TTestHost.h"

#include <gtest/gtest.h>

// The base of a suite whose tests run once on each store, SQLite and PostgreSQL; the PostgreSQL
// run skips when the test run has no server. A suite derives its own class from it and is
// instantiated with
//   INSTANTIATE_TEST_SUITE_P(Stores, TMySuite, TTestHost::BothStores(), TTestHost::StoreName);
// and its tests make their host with On(): TTestHost host(On({.DbType = QStringLiteral("DB2")})).
class TBothStoresTest : public testing::TestWithParam<TSqlDialect> {
protected:
    void SetUp() override
    {
        if (!TTestHost::CanRun(GetParam()))
            GTEST_SKIP() << TPgScratchSchema::NoServer;
    }

    TTestHost::TOptions On(TTestHost::TOptions options = {}) const
    {
        options.Store = GetParam();
        return options;
    }
};
