// Deposits and on-account items (tbl_gzqk): the entry with its copy, the lists, settling and
// voiding.
#include "frontdesk/billing/on_account.h"

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"

namespace billing {
namespace {
// These two sx values decide how an entry may be closed: settling takes only kBill, voiding only
// kDeposit.
const QString kDeposit = QStringLiteral("定金");
const QString kBill = QStringLiteral("开单");

// Turns a failed reservation into an exception, so saveEntry() leaves its unit of work before
// writeEntry() is reached.
QString numberOrThrow(db::Db& db, const QString& shopcode, const QDateTime& now) {
    const numbering::Reserved r = numbering::reserve(db, shopcode, QStringLiteral("GZ"), now);
    if (r.error == numbering::Error::Missing)
        throw db::DbError(QStringLiteral("此编号不存在,请立即维护!"));
    if (r.error == numbering::Error::Doubled)
        throw db::DbError(QStringLiteral("此编号重复,请核对!"));
    return r.number;
}

// Returns the SQL condition and adds its :fl value to p, so the two must go into the same query.
// Any type other than the two known words gives no condition and lists both kinds.
QString typeFilter(const QString& type, db::Params& p) {
    const QString t = type.trimmed();
    if (t == QStringLiteral("挂帐") || t == kDeposit) {
        p.insert("fl", t == kDeposit ? QStringLiteral("0") : QStringLiteral("1"));
        return QStringLiteral(" AND flag = :fl");
    }
    return {};
}

// The lists show 属性 as "退单" for an item the void of its line closed: it
// keeps the 消帐 state the cash figures need, yet was cancelled, not paid.
// They list no item of a line never saved: an older program wrote an item
// when it was raised, and a bill left open or killed left it owing nothing
// (the schema upgrade names those).
const char* kColumns =
    "SELECT id, fsrq, hkrq, bhno, memname, qkmoney, proname, bz, sx, flag, ynvoid, closedby, "
    "CASE WHEN COALESCE(closedby, '') = :void THEN :void ELSE sx END AS sxshown "
    "FROM tbl_gzqk WHERE fsrq >= :f AND fsrq <= :t AND NOT EXISTS (SELECT 1 FROM "
    "tbl_salevoumx m WHERE m.lsid = tbl_gzqk.bhno AND m.ynsave = :unsaved)";

// The dates are bound as yyyy-MM-dd text, whose text order is date order, and both end days are
// included. :void and :unsaved are named inside kColumns, so every query built on it needs them.
db::Params listParams(const QDate& from, const QDate& to) {
    return {{"f", from.toString("yyyy-MM-dd")},
            {"t", to.toString("yyyy-MM-dd")},
            {"void", kClosedByVoid},
            {"unsaved", kNo}};
}

CloseVerdict closeEntry(db::Db& db, qint64 id, const QDate& today, const QString& sx,
                        const QString& state) {
    return db::unitOfWork(db, [&] {
        // The kind is read first only to tell a wrong choice from an entry that is gone; the
        // update below makes the binding check.
        const QVariant kind =
            db.scalar(QStringLiteral("SELECT sx FROM tbl_gzqk WHERE id = :i"), {{"i", id}});
        if (!kind.isValid())
            return CloseVerdict::NotOpen;
        if (kind.toString().trimmed() != sx)
            return CloseVerdict::WrongKind;
        // The conditions are repeated in the update, so an entry closed by another till since the
        // read changes 0 rows and gives NotOpen, keeping its first closing date and state. Filling
        // hkrq is what takes the entry off the open list.
        if (db.execAffected(
                QStringLiteral("UPDATE tbl_gzqk SET ynvoid = :v, hkrq = :d "
                               "WHERE id = :i AND sx = :sx AND COALESCE(hkrq, '') = ''"),
                {{"v", state}, {"d", today.toString("yyyy-MM-dd")}, {"i", id}, {"sx", sx}}) != 1)
            return CloseVerdict::NotOpen;
        return CloseVerdict::Closed;
    });
}
} // namespace

EntryAmount readEntryAmount(const QString& text) {
    EntryAmount a;
    const QString t = text.trimmed();
    // Empty text returns the default EntryAmount, without judging it as a number or as zero.
    if (t.isEmpty())
        return a;
    const std::optional<Money> typed = typedAmount(t);
    a.value = typed.value_or(Money());
    // Must come before the zero test: unreadable text has already become a zero value and would
    // otherwise be reported as Zero.
    if (!typed)
        a.verdict = AmountVerdict::NotANumber; // a sign, a slip, a third decimal
    else if (a.value <= Money())
        a.verdict = AmountVerdict::Zero;
    else
        a.verdict = AmountVerdict::Accepted;
    return a;
}

QString amountMessage(AmountVerdict v) {
    switch (v) {
    case AmountVerdict::Zero:
        return QStringLiteral("金额不能为零");
    case AmountVerdict::NotANumber:
        return QStringLiteral("键入信息非法,请核对！");
    default:
        return {};
    }
}

// Saves the entry and returns both the number it was written under and the next one to offer. If
// the entry carries A and A is free, it is saved as A with B next; if A is already in tbl_gzqk, it
// is saved as B and C is reserved as next.
EntrySaved saveEntry(db::Db& db, const Entry& e, const QString& shopcode, const QDateTime& now) {
    return db::unitOfWork(db, [&] {
        EntrySaved s;
        s.bhno = e.bhno.trimmed();
        // The next number first: stepping the counter holds its row until the
        // commit, so entries of two tills pass the check below one by one.
        s.next = numberOrThrow(db, shopcode, now);
        // Only entries marked gzNumber are checked for a used number; others keep their bhno even
        // when it is already in the table.
        if (e.gzNumber &&
            db.exists(QStringLiteral("SELECT 1 FROM tbl_gzqk WHERE bhno = :b"), {{"b", s.bhno}})) {
            s.bhno = s.next;
            s.next = numberOrThrow(db, shopcode, now);
        }
        // The caller's entry is const, so the final number goes into a copy; this keeps the
        // written row and the returned bhno the same.
        Entry numbered = e;
        numbered.bhno = s.bhno;
        writeEntry(db, numbered);
        return s;
    });
}

void writeEntry(db::Db& db, const Entry& e) {
    // Both inserts must land together or not at all, so the caller has to have a transaction open.
    db.requireTransaction();
    const QVariantMap row{{"bhno", e.bhno.trimmed()},
                          {"qkmoney", e.qkmoney.toVariant()},
                          {"flag", e.flag},
                          {"proname", e.proname.trimmed()},
                          {"bz", e.bz.trimmed()},
                          {"memname", e.memname.trimmed()},
                          {"sx", e.sx},
                          {"fsrq", e.fsrq.toString("yyyy-MM-dd")},
                          {"mrormf", e.mrormf.trimmed()},
                          {"prokind", e.prokind.trimmed()}};
    // Only the tbl_gzqk row gets the closing columns, and their empty values mark it open.
    // closeEntry() updates that table alone, so the tbl_dingji copy stays as it was raised.
    QVariantMap open = row;
    open.insert("hkrq", QString());
    open.insert("ynvoid", QString());
    db.insert(QStringLiteral("tbl_gzqk"), open);
    db.insert(QStringLiteral("tbl_dingji"), row);
}

void loadOpenEntries(db::DataSet* ds, const QDate& from, const QDate& to, const QString& type) {
    db::Params p = listParams(from, to);
    // kColumns ends inside its WHERE clause, so every further condition is appended with AND.
    const QString sql = QString::fromLatin1(kColumns) +
                        QStringLiteral(" AND COALESCE(hkrq, '') = ''") + typeFilter(type, p) +
                        QStringLiteral(" ORDER BY fsrq, id");
    ds->reopen(sql, p);
}

// The date range applies to fsrq, the day the entry was raised, while the sort is by hkrq. An
// entry raised in the range but closed after it is therefore still listed.
void loadClosedEntries(db::DataSet* ds, const QDate& from, const QDate& to, const QString& type,
                       int choice) {
    db::Params p = listParams(from, to);
    QString sql = QString::fromLatin1(kColumns) + QStringLiteral(" AND COALESCE(hkrq, '') <> ''");
    // 1 lists the voided and 2 the settled entries; any other choice lists both.
    if (choice == 1 || choice == 2) {
        sql += QStringLiteral(" AND ynvoid = :v");
        p.insert("v", choice == 1 ? QStringLiteral("作废") : QStringLiteral("消帐"));
    }
    ds->reopen(sql + typeFilter(type, p) + QStringLiteral(" ORDER BY hkrq, id"), p);
}

CloseVerdict settleEntry(db::Db& db, qint64 id, const QDate& today) {
    return closeEntry(db, id, today, kBill, QStringLiteral("消帐"));
}

CloseVerdict voidDeposit(db::Db& db, qint64 id, const QDate& today) {
    return closeEntry(db, id, today, kDeposit, QStringLiteral("作废"));
}

// settle changes only the WrongKind text, so it has to match the call that gave the verdict: true
// after settleEntry(), false after voidDeposit(). Closed gives an empty text.
QString closeMessage(CloseVerdict v, bool settle) {
    switch (v) {
    case CloseVerdict::WrongKind:
        return settle ? QStringLiteral("请选择挂帐项目") : QStringLiteral("请选择定金项目");
    case CloseVerdict::NotOpen:
        return db::rowGoneText();
    default:
        return {};
    }
}

// Tests the same mark that the lists use to show an entry as 退单, here with surrounding spaces
// ignored.
bool closedByVoid(const QVariant& closedby) {
    return closedby.toString().trimmed() == kClosedByVoid;
}

QString noSettleTicketMessage() {
    return QStringLiteral("此挂帐已随退单取消,无销帐票据!");
}

} // namespace billing
