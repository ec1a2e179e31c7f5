// Member leave: the leave row and the card's validity moved on, the leave query, the alarm days.
#include "frontdesk/club/leave.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {
namespace {

const QString kFitness = QStringLiteral("健身");
const QString kCardColumns = QStringLiteral("memname, cardid, cardname, surmoney, grantdate, "
                                            "voldate, cardyj, sellmoney, sellname, memcode, "
                                            "memno");
const QString kLeaveColumns =
    QStringLiteral("memno, memname, memcode, cardid, qjsj, yyxqz, qjts, xyxqz, qz, bz");

QString iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QList<QVariantMap> fitnessCards(db::Db& db, const QString& column, const QString& text) {
    return db.select(QStringLiteral("SELECT ") + kCardColumns +
                         QStringLiteral(" FROM tbl_cardgrant WHERE cardkind = :k AND ") + column +
                         QStringLiteral(" LIKE :p") + db::kLikeEscape +
                         QStringLiteral(" ORDER BY memcode, cardid"),
                     {{"k", kFitness}, {"p", db::likePrefix(text.trimmed())}});
}

} // namespace

std::optional<int> leaveDays(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int d = t.toInt();
    if (d <= 0)
        return std::nullopt;
    return d;
}

QString leaveValidity(const QDate& oldValidity, const QString& days) {
    const std::optional<int> d = leaveDays(days);
    if (!d || !oldValidity.isValid())
        return {};
    return iso(oldValidity.addDays(*d));
}

QList<QVariantMap> fitnessCardsByCode(db::Db& db, const QString& memcode) {
    return fitnessCards(db, QStringLiteral("memcode"), memcode);
}

QList<QVariantMap> fitnessCardsByNumber(db::Db& db, const QString& cardid) {
    return fitnessCards(db, QStringLiteral("cardid"), cardid);
}

LeaveResult recordLeave(db::Db& db, const Leave& l) {
    LeaveResult r;
    if (l.memcode.trimmed().isEmpty()) {
        r.verdict = LeaveVerdict::MissingCode;
        return r;
    }
    if (l.signature.trimmed().isEmpty()) {
        r.verdict = LeaveVerdict::MissingSignature;
        return r;
    }
    const std::optional<int> days = leaveDays(l.days);
    if (!days || !l.oldValidity.isValid() || !l.leaveDate.isValid()) {
        r.verdict = LeaveVerdict::BadDays;
        return r;
    }
    r.newValidity = iso(l.oldValidity.addDays(*days));
    const QString cardid = l.cardid.trimmed();
    try {
        r.verdict = db::unitOfWork(db, [&] {
            // The card first: without it nothing is written. A leave of the
            // same card and day again is refused by the key and takes the
            // card's change back with it.
            if (db.execAffected(
                    QStringLiteral("UPDATE tbl_cardgrant SET voldate = :v WHERE cardid = :c"),
                    {{"v", r.newValidity}, {"c", cardid}}) != 1)
                return LeaveVerdict::NoCard;
            db.insert(QStringLiteral("tbl_hyqj"), {{"memno", l.memno.trimmed()},
                                                   {"memname", l.memname.trimmed()},
                                                   {"memcode", l.memcode.trimmed()},
                                                   {"cardid", cardid},
                                                   {"qjsj", iso(l.leaveDate)},
                                                   {"yyxqz", iso(l.oldValidity)},
                                                   {"qjts", *days},
                                                   {"xyxqz", r.newValidity},
                                                   {"qz", l.signature.trimmed()},
                                                   {"bz", l.remark.trimmed()}});
            return LeaveVerdict::Saved;
        });
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Duplicate)
            throw;
        r.verdict = LeaveVerdict::Duplicate;
    }
    if (r.verdict != LeaveVerdict::Saved)
        r.newValidity.clear();
    return r;
}

QList<QVariantMap> leaves(db::Db& db, const QString& memcode) {
    return db.select(QStringLiteral("SELECT ") + kLeaveColumns +
                         QStringLiteral(" FROM tbl_hyqj WHERE memcode LIKE :p") + db::kLikeEscape +
                         QStringLiteral(" ORDER BY qjsj, cardid"),
                     {{"p", db::likePrefix(memcode.trimmed())}});
}

QList<QVariantMap> leaveQuery(db::Db& db, const QDate& from, const QDate& to, const QString& memno,
                              const QString& memname) {
    QString sql = QStringLiteral("SELECT ") + kLeaveColumns +
                  QStringLiteral(" FROM tbl_hyqj WHERE qjsj >= :f AND qjsj <= :t");
    db::Params p{{"f", iso(from)}, {"t", iso(to)}};
    addEqualConditions(sql, p, {{"memno", memno}, {"memname", memname}});
    return db.select(sql + QStringLiteral(" ORDER BY qjsj, cardid"), p);
}

AlarmDays alarmDays(db::Db& db) {
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT day1, day2 FROM tbl_baojing LIMIT 1"));
    if (rows.isEmpty())
        return {};
    return {rows.first().value("day1").toString(), rows.first().value("day2").toString()};
}

void saveAlarmDays(db::Db& db, const AlarmDays& d) {
    db::unitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbl_baojing"));
        db.insert(QStringLiteral("tbl_baojing"), {{"day1", d.day1}, {"day2", d.day2}});
    });
}

} // namespace frontdesk::club
