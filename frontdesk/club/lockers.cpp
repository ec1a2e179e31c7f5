// Lockers: setup, rental, cancellation and the locker query.
#include "frontdesk/club/lockers.h"

#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/club/whole_number.h"

namespace frontdesk::club {
namespace {

// Keeps the lockers in tbl_cwgsz and their rentals in tbl_cwgzy, with the locker's cwgzt tying the
// two together. rentLocker turns a locker from kFree to kInUse and adds the rental row;
// cancelRental turns it back and removes that row, each in one unit of work. deleteLocker relies
// on the same state to refuse a locker in use. The remaining functions are look-ups for the setup
// grid, the pick lists and the query window, plus the month arithmetic shared by the form and the
// rental.
const QString kLockerColumns =
    QStringLiteral("cwgbh, cwgmc, cwgzt, lx, jg, ys, cord, cwgzysj, dao, kh");
// The aliases become the keys of the result rows, so renaming one changes what readers of those
// rows must ask for. The statement ends after FROM so that each query can append its own WHERE and
// ORDER BY.
const QString kQuery = QStringLiteral(
    "SELECT cwgbh AS 储物柜编号, cwgmc AS 储物柜名称, cwgzt AS 储物柜状态, cwgzysj AS "
    "储物柜租用时间, dao AS 到期时间, kh AS 卡号, lx AS 租用类型 FROM tbl_cwgsz");

QString lockerDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// A blank number is refused before the database is used. A new locker starts as kFree, the state
// rentLocker requires.
LockerAdd addLocker(db::Db& db, const Locker& l) {
    const QString number = l.cwgbh.trimmed();
    if (number.isEmpty())
        return LockerAdd::EmptyNumber;
    try {
        return db::unitOfWork(db, [&] {
            // TRIM also finds a number stored with spaces around it: " 12" blocks a new "12",
            // though a key on the raw text could see two different values.
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_cwgsz WHERE TRIM(cwgbh) = :b"),
                          {{"b", number}}))
                return LockerAdd::Duplicate;
            db.insert(QStringLiteral("tbl_cwgsz"), {{"cwgbh", number},
                                                    {"cwgmc", l.cwgmc},
                                                    {"jg", l.jg},
                                                    {"ys", l.ys},
                                                    {"cord", l.cord},
                                                    {"lx", l.lx},
                                                    {"cwgzt", QString::fromUtf8(kFree)}});
            return LockerAdd::Added;
        });
    } catch (const db::DbError& e) {
        // Two desks adding the same number at once can both pass the check above; the key then
        // refuses the second, which gets the same verdict.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return LockerAdd::Duplicate;
        throw;
    }
}

LockerDelete deleteLocker(db::Db& db, const QString& cwgbh) {
    return db::unitOfWork(db, [&] {
        // The state is tested inside the DELETE itself, so a locker rented just before is not
        // removed on an outdated check. COALESCE is needed because NULL <> :u is not true in SQL,
        // which would make a locker without a state undeletable.
        if (db.execAffected(
                QStringLiteral(
                    "DELETE FROM tbl_cwgsz WHERE cwgbh = :b AND COALESCE(cwgzt, '') <> :u"),
                {{"b", cwgbh}, {"u", QString::fromUtf8(kInUse)}}) == 1)
            return LockerDelete::Deleted;
        // No row was deleted, so this look-up tells a locker that is in use from one that no
        // longer exists.
        return db.exists(QStringLiteral("SELECT 1 FROM tbl_cwgsz WHERE cwgbh = :b"), {{"b", cwgbh}})
                   ? LockerDelete::InUse
                   : LockerDelete::Gone;
    });
}

QList<QVariantMap> allLockers(db::Db& db) {
    return db.select(QStringLiteral("SELECT ") + kLockerColumns +
                     QStringLiteral(" FROM tbl_cwgsz ORDER BY cwgbh"));
}

// One bound prefix serves all three columns. The conditions are joined by OR without parentheses,
// so a further AND condition would need them around the group.
QList<QVariantMap> lockersByCode(db::Db& db, const QString& text) {
    const QString like = QStringLiteral(" LIKE :c") + db::kLikeEscape;
    return db.select(QStringLiteral("SELECT ") + kLockerColumns +
                         QStringLiteral(" FROM tbl_cwgsz WHERE cord") + like +
                         QStringLiteral(" OR cwgbh") + like + QStringLiteral(" OR cwgmc") + like +
                         QStringLiteral(" ORDER BY cwgbh"),
                     {{"c", db::likePrefix(text.trimmed())}});
}

