// A database connection's life: opening it with its engine's settings, saying in the user's
// words why it cannot be opened, closing it, and opening it again after it was lost or given
// new settings.
#include "common/db/db.h"

#include "common/db/kept_statements.h"
#include "common/db/server_refusal.h"
#include "common/db/sqlite_file.h"
#include "common/db/sqlite_lock.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <utility>

namespace db {

namespace {
std::atomic<quint64> g_connectionOpens{0};
// How long an open of a server connection may wait for the server.
constexpr int kConnectTimeoutSeconds = 5;
// How long a server whose last reopen waited out that timeout is given to take a connection
// before a statement says it is lost.
constexpr int kAnswerMs = 1000;
// A peer that stops answering, as over a network that drops its packets, is known lost within
// seconds, on both ends of a server connection and whether it is idle or busy: probes after 2 s
// of quiet, one a second, three unanswered end it; whatever was sent (a statement, a result, a
// probe) unanswered for 5 s ends it too. Without them a read waits for as long as the system
// retransmits, a quarter of an hour, and the server keeps a session whose client has gone, with
// the rows its transaction locked, for the system's two hours.
constexpr int kKeepaliveIdleS = 2;
constexpr int kKeepaliveIntervalS = 1;
constexpr int kKeepaliveCount = 3;
constexpr int kUserTimeoutMs = 5000;

// Whether an attempt to reach the server's port ends (taken or refused) within ms: over a
// network that drops what is sent it waits without an answer.
bool answersWithin(const QString& host, int port, int ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name that does not resolve is the open's to say.
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                      &found) != 0)
        return true;
    bool answered = false;
    for (addrinfo* a = found; a && !answered; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || errno != EINPROGRESS) {
            answered = true;
        } else {
            pollfd p{fd, POLLOUT, 0};
            answered = ::poll(&p, 1, ms) > 0;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return answered;
}
} // namespace

quint64 connectionOpens() {
    return g_connectionOpens.load();
}

Db::Db(QString connectionName, ConnectionSettings settings, QString programDir)
    : name_(std::move(connectionName)), settings_(std::move(settings)),
      programDir_(std::move(programDir)), dialect_(Dialect::create(settings_.engine)) {}

