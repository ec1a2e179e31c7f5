// Private coaching purchases: the card pick with its expiry, the purchase and its valid-until date.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

// The cards whose memcode begins with the code, and the coaches (employees
// whose sx is "是") whose empid begins with the text.
QList<QVariantMap> coachingCards(db::Db& db, const QString& memcode);
QList<QVariantMap> coaches(db::Db& db, const QString& empid);

// True when the card may be picked: it is not expired at `now` by the card
// rules ("此卡已经过期，请核对" otherwise).
bool coachingCardUsable(const QVariantMap& card, const QDateTime& now);

struct CoachingPurchase {
    QString memcode, memname, cardid, cardname, empid, empname, num, salemoney, sday;
    QDate date;
};

enum class CoachingVerdict {
    Saved,
    Missing,   // "信息为空！不能增加新记录！"
    BadDays,   // 规定天数 no whole number of 0 or more
    BadAmount, // 购买金额 no amount in cents of 0 or more
};
// Stores the purchase, valid until its date plus the prescribed days.
CoachingVerdict buyCoaching(db::Db& db, const CoachingPurchase& p);

// Purchases of a member and / or a coach (empty conditions left out), each
// with its id.
QList<QVariantMap> coachingPurchases(db::Db& db, const QString& memcode, const QString& empid);
// 退购: deletes one purchase; false when it is gone.
bool deleteCoaching(db::Db& db, qint64 id);

} // namespace frontdesk::club
