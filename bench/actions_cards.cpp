// Benchmark cases of the card services: recharge save and delete, refund, reissue, transfer and
// their queries.
#include <QSqlQuery>

#include <memory>

#include "bench/actions.h"
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/cards/card_queries.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"

namespace bench {
namespace {

// The bare form of a write: the statements in one transaction, every row of
// every statement read.
int bareWrite(db::Db& db, const QList<std::pair<QString, db::Params>>& statements) {
    db::Transaction t(db);
    int rows = 0;
    for (const auto& [sql, params] : statements) {
        QSqlQuery q = db.exec(sql, params);
        if (!q.isSelect())
            rows += q.numRowsAffected();
        while (q.next())
            ++rows;
    }
    t.commit();
    return rows;
}

QString textOf(db::Db& db, const QString& sql, const db::Params& p = {}) {
    const QVariant v = db.scalar(sql, p);
    return v.isValid() ? v.toString().trimmed() : QString();
}

// The state the card cases share between their runs: the probe's card, the
// card with the most bill lines, and running numbers of their own
// ("Bczbench…"), removed at the end.
struct CardBench {
    db::Db& db;
    Probe probe;
    cards::CardCheck check;     // the probe's card, checked once (its hash is not timed)
    cards::CardCheck busyCheck; // the card with the most lines
    QString busyFrom, busyTo;
    int next = 0;
    QString runRecharge, bareRecharge;
    QVariant balance; // the probe card's balance before the first case

    // The bare read of the card under its lock, as every write reads it.
    std::pair<QString, db::Params> lockCard() const {
        return {QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :id") +
                    db.dialect().forUpdate(),
                {{"id", probe.cardid}}};
    }

    QString number() { return QStringLiteral("Bczbench%1").arg(++next); }

    cards::RechargeRequest rechargeRequest() {
        cards::RechargeRequest r;
        r.check = check;
        r.lsid = number();
        r.memno = check.card.value("memno").toString();
        r.memname = check.card.value("memname").toString();
        r.memcode = check.card.value("memcode").toString();
        r.cardid = probe.cardid;
        r.password = QStringLiteral("x");
        r.cardname = check.card.value("cardname").toString();
        // Within every kind's bounds of the generated data.
        r.getmoney = r.fillmoney = QStringLiteral("500");
        r.mrsname = QStringLiteral("bench");
        r.operno = r.opername = QStringLiteral("bench");
        r.filldate = QDate(2026, 11, 30);
        return r;
    }
    // Two recharges to delete: one for the action, one for its bare form.
    void prepareDeletes() {
        for (QString* n : {&runRecharge, &bareRecharge}) {
            cards::RechargeRequest r = rechargeRequest();
            *n = r.lsid;
            cards::saveRecharge(db, r);
        }
    }
    void cleanUp() {
        db::unitOfWork(db, [&] {
            db.exec(QStringLiteral("DELETE FROM tbl_fillcard WHERE lsid LIKE 'Bczbench%'"));
            db.exec(QStringLiteral("DELETE FROM tbl_backcard WHERE operno = 'bench'"));
            db.exec(QStringLiteral("DELETE FROM tbl_cardtransfer WHERE operno = 'bench'"));
            db.exec(QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = '是', surmoney = :b "
                                   "WHERE cardid = :c"),
                    {{"c", probe.cardid}, {"b", balance}});
        });
    }
};

} // namespace

