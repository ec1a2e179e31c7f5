// The whole test database as text, to tell whether a step wrote anything.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "common/db/db.h"

namespace testing_support {

// Every row of every table, table by table, as text: two readings differ
// exactly when something was written in between. The table names come from
// the engine's own catalogue.
inline QString databaseText(db::Db& db) {
    const QString tables =
        db.engine() == db::Engine::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%' ORDER BY name")
            : QStringLiteral("SELECT table_name AS name FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                             "ORDER BY table_name");
    QString out;
    for (const QVariantMap& t : db.select(tables)) {
        const QString name = t.value("name").toString();
        out += name + QLatin1Char('\n');
        QStringList rows;
        for (const QVariantMap& r : db.select(QStringLiteral("SELECT * FROM ") + name)) {
            QStringList cells;
            for (auto it = r.begin(); it != r.end(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort(); // the engine's row order is no content
        out += rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace testing_support
