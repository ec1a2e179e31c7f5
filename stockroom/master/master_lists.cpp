// The rules of the back store's small master lists.
#include "stockroom/master/master_lists.h"

#include "common/base/numbers.h"
#include "common/security/password.h"

namespace stockroom {
namespace {
// isCommissionRule uses this constant, but brandPageSql, goodsBrandListSql and deleteBrand spell
// the same four characters out in their SQL, with the length 4 in substr. A change of the prefix
// has to be made in all of them.
const QString kCommissionPrefix = QStringLiteral("充卡提成");

// Inserts a row whose key may exist already: Exists when it does (before or
// after a refusal), the database's error otherwise.
AddResult insertUnique(db::Db& db, const QString& table, const QVariantMap& values,
                       const QString& existsSql, const db::Params& key) {
    // existsSql and key must ask for the same key that values carries, since both lookups rely on
    // them to decide between Exists and a real error.
    if (db.exists(existsSql, key))
        return AddResult::Exists;
    try {
        db.insert(table, values);
    } catch (const db::DbError&) {
        // The name may have been taken after the first lookup. If it is there now, the refusal
        // counts as Exists; if not, the original error goes on to the caller.
        if (db.exists(existsSql, key))
            return AddResult::Exists;
        throw;
    }
    return AddResult::Added;
}
} // namespace

QString likeLiteral(const QString& text) {
    QString s = text;
    // The backslash has to be doubled first. Done last, it would also double the ones put before %
    // and _: "5%" would turn into "5\\%", where the percent sign is a wildcard again. In this
    // order it ends as "5\%".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}

AddResult addKind(db::Db& db, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return AddResult::Empty;
    return insertUnique(db, QStringLiteral("tbl_kind"), {{"kindname", n}},
                        QStringLiteral("SELECT 1 FROM tbl_kind WHERE kindname = :n"), {{"n", n}});
}

// The name is compared as given, without trimming, so the caller passes the text as read from the
// row.
void deleteKind(db::Db& db, const QString& storedName) {
    db.execAffected(QStringLiteral("DELETE FROM tbl_kind WHERE kindname = :n"),
                    {{"n", storedName}});
}

QString brandPageSql() {
    // COALESCE keeps rows without a name on the page: comparing NULL with <> yields NULL, and
    // WHERE would drop the row.
    return QStringLiteral("SELECT * FROM tbl_brand "
                          "WHERE substr(COALESCE(brandname, ''), 1, 4) <> '充卡提成' ORDER BY id");
}

QString goodsBrandListSql() {
    // A row counts as a brand only if its name is not blank, its cardname is empty or NULL, and
    // the name lacks the commission prefix. TRIM serves the test alone; the name comes back as
    // stored.
    return QStringLiteral("SELECT DISTINCT brandname FROM tbl_brand WHERE brandname IS NOT NULL "
                          "AND TRIM(brandname) <> '' AND COALESCE(cardname, '') = '' "
                          "AND substr(brandname, 1, 4) <> '充卡提成' ORDER BY brandname");
}

bool isCommissionRule(const QString& brandname) {
    return brandname.startsWith(kCommissionPrefix);
}

AddResult addBrand(db::Db& db, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return AddResult::Empty;
    // The lookup covers the whole table, commission rules included, so a name may answer Exists
    // although brandPageSql does not list it.
    return insertUnique(db, QStringLiteral("tbl_brand"), {{"brandname", n}},
                        QStringLiteral("SELECT 1 FROM tbl_brand WHERE brandname = :n"), {{"n", n}});
}

bool deleteBrand(db::Db& db, const QVariant& id) {
    // The prefix test is part of the DELETE, so no other write can slip in between test and
    // deletion. False therefore means either an unknown id or a commission rule.
    return db.execAffected(QStringLiteral("DELETE FROM tbl_brand WHERE id = :id AND "
                                          "substr(COALESCE(brandname, ''), 1, 4) <> '充卡提成'"),
                           {{"id", id}}) > 0;
}

AddResult addWarehouse(db::Db& db, const QString& houseid, const QString& name,
                       const QString& tposition, const QString& people, const QString& nature) {
    const QString id = houseid.trimmed();
    const QString n = name.trimmed();
    if (id.isEmpty() || n.isEmpty())
        return AddResult::Empty;
    // Only the number is looked up; a name that another warehouse already has does not lead to
    // Exists.
    return insertUnique(db, QStringLiteral("tbl_houseware"),
                        {{"houseid", id},
                         {"name", n},
                         {"tposition", tposition.trimmed()},
                         {"people", people.trimmed()},
                         {"nature", nature.trimmed()},
                         {"defu", QString("")}},
                        QStringLiteral("SELECT 1 FROM tbl_houseware WHERE houseid = :id"),
                        {{"id", id}});
}

void deleteWarehouse(db::Db& db, const QString& storedId) {
    db.execAffected(QStringLiteral("DELETE FROM tbl_houseware WHERE houseid = :id"),
                    {{"id", storedId}});
}

CounterFields counterFields(const QString& voucherId, const QDate& today) {
    CounterFields f;
    // The year stored in the number is replaced by that of today: "XS20230015" opened in 2024
    // gives prefix "XS2024" and serial "0015". A number of six characters or fewer leaves the
    // serial empty.
    f.prefix = voucherId.left(2) + today.toString(QStringLiteral("yyyy-MM-dd")).left(4);
    f.serial = voucherId.mid(6);
    return f;
}

bool saveCounter(db::Db& db, const QString& voucherKind, const QString& prefix,
                 const QString& serial) {
    bool ok = false;
    // Only the verdict is used and the parsed value is dropped. The text itself is stored, so
    // "0016" keeps its zeros.
    text::strToFloat(serial, &ok);
    if (!ok)
        return false;
    // "XS2024" and "0016" are stored as "XS20240016". counterFields splits at fixed positions, so
    // the two fields come back as entered only if the prefix has six characters.
    const int n = db.update(QStringLiteral("new_voucher"),
                            {{"voucher_id", QString(prefix.trimmed() + serial.trimmed())}},
                            QStringLiteral("voucher_kind = :k"), {{"k", voucherKind}});
    if (n == 0)
        throw db::DbError(QStringLiteral("记录已被其他人删除或修改，请刷新后重试"));
    return true;
}

PasswordChange changeOwnPassword(db::Db& db, const QString& empid, const QString& oldPassword,
                                 const QString& newPassword, const QString& confirm,
                                 QString* newHash) {
    const QString stored =
        db.scalar(QStringLiteral("SELECT mm FROM tbl_employee WHERE empid = :id"), {{"id", empid}})
            .toString()
            .trimmed();
    // The old password is tested before the new entries, so a wrong one is reported even when the
    // new fields are empty or differ.
    if (!security::verifyPassword(oldPassword, stored))
        return PasswordChange::WrongOld;
    const QString n = newPassword.trimmed();
    const QString c = confirm.trimmed();
    if (n.isEmpty())
        return PasswordChange::EmptyNew;
    if (c.isEmpty())
        return PasswordChange::EmptyConfirm;
    if (n != c)
        return PasswordChange::Mismatch;
    // The hash is computed once and used for both the column and newHash, so the caller's copy
    // equals what was stored.
    const QString hash = security::hashPassword(n);
    try {
        // No row updated means that the operator's record is not there, which is reported as
        // Failed and not thrown.
        if (db.execAffected(QStringLiteral("UPDATE tbl_employee SET mm = :mm WHERE empid = :id"),
                            {{"mm", hash}, {"id", empid}}) == 0)
            return PasswordChange::Failed;
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Busy)
            throw; // another program's write: the window says so in the data layer's words
        return PasswordChange::Failed;
    }
    // Written only after the update has succeeded; on every other outcome the caller's string
    // keeps its value.
    if (newHash)
        *newHash = hash;
    return PasswordChange::Changed;
}

} // namespace stockroom
