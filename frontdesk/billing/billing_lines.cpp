// The lines of a bill being entered.
#include "frontdesk/billing/billing_lines.h"

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/billing_money.h"

namespace billing {
namespace {
// Fills the pick lists of a bill being entered, looks up prices, and writes or removes single bill
// lines. A stock row picked from its list becomes a StockPick, travels inside a BillLine to
// commitLine, and is stored as unsaved rows that share the line's lsid. withdrawLine finds those
// rows again by that lsid and deletes them while the line is still unsaved; once saveBill has
// marked it saved, neither loadUnsavedLines nor withdrawLine finds it. Both writers run an inner
// function inside db::unitOfWork, so their rows stand or fall together.
const QString kAmount = QStringLiteral("金额");

// The typed text as a "begins with" pattern; the SQL reads LIKE :c ESCAPE.
QString prefix(const QString& s) {
    // Trimming comes first, so " A1 " typed with stray spaces searches like "A1".
    return db::likePrefix(s.trimmed());
}

// Text that doesn't read as money is stored as zero instead of stopping the line: "12.5" gives
// 12.5, "abc" gives 0. The outcome rests on the ok flag, not on what fromString returned.
QVariant moneyOrZero(const QString& s) {
    bool ok = false;
    const Money m = Money::fromString(s.trimmed(), &ok);
    return (ok ? m : Money()).toVariant();
}
} // namespace

void loadServiceList(db::DataSet* ds, const QString& code) {
    ds->reopen(
        QStringLiteral(
            "SELECT * FROM tbl_servername WHERE ynvolid = :y AND servercode LIKE :c ESCAPE '\\' "
            "ORDER BY servercode"),
        {{"y", kYes}, {"c", prefix(code)}});
}

void loadStockList(db::DataSet* ds, const QString& code, const QString& warehouse1,
                   const QString& warehouse2) {
    // SELECT * matters here: stockPickOf reads store_unit, store_stand, store_price, store_date
    // and store_place, which stockListColumns doesn't show.
    QString sql = QStringLiteral(
        "SELECT * FROM store WHERE store_num > 0 AND store_code LIKE :c ESCAPE '\\'");
    db::Params p{{"c", prefix(code)}};
    const QString w1 = warehouse1.trimmed(), w2 = warehouse2.trimmed();
    // With both warehouses set, a row may lie in either. The parentheses keep the OR from escaping
    // the stock and code conditions. With neither set, no warehouse condition is added and stock
    // from every warehouse is listed.
    if (!w1.isEmpty() && !w2.isEmpty()) {
        sql += QStringLiteral(" AND (store_warehouse = :w1 OR store_warehouse = :w2)");
        p.insert("w1", w1);
        p.insert("w2", w2);
    } else if (!w1.isEmpty() || !w2.isEmpty()) {
        sql += QStringLiteral(" AND store_warehouse = :w1");
        // One placeholder serves whichever warehouse is set: an empty first and "B" second binds
        // w1 to "B".
        p.insert("w1", w1.isEmpty() ? w2 : w1);
    }
    // The ordering is appended last because the warehouse condition above still has to extend the
    // WHERE clause.
    ds->reopen(sql + QStringLiteral(" ORDER BY store_code"), p);
}

QList<db::Field> stockListColumns() {
    return {
        {"store_id", QStringLiteral("货品编号")},    {"store_name", QStringLiteral("货品名称")},
        {"store_code", QStringLiteral("货品代号")},  {"store_kind", QStringLiteral("货品种类")},
        {"store_brand", QStringLiteral("货品品牌")}, {"store_num", QStringLiteral("货品数量")},
        {"store_sale", QStringLiteral("货品金额")},  {"store_yxdate", QStringLiteral("有效日期")},
        {"store_warehouse", QStringLiteral("仓库")}};
}

// The member is matched by the whole trimmed name, while the code needs only to begin the same.
// Invalidated courses are left out.
void loadCourseList(db::DataSet* ds, const QString& code, const QString& memname) {
    ds->reopen(
        QStringLiteral(
            "SELECT * FROM tbl_empdraw WHERE servercode LIKE :c ESCAPE '\\' AND memname = :m AND "
            "ynvolid = :y ORDER BY lsid"),
        {{"c", prefix(code)}, {"m", memname.trimmed()}, {"y", kYes}});
}

// Members who share a memcode are put in a fixed order by memno.
void loadMemberList(db::DataSet* ds, const QString& text) {
    ds->reopen(
        QStringLiteral(
            "SELECT * FROM tbl_member WHERE memcode LIKE :c ESCAPE '\\' ORDER BY memcode, memno"),
        {{"c", prefix(text)}});
}

// The exclusion compares empname with one fixed name. In SQL a null empname fails that comparison
// too, so such a row isn't listed either.
void loadEmployeeList(db::DataSet* ds, const QString& text) {
    ds->reopen(QStringLiteral(
                   "SELECT * FROM tbl_employee WHERE email LIKE :c ESCAPE '\\' AND empname <> :a "
                   "ORDER BY email, empid"),
               {{"c", prefix(text)}, {"a", QStringLiteral("管理员")}});
}

// Lines enter this list when commitLine stores them with ynsave at no, and leave it when saveBill
// sets the flag or withdrawLine deletes them.
void loadUnsavedLines(db::DataSet* ds, const QString& saleid) {
    ds->reopen(QStringLiteral(
                   "SELECT * FROM tbl_salevoumx WHERE saleid = :s AND ynsave = :n ORDER BY lsid"),
               {{"s", saleid.trimmed()}, {"n", kNo}});
}

bool courseFull(const QVariant& servertime, const QVariant& exectime) {
    const QString exec = exectime.toString().trimmed();
    // A course with no exectime, null or blank, keeps no count and so is never full, whatever its
    // servertime.
    if (exectime.isNull() || exec.isEmpty())
        return false;
    // For whole numbers this means servertime <= exectime. With servertime 10, an exectime of 9
    // tests 10 < 10 and leaves room for a visit; an exectime of 10 tests 10 < 11 and is full.
    return servertime.toInt() < exec.toInt() + 1;
}

// The row is filled only when exactly one price matches. For None and Several it stays empty, so
// check the verdict before reading a price or commission from it.
PriceRow lookupPrice(db::Db& db, const QString& itemId, const QString& cardname) {
    PriceRow r;
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT * FROM tbl_cardsergood WHERE id = :id AND cardname = :c"),
                  {{"id", itemId.trimmed()}, {"c", cardname.trimmed()}});
    if (rows.isEmpty())
        r.verdict = PriceVerdict::None;
    else if (rows.size() > 1)
        r.verdict = PriceVerdict::Several;
    else {
        r.verdict = PriceVerdict::Found;
        r.row = rows.first();
    }
    return r;
}

