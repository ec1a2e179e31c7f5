// Course visits: the course tabs' lists, the hand-over figures, the visit numbers and the visit
// save.
#include "frontdesk/billing/course_visits.h"

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"

namespace billing {
namespace {
// The entry meaning no filter: distinctOf puts it in the choices and narrows recognises it, so
// both must use the same text.
const QString kAll = QStringLiteral("全部");
const QString kAmountKind = QStringLiteral("金额");

// Ends in an open AND, so a caller must append a condition. It keeps valid courses with visits
// left. Through the LEFT JOIN a member without a card still appears, with empty card fields, and a
// member with two cards gets each course twice, once per card. v.cardid is renamed because
// g.cardid takes the plain name.
const QString kCourseSelect = QStringLiteral(
    "SELECT v.memno, v.memname, v.memcode, v.lsid, v.serverid, v.servername, v.servercode, "
    "v.servertime, v.exectime, v.expr1, v.drawdate, v.empname, v.prokind, v.tjgoods, "
    "v.checkplace, v.showitem, v.withway, v.usestep, v.reason, v.symptom, v.skinkind, v.llitem, "
    "v.comdiag, v.aaa, v.bbb, v.ynvolid, v.ppp, v.qqq, v.rrr, v.sss, v.ttt, v.uuu, v.nnn, "
    "v.jjj, v.ooo, v.cardid AS recordid, g.cardid, g.cardname, g.password "
    "FROM view_clearskin v LEFT JOIN tbl_cardgrant g ON g.memno = v.memno "
    "WHERE v.servertime > v.exectime AND v.ynvolid = :y AND ");

// Both forms use :k, so the callers bind the same parameters in either mode. COALESCE keeps
// courses whose kind is NULL on the beauty side; a bare <> would lose them from both pages.
QString kindCondition(CourseMode m) {
    return m == CourseMode::Slimming ? QStringLiteral("v.prokind = :k")
                                     : QStringLiteral("COALESCE(v.prokind, '') <> :k");
}

bool narrows(const QString& choice) {
    const QString t = choice.trimmed();
    return !t.isEmpty() && t != kAll;
}

// Rolls a visit's transaction back when the course moved under it.
struct CourseMoved {};
} // namespace

// The condition on g.cardid also removes courses without a card row, so here the LEFT JOIN acts as
// an inner one and the password column comes from the swiped card.
void loadCoursesByCard(db::DataSet* ds, CourseMode mode, const QString& cardid) {
    ds->reopen(kCourseSelect + kindCondition(mode) +
                   QStringLiteral(" AND g.cardid = :c ORDER BY v.lsid"),
               {{"y", kYes}, {"k", QStringLiteral("纤体")}, {"c", cardid.trimmed()}});
}

// The order ends in the card number, so that a course repeated for a member with several cards
// lists them in a steady order.
void loadCoursesByMemcode(db::DataSet* ds, CourseMode mode, const QString& memcodePrefix) {
    ds->reopen(kCourseSelect + kindCondition(mode) + QStringLiteral(" AND v.memcode LIKE :p") +
                   QString::fromLatin1(db::kLikeEscape) +
                   QStringLiteral(" ORDER BY v.memcode, v.lsid, g.cardid"),
               {{"y", kYes},
                {"k", QStringLiteral("纤体")},
                {"p", db::likePrefix(memcodePrefix.trimmed())}});
}

// In tbl_resultchange the column cardid holds the course's lsid, as writeVisit stores it, and not
// a card number. Rows with the same visit number follow by id.
void loadVisitHistory(db::DataSet* ds, const QString& course) {
    ds->reopen(
        QStringLiteral("SELECT * FROM tbl_resultchange WHERE cardid = :c ORDER BY lctime, id"),
        {{"c", course.trimmed()}});
}

Money perVisitPrice(db::Db& db, const QString& memno, const QString& course, int servertime) {
    // Guards the division below; a servertime text that is not a number also arrives here as 0.
    if (servertime <= 0)
        return {};
    // The visits' own bill lines carry the same lcid, but writeVisit gives them kwdiscount 0, so
    // the last condition keeps them out of the sum. Bills and lines taken back are left out as
    // well.
    const QList<QVariantMap> lines = db.select(
        QStringLiteral("SELECT l.salenum, l.salemoney, l.kwdiscount FROM tbl_salevoumx l "
                       "JOIN tbl_salevou h ON h.saleid = l.saleid "
                       "WHERE h.ynback = :n AND l.ynback = :n AND h.memno = :m AND l.lcid = :c "
                       "AND l.kwdiscount > 0"),
        {{"n", kNo}, {"m", memno.trimmed()}, {"c", course.trimmed()}});
    Money sum;
    for (const QVariantMap& l : lines)
        sum += storedLineWorth(l);
    // Whole cents, rounded half away from zero.
    const int64_t cent = Money::kScale / 100;
    // Dividing once by a cent times the visits rounds a single time. Adding half the divisor, with
    // the sign of the sum, before the truncating division rounds halves outward: 0.05 over 2
    // visits gives 0.03, and -0.05 gives -0.03.
    const int64_t div = cent * servertime;
    int64_t u = sum.units();
    const int64_t q = (u >= 0 ? u + div / 2 : u - div / 2) / div;
    return Money::fromUnits(q * cent);
}

// Looks up the commissions by card kind and service; a member without a card is looked up under
// kNone. If several rows match, the first one counts.
Commissions priceCommissions(db::Db& db, const QString& cardname, const QString& serverid,
                             bool leaveOutSlimming) {
    const QString kind = cardname.trimmed().isEmpty() ? kNone : cardname.trimmed();
    QString sql =
        QStringLiteral("SELECT mrstc, zltc FROM tbl_cardsergood WHERE cardname = :c AND id = :i");
    if (leaveOutSlimming)
        sql += QStringLiteral(" AND COALESCE(kind, '') <> :k");
    const QList<QVariantMap> rows =
        db.select(sql, {{"c", kind}, {"i", serverid.trimmed()}, {"k", QStringLiteral("纤体服务")}});
    Commissions c;
    if (rows.isEmpty())
        return c;
    c.found = true;
    c.mrstc = shortestText(Money::fromVariant(rows.first().value("mrstc")));
    const QVariant z = rows.first().value("zltc");
    // NULL becomes an empty text and not "0", so a commission that was never set can be told from
    // one set to zero.
    c.zltc = z.isNull() ? QString() : shortestText(Money::fromVariant(z));
    return c;
}

// The typed text is matched as a prefix of the email column. The administrator's record is left
// out, and so is a record with a NULL empname, since <> does not hold for NULL.
void loadWorkingEmployees(db::DataSet* ds, const QString& text) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_employee WHERE email LIKE :c") +
                   QString::fromLatin1(db::kLikeEscape) +
                   QStringLiteral(" AND zt = :z AND empname <> :a ORDER BY email, empid"),
               {{"c", db::likePrefix(text.trimmed())},
                {"z", QStringLiteral("在职")},
                {"a", QStringLiteral("管理员")}});
}

