// The rules of the back store's small master lists.
#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"

// The rules of the back store's small master lists: goods kinds, brands,
// warehouses, the document counters as the numbering page edits them, and
// the operator's own password. Entries are trimmed before they are tested
// and stored; one of blanks only counts as empty.
namespace stockroom {

enum class AddResult { Added, Empty, Exists };

// Adds a goods kind (tbl_kind.kindname). Throws db::DbError when the
// database refuses it for another reason than an existing name.
AddResult addKind(db::Db& db, const QString& name);
// Deletes the kind stored under exactly this name.
void deleteKind(db::Db& db, const QString& storedName);

// The brand rows of the brands page: the front desk's card-recharge
// commission rules (names beginning "充卡提成") are left out.
QString brandPageSql();
bool isCommissionRule(const QString& brandname);
// The names of the goods windows' brand lists, distinct and in order: the
// commission rules (a card name, or a name beginning "充卡提成") are no brands.
QString goodsBrandListSql();
AddResult addBrand(db::Db& db, const QString& name);
// Deletes a brand row by its id; a commission rule is never deleted here.
// False when no row was deleted.
bool deleteBrand(db::Db& db, const QVariant& id);

// Adds a warehouse (all fields trimmed, defu empty); Empty when the number
// or the name is empty, Exists when the number is taken.
AddResult addWarehouse(db::Db& db, const QString& houseid, const QString& name,
                       const QString& tposition, const QString& people, const QString& nature);
void deleteWarehouse(db::Db& db, const QString& storedId);

// The numbering page's two fields for a counter's number: the first two
// characters with the year of `today`, and the serial from the seventh
// character on (leading zeros kept).
struct CounterFields {
    QString prefix;
    QString serial;
};
CounterFields counterFields(const QString& voucherId, const QDate& today);
// Writes prefix + serial (both trimmed) as the counter's number. False when
// the serial is not a number (nothing written). Throws db::DbError when the
// database refuses or the counter row is gone.
bool saveCounter(db::Db& db, const QString& voucherKind, const QString& prefix,
                 const QString& serial);

enum class PasswordChange { Changed, WrongOld, EmptyNew, EmptyConfirm, Mismatch, Failed };
// The operator's own password: the old one is checked against the stored
// hash, then the new one (trimmed) is stored as its hash. `newHash` gets the
// stored hash on success. A write another program's lock held through the
// wait throws its DbError (Busy); any other failed write is Failed.
PasswordChange changeOwnPassword(db::Db& db, const QString& empid, const QString& oldPassword,
                                 const QString& newPassword, const QString& confirm,
                                 QString* newHash = nullptr);

// A LIKE pattern that matches `text` literally (with ESCAPE '\').
QString likeLiteral(const QString& text);

} // namespace stockroom
