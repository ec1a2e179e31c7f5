// A read beside the program's connection: on a connection of its own where the server takes one,
// at the moment of the report read it belongs to, else on the program's own, with the same result
// either way.
#include <QCoreApplication>

#include "common/db/report_read.h"
#include "common/db/side_read.h"
#include "common/db/unit_of_work.h"
#include "one_unit_fixture.h"
#include "support/core/test_env.h"

namespace side_read_test {

class SideReadTest : public testing_support::OneUnitTest {
protected:
    // The units as a read sees them, and whether it ran on the connection it was handed.
    static std::pair<int, bool> units(db::Db& d, const db::Db* own) {
        return {OneUnitTest::units(d), &d == own};
    }
};

// On a server, inside a report read of its own, the read runs on a connection of its own; on
// SQLite, outside a report read (where it would read a moment of its own) and inside a write's
// transaction (whose rows only its own connection sees), on the program's.
TEST_F(SideReadTest, RunsBesideOnlyWhereTheServerAnswersIt) {
    const bool server = testing_support::testEngine() == db::Engine::PostgreSQL;
    {
        db::SideRead<std::pair<int, bool>> r(db(), [this](db::Db& d) { return units(d, &db()); });
        EXPECT_EQ(r.get(), std::make_pair(1, true));
    }
    {
        const db::ReportRead moment(db());
        db::SideRead<std::pair<int, bool>> r(db(), [this](db::Db& d) { return units(d, &db()); });
        EXPECT_EQ(r.get(), std::make_pair(1, !server));
    }
    db::unitOfWork(db(), [&] {
        db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        const db::ReportRead moment(db());
        db::SideRead<std::pair<int, bool>> r(db(), [this](db::Db& d) { return units(d, &db()); });
        EXPECT_EQ(r.get(), std::make_pair(2, true));
    });
}

// A server whose connections for the program's role are all taken gives no connection beside:
// the read runs on the program's own connection, at the report's moment (a unit saved by another
// workstation after the report's first read is not seen), and says nothing.
TEST_F(SideReadTest, AServerWithNoConnectionToSpareReadsOnTheProgramsOwnAtTheSameMoment) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite reads on the program's connection alone";
    const QString role = QStringLiteral("side_read_%1").arg(QCoreApplication::applicationPid());
    db().exec("DROP ROLE IF EXISTS " + role);
    db().exec("CREATE ROLE " + role + " LOGIN CONNECTION LIMIT 1");
    db().exec("GRANT SELECT ON tbl_unit TO " + role);
    {
        db::ConnectionSettings s = db().settings();
        s.user = role;
        db::Db one("side_read_one", s, programDir());
        ASSERT_TRUE(one.open()) << one.lastOpenError().toStdString();
        const db::ReportRead moment(one);
        EXPECT_EQ(units(one, &one).first, 1);
        db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
        db::SideRead<std::pair<int, bool>> r(one, [&one](db::Db& d) { return units(d, &one); });
        EXPECT_EQ(r.get(), std::make_pair(1, true));
    }
    db().exec("REVOKE ALL ON tbl_unit FROM " + role);
    db().exec("DROP ROLE " + role);
}

} // namespace side_read_test
