// The trade partners of tbl_guest.
#include "stockroom/master/partners.h"

#include "stockroom/master/master_lists.h"

namespace stockroom {
namespace {
// Add and modify share this map. It includes guestid and flag, so a modify rewrites both, and a
// field left empty in p overwrites the stored text.
QVariantMap partnerValues(const Partner& p, const QString& flag) {
    return {
        {"guestid", p.guestid.trimmed()},
        {"name", p.name.trimmed()},
        {"nature", p.nature.trimmed()},
        {"prestige", p.prestige.trimmed()},
        {"conper", p.conper.trimmed()},
        {"contel", p.contel.trimmed()},
        {"address", p.address.trimmed()},
        {"comptel", p.comptel.trimmed()},
        {"legalper", p.legalper.trimmed()},
        {"bank", p.bank.trimmed()},
        {"bankaccount", p.bankaccount.trimmed()},
        {"comppage", p.comppage.trimmed()},
        {"flag", flag.trimmed()},
    };
}
} // namespace

QString partnerListSql() {
    return QStringLiteral("SELECT * FROM tbl_guest WHERE flag = :flag ORDER BY guestid");
}

QString partnerSearchSql(const QString& number, const QString& name, const QString& flag,
                         db::Params* params) {
    // The statement has a fixed shape, so all three parameters are always bound. A blank entry
    // gives the pattern "%%", which matches any text, while "A_1" gives "%A\_1%".
    params->clear();
    params->insert("flag", flag.trimmed());
    params->insert("no",
                   QString(QLatin1Char('%') + likeLiteral(number.trimmed()) + QLatin1Char('%')));
    params->insert("name",
                   QString(QLatin1Char('%') + likeLiteral(name.trimmed()) + QLatin1Char('%')));
    // COALESCE lets rows with a NULL number or name match "%%"; NULL LIKE a pattern is not true,
    // and the row would be missing even from an unfiltered search.
    return QStringLiteral("SELECT * FROM tbl_guest WHERE flag = :flag "
                          "AND COALESCE(guestid, '') LIKE :no ESCAPE '\\' "
                          "AND COALESCE(name, '') LIKE :name ESCAPE '\\' ORDER BY guestid");
}

void addPartner(db::Db& db, const Partner& p, const QString& flag) {
    // There is no lookup beforehand as in addGoods; a refusal reaches the caller as the database's
    // error.
    db.insert(QStringLiteral("tbl_guest"), partnerValues(p, flag));
}

int modifyPartner(db::Db& db, const QString& originalId, const Partner& p, const QString& flag) {
    // A vanished row is returned as 0 and not thrown as in modifyGoods, so the caller has to test
    // the result.
    return db.update(QStringLiteral("tbl_guest"), partnerValues(p, flag),
                     QStringLiteral("guestid = :orig"), {{"orig", originalId}});
}

void deletePartner(db::Db& db, const QString& storedId) {
    // The number alone picks the row; the flag plays no part.
    db.execAffected(QStringLiteral("DELETE FROM tbl_guest WHERE guestid = :id"),
                    {{"id", storedId}});
}

} // namespace stockroom
