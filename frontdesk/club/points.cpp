// Member points: the counted bill lines, the band rule and the stored result per card.
#include "frontdesk/club/points.h"

#include <QSqlQuery>

#include "common/db/like.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::club {

// Turns the sale lines that match a member or card into a number of points. computePoints builds
// the query from the filled-in fields, prices each row with pointsLineAmount, adds up the amounts
// and passes the sum to pointsFor. With a card number it also writes the result to tbl_jifen, and
// storedPoints later reads such rows back without computing anything again.
int pointsFor(const Money& total) {
    // Both upper bounds are inclusive and are tested in rising order: 800 still gives 10, 800.10
    // gives 20. A zero or negative total ends here too, with the same 10 that PointsResult starts
    // from.
    if (total <= Money::fromUnits(800 * Money::kScale))
        return 10;
    if (total <= Money::fromUnits(2000 * Money::kScale))
        return 20;
    // Both operands carry the same scale, so the quotient is whole hundreds: 2350 gives 10 + 23 =
    // 33. Just above 2000 the result jumps from 20 to 30.
    return 10 + int(total.units() / (100 * Money::kScale));
}

Money pointsLineAmount(const Money& salemoney, int salenum, double kwdiscount) {
    return salemoney.times(double(salenum) * kwdiscount).rounded(1);
}

// Fields holding nothing but blanks count as empty. computePoints does not call this: with five
// blank fields it adds no condition and sums the counted lines of all members.
bool PointsQuery::empty() const {
    return memno.trimmed().isEmpty() && memname.trimmed().isEmpty() &&
           memcode.trimmed().isEmpty() && cardid.trimmed().isEmpty() &&
           cardname.trimmed().isEmpty();
}

PointsResult computePoints(db::Db& db, const PointsQuery& q) {
    // The loop below reads these columns by position, 0 to 10, so adding or moving one here means
    // changing the indexes there. A NULL flag fails its comparison and leaves the line out.
    QString sql = QStringLiteral(
        "SELECT v.memno, v.memname, v.memcode, x.cardid, x.cardname, x.procode, x.proname, "
        "x.salemoney, x.salenum, x.kwdiscount, v.saledate FROM tbl_salevoumx x JOIN tbl_salevou v "
        "ON v.saleid = x.saleid WHERE x.ynsave = :y AND x.ynsub = :y AND x.ynback = :n AND "
        "v.ynback = :n");
    db::Params p{{"y", QStringLiteral("是")}, {"n", QStringLiteral("否")}};
    if (!q.memno.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND v.memno = :mno");
        p.insert("mno", q.memno.trimmed());
    }
    if (!q.memname.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND v.memname = :mn");
        p.insert("mn", q.memname.trimmed());
    }
    // The one field matched by its beginning; the other four must be equal. The escape clause
    // belongs directly after its LIKE, before a further condition is appended.
    if (!q.memcode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND v.memcode LIKE :mc") + db::kLikeEscape;
        p.insert("mc", db::likePrefix(q.memcode.trimmed()));
    }
    if (!q.cardid.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND x.cardid = :c");
        p.insert("c", q.cardid.trimmed());
    }
    if (!q.cardname.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND x.cardname = :cn");
        p.insert("cn", q.cardname.trimmed());
    }
    PointsResult r;
    QSqlQuery rows = db.exec(sql + QStringLiteral(" ORDER BY v.saledate, x.lsid"), p);
    while (rows.next()) {
        QVariantMap line;
        // In the order of the first seven selected columns, since the index serves both lists.
        static const char* const names[] = {"memno",    "memname", "memcode", "cardid",
                                            "cardname", "procode", "proname"};
        for (int i = 0; i < 7; ++i)
            line.insert(QString::fromLatin1(names[i]), rows.value(i));
        line.insert("saledate", rows.value(10));
        const Money je = pointsLineAmount(Money::fromVariant(rows.value(7)), rows.value(8).toInt(),
                                          rows.value(9).isNull() ? 1.0 : rows.value(9).toDouble());
        line.insert("je", je.toString(1));
        // The sum takes the rounded amounts, so it agrees with the je values shown: two lines of
        // 10.04 add up to 20.0, not 20.1.
        r.total += je;
        r.lines << line;
    }
    r.points = pointsFor(r.total);
    const QString cardid = q.cardid.trimmed();
    if (cardid.isEmpty())
        return r;
    db::unitOfWork(db, [&] {
        // Update first, insert when no row had this card, so a repeated run replaces the sum
        // instead of adding to it. The update leaves code and names alone; a new row takes them
        // from the query fields, not from the bills.
        const db::Params row{{"s", r.totalText()}, {"j", r.points}, {"c", cardid}};
        if (db.execAffected(
                QStringLiteral("UPDATE tbl_jifen SET summoney = :s, jifen = :j WHERE cardid = :c"),
                row) == 0)
            db.insert(QStringLiteral("tbl_jifen"), {{"memcode", q.memcode.trimmed()},
                                                    {"memname", q.memname.trimmed()},
                                                    {"cardid", cardid},
                                                    {"cardname", q.cardname.trimmed()},
                                                    {"summoney", r.totalText()},
                                                    {"jifen", r.points}});
    });
    // Reached after the unit of work has returned; an exception from it leaves the function before
    // the result can claim to be stored.
    r.stored = true;
    return r;
}

QList<QVariantMap> storedPoints(db::Db& db, const QString& memcode) {
    return db.select(
        QStringLiteral("SELECT memcode, memname, cardid, cardname, summoney, jifen FROM "
                       "tbl_jifen WHERE memcode = :m ORDER BY cardid"),
        {{"m", memcode.trimmed()}});
}

} // namespace frontdesk::club
