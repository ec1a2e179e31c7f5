// Whether a statement only reads, told by what its text does rather than by its first word.
#pragma once
#include <QStringView>

namespace db {

// True for a SELECT or WITH that changes nothing and reads nothing that only its own session held,
// so that running it once more on a new connection, after its own was lost under it, gives what
// the first run would have given. False when, outside its quoted texts, names and comments, it
// writes (INSERT, UPDATE, DELETE, MERGE, SELECT ... INTO, DDL, COPY, CALL, LOCK, NOTIFY, also a
// writing WITH and FOR UPDATE), or calls a function that changes something or reads the session
// (set_config, a sequence's nextval / setval / currval / lastval, advisory locks, ending or
// cancelling a server process, large objects, a snapshot's export, a new transaction id;
// SQLite's last_insert_rowid, changes, total_changes).
bool onlyReads(QStringView sql);

} // namespace db
