// A program's one shared connection and its named data sets.
#include "common/db/data_module.h"

#include <QFileInfo>

namespace db {

namespace {
// Before the settings are read: a connection that never opens (opening
// refuses a SQLite file that is not there), so no query reaches a database.
ConnectionSettings unsetSettings() {
    ConnectionSettings s;
    s.engine = Engine::SQLite;
    s.dataSource = QStringLiteral(":memory:");
    return s;
}
} // namespace

DataModule::DataModule(const QString& connectionName)
    : name_(connectionName),
      ownCon_(std::make_unique<Db>(connectionName, unsetSettings(), QString())),
      con_(ownCon_.get()) {}

DataModule::~DataModule() {
    qDeleteAll(sets_);
    sets_.clear();
}

bool DataModule::connectWith(const ConnectionSettings& settings, const QString& programDir) {
    // The connection object stays the same for the whole run: the windows made
    // at start and every data set on it read through the new connection.
    for (DataSet* ds : std::as_const(sets_))
        ds->close();
    // A SQLite file that is not there is a wrong setting: the reopen refuses it.
    return con_->reconnect(settings, programDir);
}

void DataModule::useConnection(Db& db) {
    moveSetsTo(db);
    ownCon_.reset();
    con_ = &db;
}

void DataModule::reopenOpenSets() {
    for (DataSet* ds : std::as_const(sets_)) {
        if (!ds->isOpen())
            continue;
        try {
            ds->open();
        } catch (const DbError&) {
            ds->close();
        }
    }
}

DataSet* DataModule::set(const QString& name) const {
    return sets_.value(name, nullptr);
}

DataSet* DataModule::addSet(const QString& name, const QString& sql) {
    auto* ds = new DataSet(*con_, name);
    ds->setSql(sql);
    sets_.insert(name, ds);
    return ds;
}

void DataModule::moveSetsTo(Db& db) {
    for (DataSet* ds : std::as_const(sets_)) {
        ds->close();
        ds->setDatabase(db);
    }
}

} // namespace db
