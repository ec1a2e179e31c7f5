// Tests of what counts as a statement that only reads, and so may run once more on a new
// connection: told by what the statement does, not by its first word.
#include <QString>

#include <gtest/gtest.h>

#include "common/db/only_reads.h"

namespace {

struct Statement {
    const char* name;
    const char* sql;
    bool onlyReads;
};
class OnlyReads : public ::testing::TestWithParam<Statement> {};
TEST_P(OnlyReads, ByWhatTheStatementDoes) {
    EXPECT_EQ(db::onlyReads(QString::fromUtf8(GetParam().sql)), GetParam().onlyReads)
        << GetParam().sql;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, OnlyReads,
    ::testing::Values(
        Statement{"Select", "SELECT cardid, surmoney FROM tbl_cardgrant WHERE cardid = :id", true},
        Statement{"WithThatSelects",
                  " with l AS (SELECT saleid FROM tbl_salevou) SELECT COUNT(*) FROM l", true},
        Statement{"WritingWordsOnlyInTextsNamesAndComments",
                  "SELECT 'UPDATE' AS t, \"insert\" -- DELETE\n/* DROP */ FROM x WHERE a = "
                  "'it''s INTO'",
                  true},
        Statement{"WordsThatOnlyContainAWritingWord", "SELECT updated, lock_no, intox FROM x",
                  true},
        Statement{"FunctionOfTheSameNameAsAColumn", "SELECT changes FROM tbl_log", true},
        Statement{"NumberStepSettingTheCommit",
                  "WITH quick AS (SELECT set_config('synchronous_commit', 'off', true) AS v) "
                  "UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = :f RETURNING basenum",
                  false},
        Statement{"WithThatDeletesAndInserts",
                  "WITH gone AS (DELETE FROM store_pending RETURNING *) INSERT INTO store_balance "
                  "SELECT * FROM gone",
                  false},
        Statement{"UpdateReturning", "UPDATE tbl_cardgrant SET surmoney = 1 RETURNING surmoney",
                  false},
        Statement{"SelectInto", "SELECT * INTO copy_of FROM tbl_card", false},
        Statement{"SelectForUpdate", "SELECT basenum FROM tbl_frontid FOR UPDATE", false},
        Statement{"SetConfig", "SELECT set_config('work_mem', '64MB', false)", false},
        Statement{"SequenceStep", "SELECT nextval ('tbl_consume_id_seq')", false},
        Statement{"SessionsLastIdentity",
                  "SELECT currval(pg_get_serial_sequence('tbl_consume', 'id'))", false},
        Statement{"SqliteLastRowid", "SELECT last_insert_rowid()", false},
        Statement{"AdvisoryLock", "SELECT pg_advisory_lock(42)", false},
        Statement{"EndsAServerProcess", "SELECT pg_terminate_backend(4242)", false},
        Statement{"Pragma", "PRAGMA table_info(tbl_card)", false}, Statement{"Empty", "  ", false}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
