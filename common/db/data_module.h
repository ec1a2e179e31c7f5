// A program's one shared connection and its named data sets.
#pragma once
#include <QHash>
#include <QString>

#include <memory>

#include "common/db/dataset.h"
#include "common/db/db.h"

namespace db {

// A program's one shared connection and its named data sets. Until a login
// connects, the sets hold on to a connection that is not open yet; every
// change of connection moves all of them over.
class DataModule {
public:
    explicit DataModule(const QString& connectionName);
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    Db& connection() { return *con_; }
    bool hasConnection() const { return con_ != nullptr; }
    // Closes the connection, takes the new settings and opens it; false when
    // it cannot be opened (every later use tries again).
    bool connectWith(const ConnectionSettings& settings, const QString& programDir);
    // Uses an existing connection (tests, tools); not owned.
    void useConnection(Db& db);

    // Reads every open data set again (after a restore replaced the data);
    // a set that fails stays closed.
    void reopenOpenSets();

    // A shared data set by name; nullptr for an unknown name.
    DataSet* set(const QString& name) const;

protected:
    // A new data set of the module, on its connection, with its SQL.
    DataSet* addSet(const QString& name, const QString& sql);

private:
    void moveSetsTo(Db& db);

    QString name_;
    std::unique_ptr<Db> ownCon_;
    Db* con_ = nullptr;
    QHash<QString, DataSet*> sets_;
};

} // namespace db