Db::~Db() {
    if (depth_ > 0)
        endTransaction();
    lockWaitOver();
    closeHandle();
    dropKeptSet(this);
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Db::qdb() const {
    return QSqlDatabase::database(name_, false);
}

bool Db::open() {
    return openConnection(false);
}

bool Db::openCreating() {
    return openConnection(true);
}

bool Db::openConnection(bool createFile) {
    if (depth_ > 0) {
        // The transaction ran on the connection this would replace.
        closeHandle();
        lost_ = true;
        openError_ = connectionLostText();
        return false;
    }
    closeHandle();
    if (!unsetReason_.isEmpty()) {
        openError_ = unsetReason_;
        return false;
    }
    if (settings_.engine == Engine::SQLite && !createFile) {
        const QString file = settings_.sqliteFile(programDir_);
        if (!QFileInfo::exists(file)) {
            // Checked before the lock file too, so nothing at all is left behind.
            openError_ = QStringLiteral("数据库文件不存在：") + file;
            return false;
        }
    }
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase d = QSqlDatabase::addDatabase(dialect_->driver(), name_);
    if (settings_.engine == Engine::SQLite) {
        d.setDatabaseName(settings_.sqliteFile(programDir_));
    } else {
        // Each value goes to the driver as its own setting, never spliced
        // into one connection string.
        QString host = settings_.dataSource.trimmed();
        int port = 5432;
        int colon = host.lastIndexOf(':');
        if (colon > 0) {
            bool ok = false;
            int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host = host.left(colon);
            }
        }
        d.setHostName(host.isEmpty() ? QStringLiteral("localhost") : host);
        d.setPort(port);
        d.setDatabaseName(settings_.database);
        d.setUserName(settings_.user);
        d.setPassword(settings_.password);
        QString app =
            settings_.workstation.isEmpty() ? QStringLiteral("salon") : settings_.workstation;
        app.remove(QRegularExpression("[^A-Za-z0-9_.-]"));
        // The driver puts these into libpq's connection string as they are, each ';' made a
        // space: no value here holds a space, a quote, a backslash or a ';' but the options',
        // quoted as libpq reads a value, whose own words are plain names and numbers.
        d.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                                           "keepalives_interval=%3;keepalives_count=%4;"
                                           "tcp_user_timeout=%5;options='%6';application_name=")
                                .arg(kConnectTimeoutSeconds)
                                .arg(kKeepaliveIdleS)
                                .arg(kKeepaliveIntervalS)
                                .arg(kKeepaliveCount)
                                .arg(kUserTimeoutMs)
                                .arg(serverOptions()) +
                            (app.isEmpty() ? QStringLiteral("salon") : app));
    }
    // The restore's lock file: held shared while this connection is open.
    if (settings_.engine == Engine::SQLite &&
        !holdSharedSqliteLock(name_, settings_.sqliteFile(programDir_), &openError_))
        return false;
    if (!d.open()) {
        openError_ = openFailureText();
        releaseSharedSqliteLock(name_);
        return false;
    }
    openError_.clear();
    opened_ = true;
    unanswered_ = false;
    connectionId_ = ++g_connectionOpens;
    const StatementEnd end{*this};
    if (!startSession()) {
        // Lost as soon as it opened.
        closeHandle();
        openError_ = connectionLostText();
        return false;
    }
    if (settings_.engine == Engine::SQLite) {
        QSqlQuery q(d);
        // A lock another connection holds is waited for by our own handler,
        // which the bounded wait and the lock-wait listener govern.
        installBusyHandler();
        q.exec("PRAGMA journal_mode=WAL");
        q.exec("PRAGMA synchronous=FULL");
        q.exec("PRAGMA case_sensitive_like=ON");
        q.exec("PRAGMA foreign_keys=ON");
        // A page cache that holds a month or two of bill lines (64 MB at
        // most; the default of 2 MB makes a report over a month read the
        // same pages from the file again for each of its statements).
        q.exec("PRAGMA cache_size=-65536");
        rememberSqliteFile(*this);
    }
    return true;
}

QString Db::serverOptions() const {
    // The stock views' estimated cost is far above the server's JIT threshold, and compiling
    // them costs seconds per statement where running them costs milliseconds. The server's own
    // keepalives end a session whose client has gone silent (the numbers above); every role may
    // set them for its own sessions.
    return QStringLiteral("-c client_min_messages=warning -c jit=off -c lock_timeout=%1 "
                          "-c tcp_keepalives_idle=%2 -c tcp_keepalives_interval=%3 "
                          "-c tcp_keepalives_count=%4 -c tcp_user_timeout=%5")
        .arg(statementLockWait())
        .arg(kKeepaliveIdleS)
        .arg(kKeepaliveIntervalS)
        .arg(kKeepaliveCount)
        .arg(kUserTimeoutMs);
}

QString Db::openFailureText() const {
    if (settings_.engine == Engine::SQLite)
        return QStringLiteral("打不开数据库文件：") + settings_.sqliteFile(programDir_);
    // A server that had taken these settings and takes them no more went away: the use that met
    // it saved nothing, and a later one may get through. Asked why, a server that is away would
    // keep every key waiting twice as long.
    if (opened_)
        return connectionLostText();
    // Not the driver's words: they come in English or in the desktop's language, and name no
    // setting.
    const QSqlDatabase d = qdb();
    const QString server = d.hostName() + ':' + QString::number(d.port());
    QString text, keys;
    switch (serverRefusal(d.hostName(), d.port(), settings_, 5)) {
    case Refusal::Unreachable:
        text = QStringLiteral("连接不上数据库服务器 %1：服务器没有启动，或者地址、端口不对")
                   .arg(server);
        keys = QStringLiteral("Data Source");
        break;
    case Refusal::Starting:
        return QStringLiteral("数据库服务器 %1 正在启动或关闭，请稍后重试").arg(server);
    case Refusal::Login:
        text = QStringLiteral("数据库服务器 %1 拒绝了用户 %2：用户名或密码不对")
                   .arg(server, settings_.user);
        keys = QStringLiteral("User ID 和 password");
        break;
    case Refusal::NoDatabase:
        text = QStringLiteral("数据库服务器 %1 上没有数据库 %2").arg(server, settings_.database);
        keys = QStringLiteral("Initial Catalog");
        break;
    case Refusal::Other:
        text = QStringLiteral("连接不上数据库服务器 %1").arg(server);
        keys = QStringLiteral("连接设置");
        break;
    }
    if (!settings_.file.isEmpty())
        text += QStringLiteral("，请改正 %1 中的 %2").arg(settings_.file, keys);
    return text;
}

