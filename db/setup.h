// Creating, upgrading and seeding salondb on either engine.
#pragma once
#include <QString>
#include <QStringList>

#include "common/db/db.h"

// Creating, upgrading and seeding salondb on either engine.
namespace salondb {

// Applies every schema file for the engine (tables, added columns, indexes,
// views), in file-name order, and brings an older program's data under the
// newer rules. Throws db::DbError.
void applySchema(db::Db& db);
// The same, returning what the upgrade did to older data that the user
// should know (amounts that found no home), one line each.
QStringList upgradeSchema(db::Db& db);
// The rows the programs need to start (counters, settings rows). Idempotent.
void seed(db::Db& db);

struct Administrator {
    bool created = false;
    QString empid;
    QString password; // only when created: shown once, stored as a hash
};
// Makes the administrator "管理员" (in service) when there is none. An empty
// number or password is generated.
Administrator ensureAdministrator(db::Db& db, const QString& empid = {},
                                  const QString& password = {});

// The card kind "无" that a bill without a card is priced by, when there is
// none: stopped, so no card of it is sold, yet priced like every kind by the
// price list generator. Idempotent.
void ensureCashCardKind(db::Db& db);

// Every table of the schema, in creation order.
QStringList tableNames(db::Db& db);
// Empties every table and seeds it again: the tests' fresh database on a
// server, where making a new database per test would be slow.
void truncateAndSeed(db::Db& db);

// The schema statements for an engine, in order (for tests and tools).
QStringList schemaStatements(db::Engine engine);

} // namespace salondb
