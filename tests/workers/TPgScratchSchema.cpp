/*
 * Makes a uniquely named PostgreSQL schema for each object and drops it, with everything in it,
 * when the object is destroyed. Create() runs CREATE SCHEMA on its own connection and still
 * returns the object on failure, so the caller can read Error(). The destructor opens a fresh
 * connection instead of keeping one. WithSearchPath builds on WithOption, which handles both URI
 * and keyword=value strings.
 */
#include "TPgScratchSchema.h"

#include "mis/store/TPgConnection.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

namespace {

bool IsUri(const QString &conninfo)
{
    // Only these two prefixes count as URI form; any other string is treated as keyword=value.
    return conninfo.startsWith(QLatin1String("postgresql://")) || conninfo.startsWith(QLatin1String("postgres://"));
}

} // namespace

QString TPgScratchSchema::WithOption(const QString &conninfo, const QString &keyword, const QString &value)
{
    if (IsUri(conninfo)) {
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        return conninfo + (conninfo.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + keyword
               + QLatin1Char('=') + encoded;
    }
    QString quoted = value;
    // Backslashes are doubled first so the backslashes added before quotes are not doubled again:
    // it's becomes 'it\'s'.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return conninfo + QLatin1Char(' ') + keyword + QStringLiteral("='") + quoted + QLatin1Char('\'');
}

QString TPgScratchSchema::WithSearchPath(const QString &server, const QString &schema)
{
    return WithOption(server, QStringLiteral("options"), QStringLiteral("-csearch_path=") + schema);
}

std::unique_ptr<TPgScratchSchema> TPgScratchSchema::Create()
{
    const QString server = qEnvironmentVariable("HALVERN_TEST_POSTGRES");
    if (server.isEmpty())
        return nullptr;
    return Create(server);
}

std::unique_ptr<TPgScratchSchema> TPgScratchSchema::Create(const QString &server)
{
    // The pid, a per-process counter and a random number keep names apart across parallel test
    // processes and within one process; the name goes into SQL unquoted and holds only lowercase
    // letters, digits and underscores.
    static QAtomicInt serial;
    const QString name = QStringLiteral("halvern_%1_%2_%3")
                             .arg(getpid())
                             .arg(serial.fetchAndAddRelaxed(1))
                             .arg(QRandomGenerator::global()->bounded(1000000));
    std::unique_ptr<TPgScratchSchema> schema(new TPgScratchSchema(server, name));
    if (auto connection = TPgConnection::Open(server); !connection)
        schema->m_error = QStringLiteral("PostgreSQL server %1: %2").arg(TPgConnection::WithoutPassword(server), connection.Error());
    else if (auto created = (*connection)->Execute(QStringLiteral("CREATE SCHEMA ") + name); !created)
        schema->m_error = QStringLiteral("CREATE SCHEMA %1: %2").arg(name, created.Error());
    if (!schema->m_error.isEmpty())
        std::fprintf(stderr, "%s\n", schema->m_error.toUtf8().constData());
    return schema;
}

// m_connInfo can use m_server and m_name because those fields are declared, and so initialised,
// before it.
TPgScratchSchema::TPgScratchSchema(QString server, QString name)
    : m_server(std::move(server)), m_name(std::move(name)), m_connInfo(WithSearchPath(m_server, m_name))
{
}

TPgScratchSchema::~TPgScratchSchema()
{
    // A failed connection or DROP is ignored.
    if (auto connection = TPgConnection::Open(m_server))
        (void)(*connection)->Execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_name + QStringLiteral(" CASCADE"));
}
