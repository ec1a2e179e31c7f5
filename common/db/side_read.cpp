// A read that the server answers on a connection of its own while the caller goes on with its own
// statements, at the moment of the report read they belong to.
#include "common/db/side_read.h"

namespace db {

bool readsBeside(const Db& db) {
    return db.engine() == Engine::PostgreSQL && inReportRead(db);
}

QString sideConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("side_read_%1").arg(next.fetch_add(1));
}

} // namespace db
