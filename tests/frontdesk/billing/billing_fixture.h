// Rows the billing tests start from.
#pragma once
#include <QDate>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/security/password.h"
#include "frontdesk/billing/billing_lines.h"
#include "support/core/stock_check.h"

// Rows the billing tests start from: members, cards, services, the price
// list, stock and courses.
namespace billing_fixture {

// Writes just these three columns. memname need not be unique: a test adds a second 张三 under
// another memno to see which one a save picks. memcode is the short code that loadMemberList
// matches.
inline void addMember(db::Db& db, const QString& memno, const QString& name, const QString& code) {
    db.insert("tbl_member", {{"memno", memno}, {"memname", name}, {"memcode", code}});
}

// The defaults describe a usable card of M001 holding 100.00, so a test sets just the fields it is
// about. Changing cardid alone, for example, gives a second card of the same member with the same
// balance.
struct Card {
    QString cardid = "C001";
    QString memno = "M001";
    QString memname = QStringLiteral("张三");
    QString cardname = QStringLiteral("金卡");
    // Plain text here; addCard hashes it before it reaches the table.
    QString password = "123";
    QString surmoney = "100.00";
    QString limdown = "0";
    QString voldate = "2030-12-31";
    // 是 marks a card in use. Tests that need a stopped card set this column to 否 afterwards by
    // SQL.
    QString ynvolid = QStringLiteral("是");
};

// memcode and grantdate are the same for every card, so a card made for another member still
// carries the code zs.
inline void addCard(db::Db& db, const Card& c) {
    db.insert("tbl_cardgrant", {{"cardid", c.cardid},
                                {"memno", c.memno},
                                {"memname", c.memname},
                                {"memcode", "zs"},
                                {"cardname", c.cardname},
                                {"password", security::hashPassword(c.password)},
                                {"surmoney", c.surmoney},
                                {"limdown", c.limdown},
                                {"voldate", c.voldate},
                                {"grantdate", "2026-01-01"},
                                {"ynvolid", c.ynvolid}});
}

// Queries the table at each call and keeps nothing, so it can be read before and after a save and
// also shows what another connection has committed.
inline Money balance(db::Db& db, const QString& cardid) {
    return Money::fromVariant(
        db.scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c", {{"c", cardid}}));
}

// servermoney is 50 for every service. The price a line is sold at comes from the rows of addPrice
// instead, which is why the tests can expect 60.00 for S1 without a card.
inline void addService(db::Db& db, const QString& id, const QString& name, const QString& code,
                       const QString& show = QStringLiteral("美容")) {
    db.insert("tbl_servername", {{"serverid", id},
                                 {"servername", name},
                                 {"servercode", code},
                                 {"servershow", show},
                                 {"servermoney", "50"},
                                 {"ynvolid", QStringLiteral("是")}});
}

// One row per card kind and item. The kind 无 holds the price for customers without a card, so a
// service sold both ways needs two calls.
inline void addPrice(db::Db& db, const QString& cardname, const QString& id, const QString& price,
                     const QString& mrstc = "5", const QString& zltc = "2") {
    // An empty QVariant is bound as NULL, so a commission of "" and one of "0" are stored as
    // different things.
    db.insert("tbl_cardsergood",
              {{"cardname", cardname},
               {"id", id},
               {"price", price},
               {"mrstc", mrstc},
               {"zltc", zltc.isEmpty() ? QVariant() : QVariant(zltc)}}); // "" = no commission
}

// Opening stock of one goods in one warehouse.
inline void addStock(db::Db& db, const QString& id, const QString& name, const QString& code,
                     int num, const QString& warehouse = QStringLiteral("总仓")) {
    // The batch values written here (price 20, kind 美发, both dates) are repeated in openingPick.
    // Change them together, or the pick no longer describes this batch.
    db.insert("new_goods", {{"voucher_id", QStringLiteral("期初")},
                            {"goods_id", id},
                            {"goods_code", code},
                            {"goods_name", name},
                            {"goods_kind", QStringLiteral("美发")},
                            {"goods_num", num},
                            {"goods_price", "20"},
                            {"goods_sale", "35"},
                            {"goods_date", "2026-01-01"},
                            {"goods_yxdate", "2028-01-01"},
                            {"warehouse", warehouse}});
    // storeNum sums the table store, while the insert above goes to new_goods, so the rebuild has
    // to come after the insert.
    testing_support::rebuildStock(db);
}

// The till's pick of the batch addStock puts in place.
inline billing::StockPick openingPick(const QString& warehouse = QStringLiteral("总仓")) {
    // Pass the warehouse that was given to addStock; both default to 总仓.
    billing::StockPick s;
    s.warehouse = warehouse;
    s.price = Money::fromString("20");
    s.kind = QStringLiteral("美发");
    s.date = "2026-01-01";
    s.yxdate = "2028-01-01";
    return s;
}

// Adds up all warehouses. SUM over no rows is NULL, which COALESCE turns into 0, so goods without
// a stock row read as none left.
inline Money storeNum(db::Db& db, const QString& id) {
    return Money::fromVariant(db.scalar(
        "SELECT COALESCE(SUM(store_num), 0) FROM store WHERE store_id = :i", {{"i", id}}));
}

// servertime is the number of visits bought and exectime the number used: 10 and 9 leave one
// visit. exectime is a QVariant so that a course with nothing recorded yet can be stored as NULL.
inline void addCourse(db::Db& db, const QString& lsid, const QString& memname,
                      const QString& serverid, const QString& code, int servertime,
                      QVariant exectime) {
    db.insert("tbl_empdraw", {{"lsid", lsid},
                              {"prokind", QStringLiteral("美容")},
                              {"memname", memname},
                              {"serverid", serverid},
                              {"servername", QStringLiteral("面部护理疗程")},
                              {"servercode", code},
                              {"servertime", servertime},
                              {"exectime", exectime},
                              {"mrormf", QStringLiteral("美容")},
                              {"ynvolid", QStringLiteral("是")}});
}

// Vouchers held by the member M001 (张三), valid through 2027.
inline void addHeldVouchers(db::Db& db, const QString& d_no, const QString& d_kind,
                            const QString& d_money, int num) {
    // The name 十元券 stays the same whatever d_money says, so tell vouchers apart by d_no, not by
    // name.
    db.insert("tbl_daijinf", {{"memno", "M001"},
                              {"memname", QStringLiteral("张三")},
                              {"memcode", "zs"},
                              {"d_no", d_no},
                              {"d_name", QStringLiteral("十元券")},
                              {"d_kind", d_kind},
                              {"d_money", d_money},
                              {"d_date", "2027-12-31"},
                              {"num", num}});
}

// A valid card kind on sale at `money` (limits 1000 and 10) with a card-sale
// commission of 5, as the card-sale page lists it.
inline void addCardKindOnSale(db::Db& db, const QString& name, const QString& money) {
    // Two rows linked by cardname: the kind itself and its commission. The flag 金额 says that the 5
    // in tnum is an amount of money.
    db.insert("tbl_card", {{"cardname", name},
                           {"cardmoney", money},
                           {"limup", "1000"},
                           {"limdown", "10"},
                           {"ynvolid", QStringLiteral("是")}});
    db.insert("tbl_selldraw", {{"cardname", name}, {"tnum", 5}, {"flag", QStringLiteral("金额")}});
}
// toInt gives 0 for a NULL or a value that is not a number, so the SQL must select a number;
// otherwise an expected 0 would prove nothing.
inline int count(db::Db& db, const QString& sql, const db::Params& p = {}) {
    return db.scalar(sql, p).toInt();
}

} // namespace billing_fixture