// Reads the two counters without stepping them, so two tills can be given the same number. The
// step comes in writeVisit or skipVisitNumbers, and a number used twice is refused by the unique
// keys.
VisitNumbers makeVisitNumbers(db::Db& db, const QString& shopcode, const QDateTime& now) {
    VisitNumbers n;
    const QString sql = QStringLiteral("SELECT hdate, basenum FROM tbl_frontid WHERE flag = :f");
    const QList<QVariantMap> kd = db.select(sql, {{"f", QStringLiteral("kd")}});
    const QList<QVariantMap> ls = db.select(sql, {{"f", QStringLiteral("ls")}});
    // Each flag must have exactly one row. An absent row is reported ahead of a doubled one when
    // both occur.
    if (kd.isEmpty() || ls.isEmpty()) {
        n.verdict = NumberVerdict::Missing;
        return n;
    }
    if (kd.size() > 1 || ls.size() > 1) {
        n.verdict = NumberVerdict::Doubled;
        return n;
    }
    // The date part is the counter row's own day; a row never dated takes today.
    auto day = [&](const QVariantMap& row) {
        // The first ten characters are the day, so a stored time of day after it does no harm.
        const QDate d = QDate::fromString(row.value("hdate").toString().left(10), "yyyy-MM-dd");
        return (d.isValid() ? d : now.date()).toString("yyyyMMdd");
    };
    const QString time = now.time().toString("hhmmss");
    // The two numbers order their parts differently. With shop code S1, time 14:07:09 and both
    // counters at 12, the bill number is S1, day, 140709, 12 and the line number S1, day, 12,
    // 140709.
    n.saleid =
        shopcode + day(kd.first()) + time + QString::number(kd.first().value("basenum").toInt());
    n.lsid =
        shopcode + day(ls.first()) + QString::number(ls.first().value("basenum").toInt()) + time;
    return n;
}

