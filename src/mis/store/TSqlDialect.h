#pragma once

// The database a shop lives in, as far as the SQL written for it differs: the embedded SQLite
// file or a PostgreSQL server.
enum class TSqlDialect { Sqlite, Postgres };
