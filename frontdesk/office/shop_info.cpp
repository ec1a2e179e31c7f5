// The shop's details and the start-up reminder thresholds (tbl_srmm): check and save.
#include "frontdesk/office/shop_info.h"

#include <QRegularExpression>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::office {

// Moves the shop's details between the form's texts and tbl_srmm, and stores the using unit's
// name. The refusal check comes first, since the save does not repeat it: an unreadable balance
// would be written as zero there. Both saves run in a unit of work, because each takes more than
// one statement.
QString shopRefusal(const ShopForm& f) {
    if (f.company.trimmed().isEmpty())
        return QStringLiteral("美容院名不能为空");
    // One to four digits: "12" passes, while "1.5", "-3" and "12345" are refused.
    static const QRegularExpression whole("^[0-9]{1,4}$");
    const QString months = f.dayNum1.trimmed();
    if (!months.isEmpty() && !whole.match(months).hasMatch())
        return QStringLiteral("进店提醒必须是整月数，请重新输入！");
    if (!f.surmoney.trimmed().isEmpty() && !typedAmount(f.surmoney))
        return QStringLiteral("余额必须是数字，请重新输入！");
    return {};
}

std::optional<ShopForm> loadShop(db::Db& db) {
    const QList<QVariantMap> rows = db.select(QStringLiteral("SELECT * FROM tbl_srmm"));
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    ShopForm f;
    f.company = r.value("company").toString();
    f.telephone = r.value("telephone").toString();
    f.address = r.value("address").toString();
    f.remark = r.value("remark").toString();
    f.dayNum1 = r.value("day_num1").toString();
    f.dayNum2 = r.value("day_num2").toString();
    const QVariant money = r.value("surmoney");
    // NULL becomes an empty field, and saveShop turns an empty field back into NULL, so an unset
    // balance does not become zero by loading and saving.
    f.surmoney = money.isNull() ? QString() : Money::fromVariant(money).toString(2);
    return f;
}

void saveShop(db::Db& db, const ShopForm& f) {
    const QString money = f.surmoney.trimmed();
    const QVariantMap values = {
        {"company", f.company.trimmed()},
        {"telephone", f.telephone.trimmed()},
        {"address", f.address.trimmed()},
        {"remark", f.remark.trimmed()},
        {"day_num1", f.dayNum1.trimmed()},
        {"day_num2", f.dayNum2.trimmed()},
        {"surmoney",
         money.isEmpty() ? QVariant() : typedAmount(money).value_or(Money()).toVariant()},
    };
    db::unitOfWork(db, [&] {
        // The query ends with the dialect's forUpdate() text, and its answer decides between
        // updating and inserting within the same unit of work.
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_srmm") + db.dialect().forUpdate())) {
            db.update(QStringLiteral("tbl_srmm"), values, {});
            return;
        }
        QVariantMap row = values;
        row.insert("srmm", QStringLiteral("1"));
        db.insert(QStringLiteral("tbl_srmm"), row);
    });
}

void saveUnitName(db::Db& db, const QString& name) {
    // Deleting first leaves one row however many there were. The shared unit of work keeps the old
    // name if the insert fails.
    db::unitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbl_sydwzc"));
        db.insert(QStringLiteral("tbl_sydwzc"), {{"unitname", name.trimmed()}});
    });
}

} // namespace frontdesk::office
