// The main actions of the programs as benchmark cases.
#include "bench/actions.h"

#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "bench/generator.h"
#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/platform/program_dir.h"
#include "db/stock_balance.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/cards/card_rules.h"

namespace bench {

int scrolledRows(db::DataSet& ds, const QString& sql, const db::Params& params) {
    ds.reopen(sql, params);
    while (ds.canFetchMore())
        ds.fetchMore();
    return ds.rowCount();
}

// The bare statement: prepared, bound, run and every value of every row
// read, with nothing of the program around it.
int bareRows(db::Db& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q(db.qdb());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw db::DbError(q.lastError().text(), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        throw db::DbError(q.lastError().text(), sql);
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

namespace {

// A data set of the program, kept across runs as a window keeps its own.
std::shared_ptr<db::DataSet> dataSet(db::Db& db, const QString& name) {
    return std::make_shared<db::DataSet>(db, name);
}

QString text(db::Db& db, const QString& sql) {
    QVariant v = db.scalar(sql);
    return v.isValid() ? v.toString().trimmed() : QString();
}

const QString kStoreByCodeBare = QStringLiteral(
    "SELECT * FROM store WHERE store_num > 0 AND store_code LIKE ? ORDER BY store_code");
const QString kCardSql = QStringLiteral("SELECT memno, memname, memcode, cardid, cardname, "
                                        "password, limdown, ROUND(surmoney, 1) AS surmoney, "
                                        "serverid, servername, grantdate, voldate, cardyj, "
                                        "sellmoney, cardmoney, sellname, sellnameno, operno, "
                                        "opername, ynvolid FROM tbl_cardgrant WHERE grantdate >= "
                                        "%1 AND grantdate <= %2 ORDER BY cardid");

// The front desk's start objects, made once for the cases that need a
// started program and freed after them.
struct Frontdesk {
    QString dir;
    void start() {
        platform::setProgramDir(dir);
        frontdesk::createStartObjects();
        frontdesk::createSecondLogin();
    }
    void stop() { frontdesk::destroyStartObjects(); }
};

// Logs the administrator in through the login window.
bool loginAdmin() {
    frm_xtdl->edt_yhm->setText(QString::fromLatin1(kAdminId));
    frm_xtdl->edt_mm->setText(QString::fromLatin1(kAdminPassword));
    frm_xtdl->aa->click();
    return frm_xtdl->loggedIn();
}

// Runs statements in one transaction, each prepared, bound and its rows
// read, as the bare form of an action that writes.
int bareTransaction(db::Db& db, const QList<std::pair<QString, QVariantList>>& statements) {
    QSqlDatabase c = db.qdb();
    if (!c.transaction())
        throw db::DbError(c.lastError().text());
    int rows = 0;
    try {
        for (const auto& [sql, params] : statements)
            rows += bareRows(db, sql, params);
    } catch (...) {
        c.rollback();
        throw;
    }
    if (!c.commit())
        throw db::DbError(c.lastError().text());
    return rows;
}

// Bills of the benchmark: numbers of their own ("Bkdbench…", "Blsbench…"),
// written by the programs' rule functions and removed at the end.
class BillBench {
public:
    BillBench(db::Db& db, const Probe& p) : db_(db), probe_(p) {}

    void prepareGoods() {
        const QList<QVariantMap> r =
            db_.select("SELECT * FROM store WHERE store_id = :g AND store_num > 0 LIMIT 1",
                       {{"g", probe_.goodsId}});
        if (r.isEmpty())
            throw db::DbError(QStringLiteral("no stock of ") + probe_.goodsId);
        stock_ = r.first();
        loadCard();
    }
    bool commitGoodsLine() {
        return billing::commitLine(db_, goodsLine(saleid(0), nextLsid())) ==
               billing::CommitVerdict::Committed;
    }
    int bareCommit() {
        const QString lsid = nextLsid();
        const QString kd = saleid(0);
        bareTransaction(
            db_,
            {{"INSERT INTO new_goods (voucher_kind, warehouse, voucher_id, goods_id, goods_code, "
              "goods_name, goods_num, goods_price, goods_sale, goods_date, goods_yxdate) VALUES "
              "('24', ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
              {stock_.value("store_warehouse"), lsid, probe_.goodsId, stock_.value("store_code"),
               stock_.value("store_name"), stock_.value("store_price"), stock_.value("store_sale"),
               stock_.value("store_date"), stock_.value("store_yxdate")}},
             {"INSERT INTO tbl_salevoumx (saleid, lsid, lcid, prokind, proid, proname, salemoney, "
              "salenum, cardname, cardid, kwdiscount, ynsub, ynsave) VALUES (?, ?, '无', '货品', "
              "?, ?, ?, 1, ?, ?, 1, '是', '否')",
              {kd, lsid, probe_.goodsId, stock_.value("store_name"), stock_.value("store_sale"),
               cardname_, probe_.cardid}},
             {"INSERT INTO tbl_saleemployee (lsid, mrstc, mrsflag, zltc, zlflag) VALUES (?, 0, "
              "'金额', 0, '金额')",
              {lsid}}});
        return 1; // the line written
    }

    void prepareSave() {
        prepareGoods();
        billFor(nextBill_); // the first bill the action saves
    }
    bool saveNext() {
        billing::SaveRequest r;
        r.saleid = saleid(nextBill_);
        r.lsids = lsids_.value(nextBill_);
        r.memname = memname_;
        r.billmemno = memno_;
        r.cardid = probe_.cardid;
        r.kindword = QStringLiteral("美容");
        r.received = Money();
        r.operno = QString::fromLatin1(kAdminId);
        r.opername = QStringLiteral("管理员");
        r.today = platform::clock().today();
        return billing::saveBill(db_, r).verdict == billing::SaveVerdict::Saved;
    }
    // Untimed: the next bill of the action and of the bare form, and the
    // card topped up so it never runs short.
    void afterSave() {
        db_.exec("UPDATE tbl_cardgrant SET surmoney = 100000 WHERE cardid = :c",
                 {{"c", probe_.cardid}});
        bareBill_ = ++nextBill_;
        billFor(bareBill_);
        billFor(++nextBill_);
    }
    int bareSave() {
        const QString kd = saleid(bareBill_);
        const QString ls = lsids_.value(bareBill_).value(0);
        const QVariant worth = Money::fromVariant(stock_.value("store_sale")).toVariant();
        return bareTransaction(
            db_, {{"SELECT * FROM tbl_salevoumx WHERE saleid = ? AND ynsave = '否' AND lsid IN (?) "
                   "ORDER BY lsid",
                   {kd, ls}},
                  {"SELECT surmoney FROM tbl_cardgrant WHERE cardid = ? AND ynvolid = '是'",
                   {probe_.cardid}},
                  {"UPDATE tbl_salevoumx SET ynsave = '是' WHERE saleid = ? AND ynsave = '否' AND "
                   "lsid IN (?)",
                   {kd, ls}},
                  {"SELECT memno, memcode FROM tbl_member WHERE memno = ?", {memno_}},
                  {"INSERT INTO tbl_salevou (saleid, memno, memname, saledate, ynprint, ynback, "
                   "ssje) VALUES (?, ?, ?, ?, '否', '否', 0)",
                   {kd, memno_, memname_, platform::clock().today().toString("yyyy-MM-dd")}},
                  {"UPDATE tbl_cardgrant SET surmoney = ROUND(surmoney - ?, 2) WHERE cardid = ? "
                   "AND ROUND(surmoney, 4) >= ROUND(?, 4)",
                   {worth, probe_.cardid, worth}},
                  {"SELECT * FROM tbl_salevoumx WHERE saleid = ? AND lsid IN (?) ORDER BY lsid",
                   {kd, ls}}});
    }

    void cleanUp() {
        db::Transaction tx(db_);
        db_.exec("DELETE FROM new_goods WHERE voucher_kind IN ('24', '26') AND voucher_id LIKE "
                 "'Blsbench%'");
        db_.exec("DELETE FROM tbl_saleemployee WHERE lsid LIKE 'Blsbench%'");
        db_.exec("DELETE FROM tbl_salevoumx WHERE lsid LIKE 'Blsbench%'");
        db_.exec("DELETE FROM tbl_salevou WHERE saleid LIKE 'Bkdbench%'");
        // The rows went without the stock writers (and the bare saves wrote
        // bill headers without them): the kept balance is counted again.
        stock::rebuild(db_);
        tx.commit();
    }

private:
    QString saleid(int n) const { return QStringLiteral("Bkdbench%1").arg(n); }
    QString nextLsid() { return QStringLiteral("Blsbench%1").arg(++lines_); }
    void loadCard() {
        const QList<QVariantMap> c =
            db_.select("SELECT g.memno, g.cardname, m.memname FROM tbl_cardgrant g LEFT JOIN "
                       "tbl_member m ON m.memno = g.memno WHERE g.cardid = :c",
                       {{"c", probe_.cardid}});
        if (c.isEmpty())
            throw db::DbError(QStringLiteral("no card ") + probe_.cardid);
        memno_ = c.first().value("memno").toString().trimmed();
        cardname_ = c.first().value("cardname").toString().trimmed();
        memname_ = c.first().value("memname").toString().trimmed();
    }
    billing::BillLine goodsLine(const QString& kd, const QString& lsid) const {
        billing::BillLine l;
        l.saleid = kd;
        l.lsid = lsid;
        l.prokind = QStringLiteral("货品");
        l.proid = probe_.goodsId;
        l.proname = stock_.value("store_name").toString();
        l.procode = stock_.value("store_code").toString();
        l.salemoney = Money::fromVariant(stock_.value("store_sale"));
        l.salenum = 1;
        l.cardname = cardname_;
        l.cardid = probe_.cardid;
        l.kwdiscount = 1;
        l.kw = QStringLiteral("1.00");
        l.ynsub = QStringLiteral("是");
        l.ynpoint = QStringLiteral("否");
        l.mrsno = QString::fromLatin1(kAdminId);
        l.mrsname = QStringLiteral("管理员");
        l.mrstc = QStringLiteral("0");
        l.zltc = QStringLiteral("0");
        l.stock = billing::stockPickOf(stock_);
        return l;
    }
    // One unsaved goods line on bill n, untimed; the save takes it by its number.
    void billFor(int n) {
        const QString lsid = nextLsid();
        billing::commitLine(db_, goodsLine(saleid(n), lsid));
        lsids_[n] << lsid;
    }

    db::Db& db_;
    Probe probe_;
    QVariantMap stock_;
    QString memno_, memname_, cardname_;
    int lines_ = 0, nextBill_ = 1, bareBill_ = 0;
    QHash<int, QStringList> lsids_; // the lines committed to each bill
};

} // namespace

QString iniFor(const db::ConnectionSettings& s) {
    QString body = "[connect]\r\n";
    if (s.engine == db::Engine::PostgreSQL)
        body += "Provider=PostgreSQL\r\nData Source=" + s.dataSource + "\r\nUser ID=" + s.user +
                "\r\npassword=" + s.password + "\r\nInitial Catalog=" + s.database + "\r\n";
    else
        body += "Provider=SQLite\r\nData Source=" + s.dataSource + "\r\n";
    return body + "COMID=B\r\n";
}

Probe findProbe(db::Db& db) {
    Probe p;
    // The member in the middle of the list, by number: the code a cashier
    // types is its first three letters.
    const QString memcode = text(db, "SELECT memcode FROM tbl_member ORDER BY memno LIMIT 1 OFFSET "
                                     "(SELECT COUNT(*) / 2 FROM tbl_member)");
    p.memcodePrefix = memcode.left(3);
    p.cardid = text(
        db, "SELECT cardid FROM tbl_cardgrant WHERE ynvolid = '是' ORDER BY grantdate DESC, cardid "
            "LIMIT 1");
    // A goods and a warehouse holding stock.
    p.goodsId =
        text(db, "SELECT store_id FROM store WHERE store_num > 0 ORDER BY store_id LIMIT 1");
    p.warehouse = text(
        db,
        "SELECT store_warehouse FROM store WHERE store_num > 0 ORDER BY store_warehouse LIMIT 1");
    p.goodsCodePrefix =
        db.scalar("SELECT goods_code FROM tbl_goods WHERE goods_id = :id", {{"id", p.goodsId}})
            .toString()
            .trimmed()
            .left(2);
    p.serviceCodePrefix =
        text(db, "SELECT servercode FROM tbl_servername ORDER BY servercode LIMIT 1").left(2);
    const QString last = text(db, "SELECT MAX(grantdate) FROM tbl_cardgrant");
    const QDate d = QDate::fromString(last.left(10), "yyyy-MM-dd");
    const QDate from = d.isValid() ? QDate(d.year(), d.month(), 1) : QDate(2026, 11, 1);
    p.monthFrom = from.toString("yyyy-MM-dd");
    p.monthTo = from.addMonths(1).addDays(-1).toString("yyyy-MM-dd");
    return p;
}

QList<Action> actions(db::Db& db, const Probe& p, const QString& programDir) {
    QList<Action> list;
    auto fd = std::make_shared<Frontdesk>();
    fd->dir = programDir;
    const db::ConnectionSettings settings = db.settings();

    // Start of the front desk to its login window: the main window, the data
    // module, both login windows (each reads the INI file and connects) and
    // the start-time windows. Bare: two connections opened.
    list.append({"start to login window",
                 [fd] {
                     fd->start();
                     return frm_xtdl ? 1 : 0;
                 },
                 [settings, programDir] {
                     for (int i = 0; i < 2; ++i) {
                         db::Db c(QStringLiteral("bench_bare_start"), settings, programDir);
                         if (!c.open())
                             throw db::DbError(c.lastOpenError());
                         c.close();
                     }
                     return 1;
                 },
                 {},
                 [fd] { fd->stop(); },
                 {}});

    // Login through the login window; the bare SQL is the employee row and
    // the shop row (the password hash check is what the action adds).
    list.append({"login",
                 [] { return loginAdmin() ? 1 : 0; },
                 [&db] {
                     return bareRows(db, "SELECT * FROM tbl_employee WHERE empid = ?",
                                     {QString::fromLatin1(kAdminId)}) +
                            bareRows(db, "SELECT * FROM tbl_srmm") - 1;
                 },
                 [fd] { fd->start(); },
                 {},
                 [fd] { fd->stop(); }});

    // Opening the billing window from its command: the window reserves the
    // bill number ("kd") and the line number ("ls") and loads its lists.
    // Bare: the two counter steps.
    list.append({"open billing window (kd + ls numbers)",
                 [] {
                     frm_main->runCommand(QStringLiteral("N34"));
                     Tfrm_salevou* w = frm_main->findChild<Tfrm_salevou*>();
                     const int got = w && !w->saleid->text().isEmpty() ? 1 : 0;
                     delete w;
                     return got;
                 },
                 [&db] {
                     const QString step = QStringLiteral(
                         "UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = ? "
                         "RETURNING basenum - 1");
                     return bareRows(db, step, {QStringLiteral("kd")}) +
                            bareRows(db, step, {QStringLiteral("ls")}) - 1;
                 },
                 [fd] {
                     fd->start();
                     loginAdmin();
                 },
                 {},
                 [fd] { fd->stop(); }});

    // Card entry in the billing window: the card check (number, stop flag,
    // password hash, minimum balance, expiry).
    list.append({"card entry (card check)",
                 [&db, p] {
                     cards::CardRequest req{p.cardid, QString::fromLatin1(kCardPassword), QString(),
                                            platform::clock().now()};
                     const cards::CardCheck c = cards::checkCard(db, cards::CardUse::Billing, req);
                     return c.card.isEmpty() ? 0 : 1;
                 },
                 [&db, p] {
                     return bareRows(
                         db, "SELECT * FROM tbl_cardgrant WHERE cardid = ? AND ynvolid = '是'",
                         {p.cardid});
                 },
                 {},
                 {},
                 {}});

    // Item search by code prefix in the billing window: the services whose
    // code begins with the text, and the goods in stock whose code does.
    auto server = dataSet(db, "ADOQ_server");
    list.append({"item search: services by code prefix",
                 [server, p] {
                     server->reopen(
                         "SELECT * FROM tbl_servername WHERE ynvolid = '是' AND servercode LIKE :p",
                         {{"p", QString(p.serviceCodePrefix + "%")}});
                     return server->rowCount();
                 },
                 [&db, p] {
                     return bareRows(
                         db,
                         "SELECT * FROM tbl_servername WHERE ynvolid = '是' AND servercode LIKE ?",
                         {QString(p.serviceCodePrefix + "%")});
                 },
                 {},
                 {},
                 {}});
    auto hpls = dataSet(db, "ADOQ_hpls");
    list.append(
        {"item search: goods in stock by code prefix",
         [hpls, p] {
             billing::loadStockList(hpls.get(), p.goodsCodePrefix, QString(), QString());
             return hpls->rowCount();
         },
         [&db, p] { return bareRows(db, kStoreByCodeBare, {QString(p.goodsCodePrefix + "%")}); },
         {},
         {},
         {}});

    // Committing a goods line of a bill (its kind-24 stock row, the line, its
    // commission row, the line counter) and saving a bill paid by card.
    auto bill = std::make_shared<BillBench>(db, p);
    list.append({"commit a goods line",
                 [bill] { return bill->commitGoodsLine() ? 1 : 0; },
                 [bill] { return bill->bareCommit(); },
                 [bill] { bill->prepareGoods(); },
                 {},
                 [bill] { bill->cleanUp(); }});
    list.append({"save a bill with a card", [bill] { return bill->saveNext() ? 1 : 0; },
                 [bill] { return bill->bareSave(); }, [bill] { bill->prepareSave(); },
                 [bill] { bill->afterSave(); }, [bill] { bill->cleanUp(); }});

    // The stock view: all of it, one goods, one warehouse.
    auto store = dataSet(db, "store_ado");
    list.append({"store: all stock",
                 [store] {
                     store->reopen("SELECT * FROM store");
                     return store->rowCount();
                 },
                 [&db] { return bareRows(db, "SELECT * FROM store"); },
                 {},
                 {},
                 {}});
    list.append(
        {"store: one goods",
         [store, p] {
             store->reopen("SELECT * FROM store WHERE store_id = :id", {{"id", p.goodsId}});
             return store->rowCount();
         },
         [&db, p] { return bareRows(db, "SELECT * FROM store WHERE store_id = ?", {p.goodsId}); },
         {},
         {},
         {}});
    list.append(
        {"store: one warehouse",
         [store, p] {
             store->reopen("SELECT * FROM store WHERE store_warehouse = :w", {{"w", p.warehouse}});
             return store->rowCount();
         },
         [&db, p] {
             return bareRows(db, "SELECT * FROM store WHERE store_warehouse = ?", {p.warehouse});
         },
         {},
         {},
         {}});

    // Member search by code prefix (the pick list of every member field).
    auto member = dataSet(db, "ADOQ_member");
    list.append({"member search by code prefix",
                 [member, p] {
                     member->reopen("SELECT * FROM tbl_member WHERE memcode LIKE :p",
                                    {{"p", QString(p.memcodePrefix + "%")}});
                     return member->rowCount();
                 },
                 [&db, p] {
                     return bareRows(db, "SELECT * FROM tbl_member WHERE memcode LIKE ?",
                                     {QString(p.memcodePrefix + "%")});
                 },
                 {},
                 {},
                 {}});

    // The issued-card query: the cards sold in one month, as the card list
    // shows them.
    auto grant = dataSet(db, "ADOQ_cardgrant");
    list.append(
        {"issued-card query (one month)",
         [grant, p] {
             grant->reopen(kCardSql.arg(":a", ":b"), {{"a", p.monthFrom}, {"b", p.monthTo}});
             return grant->rowCount();
         },
         [&db, p] {
             return bareRows(db, kCardSql.arg("?", "?"), {p.monthFrom, p.monthTo});
         },
         {},
         {},
         {}});
    list.append(stocktakingActions(db, p, programDir));
    list.append(cardsActions(db, p, programDir));
    list += stockdocsActions(db, p, programDir);
    list += stockListsActions(db, p, programDir);
    list += reportsActions(db, p, programDir);
    list.append(accountsActions(db, p, programDir));
    list += recordsActions(db, p, programDir);
    list.append(officeActions(db, p, programDir));
    list.append(stockActions(db, p, programDir));
    list.append(analysisActions(db, p, programDir));
    list.append(attendanceActions(db, p, programDir));
    list += recordListsActions(db, p, programDir);
    list.append(exchangeActions(db, p, programDir));
    list.append(wagesActions(db, p, programDir));
    list.append(fdreportsActions(db, p, programDir));
    list.append(clubActions(db, p, programDir));
    return list;
}

} // namespace bench
