// Member rules the member window and its query dialog use.
#include "frontdesk/customers/members.h"

#include "common/db/db.h"
#include "common/base/money.h"

namespace members {

const QStringList& memberColumns() {
    static const QStringList cols{"memno",  "memname", "memcode",    "comdate",  "enddate",
                                  "rhf",    "zkl",     "sex",        "birthday", "memage",
                                  "contel", "rhhzby",  "peopleid",   "workkind", "workunit",
                                  "sg",     "weight",  "address",    "mail",     "email",
                                  "blood",  "ynmarry", "photoplace", "usemoney"};
    return cols;
}

int memberAge(const QDate& birthday, const QDate& today) {
    if (!birthday.isValid() || !today.isValid() || birthday > today)
        return 0;
    int years = today.year() - birthday.year();
    // Not yet this year's anniversary (a 29 February birthday has it on
    // 1 March in common years).
    const QDate anniversary = birthday.addYears(years);
    if (anniversary > today ||
        (birthday.month() == 2 && birthday.day() == 29 && !QDate::isLeapYear(today.year()) &&
         today.month() == 2 && today.day() == 28))
        --years;
    return years < 0 ? 0 : years;
}

QStringList howLearnedList(db::Db& db) {
    QStringList out;
    for (const QVariantMap& r : db.select(
             QStringLiteral("SELECT DISTINCT COALESCE(rhhzby, '0') AS rhhzby FROM tbl_member"))) {
        const QString v = r.value("rhhzby").toString();
        if (v != QLatin1String("0"))
            out << v;
    }
    return out;
}

QVariantMap rowForWrite(const QVariantMap& panelValues) {
    static const QStringList nullable{"birthday", "comdate", "enddate", "zkl", "rhf", "usemoney"};
    QVariantMap v = panelValues;
    for (const QString& c : nullable)
        if (v.contains(c) && v.value(c).toString().trimmed().isEmpty())
            v.insert(c, QVariant());
    // The two amounts as exact decimals. Both fields are hidden: their texts
    // come from the fixed choices and from the stored row.
    for (const QString& c : {QStringLiteral("rhf"), QStringLiteral("usemoney")}) {
        bool ok = false;
        const Money m = Money::fromString(v.value(c).toString(), &ok);
        if (ok)
            v.insert(c, m.toVariant());
    }
    return v;
}

bool memberExists(db::Db& db, const QString& memno) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_member WHERE memno = :m"),
                     {{"m", memno.trimmed()}});
}

bool memberInUse(db::Db& db, const QString& memno) {
    const db::Params p{{"m", memno.trimmed()}};
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE memno = :m"), p))
        return true;
    // Bills are kept by billing; its table is looked at once it exists.
    if (db.columns(QStringLiteral("tbl_salevou"))
            .contains(QStringLiteral("memno"), Qt::CaseInsensitive))
        return db.exists(QStringLiteral("SELECT 1 FROM tbl_salevou WHERE memno = :m"), p);
    return false;
}

} // namespace members
