#pragma once

#include <QString>

#include <memory>

// A throw-away schema on a PostgreSQL server for one test or one benchmark run: ConnInfo()
// reaches the server with the schema as the search path, so the shop's tables land in it; it is
// dropped with everything in it when the object goes. Create() takes the server the test run
// was given (HALVERN_TEST_POSTGRES, a libpq connection string; scripts/test and
// scripts/with-postgres start a server and set it) and gives null only when the variable is not
// set (a developer's run without a server: the test skips). A server that was named but cannot
// be reached, or a schema the server refuses, leaves the reason in Error() (and on standard
// error): the shop cannot then be opened on ConnInfo(), so the test fails.
//   auto schema = TPgScratchSchema::Create();
//   if (!schema) GTEST_SKIP() << TPgScratchSchema::NoServer;
class TPgScratchSchema {
public:
    static constexpr const char *NoServer = "HALVERN_TEST_POSTGRES is not set: no PostgreSQL server for this run";

    static std::unique_ptr<TPgScratchSchema> Create();
    static std::unique_ptr<TPgScratchSchema> Create(const QString &server);
    ~TPgScratchSchema();
    TPgScratchSchema(const TPgScratchSchema &) = delete;
    TPgScratchSchema &operator=(const TPgScratchSchema &) = delete;

    const QString &Name() const { return m_name; }
    const QString &ConnInfo() const { return m_connInfo; }
    // Why the schema could not be made; empty when it was.
    const QString &Error() const { return m_error; }
    // The server's connection string with another schema as the search path.
    static QString WithSearchPath(const QString &server, const QString &schema);
    // The connection string with one more libpq keyword (an application_name, say).
    static QString WithOption(const QString &conninfo, const QString &keyword, const QString &value);

private:
    TPgScratchSchema(QString server, QString name);

    QString m_server;
    QString m_name;
    QString m_connInfo;
    QString m_error;
};
