// Statements a connection keeps prepared: what a test or an upgrade asks of them.
#pragma once

namespace db {

class Db;

// Statements with parameters whose result the connection reads itself
// (execAffected, scalar, exists, select) and writes through exec, insert and
// update (INSERT / UPDATE / DELETE without RETURNING) are prepared once per
// connection and kept by their text: a later run only binds and executes.
// They go when the connection closes or is lost, on a schema change run
// through it (DDL through exec), and when another connection changed the
// schema: on PostgreSQL at the refusal of a stale one, which runs again (in
// a unit of work the unit runs again), on SQLite when the schema's version
// moved. One that fails inside a transaction is deallocated once the
// transaction has ended.
void forgetStatements(Db& db);
// How many statements the connection has prepared for keeping so far.
int keptStatementsPrepared(const Db& db);

} // namespace db
