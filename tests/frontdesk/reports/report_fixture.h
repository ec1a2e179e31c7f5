// Bills, lines, recharges and deposits written straight into the tables, for the report tests.
#pragma once
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"
#include "frontdesk/billing/billing_lines.h"

namespace report_fixture {

// These helpers put rows straight into the billing tables, so a test can set up states, past days
// and returns without going through the billing window. A test first writes the bill header with
// its day and business line, then the lines that share its saleid; recharges and accounts are
// separate rows. The helpers neither check nor add up anything across tables, so matching numbers
// are the test's job. A default spec is a saved cash line of 10 at full price, not returned.
struct LineSpec {
    QString saleid, lsid, prokind, proid, proname, mrsname;
    QString salemoney = QStringLiteral("10");
    int salenum = 1;
    double kwdiscount = 1.0;
    // 是 makes the line card-paid; set cardid with it, because the reports group card-paid amounts
    // by card and staff.
    QString ynsub = QStringLiteral("否");
    QString ynsave = QStringLiteral("是");
    QString ynback = QStringLiteral("否");
    // The day of the return, set together with ynback 是: a line billed on 03-02 with backdate
    // 03-05 counts as a sale on the first day and as a return on the second.
    QString backdate;
    QString cardid = QStringLiteral("无");
    QString lcid = QStringLiteral("无");
    QString zlname, procode, cardname, memname;
    QString ynpoint = QStringLiteral("否");
};

// ssje is stored as given and never derived from the lines, so a test that needs a paid amount
// passes it, such as 800 for two cards sold at 500 and 300.
inline void addBill(db::Db& db, const QString& saleid, const QString& date, const QString& line,
                    const QString& ynback = QStringLiteral("否"),
                    const QString& operno = QStringLiteral("1"),
                    const QString& ssje = QStringLiteral("0"), const QString& memname = {}) {
    db.insert(QStringLiteral("tbl_salevou"), {{"saleid", saleid},
                                              {"saledate", date},
                                              {"mrormf", line},
                                              {"ynback", ynback},
                                              {"operno", operno},
                                              {"opername", QStringLiteral("收银")},
                                              {"ssje", ssje},
                                              {"memname", memname},
                                              {"memno", QStringLiteral("M1")},
                                              {"ynprint", QStringLiteral("是")}});
}

inline void addLine(db::Db& db, const LineSpec& l) {
    QVariantMap v{
        {"saleid", l.saleid},       {"lsid", l.lsid},         {"prokind", l.prokind},
        {"proid", l.proid},         {"proname", l.proname},   {"mrsname", l.mrsname},
        {"salemoney", l.salemoney}, {"salenum", l.salenum},   {"kwdiscount", l.kwdiscount},
        {"ynsub", l.ynsub},         {"ynsave", l.ynsave},     {"ynback", l.ynback},
        {"cardid", l.cardid},       {"lcid", l.lcid},         {"zlname", l.zlname},
        {"procode", l.procode},     {"cardname", l.cardname}, {"ynpoint", l.ynpoint}};
    // The column is left out for a line without a return, so no empty text is stored as a date.
    if (!l.backdate.isEmpty())
        v.insert("backdate", l.backdate);
    db.insert(QStringLiteral("tbl_salevoumx"), v);
}

// A line of the kind, its number the item's unless given, sold by 甲 unless given.
inline void addKindLine(db::Db& db, const QString& bill, const QString& lsid, const QString& kind,
                        const QString& money, LineSpec l = {}) {
    l.saleid = bill;
    l.lsid = lsid;
    l.prokind = kind;
    // A card sale must bring the card's number here: with proid C1, recharges of cardid C1 appear
    // under the business line that sold the card.
    if (l.proid.isEmpty())
        l.proid = lsid;
    if (l.proname.isEmpty())
        l.proname = kind;
    if (l.mrsname.isEmpty())
        l.mrsname = QStringLiteral("甲");
    // The money argument replaces any salemoney in the spec; l is a copy, so the caller can reuse
    // its own.
    l.salemoney = money;
    addLine(db, l);
}

// A line the billing window commits: paid in cash, at the full price,
// without a card or a course.
inline billing::BillLine cashLine(const QString& bill, const QString& lsid, const QString& kind,
                                  const QString& name, const QString& staff, const char* price) {
    billing::BillLine l;
    l.saleid = bill;
    l.lsid = lsid;
    l.prokind = kind;
    l.proid = lsid;
    l.proname = name;
    l.salemoney = Money::fromString(QString::fromLatin1(price));
    l.kwdiscount = 1;
    l.kw = "1.00";
    l.cardname = l.cardid = QStringLiteral("无");
    l.ynsub = l.ynpoint = QStringLiteral("否");
    l.mrsno = "E1";
    l.mrsname = staff;
    l.mrstc = l.zltc = "0";
    // Nothing is stored yet; the caller hands the line to billing::commitLine.
    return l;
}

inline void addRecharge(db::Db& db, const QString& lsid, const QString& cardid,
                        const QString& money, const QString& date, const QString& mrsname) {
    // One amount fills both getmoney and fillmoney, so these rows cannot show which of the two a
    // report sums.
    db.insert(QStringLiteral("tbl_fillcard"), {{"lsid", lsid},
                                               {"cardid", cardid},
                                               {"getmoney", money},
                                               {"fillmoney", money},
                                               {"filldate", date},
                                               {"mrsname", mrsname}});
}

// Flag 0 is a deposit and 1 an on-account item; fsrq is the day it was raised and hkrq the day it
// was closed. Deposit D2 of 50.5, raised 03-02 and voided 03-05, is listed as 50 on the first day
// and -50 on the second.
inline void addAccount(db::Db& db, const QString& bhno, const QString& flag, const QString& money,
                       const QString& fsrq, const QString& hkrq = {}, const QString& ynvoid = {},
                       const QString& sx = {}, const QString& line = QStringLiteral("美容")) {
    QVariantMap v{{"bhno", bhno},
                  {"flag", flag},
                  {"qkmoney", money},
                  {"fsrq", fsrq},
                  {"proname", QString(QStringLiteral("项") + bhno)},
                  {"bz", QString(QStringLiteral("客") + bhno)},
                  {"mrormf", line},
                  {"sx", sx}};
    // Tested apart from ynvoid, since a test may mark an item 作废 without giving a closing day.
    if (!hkrq.isEmpty())
        v.insert("hkrq", hkrq);
    if (!ynvoid.isEmpty())
        v.insert("ynvoid", ynvoid);
    db.insert(QStringLiteral("tbl_gzqk"), v);
}

} // namespace report_fixture
