// Statements a connection keeps prepared: what a test or an upgrade asks of them.
#pragma once

namespace db {

class Db;

// Statements with parameters whose result the connection reads itself
// (execAffected, scalar, exists, select) and writes through exec, insert and
// update (INSERT / UPDATE / DELETE without RETURNING) are prepared once per
// connection and kept by their text: a later run only binds and executes.
// They go when the connection closes or is lost, and on a schema change run
// through it (DDL through exec).
void forgetStatements(Db& db);
// How many statements the connection has prepared for keeping so far.
int keptStatementsPrepared(const Db& db);

} // namespace db
