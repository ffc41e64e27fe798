/*
 * Creates a uniquely named PostgreSQL schema on the server named by HALVERN_TEST_POSTGRES and
 * drops it, with everything in it, when the object is destroyed. Create returns null only when
 * that variable is empty. A failed connection or CREATE SCHEMA is reported as a non-fatal test
 * failure, and an object is still returned. m_connInfo adds a search_path option to the server
 * string, so connections opened with it work inside the scratch schema.
 */
#include "TPgScratchSchema.h"

#include "mis/store/TPgConnection.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Only these two scheme prefixes count as URI form; any other text is treated as a key=value
// connection string.
bool IsUri(const QString &conninfo)
{
    return conninfo.startsWith(QLatin1String("postgresql://")) || conninfo.startsWith(QLatin1String("postgres://"));
}

} // namespace

QString TPgScratchSchema::WithSearchPath(const QString &server, const QString &schema)
{
    const QString option = QStringLiteral("-csearch_path=") + schema;
    if (IsUri(server)) {
        // In URI form the option becomes a query parameter and is percent-encoded: for schema s,
        // "-csearch_path=s" becomes "options=-csearch_path%3Ds".
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(option));
        // The separator is '&' when the URI already has a query, otherwise '?'.
        return server + (server.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QStringLiteral("options=")
               + encoded;
    }
    // In key=value form the value is single-quoted: "host=x" becomes "host=x
    // options='-csearch_path=s'".
    return server + QStringLiteral(" options='") + option + QLatin1Char('\'');
}

std::unique_ptr<TPgScratchSchema> TPgScratchSchema::Create()
{
    const QString server = qEnvironmentVariable("HALVERN_TEST_POSTGRES");
    if (server.isEmpty())
        return nullptr;
    // The counter is shared by all calls in the process and is atomic. Together with the pid and a
    // random number, it gives each schema a distinct name, even across parallel test processes on
    // one server.
    static QAtomicInt serial;
    const QString name = QStringLiteral("halvern_%1_%2_%3")
                             .arg(getpid())
                             .arg(serial.fetchAndAddRelaxed(1))
                             .arg(QRandomGenerator::global()->bounded(1000000));
    auto connection = TPgConnection::Open(server);
    if (!connection) {
        ADD_FAILURE() << "PostgreSQL server of HALVERN_TEST_POSTGRES: " << connection.Error().toStdString();
        // The test is already marked failed here; the object is still returned so the caller can
        // go on.
        return std::unique_ptr<TPgScratchSchema>(new TPgScratchSchema(server, name));
    }
    if (auto created = (*connection)->Execute(QStringLiteral("CREATE SCHEMA ") + name); !created)
        ADD_FAILURE() << "CREATE SCHEMA " << name.toStdString() << ": " << created.Error().toStdString();
    return std::unique_ptr<TPgScratchSchema>(new TPgScratchSchema(server, name));
}

TPgScratchSchema::TPgScratchSchema(QString server, QString name)
    : m_server(std::move(server)), m_name(std::move(name)), m_connInfo(WithSearchPath(m_server, m_name))
{
}

TPgScratchSchema::~TPgScratchSchema()
{
    // A fresh connection is opened and the result is ignored. IF EXISTS covers a CREATE that
    // failed, and CASCADE drops the tables inside.
    if (auto connection = TPgConnection::Open(m_server))
        (void)(*connection)->Execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_name + QStringLiteral(" CASCADE"));
}
