// Tests of the record dialogs' writes: the edit save and its rename check, the slimming
// modify upsert, after-slimming values, follow-ups, queries and photo replacement.
#include <atomic>
#include <functional>
#include <thread>

#include "common/base/money.h"

#include "common/base/flag_words.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/records/followups.h"
#include "frontdesk/records/record_edits.h"
#include "frontdesk/records/record_queries.h"
#include "frontdesk/records/record_slots.h"
#include "frontdesk/records/records.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using namespace records;
using testing_support::DbTest;

namespace {

// Runs the record-dialog writes and query builders against a test database and compares verdicts,
// rows and counters with what they should leave behind. The usual path is to register a record,
// snapshot its view row together with the course figures, change the snapshot or the database
// behind it, save, and then read the row again. Later fixtures build on this one for visits,
// slimming records, follow-ups and history rows. Rollback is checked by arming a failing statement
// at growing positions until a run gets through; races are checked with a second connection in its
// own thread, ordered by transactions held open here.
class RecordEdits : public DbTest {
protected:
    // A failed ASSERT here returns from this helper, not from the calling test, which goes on
    // without the record. The date must be in yyyy-MM-dd form.
    void add(const QString& lsid, const QString& kind, const QString& memcode = "zs",
             const QString& date = "2026-12-15", const QString& zs = kNo) {
        Registration r;
        r.lsid = lsid;
        r.drawdate = QDate::fromString(date, "yyyy-MM-dd");
        r.prokind = r.mrormf = kind;
        r.memno = "M001";
        r.memname = QStringLiteral("张三");
        r.memcode = memcode;
        r.serverid = "S1";
        r.servername = QStringLiteral("护理");
        r.servercode = "hl";
        r.servertime = "10";
        r.exectime = "0";
        r.zs = zs;
        r.warn = kYes;
        // The numbering gives each column a different text, so a save that swaps two columns
        // shows: skinkind holds v0, reason v3, showitem v8 and iii v12.
        int i = 0;
        for (const QString& c : {"skinkind", "checkplace", "comdiag", "reason", "ccc", "withway",
                                 "symptom", "fff", "showitem", "tjgoods", "aaa", "bbb", "iii"})
            r.file.insert(c, QStringLiteral("v%1").arg(i++));
        ASSERT_EQ(registerRecord(db(), r), RegisterVerdict::Saved);
    }
    // An unknown number gives an empty map, which the tests use as the sign that no record stands
    // under it.
    QVariantMap row(const QString& lsid) {
        const auto rows =
            db().select("SELECT * FROM view_clearskin WHERE lsid = :l", {{"l", lsid}});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
    // The edit as a window opened on the record fills it.
    RecordEdit editOf(const QString& lsid, const QString& kind) {
        // The values come from one read of the row, so an edit taken before some other write is
        // stale on purpose.
        const QVariantMap r = row(lsid);
        RecordEdit e;
        // Starts as the record's present number. The save gets the old number as a separate
        // argument, so a test renames by changing just this field.
        e.lsid = lsid;
        // The first ten characters are the date part, whatever time follows. A NULL date gives an
        // empty text and so an invalid QDate.
        e.drawdate = QDate::fromString(r.value("drawdate").toString().left(10), "yyyy-MM-dd");
        e.memname = r.value("memname").toString();
        e.serverid = r.value("serverid").toString();
        e.servername = r.value("servername").toString();
        e.servertime = r.value("servertime").toString();
        e.exectime = r.value("exectime").toString();
        e.zs = r.value("zs").toString();
        e.empno = r.value("empno").toString();
        e.empname = r.value("empname").toString();
        e.drawmoney = r.value("drawmoney").toString();
        for (const Slot& s : editSlots(kind))
            e.slotValues.insert(s.column, r.value(s.column).toString());
        // These are the figures the save compares with the course row. A write to them after this
        // point makes the save answer Changed until they are read again.
        e.read = readCourseFigures(db(), lsid);
        return e;
    }
    // The table name is joined into the SQL text, so pass a literal name.
    int rows(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

// Work of a second workstation on a connection of its own, in a thread: the
// constructor returns once the work waits for a lock that this connection
// holds (PostgreSQL) or has ended. SQLite lets one writer in at a time, so
// there the work has at least started.
class OtherDesk {
public:
    OtherDesk(db::Db& here, const QString& dir, std::function<void(db::Db&)> work)
        : thread_([this, dir, work = std::move(work)] {
              // The connection is built, opened and used inside the new thread, so this desk
              // shares no connection with the test's own.
              db::Db other("workstation2", testing_support::testSettings(dir), dir);
              try {
                  // Turning a failed open into a DbError sends it through the same catch as a
                  // failed statement, so finish() reports both.
                  if (!other.open())
                      throw db::DbError(other.lastOpenError());
                  // Set after the open and before the work, so the constructor does not go on
                  // while the other desk is still connecting.
                  started_ = true;
                  work(other);
              } catch (const db::DbError& e) {
                  // A plain string is enough, because it is read after the join. Other exception
                  // types are not caught here and would end the process from inside the thread.
                  error_ = e.message().toStdString();
              }
              // Set after a failure as well; otherwise a failed open would leave the constructor
              // spinning for ever.
              done_ = true;
          }) {
        // Waiting on done_ too covers work that fails before it starts, or is over before this
        // thread looks.
        while (!started_ && !done_)
            std::this_thread::yield();
        // PostgreSQL reports a session blocked on a lock in pg_stat_activity, so polling it shows
        // when the work has reached the held row. The done_ test ends the loop when the work never
        // had to wait.
        if (here.engine() == db::Engine::PostgreSQL)
            while (!done_ && here.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                         "current_database() AND wait_event_type = 'Lock'")
                                     .toInt() == 0)
                std::this_thread::yield();
    }
    // Joins when a test leaves before finish(), since destroying a std::thread that is still
    // joinable terminates the program.
    ~OtherDesk() {
        if (thread_.joinable())
            thread_.join();
    }
    // What went wrong there, once it has ended.
    std::string finish() {
        // Commit the transaction that holds the lock first, or this join waits for a thread that
        // waits for that lock. Call it once, as a second join on the same thread throws.
        thread_.join();
        return error_;
    }

private:
    // Atomic because the new thread sets them while the constructor polls them.
    std::atomic<bool> started_{false}, done_{false};
    std::string error_;
    // Must stay the last member. Members are initialised in declaration order and the thread
    // starts running at once, so the flags and the error text have to exist before it.
    std::thread thread_;
};

// History rows whose number no record has.
int strandedHistory(db::Db& db) {
    // Adds up one count per history table. The record number sits in cardid, except in tbl_mfz,
    // where it is lsid, and in tbl_salevoumx, where it is lcid. A bill line with 无 in lcid names
    // no course and is left out. One visit and one bill line under a number without a record give
    // 2.
    return db
        .scalar("SELECT (SELECT COUNT(*) FROM tbl_resultchange r WHERE NOT EXISTS (SELECT 1 "
                "FROM tbl_empdraw d WHERE d.lsid = r.cardid)) + (SELECT COUNT(*) FROM "
                "tbl_mfz m WHERE NOT EXISTS (SELECT 1 FROM tbl_empdraw d WHERE d.lsid = "
                "m.lsid)) + (SELECT COUNT(*) FROM tbl_follow f WHERE NOT EXISTS (SELECT 1 FROM "
                "tbl_empdraw d WHERE d.lsid = f.cardid)) + (SELECT COUNT(*) FROM tbl_salevoumx "
                "l WHERE l.lcid <> '无' AND NOT EXISTS (SELECT 1 FROM tbl_empdraw d WHERE "
                "d.lsid = l.lcid)) + (SELECT COUNT(*) FROM tbl_jfhq j WHERE NOT EXISTS "
                "(SELECT 1 FROM tbl_empdraw d WHERE d.lsid = j.cardid))")
        .toInt();
}

// Each kind's ten slotValues: an unchanged save keeps every column of the view.
TEST_F(RecordEdits, UnchangedSaveKeepsEveryColumnForEachKind) {
    // Numbers the records D-1, D-2 and D-3, so the three kinds stand side by side in the same
    // tables.
    int n = 0;
    // The second value is zs, varied so that yes, no and an empty text each have to survive the
    // save.
    const std::pair<QString, QString> kinds[] = {{kSkin, kYes}, {kHair, kNo}, {kPhoton, ""}};
    for (const auto& [kind, gift] : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const QString lsid = "D-" + QString::number(++n);
        add(lsid, kind, "zs", "2026-12-15", gift);
        QVariantMap before = row(lsid);
        ASSERT_EQ(saveRecordEdit(db(), lsid, editOf(lsid, kind)), EditVerdict::Saved);
        QVariantMap after = row(lsid);
        // An empty commission is stored as 0.
        EXPECT_EQ(Money::fromVariant(after.take("drawmoney")), Money());
        // The take above has already dropped the column from after. Dropping it here as well lets
        // the two whole maps be compared, so any other column that moved fails the test.
        before.remove("drawmoney");
        EXPECT_EQ(after, before);
    }
}

// Each figure the till or the course window changes, changed after the
// edit read it: the whole save is refused. NULLs compare as NULLs.
TEST_F(RecordEdits, ACourseFigureChangedMeanwhileRefusesTheSave) {
    // None of these has a WHERE clause; they rely on C1 being the sole course row when they run.
    const char* changes[] = {
        "UPDATE tbl_empdraw SET servertime = 11",
        "UPDATE tbl_empdraw SET exectime = 1",
        "UPDATE tbl_empdraw SET empno = 'E9'",
        "UPDATE tbl_empdraw SET empname = 'x'",
        "UPDATE tbl_empdraw SET drawmoney = 5",
        "UPDATE tbl_empdraw SET empno = NULL, empname = NULL, drawmoney = NULL",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        // Both tables are emptied so that C1 can be registered afresh, with the starting figures,
        // for the next change.
        db().exec("DELETE FROM tbl_empdraw");
        db().exec("DELETE FROM tbl_clearskin");
        add("C1", kSkin);
        // Starting values that differ from what the changes write: drawmoney goes from 2.5 to 5
        // and empno from E1 to E9. Being set, they also make the change to NULL a real one.
        db().exec("UPDATE tbl_empdraw SET empno = 'E1', empname = 'a', drawmoney = 2.5");
        RecordEdit e = editOf("C1", kSkin);
        // An ordinary field is altered too, so a save that wrote part of the edit before refusing
        // would show in the row comparison.
        e.memname = QStringLiteral("李四");
        db().exec(change);
        // Taken after the other desk's change, so the comparison proves that the refused save left
        // that change standing.
        const QVariantMap before = row("C1");
        EXPECT_EQ(saveRecordEdit(db(), "C1", e), EditVerdict::Changed);
        EXPECT_EQ(row("C1"), before);
        // Read again, the same edit saves.
        e.read = readCourseFigures(db(), "C1");
        // Just the figures were read again. The edit's own fields are still those of the first
        // read, so the verdict hangs on e.read and not on them.
        EXPECT_EQ(saveRecordEdit(db(), "C1", e), EditVerdict::Saved);
    }
    EXPECT_EQ(editMessage(EditVerdict::Changed),
              QStringLiteral("此疗程在操作过程中已被非法修改,请核对!"));
    // A second save checks against what the first one wrote.
    RecordEdit e = editOf("C1", kSkin);
    // An empty commission is stored as 0, so the figures kept for the next save must agree with
    // the stored form and not with the typed text.
    e.drawmoney = "";
    ASSERT_EQ(saveRecordEdit(db(), "C1", e), EditVerdict::Saved);
    // Taken from the edit, without going back to the database. If they differed from what the save
    // stored, the next save would answer Changed.
    e.read = writtenFigures(e);
    EXPECT_EQ(saveRecordEdit(db(), "C1", e), EditVerdict::Saved);
    // The file row in tbl_clearskin stays. The course row alone decides whether the record still
    // exists.
    db().exec("DELETE FROM tbl_empdraw");
    EXPECT_EQ(saveRecordEdit(db(), "C1", e), EditVerdict::Gone);
}

// A record number as long as the course row takes: registered, then a slot
// edited under it.
TEST_F(RecordEdits, ANumberOfUpToFortyBytesRegistersAndTakesASlotEdit) {
    // 40 is the longest number tried. The digit 7 takes one byte, so the length in characters is
    // also the length in bytes.
    for (const int bytes : {21, 40}) {
        SCOPED_TRACE(bytes);
        const QString lsid(bytes, QLatin1Char('7'));
        add(lsid, kSkin);
        RecordEdit e = editOf(lsid, kSkin);
        // Editing a slot makes the save write file data under the long number, which an untouched
        // edit would not show.
        e.slotValues.insert("skinkind", QStringLiteral("干性"));
        ASSERT_EQ(saveRecordEdit(db(), lsid, e), EditVerdict::Saved);
        EXPECT_EQ(row(lsid).value("skinkind").toString(), QStringLiteral("干性"));
    }
}

// A record without a first-visit date is saved without one.
TEST_F(RecordEdits, AnEmptyDateStaysEmpty) {
    add("E1", kSkin);
    db().exec("UPDATE tbl_empdraw SET drawdate = NULL");
    RecordEdit e = editOf("E1", kSkin);
    // Confirms that the window's snapshot really carries no date, so the save below has an invalid
    // QDate to store.
    EXPECT_FALSE(e.drawdate.isValid());
    ASSERT_EQ(saveRecordEdit(db(), "E1", e), EditVerdict::Saved);
    // A default date written in place of the invalid one would appear here as text.
    EXPECT_EQ(row("E1").value("drawdate").toString(), "");
}

// The two slots sit at index 3 and index 8 of the hair list and must write to different columns.
// showitem was registered as v8 and reason as v3, so a save that crossed them would put 抗拒 in
// reason or leave showitem at v8.
TEST_F(RecordEdits, HairSlotsKeepSkinHardnessApartFromPermResistance) {
    add("H1", kHair);
    RecordEdit e = editOf("H1", kHair);
    EXPECT_EQ(editSlots(kHair)[3].column, "showitem");
    EXPECT_EQ(editSlots(kHair)[8].caption, QStringLiteral("皮肤硬度"));
    e.slotValues.insert("showitem", QStringLiteral("抗拒"));
    ASSERT_EQ(saveRecordEdit(db(), "H1", e), EditVerdict::Saved);
    EXPECT_EQ(row("H1").value("showitem").toString(), QStringLiteral("抗拒"));
    EXPECT_EQ(row("H1").value("reason").toString(), "v3"); // 皮肤硬度 as registered
}

// Walks one record through the rename outcomes in turn: a free number, a taken number, then a
// number that history rows hold in place. The record goes from A1 to A9 and stays there, because
// the later renames are refused.
TEST_F(RecordEdits, RenameTable) {
    add("A1", kSkin);
    add("A2", kSkin);
    // A free rename, then a second save under the new number.
    RecordEdit e = editOf("A1", kSkin);
    // The target number goes into the edit, while the save call still names A1 as the record to
    // change.
    e.lsid = "A9";
    ASSERT_EQ(saveRecordEdit(db(), "A1", e), EditVerdict::Saved);
    // The old number must be vacant afterwards: a rename moves the record and leaves no copy
    // behind.
    EXPECT_TRUE(row("A1").isEmpty());
    // cardid has to follow lsid, or the file data would stay behind under the old number.
    EXPECT_EQ(row("A9").value("cardid").toString(), "A9");
    e.read = writtenFigures(e); // as the window keeps them between saves
    e.memname = QStringLiteral("李四");
    ASSERT_EQ(saveRecordEdit(db(), "A9", e), EditVerdict::Saved);
    EXPECT_EQ(row("A9").value("memname").toString(), QStringLiteral("李四"));
    // To a taken number: nothing changes.
    e.lsid = "A2";
    // The refusal has to leave both sides alone: A9 keeps the name from its last save and A2 keeps
    // the one it was registered with.
    EXPECT_EQ(saveRecordEdit(db(), "A9", e), EditVerdict::NumberUsed);
    EXPECT_EQ(row("A9").value("memname").toString(), QStringLiteral("李四"));
    EXPECT_EQ(row("A2").value("memname").toString(), QStringLiteral("张三"));

    // One way for history to point at a record: what labels the trace, sql puts a single row under
    // A9.
    struct Ref {
        const char* what;
        const char* sql;
    };
    // One row in one table at a time, so a table left out of the rename check fails under its own
    // label instead of being hidden by another.
    const Ref refs[] = {
        {"visit", "INSERT INTO tbl_resultchange (lsid, cardid, lctime) VALUES ('L1', 'A9', 1)"},
        {"hair follow-up", "INSERT INTO tbl_mfz (lsid) VALUES ('A9')"},
        {"slimming follow-up", "INSERT INTO tbl_follow (lsid, cardid) VALUES ('gz1', 'A9')"},
        {"bill line", "INSERT INTO tbl_salevoumx (saleid, lsid, lcid) VALUES ('K1', 'L1', 'A9')"},
        {"after-slimming values", "INSERT INTO tbl_jfhq (cardid, jfhtz) VALUES ('A9', '55')"}};
    for (const Ref& r : refs) {
        SCOPED_TRACE(r.what);
        db().exec(r.sql);
        e.lsid = "A8";
        // A9 is the number being given up. Moving away from it would leave the history row
        // pointing at nothing, so the rename is refused.
        EXPECT_EQ(saveRecordEdit(db(), "A9", e), EditVerdict::NumberReferenced);
        EXPECT_FALSE(row("A9").isEmpty());
        EXPECT_TRUE(row("A8").isEmpty());
        // The same number still saves.
        e.lsid = "A9";
        // With the number unchanged nothing can be stranded, so history does not stand in the way
        // of an ordinary save.
        EXPECT_EQ(saveRecordEdit(db(), "A9", e), EditVerdict::Saved);
        // Empties the five tables so that the next pass starts with just its own reference.
        for (const char* t :
             {"tbl_resultchange", "tbl_mfz", "tbl_follow", "tbl_salevoumx", "tbl_jfhq"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(t));
    }
}

// A deleted record leaves its visits, follow-ups and bill lines: a new
// record and a rename may not take that number, while a number a record
// holds is still a duplicate.
TEST_F(RecordEdits, ANumberADeletedRecordsHistoryCarriesIsRefused) {
    // The same five kinds of history row, this time under X1, which no record holds at any point
    // in the test.
    const char* refs[] = {
        "INSERT INTO tbl_resultchange (lsid, cardid, lctime) VALUES ('L1', 'X1', 1)",
        "INSERT INTO tbl_mfz (lsid) VALUES ('X1')",
        "INSERT INTO tbl_follow (lsid, cardid) VALUES ('gz1', 'X1')",
        "INSERT INTO tbl_salevoumx (saleid, lsid, lcid) VALUES ('K1', 'L1', 'X1')",
        "INSERT INTO tbl_jfhq (cardid, jfhtz) VALUES ('X1', '55')"};
    // The record that tries to take X1. The renames are refused, so it is still B1 in each pass.
    add("B1", kSkin);
    for (const char* ref : refs) {
        SCOPED_TRACE(ref);
        db().exec(ref);
        Registration r;
        r.lsid = "X1";
        r.prokind = r.mrormf = kHair;
        r.servertime = "1";
        r.exectime = "0";
        // Taking the number would hand the new record someone else's visits or bills, so
        // registration refuses although no record holds X1.
        EXPECT_EQ(registerRecord(db(), r), RegisterVerdict::NumberReferenced);
        EXPECT_TRUE(row("X1").isEmpty());
        RecordEdit e = editOf("B1", kSkin);
        e.lsid = "X1";
        // TargetReferenced means that the wanted number carries history, while NumberReferenced in
        // RenameTable means that the number being left does.
        EXPECT_EQ(saveRecordEdit(db(), "B1", e), EditVerdict::TargetReferenced);
        EXPECT_FALSE(row("B1").isEmpty());
        EXPECT_TRUE(row("X1").isEmpty());
        for (const char* t :
             {"tbl_resultchange", "tbl_mfz", "tbl_follow", "tbl_salevoumx", "tbl_jfhq"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(t));
    }
    EXPECT_EQ(registerMessage(RegisterVerdict::NumberReferenced),
              QStringLiteral("此档案编号已有计次、跟踪或开单记录,请重新输入!"));
    // Registering and renaming refuse for the same reason, so the two dialogs must show the same
    // text.
    EXPECT_EQ(editMessage(EditVerdict::TargetReferenced),
              registerMessage(RegisterVerdict::NumberReferenced));
    // A held number with history is a duplicate.
    db().exec(refs[0]);
    // Moves the visit to B1, so that number is now both held and referenced. The answer must be
    // NumberUsed, which shows that the duplicate check comes before the history check.
    db().exec("UPDATE tbl_resultchange SET cardid = 'B1'");
    Registration r;
    r.lsid = "B1";
    r.servertime = "1";
    r.exectime = "0";
    EXPECT_EQ(registerRecord(db(), r), RegisterVerdict::NumberUsed);
}

// A visit saved at the till while the record is renamed, in the order the
// visit save writes: its bill, line and visit rows, then the checked count
// of the course row. Either the visit holds the course row when the rename
// comes, and the rename waits for it and then refuses, or the rename comes
// first, and the visit's count finds no course and the visit writes nothing.
// No visit is left under a number no record has.
class RenameDuringAVisit : public RecordEdits {
protected:
    // A till request for one visit on course A1, with fixed numbers so that the rows it writes are
    // known.
    billing::VisitRequest visit() {
        billing::VisitRequest r;
        r.saleid = "BK1";
        r.lsid = "BL1";
        r.course = "A1";
        // The executed count the till saw. It matches the 0 that add registers, so the visit is
        // accepted as long as the course has not moved.
        r.handedExectime = 0;
        r.memno = "M001";
        r.memname = QStringLiteral("张三");
        r.serverid = "S1";
        r.servername = QStringLiteral("护理");
        r.lctime = "1";
        r.mrsno = "E1";
        r.mrsname = QStringLiteral("李美");
        r.operno = "9999";
        r.today = QDate(2026, 12, 15);
        return r;
    }
    // Reads the course figures when called, so call it before the visit is saved if the rename is
    // to be stale.
    RecordEdit renamed() {
        RecordEdit e = editOf("A1", kSkin);
        e.lsid = "A7";
        return e;
    }
    // Gives 0 both for a course without visits and for a number with no course row; on its own a 0
    // does not prove that the record is there.
    int exectime(const QString& lsid) {
        return db()
            .scalar("SELECT exectime FROM tbl_empdraw WHERE lsid = :l", {{"l", lsid}})
            .toInt();
    }
};

TEST_F(RenameDuringAVisit, TheVisitHoldingTheCourseMakesTheRenameWaitAndRefuse) {
    add("A1", kSkin);
    const RecordEdit e = renamed();
    // Starts as a verdict the test does not expect, so work that never ran cannot pass. The other
    // thread writes it, and it is read after finish() has joined.
    EditVerdict v = EditVerdict::Saved;
    {
        // The outer transaction keeps the visit's locks after saveVisit has returned, which is
        // what the rename has to run into.
        db::Transaction till(db());
        ASSERT_EQ(billing::saveVisit(db(), visit()), billing::VisitVerdict::Saved);
        OtherDesk rename(db(), programDir(),
                         [&](db::Db& other) { v = saveRecordEdit(other, "A1", e); });
        // Lets the waiting rename go on. It must come before finish(), which blocks until the
        // rename has ended.
        till.commit();
        EXPECT_EQ(rename.finish(), "");
    }
    // The rename was opened before the visit counted: the count it read no longer holds.
    EXPECT_EQ(v, EditVerdict::Changed);
    // The visit raised the count from 0 to 1, and the record is still under A1.
    EXPECT_EQ(exectime("A1"), 1);
    EXPECT_EQ(strandedHistory(db()), 0);
}

TEST_F(RenameDuringAVisit, ARenameBetweenTheVisitsRowsAndItsCountLeavesNoVisit) {
    add("A1", kSkin);
    const RecordEdit e = renamed();
    billing::VisitVerdict visited = billing::VisitVerdict::Saved;
    // The case between the visit's rows and its count needs two writers at once, so it can be
    // staged on PostgreSQL alone; SQLite gets the nearest order it allows.
    if (db().engine() == db::Engine::PostgreSQL) {
        // The visit is held after its visit row, at its commission row.
        auto holder = secondConnection("holder");
        auto hold = std::make_unique<db::Transaction>(*holder);
        // SHARE mode lets others read the table but conflicts with the lock an INSERT needs, so
        // the visit stops at its commission row with its earlier rows written and uncommitted.
        holder->exec("LOCK TABLE tbl_saleemployee IN SHARE MODE");
        OtherDesk till(db(), programDir(),
                       [&](db::Db& other) { visited = billing::saveVisit(other, visit()); });
        // The visit's uncommitted rows cannot be seen from this connection, so the history check
        // finds nothing and the rename goes through.
        EXPECT_EQ(saveRecordEdit(db(), "A1", e), EditVerdict::Saved);
        // Releases the commission table. The visit resumes, tries to count on A1 and finds the
        // course gone.
        hold->commit();
        EXPECT_EQ(till.finish(), "");
    } else {
        // One writer at a time: the rename before the whole visit.
        EXPECT_EQ(saveRecordEdit(db(), "A1", e), EditVerdict::Saved);
        visited = billing::saveVisit(db(), visit());
    }
    // The count step decides the verdict: A1 has no course row any more, so the visit has nothing
    // to count on.
    EXPECT_EQ(visited, billing::VisitVerdict::CourseChanged);
    EXPECT_EQ(exectime("A7"), 0);
    // The bill, line and visit rows were written before the failed count, so zero rows here means
    // that they were rolled back with it.
    EXPECT_EQ(rows("tbl_resultchange") + rows("tbl_salevoumx") + rows("tbl_salevou"), 0);
    EXPECT_EQ(strandedHistory(db()), 0);
}

TEST_F(RecordEdits, FailureAtAnyStatementWritesNothing) {
    add("F1", kSkin);
    const QVariantMap before = row("F1");
    RecordEdit e = editOf("F1", kSkin);
    // A rename together with a slot change makes the save touch as much as it can, giving more
    // statements at which a failure may strike.
    e.lsid = "F2";
    e.slotValues.insert("skinkind", QStringLiteral("新"));
    // Each pass lets the failure strike later. The first pass that does not throw has saved for
    // real and ends the loop; 29 tries are the limit.
    for (int n = 1; n < 30; ++n) {
        db().failAfterStatements(n);
        bool threw = false;
        try {
            saveRecordEdit(db(), "F1", e);
        } catch (const db::DbError&) {
            threw = true;
        }
        // Disarms the failure before the checks below, whose own reads would otherwise run into
        // it.
        db().failAfterStatements(0);
        if (!threw)
            break;
        ASSERT_EQ(row("F1"), before) << "failure at " << n;
        ASSERT_TRUE(row("F2").isEmpty());
    }
    // Holds only if some pass got through. If the limit had been too low, F2 would not exist and
    // this would fail.
    EXPECT_EQ(row("F2").value("skinkind").toString(), QStringLiteral("新"));
}

class SlimModifyTest : public RecordEdits {
protected:
    // The counterpart of editOf for the slimming window. It carries more of the course row and
    // takes its slots from slimInputs. The save gets no separate old number, so this path does not
    // rename.
    SlimModify modifyOf(const QString& lsid) {
        const QVariantMap r = row(lsid);
        SlimModify m;
        m.lsid = lsid;
        m.drawdate = QDate::fromString(r.value("drawdate").toString().left(10), "yyyy-MM-dd");
        m.memname = r.value("memname").toString();
        m.memno = r.value("memno").toString();
        m.serverid = r.value("serverid").toString();
        m.servername = r.value("servername").toString();
        m.servercode = r.value("servercode").toString();
        m.servertime = r.value("servertime").toString();
        m.exectime = r.value("exectime").toString();
        m.zs = r.value("zs").toString();
        m.warn = r.value("warn").toString();
        for (const SlimInput& i : slimInputs())
            m.slotValues.insert(i.column, r.value(i.column).toString());
        m.read = readCourseFigures(db(), lsid);
        return m;
    }
};

TEST_F(SlimModifyTest, OnlyTypedValuesChangeAndAStoppedRecordStaysStopped) {
    EXPECT_EQ(slimInputs().size(), 29);
    add("S1", kSlim);
    // Sets the flag directly, so the test can see whether a save quietly switches the record back
    // on.
    db().exec("UPDATE tbl_empdraw SET ynvolid = :n WHERE lsid = 'S1'", {{"n", kNo}});
    QVariantMap before = row("S1");
    SlimModify m = modifyOf("S1");
    // The one value that differs from the snapshot, so it is the one column allowed to change.
    m.slotValues.insert("llitem", "60");
    ASSERT_EQ(saveSlimModify(db(), m), ModifyVerdict::Saved);
    QVariantMap after = row("S1");
    // take checks the new value and drops the column in one step; with the same column removed
    // from before, the rest must match exactly.
    EXPECT_EQ(after.take("llitem").toString(), "60");
    before.remove("llitem");
    // Slots the window never shows (kkk, lll, ssje) are left alone too.
    EXPECT_EQ(after, before);
    EXPECT_EQ(row("S1").value("ynvolid").toString(), kNo);
}

TEST_F(SlimModifyTest, AMissingFileIsMadeButADeletedCourseIsNot) {
    add("S2", kSlim);
    // Removes the file row and leaves the course row, so the save has to insert where it would
    // normally update.
    db().exec("DELETE FROM tbl_clearskin WHERE cardid = 'S2'");
    SlimModify m = modifyOf("S2");
    m.slotValues.insert("aaa", QStringLiteral("良好"));
    ASSERT_EQ(saveSlimModify(db(), m), ModifyVerdict::Saved);
    EXPECT_EQ(row("S2").value("aaa").toString(), QStringLiteral("良好"));
    // Another workstation deleted the record meanwhile: nothing comes back.
    db().exec("DELETE FROM tbl_empdraw WHERE lsid = 'S2'");
    db().exec("DELETE FROM tbl_clearskin WHERE cardid = 'S2'");
    // The same request that made a file row a moment ago must not make one now. With the course
    // gone, the save has to stop before its insert.
    EXPECT_EQ(saveSlimModify(db(), m), ModifyVerdict::Gone);
    EXPECT_EQ(modifyMessage(ModifyVerdict::Gone), db::rowGoneText());
    // A file row written ahead of the course check would be left over here without a course.
    EXPECT_EQ(rows("tbl_clearskin"), 0);
    EXPECT_EQ(rows("tbl_empdraw"), 0);
}

TEST_F(SlimModifyTest, CountsAreCheckedAndExecutedAboveIncludedRefused) {
    add("S5", kSlim);
    SlimModify m = modifyOf("S5");
    // Four executed out of three included is refused on the request's own values; the course
    // figures it was read with are still current.
    m.servertime = "3";
    m.exectime = "4";
    EXPECT_EQ(saveSlimModify(db(), m), ModifyVerdict::ExecutedAboveIncluded);
    EXPECT_EQ(modifyMessage(ModifyVerdict::ExecutedAboveIncluded),
              QStringLiteral("执行次数不能大于包含次数,请核对!"));
    // A fresh snapshot drops the refused counts, so the next refusal can come only from the change
    // made behind it.
    m = modifyOf("S5");
    db().exec("UPDATE tbl_empdraw SET exectime = exectime + 1 WHERE lsid = 'S5'");
    m.slotValues.insert("aaa", QStringLiteral("新"));
    EXPECT_EQ(saveSlimModify(db(), m), ModifyVerdict::Changed);
    // The count stays at the other desk's 1. Writing the snapshot's 0 over it would lose a visit.
    EXPECT_EQ(row("S5").value("exectime").toInt(), 1);
    EXPECT_NE(row("S5").value("aaa").toString(), QStringLiteral("新"));
}

TEST_F(SlimModifyTest, FailureAtAnyStatementWritesNothing) {
    add("S3", kSlim);
    const QVariantMap before = row("S3");
    SlimModify m = modifyOf("S3");
    // Together with the name below, this alters both file data and course data, so a save that
    // kept one half would differ from before.
    m.slotValues.insert("aaa", QStringLiteral("新"));
    m.memname = QStringLiteral("李四");
    for (int n = 1; n < 30; ++n) {
        db().failAfterStatements(n);
        bool threw = false;
        try {
            saveSlimModify(db(), m);
        } catch (const db::DbError&) {
            threw = true;
        }
        db().failAfterStatements(0);
        if (!threw)
            break;
        // Compares the whole view row, so a half-finished save shows whichever column it reached.
        ASSERT_EQ(row("S3"), before) << "failure at " << n;
    }
    EXPECT_EQ(row("S3").value("memname").toString(), QStringLiteral("李四"));
}

TEST_F(SlimModifyTest, AfterSlimmingValuesLiveApartAndGoWithTheRecord) {
    add("S4", kSlim);
    const QVariantMap basics = row("S4");
    // Having no values yet gives an empty map, not an error.
    EXPECT_TRUE(loadAfterSlim(db(), "S4").isEmpty());
    saveAfterSlim(db(), "S4", {{"jfhtz", "55"}, {"jfhxy", "120/80"}});
    // The second save replaces the whole set. jfhtz is trimmed from " 54 " to 54, and jfhxy, which
    // is not in this map, ends up empty instead of keeping 120/80.
    saveAfterSlim(db(), "S4", {{"jfhtz", " 54 "}});
    EXPECT_EQ(loadAfterSlim(db(), "S4").value("jfhtz").toString(), "54");
    EXPECT_EQ(loadAfterSlim(db(), "S4").value("jfhxy").toString(), "");
    // Saving twice keeps one row per record, so the second save must find the first one's row.
    EXPECT_EQ(rows("tbl_jfhq"), 1);
    EXPECT_EQ(row("S4"), basics); // aaa..hhh keep the basic information
    // Unlike visits and follow-ups, these values are deleted along with the record, so they do not
    // block its number afterwards.
    removeViewRow(db(), row("S4"));
    EXPECT_EQ(rows("tbl_jfhq"), 0);
}

TEST_F(RecordEdits, RecordQueriesPerKind) {
    // K1, K3 and K4 share code and date and differ just in kind, so a query that ignored the kind
    // would return too much.
    add("K1", kSkin, "abc", "2026-01-05");
    add("K2", kSkin, "abd", "2026-02-01");
    add("K3", kHair, "abc", "2026-01-05");
    add("K4", kPhoton, "abc", "2026-01-05");
    // One row of the table below: the query's inputs and the record numbers expected in order.
    struct Case {
        const char* name;
        QString kind;
        QDate from, to;
        QList<Filter> filters;
        QStringList expected;
    };
    // Bounds wide enough to take in the seeded dates, for the cases where the date is not what is
    // tested.
    const QDate lo(1950, 1, 1), hi(3000, 1, 1);
    // The third value of a filter picks prefix matching when true and equality when false. So " ab
    // " is trimmed and finds codes abc and abd, while the number K finds nothing although K1 and
    // K2 begin with it. A % is matched as a plain character.
    const QList<Case> cases = {
        {"all empty: every record of the kind", kSkin, lo, hi, {}, {"K1", "K2"}},
        {"hair only", kHair, lo, hi, {}, {"K3"}},
        {"photon only", kPhoton, lo, hi, {}, {"K4"}},
        {"code by prefix", kSkin, lo, hi, {{"memcode", " ab ", true}}, {"K1", "K2"}},
        {"code prefix narrower", kSkin, lo, hi, {{"memcode", "abd", true}}, {"K2"}},
        {"number by equality", kSkin, lo, hi, {{"lsid", "K", false}}, {}},
        {"number exact", kSkin, lo, hi, {{"lsid", "K2", false}}, {"K2"}},
        {"blank field adds nothing", kSkin, lo, hi, {{"memname", "   ", false}}, {"K1", "K2"}},
        {"dates inclusive", kSkin, QDate(2026, 1, 5), QDate(2026, 2, 1), {}, {"K1", "K2"}},
        {"one day", kSkin, QDate(2026, 2, 1), QDate(2026, 2, 1), {}, {"K2"}},
        {"% is no wildcard", kSkin, lo, hi, {{"memcode", "%", true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Query q = recordQuery(c.kind, c.from, c.to, c.filters);
        QStringList got;
        // The sort is appended to the query text, so recordQuery has to return SQL that does not
        // already end in an ORDER BY.
        for (const QVariantMap& r : db().select(q.sql + " ORDER BY lsid", q.params))
            got << r.value("lsid").toString();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RecordEdits, VisitDayQuery) {
    // V1 and V2 are not registered as records; the visit queries read tbl_resultchange without
    // needing one.
    db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime, rq, mrsno) VALUES "
              "('L1', 'V1', 1, '2026-12-01', 'E1'), ('L2', 'V1', 2, '2026-12-01', 'E2'), "
              "('L3', 'V1', 3, '2026-12-02', 'E1'), ('L4', 'V2', 1, '2026-12-01', 'E1')");
    // Adds no sort of its own, so the expected lists also check the order the query gives.
    auto lsids = [&](const Query& q) {
        QStringList out;
        for (const QVariantMap& r : db().select(q.sql, q.params))
            out << r.value("lsid").toString();
        return out;
    };
    EXPECT_EQ(lsids(visitsQuery("V1")), QStringList({"L1", "L2", "L3"}));
    // The last two arguments are the visit count and the employee; an empty one adds no condition.
    // L3 is left out because its day is 2 December.
    EXPECT_EQ(lsids(visitDayQuery("V1", QDate(2026, 12, 1), "", "")), QStringList({"L1", "L2"}));
    EXPECT_EQ(lsids(visitDayQuery("V1", QDate(2026, 12, 1), "2", "")), QStringList({"L2"}));
    // E1 also served L3 and L4, but on another day and for another record, so the conditions must
    // hold together.
    EXPECT_EQ(lsids(visitDayQuery("V1", QDate(2026, 12, 1), "", "E1")), QStringList({"L1"}));
    EXPECT_TRUE(lsids(visitDayQuery("V1", QDate(2026, 12, 3), "", "")).isEmpty());
    // A count that is not a number finds nothing; it is neither ignored nor raised as an error.
    EXPECT_TRUE(lsids(visitDayQuery("V1", QDate(2026, 12, 1), "x", "")).isEmpty());
}

class Followups : public RecordEdits {
protected:
    // The entries are accepted only for a record that exists, so a slimming and a hair record are
    // registered before each test.
    void SetUp() override {
        RecordEdits::SetUp();
        add("S1", kSlim);
        add("H1", kHair);
    }
    FollowEntry entry() {
        FollowEntry e;
        e.cardid = "S1";
        e.followdate = QDate(2026, 12, 15);
        e.beginweight = "70";
        e.endweight = "60";
        return e;
    }
    // The last number given out under a flag. A flag without a row reads as 0.
    int counter(const QString& flag) {
        return db()
            .scalar("SELECT basenum FROM tbl_frontid WHERE flag = :f", {{"f", flag}})
            .toInt();
    }
    // A fixed time makes the generated follow-up numbers predictable.
    const QDateTime now{QDate(2026, 12, 15), QTime(9, 30, 0)};
};

TEST_F(Followups, TwoAddsTakeConsecutiveNumbersApartFromGZ) {
    // GZ and gz are two different counters. This one is noted to show that follow-ups leave it
    // alone.
    const int gz = counter("GZ");
    const FollowAdded a = addFollow(db(), "B", now, entry());
    const FollowAdded b = addFollow(db(), "B", now, entry());
    ASSERT_TRUE(a.numbered && b.numbered);
    // The number is made of the prefix B, the flag gz, the minute 202612150930 and a three-digit
    // counter, here 001. The second add falls in the same minute, so the counter alone tells the
    // two apart.
    EXPECT_EQ(a.lsid, "Bgz202612150930001");
    EXPECT_EQ(b.lsid, "Bgz202612150930002");
    EXPECT_EQ(counter("GZ"), gz);
    EXPECT_EQ(rows("tbl_follow"), 2);
}

TEST_F(Followups, ARefusedAddStepsNothing) {
    addFollow(db(), "B", now, entry());
    // Read after one successful add, so both the counter and the single row have a known state to
    // return to.
    const int before = counter("gz");
    for (int n = 1; n < 10; ++n) {
        db().failAfterStatements(n);
        bool threw = false;
        try {
            addFollow(db(), "B", now, entry());
        } catch (const db::DbError&) {
            threw = true;
        }
        db().failAfterStatements(0);
        if (!threw)
            break;
        // The counter step and the insert must roll back together, or a failed add would use up a
        // number.
        ASSERT_EQ(counter("gz"), before) << "failure at " << n;
        ASSERT_EQ(rows("tbl_follow"), 1);
    }
    // Without its counter row no number can be made. The add then reports numbered as false and
    // does not throw.
    db().exec("DELETE FROM tbl_frontid WHERE flag = 'gz'");
    EXPECT_FALSE(addFollow(db(), "B", now, entry()).numbered);
}

TEST_F(Followups, TwoConnectionsAddingAtOnceTakeTwoNumbers) {
    QString taken[2];
    const auto errors = testing_support::runOnConnections(2, programDir(), [&](db::Db& c, int i) {
        // Each connection writes to its own element, so the two threads need no lock between them.
        taken[i] = addFollow(c, "B", now, entry()).lsid;
    });
    // One error text per connection, so two empty strings mean that both adds ended well.
    EXPECT_EQ(errors, std::vector<std::string>(2));
    EXPECT_FALSE(taken[0].isEmpty());
    EXPECT_FALSE(taken[1].isEmpty());
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_EQ(rows("tbl_follow"), 2);
}

TEST_F(Followups, HairEntryAmountMustBeANumber) {
    MfzEntry e;
    e.lsid = "H1";
    e.comdate = QDate(2026, 12, 15);
    e.comtime = QTime(10, 0);
    e.money = "12a";
    // A trailing letter makes the whole amount invalid; it is not read as 12.
    EXPECT_EQ(addMfz(db(), e), MfzVerdict::BadMoney);
    EXPECT_EQ(rows("tbl_mfz"), 0);
    // Blanks around the amount are trimmed before it is read.
    e.money = " 12.5 ";
    EXPECT_EQ(addMfz(db(), e), MfzVerdict::Saved);
    EXPECT_EQ(addMfz(db(), e), MfzVerdict::Saved); // twice the same day
    // Money counts in ten-thousandths here, so 12.5 is 125000 units. Both rows hold the same
    // amount, so it does not matter which one LIMIT 1 returns.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT money FROM tbl_mfz LIMIT 1")),
              Money::fromUnits(125000));
    EXPECT_EQ(rows("tbl_mfz"), 2);
}

// The writes under a record's number besides a visit: a hair-care entry, a
// slimming follow-up, the after-slimming values and a bill line of the
// record's course, each on a record of its own. run gives the refusal's text,
// empty when the row was saved.
class RecordHistory : public Followups {
protected:
    void SetUp() override {
        Followups::SetUp();
        add("K1", kSkin);
    }
    // A write to try: its label, the record it hangs on with its kind, and the call itself on
    // whichever connection it is given.
    struct Add {
        const char* what;
        QString record, kind;
        std::function<QString(db::Db&)> run;
    };
    QList<Add> adds() {
        return {{"hair-care entry", "H1", kHair,
                 [](db::Db& d) {
                     // addMfz's verdict is dropped here, so the amount must be a valid one; a
                     // BadMoney answer would look like a saved row.
                     MfzEntry e;
                     e.lsid = "H1";
                     e.comdate = QDate(2026, 12, 15);
                     e.money = "10";
                     return refusal([&] { addMfz(d, e); });
                 }},
                {"slimming follow-up", "S1", kSlim,
                 [this](db::Db& d) { return refusal([&] { addFollow(d, "B", now, entry()); }); }},
                {"after-slimming values", "S1", kSlim,
                 [](db::Db& d) {
                     return refusal([&] { saveAfterSlim(d, "S1", {{"jfhtz", "55"}}); });
                 }},
                {"bill line of the course", "K1", kSkin, [this](db::Db& d) {
                     billing::BillLine l;
                     l.saleid = "BK1";
                     // The same function runs several times in a test, so the member counter gives
                     // each attempt a fresh line number: BL1, BL2 and so on.
                     l.lsid = QStringLiteral("BL%1").arg(++lines_);
                     l.lcid = "K1";
                     l.prokind = QStringLiteral("服务");
                     // This write reports through a verdict, not an exception. Its message is
                     // empty for a saved line, which matches what refusal gives.
                     return billing::commitMessage(billing::commitLine(d, l));
                 }}};
    }
    // Brings writes that throw into the same form as the bill line: the error's text, or an empty
    // one when the call came back normally.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    // The record's history: the rows the adds write under its number.
    int history() {
        // Counts whole tables, so it stands for one record's history only while clearHistory is
        // run between the adds. Visits are not counted, as none of the adds writes one.
        return rows("tbl_mfz") + rows("tbl_follow") + rows("tbl_salevoumx") +
               rows("tbl_saleemployee") + rows("tbl_jfhq");
    }
    // The edit that renames the record from one number to another.
    RecordEdit renaming(const Add& a, const QString& from, const QString& to) {
        // The edit is read under the from number, so a record must stand there when this is
        // called.
        RecordEdit e = editOf(from, a.kind);
        e.lsid = to;
        return e;
    }
    void clearHistory() {
        for (const char* t :
             {"tbl_mfz", "tbl_follow", "tbl_salevoumx", "tbl_saleemployee", "tbl_jfhq"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(t));
    }
    int lines_ = 0;
};

// The list the add was made from was read before another desk deleted or
// renamed the record: the add is refused, and nothing is written.
TEST_F(RecordHistory, AnAddForARecordGoneSinceItsListWasReadIsRefused) {
    for (const bool deleted : {true, false})
        for (const Add& a : adds()) {
            SCOPED_TRACE(std::string(a.what) + (deleted ? ", deleted" : ", renamed"));
            // For example H1 becomes H1R, a number that no seeded record uses.
            const QString other = a.record + "R";
            if (deleted)
                removeViewRow(db(), row(a.record));
            else
                ASSERT_EQ(saveRecordEdit(db(), a.record, renaming(a, a.record, other)),
                          EditVerdict::Saved);
            // Noted because the follow-up draws a number from this counter, and a refusal must not
            // use one up.
            const int gz = counter("gz");
            // The bill line has its own text for a lost course; the other three share one message.
            EXPECT_EQ(a.run(db()), a.kind == kSkin ? billing::commitMessage(
                                                         billing::CommitVerdict::CourseDeleted)
                                                   : recordGoneText());
            EXPECT_EQ(history(), 0);
            EXPECT_EQ(counter("gz"), gz);
            // Registered again, the record takes the add.
            if (deleted)
                add(a.record, a.kind);
            else
                ASSERT_EQ(saveRecordEdit(db(), other, renaming(a, other, a.record)),
                          EditVerdict::Saved);
            // The very same call now goes through, which shows that the refusal came from the lost
            // record and not from the entry's data.
            EXPECT_EQ(a.run(db()), "");
            EXPECT_GT(history(), 0);
            // Needed before the next pass: leftover rows would make the next rename answer
            // NumberReferenced.
            clearHistory();
        }
}

// An add and a rename of its record at the same moment at two desks: the
// one that holds the record's course row first makes the other wait, and the
// other then refuses. No row is left under a number no record has.
TEST_F(RecordHistory, AnAddAndARenameAtOnceNeverStrandTheAdd) {
    for (const Add& a : adds()) {
        SCOPED_TRACE(a.what);
        const QString other = a.record + "R";
        // Read before either desk starts, as a window that was already open would have it.
        const RecordEdit e = renaming(a, a.record, other);
        {
            // The rename holds the row: the add waits, then finds the record gone.
            QString added;
            // Keeps the rename uncommitted, and its lock held, until the add at the other desk has
            // run into it.
            db::Transaction rename(db());
            ASSERT_EQ(saveRecordEdit(db(), a.record, e), EditVerdict::Saved);
            // On PostgreSQL the constructor comes back when the add is waiting for the course row,
            // so the commit below cannot happen too early.
            OtherDesk desk(db(), programDir(), [&](db::Db& d) { added = a.run(d); });
            rename.commit();
            EXPECT_EQ(desk.finish(), "");
            // A non-empty text is the refusal. finish() stays empty because run has already turned
            // the DbError into that text.
            EXPECT_FALSE(added.isEmpty());
        }
        EXPECT_EQ(history(), 0);
        EXPECT_EQ(strandedHistory(db()), 0);
        // Puts the record back under its first number for the second half. The rename is free to
        // do so because the refused add left no history.
        ASSERT_EQ(saveRecordEdit(db(), other, renaming(a, other, a.record)), EditVerdict::Saved);
        {
            // The add holds the row: the rename waits, then sees the add.
            const RecordEdit again = renaming(a, a.record, other);
            EditVerdict renamed = EditVerdict::Saved;
            db::Transaction adding(db());
            // Run inside the open transaction, so the course row stays locked after the add itself
            // has returned.
            ASSERT_EQ(a.run(db()), "");
            OtherDesk desk(db(), programDir(),
                           [&](db::Db& d) { renamed = saveRecordEdit(d, a.record, again); });
            adding.commit();
            EXPECT_EQ(desk.finish(), "");
            // Not Changed, as after a visit: these adds leave the course figures alone, so it is
            // the history check that stops the rename.
            EXPECT_EQ(renamed, EditVerdict::NumberReferenced);
        }
        // The add that came first must have survived the refused rename.
        EXPECT_GT(history(), 0);
        EXPECT_EQ(strandedHistory(db()), 0);
        clearHistory();
    }
}

TEST_F(RecordEdits, ReplacePhotosIsWhole) {
    db().exec("INSERT INTO tbl_resultchange (lsid, cardid, lctime, photoplace) VALUES "
              "('L1', 'V1', 1, '/a.jpg'), ('L2', 'V1', 2, '/b.jpg')");
    // The ids are assigned by the database, so they are read back and not assumed.
    const qint64 id1 =
        db().scalar("SELECT id FROM tbl_resultchange WHERE lsid = 'L1'").toLongLong();
    const qint64 id2 =
        db().scalar("SELECT id FROM tbl_resultchange WHERE lsid = 'L2'").toLongLong();
    // Lets the failure strike while the two photos are being replaced, so that a change already
    // made has to be undone.
    db().failAfterStatements(1);
    EXPECT_THROW(replacePhotos(db(), {{id1, "/c.jpg"}, {id2, "/d.jpg"}}), db::DbError);
    db().failAfterStatements(0);
    EXPECT_EQ(db().scalar("SELECT photoplace FROM tbl_resultchange WHERE id = :i", {{"i", id1}})
                  .toString(),
              "/a.jpg");
    // Paths are trimmed before they are stored.
    replacePhotos(db(), {{id1, " /c.jpg "}, {id2, "/d.jpg"}});
    EXPECT_EQ(db().scalar("SELECT photoplace FROM tbl_resultchange WHERE id = :i", {{"i", id1}})
                  .toString(),
              "/c.jpg");
    // An id that no visit has must raise an error; an update that matches no row would otherwise
    // pass unnoticed.
    EXPECT_THROW(replacePhotos(db(), {{id2 + 100, "/x.jpg"}}), db::DbError);
}

} // namespace

namespace {

// Deleting a record touches three tables. After a failure the three rows must still be there
// together, and after the run that gets through none may be left.
TEST_F(RecordEdits, DeleteFailureAtAnyStatementKeepsTheRecordWhole) {
    add("D1", kSlim);
    // Gives the record its third row; course and file rows come from the registration.
    saveAfterSlim(db(), "D1", {{"jfhtz", "50"}});
    for (int n = 1; n < 10; ++n) {
        db().failAfterStatements(n);
        bool threw = false;
        try {
            // The row is read inside the try, because that read runs while the failure is armed as
            // well.
            removeViewRow(db(), row("D1"));
        } catch (const db::DbError&) {
            threw = true;
        }
        db().failAfterStatements(0);
        if (!threw)
            break;
        // One row in each of the three tables makes 3; a lower sum means that part of the delete
        // stayed.
        ASSERT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin") + rows("tbl_jfhq"), 3) << n;
    }
    EXPECT_EQ(rows("tbl_empdraw") + rows("tbl_clearskin") + rows("tbl_jfhq"), 0);
}

} // namespace

namespace {

TEST_F(Followups, FollowUpQueriesByDatesAndEqualFields) {
    // The rows are inserted out of date order, and S2 is not a registered record, so neither
    // insertion order nor a record is what yields the results.
    db().exec("INSERT INTO tbl_follow (lsid, cardid, followdate, empno) VALUES "
              "('g1', 'S1', '2026-01-01', 'E1'), ('g2', 'S2', '2026-06-30', 'E2'), "
              "('g3', 'S1', '2011-03-04', 'E2')");
    db().exec("INSERT INTO tbl_mfz (lsid, comdate, comtime, empname) VALUES "
              "('H1', '2026-05-05', '10:00:00', 'A'), ('H1', '2026-05-05', '09:00:00', 'B'), "
              "('H2', '2026-05-06', '10:00:00', 'A')");
    // Keeps the order of the query itself, which the expected lists rely on.
    auto got = [&](const Query& q, const char* col) {
        QStringList out;
        for (const QVariantMap& r : db().select(q.sql, q.params))
            out << r.value(col).toString();
        return out;
    };
    const QDate lo(1950, 1, 1), hi(3000, 1, 1);
    // Not limited to one record; after 2010 too; both ends included.
    EXPECT_EQ(got(followQuery(lo, hi, {}), "lsid"), QStringList({"g3", "g1", "g2"}));
    // E2 is trimmed and matches g2 and g3, but g3 dates from 2011. g2 lies exactly on the end date
    // and must be included.
    EXPECT_EQ(got(followQuery(QDate(2026, 1, 1), QDate(2026, 6, 30), {{"empno", " E2 "}}), "lsid"),
              QStringList({"g2"}));
    // Equality and not a prefix: S does not find S1 or S2.
    EXPECT_EQ(got(followQuery(lo, hi, {{"cardid", "S"}}), "lsid"), QStringList());
    // Several entries of one record on one day, in time order.
    EXPECT_EQ(got(mfzQuery(lo, hi, {{"lsid", "H1"}}), "empname"), QStringList({"B", "A"}));
    // The same day as both ends covers that whole day.
    EXPECT_EQ(got(mfzQuery(QDate(2026, 5, 6), QDate(2026, 5, 6), {}), "lsid"), QStringList({"H2"}));
}

} // namespace
