// Per-visit commission bands, card-recharge commission rules and the rewards and penalties of
// employees.
#include "frontdesk/staff/commission_rules.h"

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/cards/card_kinds.h"
#include "frontdesk/staff/wage_calc.h"

namespace commissions {

namespace {

// Checks and stores three kinds of entry along one path: refuse blank fields, turn the typed text
// into numbers, then test against the stored rows and insert inside one db::unitOfWork. The
// outcome comes back as an enum value; a duplicate error from the database is turned into such a
// value too, while other errors go on to the caller as exceptions. The two SQL builders only put
// text together: rewardQuerySql also supplies the parameters, activeRulesSql leaves the binding to
// its caller.
template <class... S> bool anyEmpty(const S&... s) {
    return (s.trimmed().isEmpty() || ...);
}

// Refusals raised inside a unit of work, so that it rolls back.
template <class R> struct Refused { R result; };

} // namespace

// Typed text is checked before the database is touched, so blank, non-numeric or inverted input
// opens no unit of work. Of tnum it is only asked that it is a number, of flag only that it is not
// blank.
BandResult addBand(db::Db& db, const BandInput& in) {
    if (anyEmpty(in.tno, in.limup, in.limdown, in.tnum, in.flag))
        return BandResult::Empty;
    bool okNum = false;
    const std::optional<Money> typedUp = typedAmount(in.limup);
    const std::optional<Money> typedDown = typedAmount(in.limdown);
    const double tnum = text::strToFloat(in.tnum, &okNum);
    if (!typedUp || !typedDown || !okNum)
        return BandResult::BadNumber;
    const Money up = *typedUp, down = *typedDown;
    // Equal limits pass and make a band of a single amount. The overlap test below relies on down
    // <= up.
    if (down > up)
        return BandResult::Inverted;
    const QString tno = in.tno.trimmed();
    try {
        return db::unitOfWork(db, [&] {
            // The number is tested before the range, so a band that fails both is reported as
            // Duplicate. In the range test both limits belong to the band: with 100 to 200 stored,
            // a new 200 to 300 overlaps, since 100 <= 300 and 200 >= 200, while 201 to 300 does
            // not, since 200 < 201.
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_guestdraw WHERE tno = :t"),
                          {{"t", tno}}))
                return BandResult::Duplicate;
            // A line amount belongs to one band: no stored band may share it.
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_guestdraw WHERE "
                                         "ROUND(limdown, 4) <= ROUND(:up, 4) AND "
                                         "ROUND(limup, 4) >= ROUND(:down, 4)"),
                          {{"up", up.toVariant()}, {"down", down.toVariant()}}))
                return BandResult::Overlap;
            db.insert(QStringLiteral("tbl_guestdraw"), {{"tno", tno},
                                                        {"limup", up.toVariant()},
                                                        {"limdown", down.toVariant()},
                                                        {"tnum", tnum},
                                                        {"flag", in.flag.trimmed()}});
            return BandResult::Added;
        });
    } catch (const db::DbError& e) {
        // Another workstation can store the same number after the check above; the insert then
        // fails as a duplicate and gets the same answer as the check.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return BandResult::Duplicate;
        throw;
    }
}

QString bandMessage(BandResult r) {
    switch (r) {
    case BandResult::Empty:
        return QStringLiteral("信息为空,无法继续进行!");
    case BandResult::BadNumber:
        return QStringLiteral("键入信息非法,请核对！");
    case BandResult::Inverted:
        return QStringLiteral("消费金额下限不能大于上限,请核对！");
    case BandResult::Overlap:
        return QStringLiteral("此金额范围与已有的提成段重叠,请核对！");
    case BandResult::Duplicate:
        return QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    // Added has nothing to report and ends in the empty string below. With no default case, a
    // compiler that checks enum switches can point out a new value left without a message.
    case BandResult::Added:
        break;
    }
    return {};
}

RuleResult addRechargeRule(db::Db& db, const RechargeRuleInput& in) {
    if (anyEmpty(in.cardname, in.tnum, in.flag))
        return RuleResult::Empty;
    bool ok = false;
    const double tnum = text::strToFloat(in.tnum, &ok);
    if (!ok)
        return RuleResult::BadNumber;
    const QString kind = in.cardname.trimmed();
    try {
        return db::unitOfWork(db, [&] {
            // Only a rule in force blocks the kind: once deleteRechargeRule has set prokind to
            // kNo, the same card kind can get a new rule.
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_brand WHERE cardname = :c AND "
                                         "prokind = :y"),
                          {{"c", kind}, {"y", kYes}}))
                return RuleResult::Duplicate;
            // The running name is fetched in the same unit as the insert, so a unit that runs
            // again asks for a fresh one.
            db.insert(QStringLiteral("tbl_brand"), {{"brandname", cardkinds::nextRuleName(db)},
                                                    {"cardname", kind},
                                                    {"tnum", tnum},
                                                    {"flag", in.flag.trimmed()},
                                                    {"prokind", kYes}});
            return RuleResult::Added;
        });
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return RuleResult::Duplicate;
        throw;
    }
}

