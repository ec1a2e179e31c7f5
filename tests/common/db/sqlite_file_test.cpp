// Tests of a SQLite file deleted or replaced under an open connection: the next write fails with
// ConnectionLost, nothing is claimed saved, and a database moved into place is read with its own
// log.
#include <QFile>

#include <cstdio>

#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

struct FileCase {
    const char* name;
    bool replaced; // else deleted
    bool inUnit;   // the write runs in a unit of work, else as one statement
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class FileUnderTheConnection : public DbTest, public ::testing::WithParamInterface<FileCase> {
protected:
    QString file() { return db().settings().sqliteFile(programDir()); }
    int employees(db::Db& d) { return d.scalar("SELECT COUNT(*) FROM tbl_employee").toInt(); }
    // What a user or another program does to the file while the program runs: deletes it, or
    // moves another database into its place (here a copy of it as it stands).
    void swapTheFile(bool replaced) {
        if (!replaced) {
            ASSERT_TRUE(QFile::remove(file()));
            return;
        }
        const QString other = programDir() + "/other.sqlite3";
        db().exec("VACUUM INTO '" + other + "'");
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(),
                              QFile::encodeName(file()).constData()),
                  0);
    }
};

TEST_P(FileUnderTheConnection, TheNextWriteFailsAsALostConnectionAndNothingIsSaved) {
    if (testing_support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a server database has no file in the program folder to swap";
    const FileCase c = GetParam();
    db().insert("tbl_employee", {{"empid", "A"}, {"empname", "a"}});
    swapTheFile(c.replaced);
    if (HasFatalFailure())
        return;
    auto write = [&] {
        if (c.inUnit)
            db::unitOfWork(db(), [&] { db().insert("tbl_employee", {{"empid", "B"}}); });
        else
            db().insert("tbl_employee", {{"empid", "B"}});
    };
    try {
        write();
        ADD_FAILURE() << "the write into the file no longer at its path was reported saved";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("本次操作没有保存"))) << e.what();
    }
    EXPECT_FALSE(db().inTransaction());
    if (!c.replaced) {
        // Nothing is made in its place, and each later use says so.
        EXPECT_THROW(write(), db::DbError);
        EXPECT_FALSE(QFile::exists(file()));
        return;
    }
    // The file now at the path holds what it held, and the connection reads it from now on.
    db::Db fresh("fresh", db().settings(), programDir());
    ASSERT_TRUE(fresh.open()) << fresh.lastOpenError().toStdString();
    EXPECT_EQ(employees(fresh), 1);
    EXPECT_EQ(employees(db()), 1);
    write();
    EXPECT_EQ(employees(fresh), 2);
}

// Another database, an older copy as a restored backup is, moved onto the file while lines
// committed since the last checkpoint still stand in the running connection's log: the first
// use refuses, and from then on every connection, in this run and at the next start, reads the
// moved file as it is, never through the old file's log. Two programs were open on the old file
// (the front desk and the back store): the one that notices second leaves alone the log the
// first made for the new file meanwhile.
class AnotherFileMovedIn : public DbTest {
protected:
    QString file() { return db().settings().sqliteFile(programDir()); }
    QStringList employees(db::Db& d) {
        QStringList ids;
        for (const QVariantMap& r : d.select("SELECT empid FROM tbl_employee ORDER BY empid"))
            ids << r.value("empid").toString();
        return ids;
    }
    void expectSound(db::Db& d, const QStringList& ids, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(employees(d), ids);
        EXPECT_EQ(d.scalar("PRAGMA integrity_check").toString(), "ok");
    }
    bool refused(db::Db& d) {
        try {
            d.insert("tbl_employee", {{"empid", "LOST"}});
        } catch (const db::DbError& e) {
            return e.kind() == db::DbError::Kind::ConnectionLost &&
                   e.message().contains(QStringLiteral("数据库文件已被删除或替换"));
        }
        return false;
    }
};

