// The PostgreSQL side of the backup and restore: pg_dump and pg_restore run without a shell, and
// the restore that puts the backup's schema in place of the connection's, with no right beyond
// owning the database.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <thread>

#include "common/db/backup.h"
#include "common/db/backup_detail.h"
#include "common/db/identifiers.h"
#include "common/db/unit_of_work.h"

namespace db {

namespace {

std::function<void(const ToolRun&)>& toolObserver() {
    static std::function<void(const ToolRun&)> f;
    return f;
}

struct PgTarget {
    QString host = QStringLiteral("localhost");
    QString port = QStringLiteral("5432");
    QString user, password;
};

PgTarget pgTarget(const ConnectionSettings& s) {
    PgTarget t;
    QString host = s.dataSource.trimmed();
    const int colon = host.lastIndexOf(':');
    if (colon > 0) {
        t.port = host.mid(colon + 1);
        host = host.left(colon);
    }
    if (!host.isEmpty())
        t.host = host;
    t.user = s.user;
    t.password = s.password;
    return t;
}

enum class ToolEnd { Done, NotStarted, Failed };

// Runs a backup tool without a shell: every value is its own argument, and
// the password travels in the child's environment only. *error says in Chinese
// what went wrong and what mends it; the tool's own words follow where they
// are all there is.
ToolEnd runTool(const QString& program, QStringList args, const ConnectionSettings& s, QString* out,
                QString* error) {
    const PgTarget t = pgTarget(s);
    QStringList connection = {QStringLiteral("-h"), t.host, QStringLiteral("-p"), t.port};
    if (!t.user.isEmpty())
        connection << QStringLiteral("-U") << t.user;
    args = connection + args;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList added = {QStringLiteral("PGCONNECT_TIMEOUT=10")};
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    if (!t.password.isEmpty()) {
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
        added << QStringLiteral("PGPASSWORD=") + t.password;
    }
    if (toolObserver())
        toolObserver()({program, args, added});
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("本机没有 %1（PostgreSQL 的客户端程序），无法备份或恢复：请以 root "
                                "执行 apt-get install -y postgresql-client-15")
                     .arg(program);
        return ToolEnd::NotStarted;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return ToolEnd::Done;
    const QString reason = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (reason.contains(QLatin1String("server version mismatch")))
        *error = QStringLiteral("本机的 %1 比数据库服务器的 PostgreSQL 版本旧：请在本机安装与服务器"
                                "同一版本的 postgresql-client")
                     .arg(program);
    else
        *error = QStringLiteral("%1 失败（退出码 %2）%3")
                     .arg(program)
                     .arg(p.exitCode())
                     .arg(reason.isEmpty() ? QString() : "：" + reason);
    return ToolEnd::Failed;
}

// The connection's schema, where this system's tables are (public unless the server is set up
// otherwise): a plain name, as it goes into the statements below.
QString currentSchema(Db& db) {
    const QString schema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
    if (!isPlainName(schema))
        throw DbError(
            QStringLiteral("数据库的模式名“%1”不是普通的名字，无法备份或恢复").arg(schema));
    return schema;
}

// The other connections to the database, each named by its application name (the workstation),
// else by its address. A session that has just disconnected stays listed until its server
// process has ended, so the list is asked again for a short while before another user is assumed.
// The sessions this program's own lost connections left there (a network that dropped) are
// ended first: they are no other workstation's.
QStringList otherSessions(Db& db) {
    db.endLeftSessions();
    QStringList who;
    for (int attempt = 0; attempt < 20; ++attempt) {
        who.clear();
        for (const QVariantMap& r : db.select(QStringLiteral(
                 "SELECT application_name AS name, host(client_addr) AS address FROM "
                 "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                 "AND usesysid IS NOT NULL AND COALESCE(backend_type, 'client backend') = "
                 "'client backend' ORDER BY backend_start"))) {
            QString name = r.value("name").toString().trimmed();
            if (name.isEmpty())
                name = r.value("address").toString().isEmpty()
                           ? QStringLiteral("服务器本机上的程序")
                           : r.value("address").toString() + QStringLiteral(" 上的程序");
            if (!who.contains(name))
                who << name;
        }
        if (who.isEmpty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return who;
}

// Empty when this role may move the schema aside and make a new one (it owns the database and
// the schema); else why not, with the command that mends it on the server.
QString replaceRefusal(Db& db, const QString& schema) {
    const QVariantMap r =
        db.select(QStringLiteral("SELECT current_user AS who, current_database() AS db, "
                                 "has_database_privilege(current_database(), 'CREATE') AS creates, "
                                 "pg_has_role(n.nspowner, 'USAGE') AS owns FROM pg_namespace n "
                                 "WHERE n.nspname = :s"),
                  {{"s", schema}})
            .value(0);
    const QString who = r.value("who").toString(), database = r.value("db").toString();
    const QString lead = QStringLiteral("用户 %1 不是数据库 %2 %3的所有者，不能恢复数据库。请在"
                                        "数据库服务器上以 root 执行：\n");
    if (!r.value("creates").toBool())
        return lead.arg(who, database, QString()) +
               QStringLiteral("runuser -u postgres -- psql -c \"ALTER DATABASE %1 OWNER TO %2\"")
                   .arg(database, who);
    if (!r.value("owns").toBool())
        return lead.arg(who, database, QStringLiteral("中模式 %1 ").arg(schema)) +
               QStringLiteral(
                   "runuser -u postgres -- psql -d %1 -c \"ALTER SCHEMA %2 OWNER TO %3\"")
                   .arg(database, schema, who);
    return {};
}

// The name the replaced data is kept under: dated, and not taken yet.
QString keptName(Db& db) {
    const QString base = QStringLiteral("before_restore_") + backup_detail::stamp();
    QString name = base;
    for (int n = 2;
         db.exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :n"), {{"n", name}});
         ++n)
        name = base + '_' + QString::number(n);
    return name;
}

} // namespace

void setToolObserver(std::function<void(const ToolRun&)> observer) {
    toolObserver() = std::move(observer);
}

namespace backup_detail {

bool dumpServer(Db& db, const QString& target, QString* error) {
    const QString schema = currentSchema(db);
    return runTool(QStringLiteral("pg_dump"),
                   {QStringLiteral("-Fc"), QStringLiteral("-n"), schema, QStringLiteral("-f"),
                    target, QStringLiteral("-d"), db.settings().database},
                   db.settings(), nullptr, error) == ToolEnd::Done &&
           checkArchive(db, target, error);
}

bool checkArchive(Db& db, const QString& file, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(file));
        return false;
    }
    QFile f(file);
    const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    if (head.startsWith("SQLite format 3")) {
        *error = QStringLiteral("文件 %1 是 SQLite 数据库的备份，不能恢复到服务器上的数据库：请选择"
                                "在服务器上用“数据备份”写出的 .dump 文件")
                     .arg(QDir::toNativeSeparators(file));
        return false;
    }
    if (!head.startsWith("PGDMP")) {
        *error = notABackupText(file, QStringLiteral("请选择“数据备份”写出的 .dump 文件"));
        return false;
    }
    QString listing;
    switch (runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, db.settings(),
                    &listing, error)) {
    case ToolEnd::Done:
        break;
    case ToolEnd::NotStarted:
        return false;
    case ToolEnd::Failed:
        *error = notABackupText(file, QStringLiteral("文件已损坏，或由更新版本的 PostgreSQL 写出"));
        return false;
    }
    const QString schema = currentSchema(db);
    for (const QString& t : coreTables())
        if (!listing.contains(QStringLiteral(" TABLE ") + schema + ' ' + t + ' ')) {
            *error = notABackupText(file, QStringLiteral("缺少 %1").arg(t));
            return false;
        }
    return true;
}

bool restoreServer(Db& db, const QString& file, QString* kept, QString* error) {
    const QString schema = currentSchema(db);
    if (const QStringList who = otherSessions(db); !who.isEmpty()) {
        *error = inUseText(who);
        return false;
    }
    if (const QString refusal = replaceRefusal(db, schema); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // The old data moves aside whole, and an empty schema takes its name, in one step.
    const QString aside = keptName(db);
    unitOfWork(db, [&] {
        db.exec("ALTER SCHEMA " + schema + " RENAME TO " + aside);
        db.exec("CREATE SCHEMA " + schema);
    });
    // What the connection prepared and learnt belongs to the schema moved aside.
    db.close();
    if (runTool(QStringLiteral("pg_restore"),
                {QStringLiteral("-n"), schema, QStringLiteral("--no-owner"),
                 QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
                 QStringLiteral("--exit-on-error"), QStringLiteral("-d"), db.settings().database,
                 file},
                db.settings(), nullptr, error) == ToolEnd::Done) {
        *kept = aside;
        return true;
    }
    // The restore left nothing (one transaction): the old data gets its name back.
    try {
        unitOfWork(db, [&] {
            db.exec("DROP SCHEMA " + schema + " CASCADE");
            db.exec("ALTER SCHEMA " + aside + " RENAME TO " + schema);
        });
        *error += QStringLiteral("\n原数据仍在数据库 %1 中，未被替换").arg(db.settings().database);
    } catch (const DbError&) {
        *kept = aside;
        *error += QStringLiteral("\n原数据保存在数据库 %1 的模式 %2 中。请在数据库服务器上以 root "
                                 "执行：\nrunuser -u postgres -- psql -d %1 -c \"DROP SCHEMA %3 "
                                 "CASCADE; ALTER SCHEMA %2 RENAME TO %3\"")
                      .arg(db.settings().database, aside, schema);
    }
    db.close();
    return false;
}

void dropKeptSchema(Db& db, const QString& kept) {
    if (!isPlainName(kept))
        throw DbError(QStringLiteral("模式名不合法：%1").arg(kept));
    db.exec("DROP SCHEMA IF EXISTS " + kept + " CASCADE");
}

} // namespace backup_detail

} // namespace db
