// A program's one shared connection and its named data sets.
#include "common/db/data_module.h"

#include <QFileInfo>

namespace db {

DataModule::DataModule(const QString& connectionName)
    : name_(connectionName),
      ownCon_(std::make_unique<Db>(connectionName, ConnectionSettings{}, QString())),
      con_(ownCon_.get()) {
    // Before the settings are read the connection never opens, so no query reaches a database.
    ownCon_->closeUnset(QStringLiteral("数据库连接尚未设置"));
}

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

void DataModule::settingsUnusable(const QString& iniFile) {
    for (DataSet* ds : std::as_const(sets_))
        ds->close();
    con_->closeUnset(QFileInfo::exists(iniFile)
                         ? QStringLiteral("数据库连接设置不正确：") + iniFile
                         : QStringLiteral("数据库连接设置文件不存在：") + iniFile);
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
