// Fitness card kinds, the fitness card query with its guarded delete, and the hand tags.
#include "frontdesk/club/fitness_cards.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {

CardKindVerdict saveCardKind(db::Db& db, const CardKind& k) {
    const QString bh = k.bh.trimmed();
    if (bh.isEmpty())
        return CardKindVerdict::EmptyNumber;
    bool ok = true;
    QVariant price = QVariant(QMetaType::fromType<QString>());
    if (!k.je.trimmed().isEmpty()) {
        price = Money::fromString(k.je.trimmed(), &ok).toVariant();
        if (!ok)
            return CardKindVerdict::BadPrice;
    }
    const QVariantMap values{{"cardname", k.cardname.trimmed()},
                             {"sfkind", k.sfkind},
                             {"execnum", k.execnum.trimmed()},
                             {"zk", k.zk},
                             {"monthnum", k.monthnum},
                             {"je", price},
                             {"cardcode", k.cardcode.trimmed()},
                             {"begindate", k.begindate},
                             {"enddate", k.enddate}};
    db::unitOfWork(db, [&] {
        if (db.update(QStringLiteral("cardsportsetup"), values, QStringLiteral("bh = :bh"),
                      {{"bh", bh}}) == 0) {
            QVariantMap row = values;
            row.insert("bh", bh);
            db.insert(QStringLiteral("cardsportsetup"), row);
        }
    });
    return CardKindVerdict::Saved;
}

QList<QVariantMap> cardKinds(db::Db& db) {
    return db.select(
        QStringLiteral("SELECT bh, cardname, sfkind, execnum, zk, monthnum, je, "
                       "cardcode, begindate, enddate FROM cardsportsetup ORDER BY bh"));
}

bool deleteCardKind(db::Db& db, const QString& bh) {
    return db::unitOfWork(db, [&] {
        return db.execAffected(QStringLiteral("DELETE FROM cardsportsetup WHERE bh = :b"),
                               {{"b", bh}}) == 1;
    });
}

QList<QVariantMap> fitnessCards(db::Db& db, const FitnessCardQuery& q) {
    QString sql = QStringLiteral(
        "SELECT memno, memname, memcode, cardid, cardname, cardmoney, surmoney, grantdate, "
        "voldate, cardyj, sellmoney, sellnameno, sellname, operno, opername, ynvolid FROM "
        "tbl_cardgrant WHERE cardkind = :k");
    db::Params p{{"k", QStringLiteral("健身")}};
    addEqualConditions(sql, p,
                       {{"memname", q.memname},
                        {"cardname", q.cardname},
                        {"cardid", q.cardid},
                        {"sellname", q.sellname}});
    return db.select(sql + QStringLiteral(" ORDER BY cardid"), p);
}

QString cardDeleteMessage(CardDelete v) {
    switch (v) {
    case CardDelete::HasBalance:
        return QStringLiteral("此卡尚有余额,不能删除!");
    case CardDelete::HasBills:
        return QStringLiteral("此卡已有消费记录,不能删除!");
    case CardDelete::HasRecharges:
        return QStringLiteral("此卡已有充值记录,不能删除!");
    case CardDelete::HasRefund:
        return QStringLiteral("此卡已有退卡记录,不能删除!");
    case CardDelete::Gone:
        return db::rowGoneText();
    case CardDelete::Deleted:
        break;
    }
    return {};
}

CardDelete deleteFitnessCard(db::Db& db, const QString& cardid) {
    const db::Params p{{"c", cardid}};
    return db::unitOfWork(db, [&] {
        const QList<QVariantMap> card =
            db.select(QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c") +
                          db.dialect().forUpdate(),
                      p);
        if (card.isEmpty())
            return CardDelete::Gone;
        if (!Money::fromVariant(card.first().value("surmoney")).isZero())
            return CardDelete::HasBalance;
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE cardid = :c"), p))
            return CardDelete::HasBills;
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_fillcard WHERE cardid = :c"), p))
            return CardDelete::HasRecharges;
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_backcard WHERE cardid = :c"), p))
            return CardDelete::HasRefund;
        return db.execAffected(QStringLiteral("DELETE FROM tbl_cardgrant WHERE cardid = :c"), p) ==
                       1
                   ? CardDelete::Deleted
                   : CardDelete::Gone;
    });
}

QList<QVariantMap> handTags(db::Db& db) {
    return db.select(QStringLiteral("SELECT sp, zt FROM tbl_sp ORDER BY sp"));
}

void saveHandTag(db::Db& db, const QString& oldSp, const QString& sp, const QString& zt) {
    db::unitOfWork(db, [&] {
        if (oldSp.isEmpty() || db.update(QStringLiteral("tbl_sp"), {{"sp", sp}, {"zt", zt}},
                                         QStringLiteral("sp = :o"), {{"o", oldSp}}) == 0)
            db.insert(QStringLiteral("tbl_sp"), {{"sp", sp}, {"zt", zt}});
    });
}

} // namespace frontdesk::club
