// The lock file beside a SQLite database: shared while connected, exclusive for a restore.
#pragma once
#include <QString>

namespace db {

// Every connection to a SQLite file holds "<file>.lock" shared while it is
// open, so a restore, which takes it exclusively, knows that no other
// program or workstation is connected, and no program connects while the
// restore runs. A file that cannot be locked (a read-only folder) is not
// held. False, with *error set, while a restore holds it.
bool holdSharedSqliteLock(const QString& connectionName, const QString& databaseFile,
                          QString* error);
void releaseSharedSqliteLock(const QString& connectionName);

// The exclusive hold of a restore: taken at once or not at all.
class ExclusiveSqliteLock {
public:
    explicit ExclusiveSqliteLock(const QString& databaseFile);
    ~ExclusiveSqliteLock();
    ExclusiveSqliteLock(const ExclusiveSqliteLock&) = delete;
    ExclusiveSqliteLock& operator=(const ExclusiveSqliteLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace db
