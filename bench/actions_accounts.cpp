// Benchmark cases of the bill void, the receipt reissue, deposits and on-account items, and cash
// vouchers.
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "bench/actions.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "frontdesk/billing/bill_reissue.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"

namespace bench {
namespace {

// Runs the statements as one bare transaction, every value of every row read.
int bareUnit(db::Db& db, const QList<QPair<QString, QVariantList>>& statements) {
    // QSqlDatabase is a handle, so this copy still works on the program's own connection, and the
    // transaction below covers whatever runs on it.
    QSqlDatabase q = db.qdb();
    q.transaction();
    int rows = 0;
    for (const auto& [sql, params] : statements) {
        QSqlQuery s(q);
        // A forward-only query need not keep the rows it has passed, so the bare figure carries no
        // cost for a scrollable result.
        s.setForwardOnly(true);
        if (!s.prepare(sql))
            throw db::DbError(s.lastError().text(), sql);
        // Values go in by position, so each list must follow the order of the question marks in
        // its statement.
        for (int i = 0; i < params.size(); ++i)
            s.bindValue(i, params[i]);
        // A statement that fails to run undoes the ones before it in the unit, and the throw then
        // skips the rest.
        if (!s.exec()) {
            q.rollback();
            throw db::DbError(s.lastError().text(), sql);
        }
        // An UPDATE or INSERT gives no columns and no rows, so it passes through the loop below
        // without adding to the count.
        const int cols = s.record().count();
        while (s.next()) {
            // Fetching each value makes the driver hand it over and convert it, which a data set
            // of the program also has to pay for. Stepping over the rows alone would make the bare
            // form look too cheap.
            for (int c = 0; c < cols; ++c)
                (void)s.value(c);
            ++rows;
        }
    }
    q.commit();
    // The sum of the rows read by all statements. Rows changed by an UPDATE or INSERT are not in
    // it, which is why the writing cases below return a fixed 1 instead of this number.
    return rows;
}
int bareRead(db::Db& db, const QString& sql, const QVariantList& params) {
    // A single read sent through bareUnit, so it also pays for the start and the commit of a
    // transaction. bareRows runs its statement without one, so the two are not interchangeable
    // when figures are compared.
    return bareUnit(db, {{sql, params}});
}

// A missing value comes back as an empty string and blanks are trimmed. The callers rely on this:
// an empty text makes monthOf fall back to its fixed month, and an empty id turns into 0 in
// toLongLong.
QString scalarText(db::Db& db, const QString& sql, const db::Params& p = {}) {
    const QVariant v = db.scalar(sql, p);
    return v.isValid() ? v.toString().trimmed() : QString();
}

// The state of the bill-with-vouchers case: one cash line committed before
// each run, one one-time voucher of the member drawn by each save.
struct VoucherBill {
    // Not owned. accountsActions sets it right after creating the object, and prepare, save,
    // restore and cleanUp use it without a check.
    db::Db* db = nullptr;
    // Taken from the first member found holding a one-time voucher. They stay empty when nobody
    // holds one.
    QString memno, memname, d_no;
    Money value;
    // Two separate counters: n numbers the bills of the action and bare those of the plain
    // statements, so neither form uses up a number of the other.
    int n = 0, bare = 0;
    // Bill and line number both come from n, so prepare and save mean the same bill until the next
    // prepare. With n = 3 they are BENCHKD3 and BENCHLS3. The prefixes are what cleanUp deletes
    // by.
    QString saleid() const { return QStringLiteral("BENCHKD%1").arg(n); }
    QString lsid() const { return QStringLiteral("BENCHLS%1").arg(n); }
    void prepare() {
        // Stepped before use, so the first bill is number 1. Each run needs a line that is not
        // saved yet, and a fresh number gives it one without undoing the last save.
        ++n;
        billing::BillLine l;
        l.saleid = saleid();
        l.lsid = lsid();
        l.prokind = QStringLiteral("服务");
        l.proid = l.procode = QStringLiteral("bench");
        l.proname = QStringLiteral("面部护理");
        // The price of 100 with a factor of 1 makes a bill of exactly 100. The received amount in
        // save is worked out from the same 100, so the two must change together.
        l.salemoney = Money::fromString("100");
        l.kwdiscount = 1;
        l.cardname = l.cardid = QStringLiteral("无");
        l.ynsub = l.ynpoint = kNo;
        l.mrsno = l.mrsname = QStringLiteral("无");
        billing::commitLine(*db, l);
    }
    bool save() {
        billing::SaveRequest r;
        r.saleid = saleid();
        r.lsids = {lsid()};
        r.memname = memname;
        r.billmemno = memno;
        r.cardid = QStringLiteral("无");
        // The voucher covers its value and cash the rest, so the two add up to the line's 100.
        // With a voucher of 30 the received amount is 70.
        r.received = Money::fromString("100") - value;
        // The same fixed day with which the usable vouchers are listed below. Being so early, it
        // lets a sample voucher with a past end date still count as usable there, and results do
        // not depend on the day of the run.
        r.today = QDate(2000, 1, 1);
        // The braces fill the voucher's fields by position, so this order has to follow the struct
        // in billing. The last entry ties the voucher to the line that prepare committed.
        r.vouchers = {{memno, memname, d_no, billing::kOneTime, value, 1, value,
                       QStringLiteral("面部护理"), r.today, lsid()}};
        return billing::saveBill(*db, r).verdict == billing::SaveVerdict::Saved;
    }
    // After each run: the voucher the save drew and the one the bare SQL drew.
    void restore() {
        // Adding 2 assumes one run of the action and one of the bare form between two calls. From
        // num = 3 the save leaves 2, the bare UPDATE leaves 1, and this brings it back to 3. With
        // only one of them run, the stock of vouchers would grow by one each time.
        db->exec("UPDATE tbl_daijinf SET num = num + 2 WHERE memno = :m AND d_no = :d",
                 {{"m", memno}, {"d", d_no}});
    }
    // The pattern BENCHKD% also matches the bare form's BENCHKDB numbers, so the rows of both go
    // together. It does not match the BENCHKT bills of TypedBill, which has its own cleanUp.
    void cleanUp() {
        for (const char* t : {"tbl_salevoumx", "tbl_salevou", "tbl_daijinm"})
            db->exec(QStringLiteral("DELETE FROM ") + t + " WHERE saleid LIKE 'BENCHKD%'");
        // These rows are found by line number, so they need a statement apart from the loop over
        // the bill number.
        db->exec("DELETE FROM tbl_saleemployee WHERE lsid LIKE 'BENCHLS%'");
    }
};

// A cash bill of one line of 100 whose 实收金额 was typed as 90: the save
// lowers the line's factor.
struct TypedBill {
    // Not owned, and set by accountsActions before the first prepare, as in VoucherBill.
    db::Db* db = nullptr;
    int n = 0, bare = 0;
    // The prefixes differ from those of VoucherBill, so cleaning up one case leaves the rows of
    // the other alone.
    QString saleid() const { return QStringLiteral("BENCHKT%1").arg(n); }
    QString lsid() const { return QStringLiteral("BENCHLT%1").arg(n); }
    // Commits the one unsaved line that the next save takes. It starts at factor 1, written "1.00"
    // in kw, so that the save has something to lower.
    void prepare() {
        ++n;
        billing::BillLine l;
        l.saleid = saleid();
        l.lsid = lsid();
        l.prokind = QStringLiteral("服务");
        l.proid = l.procode = QStringLiteral("bench");
        l.proname = QStringLiteral("面部护理");
        l.salemoney = Money::fromString("100");
        l.kwdiscount = 1;
        l.kw = QStringLiteral("1.00");
        l.cardname = l.cardid = QStringLiteral("无");
        l.ynsub = l.ynpoint = kNo;
        l.mrsno = l.mrsname = QStringLiteral("无");
        billing::commitLine(*db, l);
    }
    bool save() {
        billing::SaveRequest r;
        r.saleid = saleid();
        r.lsids = {lsid()};
        r.memname = QStringLiteral("散客");
        r.cardid = QStringLiteral("无");
        // 90 received on a line of 100 gives a factor of 90 / 100 = 0.9, the value the bare form
        // writes as 0.9 and "0.90". A change of either amount has to be carried over there.
        r.received = Money::fromString("90");
        // Tells the save that the total was typed in. VoucherBill leaves this flag alone, although
        // its received amount is also below 100.
        r.receivedTyped = true;
        r.today = QDate(2000, 1, 1);
        return billing::saveBill(*db, r).verdict == billing::SaveVerdict::Saved;
    }
    void cleanUp() {
        for (const char* t : {"tbl_salevoumx", "tbl_salevou"})
            db->exec(QStringLiteral("DELETE FROM ") + t + " WHERE saleid LIKE 'BENCHKT%'");
        db->exec("DELETE FROM tbl_saleemployee WHERE lsid LIKE 'BENCHLT%'");
    }
};

} // namespace

// Builds the cases and picks their sample rows at once, while the list is made; the lambdas keep
// those keys by value and run later. They hold db by reference, so it must outlive the returned
// list. State that changes between runs sits in shared pointers, so that the functions of one case
// see the same object.
QList<Action> accountsActions(db::Db& db, const Probe&, const QString&) {
    QList<Action> list;
    // The months of the latest unprinted bill and the latest entry.
    const auto monthOf = [&db](const char* sql) {
        // The first ten characters are the date, so a time behind it does no harm. An empty table
        // gives an invalid date and with it November 2026.
        const QDate d =
            QDate::fromString(scalarText(db, QString::fromUtf8(sql)).left(10), "yyyy-MM-dd");
        const QDate first = d.isValid() ? QDate(d.year(), d.month(), 1) : QDate(2026, 11, 1);
        // The last day is one month on and one day back: from 1 November to 1 December, then to 30
        // November. This holds for months of any length.
        return std::make_pair(first, first.addMonths(1).addDays(-1));
    };
    const auto [from, to] = monthOf("SELECT MAX(saledate) FROM tbl_salevou WHERE ynprint = '否'");
    const auto [gzFrom, gzTo] = monthOf("SELECT MAX(fsrq) FROM tbl_gzqk");

    // A saved bill with open cash service lines, its first such line.
    const QList<QVariantMap> line = db.select(
        "SELECT saleid, lsid FROM tbl_salevoumx WHERE ynback = :n AND ynsave = :y AND ynsub = :n "
        "AND prokind = :k AND lcid = :none ORDER BY lsid DESC LIMIT 1",
        {{"n", kNo}, {"y", kYes}, {"k", QStringLiteral("服务")}, {"none", QStringLiteral("无")}});
    // Without a matching line both keys stay empty, and the void cases are still put on the list.
    const QString saleid = line.isEmpty() ? QString() : line[0].value("saleid").toString();
    const QString lsid = line.isEmpty() ? QString() : line[0].value("lsid").toString();

    // The data set lives as long as the lambda that captures it, so repeated runs reopen the same
    // one, as an open window would.
    auto open = std::make_shared<db::DataSet>(db, "voidlines");
    list.append({"void: a bill's open lines",
                 [open, saleid] {
                     billing::loadOpenLines(open.get(), saleid, {}, {});
                     return open->rowCount();
                 },
                 [&db, saleid] {
                     return bareRead(db,
                                     "SELECT * FROM tbl_salevoumx WHERE ynback = ? AND ynsave = ? "
                                     "AND saleid = ? ORDER BY saleid, lsid",
                                     {kNo, kYes, saleid});
                 },
                 {},
                 {},
                 {}});

    // The line is put back (untimed) after each void.
    const auto unvoid = [&db, saleid, lsid] {
        // Line and bill header are both set back, so the next void finds an open line on an open
        // bill. If the line stayed voided, only the first run would measure a real void.
        db.exec("UPDATE tbl_salevoumx SET ynback = :n, backdate = '' WHERE lsid = :l",
                {{"n", kNo}, {"l", lsid}});
        db.exec("UPDATE tbl_salevou SET ynback = :n WHERE saleid = :s",
                {{"n", kNo}, {"s", saleid}});
    };
    list.append({"void a cash line",
                 [&db, lsid] {
                     // The fixed moment gives the same backdate, 2026-12-15, that the bare form
                     // writes.
                     return billing::voidLine(db, lsid, billing::VoidMode::Cash,
                                              QDateTime(QDate(2026, 12, 15), QTime(10, 0)))
                                        .verdict == billing::VoidVerdict::Voided
                                ? 1
                                : 0;
                 },
                 [&db, saleid, lsid] {
                     // Reads the line with the dialect's locking clause, marks it, then looks for
                     // other open lines of the bill. The last statement opens the line again
                     // inside the same transaction, because this form works on the same line as
                     // the action.
                     return bareUnit(
                         db, {{"SELECT * FROM tbl_salevoumx WHERE lsid = ? AND ynback = ? AND "
                               "ynsave = ?" +
                                   db.dialect().forUpdate(),
                               {lsid, kNo, kYes}},
                              {"UPDATE tbl_salevoumx SET ynback = ?, backdate = ? WHERE lsid = ?",
                               {kYes, "2026-12-15", lsid}},
                              {"SELECT 1 FROM tbl_salevoumx WHERE saleid = ? AND ynback = ?",
                               {saleid, kNo}},
                              {"UPDATE tbl_salevoumx SET ynback = ?, backdate = '' WHERE lsid = ?",
                               {kNo, lsid}}});
                 },
                 {},
                 unvoid,
                 unvoid});

    // An entry (a deposit) and its copy, the "GZ" counter stepped.
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));
    // Shared, so the count goes on from run to run and also across copies of the std::function. A
    // plain int captured by value could not be stepped in this lambda.
    auto entryNo = std::make_shared<int>(0);
    list.append(
        {"save a deposit entry",
         [&db, now, entryNo] {
             billing::Entry e;
             e.bhno = QStringLiteral("BENCHGZ%1").arg(++*entryNo);
             e.gzNumber = true;
             e.qkmoney = Money::fromString("200");
             e.flag = "0";
             e.sx = QStringLiteral("定金");
             e.proname = QStringLiteral("烫发");
             e.memname = QStringLiteral("王五");
             e.fsrq = now.date();
             e.mrormf = QStringLiteral("美发");
             e.prokind = QStringLiteral("服务");
             // An empty next number counts as a failed save and gives 0.
             return billing::saveEntry(db, e, "B", now).next.isEmpty() ? 0 : 1;
         },
         [&db] {
             // The ten values stand in the order of the columns below, and one row serves both
             // INSERTs.
             const QVariantList row{"BENCHBARE",
                                    "200",
                                    "0",
                                    QStringLiteral("烫发"),
                                    "",
                                    QStringLiteral("王五"),
                                    QStringLiteral("定金"),
                                    "2026-12-15",
                                    QStringLiteral("美发"),
                                    QStringLiteral("服务")};
             const QString cols = "(bhno, qkmoney, flag, proname, bz, memname, sx, fsrq, "
                                  "mrormf, prokind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
             // The order is counter, check of the number, entry, copy. Nothing acts on the result
             // of the check: BENCHBARE is used on every run and is found from the second run on.
             bareUnit(db, {{"UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = ?", {"GZ"}},
                           {"SELECT 1 FROM tbl_gzqk WHERE bhno = ?", {"BENCHBARE"}},
                           {"INSERT INTO tbl_gzqk " + cols, row},
                           {"INSERT INTO tbl_dingji " + cols, row}});
             return 1;
         },
         {},
         {},
         [&db] {
             // The second pattern follows from "B", the counter name GZ and the fixed moment:
             // 2026-12-15 at 10 o'clock gives BGZ2026121510. If that moment or the letter changes,
             // the pattern must change too, or rows numbered this way stay behind.
             for (const char* t : {"tbl_gzqk", "tbl_dingji"})
                 db.exec(QStringLiteral("DELETE FROM ") + t +
                         " WHERE bhno LIKE 'BENCH%' OR bhno LIKE 'BGZ2026121510%'");
         }});

    // Settling one open on-account item, opened again (untimed) after each run.
    const QString openId = scalarText(db,
                                      "SELECT id FROM tbl_gzqk WHERE sx = :s AND COALESCE(hkrq, "
                                      "'') = '' ORDER BY id DESC LIMIT 1",
                                      {{"s", QStringLiteral("开单")}});
    // The bare SQL settles a row of its own, so that the action finds its row open.
    const QString bareId = scalarText(db,
                                      "SELECT id FROM tbl_gzqk WHERE sx = :s AND COALESCE(hkrq, "
                                      "'') = '' ORDER BY id DESC LIMIT 1 OFFSET 1",
                                      {{"s", QStringLiteral("开单")}});
    // Both items are opened again, the action's and the bare form's. With open items 7 and 5, the
    // action settles 7 and the bare form 5. Settling requires an empty hkrq, so without this step
    // the second run would find nothing open.
    const auto reopen = [&db, openId, bareId] {
        db.exec("UPDATE tbl_gzqk SET hkrq = '', ynvoid = '' WHERE id = :i OR id = :b",
                {{"i", openId}, {"b", bareId}});
    };
    list.append({"settle an on-account item",
                 [&db, openId] {
                     return billing::settleEntry(db, openId.toLongLong(), QDate(2026, 12, 15)) ==
                                    billing::CloseVerdict::Closed
                                ? 1
                                : 0;
                 },
                 [&db, bareId] {
                     // The UPDATE repeats the kind and the empty hkrq in its condition, so an item
                     // already settled is not settled again.
                     bareUnit(db, {{"SELECT sx FROM tbl_gzqk WHERE id = ?", {bareId}},
                                   {"UPDATE tbl_gzqk SET ynvoid = ?, hkrq = ? WHERE id = ? AND "
                                    "sx = ? AND COALESCE(hkrq, '') = ''",
                                    {QStringLiteral("消帐"), "2026-12-15", bareId,
                                     QStringLiteral("开单")}}});
                     return 1;
                 },
                 {},
                 reopen,
                 reopen});

    // A member's usable vouchers, and a bill that uses one of them.
    const QList<QVariantMap> holder = db.select(
        "SELECT memno, memname, d_no, d_money FROM tbl_daijinf WHERE d_kind = :k AND num > 0 "
        "ORDER BY memno LIMIT 1",
        {{"k", billing::kOneTime}});
    const QString memno = holder.isEmpty() ? QString() : holder[0].value("memno").toString();
    auto vouchers = std::make_shared<db::DataSet>(db, "djvouchers");
    list.append({"a member's usable vouchers",
                 [vouchers, memno] {
                     // The day 2000-01-01 is the lower limit for the voucher's end date, the same
                     // one the bare statement binds.
                     billing::loadUsableVouchers(vouchers.get(), memno, {}, {}, QDate(2000, 1, 1));
                     return vouchers->rowCount();
                 },
                 [&db, memno] {
                     // The pattern "%" lets through any voucher number, matching the empty filters
                     // of the action. One-time vouchers are usable while num is above 0, reducing
                     // ones while money is left on them.
                     return bareRead(
                         db,
                         "SELECT memno, memname, d_no, d_name, d_kind, d_money, "
                         "d_date, num FROM tbl_daijinf WHERE memno = ? AND d_no LIKE ? "
                         "AND d_date >= ? AND ((d_kind = ? AND num > 0) OR (d_kind = ? "
                         "AND ROUND(d_money, 4) > 0)) ORDER BY d_no",
                         {memno, "%", "2000-01-01", billing::kOneTime, billing::kReducing});
                 },
                 {},
                 {},
                 {}});
    // One object for all five functions of the case: setup commits a line, the action saves it,
    // and what follows reads the same n.
    auto vb = std::make_shared<VoucherBill>();
    vb->db = &db;
    if (!holder.isEmpty()) {
        vb->memno = memno;
        vb->memname = holder[0].value("memname").toString();
        vb->d_no = holder[0].value("d_no").toString();
        vb->value = Money::fromVariant(holder[0].value("d_money"));
    }
    list.append(
        {"save a bill that uses a voucher", [vb] { return vb->save() ? 1 : 0; },
         [&db, vb] {
             // The statements of the save: the lines read and marked (a line of
             // its own, so that the action's line stays unsaved), the member, the
             // header, the voucher drawn, its use logged, the lines read back.
             const QString bare = QStringLiteral("BENCHKDB%1").arg(++vb->bare);
             const QString lines = "SELECT * FROM tbl_salevoumx WHERE saleid = ? AND lsid IN (?)";
             // One text stands for both the bill and the line number, so it is bound twice. It
             // begins with BENCHKD, so cleanUp finds the header and the voucher use written here.
             // The condition num >= 1 keeps the count from going below zero.
             bareUnit(db, {{lines + db.dialect().forUpdate(), {bare, bare}},
                           {"UPDATE tbl_salevoumx SET ynsave = ? WHERE saleid = ? AND "
                            "ynsave = ? AND lsid IN (?)",
                            {kYes, bare, kNo, bare}},
                           {"SELECT memno, memcode FROM tbl_member WHERE memno = ?", {vb->memno}},
                           {"INSERT INTO tbl_salevou (saleid, memno, ynprint, ynback, ssje) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {bare, vb->memno, kNo, kNo, "0"}},
                           {"UPDATE tbl_daijinf SET num = num - ? WHERE memno = ? AND "
                            "d_no = ? AND num >= ?",
                            {1, vb->memno, vb->d_no, 1}},
                           {"INSERT INTO tbl_daijinm (saleid, memno, num, salemoney, lsid) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {bare, vb->memno, 1, vb->value.toVariant(), bare}},
                           {lines, {bare, bare}}});
             return 1;
         },
         [vb] { vb->prepare(); },
         [vb] {
             // The voucher is given back and the next bill is made ready outside the timing. After
             // the last run one prepared bill is therefore left unsaved, and cleanUp removes it as
             // well.
             vb->restore();
             vb->prepare();
         },
         [vb] { vb->cleanUp(); }});

    auto tb = std::make_shared<TypedBill>();
    tb->db = &db;
    list.append(
        {"save a cash bill with a typed received total", [tb] { return tb->save() ? 1 : 0; },
         [&db, tb] {
             // The statements of the save: the lines read, their on-account
             // items, the lines marked and the one lowered (a line of its own,
             // so that the action's line stays unsaved), the member, the
             // header, the lines read back.
             const QString bare = QStringLiteral("BENCHKTB%1").arg(++tb->bare);
             const QString lines = "SELECT * FROM tbl_salevoumx WHERE saleid = ? AND lsid IN (?)";
             // Each list in the units binds in the order of its marks; here 0.9 and "0.90" are the
             // lowered factor for 90 received on 100. The number begins with BENCHKT, so
             // TypedBill's cleanUp deletes the header.
             bareUnit(db, {{lines + db.dialect().forUpdate(), {bare, bare}},
                           {"SELECT bhno, ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE flag = '1' "
                            "AND sx = ? AND bhno IN (?) GROUP BY bhno",
                            {QStringLiteral("开单"), bare}},
                           {"UPDATE tbl_salevoumx SET ynsave = ? WHERE saleid = ? AND "
                            "ynsave = ? AND lsid IN (?)",
                            {kYes, bare, kNo, bare}},
                           {"UPDATE tbl_salevoumx SET kwdiscount = ?, kw = ? WHERE lsid = ? "
                            "AND saleid = ?",
                            {0.9, "0.90", bare, bare}},
                           {"SELECT memno, memcode FROM tbl_member WHERE memname = ? "
                            "ORDER BY memno LIMIT 1",
                            {QStringLiteral("散客")}},
                           {"INSERT INTO tbl_salevou (saleid, memno, ynprint, ynback, ssje) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {bare, QString(), kNo, kNo, "90"}},
                           {lines, {bare, bare}}});
             return 1;
         },
         [tb] { tb->prepare(); }, [tb] { tb->prepare(); }, [tb] { tb->cleanUp(); }});

    // The queries of the reissue and the on-account management, of one month
    // and of ten years, their lists read in batches as the windows read them.
    const std::pair<const char*, int> spans[] = {{"one month", 0}, {"ten years", 10}};
    for (const auto& [span, years] : spans) {
        // Zero years means the latest month itself. Otherwise the span ends on the same day and
        // starts years earlier: ending 2026-11-30, ten years begin at 2016-11-30.
        const QDate billsFrom = years ? to.addYears(-years) : from;
        const QDate entriesFrom = years ? gzTo.addYears(-years) : gzFrom;
        // Plain copies, because from, to and their gz counterparts are structured bindings, which
        // a lambda cannot capture before C++20.
        const QDate billsTo = to, entriesTo = gzTo;
        auto bills = std::make_shared<db::DataSet>(db, "mendbills");
        // Batches of 200 are what the window reads when it opens. No fetchMore follows here, while
        // the bare form reads every row, so on a long span the two row counts need not agree.
        bills->setBatches(200);
        list.append(
            {QStringLiteral("reissue: unprinted bills (%1)").arg(QLatin1String(span)),
             [bills, billsFrom, billsTo] {
                 // Only the two dates are given; the four empty fields leave the other filters
                 // unset, as in the bare statement.
                 billing::loadUnprintedBills(bills.get(), {billsFrom, billsTo, {}, {}, {}, {}});
                 return bills->rowCount();
             },
             [&db, billsFrom, billsTo] {
                 // The upper limit is the day after billsTo, exclusive: for 30 November it is
                 // below 1 December. A saledate that carries a time on the last day is still
                 // included.
                 return bareRead(db,
                                 "SELECT saleid, memno, memname, memcode, saledate, operno, "
                                 "opername FROM tbl_salevou WHERE ynprint = ? AND ynback = ? "
                                 "AND saledate >= ? AND saledate < ? ORDER BY saledate, saleid",
                                 {kNo, kNo, billsFrom.toString("yyyy-MM-dd"),
                                  billsTo.addDays(1).toString("yyyy-MM-dd")});
             },
             {},
             {},
             {}});
        auto gzOpen = std::make_shared<db::DataSet>(db, "gzopen");
        auto gzClosed = std::make_shared<db::DataSet>(db, "gzclosed");
        for (db::DataSet* ds : {gzOpen.get(), gzClosed.get()})
            ds->setBatches(200);
        list.append({QStringLiteral("on-account management (%1)").arg(QLatin1String(span)),
                     [gzOpen, gzClosed, entriesFrom, entriesTo] {
                         billing::loadOpenEntries(gzOpen.get(), entriesFrom, entriesTo,
                                                  QStringLiteral("全部"));
                         billing::loadClosedEntries(gzClosed.get(), entriesFrom, entriesTo,
                                                    QStringLiteral("全部"), 0);
                         return gzOpen->rowCount() + gzClosed->rowCount();
                     },
                     [&db, entriesFrom, entriesTo] {
                         // The common start of both statements, completed below by the test on
                         // hkrq. COALESCE makes a null date count as open, like an empty one. Here
                         // the last day is compared with <=, unlike the bills above.
                         const QString sql =
                             "SELECT id, fsrq, hkrq, bhno, memname, qkmoney, proname, "
                             "bz, sx, flag, ynvoid FROM tbl_gzqk WHERE fsrq >= ? AND "
                             "fsrq <= ? AND COALESCE(hkrq, '') ";
                         const QVariantList p{entriesFrom.toString("yyyy-MM-dd"),
                                              entriesTo.toString("yyyy-MM-dd")};
                         // Open entries come in order of entry date and closed ones by closing
                         // date. The sum of the two reads stands beside the action's sum of its
                         // two lists.
                         return bareRead(db, sql + "= '' ORDER BY fsrq, id", p) +
                                bareRead(db, sql + "<> '' ORDER BY hkrq, id", p);
                     },
                     {},
                     {},
                     {}});
    }
    return list;
}

} // namespace bench
