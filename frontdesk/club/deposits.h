// Fitness deposits: the entry with its required, unique number, the lists and the void.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

struct Deposit {
    QString mark, guestname, proname, money, bz;
    QDate date;
};

enum class DepositVerdict {
    Saved,
    EmptyNumber, // emptyinfo: "信息为空,无法继续进行!"
    Duplicate,   // "编号重复,请填入其它编号"
    EmptyAmount, // "金额不能为空"
    BadAmount,   // an amount that is no plain decimal
};
// Writes the deposit with its number trimmed.
DepositVerdict saveDeposit(db::Db& db, const Deposit& d);

// The entry's pick lists: every card kind of tbl_card (cardkind, cardname,
// cardmoney) and every registered guest of tbl_djgk (bh, gkxm).
QList<QVariantMap> depositCardKinds(db::Db& db);
QList<QVariantMap> depositGuests(db::Db& db);

// Open deposits dated within the range, and every voided one.
QList<QVariantMap> openDeposits(db::Db& db, const QDate& from, const QDate& to);
QList<QVariantMap> voidedDeposits(db::Db& db);

// Voids the open deposit numbered `mark` (trimmed) as of `today`; false when
// no open deposit has that number.
bool voidDeposit(db::Db& db, const QString& mark, const QDate& today);

} // namespace frontdesk::club