// Steps both counters without saving a visit, so that the next makeVisitNumbers gives fresh
// numbers. Bill and line counter move together, as they do in writeVisit.
void skipVisitNumbers(db::Db& db) {
    db.exec(QStringLiteral(
                "UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = :kd OR flag = :ls"),
            {{"kd", QStringLiteral("kd")}, {"ls", QStringLiteral("ls")}});
}

QString numberMessage(NumberVerdict v) {
    switch (v) {
    case NumberVerdict::Missing:
        return QStringLiteral("此编号不存在,请立即维护!");
    case NumberVerdict::Doubled:
        return QStringLiteral("此编号重复,请核对!");
    // Verdicts without a text give an empty string; visitMessage and takeMessage do the same.
    default:
        return {};
    }
}

const QStringList& measureColumns() {
    // Each name is both a column of tbl_resultchange and a key of VisitRequest::measures, so a
    // change here needs the table and whoever fills the request to follow.
    static const QStringList c = {"sg",   "tz",   "xxw",  "sxw", "xcd", "rjj", "yw",  "fw", "dtwr",
                                  "dtwl", "xtwr", "xtwl", "dw",  "dg",  "bwr", "bwl", "bk"};
    return c;
}

QString visitMessage(VisitVerdict v) {
    switch (v) {
    case VisitVerdict::NoBeautician:
        return QStringLiteral("美容师不能为空，请选择！");
    case VisitVerdict::BadVisitNumber:
        return QStringLiteral("次数必须是大于0的整数,请核对!");
    case VisitVerdict::BadAmount:
        return QStringLiteral("键入信息非法,请核对！");
    case VisitVerdict::CourseChanged:
        return QStringLiteral("此疗程在操作过程中已被非法修改,请核对!");
    case VisitVerdict::NumberUsed:
        return QStringLiteral("此单号已被使用,系统已重新编号,请再保存一次!");
    case VisitVerdict::StaffNotPicked:
        return QStringLiteral("信息为空,无法继续进行!");
    case VisitVerdict::NoNumbers:
        return QStringLiteral("此编号不存在,请立即维护!");
    default:
        return {};
    }
}

