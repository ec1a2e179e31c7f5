// Member leave: the leave row and the card's validity moved on, the leave query, the alarm days.
#include "frontdesk/club/leave.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/club/club_sql.h"
#include "frontdesk/club/whole_number.h"

namespace frontdesk::club {
namespace {

// Records a member's leave and pushes the validity of the member's fitness card back by the same
// number of days. recordLeave checks the typed fields first, then changes tbl_cardgrant and writes
// tbl_hyqj in one unit of work, so the card and its leave row move together. leaves and leaveQuery
// read those rows back, while the card look-ups supply the list a card is picked from. The alarm
// days are a separate setting, kept as one row of tbl_baojing.
const QString kFitness = QStringLiteral("健身");
const QString kCardColumns = QStringLiteral("memname, cardid, cardname, surmoney, grantdate, "
                                            "voldate, cardyj, sellmoney, sellname, memcode, "
                                            "memno");
const QString kLeaveColumns =
    QStringLiteral("memno, memname, memcode, cardid, qjsj, yyxqz, qjts, xyxqz, qz, bz");

// Qt gives an empty string for an invalid date, so callers check validity first where an empty
// date would matter.
QString leaveDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// `column` goes into the SQL as it stands, so it must stay a literal column name from the callers
// below. The typed text is bound as a parameter instead. An empty text leaves a bare prefix
// pattern, which lists the fitness cards without narrowing.
QList<QVariantMap> fitnessCards(db::Db& db, const QString& column, const QString& text) {
    return db.select(QStringLiteral("SELECT ") + kCardColumns +
                         QStringLiteral(" FROM tbl_cardgrant WHERE cardkind = :k AND ") + column +
                         QStringLiteral(" LIKE :p") + db::kLikeEscape +
                         QStringLiteral(" ORDER BY memcode, cardid"),
                     {{"k", kFitness}, {"p", db::likePrefix(text.trimmed())}});
}

} // namespace

std::optional<int> leaveDays(const QString& text) {
    return wholeAboveZero(text, 6);
}

// Previews what recordLeave will store, using the same calendar-day step: 2024-06-20 with "15"
// gives 2024-07-05. An invalid old date also gives an empty text.
QString leaveValidity(const QDate& oldValidity, const QString& days) {
    const std::optional<int> d = leaveDays(days);
    if (!d || !oldValidity.isValid())
        return {};
    return leaveDate(oldValidity.addDays(*d));
}

QList<QVariantMap> fitnessCardsByCode(db::Db& db, const QString& memcode) {
    return fitnessCards(db, QStringLiteral("memcode"), memcode);
}

QList<QVariantMap> fitnessCardsByNumber(db::Db& db, const QString& cardid) {
    return fitnessCards(db, QStringLiteral("cardid"), cardid);
}

QString leaveMessage(LeaveVerdict v) {
    switch (v) {
    case LeaveVerdict::MissingCode:
        return QStringLiteral("会员代号不能为空，请重新输入！");
    case LeaveVerdict::MissingSignature:
        return QStringLiteral("签字不能为空，请重新输入！");
    case LeaveVerdict::NotPicked:
        return QStringLiteral("请先从会员卡列表中选择请假的健身卡！");
    case LeaveVerdict::BadDays:
        return QStringLiteral("请假天数必须是大于0的整数！");
    case LeaveVerdict::Duplicate:
        return QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    case LeaveVerdict::NoCard:
        // NoCard covers both a card that was not found and one whose voldate changed before the
        // update, so both show the shared row-gone text.
        return db::rowGoneText();
    case LeaveVerdict::NotFitness:
        return QStringLiteral("此卡不是健身卡,不能请假！");
    case LeaveVerdict::NoValidity:
        return QStringLiteral("此卡没有有效期,不能请假！");
    case LeaveVerdict::Saved:
        break;
    }
    return {};
}

// The typed fields are checked before the database is touched, and the first failing check decides
// the message. The typed memcode is only required to be present; the card itself is found by
// cardid alone.
LeaveResult recordLeave(db::Db& db, const Leave& l) {
    LeaveResult r;
    const QString cardid = l.cardid.trimmed();
    const std::optional<int> days = leaveDays(l.days);
    if (l.memcode.trimmed().isEmpty())
        r.verdict = LeaveVerdict::MissingCode;
    else if (l.signature.trimmed().isEmpty())
        r.verdict = LeaveVerdict::MissingSignature;
    else if (cardid.isEmpty())
        r.verdict = LeaveVerdict::NotPicked;
    else if (!days || !l.leaveDate.isValid())
        r.verdict = LeaveVerdict::BadDays;
    // Saved is the default verdict, so here it means that no check has objected yet. Past this
    // point `days` holds a value and can be dereferenced.
    if (r.verdict != LeaveVerdict::Saved)
        return r;
    try {
        r.verdict = db::unitOfWork(db, [&] {
            const QList<QVariantMap> rows =
                db.select(QStringLiteral("SELECT memno, memname, memcode, cardkind, voldate FROM "
                                         "tbl_cardgrant WHERE cardid = :c") +
                              db.dialect().forUpdate(),
                          {{"c", cardid}});
            if (rows.isEmpty())
                return LeaveVerdict::NoCard;
            const QVariantMap& card = rows.first();
            // The kind is checked again on the locked row, since the caller hands over just a card
            // number and the row may differ from what the list showed.
            if (card.value("cardkind").toString().trimmed() != kFitness)
                return LeaveVerdict::NotFitness;
            // The full stored text is kept for the update's condition, while just its first ten
            // characters are parsed as a date. A voldate with a time part thus still parses and
            // still matches itself in the WHERE.
            const QString stored = card.value("voldate").toString();
            const QDate valid = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!valid.isValid())
                return LeaveVerdict::NoValidity;
            r.oldValidity = leaveDate(valid);
            // The days are added to the card's old validity; the leave date plays no part. A
            // voldate of 2024-06-20 and 15 days give 2024-07-05, even if the leave starts in May.
            r.newValidity = leaveDate(valid.addDays(*days));
            // A leave of the same card and day again is refused by the key
            // and takes the card's change back with it.
            if (db.execAffected(QStringLiteral("UPDATE tbl_cardgrant SET voldate = :v WHERE "
                                               "cardid = :c AND voldate = :old"),
                                {{"v", r.newValidity}, {"c", cardid}, {"old", stored}}) != 1)
                return LeaveVerdict::NoCard;
            // The holder columns come from the card row, not from the typed fields, so the leave
            // row agrees with the card it moved.
            db.insert(QStringLiteral("tbl_hyqj"),
                      {{"memno", card.value("memno").toString().trimmed()},
                       {"memname", card.value("memname").toString().trimmed()},
                       {"memcode", card.value("memcode").toString().trimmed()},
                       {"cardid", cardid},
                       {"qjsj", leaveDate(l.leaveDate)},
                       {"yyxqz", r.oldValidity},
                       {"qjts", *days},
                       {"xyxqz", r.newValidity},
                       {"qz", l.signature.trimmed()},
                       {"bz", l.remark.trimmed()}});
            return LeaveVerdict::Saved;
        });
    } catch (const db::DbError& e) {
        // Just the duplicate key becomes a verdict; other database errors go on to the caller.
        if (e.kind() != db::DbError::Kind::Duplicate)
            throw;
        r.verdict = LeaveVerdict::Duplicate;
    }
    // The dates are set before the update and the insert, so a refusal at either step would
    // otherwise return validity dates that were not stored.
    if (r.verdict != LeaveVerdict::Saved) {
        r.oldValidity.clear();
        r.newValidity.clear();
    }
    return r;
}

