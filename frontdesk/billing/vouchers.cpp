// Cash vouchers: the kinds, the vouchers members hold, what a use covers, and the draw at the
// bill's save.
#include "frontdesk/billing/vouchers.h"

#include <algorithm>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "frontdesk/billing/billing_money.h"

namespace billing {
namespace {
// Multiplies the integer units, so the product is exact. useVouchers passes a count already capped
// at what the due amount needs, which keeps the product below the due amount plus one voucher's
// value.
Money timesCount(const Money& m, int n) {
    return Money::fromUnits(m.units() * n);
}
} // namespace

// Fills the result with the unchanged figures first, then runs the refusals in order, and only a
// use that passes them all alters anything. A refused use therefore comes back with taken 0,
// nothing covered, and the due amount, value and number as they were passed in. It reads and
// writes no database; drawVouchers makes the lasting change.
VoucherUse useVouchers(const VoucherHeld& held, int count, const Money& due) {
    VoucherUse u;
    u.due = due;
    u.valueAfter = held.value;
    u.numAfter = held.num;
    if (held.kind != kOneTime && held.kind != kReducing)
        return u; // UnknownKind
    // Tested before the number held, so a count of 0 asks for a number even when the member holds
    // none.
    if (count < 1) {
        u.verdict = UseVerdict::NoCount;
        return u;
    }
    // Applies to a reducing voucher too, although only one is taken from it: its num has to be at
    // least the count entered.
    if (count > held.num) {
        u.verdict = UseVerdict::TooMany;
        return u;
    }
    // Besides refusing a spent voucher, this keeps the divisor below from being zero.
    if (held.value <= Money()) {
        u.verdict = UseVerdict::NothingLeft;
        return u;
    }
    if (due <= Money()) {
        u.verdict = UseVerdict::NothingDue;
        return u;
    }
    if (held.kind == kReducing) {
        // One reducing voucher, lowered by what it covered.
        u.taken = 1;
        // A voucher worth 100 against 30 due covers 30 and keeps 70; against 130 due it covers
        // 100, keeps 0 and leaves 30 to pay. numAfter stays at the number held, since a reducing
        // voucher is lowered in value and not in count.
        u.covered = std::min(held.value, due);
        u.valueAfter = held.value - u.covered;
    } else {
        // As many whole vouchers as the due amount needs, at most count.
        const int64_t needed = (due.units() + held.value.units() - 1) / held.value.units();
        u.taken = int(std::min<int64_t>(count, needed));
        // The last voucher may be worth more than what remains, so the sum is capped at the due
        // amount: three of 5 against 12 due cover 12, not 15. With a count of 2 they cover 10, and
        // 2 stays due.
        u.covered = std::min(timesCount(held.value, u.taken), due);
        u.numAfter = held.num - u.taken;
    }
    u.due = due - u.covered;
    u.verdict = UseVerdict::Used;
    return u;
}

// Used has no message and falls to the default, which returns a null string.
QString useMessage(UseVerdict v) {
    switch (v) {
    case UseVerdict::UnknownKind:
        return QStringLiteral("请选择您要使用的代金券！");
    case UseVerdict::TooMany:
        return QStringLiteral("您要使用的代金券已经超过你现有的代金券，请核对！");
    case UseVerdict::NoCount:
        return QStringLiteral("请输入代金券数量！");
    case UseVerdict::NothingLeft:
        return QStringLiteral("此代金券已经用完，请核对！");
    case UseVerdict::NothingDue:
        return QStringLiteral("实收金额为零,无需使用代金券！");
    default:
        return {};
    }
}

// Each draw is an update that carries its own conditions, followed by its history row. Draws run
// one after another, so two on the same voucher see each other: with 100 left, draws of 60 and 50
// leave 40 after the first, and the second matches no row.
bool drawVouchers(db::Db& db, const QString& saleid, const QList<VoucherDraw>& draws,
                  const QDate& today) {
    db.requireTransaction();
    // The ISO form sorts as text in date order, so comparing it with d_date works on the stored
    // string as well.
    const QString day = today.toString("yyyy-MM-dd");
    for (const VoucherDraw& d : draws) {
        int changed = 0;
        // The test for enough value and the subtraction are one statement, so a use at another
        // till between the pick and the save can't take the value below zero. Both sides are
        // rounded to four decimals, so tiny storage differences don't refuse a voucher that is
        // used up exactly.
        if (d.d_kind == kReducing)
            changed = db.execAffected(
                QStringLiteral("UPDATE tbl_daijinf SET d_money = ROUND(d_money - :c, 4) "
                               "WHERE memno = :m AND d_no = :d AND d_kind = :k "
                               "AND ROUND(d_money, 4) >= ROUND(:c, 4) AND d_date >= :t"),
                {{"c", d.covered.toVariant()},
                 {"m", d.memno},
                 {"d", d.d_no},
                 {"k", d.d_kind},
                 {"t", day}});
        else
            changed = db.execAffected(
                QStringLiteral("UPDATE tbl_daijinf SET num = num - :n WHERE memno = :m "
                               "AND d_no = :d AND d_kind = :k AND num >= :n AND d_date >= :t"),
                {{"n", d.num}, {"m", d.memno}, {"d", d.d_no}, {"k", d.d_kind}, {"t", day}});
        // No matching row means too little left, a passed date or a row that is gone. Draws made
        // earlier in the loop are already written at this point, which is why the caller has to
        // roll back.
        if (changed != 1)
            return false;
        // Written only after the update has matched. d_money records the voucher's value when
        // picked, salemoney the part of the bill it paid.
        db.insert(QStringLiteral("tbl_daijinm"), {{"saleid", saleid.trimmed()},
                                                  {"lsid", d.lsid.trimmed()},
                                                  {"memno", d.memno},
                                                  {"memname", d.memname},
                                                  {"proname", d.proname},
                                                  {"d_kind", d.d_kind},
                                                  {"d_no", d.d_no},
                                                  {"d_money", d.d_money.toVariant()},
                                                  {"num", d.num},
                                                  {"salemoney", d.covered.toVariant()},
                                                  {"saledate", d.saledate.toString("yyyy-MM-dd")}});
    }
    return true;
}

void loadUsableVouchers(db::DataSet* ds, const QString& memno, const QString& memname,
                        const QString& code, const QDate& today) {
    // The name is used only when the number is blank, as two members may share a name.
    const bool byNumber = !memno.trimmed().isEmpty();
    // The two kinds run out in different columns: one-time vouchers by num, reducing ones by
    // d_money. The joined pieces are fixed text; what the user typed goes in as parameters.
    ds->reopen(QStringLiteral("SELECT memno, memname, d_no, d_name, d_kind, d_money, d_date, num "
                              "FROM tbl_daijinf WHERE ") +
                   (byNumber ? QStringLiteral("memno = :m") : QStringLiteral("memname = :m")) +
                   QStringLiteral(" AND d_no LIKE :c") + QString::fromLatin1(db::kLikeEscape) +
                   QStringLiteral(" AND d_date >= :t AND ((d_kind = :one AND num > 0) OR "
                                  "(d_kind = :red AND ROUND(d_money, 4) > 0)) ORDER BY d_no"),
               {{"m", byNumber ? memno.trimmed() : memname.trimmed()},
                {"c", db::likePrefix(code.trimmed())},
                {"t", today.toString("yyyy-MM-dd")},
                {"one", kOneTime},
                {"red", kReducing}});
}

// Checks run from the cheapest to the one that needs the database, and the first failure decides
// the verdict. The type must equal one of the two constants exactly, as it isn't trimmed; anything
// else counts as Empty.
KindVerdict addVoucherKind(db::Db& db, const QString& d_no, const QString& d_name,
                           const QString& d_kind, const QString& value, const QDate& lastDay) {
    if (d_no.trimmed().isEmpty() || d_name.trimmed().isEmpty() || value.trimmed().isEmpty() ||
        (d_kind != kOneTime && d_kind != kReducing))
        return KindVerdict::Empty;
    const std::optional<Money> typed = typedAmount(value);
    if (!typed)
        return KindVerdict::Malformed;
    const Money m = *typed;
    if (m <= Money())
        return KindVerdict::BadValue;
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_daijin WHERE d_no = :d"),
                  {{"d", d_no.trimmed()}}))
        return KindVerdict::Duplicate;
    // Another till can add the same code after the check above. The duplicate error from the
    // insert then gives the same verdict, and other database errors go on to the caller.
    try {
        db.insert(QStringLiteral("tbl_daijin"), {{"d_no", d_no.trimmed()},
                                                 {"d_name", d_name.trimmed()},
                                                 {"d_kind", d_kind},
                                                 {"d_money", m.toVariant()},
                                                 {"d_date", lastDay.toString("yyyy-MM-dd")}});
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return KindVerdict::Duplicate;
        throw;
    }
    return KindVerdict::Added;
}