namespace {
// Must run inside a unit of work: the checks on the course and the counters come after the
// inserts, and their exceptions rely on the rollback to remove what was written. saveVisit has
// checked the request by then.
void writeVisit(db::Db& db, const VisitRequest& r, int lctime, const Money& mrstc,
                const Money& zltc, bool withAssistantAmount) {
    const QString today = r.today.toString("yyyy-MM-dd");
    const bool assistant = !r.zlname.trimmed().isEmpty();
    // The received amount is zero, as the visit itself takes no money.
    db.insert(QStringLiteral("tbl_salevou"), {{"saleid", r.saleid},
                                              {"memno", r.memno.trimmed()},
                                              {"memname", r.memname.trimmed()},
                                              {"memcode", r.memcode.trimmed()},
                                              {"saledate", today},
                                              {"operno", r.operno.trimmed()},
                                              {"opername", r.opername.trimmed()},
                                              {"ynback", kNo},
                                              {"ynprint", kNo},
                                              {"ssje", Money().toVariant()}});
    // The line shows the price per visit but has factor 0, which also keeps perVisitPrice from
    // counting it as a payment. It is written as saved at once, so it never stands as an open
    // line. Without an assistant both zl columns are NULL.
    db.insert(QStringLiteral("tbl_salevoumx"),
              {{"saleid", r.saleid},
               {"lcid", r.course.trimmed()},
               {"prokind", QStringLiteral("手工疗程")},
               {"proid", r.serverid.trimmed()},
               {"proname", r.servername.trimmed()},
               {"procode", r.servercode.trimmed()},
               {"salemoney", r.price.toVariant()},
               {"salenum", 1},
               {"cardname", r.cardname.trimmed()},
               {"cardid", r.cardid.trimmed()},
               {"kwdiscount", 0.0},
               {"ynsub", kNo},
               {"ynback", kNo},
               {"ynsave", kYes},
               {"guestnature", QStringLiteral("会员")},
               {"ynpoint", kNo},
               {"mrsno", r.mrsno.trimmed()},
               {"mrsname", r.mrsname.trimmed()},
               {"zlno", assistant ? QVariant(r.zlno.trimmed()) : QVariant()},
               {"zlname", assistant ? QVariant(r.zlname.trimmed()) : QVariant()},
               {"lsid", r.lsid}});
    // The line number ties the visit row, the bill line, the goods and the commissions together;
    // cardid takes the course number, by which loadVisitHistory finds the row.
    QVariantMap visit{{"lsid", r.lsid},
                      {"cardid", r.course.trimmed()},
                      {"lctime", lctime},
                      {"rq", today},
                      {"photoplace", r.photoplace},
                      {"resultchange", r.item.trimmed()},
                      {"mrsno", r.mrsno.trimmed()},
                      {"mrsname", r.mrsname.trimmed()}};
    if (r.mode == CourseMode::Slimming) {
        // A measure that was not filled in is stored as an empty text. A beauty visit leaves these
        // columns and syxm out of the insert altogether.
        for (const QString& c : measureColumns())
            visit.insert(c, r.measures.value(c).toString());
        visit.insert("syxm", r.remark);
    }
    db.insert(QStringLiteral("tbl_resultchange"), visit);
    if (r.mode == CourseMode::Beauty) {
        for (const VisitGoods& g : r.goods) {
            // An empty row of the goods grid is no goods line. saveVisit skips the same rows when
            // it checks quantities.
            if (g.id.trimmed().isEmpty())
                continue;
            // The batch's cost price, as the till's goods lines carry it (the
            // catalogue's for a batch the stock has no row of), so that the
            // stock amount report values the goods used as it values a sale.
            const QVariant price = db.scalar(
                QStringLiteral("SELECT COALESCE((SELECT MAX(s.store_price) FROM store s WHERE "
                               "s.store_id = :g AND s.store_date = :d AND s.store_yxdate = :y AND "
                               "s.store_warehouse = :w), (SELECT c.goods_price FROM tbl_goods c "
                               "WHERE c.goods_id = :g))"),
                {{"g", g.id.trimmed()},
                 {"d", g.date.trimmed()},
                 {"y", g.yxdate.trimmed()},
                 {"w", g.warehouse.trimmed()}});
            // The goods hang on the visit's line number through voucher_id. If neither the batch
            // nor the catalogue has a price, goods_price is written as NULL and not as 0.
            db.insert(QStringLiteral("new_goods"),
                      {{"voucher_kind", QStringLiteral("24")},
                       {"goods_price", price.isValid() && !price.isNull()
                                           ? Money::fromVariant(price).toVariant()
                                           : QVariant(QMetaType::fromType<QString>())},
                       {"warehouse", g.warehouse.trimmed()},
                       {"goods_place", g.place.trimmed()},
                       {"voucher_id", r.lsid},
                       {"goods_id", g.id.trimmed()},
                       {"goods_code", g.code.trimmed()},
                       {"goods_name", g.name.trimmed()},
                       {"goods_kind", g.kind.trimmed()},
                       {"goods_unit", g.unit.trimmed()},
                       {"goods_brand", g.brand.trimmed()},
                       {"goods_stand", g.stand.trimmed()},
                       {"goods_num", g.num},
                       {"goods_date", g.date.trimmed()},
                       {"goods_yxdate", g.yxdate.trimmed()}});
        }
    }
    // It is handed nothing but the bill number, so the bill's line and goods rows have to be in
    // place before this call.
    stock::applyBill(db, r.saleid, +1);
    // An assistant amount left blank is stored as zero with the flag kNone, whereas a typed 0 is
    // stored as zero with the flag 金额.
    db.insert(QStringLiteral("tbl_saleemployee"),
              {{"lsid", r.lsid},
               {"mrstc", mrstc.toVariant()},
               {"mrsflag", kAmountKind},
               {"zltc", withAssistantAmount ? zltc.toVariant() : Money().toVariant()},
               {"zlflag", withAssistantAmount ? kAmountKind : kNone}});
    // The course as it was handed over, still valid and not yet full;
    // anything else was changed at another till meanwhile.
    if (db.execAffected(QStringLiteral("UPDATE tbl_empdraw SET exectime = exectime + 1 "
                                       "WHERE lsid = :l AND ynvolid = :y AND exectime = :e "
                                       "AND exectime < servertime"),
                        {{"l", r.course.trimmed()}, {"y", kYes}, {"e", r.handedExectime}}) != 1)
        throw CourseMoved{};
    // Exactly two rows must move, one per counter. Any other count throws, which undoes the whole
    // visit, since the next visit would otherwise be offered the same numbers.
    if (db.execAffected(QStringLiteral("UPDATE tbl_frontid SET basenum = basenum + 1 "
                                       "WHERE flag = :kd OR flag = :ls"),
                        {{"kd", QStringLiteral("kd")}, {"ls", QStringLiteral("ls")}}) != 2)
        throw db::DbError(numberMessage(NumberVerdict::Missing));
}
} // namespace

