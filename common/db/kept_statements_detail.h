// The connection's kept prepared statements and the SQLite schema check that guards them: what
// db.cpp and kept_statements.cpp share (not for use outside common/db).
#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "common/db/db.h"

namespace db::detail {

// A statement kept prepared by its text, with its placeholders without the colon.
struct Kept {
    QSqlQuery query;
    QStringList names;
};

// A write without a result of its own (INSERT / UPDATE / DELETE without RETURNING).
bool isPlainWrite(const QString& sql);
// DDL: kept statements may read what it changes.
bool isSchemaChange(const QString& sql);
// Runs a statement through the connection's kept prepared form, prepared on first use; `fail`
// turns a driver error into the connection's error. The caller reads the result before it runs
// the next statement.
std::shared_ptr<Kept> runKept(Db& db, const QString& sql, const Params& params,
                              const std::function<DbError(const QSqlError&)>& fail,
                              bool again = false);
// A statement of the caller's own that failed: held until its transaction has ended.
void retireQuery(Db& db, QSqlQuery&& q);
// The end of a transaction: what failed inside it goes, and the next one looks at the schema
// again.
void transactionEnded(Db& db);
// SQLite: before a statement runs, a schema another connection changed drops the kept statements
// and loads the new schema, after checkOpenedSqliteFile (once per write transaction, and before
// each statement outside one). Throws DbError (ConnectionLost) when the file is no longer the one
// opened.
void checkSqliteSchema(Db& db);
// The connection object is gone: its kept statements with it.
void dropKeptSet(const Db* db);

} // namespace db::detail
