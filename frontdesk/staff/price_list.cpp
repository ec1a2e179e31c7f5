// The card price list: its six commission settings and the generator of its rows.
#include "frontdesk/staff/price_list.h"

#include <QSet>

#include "common/db/unit_of_work.h"
#include "common/base/numbers.h"

namespace staff {

namespace {

// Fills tbl_cardsergood by pairing the valid cards with the services and then with the goods, and
// also lists, queries and clears it. generatePriceList checks the six settings, loads the pairs
// already stored and runs each half through writePart, where addRow inserts a row or counts it as
// existing or refused. Stored pairs are left as they are, so a changed price or setting reaches
// them only after clearPriceList. The halves are separate units of work: a stop at the goods
// leaves the services written.
const QString kBeauty = QStringLiteral("美容");
const QString kHair = QStringLiteral("美发");

// Missing and unreadable factors both give nullopt, so the price becomes NULL rather than a
// misleading 0.
std::optional<double> factor(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QVariant moneyOrNull(const std::optional<Money>& m) {
    return m ? m->toVariant() : QVariant();
}

struct Card {
    QString name;
    std::optional<double> mrzk, discount;
};

// The kinds in use, and "无", the kind of a bill without a card: it is kept
// stopped so that no card of it is sold, but its items need prices too.
QList<Card> validCards(db::Db& db) {
    QList<Card> out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT cardname, mrzk, discount FROM tbl_card WHERE ynvolid = "
                                  ":yes OR cardname = :none ORDER BY cardname"),
                   {{"yes", QStringLiteral("是")}, {"none", QStringLiteral("无")}}))
        out.append({r.value("cardname").toString().trimmed(), factor(r.value("mrzk")),
                    factor(r.value("discount"))});
    return out;
}

QString pairKey(const QString& card, const QString& id) {
    // The separator keeps pairs apart that would otherwise run together: card "A" with id "11" and
    // card "A1" with id "1" would both read "A11".
    return card + QChar(0x1f) + id;
}

// Writes one row unless its pair is there already; a refusal of the row is
// recorded and undone alone, so the rows before and after it stay. A busy
// database, a deadlock or a lost connection is no refusal of the row: it
// ends the whole unit (which then runs again or fails whole).
void addRow(db::Db& db, QSet<QString>& have, const QVariantMap& row, PriceListResult& res) {
    const QString card = row.value("cardname").toString();
    const QString id = row.value("id").toString();
    const QString key = pairKey(card, id);
    if (have.contains(key)) {
        ++res.existing;
        return;
    }
    db.savepoint(QStringLiteral("price_row"));
    try {
        db.insert(QStringLiteral("tbl_cardsergood"), row);
        db.releaseSavepoint(QStringLiteral("price_row"));
        // Noted only after the insert went through, so a refused pair is not taken for a stored
        // one, while a second row with the same pair in this run counts as existing.
        have.insert(key);
        ++res.added;
    } catch (const db::DbError& e) {
        if (e.retryable() || e.kind() == db::DbError::Kind::ConnectionLost)
            throw;
        // Rolling back to a savepoint undoes the row but leaves the savepoint standing; the
        // release then removes it, so the next row can set the name afresh.
        db.rollbackToSavepoint(QStringLiteral("price_row"));
        db.releaseSavepoint(QStringLiteral("price_row"));
        res.refused.append({card, id, row.value("nname").toString(), e.message()});
    }
}

// Runs one part (the services or the goods) as one unit of work. A unit that
// runs again starts from the counts and the pairs it started with.
void writePart(db::Db& db, QSet<QString>& have, PriceListResult& res,
               const std::function<void()>& write) {
    const QSet<QString> haveBefore = have;
    const PriceListResult resBefore = res;
    db::unitOfWork(db, [&] {
        // Without this reset a second run would find the pairs of its rolled-back first run in
        // have, skip them as existing and never write them.
        have = haveBefore;
        res = resBefore;
        write();
    });
}

} // namespace