// Checks the request from cheap to costly and returns the first refusal; the database is not
// touched until the input has passed. The visit is then written whole or not at all.
VisitVerdict saveVisit(db::Db& db, const VisitRequest& r) {
    if (r.mrsname.trimmed().isEmpty())
        return VisitVerdict::NoBeautician;
    // Staff named without a picked number would earn for nobody.
    if (r.mrsno.trimmed().isEmpty() ||
        (!r.zlname.trimmed().isEmpty() && r.zlno.trimmed().isEmpty()))
        return VisitVerdict::StaffNotPicked;
    if (r.saleid.trimmed().isEmpty() || r.lsid.trimmed().isEmpty())
        return VisitVerdict::NoNumbers;
    // The visit number is a count: digits only.
    const int lctime = parseQuantity(r.lctime);
    if (lctime <= 0)
        return VisitVerdict::BadVisitNumber;
    // The commissions as the bill page reads them: no sign, nothing is 0.
    const std::optional<Money> mrstc = typedCommission(r.mrstc);
    const std::optional<Money> zltc = typedCommission(r.zltc);
    // Taken from the typed text, because after parsing a blank and a 0 are both zero.
    const bool assistantAmount = !r.zltc.trimmed().isEmpty();
    if (!mrstc || !zltc)
        return VisitVerdict::BadAmount;
    // Without this a line could add stock instead of using it, or record goods with no quantity.
    for (const VisitGoods& g : r.goods)
        if (!g.id.trimmed().isEmpty() && g.num <= 0)
            return VisitVerdict::BadAmount;
    try {
        return db::unitOfWork(db, [&] {
            writeVisit(db, r, lctime, *mrstc, *zltc, assistantAmount);
            return VisitVerdict::Saved;
        });
    } catch (const CourseMoved&) {
        // Suppose the course was handed over with 3 visits used. If another till has made it 4,
        // the update in writeVisit matches no row, and the visit is rolled back and reported here.
        return VisitVerdict::CourseChanged;
    } catch (const db::DbError& e) {
        // The bill and line numbers are unique keys: a number already used
        // (here or at another till) refuses the whole visit.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return VisitVerdict::NumberUsed;
        // Other database errors, among them the counter failure raised in writeVisit, go on to the
        // caller.
        throw;
    }
}

// ---------------------------------------------------------------- goods used