QList<Action> cardsActions(db::Db& db, const Probe& p, const QString&) {
    QList<Action> list;
    auto b = std::make_shared<CardBench>(CardBench{db, p, {}, {}, {}, {}, 0, {}, {}, {}});
    auto setUp = [b] {
        if (!b->balance.isValid())
            b->balance =
                b->db.scalar(QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c"),
                             {{"c", b->probe.cardid}});
        // The card check as the windows make it: once, untimed.
        b->check = cards::checkCard(b->db, cards::CardUse::Refund,
                                    {b->probe.cardid, QString(), QString(), QDateTime()});
        // Without the password the check is refused; the services run on
        // the row it found, as after an accepted check.
        b->check.verdict = cards::Verdict::Accepted;
    };
    const QDateTime now(QDate(2026, 11, 30), QTime(12, 0));

    // The card check apart from its password hash: the card read by its
    // number (the password change's check, which compares no password).
    list.append({"card check (without the hash)",
                 [&db, p, now] {
                     return cards::checkCard(db, cards::CardUse::PasswordChange,
                                             {p.cardid, QString(), QString(), now})
                         .accepted();
                 },
                 [&db, p] {
                     return bareWrite(db, {{QStringLiteral("SELECT * FROM tbl_cardgrant WHERE "
                                                           "cardid = :id"),
                                            {{"id", p.cardid}}}});
                 },
                 {},
                 {},
                 {}});

    // Recharge save: the checks again on the locked row, the bounds, the
    // checked balance update, the row with its commission.
    list.append(
        {"recharge save",
         [b] {
             return cards::saveRecharge(b->db, b->rechargeRequest()).verdict ==
                    cards::RechargeVerdict::Saved;
         },
         [b] {
             const QString n = b->number();
             return bareWrite(
                 b->db,
                 {b->lockCard(),
                  {QStringLiteral("SELECT limup, limdown FROM tbl_card WHERE cardname = :n"),
                   {{"n", b->check.card.value("cardname")}}},
                  {QStringLiteral("UPDATE tbl_cardgrant SET surmoney = surmoney + 500 WHERE "
                                  "cardid = :id"),
                   {{"id", b->probe.cardid}}},
                  {QStringLiteral("SELECT tnum, flag FROM tbl_brand WHERE cardname = :n AND "
                                  "prokind = '是' ORDER BY id LIMIT 1"),
                   {{"n", b->check.card.value("cardname")}}},
                  {QStringLiteral("INSERT INTO tbl_fillcard (lsid, cardid, getmoney, fillmoney, "
                                  "filldate) VALUES (:l, :id, 500, 500, '2026-11-30')"),
                   {{"l", n}, {"id", b->probe.cardid}}}});
         },
         setUp,
         {},
         [b] { b->cleanUp(); }});

    // Recharge delete: the balance lowered by a checked update, the row gone.
    list.append({"recharge delete",
                 [b] {
                     return cards::deleteRecharge(b->db, b->runRecharge).verdict ==
                            cards::DeleteRechargeVerdict::Deleted;
                 },
                 [b] {
                     return bareWrite(
                         b->db,
                         {{QStringLiteral("UPDATE tbl_cardgrant SET surmoney = surmoney - 500 "
                                          "WHERE cardid = :id AND surmoney >= 500"),
                           {{"id", b->probe.cardid}}},
                          {QStringLiteral("DELETE FROM tbl_fillcard WHERE lsid = :l"),
                           {{"l", b->bareRecharge}}}});
                 },
                 [b, setUp] {
                     setUp();
                     b->prepareDeletes();
                 },
                 [b] { b->prepareDeletes(); }, [b] { b->cleanUp(); }});

    // Refund: the card copied and stopped; between runs it is enabled again
    // and its refund row removed (untimed).
    auto restore = [b] {
        db::unitOfWork(b->db, [&] {
            b->db.exec(QStringLiteral("DELETE FROM tbl_backcard WHERE operno = 'bench'"));
            b->db.exec(QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = '是' WHERE cardid = :c"),
                       {{"c", b->probe.cardid}});
        });
    };
    list.append(
        {"refund",
         [b] {
             return cards::refundCard(b->db, b->check, QStringLiteral("bench"),
                                      QStringLiteral("bench"), QDate(2026, 11, 30))
                        .verdict == cards::RefundVerdict::Refunded;
         },
         [b] {
             // The card is not stopped here, so that the next run finds it
             // valid; the update costs the same.
             return bareWrite(
                 b->db,
                 {b->lockCard(),
                  {QStringLiteral("INSERT INTO tbl_backcard (memno, cardid, surmoney, backdate, "
                                  "operno) SELECT memno, cardid, surmoney, '2026-11-30', 'bench' "
                                  "FROM tbl_cardgrant WHERE cardid = :id"),
                   {{"id", b->probe.cardid}}},
                  {QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = ynvolid WHERE cardid = :id"),
                   {{"id", b->probe.cardid}}}});
         },
         setUp, restore, [b] { b->cleanUp(); }});

    // Reissue of the card with the most bill lines: the action moves it to a
    // new number, the bare form moves it back with the same statements.
    list.append(
        {"reissue of the busiest card",
         [b] {
             return cards::reissueCard(b->db, b->busyCheck, b->busyTo).verdict ==
                    cards::ReissueVerdict::Reissued;
         },
         [b] {
             QList<std::pair<QString, db::Params>> st{
                 {QStringLiteral("UPDATE tbl_cardgrant SET cardid = :from WHERE cardid = :to"),
                  {{"from", b->busyFrom}, {"to", b->busyTo}}}};
             for (const cards::CardNumberColumn& c : cards::cardNumberColumns())
                 st.append({QStringLiteral("UPDATE %1 SET %2 = :from WHERE %2 = :to%3")
                                .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                                     *c.condition
                                         ? QStringLiteral(" AND ") + QString::fromUtf8(c.condition)
                                         : QString()),
                            {{"from", b->busyFrom}, {"to", b->busyTo}}});
             return bareWrite(b->db, st);
         },
         [b] {
             b->busyFrom = textOf(
                 b->db, QStringLiteral("SELECT cardid FROM tbl_salevoumx WHERE cardid <> '无' "
                                       "GROUP BY cardid ORDER BY COUNT(*) DESC, cardid LIMIT 1"));
             b->busyTo = QStringLiteral("R") + b->busyFrom.mid(1);
             b->busyCheck = cards::checkCard(b->db, cards::CardUse::Refund,
                                             {b->busyFrom, QString(), QString(), QDateTime()});
             b->busyCheck.verdict = cards::Verdict::Accepted;
         },
         {},
         {}});

    // Transfer: kind, holder and balance by a checked update and the record
    // row; the card goes back and forth between two kinds.
    // The request of the next run, made untimed as the window makes it when
    // the card is picked.
    auto kinds = std::make_shared<QStringList>();
    auto next = std::make_shared<cards::TransferRequest>();
    auto pick = [b, kinds, next, now] {
        const QList<QVariantMap> card =
            b->db.select(QStringLiteral("SELECT memno, memcode, memname, cardname, surmoney "
                                        "FROM tbl_cardgrant WHERE cardid = :c"),
                         {{"c", b->probe.cardid}});
        next->memcode = b->check.card.value("memcode").toString();
        next->cardid = b->probe.cardid;
        const QString kind = card.value(0).value("cardname").toString().trimmed();
        next->shownHolder = {card.value(0).value("memno").toString(),
                             card.value(0).value("memcode").toString(),
                             card.value(0).value("memname").toString()};
        next->shownCardname = kind;
        next->newCardname = kinds->value(kind == kinds->value(0) ? 1 : 0);
        next->pickedBalance = Money::fromVariant(card.value(0).value("surmoney"));
        next->balanceText = next->pickedBalance.toString(4);
        next->operno = next->opername = QStringLiteral("bench");
        next->now = now;
    };
    list.append(
        {"card transfer",
         [b, next] {
             return cards::transferCard(b->db, *next) == cards::TransferVerdict::Transferred;
         },
         [b, next] {
             return bareWrite(
                 b->db,
                 {b->lockCard(),
                  {QStringLiteral("SELECT 1 FROM tbl_card WHERE cardname = :n"),
                   {{"n", next->newCardname}}},
                  {QStringLiteral("UPDATE tbl_cardgrant SET cardname = cardname WHERE cardid = :id "
                                  "AND surmoney = surmoney"),
                   {{"id", b->probe.cardid}}},
                  {QStringLiteral("INSERT INTO tbl_cardtransfer (cardid, operno, transtime) "
                                  "VALUES (:id, 'bench', '2026-11-30 12:00:00')"),
                   {{"id", b->probe.cardid}}}});
         },
         [b, kinds, setUp, pick] {
             setUp();
             for (const QVariantMap& r : b->db.select(
                      QStringLiteral("SELECT cardname FROM tbl_card ORDER BY cardname LIMIT 2")))
                 *kinds << r.value("cardname").toString().trimmed();
             pick();
         },
         pick, [b] { b->cleanUp(); }});

    // The one-month recharge and refund queries of the query dialogs.
    cards::CardListQuery month;
    month.from = QDate::fromString(p.monthFrom, "yyyy-MM-dd");
    month.to = QDate::fromString(p.monthTo, "yyyy-MM-dd");
    // The recharge window's set reads a batch at a time, as the data module's does.
    auto fill = std::make_shared<db::DataSet>(db, QStringLiteral("ADOQ_fillcard"));
    fill->setBatches(200, QStringLiteral("lsid"));
    // The recharge window opens on every recharge of ten years.
    list.append(
        {"recharge list: every recharge (recharge window)",
         [fill] {
             cards::loadRecharges(fill.get());
             return fill->rowCount();
         },
         [&db] { return bareRows(db, QStringLiteral("SELECT * FROM tbl_fillcard ORDER BY lsid")); },
         {},
         {},
         {}});
    list.append({"recharge query (one month)",
                 [fill, month] {
                     cards::loadRechargeQuery(fill.get(), month);
                     return fill->rowCount();
                 },
                 [&db, p] {
                     return bareWrite(db, {{QStringLiteral("SELECT * FROM tbl_fillcard WHERE "
                                                           "filldate >= :a AND filldate <= :b "
                                                           "ORDER BY lsid"),
                                            {{"a", p.monthFrom}, {"b", p.monthTo}}}});
                 },
                 {},
                 {},
                 {}});
    // Refunds are fewer: the month of the latest one.
    auto back = std::make_shared<db::DataSet>(db, QStringLiteral("ADOQ_backcard"));
    // In batches as the refund window reads them (its key after the list's own order).
    back->setBatches(200, QStringLiteral("id"));
    list.append({"refund list: every refund (refund window)",
                 [back] {
                     cards::loadRefunds(back.get());
                     return back->rowCount();
                 },
                 [&db] {
                     return bareRows(db, QStringLiteral("SELECT * FROM tbl_backcard ORDER BY "
                                                        "backdate, cardid"));
                 },
                 {},
                 {},
                 {}});
    auto refundMonth = std::make_shared<cards::CardListQuery>();
    list.append(
        {"refund query (one month)",
         [back, refundMonth] {
             cards::loadRefundQuery(back.get(), *refundMonth);
             return back->rowCount();
         },
         [&db, refundMonth] {
             return bareWrite(db, {{QStringLiteral("SELECT * FROM tbl_backcard WHERE "
                                                   "backdate >= :a AND backdate <= :b "
                                                   "ORDER BY backdate, cardid"),
                                    {{"a", refundMonth->from.toString("yyyy-MM-dd")},
                                     {"b", refundMonth->to.toString("yyyy-MM-dd")}}}});
         },
         [&db, refundMonth] {
             const QDate last = QDate::fromString(
                 textOf(db, QStringLiteral("SELECT MAX(backdate) FROM tbl_backcard")).left(10),
                 "yyyy-MM-dd");
             refundMonth->from =
                 last.isValid() ? QDate(last.year(), last.month(), 1) : QDate(2026, 11, 1);
             refundMonth->to = refundMonth->from.addMonths(1).addDays(-1);
         },
         {},
         {}});
    return list;
}

} // namespace bench
