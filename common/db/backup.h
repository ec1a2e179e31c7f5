// Backup and restore of the whole database, one file per backup, on either engine.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/db/db.h"

namespace db {

// The backup file for a chosen name and day: the name, the date as yyyymmdd
// and ".sqlite3" (SQLite) or ".dump" (PostgreSQL); an extension the chooser
// added is not doubled.
QString backupFileName(const QString& chosen, const QDate& day, Engine engine);
// The file a backup is written to: the name the user chose, as typed, with the
// engine's extension when it has none.
QString withBackupExtension(const QString& chosen, Engine engine);

// Writes a backup of the connected database to `target` (replacing it: the
// caller asks first). SQLite: the online backup API copies the open database
// page by page into a temporary file, which must pass an integrity check.
// PostgreSQL: pg_dump in its custom format of the connection's schema (data kept
// by earlier restores left out) into a temporary file, which must end with exit
// code 0 and list with pg_restore --list. Only then is the file renamed to
// `target`, so a failed backup leaves no file. False with *error set (the
// reason, in Chinese) on failure.
bool backupDatabase(Db& db, const QString& target, QString* error);

// Checks that `file` is a backup of this system for the engine: a SQLite
// database with this system's tables, or an archive pg_restore can read that
// holds them. False with *error set, in Chinese, naming the file.
bool checkBackupFile(Db& db, const QString& file, QString* error);

// Runs after a restore on the reopened connection: the schema upgrade, so an
// older backup gains the columns added since. Throws DbError.
using Upgrade = std::function<void(Db&)>;

// Replaces the database with the backup in `file`. The file is checked first;
// the restore is refused while another connection uses the database
// (PostgreSQL: pg_stat_activity, naming the other connections by their
// application name, the workstation; SQLite: the lock file every connection
// holds shared). SQLite copies the current database into `safetyDir` first,
// then replaces it in one backup step. PostgreSQL needs no right beyond owning
// the database: in one transaction the connection's schema (public) takes a
// dated name, "before_restore_yyyyMMddhhmmss", and a new empty one takes its
// place, which pg_restore fills in one transaction; when that fails the old
// schema gets its name back. The connection is closed and reopened afterwards,
// on failure too; on failure the old data stays. False with *error set.
bool restoreDatabase(Db& db, const QString& file, const QString& safetyDir, const Upgrade& upgrade,
                     QString* error);

// Where the last successful restore of this process kept the data it
// replaced: the schema (PostgreSQL) or the safety copy's file (SQLite).
QString lastKeptData();
// Where `kept` (lastKeptData() after a restore) is, in the words the restore's
// box ends with: the file, or the schema in the connection's database.
QString keptDataText(Db& db, const QString& kept);
// Removes such kept data: the schema with everything in it, or the file.
// Throws DbError.
void removeKeptData(Db& db, const QString& kept);

// What the backup tools were started with (tests: the password must not be
// among the arguments). The environment lists only the names it set.
struct ToolRun {
    QString program;
    QStringList arguments;
    QStringList environment; // "NAME=value" of what was added
};
void setToolObserver(std::function<void(const ToolRun&)> observer);

} // namespace db