void loadPresold(db::DataSet* ds, const QString& serverid, const QString& brand,
                 const QString& kind) {
    // The validity test on the presale stands in the join and not in WHERE, so goods without a
    // valid presale stay listed with an empty ysid, which takePresold refuses. Goods with two
    // valid presales appear twice.
    QString sql = QStringLiteral(
        "SELECT y.ysid, y.ysdate, g.goods_code, s.goodsid, s.goodsname, g.goods_kind, "
        "g.goods_brand, g.goods_unit, g.goods_stand, s.serverid, s.servername "
        "FROM tbl_servergoods s "
        "LEFT JOIN tbl_goodsys y ON y.goodsid = s.goodsid AND y.ynvolid = :y "
        "LEFT JOIN tbl_goods g ON g.goods_id = s.goodsid WHERE s.serverid = :s");
    db::Params p{{"y", kYes}, {"s", serverid.trimmed()}};
    // A brand or kind filter also drops goods that the catalogue has no row for, because their
    // brand and kind are NULL.
    if (narrows(brand)) {
        sql += QStringLiteral(" AND g.goods_brand = :b");
        p.insert("b", brand.trimmed());
    }
    if (narrows(kind)) {
        sql += QStringLiteral(" AND g.goods_kind = :k");
        p.insert("k", kind.trimmed());
    }
    ds->reopen(sql + QStringLiteral(" ORDER BY s.goodsid"), p);
}

namespace {
// Gives the values found among one service's goods, for the filter of loadPresold. Goods missing
// from the catalogue contribute an empty entry, which narrows treats as no filter, just like the
// closing 全部.
QStringList distinctOf(db::Db& db, const QString& serverid, const QString& column) {
    QStringList out;
    // column is one of two fixed names, never input.
    for (const QVariantMap& r : db.select(
             "SELECT g." + column +
                 " AS v FROM tbl_servergoods s LEFT JOIN tbl_goods g ON g.goods_id = s.goodsid "
                 "WHERE s.serverid = :s GROUP BY g." +
                 column + " ORDER BY g." + column,
             {{"s", serverid.trimmed()}}))
        out << r.value("v").toString().trimmed();
    out << kAll;
    return out;
}
} // namespace

QStringList presoldKinds(db::Db& db, const QString& serverid) {
    return distinctOf(db, serverid, QStringLiteral("goods_kind"));
}
QStringList presoldBrands(db::Db& db, const QString& serverid) {
    return distinctOf(db, serverid, QStringLiteral("goods_brand"));
}

// Notes one row of loadPresold's list as used under a line number. A row without a presale number
// returns false and writes nothing. The presale's own record is not changed here.
bool takePresold(db::Db& db, const QString& lsid, const QVariantMap& row) {
    if (row.value("ysid").toString().trimmed().isEmpty())
        return false;
    db.insert(QStringLiteral("tbl_usegoods"),
              {{"lsid", lsid.trimmed()},
               {"ysid", row.value("ysid").toString().trimmed()},
               {"goodsid", row.value("goodsid").toString().trimmed()},
               {"goodsname", row.value("goodsname").toString().trimmed()},
               {"goodscode", row.value("goods_code").toString().trimmed()},
               {"ysdate", row.value("ysdate").toString().trimmed()},
               {"ynvolid", kYes}});
    return true;
}

// Returns the index of the first row that has no presale, or -1 when each was taken. If row 2 of 5
// has none, rows 0 and 1 are already noted and 2 is returned; undoing them is up to the caller's
// transaction.
int takeAllPresold(db::Db& db, const QString& lsid, const db::DataSet& ds) {
    for (int i = 0; i < ds.rowCount(); ++i)
        if (!takePresold(db, lsid, ds.rowMap(i)))
            return i;
    return -1;
}

void loadUsedGoods(db::DataSet* ds, const QString& lsid) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_usegoods WHERE lsid = :l ORDER BY id"),
               {{"l", lsid.trimmed()}});
}

void dropUsedGoods(db::Db& db, const QString& lsid) {
    db.exec(QStringLiteral("DELETE FROM tbl_usegoods WHERE lsid = :l"), {{"l", lsid.trimmed()}});
}

// Carries the noted goods along when a line gets another number; under the new number
// loadUsedGoods would otherwise find none.
void moveUsedGoods(db::Db& db, const QString& fromLsid, const QString& toLsid) {
    db.exec(QStringLiteral("UPDATE tbl_usegoods SET lsid = :t WHERE lsid = :f"),
            {{"t", toLsid.trimmed()}, {"f", fromLsid.trimmed()}});
}