void Db::closeHandle() {
    // A connection closed while it stands tells its server, which ends the session; one that was
    // lost cannot, and leaves the session there.
    if (session_ && !healthy())
        leaveSession();
    session_.reset();
    // Prepared statements belong to the connection they were prepared on.
    forgetStatements(*this);
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase d = QSqlDatabase::database(name_, false);
        if (d.isOpen())
            d.close();
    }
    releaseSharedSqliteLock(name_);
    // A closed connection holds no file: the next open notes the one it opens.
    forgetSqliteFile(this);
}

bool Db::reconnect(const ConnectionSettings& settings, const QString& programDir) {
    closeHandle();
    if (settings.engine != settings_.engine)
        dialect_ = Dialect::create(settings.engine);
    settings_ = settings;
    programDir_ = programDir;
    unsetReason_.clear();
    opened_ = false;
    unanswered_ = false;
    // The new connection may reach another database with other columns.
    tableInfo_.clear();
    if (depth_ > 0) {
        // The open transaction ran on the connection being replaced: it is
        // lost, and the first use after it opens the new one.
        lost_ = true;
        openError_ = connectionLostText();
        return false;
    }
    return open();
}

void Db::closeUnset(const QString& reason) {
    close();
    opened_ = false;
    unsetReason_ = reason;
    openError_ = reason;
}

void Db::close() {
    closeHandle();
    if (depth_ > 0)
        lost_ = true;
}

void Db::setLockWait(int milliseconds) {
    settings_.lockWaitMs = milliseconds;
    if (isOpen())
        applyLockTimeout();
}

void Db::setLockTimeout(int milliseconds) {
    lockTimeout_ = milliseconds;
    if (isOpen())
        applyLockTimeout();
}

void Db::applyLockTimeout() {
    // SQLite's busy handler reads the wait whenever it waits.
    if (settings_.engine != Engine::PostgreSQL)
        return;
    QSqlQuery q(qdb());
    q.exec("SET lock_timeout = " + QString::number(statementLockWait()));
}

bool Db::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Db::ensureOpen() {
    const bool server = settings_.engine == Engine::PostgreSQL;
    if (lost_)
        throw DbError(connectionLostText(), {}, DbError::Kind::ConnectionLost, server);
    if (isOpen())
        return;
    if (depth_ > 0) {
        // Reopening here would run the rest of the transaction in autocommit.
        lost_ = true;
        throw DbError(connectionLostText(), {}, DbError::Kind::ConnectionLost, server);
    }
    const bool away = server && opened_;
    // A server that had been open and whose last reopen waited out its whole timeout (a network
    // that drops what is sent) is not waited for so long again by each statement of an action:
    // while its port does not answer within a second, the statement fails at once.
    if (away && unanswered_) {
        const QSqlDatabase d = qdb();
        // libpq's own default port when Data Source names none.
        if (!answersWithin(d.hostName(), d.port() > 0 ? d.port() : 5432, kAnswerMs))
            throw DbError(connectionLostText(), {}, DbError::Kind::ConnectionLost, true);
    }
    const auto start = std::chrono::steady_clock::now();
    if (!open()) {
        unanswered_ = away && std::chrono::steady_clock::now() - start >=
                                  std::chrono::seconds(kConnectTimeoutSeconds - 1);
        throw DbError(openError_.isEmpty() ? QStringLiteral("数据库连接失败") : openError_, {},
                      DbError::Kind::ConnectionLost, away);
    }
}

} // namespace db