// As in deleteLocker, COALESCE keeps lockers with a NULL state in the result; a plain <> would
// drop them.
QList<QVariantMap> freeLockers(db::Db& db) {
    return db.select(
        QStringLiteral("SELECT ") + kLockerColumns +
            QStringLiteral(" FROM tbl_cwgsz WHERE COALESCE(cwgzt, '') <> :u ORDER BY cwgbh"),
        {{"u", QString::fromUtf8(kInUse)}});
}

QList<QVariantMap> lockerQuery(db::Db& db) {
    return db.select(kQuery + QStringLiteral(" ORDER BY cwgbh"));
}

QList<QVariantMap> lockerQueryByNumber(db::Db& db, const QString& cwgbh) {
    return db.select(kQuery + QStringLiteral(" WHERE cwgbh = :b ORDER BY cwgbh"),
                     {{"b", cwgbh.trimmed()}});
}

// The state is compared exactly as passed, without trimming, so callers hand over the stored
// wording, such as kFree or kInUse.
QList<QVariantMap> lockerQueryByState(db::Db& db, const QString& state) {
    return db.select(kQuery + QStringLiteral(" WHERE cwgzt = :s ORDER BY cwgbh"), {{"s", state}});
}

std::optional<int> rentalMonths(const QString& text) {
    return wholeAboveZero(text, 4);
}

// addMonths moves by calendar months and falls back to the last day of a shorter month: 2024-01-31
// plus "1" gives 2024-02-29. With an unusable term the start date comes back unchanged.
QDate lockerReturnDate(const QDate& start, const QString& months) {
    const std::optional<int> m = rentalMonths(months);
    return m ? start.addMonths(*m) : start;
}

QString rentMessage(RentVerdict v) {
    switch (v) {
    case RentVerdict::MissingMember:
        return QStringLiteral("会员代号不能为空，请重新输入！");
    case RentVerdict::NotPicked:
        return QStringLiteral("请先从会员卡列表中选择租柜的会员卡！");
    case RentVerdict::MissingLocker:
        return QStringLiteral("柜号不能为空，请重新输入！");
    case RentVerdict::MissingType:
        return QStringLiteral("类型代码不能为空，请重新输入！");
    case RentVerdict::BadMonths:
        return QStringLiteral("租用月数必须是大于0的整数！");
    case RentVerdict::Taken:
        return QStringLiteral("柜号不存在或以被他人占用，请重新输入！");
    case RentVerdict::Refunded:
        return cards::stoppedCardMessage();
    case RentVerdict::Rented:
        break;
    }
    return {};
}

// The field checks run in a fixed order and the first failure decides the message. The type code
// must be present, but it is not stored with the rental.
RentVerdict rentLocker(db::Db& db, const Rental& r) {
    if (r.hydh.trimmed().isEmpty())
        return RentVerdict::MissingMember;
    if (r.hybh.trimmed().isEmpty())
        return RentVerdict::NotPicked;
    const QString number = r.cwgbh.trimmed();
    if (number.isEmpty())
        return RentVerdict::MissingLocker;
    if (r.cord.trimmed().isEmpty())
        return RentVerdict::MissingType;
    const std::optional<int> months = rentalMonths(r.ys);
    if (!months)
        return RentVerdict::BadMonths;
    // The given end counts only when it is later than the paid term. For a start of 2024-03-10 and
    // 3 months the earliest end is 2024-06-10: an end of 2024-05-01 or an invalid one becomes
    // 2024-06-10, while 2024-07-01 is kept.
    const QDate earliest = r.start.addMonths(*months);
    const QString end = lockerDate(r.end.isValid() && r.end > earliest ? r.end : earliest);
    return db::unitOfWork(db, [&] {
        // The refund check comes before the locker is taken, so a refused card leaves the locker
        // as it was.
        if (cards::isRefunded(db, r.kh))
            return RentVerdict::Refunded;
        // The WHERE on kFree makes checking and taking one step. When two desks try the same
        // locker, the second update matches no row and returns Taken, as does an unknown number.
        if (db.execAffected(
                QStringLiteral("UPDATE tbl_cwgsz SET cwgzt = :u, cwgzysj = :s, dao = :e, "
                               "kh = :k WHERE cwgbh = :b AND cwgzt = :f"),
                {{"u", QString::fromUtf8(kInUse)},
                 {"s", lockerDate(r.start)},
                 {"e", end},
                 {"k", r.kh.trimmed()},
                 {"b", number},
                 {"f", QString::fromUtf8(kFree)}}) != 1)
            return RentVerdict::Taken;
        // Name and rent are read after the update, in the same unit of work, so they belong to the
        // locker just taken and not to what the form showed.
        const QVariantMap locker =
            db.select(QStringLiteral("SELECT cwgmc, jg FROM tbl_cwgsz WHERE cwgbh = :b"),
                      {{"b", number}})
                .value(0);
        const QString name = locker.value("cwgmc").toString().trimmed();
        // gh holds the locker's name, not its number; the number goes into cwgbh, which
        // cancelRental uses to find the locker again. ys is written from the parsed months and not
        // from the typed text.
        db.insert(QStringLiteral("tbl_cwgzy"), {{"hydh", r.hydh.trimmed()},
                                                {"hyxm", r.hyxm.trimmed()},
                                                {"hybh", r.hybh.trimmed()},
                                                {"kh", r.kh.trimmed()},
                                                {"gh", name},
                                                {"zylx", name},
                                                {"zj", locker.value("jg").toString().trimmed()},
                                                {"ys", QString::number(*months)},
                                                {"kssj", lockerDate(r.start)},
                                                {"dqsj", end},
                                                {"cwgbh", number}});
        return RentVerdict::Rented;
    });
}

