// Per-visit commission bands, card-recharge commission rules and the rewards and penalties of
// employees.
#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"

namespace commissions {

// ---- bands (tbl_guestdraw)

struct BandInput {
    QString tno, limup, limdown, tnum, flag;
};
enum class BandResult {
    Added,
    Empty,     // a field is empty
    BadNumber, // a limit or the value is no number
    Inverted,  // limdown above limup
    Overlap,   // the range shares an amount with a stored band
    Duplicate, // the band number is taken
};
// Adds the band after its checks, in one unit of work. Throws db::DbError.
BandResult addBand(db::Db& db, const BandInput& in);
// The message a refused band shows.
QString bandMessage(BandResult r);

// ---- recharge rules (tbl_brand rows named "充卡提成" + running number)

struct RechargeRuleInput {
    QString cardname, tnum, flag;
};
enum class RuleResult { Added, Empty, BadNumber, Duplicate };
// Names the rule with the next free running number, checks that the kind
// has no rule in force and writes it, all in one unit of work; a name or a
// rule that another workstation took meanwhile is Duplicate. Throws db::DbError.
RuleResult addRechargeRule(db::Db& db, const RechargeRuleInput& in);
// Marks a rule deleted ("否"); false when it is gone.
bool deleteRechargeRule(db::Db& db, qlonglong id);
// The rules in force (the list of Tf_ccset), optionally of one card kind.
QString activeRulesSql(bool oneKind);

// ---- rewards and penalties (tbl_empin)

// MAX(id) + 1, or 1 for an empty table.
qlonglong nextRewardId(db::Db& db);

struct RewardInput {
    QString id, empno, empname, prokind, proname, promoney;
    QDate empdate;
};
enum class RewardResult {
    Added,
    Empty,        // a field is empty
    BadAmount,    // the amount is no number above 0
    Taken,        // the number was taken meanwhile
    NoEmployee,   // empno is no employee's number
    NameMismatch, // empname is not the name of the employee of empno
    Left,         // the employee is not in service ("在职"): no wage sheet lists him
};
// Adds the entry in one unit of work, for the employee of that number under
// his name: the wage sheet credits it by the number. Throws db::DbError.
RewardResult addReward(db::Db& db, const RewardInput& in);

struct RewardQuery {
    QDate from, to;
    QString empno, empname, prokind, promoney;
};
// The entries dated in the range (whole days) matching each filled field.
QString rewardQuerySql(const RewardQuery& q, db::Params* params);

} // namespace commissions
