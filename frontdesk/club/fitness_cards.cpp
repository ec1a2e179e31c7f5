// Fitness card kinds, the fitness card query with its guarded delete, and the hand tags.
#include "frontdesk/club/fitness_cards.h"

#include "common/base/money.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {

namespace {

// Maintains fitness card kinds, which live in cardsportsetup under a number and in tbl_card under
// their name, with a commission row in tbl_selldraw. saveCardKind and deleteCardKind change these
// tables within one transaction and hand a name that is no longer used to dropFitnessCardKind.
// Issued cards are read from tbl_cardgrant and can be deleted only without a balance or any
// recorded history. The verdicts have message functions that return empty text on success. Hand
// tags are a separate small list in tbl_sp.
const QString kFitnessKind = QStringLiteral("健身");

// Drops the fitness card kind `name` from tbl_card (and its sale
// commission), unless a card of it was issued or a kind still names it (two
// numbers could share a name before names were kept apart).
void dropFitnessCardKind(db::Db& db, const QString& name) {
    const db::Params p{{"n", name}, {"k", kFitnessKind}};
    // Callers must change or delete their own cardsportsetup row first, or that row would still
    // name the kind and nothing would be dropped. An empty name is what saveCardKind passes for a
    // new number, and it ends here.
    if (name.isEmpty() ||
        db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE cardname = :n"),
                  {{"n", name}}) ||
        db.exists(QStringLiteral("SELECT 1 FROM cardsportsetup WHERE TRIM(cardname) = :n"),
                  {{"n", name}}))
        return;
    // The commission goes only if a fitness row was really removed; when the name belongs to
    // another kind of card, its commission stays.
    if (db.execAffected(
            QStringLiteral("DELETE FROM tbl_card WHERE cardname = :n AND cardkind = :k"), p) == 1)
        db.exec(QStringLiteral("DELETE FROM tbl_selldraw WHERE cardname = :n"), {{"n", name}});
}

} // namespace

QString cardKindMessage(CardKindVerdict v) {
    // There is no default label, so a compiler that checks switches can point out a new verdict
    // without a message.
    switch (v) {
    case CardKindVerdict::EmptyNumber:
        return QStringLiteral("信息为空,无法继续进行!");
    case CardKindVerdict::BadPrice:
        return QStringLiteral("价格必须是数字，请重新输入！");
    case CardKindVerdict::NameTaken:
        return QStringLiteral("此卡名称已是其它会员卡类别，请换一个名称！");
    case CardKindVerdict::NameHeld:
        return QStringLiteral("此卡名称已被其它编号使用，请换一个名称！");
    case CardKindVerdict::Saved:
        break;
    }
    return {};
}

