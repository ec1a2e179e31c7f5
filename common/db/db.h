// One database connection with its engine's dialect: statements with bound parameters,
// transactions, and errors that know their kind.
#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/db/dialect.h"
#include "common/db/refused_value.h"
#include "common/db/settings.h"

namespace db {
namespace detail {
struct Kept;
}

// A database refusal or a lost connection. Rules let it pass up; windows show
// it with ui::showDbError and stay usable.
class DbError : public std::runtime_error {
public:
    // What went wrong, from the engine's native code: a unit of work retries
    // Busy, Deadlock and StalePlan (a kept statement that another
    // connection's schema change made stale inside a transaction; the
    // connection has forgotten its kept statements), a window shows its own
    // message for Duplicate and the database's reason for the rest.
    // OutcomeUnknown: the answer to a COMMIT was lost and the server could not be asked
    // afterwards whether the transaction stands: the writes may or may not have been saved.
    enum class Kind { Other, Duplicate, Busy, Deadlock, StalePlan, ConnectionLost, OutcomeUnknown };

    // serverAway: a ConnectionLost of a server connection that had been open (the server
    // ended it, or cannot be reached again), as against settings that never connected.
    explicit DbError(const QString& message, const QString& sql = {}, Kind kind = Kind::Other,
                     bool serverAway = false);
    DbError(const QString& message, const QString& sql, Kind kind, const RefusedValue& refusal);
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    Kind kind() const { return kind_; }
    bool serverAway() const { return serverAway_; }
    bool retryable() const {
        return kind_ == Kind::Busy || kind_ == Kind::Deadlock || kind_ == Kind::StalePlan;
    }
    // A value the database refused, by the field it was meant for (Reason::None otherwise):
    // the message names the field as the windows label it (field_labels.h).
    const RefusedValue& refused() const { return refused_; }
    // The connection was lost under a call that only read (outside a transaction, or inside
    // one that only reads, as a report's): nothing was to be saved, and nothing was read.
    bool readFailed() const { return readFailed_; }
    // The same error with another message (a rule saying what it means for its document).
    DbError withMessage(const QString& message) const;
    // The same error as the failure of a call that only read.
    DbError asReadFailure(const QString& message) const;

