// Approval rules: the lists of unapproved purchase orders and damage reports, and the approval.
#include "stockroom/stocktaking/approval.h"

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {

QString examListSql(int kind) {
    if (kind == 1)
        return QStringLiteral(
            "SELECT purchase_id AS \"采购单号\", purchase_gustomer AS \"供应商名称\", "
            "purchase_date AS "
            "\"采购日期\", purchase_ydate AS \"预计交货日期\", purchase_kindnum AS \"货品种数\", "
            "purchase_sumnum AS \"货品数量\", purchase_money AS \"货品金额\", purchase_per AS "
            "\"经办人\", purchase_operator AS \"操作员\" FROM W_purchase WHERE purchase_yon = '否' "
            "ORDER BY purchase_id");
    if (kind == 7)
        return QStringLiteral(
            "SELECT damage_id AS \"报损单号\", damage_part AS \"报损部门\", damage_kindnum AS "
            "\"货品种数\", damage_sumnum AS \"货品数量\", damage_money AS \"货品金额\", "
            "damage_date AS "
            "\"报损日期\", damage_reason AS \"报损原因\", damage_meno AS \"备注\", damage_per AS "
            "\"经办人\", damage_storeper AS \"仓管员\", damage_operator AS \"操作员\" FROM "
            "W_damage "
            "WHERE damage_yon = '否' ORDER BY damage_id");
    return {};
}

QString examNumberTitle(int kind) {
    return kind == 7 ? QStringLiteral("报损单号") : QStringLiteral("采购单号");
}

Approval approveDocument(db::Db& db, int kind, const QString& number, const QString& handler,
                         const QString& approver, const QString& storekeeper,
                         const QString& operatorName, const QDate& date) {
    const QString n = number.trimmed();
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    return db::unitOfWork(db, [&] {
        if (kind == 1) {
            // Claimed by the check on "否": a second workstation finds no row.
            if (db.execAffected(QStringLiteral("UPDATE new_purchase SET purchase_yon = '是' WHERE "
                                               "purchase_id = :n AND purchase_yon = '否'"),
                                {{"n", n}}) != 1)
                return Approval::Gone;
            const QString person = personid(db, handler, approver, QString(), operatorName);
            db.execAffected(QStringLiteral("UPDATE new_purchase SET purchase_per = :p, "
                                           "purchase_examdate = :d WHERE purchase_id = :n"),
                            {{"p", person}, {"d", day}, {"n", n}});
            return Approval::Approved;
        }
        if (kind != 7)
            return Approval::Gone;
        if (db.execAffected(QStringLiteral("UPDATE new_damage SET damage_yon = '是' WHERE "
                                           "damage_id = :n AND damage_yon = '否'"),
                            {{"n", n}}) != 1)
            return Approval::Gone;
        const QString person = personid(db, handler, approver, storekeeper, operatorName);
        // The report moves to the approval day: its lines leave the stock
        // under the old date and come back under the new one. It was saved
        // when it was written, not now: a count taken in between holds it.
        stock::applyDocument(db, QStringLiteral("7"), n, -1);
        db.execAffected(QStringLiteral("UPDATE new_damage SET damage_per = :p, damage_date = :d "
                                       "WHERE damage_id = :n"),
                        {{"p", person}, {"d", day}, {"n", n}});
        stock::applyDocument(db, QStringLiteral("7"), n, +1, stock::Saved::Before);
        return Approval::Approved;
    });
}

} // namespace stockroom
