// Inside the backup: the texts both engines' restores show, and the PostgreSQL side
// (backup_server.cpp) that backup.cpp calls.
#pragma once
#include <QString>
#include <QStringList>

#include "common/db/db.h"

namespace db::backup_detail {

// The tables every backup of this system holds.
const QStringList& coreTables();

// "文件 … 不是本系统的数据库备份", with why in brackets when given.
QString notABackupText(const QString& file, const QString& why = {});
// The refusal while other connections use the database, naming them when known.
QString inUseText(const QStringList& who = {});
// The time of now as a name's part: yyyyMMddhhmmss.
QString stamp();

// pg_dump of the connection's schema into `target` (which it replaces), checked.
bool dumpServer(Db& db, const QString& target, QString* error);
// An archive pg_restore can read that holds this system's tables in the connection's schema.
bool checkArchive(Db& db, const QString& file, QString* error);
// Replaces the connection's schema with the archive's; the old data is then under *kept.
// The connection is left closed.
bool restoreServer(Db& db, const QString& file, QString* kept, QString* error);
// Drops a schema a restore kept.
void dropKeptSchema(Db& db, const QString& kept);

} // namespace db::backup_detail
