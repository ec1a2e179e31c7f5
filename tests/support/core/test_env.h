// The fixture of every test: a fresh database on the engine of the run, a program folder and a fixed clock.
#pragma once
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "common/db/db.h"
#include "common/platform/clock.h"
#include "common/platform/launcher.h"
#include "support/core/qt_printers.h"

namespace testing_support {

// The engine of this run: SALON_TEST_DB=sqlite (default) or postgresql, with
// the server in SALON_TEST_PGHOST / SALON_TEST_PGPORT / SALON_TEST_PGUSER.
db::Engine testEngine();
// Settings that reach this run's database: a file in dir, or this test
// program's own database on the server.
db::ConnectionSettings testSettings(const QString& dir);

// Drops this test program's server database (end of the run).
void dropServerDatabase();

// A fresh database for every test: the whole schema and the seed rows, a
// program folder of its own and a fixed clock. `db()` is the test's
// connection ("test"). Window tests use UiTest (support/ui_env.h).
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Db& db() { return *db_; }
    QString programDir() const { return dir_->path(); }
    // A second connection to the same database, as a second workstation.
    std::unique_ptr<db::Db> secondConnection(const QString& name = "second");
    // Writes databaseconnection.ini / conn.ini that reach the test database.
    void writeIni(const QString& fileName, const QString& extraLines = {});
    // Adds an employee with a hashed password.
    void addEmployee(const QString& empid, const QString& name, const QString& password,
                     const QString& zt = QStringLiteral("在职"), const QString& qx1 = {},
                     const QString& qx = {});

    platform::FakeClock clock_;
    platform::RecordingLauncher launcher_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<db::Db> db_;
};

} // namespace testing_support