// A setting is an amount or a rate, written as a plain decimal either way.
bool settingValid(const QString& setting) {
    bool ok = false;
    const Money v = Money::fromString(setting, &ok);
    return ok && v >= Money();
}

// From 1 upwards a setting is a fixed amount, below 1 a rate on the discounted price. "20" gives
// 20 whatever the price; "0.1" at a list price of 200 and a discount of 0.8 gives 200 * 0.08 = 16.
// So "1" means an amount of 1, not the whole price.
std::optional<Money> commission(const QString& setting, Money listPrice,
                                std::optional<double> discount) {
    bool ok = false;
    const Money amount = Money::fromString(setting, &ok);
    if (!ok)
        return std::nullopt;
    const double s = text::strToFloat(setting, &ok);
    if (s >= 1)
        return amount;
    // Only a rate needs the discount, so a card without one still gets its fixed amounts.
    if (!discount)
        return std::nullopt;
    return listPrice.times(s * *discount);
}

PriceListResult generatePriceList(db::Db& db, const CommissionSettings& st,
                                  const std::function<void(int)>& progress) {
    auto bar = [&](int v) {
        if (progress)
            progress(v);
    };
    PriceListResult res;
    // All six are checked for blanks before the first is checked as a number, so EmptySetting
    // takes precedence. Both loops come before any database access; a bad setting leaves the table
    // untouched.
    for (const QString* s : {&st.mrfw, &st.mrsg, &st.mfdg, &st.mfxg, &st.mrhp, &st.mfhp})
        if (s->trimmed().isEmpty()) {
            res.stop = PriceListStop::EmptySetting;
            return res;
        }
    for (const QString* s : {&st.mrfw, &st.mrsg, &st.mfdg, &st.mfxg, &st.mrhp, &st.mfhp})
        if (!settingValid(*s)) {
            res.stop = PriceListStop::BadSetting;
            return res;
        }

    // Card names and ids are trimmed here just as in the rows built below; otherwise a stored
    // value with trailing blanks would not be recognised and its pair would be tried again.
    QSet<QString> have;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT cardname, id FROM tbl_cardsergood")))
        have.insert(
            pairKey(r.value("cardname").toString().trimmed(), r.value("id").toString().trimmed()));

    // Services.
    QList<Card> cards = validCards(db);
    if (cards.isEmpty()) {
        bar(0);
        res.stop = PriceListStop::NoCards;
        return res;
    }
    bar(30);
    const QList<QVariantMap> services = db.select(QStringLiteral(
        "SELECT serverid, servername, servercode, servermoney, servershow FROM tbl_servername "
        "ORDER BY serverid"));
    bar(50);
    if (services.isEmpty()) {
        bar(0);
        res.stop = PriceListStop::NoServices;
        return res;
    }
    writePart(db, have, res, [&] {
        for (const QVariantMap& s : services) {
            const Money list = Money::fromVariant(s.value("servermoney"));
            const QString line = s.value("servershow").toString().trimmed();
            // The service line picks the settings: 美容 takes mrfw and mrsg, 美发 takes mfdg and mfxg.
            // For another line both pointers stay null, and the row is still written, with NULL
            // commissions.
            const QString* first = line == kBeauty ? &st.mrfw : line == kHair ? &st.mfdg : nullptr;
            const QString* second = line == kBeauty ? &st.mrsg : line == kHair ? &st.mfxg : nullptr;
            for (const Card& c : cards) {
                QVariantMap row;
                row.insert("cardname", c.name);
                row.insert("id", s.value("serverid").toString().trimmed());
                row.insert("nname", s.value("servername").toString().trimmed());
                row.insert("ccode", s.value("servercode").toString().trimmed());
                // A list price of 200 with mrzk 0.85 gives 170. If either is missing the price is
                // NULL, yet a fixed commission can still be filled in.
                row.insert("price", c.mrzk && !s.value("servermoney").isNull()
                                        ? list.times(*c.mrzk).toVariant()
                                        : QVariant());
                row.insert("kind", QString(line + QStringLiteral("服务")));
                row.insert("mrstc",
                           first ? moneyOrNull(commission(*first, list, c.mrzk)) : QVariant());
                row.insert("zltc",
                           second ? moneyOrNull(commission(*second, list, c.mrzk)) : QVariant());
                addRow(db, have, row, res);
            }
            bar(80);
        }
    });
    bar(100);
    bar(0);
    bar(10);

    // Goods.
    cards = validCards(db);
    // The cards are read again because the services were a unit of their own and the kinds may
    // have changed since. A stop from here on returns the counts of the services along with its
    // reason.
    if (cards.isEmpty()) {
        bar(0);
        res.stop = PriceListStop::NoCards;
        return res;
    }
    bar(30);
    const QList<QVariantMap> goods = db.select(QStringLiteral(
        "SELECT goods_id, goods_name, goods_code, goods_sale, goods_kind FROM tbl_goods "
        "ORDER BY goods_id"));
    if (goods.isEmpty()) {
        bar(0);
        res.stop = PriceListStop::NoGoods;
        return res;
    }
    bar(50);
    writePart(db, have, res, [&] {
        for (const QVariantMap& g : goods) {
            const Money list = Money::fromVariant(g.value("goods_sale"));
            const QString kind = g.value("goods_kind").toString().trimmed();
            // Goods have one setting per line, mrhp or mfhp, and are priced by the card's
            // discount, where services use mrzk.
            const QString* first = kind == kBeauty ? &st.mrhp : kind == kHair ? &st.mfhp : nullptr;
            for (const Card& c : cards) {
                QVariantMap row;
                row.insert("cardname", c.name);
                row.insert("id", g.value("goods_id").toString().trimmed());
                row.insert("nname", g.value("goods_name").toString().trimmed());
                row.insert("ccode", g.value("goods_code").toString().trimmed());
                row.insert("price", c.discount && !g.value("goods_sale").isNull()
                                        ? list.times(*c.discount).toVariant()
                                        : QVariant());
                row.insert("kind", QString(kind + QStringLiteral("货品")));
                row.insert("mrstc",
                           first ? moneyOrNull(commission(*first, list, c.discount)) : QVariant());
                // Written as 0 for goods, unlike the NULL that a service without a matching
                // setting gets.
                row.insert("zltc", Money().toVariant());
                addRow(db, have, row, res);
            }
            bar(80);
        }
    });
    bar(100);
    bar(0);
    return res;
}

} // namespace staff

#include "frontdesk/staff/staff_query.h"

namespace staff {

void loadPriceList(db::DataSet* ds) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_cardsergood ORDER BY cardname, kind, id"));
}

void loadPriceListQuery(db::DataSet* ds, const PriceListQuery& q) {
    Conditions c;
    c.equals(QStringLiteral("cardname"), q.cardname.trimmed());
    c.equals(QStringLiteral("kind"), q.kind.trimmed());
    c.equals(QStringLiteral("id"), q.id.trimmed());
    c.equals(QStringLiteral("nname"), q.nname.trimmed());
    // The code matches by its beginning, the four fields above by equality. The order is that of
    // loadPriceList, so a query does not rearrange the rows.
    c.startsWith(QStringLiteral("ccode"), q.ccode.trimmed());
    ds->reopen("SELECT * FROM tbl_cardsergood" + c.where() + " ORDER BY cardname, kind, id",
               c.params());
}

void clearPriceList(db::Db& db) {
    // Removes the rows of services and goods alike; the next generatePriceList then finds no
    // stored pairs and prices them all anew.
    db.exec(QStringLiteral("DELETE FROM tbl_cardsergood"));
}

} // namespace staff
