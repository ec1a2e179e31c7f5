// Tests of the treatment record core: the registration's two rows and the write path of
// view_clearskin.
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "frontdesk/records/followups.h"
#include "frontdesk/records/records.h"
#include "support/core/test_env.h"
#include "support/typed_inputs.h"

using namespace records;
using testing_support::DbTest;

namespace {

// Runs registrations and view edits against the database of DbTest and judges them by what SQL
// reads back, not by what the calls report alone. A record is two rows under one number: the
// course row in tbl_empdraw, keyed by lsid, and the file row in tbl_clearskin, keyed by cardid.
// Tests start from reg(), change what they are about, call registerRecord or write through
// viewSet(), then count or read the rows. The failure tests also make a chosen statement fail and
// expect both rows to be as before.
class RecordRules : public DbTest {
protected:
    // A registration that is saved as it stands, so a test changes just the field it is about. A
    // test that saves more than one must pass different numbers, since a second D001 is answered
    // with NumberUsed.
    Registration reg(const QString& lsid = "D001") {
        Registration r;
        r.lsid = lsid;
        r.drawdate = QDate(2026, 12, 15);
        r.prokind = r.mrormf = QStringLiteral("美容");
        r.memno = "M001";
        r.memname = QStringLiteral("张三");
        r.memcode = "zs";
        r.serverid = "S1";
        r.servername = QStringLiteral("面部护理");
        r.servercode = "mbhl";
        r.servertime = "10";
        r.exectime = "0";
        r.zs = QStringLiteral("否");
        // Stored as ynvolid of the course row, while zs above comes back from the view as expr1.
        r.warn = kYes;
        // The keys are column names of tbl_clearskin; these values make up the file row.
        r.file = {{"skinkind", QStringLiteral("干性")}, {"symptom", QStringLiteral("缺水")}};
        return r;
    }
    // The text is pasted after FROM, so a caller may add a condition, as in "tbl_empdraw WHERE
    // lsid = 'D1'".
    int rows(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
    QVariant col(const QString& sql) { return db().scalar(sql); }

    // ADOQ_jfda's shape: the view, its writer, positioned on one record.
    std::unique_ptr<db::DataSet> viewSet(const QString& lsid) {
        auto ds = std::make_unique<db::DataSet>(db(), "ADOQ_jfda");
        // With the writer in place, edit() and remove() on the view's row end in the two tables
        // behind it.
        installViewWriter(*ds);
        ds->reopen("SELECT * FROM view_clearskin WHERE lsid = :l", {{"l", lsid}});
        return ds;
    }
};

TEST_F(RecordRules, RegistrationWritesBothRows) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    EXPECT_EQ(col("SELECT servertime FROM tbl_empdraw WHERE lsid = 'D001'").toInt(), 10);
    EXPECT_EQ(col("SELECT ynvolid FROM tbl_empdraw WHERE lsid = 'D001'").toString(), kYes);
    EXPECT_EQ(col("SELECT drawdate FROM tbl_empdraw WHERE lsid = 'D001'").toString(), "2026-12-15");
    EXPECT_EQ(col("SELECT symptom FROM tbl_clearskin WHERE cardid = 'D001'").toString(),
              QStringLiteral("缺水"));
    EXPECT_EQ(col("SELECT expr1 FROM view_clearskin WHERE lsid = 'D001'").toString(),
              QStringLiteral("否"));
}

TEST_F(RecordRules, FailureAtAnyStatementLeavesNeitherRow) {
    // The n-th statement fails, for every n until the registration goes through.
    for (int n = 1;; ++n) {
        db().failAfterStatements(n);
        try {
            registerRecord(db(), reg());
            // Here n is beyond the last statement of the registration, so the failure is still
            // pending and would strike the counts after the loop unless it is switched off.
            db().failAfterStatements(0);
            break;
        } catch (const db::DbError&) {
            db().failAfterStatements(0);
            // The empty tables also let the next round use D001 again; a row left behind would
            // turn it into NumberUsed.
            ASSERT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin"), 0) << "failure at " << n;
        }
        // Ends the test if the registration never goes through, where the loop would otherwise run
        // on forever.
        ASSERT_LT(n, 50);
    }
    EXPECT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin"), 2);
}

TEST_F(RecordRules, NumberUsedWritesNothingMore) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    Registration again = reg();
    // The other name shows which registration the surviving row belongs to.
    again.memname = QStringLiteral("李四");
    EXPECT_EQ(registerRecord(db(), again), RegisterVerdict::NumberUsed);
    EXPECT_EQ(registerMessage(RegisterVerdict::NumberUsed),
              QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(rows("tbl_empdraw"), 1);
    EXPECT_EQ(col("SELECT memname FROM tbl_empdraw").toString(), QStringLiteral("张三"));
}

TEST_F(RecordRules, NumberOfALeftoverFileRowIsRefusedWhole) {
    // A file row without a course row. Its number still counts as taken, and the course row must
    // not be written on its own.
    db().insert("tbl_clearskin", {{"cardid", "D001"}});
    EXPECT_EQ(registerRecord(db(), reg()), RegisterVerdict::NumberUsed);
    EXPECT_EQ(rows("tbl_empdraw"), 0);
}

TEST_F(RecordRules, OverlongNameIsTheDataLayersRefusal) {
    Registration r = reg();
    r.memname = QStringLiteral("欧阳司马上官"); // 12 bytes of GBK in a 10-byte column
    try {
        registerRecord(db(), r);
        FAIL() << "no refusal";
    } catch (const db::DbError& e) {
        // The number is free here, so the refusal must not look like a duplicate key.
        EXPECT_NE(e.kind(), db::DbError::Kind::Duplicate);
    }
    EXPECT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin"), 0);
}

// 美容师提成 of a registration, as the billing page reads its commissions:
// an amount of 0 or more with its four decimals, blank for 0; a slip or a
// sign refused, nothing written. 金额 of a hair-care entry: an amount in cents.
TEST_F(RecordRules, TypedAmountsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    const QString bad = registerMessage(RegisterVerdict::BadMoney);
    QMap<QString, Verdict> commission = typed_inputs::amountVerdicts(bad, {});
    // A commission left blank is accepted and stored as 0, the same as a typed zero.
    commission["empty"] = commission["blanks"] = commission["zero"] = {{}, "0"};
    commission["eleven_nines"] = {{}, "99999999999"};
    // The third decimal survives because commissions keep four; the entries below are read back
    // with two.
    commission["three_decimals"] = {{}, "12.345"};
    int n = 0;
    typed_inputs::walk(commission, [&](const QString& text, const Verdict&) {
        // Each text gets its own number, D1, D2 and so on, so an earlier saved one cannot make the
        // next NumberUsed.
        Registration r = reg(QStringLiteral("D%1").arg(++n));
        r.empno = "E1";
        r.empname = QStringLiteral("郭洁玲");
        r.drawmoney = text;
        const RegisterVerdict v = registerRecord(db(), r);
        if (v != RegisterVerdict::Saved) {
            EXPECT_EQ(rows("tbl_empdraw WHERE lsid = '" + r.lsid + "'"), 0);
            return Verdict{registerMessage(v)};
        }
        // Read from the column and not from r, so an amount rounded on its way to the table would
        // show.
        return Verdict{{},
                       shortestText(Money::fromVariant(col(
                           "SELECT drawmoney FROM tbl_empdraw WHERE lsid = '" + r.lsid + "'")))};
    });
    const QMap<QString, Verdict> money = typed_inputs::amountVerdicts(bad, bad);
    ASSERT_EQ(registerRecord(db(), reg("H1")), RegisterVerdict::Saved);
    typed_inputs::walk(money, [&](const QString& text, const Verdict&) {
        MfzEntry e;
        e.lsid = "H1";
        e.comdate = QDate(2026, 12, 15);
        e.comtime = QTime(10, 0);
        e.money = text;
        // Leaves the table to this entry alone: the count after a refusal must be 0, and the
        // SELECT below has no WHERE.
        db().exec("DELETE FROM tbl_mfz");
        if (addMfz(db(), e) == MfzVerdict::BadMoney) {
            EXPECT_EQ(rows("tbl_mfz"), 0);
            return Verdict{badEntryText()};
        }
        return Verdict{{}, Money::fromVariant(col("SELECT money FROM tbl_mfz")).toString(2)};
    });
}

// One pair of counts as typed, with the verdict expected. The name becomes part of the test's
// name, so it must be unique and hold just letters, digits and underscores.
struct CountCase {
    const char* name;
    const char* included;
    const char* executed;
    RegisterVerdict verdict;
};
class RegistrationCounts : public RecordRules, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RegistrationCounts, AreWholeNumbersWithExecutedNotAboveIncluded) {
    Registration r = reg();
    r.servertime = GetParam().included;
    r.exectime = GetParam().executed;
    EXPECT_EQ(registerRecord(db(), r), GetParam().verdict);
    EXPECT_EQ(rows("tbl_empdraw"), GetParam().verdict == RegisterVerdict::Saved ? 1 : 0);
    // A refusal must also have a text to show the user.
    if (GetParam().verdict != RegisterVerdict::Saved)
        EXPECT_FALSE(registerMessage(GetParam().verdict).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationCounts,
    ::testing::Values(CountCase{"all_used", "5", "5", RegisterVerdict::Saved},
                      CountCase{"none_included", "0", "0", RegisterVerdict::Saved},
                      CountCase{"blanks_around", " 8 ", " 2", RegisterVerdict::Saved},
                      CountCase{"executed_above", "5", "6", RegisterVerdict::ExecutedAboveIncluded},
                      CountCase{"negative", "5", "-1", RegisterVerdict::BadCount},
                      CountCase{"fraction", "5.5", "0", RegisterVerdict::BadCount},
                      CountCase{"empty", "", "0", RegisterVerdict::BadCount},
                      CountCase{"letters", "ten", "0", RegisterVerdict::BadCount}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordRules, ViewEditOfACourseColumnReachesTheCourseRow) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    auto ds = viewSet("D001");
    // expr1 is the view's name for zs, so the writer has to translate it; the other two keep their
    // names.
    ds->edit({{"ynvolid", QStringLiteral("否")}, {"drawdate", "2026-11-01"}, {"expr1", kYes}});
    EXPECT_EQ(col("SELECT ynvolid FROM tbl_empdraw").toString(), QStringLiteral("否"));
    EXPECT_EQ(col("SELECT drawdate FROM tbl_empdraw").toString(), "2026-11-01");
    EXPECT_EQ(col("SELECT zs FROM tbl_empdraw").toString(), kYes);
    // The open set shows the new value without the test reopening it.
    EXPECT_EQ(ds->text("ynvolid"), QStringLiteral("否"));
}

TEST_F(RecordRules, ViewEditOfASlotReachesTheFileRow) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    viewSet("D001")->edit({{"aaa", QStringLiteral("无")}, {"hhh", QStringLiteral("有")}});
    EXPECT_EQ(col("SELECT aaa FROM tbl_clearskin").toString(), QStringLiteral("无"));
    EXPECT_EQ(col("SELECT hhh FROM tbl_clearskin").toString(), QStringLiteral("有"));
    // Columns not named in the edit keep their values.
    EXPECT_EQ(col("SELECT symptom FROM tbl_clearskin").toString(), QStringLiteral("缺水"));
}

