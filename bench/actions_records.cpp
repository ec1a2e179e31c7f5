// Benchmark cases of the treatment records and course visits: course lists, per-visit price, visit
// save, registration, view edit and delete, consumption detail.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/records/records.h"

namespace bench {
namespace {

// The bare writes of a case: prepared statements in one transaction.
void bareRecordWrite(db::Db& db, const QList<QPair<QString, QVariantList>>& statements) {
    // The handle is a copy, but it names the same connection, so the statements below run inside
    // the transaction begun on it.
    QSqlDatabase c = db.qdb();
    if (!c.transaction())
        throw db::DbError(c.lastError().text());
    for (const auto& [sql, params] : statements) {
        QSqlQuery q(c);
        if (!q.prepare(sql))
            throw db::DbError(q.lastError().text(), sql);
        // Values are bound by position from 0, so each list must follow the order of the question
        // marks in its statement.
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        if (!q.exec()) {
            // Takes back the statements that already went through, so a failing case does not
            // leave a bill without its lines.
            c.rollback();
            throw db::DbError(q.lastError().text(), sql);
        }
    }
    if (!c.commit())
        throw db::DbError(c.lastError().text());
}

// The text ends in an open AND: the caller adds the last condition and binds its value third,
// after the flag and the excluded kind. COALESCE keeps courses without a kind, since comparing
// null with "<>" is not true and would drop them. A course of 10 visits with 3 taken passes the
// servertime test; one with 10 taken does not.
const QString kCourseBare =
    QStringLiteral("SELECT v.*, g.cardid, g.cardname, g.password FROM view_clearskin v "
                   "LEFT JOIN tbl_cardgrant g ON g.memno = v.memno WHERE v.servertime > v.exectime "
                   "AND v.ynvolid = ? AND COALESCE(v.prokind, '') <> ? AND ");
// Four values are bound in order: not voided for the bill, not voided for the line, saved, and the
// member.
const QString kDetailSql =
    QStringLiteral("SELECT * FROM tbl_salevou h JOIN tbl_salevoumx l ON h.saleid = l.saleid "
                   "WHERE h.ynback = ? AND l.ynback = ? AND l.ynsave = ? AND h.memno = ? "
                   "ORDER BY h.saledate, l.lsid");

// The member and course that most cases work on. An empty course means that none was found, and
// the other fields are then empty as well.
struct CourseProbe {
    QString course, memno, memcode, cardid;
    int servertime = 0;
};

// One query does the search, so card, member and course belong together. Sorting by lsid makes the
// choice repeatable on unchanged data.
CourseProbe findCourse(db::Db& db) {
    CourseProbe p;
    // A member with a card and a beauty course with visits left.
    const QList<QVariantMap> r = db.select(QStringLiteral(
        "SELECT e.lsid, e.memno, e.memcode, e.servertime, g.cardid FROM tbl_empdraw e "
        "JOIN tbl_cardgrant g ON g.memno = e.memno WHERE e.servertime > e.exectime "
        "AND e.ynvolid = '是' AND COALESCE(e.prokind, '') <> '纤体' ORDER BY e.lsid LIMIT 1"));
    if (r.isEmpty())
        return p;
    p.course = r.first().value("lsid").toString();
    p.memno = r.first().value("memno").toString();
    // Three characters are kept, as the prefix that the member-code case searches by.
    p.memcode = r.first().value("memcode").toString().left(3);
    p.cardid = r.first().value("cardid").toString();
    p.servertime = r.first().value("servertime").toInt();
    return p;
}

// Record numbers made by the cases, removed at their end.
const QString kBenchPrefix = QStringLiteral("BENCHREC");

// Only the record number varies. It must begin with kBenchPrefix, because the clean-up finds the
// records by that. The other values are the ones the bare registration inserts, so both sides
// write alike.
records::Registration registration(const QString& lsid) {
    records::Registration r;
    r.lsid = lsid;
    r.drawdate = QDate(2026, 12, 15);
    r.prokind = r.mrormf = QStringLiteral("美容");
    r.memno = "M1";
    r.memname = QStringLiteral("张三");
    r.memcode = "zs";
    r.serverid = "S1";
    r.servername = QStringLiteral("面部护理");
    r.servercode = "mbhl";
    r.servertime = "10";
    r.exectime = "0";
    r.zs = QStringLiteral("否");
    r.warn = QStringLiteral("是");
    // These fields belong to the record's second row, in tbl_clearskin, where the bare side
    // inserts them too.
    r.file = {{"skinkind", QStringLiteral("干性")}, {"symptom", QStringLiteral("缺水")}};
    return r;
}

// One record is a row in each table, under lsid in the first and under cardid in the second. The
// prefix matches whatever letter follows it, so one call clears the records of registration, edit
// and delete alike.
void dropBenchRecords(db::Db& db) {
    db.exec(QStringLiteral("DELETE FROM tbl_empdraw WHERE lsid LIKE :p"),
            {{"p", QString(kBenchPrefix + "%")}});
    db.exec(QStringLiteral("DELETE FROM tbl_clearskin WHERE cardid LIKE :p"),
            {{"p", QString(kBenchPrefix + "%")}});
}

} // namespace

// The probe runs once and its result is shared by the cases that need a real course. Several cases
// change the database, and each of these takes its changes back in its last entry, so they have to
// be run through to that entry.
QList<Action> recordsActions(db::Db& db, const Probe&, const QString&) {
    QList<Action> list;
    auto cp = std::make_shared<CourseProbe>(findCourse(db));
    // Without such a course the list stays empty, and the registration and view cases are left out
    // too, though they need no probe.
    if (cp->course.isEmpty())
        return list;
    const QString kYes = QStringLiteral("是"), kNo = QStringLiteral("否");

    // The beauty tab's course list by a swiped card and by member-code prefix.
    auto courses = std::make_shared<db::DataSet>(db, "courses");
    list.append({"course list by card",
                 [courses, cp] {
                     billing::loadCoursesByCard(courses.get(), billing::CourseMode::Beauty,
                                                cp->cardid);
                     return courses->rowCount();
                 },
                 [&db, cp, kYes] {
                     // The kind left out here is 纤体, so the list holds the other courses, those
                     // without a kind included.
                     return bareRows(db, kCourseBare + "g.cardid = ?",
                                     {kYes, QStringLiteral("纤体"), cp->cardid});
                 },
                 {},
                 {},
                 {}});
    list.append({"course list by member-code prefix",
                 [courses, cp] {
                     // Both course cases load into the same set, so the row count must be read
                     // right after the loading call.
                     billing::loadCoursesByMemcode(courses.get(), billing::CourseMode::Beauty,
                                                   cp->memcode);
                     return courses->rowCount();
                 },
                 [&db, cp, kYes] {
                     return bareRows(db, kCourseBare + "v.memcode LIKE ?",
                                     {kYes, QStringLiteral("纤体"), QString(cp->memcode + "%")});
                 },
                 {},
                 {},
                 {}});

    // The per-visit price handed to the visit window.
    list.append({"per-visit price",
                 [&db, cp] {
                     // The price itself is dropped; the case counts one result whatever it comes
                     // to.
                     billing::perVisitPrice(db, cp->memno, cp->course, cp->servertime);
                     return 1;
                 },
                 [&db, cp, kNo] {
                     // The added 1 keeps the count above zero for a course without paid lines.
                     return bareRows(
                                db,
                                "SELECT l.salenum, l.salemoney, l.kwdiscount FROM tbl_salevoumx l "
                                "JOIN tbl_salevou h ON h.saleid = l.saleid WHERE h.ynback = ? AND "
                                "l.ynback = ? AND h.memno = ? AND l.lcid = ? AND l.kwdiscount > 0",
                                {kNo, kNo, cp->memno, cp->course}) +
                            1;
                 },
                 {},
                 {},
                 {}});

    // A visit counted: the whole save of the visit window. The course gets
    // room for every run; the bare side writes the same rows by hand.
    auto made = std::make_shared<QStringList>(); // bill numbers written
    // The number of visits the window believes were taken. It is passed to the save as
    // handedExectime and has to keep step with exectime in the table, so the preparation reads it
    // from there and both sides raise it with each visit.
    auto handed = std::make_shared<int>(0);
    auto bareN = std::make_shared<int>(0);
    // The window makes its numbers when it is shown, before the save.
    auto numbers = std::make_shared<billing::VisitNumbers>();
    // Writes into the shared object in place, so the save lambda, which holds the same pointer,
    // sees the new numbers.
    auto makeNumbers = [&db, numbers] {
        *numbers = billing::makeVisitNumbers(db, QStringLiteral("B"), QDateTime::currentDateTime());
    };
    list.append(
        {"visit save",
         [&db, cp, made, handed, numbers] {
             billing::VisitRequest r;
             r.saleid = numbers->saleid;
             r.lsid = numbers->lsid;
             r.course = cp->course;
             // With 3 visits taken, handedExectime is 3 and the new visit is number "4"; once
             // saved, the counter stands at 4 for the next run.
             r.handedExectime = *handed;
             r.memno = cp->memno;
             r.lctime = QString::number(*handed + 1);
             r.mrsno = "E1";
             r.mrsname = QStringLiteral("李美");
             r.mrstc = "5";
             r.today = QDate::currentDate();
             // The clean-up uses this list twice: its entries name the bills to delete, and its
             // length is the number of visits taken off the course again.
             made->append(numbers->saleid);
             const bool saved = billing::saveVisit(db, r) == billing::VisitVerdict::Saved;
             *handed += saved ? 1 : 0;
             return saved ? 1 : 0;
         },
         [&db, cp, made, bareN, handed] {
             ++*handed; // the bare side counts the course as well
             // The counter is raised once and used for both numbers, so the first run writes
             // BENCHKD1 and BENCHLS1.
             const QString s = QStringLiteral("BENCHKD%1").arg(++*bareN);
             const QString l = QStringLiteral("BENCHLS%1").arg(*bareN);
             made->append(s);
             // Six writes in one transaction: the bill, its line, the visit, the employee's share,
             // the course count and the two number counters. The line number ties the visit and
             // the share to the bill's line, and the clean-up follows that link.
             bareRecordWrite(
                 db,
                 {{"INSERT INTO tbl_salevou (saleid, memno, memname, memcode, saledate, operno, "
                   "opername, ynback, ynprint, ssje) VALUES (?, ?, '', '', ?, '', '', '否', '否', "
                   "0)",
                   {s, cp->memno, QDate::currentDate().toString("yyyy-MM-dd")}},
                  {"INSERT INTO tbl_salevoumx (saleid, lcid, prokind, proid, proname, procode, "
                   "salemoney, salenum, cardname, cardid, kwdiscount, ynsub, ynback, ynsave, "
                   "guestnature, ynpoint, mrsno, mrsname, zlno, zlname, lsid) VALUES (?, ?, "
                   "'手工疗程', '', '', '', 0, 1, '', '', 0, '否', '否', '是', '会员', '否', 'E1', "
                   "'李美', NULL, NULL, ?)",
                   {s, cp->course, l}},
                  {"INSERT INTO tbl_resultchange (lsid, cardid, lctime, rq, photoplace, "
                   "resultchange, mrsno, mrsname) VALUES (?, ?, 1, ?, '', '', 'E1', '李美')",
                   {l, cp->course, QDate::currentDate().toString("yyyy-MM-dd")}},
                  {"INSERT INTO tbl_saleemployee (lsid, mrstc, mrsflag, zltc, zlflag) "
                   "VALUES (?, 5, '金额', 0, '无')",
                   {l}},
                  {"UPDATE tbl_empdraw SET exectime = exectime + 1 WHERE lsid = ?", {cp->course}},
                  {"UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = 'kd' OR flag = 'ls'",
                   {}}});
             return 1;
         },
         [&db, cp, handed, makeNumbers] {
             // Room for 100000 more visits, so the course cannot be used up by the runs. The
             // clean-up subtracts the same figure; the two must be changed together.
             db.exec(QStringLiteral(
                         "UPDATE tbl_empdraw SET servertime = servertime + 100000 WHERE lsid = :l"),
                     {{"l", cp->course}});
             *handed = db.scalar(QStringLiteral("SELECT exectime FROM tbl_empdraw WHERE lsid = :l"),
                                 {{"l", cp->course}})
                           .toInt();
             // The first save needs numbers too. The entry after this one makes new ones for the
             // saves that follow, as a bill number serves once.
             makeNumbers();
         },
         makeNumbers,
         [&db, cp, made, bareN] {
             // Order matters here. The visit and employee rows are found through the bill's lines,
             // so the lines may go only after them, and the bill comes last.
             for (const QString& s : *made) {
                 for (const QVariantMap& r :
                      db.select(QStringLiteral("SELECT lsid FROM tbl_salevoumx WHERE saleid = :s"),
                                {{"s", s}})) {
                     const QVariant l = r.value("lsid");
                     db.exec(QStringLiteral("DELETE FROM tbl_resultchange WHERE lsid = :l"),
                             {{"l", l}});
                     db.exec(QStringLiteral("DELETE FROM tbl_saleemployee WHERE lsid = :l"),
                             {{"l", l}});
                 }
                 db.exec(QStringLiteral("DELETE FROM tbl_salevoumx WHERE saleid = :s"), {{"s", s}});
                 db.exec(QStringLiteral("DELETE FROM tbl_salevou WHERE saleid = :s"), {{"s", s}});
             }
             // Takes back the room and the counted visits. A course at 3 that went through 12
             // visits stands at 15, and 12 bills in the list bring it back to 3. This must come
             // before the list is cleared.
             db.exec(QStringLiteral("UPDATE tbl_empdraw SET servertime = servertime - 100000, "
                                    "exectime = exectime - :n WHERE lsid = :l"),
                     {{"n", made->size()}, {"l", cp->course}});
             // An emptied list keeps a later round from subtracting these visits a second time.
             made->clear();
             *bareN = 0;
         }});

    // A registration: both rows of a new record.
    auto regN = std::make_shared<int>(0);
    list.append(
        {"registration",
         [&db, regN] {
             // Both sides draw on one counter but put a different letter before it, so a run might
             // write BENCHRECA1 and the bare one BENCHRECB2. No number is used twice.
             return records::registerRecord(
                        db, registration(kBenchPrefix + QStringLiteral("A%1").arg(++*regN))) ==
                            records::RegisterVerdict::Saved
                        ? 1
                        : 0;
         },
         [&db, regN] {
             const QString l = kBenchPrefix + QStringLiteral("B%1").arg(++*regN);
             // The record number goes into both rows, as lsid and as cardid, and the transaction
             // keeps one from being stored without the other.
             bareRecordWrite(
                 db, {{"INSERT INTO tbl_empdraw (lsid, drawdate, prokind, memno, memname, "
                       "memcode, serverid, servername, servercode, servertime, exectime, "
                       "ynvolid, zs, mrormf, warn) VALUES (?, '2026-12-15', '美容', 'M1', "
                       "'张三', 'zs', 'S1', '面部护理', 'mbhl', 10, 0, '是', '否', '美容', '是')",
                       {l}},
                      {"INSERT INTO tbl_clearskin (cardid, skinkind, symptom) VALUES (?, "
                       "'干性', '缺水')",
                       {l}}});
             return 1;
         },
         {},
         {},
         [&db] { dropBenchRecords(db); }});

    // The record lists' edit of a view row (a stop and a restart in turn) and
    // the delete of one, through the view's writer.
    auto view = std::make_shared<db::DataSet>(db, "ADOQ_jfda");
    // Edits and deletes go to a view here, and the writer carries them to the database. The edit
    // and delete cases share this set, so each opens it on its own record before its first run.
    records::installViewWriter(*view);
    auto flip = std::make_shared<bool>(false);
    list.append({"view edit (course column)",
                 [view, flip] {
                     *flip = !*flip;
                     // The value alternates, so each run changes the record: the first sets 否, the
                     // second 是 again.
                     view->edit({{"ynvolid", *flip ? QStringLiteral("否") : QStringLiteral("是")}});
                     return 1;
                 },
                 [&db, flip] {
                     // Takes the opposite of what the last view edit wrote, so after such an edit
                     // the bare update changes the row as well. It does not turn the flag itself.
                     const QString to = *flip ? QStringLiteral("是") : QStringLiteral("否");
                     bareRecordWrite(
                         db, {{QStringLiteral("UPDATE tbl_empdraw SET ynvolid = ? WHERE lsid = ?"),
                               QVariantList{to, QString(kBenchPrefix + "V")}}});
                     return 1;
                 },
                 [&db, view] {
                     // The record has to exist before the set is opened on it, or the edit would
                     // have no row to work on.
                     records::registerRecord(db, registration(kBenchPrefix + "V"));
                     view->reopen(QStringLiteral("SELECT * FROM view_clearskin WHERE lsid = :l"),
                                  {{"l", QString(kBenchPrefix + "V")}});
                 },
                 {},
                 [&db] { dropBenchRecords(db); }});
    auto delN = std::make_shared<int>(0);
    // Raises the counter first and then opens that record, so a count of 0 leads to BENCHRECD1.
    auto reopenDel = [view, delN] {
        view->reopen(QStringLiteral("SELECT * FROM view_clearskin WHERE lsid = :l"),
                     {{"l", QString(kBenchPrefix + QStringLiteral("D%1").arg(++*delN))}});
    };
    list.append({"view delete",
                 [view] {
                     // Deletes the record the set stands on. The set must be opened on the next
                     // one before another run, which reopenDel does.
                     view->remove();
                     return 1;
                 },
                 [&db, delN] {
                     // Uses the current count without raising it: while the view side is at D1,
                     // this deletes E1, and the pair moves on together at the next reopening.
                     const QString l = kBenchPrefix + QStringLiteral("E%1").arg(*delN);
                     bareRecordWrite(db, {{"DELETE FROM tbl_empdraw WHERE lsid = ?", {l}},
                                          {"DELETE FROM tbl_clearskin WHERE cardid = ?", {l}}});
                     return 1;
                 },
                 [&db, reopenDel, delN] {
                     *delN = 0;
                     // Makes 210 records for each side, two rows apiece, in one unit of work,
                     // which spares a commit for each of the 840 inserts. The case has room for
                     // 210 openings; beyond that there is no record left to open.
                     db::unitOfWork(db, [&] {
                         for (int i = 1; i <= 210; ++i)
                             for (const char* k : {"D", "E"}) {
                                 const QString l =
                                     kBenchPrefix + QString::fromLatin1(k) + QString::number(i);
                                 db.insert(QStringLiteral("tbl_empdraw"),
                                           {{"lsid", l}, {"ynvolid", QStringLiteral("是")}});
                                 db.insert(QStringLiteral("tbl_clearskin"), {{"cardid", l}});
                             }
                     });
                     // Comes after the inserts, since it opens the first of them, and after the
                     // counter was set to 0.
                     reopenDel();
                 },
                 reopenDel, [&db] { dropBenchRecords(db); }});

    // A member's consumption detail over all her years: the lines and both totals.
    auto detail = std::make_shared<db::DataSet>(db, "ADOQ_salemx");
    list.append(
        {"consumption detail of a member",
         [detail, cp, kYes, kNo] {
             // As the billing window's 消费明细 fills the set.
             detail->reopen(
                 QStringLiteral("SELECT * FROM tbl_salevou h JOIN tbl_salevoumx l ON h.saleid = "
                                "l.saleid WHERE h.ynback = :n AND l.ynback = :n AND l.ynsave = :y "
                                "AND h.memno = :m ORDER BY h.saledate, l.lsid"),
                 {{"n", kNo}, {"y", kYes}, {"m", cp->memno}});
             // The totals are part of the timed work and need the set opened first, as they are
             // taken from it.
             billing::detailTotals(*detail);
             return detail->rowCount();
         },
         [&db, cp, kYes, kNo] {
             // The named form above binds :n once for both flags, while this one has positional
             // placeholders and needs the value twice.
             return bareRows(db, kDetailSql, {kNo, kNo, kYes, cp->memno});
         },
         {},
         {},
         {}});
    return list;
}

} // namespace bench