    // The kind a driver's native error code stands for: SQLite's (extended)
    // result code, PostgreSQL's SQLSTATE. An unknown or empty code is Other.
    static Kind kindOf(Engine engine, const QString& nativeCode);

private:
    QString message_;
    QString sql_;
    Kind kind_ = Kind::Other;
    bool serverAway_ = false;
    bool readFailed_ = false;
    RefusedValue refused_;
};

using Params = QVariantMap; // ":name" placeholders; keys without the colon

// What a window says when an update or a delete by key found no row: another
// workstation deleted or changed it in the meantime.
inline QString rowGoneText() {
    return QStringLiteral("记录已被其他人删除或修改，请刷新后重试");
}

// What a window says when the connection was lost under a statement or a unit of work: the
// unit was rolled back whole.
inline QString connectionLostText() {
    return QStringLiteral("与数据库的连接已断开，本次操作没有保存，请稍后重试");
}

// What a window says when the connection was lost under a read: nothing was read (and nothing
// was to be saved).
inline QString readLostText() {
    return QStringLiteral("与数据库的连接已断开，未能读取数据，请稍后重试");
}

// What a window says when the answer to a COMMIT was lost and the server could not be asked
// whether it stands: the save may have gone through, and is not to be done again before that is
// known. A rule that knows its document names it (`what`, "单据 RK001") and the command that
// settles it once the connection is back (a save that finds its document standing does not
// save it again).
inline QString outcomeUnknownText(const QString& what = {}, const QString& command = {}) {
    if (what.isEmpty() || command.isEmpty())
        return QStringLiteral("与数据库的连接在保存的最后一步断开，无法确认本次操作是否已经保存："
                              "请不要马上重做，待连接恢复后先查看是否已经保存");
    return QStringLiteral("与数据库的连接在保存的最后一步断开，无法确认%1是否已经保存：请不要重做，"
                          "待连接恢复后再按一次【%2】，已经保存的不会重复保存")
        .arg(what, command);
}

// What a window says when its save found its document standing, saved by a save before whose
// answer was lost (`what`, "单据 RK001"): it was not saved twice.
inline QString savedBeforeText(const QString& what) {
    return QStringLiteral("%1在连接断开前已经保存，没有重复保存").arg(what);
}

// A session on the server: its server process, and when the connection to it had opened, by
// this program's clock. The process's number comes round again, but only once the process has
// ended; a process of that number that started before the connection had opened is the one.
struct ServerSession {
    qint64 pid = 0;
    std::chrono::steady_clock::time_point opened;
    bool operator==(const ServerSession&) const = default;
};

// How many times a connection of this process has been opened so far: a connection that is
// away stays away while this has not moved.
quint64 connectionOpens();

// Transactions open right now (outermost ones), in the whole process and on
// the calling thread. Nothing may wait for a person while one is open: the
// message service checks the calling thread's count.
int openTransactions();
int openTransactionsOnThisThread();

// The value of column i of the current row. A NULL comes back as an empty
// QVariant on every engine (drivers differ: some give a typed null whose text
// is "0"), so a NULL always shows as empty text.
inline QVariant columnValue(const QSqlQuery& q, int i) {
    QVariant v = q.value(i);
    return v.isNull() ? QVariant() : v;
}

// One connection, with the engine's dialect. Outside a transaction it reopens
// itself on the next use after it was lost or could not be opened, and a
// statement that only reads (onlyReads: it writes nothing and reads nothing
// of the session) whose connection was lost under it runs once more on the
// new one. Inside one it never does: a transaction whose connection was lost
// fails whole (every further statement and its commit throw ConnectionLost),
// and the connection reopens once the transaction has been left. A connection that
// cannot be opened says why in the user's words (lastOpenError), naming the
// INI file to mend. Every statement is fixed text with bound parameters.
class Db {
public:
    Db(QString connectionName, ConnectionSettings settings, QString programDir);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens (or reopens) the connection; false with lastOpenError() set.
    // Refused while a transaction is open: that transaction is lost then.
    // A SQLite file that does not exist is refused, never made: an empty
    // database made here would hide a wrong setting and break every later start.
    bool open();
    // As open(), but makes the SQLite file when it does not exist yet; only the
    // setup that lays the schema into it calls this.
    bool openCreating();
    // Closes the connection, takes new settings in place and opens it again:
    // every reference to this object and every data set on it stay valid and
    // read through the new connection. False with lastOpenError() set when it
    // cannot be opened; the connection is closed then, and each later use
    // tries again with the new settings and reports why it cannot.
    bool reconnect(const ConnectionSettings& settings, const QString& programDir);
    // Closes the connection and leaves it without settings to open by: every later use fails
    // with `reason` as its error (naming what is missing) until reconnect() gives it settings.
    void closeUnset(const QString& reason);
    // Closes the connection; inside a transaction, that transaction is lost.
    void close();
    bool isOpen() const;
    // The connection open now, by a number no other connection of this process has had; 0 while
    // none is open. What a connection holds beside its rows (a temporary table) lives on the
    // connection of that number: once the number has changed, it is gone.
    quint64 connectionId() const { return isOpen() ? connectionId_ : 0; }
    QString lastOpenError() const { return openError_; }
    // Ends now the server sessions that connections of this program to this server lost
    // without ending them (a connection that was lost leaves its session there until the server
    // notices that its client has gone); each open does it before anything else. Returns how
    // many it ended, or -1 when the connection was lost under it (they are ended later).
    int endLeftSessions();
    // Opens the connection when it is not open; throws DbError (ConnectionLost)
    // when it cannot, or when a transaction is open on the lost connection.
    // Once a reopen of a server that had been open waited out its whole
    // timeout, each later use first gives the server's port a second to
    // answer, and throws at once when it does not.
    void ensureOpen();

    const Dialect& dialect() const { return *dialect_; }
    Engine engine() const { return settings_.engine; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase qdb() const;
    QString connectionName() const { return name_; }
    // Alive while this object is: a data set keeps it to refuse loudly any
    // use after the connection object was destroyed.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    // Runs one statement; throws DbError on failure. The returned query is
    // positioned before the first row; numeric columns come back as exact text.
    QSqlQuery exec(const QString& sql, const Params& params = {});
    // Rows affected by an INSERT / UPDATE / DELETE.
    int execAffected(const QString& sql, const Params& params = {});
    // The first column of the first row, or an invalid QVariant without a row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Every row, each a map of column name -> value.
    QList<QVariantMap> select(const QString& sql, const Params& params = {});
    bool exists(const QString& sql, const Params& params = {});

    // INSERT / UPDATE of named columns, after the width check below. The
    // where clause is fixed text whose parameters are in whereParams.
    void insert(const QString& table, const QVariantMap& values);
    int update(const QString& table, const QVariantMap& values, const QString& where,
               const Params& whereParams = {});
    // The newest identity value of this connection's last insert.
    qint64 lastInsertId(const QString& table, const QString& idColumn);

    // Text widths in GBK bytes (a Chinese character counts two). A value
    // longer than its column is refused as the database would refuse it,
    // on both engines: nothing is ever cut.
    int columnWidth(const QString& table, const QString& column);
    void checkWidths(const QString& table, const QVariantMap& values);
    QStringList columns(const QString& table);
    void forgetTableInfo() { tableInfo_.clear(); }

    // Transactions: use db::unitOfWork or db::Transaction, not these. The
    // outermost commit throws DbError when it fails, when the connection was
    // lost, and when a statement inside failed and was not undone to a
    // savepoint (PostgreSQL would turn such a COMMIT into a silent rollback,
    // SQLite would keep the half that worked); the transaction is rolled
    // back then. On the server a COMMIT whose answer was lost is settled on a
    // new connection by the transaction's id: the commit returns when the
    // transaction stands, throws ConnectionLost when it does not, and
    // OutcomeUnknown when the server cannot be asked.
    void begin();
    // A transaction that only reads, at one moment: use db::ReportRead, not this.
    void beginRead();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }
    // Rules that change money or stock call this first.
    void requireTransaction() const;