// Found gives an empty text, so only the two refusals have something to show.
QString priceMessage(PriceVerdict v) {
    switch (v) {
    case PriceVerdict::None:
        return QStringLiteral("此项目对应此卡尚未定价,请核对!");
    case PriceVerdict::Several:
        return QStringLiteral("此项目对应此卡定价超出,请核对!");
    default:
        return {};
    }
}

// Committed gives an empty text; the two course refusals each have their own.
QString commitMessage(CommitVerdict v) {
    switch (v) {
    case CommitVerdict::CourseDeleted:
        return QStringLiteral("此疗程在操作过程中已被非法删除,请核对!");
    case CommitVerdict::CourseChanged:
        return QStringLiteral("此疗程在操作过程中已被非法修改,请核对!");
    default:
        return {};
    }
}

// Copies the values out of the picked row, so the line no longer depends on the list, which a
// later search reloads. A column absent from the row gives an empty text, as QVariantMap::value
// returns an invalid variant for it.
StockPick stockPickOf(const QVariantMap& r) {
    StockPick s;
    s.kind = r.value("store_kind").toString();
    s.brand = r.value("store_brand").toString();
    s.unit = r.value("store_unit").toString();
    s.stand = r.value("store_stand").toString();
    s.price = Money::fromVariant(r.value("store_price"));
    s.date = r.value("store_date").toString();
    s.yxdate = r.value("store_yxdate").toString();
    s.warehouse = r.value("store_warehouse").toString();
    s.place = r.value("store_place").toString();
    return s;
}

