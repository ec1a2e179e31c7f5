// A test database holding one unit (瓶), and its count as a connection reads it: the fixture of
// the tests of reads at one moment and beside the program's connection.
#pragma once
#include "support/core/test_env.h"

namespace testing_support {

class OneUnitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_unit", {{"unitname", QStringLiteral("瓶")}});
    }
    static int units(db::Db& d) { return d.scalar("SELECT COUNT(*) FROM tbl_unit").toInt(); }
};

} // namespace testing_support
