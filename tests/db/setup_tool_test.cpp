// salondb-setup as a user runs it: --sample fills a new database with a small
// salon up to today, once; the password comes from the environment; on a
// server that lacks the role or the database it says which and how to mend it.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/base/ini_file.h"
#include "common/db/ini_settings.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class SetupTool : public DbTest {
protected:
    void TearDown() override {
        target_.reset();
        if (!pgName_.isEmpty() || !role_.isEmpty()) {
            db::ConnectionSettings a = admin();
            db::Db adm("setup_admin", a, QString());
            if (adm.open()) {
                adm.exec("DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)");
                if (!role_.isEmpty())
                    adm.exec("DROP ROLE IF EXISTS " + role_);
            }
        }
        DbTest::TearDown();
    }
    QString databaseName() const {
        return QStringLiteral("salonsetup_%1").arg(QCoreApplication::applicationPid());
    }
    // The tool runs as a role of its own (made with these options, or none
    // when empty) on a database that it has to find or make itself.
    void runAsRole(const QString& options) {
        role_ = QStringLiteral("salonsetup_r%1").arg(QCoreApplication::applicationPid());
        pgName_ = databaseName();
        db::Db adm("setup_admin", admin(), QString());
        ASSERT_TRUE(adm.open());
        adm.exec("DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)");
        adm.exec("DROP ROLE IF EXISTS " + role_);
        if (!options.isEmpty())
            adm.exec("CREATE ROLE " + role_ + " " + options);
    }
    static db::ConnectionSettings admin() {
        db::ConnectionSettings s = testing_support::testSettings(QString());
        s.database = QStringLiteral("postgres");
        return s;
    }
    // Runs the tool on a database of its own; returns its output.
    QString run(QTemporaryDir& dir, const QStringList& extra, int* rc) {
        QStringList args{"--program-dir", dir.path()};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (testing_support::testEngine() == db::Engine::PostgreSQL) {
            const db::ConnectionSettings s = admin();
            if (pgName_.isEmpty()) {
                pgName_ = databaseName();
                db::Db adm("setup_admin", s, QString());
                EXPECT_TRUE(adm.open());
                adm.exec("DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)");
                adm.exec("CREATE DATABASE " + pgName_ + " ENCODING 'UTF8' TEMPLATE template0");
            }
            args << "--provider"
                 << "PostgreSQL"
                 << "--data-source" << s.dataSource << "--user"
                 << (role_.isEmpty() ? s.user : role_) << "--database" << pgName_;
            env.insert("SALON_DB_PASSWORD", s.password);
        }
        if (!password_.isEmpty())
            env.insert("SALON_DB_PASSWORD", password_);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(SALONDB_SETUP), args + extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        *rc = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
    db::Db& target(QTemporaryDir& dir) {
        db::ConnectionSettings s;
        if (testing_support::testEngine() == db::Engine::PostgreSQL) {
            s = admin();
            s.database = pgName_;
            if (!role_.isEmpty())
                s.user = role_;
        } else {
            s.engine = db::Engine::SQLite;
            s.dataSource = dir.filePath("salondb.sqlite3");
        }
        target_ = std::make_unique<db::Db>("setup_target", s, dir.path());
        EXPECT_TRUE(target_->open()) << target_->lastOpenError().toStdString();
        return *target_;
    }
    QString pgName_;
    QString role_;     // empty: the tool runs as the test server's own user
    QString password_; // the password the tool is given, when not empty
    std::unique_ptr<db::Db> target_;
};

