/*
 * Builds a host for tests. For PostgreSQL a scratch schema is made first; then the shop database
 * is opened at DatabasePath, optionally seeded, and wrapped in the host service. Every failure is
 * reported with ADD_FAILURE. An early return leaves m_db, m_service and m_host empty. Select and
 * Execute go straight to m_db.
 */
#include "TTestHost.h"

#include "mis/store/DemoData.h"

#include "platform/data/NumberText.h"

#include <gtest/gtest.h>

bool TTestHost::CanRun(TSqlDialect store)
{
    // SQLite can always run; PostgreSQL only when the environment names a server.
    return store == TSqlDialect::Sqlite || !qEnvironmentVariableIsEmpty("HALVERN_TEST_POSTGRES");
}

std::string TTestHost::StoreName(const testing::TestParamInfo<TSqlDialect> &info)
{
    return info.param == TSqlDialect::Postgres ? "PostgreSQL" : "SQLite";
}

TTestHost::TTestHost(TOptions options) : m_options(std::move(options))
{
    if (m_options.Store == TSqlDialect::Postgres) {
        m_schema = TPgScratchSchema::Create();
        if (!m_schema) {
            // Returning here leaves the database unopened.
            ADD_FAILURE() << TPgScratchSchema::NoServer;
            return;
        }
        if (!m_schema->Error().isEmpty())
            ADD_FAILURE() << m_schema->Error().toStdString();
    }
    auto db = TShopDatabase::Open(DatabasePath());
    if (!db) {
        ADD_FAILURE() << "test database: " << db.Error().toStdString();
        return;
    }
    m_db = std::move(*db);
    if (m_options.Demo) {
        if (auto seeded = SeedDemoData(*m_db, m_options.Now.date()); !seeded)
            ADD_FAILURE() << "demo data: " << seeded.Error().toStdString();
    }
    // The service works on *m_db; m_service stays a plain pointer for Service(), and m_host is the
    // reference handed out by Disp and Host.
    m_service = new TMisHostService(*m_db, THostSettings{m_options.DbType, m_options.YearMonth, m_options.Now});
    m_host = TRudoDispPtr(m_service);
}

QString TTestHost::DatabasePath() const
{
    // This is the scratch schema's connection string, or shop.db inside the temporary folder.
    return m_schema ? m_schema->ConnInfo() : m_folder.filePath(QStringLiteral("shop.db"));
}

QStringList TTestHost::Select(const QString &sql, const QVariantList &params) const
{
    auto rows = m_db->Query(sql, params);
    if (!rows) {
        ADD_FAILURE() << sql.toStdString() << ": " << rows.Error().toStdString();
        return {};
    }
    QStringList lines;
    for (const auto &row : rows->Rows) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells.append(cell.typeId() == QMetaType::Double ? FloatToStr(cell.toDouble()) : cell.toString());
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}

void TTestHost::Execute(const QString &sql, const QVariantList &params) const
{
    if (auto done = m_db->Execute(sql, params); !done)
        ADD_FAILURE() << sql.toStdString() << ": " << done.Error().toStdString();
}