// The id in each row is what cancelRental expects, so it has to stay in the column list.
QList<QVariantMap> rentals(db::Db& db, const QString& hydh) {
    return db.select(
        QStringLiteral("SELECT id, hydh, hybh, hyxm, kh, gh, zylx, zj, ys, kssj, dqsj, cwgbh FROM "
                       "tbl_cwgzy WHERE hydh LIKE :h") +
            db::kLikeEscape + QStringLiteral(" ORDER BY id"),
        {{"h", db::likePrefix(hydh.trimmed())}});
}

namespace {
// Unlike the leave look-ups, this does not filter on cardkind, so cards of other kinds can rent a
// locker too. `column` is pasted into the SQL and must stay a literal from the two callers below;
// the text is bound.
QList<QVariantMap> cardsBy(db::Db& db, const QString& column, const QString& text) {
    return db.select(
        QStringLiteral("SELECT memname, cardid, cardname, surmoney, grantdate, voldate, "
                       "cardyj, sellmoney, sellname, ynvolid, memcode, memno FROM "
                       "tbl_cardgrant WHERE ") +
            column + QStringLiteral(" LIKE :p") + db::kLikeEscape +
            QStringLiteral(" ORDER BY memcode, cardid"),
        {{"p", db::likePrefix(text.trimmed())}});
}
} // namespace

QList<QVariantMap> cardsByCode(db::Db& db, const QString& memcode) {
    return cardsBy(db, QStringLiteral("memcode"), memcode);
}

QList<QVariantMap> cardsByNumber(db::Db& db, const QString& cardid) {
    return cardsBy(db, QStringLiteral("cardid"), cardid);
}

// The rental is read before it is deleted because its row is what leads to the locker. Freeing the
// locker and deleting the row share one unit of work, so a failure does not leave just one of them
// done.
bool cancelRental(db::Db& db, qint64 id) {
    return db::unitOfWork(db, [&] {
        // Locking the row makes a second cancellation of the same id wait and then find nothing.
        // Without that, it could free a locker that had been rented again in the meantime.
        const QList<QVariantMap> rows =
            db.select(QStringLiteral("SELECT gh, cwgbh FROM tbl_cwgzy WHERE id = :id") +
                          db.dialect().forUpdate(),
                      {{"id", id}});
        if (rows.isEmpty())
            return false;
        QString number = rows.first().value("cwgbh").toString();
        // A row without cwgbh has just the locker's name in gh. Names may repeat, so the lowest
        // number is taken: with lockers "03" and "07" both named "A", "03" is freed.
        if (number.isEmpty())
            number =
                db.scalar(QStringLiteral("SELECT cwgbh FROM tbl_cwgsz WHERE cwgmc = :n ORDER BY "
                                         "cwgbh LIMIT 1"),
                          {{"n", rows.first().value("gh").toString()}})
                    .toString();
        // The locker's type lx is its own; only the rental's fields go.
        if (!number.isEmpty())
            db.exec(
                QStringLiteral("UPDATE tbl_cwgsz SET cwgzt = :f, cwgzysj = NULL, dao = NULL, kh = "
                               "NULL WHERE cwgbh = :b"),
                {{"f", QString::fromUtf8(kFree)}, {"b", number}});
        // This runs even when no locker was found for the rental, so a rental whose locker has
        // been removed can still be cancelled.
        return db.execAffected(QStringLiteral("DELETE FROM tbl_cwgzy WHERE id = :id"),
                               {{"id", id}}) == 1;
    });
}

} // namespace frontdesk::club
