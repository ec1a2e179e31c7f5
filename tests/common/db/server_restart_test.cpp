// Tests of a server that stops and starts again, on a private server of the test's own (initdb into
// a temporary folder, its own port, password logins): a unit cut off by the stop writes nothing,
// the stop is told in the user's words, the first read after the start goes through, and a wrong
// password says so.
#include <QProcess>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using Kind = db::DbError::Kind;

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A port no one listens on now.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// A PostgreSQL server of this test alone; as root it runs as the unprivileged user salontest.
class PrivateServer {
public:
    bool start() {
        if (!dir_.isValid() || port_ == 0)
            return false;
        const QString data = dir_.path() + "/data";
        QFile pw(dir_.path() + "/pw");
        if (!pw.open(QIODevice::WriteOnly))
            return false;
        pw.write("admin-secret\n");
        pw.close();
        if (::geteuid() == 0) {
            if (!run("chown", {"-R", "salontest", dir_.path()}, false))
                return false;
        }
        return run(kBin + "initdb", {"-D", data, "-U", "postgres", "--pwfile=" + pw.fileName(),
                                     "-A", "scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8"}) &&
               appendConfig(data) && up();
    }
    bool up() {
        return run(kBin + "pg_ctl", {"-D", dir_.path() + "/data", "-l", dir_.path() + "/log", "-w",
                                     "-o", "-c listen_addresses=127.0.0.1", "start"});
    }
    bool down() {
        return run(kBin + "pg_ctl", {"-D", dir_.path() + "/data", "-m", "fast", "-w", "stop"});
    }
    ~PrivateServer() {
        if (QFile::exists(dir_.path() + "/data/postmaster.pid"))
            run(kBin + "pg_ctl", {"-D", dir_.path() + "/data", "-m", "immediate", "-w", "stop"});
    }
    db::ConnectionSettings settings(const QString& user, const QString& password,
                                    const QString& database) const {
        db::ConnectionSettings s;
        s.engine = db::Engine::PostgreSQL;
        s.dataSource = "127.0.0.1:" + QString::number(port_);
        s.user = user;
        s.password = password;
        s.database = database;
        return s;
    }
    QString dir() const { return dir_.path(); }

private:
    bool appendConfig(const QString& data) {
        QFile conf(data + "/postgresql.conf");
        if (!conf.open(QIODevice::Append))
            return false;
        conf.write(QStringLiteral("port = %1\nunix_socket_directories = '%2'\nfsync = off\n")
                       .arg(port_)
                       .arg(dir_.path())
                       .toUtf8());
        return true;
    }
    // Runs a server program, as salontest when this test runs as root.
    bool run(const QString& program, const QStringList& args, bool asServerUser = true) const {
        QProcess p;
        if (asServerUser && ::geteuid() == 0)
            p.start("runuser", QStringList{"-u", "salontest", "--", program} + args);
        else
            p.start(program, args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    QTemporaryDir dir_;
    int port_ = freePort();
};

class ServerRestart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            return;
        server_ = new PrivateServer;
        if (!server_->start()) {
            delete server_;
            server_ = nullptr;
            return;
        }
        db::Db admin("restart_admin", server_->settings("postgres", "admin-secret", "postgres"),
                     {});
        if (!admin.open())
            return;
        admin.exec("CREATE ROLE salon LOGIN PASSWORD 'salon-secret'");
        admin.exec("CREATE DATABASE salondb OWNER salon");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no server to restart";
        ASSERT_NE(server_, nullptr) << "the private server did not start";
        db_ = std::make_unique<db::Db>(
            "restart", server_->settings("salon", "salon-secret", "salondb"), server_->dir());
        ASSERT_TRUE(db_->open()) << db_->lastOpenError().toStdString();
        db_->exec("CREATE TABLE IF NOT EXISTS t (v INTEGER)");
        db_->exec("DELETE FROM t");
    }
    void TearDown() override { db_.reset(); }
    int rows() { return db_->scalar("SELECT COUNT(*) FROM t").toInt(); }

    static PrivateServer* server_;
    std::unique_ptr<db::Db> db_;
};

PrivateServer* ServerRestart::server_ = nullptr;

// The server stops between two statements of a unit and starts again: nothing of the unit is
// there, while it is down every use says the connection is lost in the user's words, and once it
// is up again the first read and the next unit go through.
TEST_F(ServerRestart, AUnitCutOffByTheStopWritesNothingAndTheFirstUseAfterTheStartGoesThrough) {
    bool stopped = false;
    db_->beforeStatement(2, [&] { stopped = server_->down(); });
    try {
        db::unitOfWork(*db_, [&] {
            db_->exec("INSERT INTO t (v) VALUES (:v)", {{"v", 1}});
            db_->exec("INSERT INTO t (v) VALUES (:v)", {{"v", 2}});
        });
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::ConnectionLost);
        EXPECT_EQ(e.message(), db::connectionLostText());
    }
    ASSERT_TRUE(stopped);
    for (int i = 0; i < 2; ++i) {
        try {
            rows();
            ADD_FAILURE() << "a read while the server is down";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.serverAway());
            EXPECT_EQ(e.message(), db::readLostText());
        }
    }
    ASSERT_TRUE(server_->up());
    EXPECT_EQ(rows(), 0);
    db::unitOfWork(*db_, [&] { db_->exec("INSERT INTO t (v) VALUES (:v)", {{"v", 3}}); });
    EXPECT_EQ(rows(), 1);
}

// The server restarts while the connection stands idle: the first read finds the old session
// gone and reads on a new one without a word.
TEST_F(ServerRestart, AfterARestartTheFirstReadGoesThroughOnANewConnection) {
    db_->exec("INSERT INTO t (v) VALUES (1)");
    ASSERT_TRUE(server_->down());
    ASSERT_TRUE(server_->up());
    EXPECT_EQ(rows(), 1);
}

// A wrong password names the user refused and the keys to mend.
TEST_F(ServerRestart, AWrongPasswordSaysTheUserWasRefused) {
    db::ConnectionSettings s = server_->settings("salon", "wrong", "salondb");
    s.file = "/salon/databaseconnection.ini";
    db::Db d("wrong_password", s, server_->dir());
    EXPECT_FALSE(d.open());
    EXPECT_EQ(d.lastOpenError(),
              QStringLiteral("数据库服务器 %1 拒绝了用户 salon：用户名或密码不对，请改正 "
                             "/salon/databaseconnection.ini 中的 User ID 和 password")
                  .arg(s.dataSource));
}

} // namespace