QList<QVariantMap> leaves(db::Db& db, const QString& memcode) {
    return db.select(QStringLiteral("SELECT ") + kLeaveColumns +
                         QStringLiteral(" FROM tbl_hyqj WHERE memcode LIKE :p") + db::kLikeEscape +
                         QStringLiteral(" ORDER BY qjsj, cardid"),
                     {{"p", db::likePrefix(memcode.trimmed())}});
}

// Both ends of the range count. recordLeave stores qjsj as a plain yyyy-MM-dd date, so a leave on
// the `to` day is found.
QList<QVariantMap> leaveQuery(db::Db& db, const QDate& from, const QDate& to, const QString& memno,
                              const QString& memname) {
    QString sql = QStringLiteral("SELECT ") + kLeaveColumns +
                  QStringLiteral(" FROM tbl_hyqj WHERE qjsj >= :f AND qjsj <= :t");
    db::Params p{{"f", leaveDate(from)}, {"t", leaveDate(to)}};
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
    // Deleting before inserting keeps the table at one row and also works when it was empty. The
    // shared unit of work means a failed insert does not lose the old days.
    db::unitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbl_baojing"));
        db.insert(QStringLiteral("tbl_baojing"), {{"day1", d.day1}, {"day2", d.day2}});
    });
}

} // namespace frontdesk::club
