// The SQL and field lists of the data module's shared data sets.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "common/db/dataset.h"

namespace frontdesk {

// One shared data set of the data module: its name, the SQL it holds when
// created, the table it writes with its key, and its fixed field list (empty:
// the columns of whatever it selects).
struct DataSetDefinition {
    QString name;
    QString sql;
    QString table;
    QStringList keys;
    QList<db::Field> fields;
};

const QList<DataSetDefinition>& dataSetDefinitions();

} // namespace frontdesk
