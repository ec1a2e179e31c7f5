// What must differ between the two engines, and nothing else.
#pragma once
#include <QString>

#include <memory>

#include "common/db/settings.h"

namespace db {

// What must differ between the two engines, and nothing else: everything
// outside this class is the same SQL on both.
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;
    virtual QString driver() const = 0;
    // The column type of an identity key: "... PRIMARY KEY" included.
    virtual QString identityColumn() const = 0;
    // Appended to a SELECT that reads rows it is about to change; empty on
    // SQLite, where BEGIN IMMEDIATE already holds the write lock.
    virtual QString forUpdate() const = 0;
    // The same for a change that leaves the row's key as it is: on
    // PostgreSQL it does not wait for readers that only keep the row from
    // being deleted (FOR KEY SHARE).
    virtual QString forNoKeyUpdate() const = 0;
    // Starts a write transaction.
    virtual QString beginWrite() const = 0;
    // Starts a transaction that only reads, all of it at one moment, and holds up no writer.
    virtual QString beginRead() const = 0;
    // A 'yyyy-mm-dd' text expression: dateExpr (ISO text) moved by n days /
    // months, n an SQL integer expression.
    virtual QString addDays(const QString& dateExpr, const QString& n) const = 0;
    virtual QString addMonths(const QString& dateExpr, const QString& n) const = 0;
    // Days from date a to date b (both ISO text expressions), an integer.
    virtual QString daysBetween(const QString& a, const QString& b) const = 0;
    // A number cast to text without trailing noise, for concatenation.
    virtual QString castText(const QString& expr) const = 0;
    // Groups a text column by its value: the same on both engines.
    static std::unique_ptr<Dialect> create(Engine e);
};

} // namespace db