// The row stays in tbl_brand and merely drops out of activeRulesSql, so its name remains stored.
bool deleteRechargeRule(db::Db& db, qlonglong id) {
    return db.execAffected(QStringLiteral("UPDATE tbl_brand SET prokind = :n WHERE id = :id"),
                           {{"n", kNo}, {"id", id}}) == 1;
}

// The caller must bind :prefix and :yes each time, but :cardname only with oneKind, as the text
// holds that placeholder only then. A % or _ meant literally in the prefix needs a backslash
// before it.
QString activeRulesSql(bool oneKind) {
    QString sql = QStringLiteral("select * from tbl_brand where brandname like :prefix ESCAPE "
                                 "'\\' and prokind = :yes");
    if (oneKind)
        sql += QStringLiteral(" and cardname = :cardname");
    return sql + QStringLiteral(" order by id");
}

// The number is a proposal and reserves nothing: with 7 as the highest id, two windows may both be
// offered 8. addReward settles it by answering Taken to the later one.
qlonglong nextRewardId(db::Db& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM tbl_empin")).toLongLong();
}

RewardResult addReward(db::Db& db, const RewardInput& in) {
    if (anyEmpty(in.id, in.empno, in.prokind, in.empname, in.proname, in.promoney))
        return RewardResult::Empty;
    const std::optional<Money> amount = typedAmount(in.promoney);
    // Zero and negative amounts are refused as well, so an entry stored here never carries a minus
    // sign, whatever its prokind.
    if (!amount || *amount <= Money())
        return RewardResult::BadAmount;
    bool idOk = false;
    const qlonglong id = in.id.trimmed().toLongLong(&idOk);
    if (!idOk)
        return RewardResult::Taken;
    try {
        return db::unitOfWork(db, [&] {
            const QList<QVariantMap> emp = db.select(
                QStringLiteral("SELECT empname, zt FROM tbl_employee WHERE TRIM(empid) = :no"),
                {{"no", in.empno.trimmed()}});
            if (emp.isEmpty())
                return RewardResult::NoEmployee;
            // The name serves as a cross-check of the number: a mistyped number that happens to
            // belong to a colleague is caught here instead of being booked on him.
            if (emp.first().value("empname").toString().trimmed() != in.empname.trimmed())
                return RewardResult::NameMismatch;
            // The wage sheet lists the staff in service only ("在职", compared
            // as it does): an entry for anyone else would be paid or docked
            // to no one.
            if (emp.first().value("zt").toString() != QStringLiteral("在职"))
                return RewardResult::Left;
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_empin WHERE id = :id"), {{"id", id}}))
                return RewardResult::Taken;
            db.insert(QStringLiteral("tbl_empin"),
                      {{"id", id},
                       {"empno", in.empno.trimmed()},
                       {"empname", in.empname.trimmed()},
                       {"prokind", in.prokind.trimmed()},
                       {"proname", in.proname.trimmed()},
                       {"promoney", amount->toVariant()},
                       {"empdate", in.empdate.toString(QStringLiteral("yyyy-MM-dd"))}});
            return RewardResult::Added;
        });
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return RewardResult::Taken;
        throw;
    }
}

// Adds its values to the caller's params without clearing them; the returned text works only
// together with those params.
QString rewardQuerySql(const RewardQuery& q, db::Params* params) {
    const wages::DayRange r = wages::wholeDays(q.from, q.to);
    params->insert("from", r.from);
    params->insert("dayAfter", r.dayAfter);
    QString sql = QStringLiteral("select * from tbl_empin where ") + wages::inRange("empdate");
    const std::pair<const char*, QString> filters[] = {
        {"empno", q.empno}, {"empname", q.empname}, {"prokind", q.prokind}};
    for (const auto& [col, value] : filters) {
        if (value.trimmed().isEmpty())
            continue;
        // For empno this appends "and empno = :empno" and binds the trimmed text under the same
        // name. Only column names from the list above enter the SQL text; what was typed travels
        // as a parameter.
        sql += QStringLiteral(" and %1 = :%1").arg(QString::fromLatin1(col));
        params->insert(QString::fromLatin1(col), value.trimmed());
    }
    if (!q.promoney.trimmed().isEmpty()) {
        bool ok = false;
        const Money m = Money::fromString(q.promoney.trimmed(), &ok);
        // Rounding both sides to 4 places lets a stored 50.00001 match a typed 50.
        sql += QStringLiteral(" and ROUND(promoney, 4) = ROUND(:promoney, 4)");
        // An amount that is no number matches nothing.
        params->insert("promoney", ok ? m.toVariant() : QVariant(QStringLiteral("-1")));
    }
    return sql + QStringLiteral(" order by id");
}

} // namespace commissions