CardKindVerdict saveCardKind(db::Db& db, const CardKind& k) {
    const QString bh = k.bh.trimmed();
    const QString name = k.cardname.trimmed();
    if (bh.isEmpty() || name.isEmpty())
        return CardKindVerdict::EmptyNumber;
    // A blank price is kept as null, not as 0, in both je and cardmoney.
    QVariant price = QVariant(QMetaType::fromType<QString>());
    if (!k.je.trimmed().isEmpty()) {
        const std::optional<Money> m = typedAmount(k.je);
        if (!m)
            return CardKindVerdict::BadPrice;
        price = m->toVariant();
    }
    // A discount that is no number does not stop the save: zk keeps the text as typed, while
    // tbl_card gets a null. "0.85" is stored there as 0.85.
    bool zkOk = false;
    const double discount = k.zk.trimmed().toDouble(&zkOk);
    // The number is left out because it is the key of the update; it is added only when a row has
    // to be inserted.
    const QVariantMap values{{"cardname", name},
                             {"sfkind", k.sfkind},
                             {"execnum", k.execnum.trimmed()},
                             {"zk", k.zk},
                             {"monthnum", k.monthnum},
                             {"je", price},
                             {"cardcode", k.cardcode.trimmed()},
                             {"begindate", k.begindate},
                             {"enddate", k.enddate}};
    // Whether the kind is on sale is 会员卡设置's to say: a save here keeps it.
    const QVariantMap card{{"cardkind", kFitnessKind},
                           {"cardmoney", price},
                           {"discount", zkOk ? QVariant(discount) : QVariant()}};
    return db::unitOfWork(db, [&] {
        // A name held by another kind of card must be refused before any write, since the tbl_card
        // update below goes by name alone and would turn that card into a fitness one.
        const QVariant kind = db.scalar(
            QStringLiteral("SELECT cardkind FROM tbl_card WHERE cardname = :n"), {{"n", name}});
        if (kind.isValid() && kind.toString().trimmed() != kFitnessKind)
            return CardKindVerdict::NameTaken;
        // The card kind is one per name: two numbers cannot share it.
        if (db.exists(QStringLiteral(
                          "SELECT 1 FROM cardsportsetup WHERE TRIM(cardname) = :n AND bh <> :bh"),
                      {{"n", name}, {"bh", bh}}))
            return CardKindVerdict::NameHeld;
        // The former name has to be read before the update overwrites it. For a new number there
        // is none, and it becomes empty text below.
        const QVariant before = db.scalar(
            QStringLiteral("SELECT cardname FROM cardsportsetup WHERE bh = :bh"), {{"bh", bh}});
        // No row updated means the number is new, so the same values are inserted with it.
        if (db.update(QStringLiteral("cardsportsetup"), values, QStringLiteral("bh = :bh"),
                      {{"bh", bh}}) == 0) {
            QVariantMap row = values;
            row.insert("bh", bh);
            db.insert(QStringLiteral("cardsportsetup"), row);
        }
        const QString old = before.toString().trimmed();
        // The search is by the new name, so a rename usually finds nothing and adds a row instead
        // of changing the old one. Renaming A to B adds B with A's ynvolid; A is then dropped at
        // the end unless cards were issued under it, because issued cards refer to their kind by
        // name.
        if (db.update(QStringLiteral("tbl_card"), card, QStringLiteral("cardname = :n"),
                      {{"n", name}}) == 0) {
            // A new kind is on sale; a renamed one keeps the state of its old name.
            const QVariant oldState =
                db.scalar(QStringLiteral(
                              "SELECT ynvolid FROM tbl_card WHERE cardname = :n AND cardkind = :k"),
                          {{"n", old}, {"k", kFitnessKind}});
            QVariantMap row = card;
            row.insert("cardname", name);
            // The old row must still exist when its state is read, which is why dropping it comes
            // last.
            row.insert("ynvolid", oldState.isValid() && !oldState.isNull()
                                      ? oldState.toString().trimmed()
                                      : QStringLiteral("是"));
            db.insert(QStringLiteral("tbl_card"), row);
        }
        // A commission already set for the name is left alone; otherwise the kind starts with one
        // of 0.
        if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_selldraw WHERE cardname = :n"),
                       {{"n", name}}))
            db.insert(QStringLiteral("tbl_selldraw"),
                      {{"cardname", name}, {"tnum", 0.0}, {"flag", QStringLiteral("提成率")}});
        // By now the setup row bears the new name, so it no longer holds the old one back from
        // being dropped.
        if (old != name)
            dropFitnessCardKind(db, old);
        return CardKindVerdict::Saved;
    });
}

QList<QVariantMap> cardKinds(db::Db& db) {
    return db.select(
        QStringLiteral("SELECT bh, cardname, sfkind, execnum, zk, monthnum, je, "
                       "cardcode, begindate, enddate FROM cardsportsetup ORDER BY bh"));
}

bool deleteCardKind(db::Db& db, const QString& bh) {
    return db::unitOfWork(db, [&] {
        // The name is read first because it is lost with the row, and dropFitnessCardKind needs it
        // afterwards.
        const QVariant name = db.scalar(
            QStringLiteral("SELECT cardname FROM cardsportsetup WHERE bh = :b"), {{"b", bh}});
        if (db.execAffected(QStringLiteral("DELETE FROM cardsportsetup WHERE bh = :b"),
                            {{"b", bh}}) != 1)
            return false;
        // If cards of this kind were issued, the setup row is gone but its tbl_card row and
        // commission stay.
        dropFitnessCardKind(db, name.toString().trimmed());
        return true;
    });
}

