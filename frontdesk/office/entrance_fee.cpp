// The membership entrance fee and discount rate (tbl_rhf, one row).
#include "frontdesk/office/entrance_fee.h"

#include "common/base/money.h"
#include "common/base/numbers.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::office {

// Checks the typed fee and rate, and stores them as the table's single row. Check and save read
// each field with the same function, so text that passes the first is understood alike by the
// second.
QString entranceFeeRefusal(const QString& fee, const QString& rate) {
    if (fee.trimmed().isEmpty())
        return QStringLiteral("无入会费信息，请重新输入！");
    if (rate.trimmed().isEmpty())
        return QStringLiteral("无折扣率信息，请重新输入！");
    if (!typedAmount(fee))
        return QStringLiteral("入会费必须是数字，请重新输入！");
    bool ok = false;
    // Only the flag matters here; the save converts the rate again.
    text::strToFloat(rate.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("折扣率必须是数字，请重新输入！");
    return {};
}

void saveEntranceFee(db::Db& db, const QString& fee, const QString& rate) {
    bool ok = false;
    const double zkl = text::strToFloat(rate.trimmed(), &ok);
    db::unitOfWork(db, [&] {
        // Deleting without a condition clears any number of old rows, so the insert leaves exactly
        // one. Both belong in the same unit of work, or the table could be left empty between
        // them.
        db.exec(QStringLiteral("DELETE FROM tbl_rhf"));
        db.insert(QStringLiteral("tbl_rhf"),
                  {{"rhf", typedAmount(fee).value_or(Money()).toVariant()}, {"zkl", zkl}});
    });
}

} // namespace frontdesk::office