TEST_F(RecordRules, ViewEditOfASlotGivesARecordWithoutFileItsRow) {
    // Inserted directly, since registerRecord would write the file row too.
    db().insert("tbl_empdraw", {{"lsid", "D002"}, {"ynvolid", kYes}});
    auto ds = viewSet("D002");
    ASSERT_EQ(ds->rowCount(), 1); // the left join keeps it listed
    // There is no file row to update, so the edit has to create one with the record's lsid as its
    // cardid.
    ds->edit({{"aaa", QStringLiteral("无")}});
    EXPECT_EQ(col("SELECT aaa FROM tbl_clearskin WHERE cardid = 'D002'").toString(),
              QStringLiteral("无"));
}

TEST_F(RecordRules, ViewDeleteRemovesBothRows) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    db().insert("tbl_resultchange", {{"cardid", "D001"}, {"lctime", 1}});
    auto ds = viewSet("D001");
    ds->remove();
    EXPECT_EQ(rows("tbl_empdraw"), 0);
    EXPECT_EQ(rows("tbl_clearskin"), 0);
    EXPECT_EQ(rows("tbl_resultchange"), 1); // the visit log stays
    EXPECT_EQ(ds->rowCount(), 0);
}

TEST_F(RecordRules, FailedViewWritesChangeNothing) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    auto ds = viewSet("D001");
    for (int n = 1;; ++n) {
        db().failAfterStatements(n);
        try {
            // One column of each table, so a failure between the two writes would leave half an
            // edit if they were not undone together.
            ds->edit({{"ynvolid", QStringLiteral("否")}, {"aaa", "x"}});
            db().failAfterStatements(0);
            break;
        } catch (const db::DbError&) {
            db().failAfterStatements(0);
            ASSERT_EQ(col("SELECT ynvolid FROM tbl_empdraw").toString(), kYes);
            // reg() sets no aaa, so empty means unchanged.
            ASSERT_TRUE(col("SELECT aaa FROM tbl_clearskin").toString().isEmpty());
        }
        ASSERT_LT(n, 50);
    }
    for (int n = 1;; ++n) {
        db().failAfterStatements(n);
        try {
            ds->remove();
            db().failAfterStatements(0);
            break;
        } catch (const db::DbError&) {
            db().failAfterStatements(0);
            ASSERT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin"), 2);
            // The set must go on listing the record after a failed delete; the next round removes
            // it through the same set.
            ASSERT_EQ(ds->rowCount(), 1);
        }
        ASSERT_LT(n, 50);
    }
    EXPECT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin"), 0);
}

TEST_F(RecordRules, ViewWritesOfAGoneRecordOrAForeignColumnAreRefused) {
    ASSERT_EQ(registerRecord(db(), reg()), RegisterVerdict::Saved);
    auto ds = viewSet("D001");
    // lsid ties the two rows together and cannot be changed through the view.
    EXPECT_THROW(ds->edit({{"lsid", "D009"}}), db::DbError);
    // Only the course row goes, behind the back of the set, which still holds the record.
    db().exec("DELETE FROM tbl_empdraw");
    // aaa belongs to the file row, which still exists, yet the edit is refused because the course
    // row is gone.
    EXPECT_THROW(ds->edit({{"aaa", "x"}}), db::DbError);
    EXPECT_THROW(ds->remove(), db::DbError);
    EXPECT_EQ(rows("tbl_clearskin"), 1);
}

} // namespace