QList<QVariantMap> fitnessCards(db::Db& db, const FitnessCardQuery& q) {
    QString sql = QStringLiteral(
        "SELECT memno, memname, memcode, cardid, cardname, cardmoney, surmoney, grantdate, "
        "voldate, cardyj, sellmoney, sellnameno, sellname, operno, opername, ynvolid FROM "
        "tbl_cardgrant WHERE cardkind = :k");
    db::Params p{{"k", QStringLiteral("健身")}};
    // The member number outranks the code: when both are given the code is ignored. The number
    // must match exactly, the code only by its beginning.
    if (!q.memno.trimmed().isEmpty()) {
        addEqualConditions(sql, p, {{"memno", q.memno}});
    } else if (!q.memcode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND memcode LIKE :mc") + db::kLikeEscape;
        p.insert("mc", db::likePrefix(q.memcode.trimmed()));
    }
    // These conditions narrow the result in either case, and blank ones are left out.
    addEqualConditions(sql, p,
                       {{"cardname", q.cardname}, {"cardid", q.cardid}, {"sellname", q.sellname}});
    return db.select(sql + QStringLiteral(" ORDER BY cardid"), p);
}

QList<QVariantMap> membersByCode(db::Db& db, const QString& memcode) {
    const QString code = memcode.trimmed();
    // A blank code returns nothing without a query, so an empty field does not bring up the whole
    // member table.
    if (code.isEmpty())
        return {};
    return db.select(
        QStringLiteral("SELECT memno, memcode, memname FROM tbl_member WHERE memcode LIKE :c") +
            db::kLikeEscape + QStringLiteral(" ORDER BY memcode, memno"),
        {{"c", db::likePrefix(code)}});
}

QList<QVariantMap> activeSellers(db::Db& db, const QString& email) {
    const QString code = email.trimmed();
    // Blank text finds nobody, as in membersByCode.
    if (code.isEmpty())
        return {};
    // The typed text is matched against the beginning of the email column, not of empid. Someone
    // with a null empname is left out too, since comparing null with <> is not true in SQL.
    return db.select(QStringLiteral("SELECT empid, empname, email FROM tbl_employee WHERE zt = "
                                    ":z AND email LIKE :c") +
                         db::kLikeEscape +
                         QStringLiteral(" AND empname <> :a ORDER BY email, empid"),
                     {{"z", QStringLiteral("在职")},
                      {"c", db::likePrefix(code)},
                      {"a", QStringLiteral("管理员")}});
}

QString cardDeleteMessage(CardDelete v) {
    switch (v) {
    case CardDelete::HasBalance:
        return QStringLiteral("此卡尚有余额,不能删除!");
    case CardDelete::HasBills:
        return QStringLiteral("此卡已有消费记录,不能删除!");
    case CardDelete::HasSale:
        return QStringLiteral("此卡已有售卡记录,不能删除!");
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
        // The row is read with the dialect's locking clause, so that where it locks, the balance
        // checked next cannot change before the delete.
        const QList<QVariantMap> card =
            db.select(QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c") +
                          db.dialect().forUpdate(),
                      p);
        if (card.isEmpty())
            return CardDelete::Gone;
        // A negative balance blocks the delete just as a positive one does.
        if (!Money::fromVariant(card.first().value("surmoney")).isZero())
            return CardDelete::HasBalance;
        // Lines other than the card's own sale are looked for first, so a card with both kinds
        // reports HasBills. COALESCE makes a null prokind count as such a line; a bare <> would
        // pass over it.
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE cardid = :c AND "
                                     "COALESCE(prokind, '') <> :sale"),
                      {{"c", cardid}, {"sale", QStringLiteral("售卡")}}))
            return CardDelete::HasBills;
        // Lines of other kinds were ruled out just above, so whatever is found now is the sale of
        // the card.
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE cardid = :c"), p))
            return CardDelete::HasSale;
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_fillcard WHERE cardid = :c"), p))
            return CardDelete::HasRecharges;
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_backcard WHERE cardid = :c"), p))
            return CardDelete::HasRefund;
        // Deleted is reported only when exactly one row went.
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
        // An empty oldSp means a new tag. If the old tag has vanished meanwhile, the update
        // changes nothing and the tag is inserted instead. The old name is bound separately from
        // the new one, so a tag can be renamed and given its zt in one step.
        if (oldSp.isEmpty() || db.update(QStringLiteral("tbl_sp"), {{"sp", sp}, {"zt", zt}},
                                         QStringLiteral("sp = :o"), {{"o", oldSp}}) == 0)
            db.insert(QStringLiteral("tbl_sp"), {{"sp", sp}, {"zt", zt}});
    });
}

} // namespace frontdesk::club
