// The SQLite file a connection opened, by device and inode: one deleted or replaced under the
// running program is noticed before anything more is written into it (not for use outside
// common/db).
#pragma once
#include "common/db/db.h"

namespace db::detail {

// Notes the file at the connection's path as the one it has just opened.
void rememberSqliteFile(Db& db);
// The connection closed or is gone: what was noted for it with it.
void forgetSqliteFile(const Db* db);
// SQLite: when the file at the configured path is no longer the one the connection opened
// (deleted, or another moved into its place), removes that file's log and index from beside the
// path while it still holds them (else the file there now would be read through them, in this
// run and at every later start), closes the connection and throws DbError (ConnectionLost): a
// write would go into a file that no later start reads. Run where the schema check runs (once
// per transaction, and before each statement outside one).
void checkOpenedSqliteFile(Db& db);

} // namespace db::detail
