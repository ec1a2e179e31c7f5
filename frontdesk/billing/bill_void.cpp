// The void of a saved bill line: the line's value back to its card or in cash, its course visits
// and stock undone.
#include "frontdesk/billing/bill_void.h"

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/line_cover.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/cards/card_rules.h"

namespace billing {
namespace {

// A refusal found after the first write: thrown out of the unit of work so
// that everything rolls back, then returned as the void's verdict.
struct Refusal {
    VoidVerdict verdict;
};

bool hasOpenLine(db::Db& db, const QString& saleid) {
    return db.exists(
        QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE saleid = :s AND ynback = :n"),
        {{"s", saleid}, {"n", kNo}});
}

void voidHeader(db::Db& db, const QString& saleid) {
    db.exec(QStringLiteral("UPDATE tbl_salevou SET ynback = :y WHERE saleid = :s AND ynback = :n"),
            {{"y", kYes}, {"s", saleid}, {"n", kNo}});
}

// The card's credit: the card row is read under its lock and checked by the
// card rules, then raised by an update that needs it unchanged in the
// columns checked.
void creditCard(db::Db& db, const QString& cardid, const Money& cents, const QDateTime& now) {
    const QList<QVariantMap> cards = db.select(
        QStringLiteral("SELECT cardid, ynvolid, voldate FROM tbl_cardgrant WHERE cardid = :c") +
            db.dialect().forUpdate(),
        {{"c", cardid}});
    if (cards.isEmpty())
        throw Refusal{VoidVerdict::CardMissing};
    const QVariantMap& card = cards.first();
    if (card.value("ynvolid").toString().trimmed() == kNo)
        throw Refusal{VoidVerdict::CardStopped};
    if (cards::cardExpired(card, now))
        throw Refusal{VoidVerdict::CardExpired};
    if (db.execAffected(QStringLiteral("UPDATE tbl_cardgrant SET surmoney = "
                                       "ROUND(COALESCE(surmoney, 0) + :v, 2) "
                                       "WHERE cardid = :c AND ynvolid = :y AND voldate = :d"),
                        {{"v", cents.toVariant()},
                         {"c", cardid},
                         {"y", card.value("ynvolid")},
                         {"d", card.value("voldate")}}) != 1)
        throw Refusal{VoidVerdict::CardMissing};
}

// In cash mode the line's open on-account items are settled against the
// value handed back, which leaves out them and the voucher cover: only what
// was paid in cash goes back. Each is marked closed by the void, so that no
// report takes the cancelled debt for a payment. Returns the cash to hand
// back, to the cent.
Money settleLineItems(db::Db& db, const QVariantMap& line, const QDate& today, Money& settled) {
    const QString lsid = line.value("lsid").toString().trimmed();
    const QList<QVariantMap> items =
        db.select(QStringLiteral("SELECT id, qkmoney FROM tbl_gzqk WHERE bhno = :l AND flag = '1' "
                                 "AND sx = :sx AND COALESCE(hkrq, '') = '' ORDER BY id") +
                      db.dialect().forUpdate(),
                  {{"l", lsid}, {"sx", QStringLiteral("开单")}});
    for (const QVariantMap& it : items) {
        const qlonglong id = it.value("id").toLongLong();
        if (settleEntry(db, id, today) != CloseVerdict::Closed ||
            db.execAffected(QStringLiteral("UPDATE tbl_gzqk SET closedby = :v WHERE id = :id"),
                            {{"v", kClosedByVoid}, {"id", id}}) != 1)
            throw db::DbError(db::rowGoneText());
        settled += Money::fromVariant(it.value("qkmoney"));
    }
    return lineCashPaid(storedLineWorth(line), false, settled, lineVoucherCover(db, lsid))
        .rounded(2);
}

// The goods of a voided line come back as a movement of the void's own
// (kind 26, under the line's number, dated by its backdate), the sale's
// kind-24 rows staying as they are: the back store's reports keep the sale on
// its bill's day, and the goods are back on the void's day, on top of a count
// taken between the two. A line whose stock row is gone brings nothing back.
void bringGoodsBack(db::Db& db, const QString& lsid) {
    db.exec(
        QStringLiteral(
            "INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, goods_code, goods_name, "
            "goods_kind, goods_brand, goods_stand, goods_unit, goods_num, goods_price, "
            "goods_share, goods_sale, goods_date, goods_yxdate, goods_place, warehouse) "
            "SELECT voucher_id, :back, goods_id, goods_code, goods_name, goods_kind, "
            "goods_brand, goods_stand, goods_unit, goods_num, goods_price, goods_share, "
            "goods_sale, goods_date, goods_yxdate, goods_place, warehouse FROM new_goods "
            "WHERE voucher_id = :l AND voucher_kind = :sold ORDER BY id"),
        {{"l", lsid}, {"back", QStringLiteral("26")}, {"sold", QStringLiteral("24")}});
    stock::applyDocument(db, QStringLiteral("26"), lsid, +1);
}

VoidResult voidInUnit(db::Db& db, const QString& lsid, VoidMode mode, const QDateTime& now) {
    VoidResult r;
    const QList<QVariantMap> rows = db.select(
        QStringLiteral(
            "SELECT * FROM tbl_salevoumx WHERE lsid = :l AND ynback = :n AND ynsave = :y") +
            db.dialect().forUpdate(),
        {{"l", lsid}, {"n", kNo}, {"y", kYes}});
    if (rows.isEmpty())
        return r; // LineGone
    const QVariantMap& line = rows.first();
    r.saleid = line.value("saleid").toString().trimmed();
    const QString kind = line.value("prokind").toString().trimmed();
    if (const VoidVerdict refused = modeRefusal(line, mode); refused != VoidVerdict::Voided)
        throw Refusal{refused};

    // The line first, by a checked update: a line voided at another till
    // meanwhile stops the void before anything else is written.
    if (db.execAffected(
            QStringLiteral("UPDATE tbl_salevoumx SET ynback = :y, backdate = :d "
                           "WHERE lsid = :l AND ynback = :n AND ynsave = :y"),
            {{"y", kYes}, {"d", now.date().toString("yyyy-MM-dd")}, {"l", lsid}, {"n", kNo}}) != 1)
        throw Refusal{VoidVerdict::LineGone};

    const QString lcid = line.value("lcid").toString().trimmed();
    if ((kind == QStringLiteral("服务") || kind == QStringLiteral("手工疗程")) && !lcid.isEmpty() &&
        lcid != kNone && !lowerCourseVisits(db, lcid, line.value("salenum").toInt()))
        throw Refusal{VoidVerdict::CourseDoubled};

    // The stock before the card, in the order the bill save takes them: a
    // void and a save of the same goods and card would otherwise each hold
    // what the other waits for.
    if (kind == QStringLiteral("货品"))
        bringGoodsBack(db, lsid);
    r.back = storedLineWorth(line).rounded(2);
    if (mode == VoidMode::Card)
        creditCard(db, line.value("cardid").toString().trimmed(), r.back, now);
    else
        r.back = settleLineItems(db, line, now.date(), r.settled);

    // The header last, under its lock: two tills voiding the last two lines
    // of a bill see each other's void, and one of them voids the header.
    db.select(QStringLiteral("SELECT saleid FROM tbl_salevou WHERE saleid = :s") +
                  db.dialect().forUpdate(),
              {{"s", r.saleid}});
    r.billEmpty = !hasOpenLine(db, r.saleid);
    if (r.billEmpty)
        voidHeader(db, r.saleid);
    r.verdict = VoidVerdict::Voided;
    return r;
}
} // namespace

VoidVerdict modeRefusal(const QVariantMap& line, VoidMode mode) {
    const bool cardPaid = line.value("ynsub").toString().trimmed() == kYes;
    if (line.value("prokind").toString().trimmed() == QStringLiteral("售卡"))
        return VoidVerdict::CardSale;
    if (mode == VoidMode::Card && !cardPaid)
        return VoidVerdict::NotCardPaid;
    if (mode == VoidMode::Cash && cardPaid)
        return VoidVerdict::CardPaidInCash;
    return VoidVerdict::Voided;
}

void loadOpenLines(db::DataSet* ds, const QString& saleid, const QString& mrsno,
                   const QString& procode) {
    QString sql = QStringLiteral("SELECT * FROM tbl_salevoumx WHERE ynback = :n AND ynsave = :y");
    db::Params p{{"n", kNo}, {"y", kYes}};
    if (!saleid.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND saleid = :s");
        p.insert("s", saleid.trimmed());
    }
    if (!mrsno.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND mrsno = :m");
        p.insert("m", mrsno.trimmed());
    }
    if (!procode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND procode = :c");
        p.insert("c", procode.trimmed());
    }
    ds->reopen(sql + QStringLiteral(" ORDER BY saleid, lsid"), p);
}

bool lowerCourseVisits(db::Db& db, const QString& lcid, int n) {
    db.requireTransaction();
    const QList<QVariantMap> courses =
        db.select(QStringLiteral("SELECT exectime FROM tbl_empdraw WHERE lsid = :l") +
                      db.dialect().forUpdate(),
                  {{"l", lcid.trimmed()}});
    if (courses.size() > 1)
        return false;
    if (courses.isEmpty() || courses.first().value("exectime").toString().trimmed().isEmpty())
        return true;
    // Checked: the row must still hold the count it was read with.
    if (db.execAffected(
            QStringLiteral("UPDATE tbl_empdraw SET exectime = exectime - :n "
                           "WHERE lsid = :l AND exectime = :e"),
            {{"n", n}, {"l", lcid.trimmed()}, {"e", courses.first().value("exectime")}}) != 1)
        throw db::DbError(db::rowGoneText());
    return true;
}

VoidResult voidLine(db::Db& db, const QString& lsid, VoidMode mode, const QDateTime& now) {
    try {
        return db::unitOfWork(db, [&] { return voidInUnit(db, lsid.trimmed(), mode, now); });
    } catch (const Refusal& f) {
        VoidResult r;
        r.verdict = f.verdict;
        return r;
    }
}

bool voidEmptyBill(db::Db& db, const QString& saleid) {
    const QString s = saleid.trimmed();
    return db::unitOfWork(db, [&] {
        if (hasOpenLine(db, s))
            return false;
        voidHeader(db, s);
        return true;
    });
}

QString voidMessage(VoidVerdict v) {
    switch (v) {
    case VoidVerdict::NotCardPaid:
        return QStringLiteral("此项目金额未从卡里减取!!");
    case VoidVerdict::CardPaidInCash:
        return QStringLiteral("此项目金额已从卡里减取,请选择作废额反卡!!");
    case VoidVerdict::CardSale:
        return QStringLiteral("售卡作废请到退卡处作废");
    case VoidVerdict::CardMissing:
        return QStringLiteral("对不起,此卡已被硬性删除,请核对!");
    case VoidVerdict::CardStopped:
        return QStringLiteral("对不起,此卡已停用,请核对!");
    case VoidVerdict::CardExpired:
        return QStringLiteral("对不起,此卡已过期,请核对!");
    case VoidVerdict::CourseDoubled:
        return QStringLiteral("对不起,此档案建立重复,请核对!");
    case VoidVerdict::LineGone:
        return QStringLiteral("此项目已在别处作废,请重新指定!");
    default:
        return {};
    }
}

} // namespace billing