TEST_F(SetupTool, SampleFillsAMonthOfASmallSalonOnce) {
    QTemporaryDir dir;
    int rc = -1;
    const QString out = run(dir, {"--sample"}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("管理员 created"))) << out.toStdString();
    for (const char* ini : {"databaseconnection.ini", "conn.ini"})
        EXPECT_EQ(QFile::permissions(dir.filePath(ini)) &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions())
            << ini;
    db::Db& d = target(dir);
    auto n = [&](const char* sql) { return d.scalar(QString::fromUtf8(sql)).toInt(); };
    EXPECT_GT(n("SELECT COUNT(*) FROM tbl_employee WHERE empname <> '管理员'"), 2);
    EXPECT_GT(n("SELECT COUNT(*) FROM tbl_servername"), 2);
    EXPECT_GT(n("SELECT COUNT(*) FROM tbl_cardsergood"), 2);
    // A customer without a card can be billed: "无" prices every service and goods item.
    EXPECT_EQ(n("SELECT COUNT(*) FROM tbl_card WHERE cardname = '无'"), 1);
    EXPECT_EQ(n("SELECT COUNT(*) FROM tbl_cardsergood WHERE cardname = '无'"),
              n("SELECT COUNT(*) FROM tbl_servername") + n("SELECT COUNT(*) FROM tbl_goods"));
    EXPECT_GT(n("SELECT COUNT(*) FROM tbl_cardgrant"), 2);
    // A fitness card kind that the card sale offers.
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tbl_card c JOIN cardsportsetup k ON k.cardname = "
                       "c.cardname JOIN tbl_selldraw s ON s.cardname = c.cardname WHERE "
                       "c.cardkind = :k AND c.ynvolid = :y",
                       {{"k", QStringLiteral("健身")}, {"y", QStringLiteral("是")}})
                  .toInt(),
              1);
    EXPECT_GT(n("SELECT COUNT(*) FROM store WHERE store_num > 0"), 0);
    const int bills = n("SELECT COUNT(*) FROM tbl_salevou");
    EXPECT_GT(bills, 2);
    // A month up to today.
    const QDate today = QDate::currentDate();
    EXPECT_GE(d.scalar("SELECT MIN(saledate) FROM tbl_salevou").toString().left(10),
              today.addDays(-32).toString("yyyy-MM-dd"));
    EXPECT_LE(d.scalar("SELECT MAX(saledate) FROM tbl_salevou").toString().left(10),
              today.addDays(1).toString("yyyy-MM-dd"));
    // Its present day is today: the cashiers are in service, nothing lies later
    // than now, no locker is held by a rental that has ended, every counter
    // starts today and the salon works one shift.
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    const QString day = today.toString("yyyy-MM-dd");
    EXPECT_EQ(n("SELECT COUNT(*) FROM tbl_employee WHERE zt <> '在职'"), 0);
    EXPECT_GT(n("SELECT COUNT(*) FROM tbl_employee WHERE postname = '收银员'"), 0);
    auto later = [&](const char* sql) {
        return d.scalar(QString::fromUtf8(sql), {{"now", now}}).toInt();
    };
    EXPECT_EQ(later("SELECT COUNT(*) FROM tbl_ygkq WHERE thetime > :now"), 0);
    EXPECT_EQ(later("SELECT COUNT(*) FROM tbl_salevou WHERE saledate > :now"), 0);
    EXPECT_EQ(later("SELECT COUNT(*) FROM tbl_fillcard WHERE filldate > :now"), 0);
    EXPECT_EQ(
        d.scalar("SELECT COUNT(*) FROM tbl_cwgsz WHERE cwgzt = '已用' AND dao < :d", {{"d", day}})
            .toInt(),
        0);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag <> 'bj' AND "
                       "substr(hdate, 1, 10) <> :d",
                       {{"d", day}})
                  .toInt(),
              0);
    EXPECT_EQ(d.scalar("SELECT zsbsj FROM tbl_kqcssz").toString(), "09:00:00");
    EXPECT_EQ(d.scalar("SELECT zxbsj FROM tbl_kqcssz").toString(), "18:00:00");
    target_.reset();

    // Again: the database is kept as it is.
    const QString again = run(dir, {"--sample"}, &rc);
    EXPECT_EQ(rc, 0) << again.toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("管理员 created")));
    EXPECT_EQ(target(dir).scalar("SELECT COUNT(*) FROM tbl_salevou").toInt(), bills);
}

TEST_F(SetupTool, StockCheckNamesAChangedKeyAndTheRebuildRepairsIt) {
    QTemporaryDir dir;
    int rc = -1;
    QString out = run(dir, {"--sample", "--check-stock"}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Stock balance agrees with the recount")))
        << out.toStdString();
    db::Db& d = target(dir);
    const QVariantMap row =
        d.select("SELECT goods_id, goods_date, goods_yxdate, warehouse FROM store_balance WHERE "
                 "warehouse IS NOT NULL AND goods_date IS NOT NULL AND goods_yxdate IS NOT NULL "
                 "ORDER BY goods_id LIMIT 1")
            .value(0);
    ASSERT_FALSE(row.isEmpty());
    const QString key =
        QStringList{row.value("goods_id").toString(), row.value("goods_date").toString(),
                    row.value("goods_yxdate").toString(), row.value("warehouse").toString()}
            .join(QStringLiteral(" | "));
    d.exec("UPDATE store_balance SET store_num = store_num + 1 WHERE goods_id = :g AND "
           "goods_date = :d AND goods_yxdate = :y AND warehouse = :w",
           {{"g", row.value("goods_id")},
            {"d", row.value("goods_date")},
            {"y", row.value("goods_yxdate")},
            {"w", row.value("warehouse")}});
    target_.reset();

    out = run(dir, {"--check-stock"}, &rc);
    EXPECT_EQ(rc, 1) << out.toStdString();
    EXPECT_TRUE(out.contains(key + ": kept")) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("differs from the recount in 1 keys")))
        << out.toStdString();

    out = run(dir, {"--rebuild-stock", "--check-stock"}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Stock balance rebuilt"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("agrees with the recount"))) << out.toStdString();
}

