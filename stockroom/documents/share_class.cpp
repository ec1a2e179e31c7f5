// Shared back-store routines: dates, person ids, document numbers, the SQL of grids and lists.
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/document_management.h"

#include <QLocale>

#include "common/base/money.h"
#include "common/platform/clock.h"
#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "db/stock_balance.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

// The fixed formats are tried before the locale's, so such a text reads the same on every
// workstation. 2024-3-5 fails the first format, which wants two-digit months and days, and matches
// the second.
QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString& f :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    QDate d = QLocale().toDate(t, QLocale::ShortFormat);
    // A short year is taken as one of this century: a year read as 24 becomes 2024.
    if (d.isValid() && d.year() < 100)
        d = d.addYears(2000);
    return d;
}

QVariant dateValue(const QDate& d) {
    // A null of string type, so an unset date is stored as NULL and not as empty text.
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- person rows ----

QString personid(db::Db& db, const QString& per, const QString& examper, const QString& storeper,
                 const QString& operatorName) {
    // A name left out is stored as empty text: the columns take no NULL, and
    // the lookup must find the row again by the same four values.
    auto name = [](const QString& s) {
        const QString t = s.trimmed();
        return t.isNull() ? QStringLiteral("") : t;
    };
    const db::Params names{
        {"a", name(per)}, {"b", name(examper)}, {"c", name(storeper)}, {"d", name(operatorName)}};
    const QString find = QStringLiteral(
        "SELECT person_id FROM new_person WHERE person_per = :a AND person_examper = :b "
        "AND person_storeper = :c AND person_operator = :d");
    // One statement takes the next id and stores the row; a row another
    // workstation stored at the same moment (same id or same names) makes it
    // store nothing, and the loop looks again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The lookup both finds an existing row and reads back the one inserted in the round
        // before. The id returned is thus the stored one, whichever workstation stored it.
        QVariant have = db.scalar(find, names);
        if (have.isValid())
            return have.toString().trimmed();
        // The ids are text, so they are cast before MAX: 9 and 12 give 13, where a text comparison
        // would pick 9 as the greatest. An empty table gives 1. In SQLite the WHERE 1 = 1 is
        // required, as ON CONFLICT after a bare SELECT would be read as a join condition.
        db.exec(
            QStringLiteral(
                "INSERT INTO new_person (person_id, person_per, person_examper, person_storeper, "
                "person_operator) SELECT CAST(COALESCE(MAX(CAST(person_id AS INTEGER)), 0) + 1 "
                "AS VARCHAR(20)), :a, :b, :c, :d FROM new_person WHERE 1 = 1 ON CONFLICT DO "
                "NOTHING"),
            names);
    }
    // Reached when twenty rounds have passed without a lookup finding the row.
    throw db::DbError(QStringLiteral("经办人记录无法生成，请重试！"));
}


// ---- document numbers ----

QString counterKind(int kind) {
    // Kinds 3 and 13 share one counter and one stored kind, so code that reads counters or stored
    // lines has to translate the kind here first.
    return kind == 13 ? QStringLiteral("3") : QString::number(kind);
}

QString followingNumber(const QString& current) {
    return numbering::followingVoucher(current);
}

namespace {
QVariant counterValue(db::Db& db, int kind) {
    return db.scalar(QStringLiteral("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k"),
                     {{"k", counterKind(kind)}});
}

} // namespace

// Only reads: the number is not reserved, and another workstation may take it before takevouid is
// called. A missing row and a NULL counter both give "0".
QString peekvouid(db::Db& db, int kind) {
    QVariant v = counterValue(db, kind);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    return v.toString().trimmed();
}

// Makes the same step as takevouid but returns its other end. With the counter at 24010115, this
// returns 24010116 and takevouid returns 24010115; both leave the counter at 24010116.
QString nextvouid(db::Db& db, int kind) {
    const std::optional<numbering::VoucherStep> s = numbering::stepVoucher(db, counterKind(kind));
    return s ? s->next : QStringLiteral("0");
}

QString takevouid(db::Db& db, int kind) {
    const std::optional<numbering::VoucherStep> s = numbering::stepVoucher(db, counterKind(kind));
    return s ? s->taken : QStringLiteral("0");
}

// ---- SQL of grids and lists ----

QString vougridsql(int kind) {
    // The kind's gridColumns are spliced in directly before goods_place, so a non-empty text there
    // must end with a comma. An unknown kind gets the common columns only. je1 is NULL when the
    // quantity or the price is NULL.
    const DocumentKind* k = documentKind(kind);
    return "SELECT goods_id, goods_name, goods_kind, goods_brand, goods_unit, goods_stand, "
           "goods_num, goods_price, goods_num * goods_price AS je1, " +
           (k ? k->gridColumns : QString()) +
           "goods_place, warehouse, voucher_id, voucher_kind, goods_code FROM new_goods "
           "WHERE voucher_kind = '" +
           counterKind(kind) + "' AND voucher_id = :vid ORDER BY id";
}