TEST_F(AnotherFileMovedIn, EveryConnectionReadsItWithItsOwnLogNowAndAtTheNextStart) {
    if (testing_support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a server database has no file in the program folder to swap";
    db().insert("tbl_employee", {{"empid", "A"}, {"empname", "a"}});
    const QString older = programDir() + "/older.sqlite3";
    db().exec("VACUUM INTO '" + older + "'");
    // Committed into the log after the copy: only the old file has them, with an index of them.
    db().exec("PRAGMA wal_autocheckpoint=0");
    for (const char* id : {"B", "C", "D"})
        db().insert("tbl_employee", {{"empid", id}, {"empname", id}});
    auto backStore = secondConnection("back_store");
    ASSERT_EQ(employees(*backStore), (QStringList{"A", "B", "C", "D"}));
    ASSERT_TRUE(QFile::exists(file() + "-wal"));
    ASSERT_EQ(
        std::rename(QFile::encodeName(older).constData(), QFile::encodeName(file()).constData()),
        0);

    EXPECT_TRUE(refused(db()));
    expectSound(db(), {"A"}, "the front desk's next use");
    db().insert("tbl_employee", {{"empid", "E"}, {"empname", "e"}});
    // The back store notices later; the log beside the file now is the new file's.
    EXPECT_TRUE(refused(*backStore));
    expectSound(*backStore, {"A", "E"}, "the back store's next use");
    expectSound(db(), {"A", "E"}, "the front desk after the back store");

    backStore.reset();
    db().close();
    db::Db nextStart("next_start", db().settings(), programDir());
    ASSERT_TRUE(nextStart.open()) << nextStart.lastOpenError().toStdString();
    expectSound(nextStart, {"A", "E"}, "the next start");
}

// The same with a file that was in rollback mode when the front desk opened it, as the backup
// window writes its copies and a salon puts one back by hand: the front desk's open turns it to
// WAL mode, and its log and index come only with its first use, after the open (the back store,
// opened next, finds them). Whichever program notices the move first removes the old file's log
// and index; the other leaves alone those the first has made for the new file meanwhile.
struct NoticeCase {
    const char* name;
    bool deskFirst; // else the back store uses the database first after the move
};
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}
class RollbackFileMovedIn : public AnotherFileMovedIn,
                            public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(RollbackFileMovedIn, EveryConnectionReadsItWithItsOwnLogNowAndAtTheNextStart) {
    if (testing_support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a server database has no file in the program folder to swap";
    const QString restored = programDir() + "/restored.sqlite3";
    db().exec("VACUUM INTO '" + restored + "'");
    // The older copy: the test's file in WAL mode with rows of its own, closed clean.
    db::unitOfWork(db(), [&] {
        for (int i = 1; i <= 300; ++i)
            db().insert("tbl_employee", {{"empid", QString::asprintf("W%03d", i)}});
    });
    QStringList older = employees(db());
    db().close();
    const QString olderFile = programDir() + "/older.sqlite3";
    const auto move = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    };
    ASSERT_FALSE(QFile::exists(file() + "-wal"));
    ASSERT_EQ(move(file(), olderFile), 0);
    ASSERT_EQ(move(restored, file()), 0);

    db::Db desk("front_desk", db().settings(), programDir());
    ASSERT_TRUE(desk.open()) << desk.lastOpenError().toStdString();
    ASSERT_FALSE(QFile::exists(file() + "-wal"));
    auto backStore = secondConnection("back_store");
    desk.exec("PRAGMA wal_autocheckpoint=0");
    for (const char* id : {"B", "C", "D"})
        desk.insert("tbl_employee", {{"empid", id}, {"empname", id}});
    ASSERT_TRUE(employees(*backStore).contains("D"));
    ASSERT_EQ(move(olderFile, file()), 0);

    db::Db& first = GetParam().deskFirst ? desk : *backStore;
    db::Db& second = GetParam().deskFirst ? *backStore : desk;
    EXPECT_TRUE(refused(first));
    expectSound(first, older, "the first program's next use");
    first.insert("tbl_employee", {{"empid", "E"}, {"empname", "e"}});
    older << "E";
    older.sort();
    EXPECT_TRUE(refused(second));
    expectSound(second, older, "the second program's next use");
    expectSound(first, older, "the first program after the second");

    backStore.reset();
    desk.close();
    db::Db nextStart("next_start", db().settings(), programDir());
    ASSERT_TRUE(nextStart.open()) << nextStart.lastOpenError().toStdString();
    expectSound(nextStart, older, "the next start");
}

INSTANTIATE_TEST_SUITE_P(Cases, RollbackFileMovedIn,
                         ::testing::Values(NoticeCase{"front_desk_first", true},
                                           NoticeCase{"back_store_first", false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, FileUnderTheConnection,
                         ::testing::Values(FileCase{"deleted_unit", false, true},
                                           FileCase{"deleted_statement", false, false},
                                           FileCase{"replaced_unit", true, true},
                                           FileCase{"replaced_statement", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
