// Fitness card kinds, the fitness card query with its guarded delete, and the hand tags.
#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

// One fitness card kind of cardsportsetup, as typed.
struct CardKind {
    QString bh, cardname, sfkind, execnum, zk, monthnum, je, cardcode, begindate, enddate;
};
enum class CardKindVerdict {
    Saved,
    EmptyNumber, // number or name empty: "信息为空,无法继续进行!"
    BadPrice,    // "价格必须是数字，请重新输入！"
    NameTaken,   // a member card kind of another kind has the name
    NameHeld,    // another fitness kind (another number) has the name
};
// The message of a refused save (empty for Saved).
QString cardKindMessage(CardKindVerdict v);
// 保存: adds the kind, or changes the one with its number; a name another
// number holds is refused. The kind is also the card kind "健身" of
// tbl_card (with its sale commission row), so 售卡开单 can issue it: price
// as the card's amount, the discount as its discount; whether it is on sale
// stays as 会员卡设置 set it (a renamed kind keeps its old name's state, a new
// one is on sale). A renamed kind's old card kind goes when no card was
// issued of it.
CardKindVerdict saveCardKind(db::Db& db, const CardKind& k);
QList<QVariantMap> cardKinds(db::Db& db);
// Deletes kind `bh`, and its card kind when no card was issued of it;
// false when it is gone.
bool deleteCardKind(db::Db& db, const QString& bh);

// The fitness cards (cardkind "健身"), narrowed to each condition given
// (trimmed): the picked member's memno, else a typed memcode by its
// beginning; cardname, cardid and sellname equal.
struct FitnessCardQuery {
    QString memno, memcode, cardname, cardid, sellname;
};
QList<QVariantMap> fitnessCards(db::Db& db, const FitnessCardQuery& q);

// The look-ups of the card query: members whose memcode begins with the
// code, and employees "在职" whose email begins with the text (the
// administrator left out); an empty text finds none.
QList<QVariantMap> membersByCode(db::Db& db, const QString& memcode);
QList<QVariantMap> activeSellers(db::Db& db, const QString& email);

enum class CardDelete {
    Deleted,
    HasBalance,   // "此卡尚有余额,不能删除!"
    HasBills,     // "此卡已有消费记录,不能删除!"
    HasSale,      // "此卡已有售卡记录,不能删除!": sold on a bill, not used since
    HasRecharges, // "此卡已有充值记录,不能删除!"
    HasRefund,    // "此卡已有退卡记录,不能删除!"
    Gone,
};
// The message of a refused delete (empty for Deleted).
QString cardDeleteMessage(CardDelete v);
// Deletes an issued fitness card that has no balance, bill lines (its own
// sale among them), recharges or refund; those keep their card.
CardDelete deleteFitnessCard(db::Db& db, const QString& cardid);

// Hand tags: all of them, and the edited row posted (added or changed by
// its old number; empty old number: a new row).
QList<QVariantMap> handTags(db::Db& db);
void saveHandTag(db::Db& db, const QString& oldSp, const QString& sp, const QString& zt);

} // namespace frontdesk::club