namespace {
// The writes of one committed line; the line number was reserved when the
// window took it, so no counter is stepped here.
CommitVerdict writeLine(db::Db& db, const BillLine& l) {
    // Only a service line that names a course record is checked. A plain service carries kNone in
    // lcid and goes straight to the inserts.
    if (l.prokind == QStringLiteral("服务") && l.lcid.trimmed() != kNone) {
        // The course row is held until the line commits: a rename or a delete
        // of the record waits for the line and then sees it.
        const qsizetype n =
            db.select(QStringLiteral("SELECT lsid FROM tbl_empdraw WHERE lsid = :l") +
                          db.dialect().forUpdate(),
                      {{"l", l.lcid.trimmed()}})
                .size();
        // Both refusals return before the first insert, so ending the unit of work normally leaves
        // nothing written.
        if (n == 0)
            return CommitVerdict::CourseDeleted;
        // An lsid should name one course. Several rows leave no single record to charge, so this
        // is reported as changed, not deleted.
        if (n > 1)
            return CommitVerdict::CourseChanged;
    }
    if (l.prokind == QStringLiteral("货品") && l.stock) {
        const StockPick& s = *l.stock;
        // voucher_id and voucher_kind "24" together tie this row to the bill line, and
        // withdrawInUnit deletes by that same pair; change them in both places. goods_price is the
        // cost from the stock row, while goods_sale is the line's unit price before its factor.
        db.insert(QStringLiteral("new_goods"), {{"voucher_kind", QStringLiteral("24")},
                                                {"warehouse", s.warehouse},
                                                {"goods_place", s.place},
                                                {"voucher_id", l.lsid},
                                                {"goods_id", l.proid},
                                                {"goods_code", l.procode},
                                                {"goods_name", l.proname},
                                                {"goods_kind", s.kind},
                                                {"goods_unit", s.unit},
                                                {"goods_brand", s.brand},
                                                {"goods_stand", s.stand},
                                                {"goods_num", l.salenum},
                                                {"goods_price", s.price.toVariant()},
                                                {"goods_sale", l.salemoney.toVariant()},
                                                {"goods_date", s.date},
                                                {"goods_yxdate", s.yxdate}});
    }
    // salemoney is stored per unit and undiscounted, with the factor beside it in kwdiscount;
    // storedLineWorth multiplies them back together. ynsave starts at no, which is what saveBill
    // and withdrawLine both look for.
    db.insert(QStringLiteral("tbl_salevoumx"), {{"kw", l.kw},
                                                {"saleid", l.saleid},
                                                {"lsid", l.lsid},
                                                {"lcid", l.lcid},
                                                {"prokind", l.prokind},
                                                {"proid", l.proid},
                                                {"proname", l.proname},
                                                {"procode", l.procode},
                                                {"salemoney", l.salemoney.toVariant()},
                                                {"salenum", l.salenum},
                                                {"cardname", l.cardname},
                                                {"cardid", l.cardid},
                                                {"kwdiscount", l.kwdiscount},
                                                {"ynsub", l.ynsub},
                                                {"ynpoint", l.ynpoint},
                                                {"mrsno", l.mrsno},
                                                {"mrsname", l.mrsname},
                                                {"zlno", l.zlno},
                                                {"zlname", l.zlname},
                                                {"ynback", kNo},
                                                {"backdate", QString()},
                                                {"ynsave", kNo},
                                                {"guestnature", QStringLiteral("会员")}});
    // Every committed line gets a commission row. Without a zlname its zltc is stored as zero,
    // even if an amount was typed, so no commission stands without a person.
    db.insert(QStringLiteral("tbl_saleemployee"),
              {{"lsid", l.lsid},
               {"mrstc", moneyOrZero(l.mrstc)},
               {"mrsflag", kAmount},
               {"zltc", l.zlname.trimmed().isEmpty() ? Money().toVariant() : moneyOrZero(l.zltc)},
               {"zlflag", kAmount}});
    return CommitVerdict::Committed;
}
} // namespace

// A course refusal comes back as a verdict, while a database failure is thrown. Callers have to
// handle both.
CommitVerdict commitLine(db::Db& db, const BillLine& l) {
    return db::unitOfWork(db, [&] { return writeLine(db, l); });
}