TEST_F(SetupTool, WithoutSampleOnlyTheAdministrator) {
    QTemporaryDir dir;
    int rc = -1;
    const QString out = run(dir, {}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    db::Db& d = target(dir);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 1);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tbl_member").toInt(), 0);
    // The card kind of a bill without a card, stopped so that no card of it is sold.
    EXPECT_EQ(d.scalar("SELECT ynvolid FROM tbl_card WHERE cardname = '无'").toString(),
              QStringLiteral("否"));
}

// With --program-dir the tool writes the INI files of the database it set up, so the programs
// started from that folder open it: on a server its address, the user and the database, and the
// password only when one was given. INI files that are there stay as they are.
TEST_F(SetupTool, WritesTheIniFilesOfTheDatabaseItSetUp) {
    struct Case {
        const char* name;
        const char* password;
    };
    for (const Case& c : {Case{"a password given", "given-pw"}, Case{"no password", ""}}) {
        SCOPED_TRACE(c.name);
        password_ = QString::fromLatin1(c.password);
        QTemporaryDir dir;
        int rc = -1;
        const QString out = run(dir, {}, &rc);
        ASSERT_EQ(rc, 0) << out.toStdString();
        for (const char* ini : {"databaseconnection.ini", "conn.ini"}) {
            SCOPED_TRACE(ini);
            const QString path = dir.filePath(QString::fromLatin1(ini));
            EXPECT_TRUE(out.contains(QDir::toNativeSeparators(path) + " written"))
                << out.toStdString();
            bool ok = false;
            const db::ConnectionSettings s = db::readConnectionSettings(IniFile(path), &ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(s.engine, testing_support::testEngine());
            EXPECT_EQ(s.password, password_);
            if (s.engine == db::Engine::PostgreSQL) {
                EXPECT_EQ(s.dataSource, admin().dataSource);
                EXPECT_EQ(s.user, admin().user);
                EXPECT_EQ(s.database, pgName_);
            }
            // The program of that folder opens the database the tool made.
            db::Db fromIni("from_ini", s, dir.path());
            ASSERT_TRUE(fromIni.open()) << fromIni.lastOpenError().toStdString();
            EXPECT_EQ(fromIni.scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 1);
        }
        // Once there, an INI file is the salon's own: a later run leaves it as it is.
        QFile conn(dir.filePath("conn.ini"));
        ASSERT_TRUE(conn.open(QIODevice::Append));
        conn.write("LockWait=9\r\n");
        conn.close();
        const QByteArray mine = [&] {
            QFile f(dir.filePath("conn.ini"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString again = run(dir, {}, &rc);
        ASSERT_EQ(rc, 0) << again.toStdString();
        EXPECT_TRUE(again.contains(QDir::toNativeSeparators(dir.filePath("conn.ini")) +
                                   " is there already: left as it is"))
            << again.toStdString();
        QFile f(dir.filePath("conn.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), mine);
    }
}

// A role the server does not know, a database that is not there: the tool
// says so in plain words with the command that mends it, not the server's FATAL.
TEST_F(SetupTool, SaysWhatTheServerLacksAndTheCommandThatMendsIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's roles and databases";
    struct Case {
        const char* role; // the role's options; empty: no role
        const char* says;
    };
    for (const Case& c :
         {Case{"", "refused user \"%1\"|runuser -u postgres -- createuser --pwprompt %1"},
          Case{"LOGIN NOCREATEDB",
               "database \"%2\" does not exist|may not create one|"
               "runuser -u postgres -- createdb -O %1 -E UTF8 -T template0 %2"}}) {
        SCOPED_TRACE(c.role);
        runAsRole(QString::fromLatin1(c.role));
        QTemporaryDir dir;
        int rc = -1;
        const QString out = run(dir, {}, &rc);
        EXPECT_EQ(rc, 1);
        for (const QString& part :
             QString::fromLatin1(c.says).replace("%1", role_).replace("%2", pgName_).split('|'))
            EXPECT_TRUE(out.contains(part, Qt::CaseInsensitive)) << part.toStdString() << "\n"
                                                                 << out.toStdString();
        EXPECT_FALSE(out.contains("FATAL")) << out.toStdString();
    }
}

// A role that may create databases gets its own, and the sample goes in
// without a server WARNING about tables that are not the salon's.
TEST_F(SetupTool, ARoleThatMayCreateDatabasesMakesItsOwnWithoutWarnings) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's roles and databases";
    runAsRole(QStringLiteral("LOGIN CREATEDB"));
    QTemporaryDir dir;
    int rc = -1;
    const QString out = run(dir, {"--sample"}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Database \"%1\" created").arg(pgName_)))
        << out.toStdString();
    EXPECT_FALSE(out.contains("WARNING")) << out.toStdString();
    EXPECT_EQ(target(dir)
                  .scalar("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = "
                          "current_database()")
                  .toString(),
              role_);
}

} // namespace
