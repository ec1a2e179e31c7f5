// A program's one shared connection and its named data sets.
#pragma once
#include <QHash>
#include <QString>

#include <memory>

#include "common/db/dataset.h"
#include "common/db/db.h"

namespace db {

// A program's one shared connection and its named data sets. The connection
// object is made with the module and lives as long as it: until a login
// connects it is not open yet, and every later connect closes it and opens it
// again in place, so nothing that holds it or a data set on it is left behind.
class DataModule {
public:
    explicit DataModule(const QString& connectionName);
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    Db& connection() { return *con_; }
    bool hasConnection() const { return con_ != nullptr; }
    // Closes the connection, takes the new settings and opens it again in
    // place; false when it cannot be opened (every later use tries again).
    bool connectWith(const ConnectionSettings& settings, const QString& programDir);
    // The settings file is missing or names no engine of ours: the connection is closed, and
    // every later use says which file to mend until connectWith() is given settings.
    void settingsUnusable(const QString& iniFile);
    // Uses an existing connection (tests, tools); not owned. Only before any
    // data set but the module's own was made on the module's connection: such
    // a set would refuse every use once its connection object is gone.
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