// Two units at 100 with a factor of 0.8 are worth 160. saveBill uses this same sum for card and
// cash amounts, so a change here shifts what cards are charged.
Money storedLineWorth(const QVariantMap& line) {
    return lineWorth(line.value("salenum").toInt(), Money::fromVariant(line.value("salemoney")),
                     line.value("kwdiscount").toDouble());
}

namespace {
// The withdraw's writes, inside its unit of work.
Withdrawn withdrawInUnit(db::Db& db, const QString& lsid) {
    Withdrawn w;
    // The row is read with the same lock clause saveBill uses on unsaved lines, since both act on
    // the ynsave flag they read.
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT * FROM tbl_salevoumx WHERE lsid = :l AND ynsave = :n") +
                      db.dialect().forUpdate(),
                  {{"l", lsid.trimmed()}, {"n", kNo}});
    // An unknown, saved or already withdrawn line ends here with found false and nothing deleted,
    // so a repeated call does no harm.
    if (rows.isEmpty())
        return w;
    const QVariantMap& line = rows.first();
    // Payment kind and worth are taken before the row is deleted. They are the two values
    // BillTotals::removeLine needs.
    w.found = true;
    w.cardPaid = line.value("ynsub").toString().trimmed() == kYes;
    w.worth = storedLineWorth(line);
    const QString kind = line.value("prokind").toString().trimmed();
    const QString lcid = line.value("lcid").toString().trimmed();
    if (kind == QStringLiteral("服务") && lcid != kNone && !lcid.isEmpty()) {
        // Only a course found once, with a count, gets its visits back.
        const QList<QVariantMap> courses = db.select(
            QStringLiteral("SELECT exectime FROM tbl_empdraw WHERE lsid = :l"), {{"l", lcid}});
        // A null or blank exectime means no count is kept, matching courseFull, so there is
        // nothing to lower. Otherwise the line's quantity comes off: exectime 5 with salenum 2
        // becomes 3.
        if (courses.size() == 1 && !courses.first().value("exectime").isNull() &&
            !courses.first().value("exectime").toString().trimmed().isEmpty())
            db.exec(
                QStringLiteral("UPDATE tbl_empdraw SET exectime = exectime - :n WHERE lsid = :l"),
                {{"n", line.value("salenum").toInt()}, {"l", lcid}});
    }
    // The kind is part of the condition so that rows of another voucher kind with the same
    // voucher_id stay.
    if (kind == QStringLiteral("货品"))
        db.exec(QStringLiteral("DELETE FROM new_goods WHERE voucher_id = :l AND voucher_kind = :k"),
                {{"l", lsid.trimmed()}, {"k", QStringLiteral("24")}});
    // An on-account item raised for the line goes with it, its copy too: the
    // line was never sold.
    db.exec(QStringLiteral("DELETE FROM tbl_gzqk WHERE bhno = :l"), {{"l", lsid.trimmed()}});
    db.exec(QStringLiteral("DELETE FROM tbl_dingji WHERE bhno = :l"), {{"l", lsid.trimmed()}});
    db.exec(QStringLiteral("DELETE FROM tbl_saleemployee WHERE lsid = :l"),
            {{"l", lsid.trimmed()}});
    // The pre-sold goods taken for the line go with it.
    db.exec(QStringLiteral("DELETE FROM tbl_usegoods WHERE lsid = :l"), {{"l", lsid.trimmed()}});
    // The line is deleted under the same unsaved condition it was read with, so this statement
    // can't remove a saved line.
    db.exec(QStringLiteral("DELETE FROM tbl_salevoumx WHERE lsid = :l AND ynsave = :n"),
            {{"l", lsid.trimmed()}, {"n", kNo}});
    return w;
}
} // namespace

// The Withdrawn result is built inside the unit of work, so when the work is tried again it starts
// from a fresh one and carries nothing over from the failed attempt.
Withdrawn withdrawLine(db::Db& db, const QString& lsid) {
    return db::unitOfWork(db, [&] { return withdrawInUnit(db, lsid); });
}

} // namespace billing