// Takes goods by their number alone, which works when exactly one valid presale exists. With none
// or several nothing is written, as there would be no telling which presale to draw on.
TakeVerdict takeGoodsys(db::Db& db, const QString& lsid, const QString& goodsid) {
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT * FROM tbl_goodsys WHERE goodsid = :g AND ynvolid = :y"),
                  {{"g", goodsid.trimmed()}, {"y", kYes}});
    if (rows.isEmpty())
        return TakeVerdict::NoPresale;
    if (rows.size() > 1)
        return TakeVerdict::SeveralPresales;
    const QVariantMap& y = rows.first();
    // The values come from the presale record itself, hence goodscode here where takePresold reads
    // the catalogue's goods_code.
    db.insert(QStringLiteral("tbl_usegoods"), {{"lsid", lsid.trimmed()},
                                               {"ysid", y.value("ysid")},
                                               {"goodsid", y.value("goodsid")},
                                               {"goodsname", y.value("goodsname")},
                                               {"goodscode", y.value("goodscode")},
                                               {"ysdate", y.value("ysdate")},
                                               {"ynvolid", kYes}});
    return TakeVerdict::Taken;
}

QString takeMessage(TakeVerdict v) {
    switch (v) {
    case TakeVerdict::NoPresale:
        return QStringLiteral("此货品目前没有预售!");
    case TakeVerdict::SeveralPresales:
        return QStringLiteral("此货品目前预售超出!");
    default:
        return {};
    }
}

// ---------------------------------------------------------------- detail

namespace {
// Anything but 服务 counts as goods, so the 手工疗程 lines that writeVisit stores fall on the goods side
// too.
void addDetail(DetailTotals& t, const QVariantMap& line) {
    const Money worth = storedLineWorth(line);
    if (line.value("prokind").toString().trimmed() == QStringLiteral("服务"))
        t.service += worth;
    else
        t.goods += worth;
}

// Shared by the list and its totals so that both cover the same lines: saved, and not taken back
// on either the bill or the line. It opens with a space because it is appended straight to a
// column list, and it needs :n, :y and :m bound.
const char* const kMemberLines =
    " FROM tbl_salevou h JOIN tbl_salevoumx l ON h.saleid = l.saleid "
    "WHERE h.ynback = :n AND l.ynback = :n AND l.ynsave = :y AND h.memno = :m";
} // namespace

// Adds up the rows already loaded, without another query. The set must hold prokind and the
// columns that storedLineWorth reads.
DetailTotals detailTotals(const db::DataSet& ds) {
    DetailTotals t;
    for (int i = 0; i < ds.rowCount(); ++i)
        addDetail(t, ds.rowMap(i));
    return t;
}

void loadMemberLines(db::DataSet* ds, const QString& memno) {
    ds->reopen(QStringLiteral("SELECT *") + QString::fromLatin1(kMemberLines) +
                   QStringLiteral(" ORDER BY h.saledate, l.lsid"),
               {{"n", kNo}, {"y", kYes}, {"m", memno}});
}

// Gives the same totals as detailTotals would over loadMemberLines, but without filling a dataset.
DetailTotals memberLineTotals(db::Db& db, const QString& memno) {
    // Only the columns the worth needs, of every line.
    DetailTotals t;
    for (const QVariantMap& line :
         db.select(QStringLiteral("SELECT l.prokind, l.salemoney, l.salenum, l.kwdiscount") +
                       QString::fromLatin1(kMemberLines),
                   {{"n", kNo}, {"y", kYes}, {"m", memno}}))
        addDetail(t, line);
    return t;
}

QString detailBalance(db::Db& db, const QString& cardid) {
    const QString c = cardid.trimmed();
    // A bill without a card carries an empty number or kNone, and neither is worth a query.
    if (c.isEmpty() || c == kNone)
        return QStringLiteral("0");
    const QVariant v = db.scalar(
        QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c"), {{"c", c}});
    // A balance that is NULL in the table also shows as 0.
    return v.isNull() ? QStringLiteral("0") : shortestText(Money::fromVariant(v));
}

} // namespace billing