QString headlistsql(int kind) {
    const DocumentKind* k = documentKind(kind);
    return k ? k->listSql : QString();
}

namespace {
// The text ends inside the WHERE clause, so callers extend it with AND. As in vougridsql, the
// kind's own columns must bring their trailing comma.
QString itemSelect(int kind, bool withNumber) {
    const DocumentKind* k = documentKind(kind);
    // Kind 13 is asked for as itself, which no line carries.
    return QStringLiteral("SELECT ") + (withNumber ? "voucher_id AS \"单据编号\", " : "") +
           "goods_id AS \"货品编号\", goods_name AS \"货品名称\", goods_kind AS \"货品种类\", "
           "goods_brand AS \"品牌\", goods_stand AS \"规格\", goods_num AS \"数量\", goods_unit AS "
           "\"单位\", " +
           (k ? k->itemColumns : QString()) +
           "goods_place AS \"产地\", warehouse AS \"仓库\" FROM new_goods WHERE voucher_kind = '" +
           QString::number(kind) + "'";
}
} // namespace

QString vouitemsql(int kind) {
    return itemSelect(kind, false) + " AND voucher_id = :vid";
}

QString kinditemsql(int kind) {
    return itemSelect(kind, true);
}

QString deletedoc(db::Db& db, int kind, const QString& number, QString* lastError,
                  db::DbError::Kind* errorKind) {
    // Both outputs are optional and are reset first, so a caller that reuses its variables does
    // not see the failure of an earlier call.
    if (lastError)
        lastError->clear();
    if (errorKind)
        *errorKind = db::DbError::Kind::Other;
    // An unknown kind gives "0" with the error text left empty, which sets it apart from a
    // refusal.
    if (!documentKind(kind))
        return QStringLiteral("0");
    try {
        if (!deleteDocument(db, kind, number)) {
            if (lastError)
                *lastError = kReferencedMessage;
            return QStringLiteral("0");
        }
    } catch (const db::DbError& e) {
        if (lastError)
            *lastError = e.message();
        if (errorKind)
            *errorKind = e.kind();
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

} // namespace stockroom

using namespace stockroom;

namespace {
// A quantity or price as stored: a number, or null when empty.
QVariant number(const QString& text, const QString& column) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    bool ok = false;
    Money m = Money::fromString(t, &ok);
    // Thrown as a DbError so that Tgoods::save reports a bad number the same way as a refusal by
    // the database, naming the column and the text.
    if (!ok)
        throw db::DbError(QStringLiteral("new_goods.%1 不是有效的数字：%2").arg(column, t));
    return m.toVariant();
}
} // namespace

QString Tgoods::save(db::Db& db) {
    lastError_.clear();
    lastErrorKind_ = db::DbError::Kind::Other;
    try {
        // Built inside the try because number() can throw. goods_price is in every insert, as NULL
        // when empty, while the columns added below are left out when empty and get the table's
        // default.
        QVariantMap v{{"voucher_id", voucher_id},
                      {"goods_code", goods_code},
                      {"goods_id", goods_id},
                      {"goods_name", goods_name},
                      {"goods_kind", goods_kind},
                      {"goods_brand", goods_brand},
                      {"goods_unit", goods_unit},
                      {"goods_stand", goods_stand},
                      {"goods_price", number(goods_price, "goods_price")},
                      {"goods_place", goods_place},
                      {"voucher_kind", voucher_kind}};
        // The test does not trim: a text of blanks passes it, and number() then turns it into an
        // explicit NULL.
        if (!goods_num.isEmpty())
            v.insert("goods_num", number(goods_num, "goods_num"));
        if (!goods_sale.isEmpty())
            v.insert("goods_sale", number(goods_sale, "goods_sale"));
        if (!warehouse.isEmpty())
            v.insert("warehouse", warehouse);
        if (!goods_share.isEmpty())
            v.insert("goods_share", number(goods_share, "goods_share"));
        v.insert("goods_date", dateValue(goods_date));
        v.insert("goods_yxdate", dateValue(goods_yxdate));
        if (voucher_id.trimmed() == QStringLiteral("期初") && voucher_kind.isEmpty()) {
            // An opening line needs no header: it moves its key's stock at once
            // (the recount leaves it out again while a stocktaking is the base).
            db::unitOfWork(db, [&] {
                // The line and its stock go in one unit of work, so a failed recount takes the
                // line back too.
                db.insert("new_goods", v);
                // The key is read from v, so it has the values just stored: a null for an unset
                // date and an invalid value for a warehouse left out.
                stock::recomputeKey(db, {goods_id, v.value("goods_date"), v.value("goods_yxdate"),
                                         v.value("warehouse")});
            });
        } else {
            // Other lines are only stored here; this call moves no stock for them.
            db.insert("new_goods", v);
        }
    } catch (const db::DbError& e) {
        lastError_ = e.message();
        lastErrorKind_ = e.kind();
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}