    // Savepoints inside a transaction (names from code): a failed statement
    // undone with rollbackToSavepoint no longer fails the commit.
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    // The bounded wait: how long a write waits in all for a lock that another
    // connection holds before it fails as Busy (the settings' lockWaitMs
    // unless set). On SQLite one statement waits that long, and the lock-wait
    // listener (lock_wait.h) is told as soon as it begins to wait. The
    // PostgreSQL server waits without a word: there a first try waits a
    // fifth of a second (lock_timeout), then the listener is told and the
    // unit of work, or the statement outside one, tries again for the rest of
    // the bounded wait. Applies now and at every reopen.
    void setLockWait(int milliseconds);
    int lockWait() const { return settings_.lockWaitMs; }
    // Test hook: how long one statement waits, in place of the share of the
    // bounded wait it is given.
    void setLockTimeout(int milliseconds);

    // Test hook: notes the session of server process pid, on this connection's server, as left
    // by a connection that had opened at `opened`.
    void noteLeftSession(qint64 pid, std::chrono::steady_clock::time_point opened);

    // Test hooks: the n-th statement from now fails as a refusal of that
    // kind would (0 = off); the next n outermost commits fail with that
    // kind, after rolling back.
    void failAfterStatements(int n, DbError::Kind kind = DbError::Kind::Other) {
        failAfter_ = n;
        failKind_ = kind;
    }
    // Test hook: hook() runs just before the n-th statement from now (0 = off).
    void beforeStatement(int n, std::function<void()> hook) {
        hookAfter_ = n;
        hook_ = std::move(hook);
    }
    void failCommits(int n, DbError::Kind kind = DbError::Kind::Other) {
        failCommits_ = n;
        failCommitKind_ = kind;
    }
    // Test hook: the next n outermost commits are committed (or, committed false, rolled
    // back) and then fail as a COMMIT whose answer was lost while the server cannot be asked
    // (OutcomeUnknown), on either engine.
    void loseCommitAnswers(int n, bool committed) {
        loseAnswers_ = n;
        loseAnswerCommits_ = committed;
    }

private:
    friend class Transaction;
    friend class RetryBudget;
    // What one statement waits for a lock, in milliseconds: on the server
    // the first try's share.
    int statementLockWait() const;
    // On the server, what is left of the bounded wait begun at since (at
    // least a millisecond: a lock_timeout of 0 would wait for ever); 0 on
    // SQLite and under the test hook, whose statements wait their own time.
    int restOfLockWait(std::chrono::steady_clock::time_point since) const;
    // Runs one statement of the public calls (once, inside another of them).
    // Outside a transaction on the server, a statement that failed Busy after
    // the first try's short wait runs once more, the wait told, for the rest
    // of the bounded wait.
    template <class Run> auto waitingForLocks(Run&& run) -> decltype(run());
    // Runs one public call; a statement that only reads (onlyReads), outside a transaction,
    // whose connection was lost under it runs once more, on a connection opened again.
    template <class Run> auto readingAgain(const QString& sql, Run&& run) -> decltype(run());
    // Why the connection could not be opened, in the user's words.
    QString openFailureText() const;
    QSqlQuery execOnce(const QString& sql, const Params& params);
    // SQLite's busy handler: waits in short sleeps up to the statement's wait,
    // and tells the listener when the wait begins (lock_wait.cpp).
    static int sqliteBusy(void* self, int count);
    void installBusyHandler();
    // The wait for a lock as the listener hears of it: begun once, over once.
    void lockWaitBegins();
    void lockWaitOver();
    // A statement has ended: the wait it showed is over, unless a unit that
    // may try again shows it until it is done.
    void statementEnded() {
        if (lockWaitShown_ && !unitOpen_)
            lockWaitOver();
    }
    struct StatementEnd {
        Db& db;
        ~StatementEnd() { db.statementEnded(); }
    };
    struct ColumnInfo {
        QString name;
        int width = 0; // 0: not a bounded text column
    };
    const QList<ColumnInfo>& tableInfo(const QString& table);
    void prepareAndBind(QSqlQuery& q, const QString& sql, const Params& params);
    void countStatement(const QString& sql);
    // Opens the connection if needed, counts the statement and runs it through its kept
    // prepared form; the caller reads the result before the next statement.
    std::shared_ptr<detail::Kept> runKeptStatement(const QString& sql, const Params& params);
    // The error of a failed statement, with its kind; marks the connection
    // lost (and the transaction failed) as the failure says.
    DbError failure(const QSqlError& e, const QString& sql);
    // The lost connection's error for statement sql: a read outside a transaction, and any
    // statement inside a transaction that only reads, says that nothing was read; anything else
    // that nothing was saved.
    DbError lostError(const QString& sql) const;
    // Whether statement sql, run now, only reads: outside a transaction by its text, inside one
    // by the transaction's kind.
    bool reads(const QString& sql) const;
    // ensureOpen() for statement sql: a read that finds no connection says it read nothing.
    void openFor(const QString& sql);
    // After the answer to the COMMIT of transaction txid was lost: returns when it stands, throws
    // ConnectionLost when it does not, OutcomeUnknown when the server cannot tell.
    void settleLostCommit(const QVariant& txid);
    void applyLockTimeout();
    // What the server is told at a connection's start (libpq's options): the settings every
    // connection takes, at no round trip of their own.
    QString serverOptions() const;
    // On the server, right after a connection opened: learns the new session (session_) from
    // the driver, and ends the sessions this program's lost connections left on that server, in
    // one statement when there are any. False when the connection was lost under it
    // (left_sessions.cpp).
    bool startSession();
    // The open connection's session is given up without the server having been told: noted,
    // for the next connection to that server to end.
    void leaveSession();
    // The server, database and role of the connection, as left sessions are noted by.
    QString serverKey() const;
    // The connection is open and, on the server, libpq still holds it good.
    bool healthy() const;
    // Opens the outermost transaction with the statement given (reads: one that only reads), or
    // joins the open one.
    void beginWith(const QString& statement, bool reads);
    void closeHandle();
    bool openConnection(bool createFile);
    // Leaves the outermost transaction: the counts, the flags, and a lost
    // connection closed so that the next use reopens it.
    void endTransaction();