QString kindMessage(KindVerdict v) {
    switch (v) {
    case KindVerdict::Empty:
        return QStringLiteral("信息为空！不能添加，请核对！");
    case KindVerdict::BadValue:
        return QStringLiteral("代金券金额必须大于零，请核对！");
    case KindVerdict::Malformed:
        return QStringLiteral("键入信息非法,请核对！");
    case KindVerdict::Duplicate:
        return QStringLiteral("此代金券代号已经存在，请核对！");
    default:
        return {};
    }
}

// The request supplies only the keys and the count. What is stored comes from the kind's row and
// the member's row, so stale text in the window can't reach tbl_daijinf.
IssueVerdict issueVouchers(db::Db& db, const IssueRequest& r) {
    if (r.memcode.trimmed().isEmpty() || r.d_no.trimmed().isEmpty() || r.count.trimmed().isEmpty())
        return IssueVerdict::Empty;
    const int n = parseQuantity(r.count);
    if (n <= 0)
        return IssueVerdict::BadCount;
    const QList<QVariantMap> kinds = db.select(
        QStringLiteral("SELECT * FROM tbl_daijin WHERE d_no = :d"), {{"d", r.d_no.trimmed()}});
    if (kinds.isEmpty())
        return IssueVerdict::UnknownCode;
    const QVariantMap& k = kinds.first();
    // Only the first ten characters are read, so a stored "2030-01-31 00:00:00" still gives a
    // date. A date that can't be read counts as expired, while the last day itself is still valid.
    const QDate last =
        QDate::fromString(k.value("d_date").toString().trimmed().left(10), "yyyy-MM-dd");
    if (!last.isValid() || last < r.today)
        return IssueVerdict::Expired;
    // useVouchers and drawVouchers lower a reducing voucher by value in a single row, so a count
    // above 1 would have no meaning there.
    if (k.value("d_kind").toString().trimmed() == kReducing && n != 1)
        return IssueVerdict::ReducingCount;
    const QList<QVariantMap> members =
        db.select(QStringLiteral("SELECT memno, memname, memcode FROM tbl_member WHERE memno = :m"),
                  {{"m", r.memno.trimmed()}});
    if (members.isEmpty())
        return IssueVerdict::NoMember;
    const QVariantMap& m = members.first();
    const db::Params key{{"m", m.value("memno")}, {"d", k.value("d_no")}};
    // Looks for the row alone, whatever its num or d_money, so a member whose vouchers of this
    // code are used up is still refused a second issue.
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_daijinf WHERE memno = :m AND d_no = :d"), key))
        return IssueVerdict::Duplicate;
    // Covers an issue of the same code made at another till since the check above.
    try {
        db.insert(QStringLiteral("tbl_daijinf"),
                  {{"memno", m.value("memno")},
                   {"memname", m.value("memname")},
                   {"memcode", m.value("memcode")},
                   {"d_no", k.value("d_no")},
                   {"d_name", k.value("d_name")},
                   {"d_kind", k.value("d_kind")},
                   {"d_money", Money::fromVariant(k.value("d_money")).toVariant()},
                   {"d_date", last.toString("yyyy-MM-dd")},
                   {"num", n}});
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return IssueVerdict::Duplicate;
        throw;
    }
    return IssueVerdict::Issued;
}

// Issued falls to the default and gives a null string, as the successful verdicts do in the other
// message functions.
QString issueMessage(IssueVerdict v) {
    switch (v) {
    case IssueVerdict::Empty:
        return QStringLiteral("信息为空！不能新增记录！");
    case IssueVerdict::UnknownCode:
        return QStringLiteral("此代金券代号不存在，请核对！");
    case IssueVerdict::Expired:
        return QStringLiteral("此张代金券已经过期，请核对！");
    case IssueVerdict::NoMember:
        return QStringLiteral("请先选择会员！");
    case IssueVerdict::BadCount:
        return QStringLiteral("代金券数量必须是大于零的整数，请核对！");
    case IssueVerdict::Duplicate:
        return QStringLiteral("此会员已经发放过此代金券，请核对！");
    case IssueVerdict::ReducingCount:
        return QStringLiteral("减额券每次只能发放一张，请核对！");
    default:
        return {};
    }
}

} // namespace billing
