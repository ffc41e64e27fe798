#pragma once

#include <QString>

#include <memory>

// A throw-away schema on the PostgreSQL server the test run was given (HALVERN_TEST_POSTGRES, a
// libpq connection string; scripts/test starts a server and sets it). ConnInfo() reaches the
// server with the schema as the search path, so the shop's tables land in it; it is dropped with
// everything in it when the object goes. Create() gives null only when the variable is not set
// (a developer's run without a server: the test skips); a server that was named but cannot be
// reached fails the test.
//   auto schema = TPgScratchSchema::Create();
//   if (!schema) GTEST_SKIP() << TPgScratchSchema::NoServer;
class TPgScratchSchema {
public:
    static constexpr const char *NoServer = "HALVERN_TEST_POSTGRES is not set: no PostgreSQL server for this run";

    static std::unique_ptr<TPgScratchSchema> Create();
    ~TPgScratchSchema();
    TPgScratchSchema(const TPgScratchSchema &) = delete;
    TPgScratchSchema &operator=(const TPgScratchSchema &) = delete;

    const QString &Name() const { return m_name; }
    const QString &ConnInfo() const { return m_connInfo; }
    // The server's connection string with another schema as the search path.
    static QString WithSearchPath(const QString &server, const QString &schema);

private:
    TPgScratchSchema(QString server, QString name);

    QString m_server;
    QString m_name;
    QString m_connInfo;
};