    QString name_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
    ConnectionSettings settings_;
    QString programDir_;
    std::unique_ptr<Dialect> dialect_;
    QString openError_;
    QString unsetReason_;  // closeUnset(): no settings to open by
    bool opened_ = false;  // opened at least once with the present settings
    bool dropped_ = false; // the running call's connection was lost under it
    int depth_ = 0;
    bool rollbackOnly_ = false;
    bool lost_ = false;                      // the open transaction's connection is gone
    bool readOnly_ = false;                  // the open transaction only reads
    bool statementFailed_ = false;           // a statement inside failed, not undone
    QList<QPair<QString, bool>> savepoints_; // name, statementFailed_ before it
    int lockTimeout_ = -1;                   // the test hook's wait of one statement, or none
    // Server: the start of the unit whose lock wait has begun; its later tries
    // wait what is left of the bounded wait from then.
    std::optional<std::chrono::steady_clock::time_point> lockWaitFrom_;
    int statementDepth_ = 0;     // public statement calls running (waitingForLocks)
    bool lockWaitShown_ = false; // the listener was told of a wait not yet over
    bool unitOpen_ = false;      // an outermost unit of work (RetryBudget) runs
    std::chrono::steady_clock::time_point busySince_; // SQLite: the statement's wait began
    int failAfter_ = 0;
    int hookAfter_ = 0;
    std::function<void()> hook_;
    DbError::Kind failKind_ = DbError::Kind::Other;
    int failCommits_ = 0;
    DbError::Kind failCommitKind_ = DbError::Kind::Other;
    int loseAnswers_ = 0;
    bool loseAnswerCommits_ = false;
    QHash<QString, QList<ColumnInfo>> tableInfo_;
    // connectionId() of the connection last opened.
    quint64 connectionId_ = 0;
    // The server session of the open connection, once known.
    std::optional<ServerSession> session_;
    // The last reopen of a server that had been open waited out its timeout (ensureOpen).
    bool unanswered_ = false;
};

// Writes that belong together: commit() makes them stick; leaving the scope
// without commit() (an exception, an early return) rolls all of them back.
// A guard inside another joins it: only the outermost one commits.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

} // namespace db
