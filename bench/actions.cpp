#include "bench/actions.h"

#include <QDate>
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
#include "frontdesk/core/Tdm.h"
#include "frontdesk/core/Tfrm_main.h"
#include "frontdesk/core/Tfrm_xtdl.h"
#include "frontdesk/core/globals.h"
#include "frontdesk/core/numbering.h"
#include "frontdesk/core/startup.h"
#include "frontdesk/customers/card_rules.h"

namespace bench {

namespace {

// The bare statement: prepared, bound, run and every value of every row
// read, with nothing of the program around it.
int bareRows(db::Db& db, const QString& sql, const QVariantList& params = {}) {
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

// A data set of the program, kept across runs as a window keeps its own.
std::shared_ptr<db::DataSet> dataSet(db::Db& db, const QString& name) {
    return std::make_shared<db::DataSet>(db, name);
}

QString text(db::Db& db, const QString& sql) {
    QVariant v = db.scalar(sql);
    return v.isValid() ? v.toString().trimmed() : QString();
}

const QString kStoreByCode = QStringLiteral(
    "SELECT * FROM store WHERE store_code LIKE :p AND store_num > 0 ORDER BY store_code");
const QString kStoreByCodeBare = QStringLiteral(
    "SELECT * FROM store WHERE store_code LIKE ? AND store_num > 0 ORDER BY store_code");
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
                 [] {
                     frm_xtdl->edt_yhm->setText(QString::fromLatin1(kAdminId));
                     frm_xtdl->edt_mm->setText(QString::fromLatin1(kAdminPassword));
                     frm_xtdl->aa->click();
                     return frm_xtdl->loggedIn() ? 1 : 0;
                 },
                 [&db] {
                     return bareRows(db, "SELECT * FROM tbl_employee WHERE empid = ?",
                                     {QString::fromLatin1(kAdminId)}) +
                            bareRows(db, "SELECT * FROM tbl_srmm") - 1;
                 },
                 [fd] { fd->start(); },
                 {},
                 [fd] { fd->stop(); }});

    // PLACEHOLDER(billing): opening the billing window. Until the window
    // Tfrm_salevou is registered this measures what exists of its path: the
    // bill number ("kd") and the line number ("ls") taken as the window takes
    // them. The billing work replaces this body with the main window's
    // command that opens the window.
    list.append({"open billing window (kd + ls numbers)",
                 [&db] {
                     int got = 0;
                     QWidget* w = nullptr;
                     if (frontdesk::windows().has("Tfrm_salevou"))
                         w = frontdesk::windows().create("Tfrm_salevou", frm_main);
                     const QDateTime now = platform::clock().now();
                     for (const char* prefix : {"kd", "ls"}) {
                         const frontdesk::SerialNumber n = frontdesk::takeSerialNumber(
                             db, frm_xtdl->shopcode, QString::fromLatin1(prefix), now);
                         got +=
                             n.error == frontdesk::NumberError::None && !n.number.isEmpty() ? 1 : 0;
                     }
                     delete w;
                     return got - 1;
                 },
                 [&db] {
                     return bareRows(db, "SELECT * FROM tbl_frontid WHERE flag = ?",
                                     {QStringLiteral("kd")}) +
                            bareRows(db, "SELECT * FROM tbl_frontid WHERE flag = ?",
                                     {QStringLiteral("ls")}) -
                            1;
                 },
                 [fd] { fd->start(); },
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
             hpls->reopen(kStoreByCode, {{"p", QString(p.goodsCodePrefix + "%")}});
             return hpls->rowCount();
         },
         [&db, p] { return bareRows(db, kStoreByCodeBare, {QString(p.goodsCodePrefix + "%")}); },
         {},
         {},
         {}});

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
    return list;
}

} // namespace bench
