// Creating, upgrading and seeding salondb on either engine.
#include "db/setup.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "common/platform/clock.h"
#include "common/security/password.h"
#include "db/stock_balance.h"

#include <algorithm>

namespace salondb {
namespace {

QStringList splitStatements(const QString& text) {
    QStringList out;
    QString cur;
    for (const QString& line : text.split('\n')) {
        QString t = line.trimmed();
        if (t.startsWith("--") || (t.isEmpty() && cur.trimmed().isEmpty()))
            continue;
        cur += line + '\n';
        if (t.endsWith(';')) {
            QString s = cur.trimmed();
            s.chop(1);
            out << s;
            cur.clear();
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// Files of the portable folder and of the engine's own folder, merged by name.
QStringList schemaFiles(db::Engine engine, const QString& folder) {
    QMap<QString, QString> byName;
    const QString engineDir = engine == db::Engine::SQLite ? "sqlite" : "postgresql";
    for (const QString& dir : QStringList{":/db/" + folder, ":/db/" + folder + "/" + engineDir}) {
        QDir d(dir);
        for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name))
            byName.insert(f + "|" + dir, d.filePath(f));
    }
    return byName.values();
}

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError("schema file missing: " + path);
    return QString::fromUtf8(f.readAll());
}

QString substitute(QString s, db::Db& db) {
    s.replace("@IDENTITY@", db.dialect().identityColumn());
    return s;
}

// Splits the body of a CREATE TABLE into its top-level items.
QStringList topLevelItems(const QString& body) {
    QStringList items;
    int depth = 0;
    QString cur;
    for (QChar c : body) {
        if (c == '(')
            ++depth;
        if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            items << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        items << cur.trimmed();
    return items;
}

// PostgreSQL: the columns of a table that it holds as floating point.
QStringList floatingColumns(db::Db& db, const QString& table) {
    QStringList out;
    if (db.engine() != db::Engine::PostgreSQL)
        return out;
    for (const QVariantMap& r : db.select(
             "SELECT column_name FROM information_schema.columns WHERE table_schema = "
             "current_schema() AND table_name = :t AND data_type IN ('double precision', 'real')",
             {{"t", table.toLower()}}))
        out << r.value("column_name").toString();
    return out;
}

// A column that the statement declares NUMERIC and an older PostgreSQL
// database holds as floating point (money once declared DOUBLE) is changed in
// place. SQLite cannot change a column's type and needs no change (README.md).
void numericInPlace(db::Db& db, const QString& table, const QString& col, const QString& item,
                    const QStringList& floating) {
    if (!floating.contains(col, Qt::CaseInsensitive))
        return;
    const QString type = item.section(QRegularExpression("\\s+"), 1, 1);
    if (!type.startsWith(QLatin1String("NUMERIC"), Qt::CaseInsensitive))
        return;
    db.exec("ALTER TABLE " + table + " ALTER COLUMN \"" + col.toLower() + "\" TYPE " + type);
}

// The width a column item declares (VARCHAR(n), CHAR(n)); 0 for other types.
int declaredWidth(const QString& item) {
    static const QRegularExpression re(
        R"(^\S+\s+(?:n?var)?char(?:acter)?(?:\s+varying)?\s*\((\d+)\))",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(item);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// SQLite cannot widen a column in place: the table is made again from its
// statement and its rows copied back, all inside the schema's unit. Its
// indexes come back with the statements that follow it.
void rebuildSqliteTable(db::Db& db, const QString& table, const QString& stmt,
                        const QStringList& had) {
    db.exec("DROP TABLE IF EXISTS temp.salon_widen");
    db.exec("CREATE TEMP TABLE salon_widen AS SELECT * FROM " + table);
    db.exec("DROP TABLE " + table);
    db.exec(stmt);
    db.forgetTableInfo();
    QStringList both;
    for (const QString& c : db.columns(table))
        if (had.contains(c, Qt::CaseInsensitive))
            both << '"' + c + '"';
    db.exec("INSERT INTO " + table + " (" + both.join(", ") + ") SELECT " + both.join(", ") +
            " FROM temp.salon_widen ORDER BY rowid");
    db.exec("DROP TABLE temp.salon_widen");
}

// For an existing table: adds the columns the statement lists and the table
// lacks (an identity key among them), and widens text columns the statement
// declares wider than they are.
// Returns the table's name when SQLite had to make it again, else nothing.
QString addMissingColumns(db::Db& db, const QString& stmt) {
    static const QRegularExpression re(
        R"(^CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    auto m = re.match(stmt);
    if (!m.hasMatch())
        return {};
    const QString table = m.captured(1);
    db.forgetTableInfo();
    QStringList have = db.columns(table);
    if (have.isEmpty())
        return {};
    const QStringList floating = floatingColumns(db, table);
    bool rebuild = false;
    static const QRegularExpression constraint("^(PRIMARY|UNIQUE|CONSTRAINT|FOREIGN|CHECK)\\b",
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : topLevelItems(m.captured(2))) {
        if (constraint.match(item).hasMatch())
            continue;
        QString col = item.section(QRegularExpression("\\s+"), 0, 0);
        // A keyword used as a column name is written quoted ("by").
        if (col.size() > 2 && col.startsWith(QLatin1Char('"')) && col.endsWith(QLatin1Char('"')))
            col = col.mid(1, col.size() - 2);
        if (have.contains(col, Qt::CaseInsensitive)) {
            numericInPlace(db, table, col, item, floating);
            const int want = declaredWidth(item);
            const int now = db.columnWidth(table, col);
            if (want > 0 && now > 0 && want > now) {
                if (db.engine() == db::Engine::PostgreSQL)
                    db.exec("ALTER TABLE " + table + " ALTER COLUMN \"" + col.toLower() +
                            "\" TYPE VARCHAR(" + QString::number(want) + ")");
                else
                    rebuild = true;
            }
            continue;
        }
        // A key that numbers the rows (an identity column): PostgreSQL adds it
        // and numbers the rows there; SQLite cannot add such a column, so the
        // table is made again and its rows copied in the order they were
        // written, each numbered as it comes.
        if (item.contains(db.dialect().identityColumn(), Qt::CaseInsensitive)) {
            if (db.engine() == db::Engine::PostgreSQL)
                db.exec("ALTER TABLE " + table + " ADD COLUMN " + item);
            else
                rebuild = true;
            continue;
        }
        QString def = item;
        // An added column cannot be a key or required on rows that exist.
        def.remove(
            QRegularExpression("\\bPRIMARY\\s+KEY\\b", QRegularExpression::CaseInsensitiveOption));
        def.remove(
            QRegularExpression("\\bNOT\\s+NULL\\b", QRegularExpression::CaseInsensitiveOption));
        def.remove(QRegularExpression("\\bUNIQUE\\b", QRegularExpression::CaseInsensitiveOption));
        db.exec("ALTER TABLE " + table + " ADD COLUMN " + def.trimmed());
    }
    db.forgetTableInfo();
    if (rebuild)
        rebuildSqliteTable(db, table, stmt, db.columns(table));
    db.forgetTableInfo();
    return rebuild ? table : QString();
}

// A table SQLite made again has lost its planner statistics; where the
// database had them, the tables are measured again once their indexes are
// back, or a big table (the document lines) is read whole where an index
// would do.
void measureAgain(db::Db& db, const QStringList& tables) {
    if (tables.isEmpty() ||
        !db.exists("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"))
        return;
    for (const QString& t : tables)
        db.exec("ANALYZE " + t);
}

// ---- voucher uses and on-account items tied to their cash line

// True when the table exists without the column: the upgrade below runs
// once, after the column is added.
bool lacksColumn(db::Db& db, const QString& table, const QString& column) {
    const QStringList have = db.columns(table);
    return !have.isEmpty() && !have.contains(column, Qt::CaseInsensitive);
}

// Items closed by the void of their cash line, as the void closes them
// ("消帐" on the void's day), get the void's mark.
void markVoidClosings(db::Db& db) {
    db.exec(QStringLiteral(
                "UPDATE tbl_gzqk SET closedby = :v WHERE flag = '1' AND sx = :sx AND ynvoid = :s "
                "AND EXISTS (SELECT 1 FROM tbl_salevoumx m WHERE m.lsid = tbl_gzqk.bhno "
                "AND m.ynback = '是' AND COALESCE(m.ynsub, '') <> '是' "
                "AND substr(m.backdate, 1, 10) = tbl_gzqk.hkrq)"),
            {{"v", QStringLiteral("退单")},
             {"sx", QStringLiteral("开单")},
             {"s", QStringLiteral("消帐")}});
}

// One old item or use: its row, amount, and the line it names (empty: none).
struct OldPart {
    qlonglong id = 0;
    Money amount;
    QString lsid;
};

// A cash line of a bill and what it can still carry (its worth less what
// has been put on it).
struct CashLine {
    QString lsid;
    Money room;
};

// Where the parts of one table go: (line, amount) pieces per row, and what
// no cash line could carry.
struct Homes {
    QMap<qlonglong, QList<QPair<QString, Money>>> pieces;
    Money rest;
    int moved = 0;
};

// Each part keeps what its own cash line can carry; the rest goes over the
// bill's cash lines in line order, each up to what it can still carry. A
// part set right by a newer program thus stays where it is.
Homes placeParts(const QList<OldPart>& parts, QList<CashLine>& lines) {
    Homes h;
    QMap<qlonglong, Money> left;
    for (const OldPart& p : parts) {
        Money rest = p.amount;
        for (CashLine& l : lines)
            if (!p.lsid.isEmpty() && l.lsid == p.lsid) {
                const Money take = std::min(rest, l.room);
                if (take > Money())
                    h.pieces[p.id].append({l.lsid, take});
                l.room -= take;
                rest -= take;
            }
        left.insert(p.id, rest);
    }
    for (const OldPart& p : parts) {
        Money rest = left.value(p.id);
        if (rest <= Money())
            continue;
        ++h.moved;
        for (CashLine& l : lines) {
            const Money take = std::min(rest, l.room);
            if (take <= Money())
                continue;
            h.pieces[p.id].append({l.lsid, take});
            l.room -= take;
            rest -= take;
        }
        if (rest > Money()) {
            h.pieces[p.id].append({QString(), rest});
            h.rest += rest;
        }
    }
    return h;
}

// Writes a row's pieces: the row itself takes the first, copies of it the
// others. keyColumn names the line (empty: `unattached`); a copy of a voucher
// use draws no voucher again (num 0).
void writePieces(db::Db& db, const QString& table, const QString& keyColumn,
                 const QString& amountColumn, const QVariant& unattached, const Homes& h) {
    for (auto it = h.pieces.cbegin(); it != h.pieces.cend(); ++it) {
        const QVariantMap row =
            db.select(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE id = :i"),
                      {{"i", it.key()}})
                .value(0);
        for (int n = 0; n < it->size(); ++n) {
            const QVariant key = it->at(n).first.isEmpty() ? unattached : it->at(n).first;
            const QVariant amount = it->at(n).second.toVariant();
            if (n == 0) {
                db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + keyColumn +
                            QStringLiteral(" = :k, ") + amountColumn +
                            QStringLiteral(" = :a WHERE id = :i"),
                        {{"k", key}, {"a", amount}, {"i", it.key()}});
                continue;
            }
            QVariantMap copy = row;
            copy.remove(QStringLiteral("id"));
            copy.insert(keyColumn, key);
            copy.insert(amountColumn, amount);
            if (table == QLatin1String("tbl_daijinm"))
                copy.insert(QStringLiteral("num"), 0);
            db.insert(table, copy);
        }
    }
}

// Older programs put a bill's on-account items on whichever line was
// current (or on none) and gave its voucher uses no line, although each was
// taken from the bill's whole received total. Both are spread over the
// bill's cash lines in line order, the items first; what no cash line can
// carry stays with the bill (an item numbered by the bill, a use without a
// line). Returns what the upgrade says about it.
QStringList rehomeOldParts(db::Db& db) {
    QStringList notes;
    QStringList bills;
    for (const QVariantMap& r : db.select(QStringLiteral(
             "SELECT DISTINCT m.saleid FROM tbl_gzqk g JOIN tbl_salevoumx m ON m.lsid = g.bhno "
             "WHERE g.flag = '1' AND g.sx = '开单' AND COALESCE(m.prokind, '') <> '售卡' "
             "UNION SELECT DISTINCT saleid FROM tbl_daijinm WHERE COALESCE(saleid, '') <> '' "
             "ORDER BY 1")))
        bills << r.value("saleid").toString();
    Money itemRest, coverRest;
    int itemsMoved = 0, usesMoved = 0;
    for (const QString& saleid : bills) {
        const db::Params p{{"s", saleid}};
        QList<CashLine> lines;
        for (const QVariantMap& l : db.select(
                 QStringLiteral("SELECT lsid, salemoney, salenum, kwdiscount FROM tbl_salevoumx "
                                "WHERE saleid = :s AND ynsave = '是' AND COALESCE(ynsub, '') <> "
                                "'是' AND COALESCE(prokind, '') <> '售卡' ORDER BY lsid"),
                 p))
            lines.append(
                {l.value("lsid").toString(),
                 Money::fromVariant(l.value("salemoney"))
                     .times(l.value("salenum").toInt())
                     .times(l.value("kwdiscount").isNull() ? 1.0
                                                           : l.value("kwdiscount").toDouble())});
        QList<OldPart> items, uses;
        for (const QVariantMap& r : db.select(
                 QStringLiteral("SELECT g.id, g.qkmoney, g.bhno FROM tbl_gzqk g JOIN "
                                "tbl_salevoumx m ON m.lsid = g.bhno WHERE m.saleid = :s "
                                "AND g.flag = '1' AND g.sx = '开单' AND COALESCE(m.prokind, '') "
                                "<> '售卡' ORDER BY g.id"),
                 p))
            items.append({r.value("id").toLongLong(), Money::fromVariant(r.value("qkmoney")),
                          r.value("bhno").toString()});
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT id, salemoney, lsid FROM tbl_daijinm "
                                      "WHERE saleid = :s ORDER BY id"),
                       p))
            uses.append({r.value("id").toLongLong(), Money::fromVariant(r.value("salemoney")),
                         r.value("lsid").toString()});
        const Homes itemHomes = placeParts(items, lines);
        const Homes useHomes = placeParts(uses, lines);
        writePieces(db, QStringLiteral("tbl_gzqk"), QStringLiteral("bhno"),
                    QStringLiteral("qkmoney"), saleid, itemHomes);
        writePieces(db, QStringLiteral("tbl_daijinm"), QStringLiteral("lsid"),
                    QStringLiteral("salemoney"), QVariant(), useHomes);
        itemRest += itemHomes.rest;
        coverRest += useHomes.rest;
        itemsMoved += itemHomes.moved;
        usesMoved += useHomes.moved;
    }
    if (itemsMoved + usesMoved > 0)
        notes << QStringLiteral("Older bills: %1 on-account item(s) and %2 voucher use(s) "
                                "spread over their bills' cash lines.")
                     .arg(itemsMoved)
                     .arg(usesMoved);
    if (itemRest > Money() || coverRest > Money())
        notes << QStringLiteral("Older bills: %1 on account and %2 of voucher cover found no "
                                "cash line to stand against and stay with their bill.")
                     .arg(itemRest.toString(2), coverRest.toString(2));
    // Items numbered by neither a line nor a sold card, and uses of no bill.
    const Money loose = Money::fromVariant(db.scalar(QStringLiteral(
        "SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk g WHERE flag = '1' AND sx = '开单' "
        "AND NOT EXISTS (SELECT 1 FROM tbl_salevoumx m WHERE m.lsid = g.bhno "
        "OR (m.prokind = '售卡' AND m.proid = g.bhno)) "
        "AND NOT EXISTS (SELECT 1 FROM tbl_salevou v WHERE v.saleid = g.bhno)")));
    const Money looseCover = Money::fromVariant(db.scalar(
        QStringLiteral("SELECT ROUND(SUM(salemoney), 4) FROM tbl_daijinm d WHERE NOT EXISTS "
                       "(SELECT 1 FROM tbl_salevou v WHERE v.saleid = d.saleid)")));
    if (loose > Money() || looseCover > Money())
        notes << QStringLiteral("Older records: %1 on account and %2 of voucher cover name no "
                                "bill and are left as they are.")
                     .arg(loose.toString(2), looseCover.toString(2));
    return notes;
}

// Open items on lines an older program voided: its void left them open, so
// the salon decides whether the client still owes them (and settles them in
// 挂帐管理 when paid). One line each, after a heading.
QStringList openItemsOnVoidedLines(db::Db& db) {
    const QList<QVariantMap> rows = db.select(QStringLiteral(
        "SELECT g.bhno, g.memname, g.qkmoney, g.fsrq, m.saleid, m.backdate FROM tbl_gzqk g "
        "JOIN tbl_salevoumx m ON m.lsid = g.bhno WHERE g.flag = '1' AND g.sx = '开单' "
        "AND COALESCE(g.hkrq, '') = '' AND m.ynback = '是' ORDER BY g.fsrq, g.id"));
    if (rows.isEmpty())
        return {};
    QStringList notes{QStringLiteral("Older bills: %1 on-account item(s) are still open on lines "
                                     "an older program voided; settle each in 挂帐管理 if the "
                                     "client paid it:")
                          .arg(rows.size())};
    for (const QVariantMap& r : rows)
        notes << QStringLiteral("  item %1 of %2, %3, raised %4 on bill %5, line voided %6")
                     .arg(r.value("bhno").toString().trimmed(),
                          r.value("memname").toString().trimmed(),
                          Money::fromVariant(r.value("qkmoney")).toString(2),
                          r.value("fsrq").toString().trimmed(),
                          r.value("saleid").toString().trimmed(),
                          r.value("backdate").toString().trimmed().left(10));
    return notes;
}

// On-account items an older program wrote when 挂帐 was raised, on lines of
// a bill that was then never saved (left open, or the program killed): the
// client owes them for no bill. They are left as they are, 挂帐管理 lists
// them no more, and each run names them so that the salon decides. One line
// each, after a heading.
QStringList itemsOfBillsNeverSaved(db::Db& db) {
    const QList<QVariantMap> rows = db.select(QStringLiteral(
        "SELECT g.bhno, g.memname, g.qkmoney, g.fsrq, m.saleid FROM tbl_gzqk g "
        "JOIN tbl_salevoumx m ON m.lsid = g.bhno WHERE g.flag = '1' AND g.sx = '开单' "
        "AND m.ynsave = '否' ORDER BY g.fsrq, g.id"));
    if (rows.isEmpty())
        return {};
    QStringList notes{QStringLiteral("Older bills: %1 on-account item(s) were raised on lines of "
                                     "bills never saved; they are left as they are, and 挂帐管理 "
                                     "no longer lists them:")
                          .arg(rows.size())};
    for (const QVariantMap& r : rows)
        notes << QStringLiteral("  item %1 of %2, %3, raised %4 on bill %5, never saved")
                     .arg(r.value("bhno").toString().trimmed(),
                          r.value("memname").toString().trimmed(),
                          Money::fromVariant(r.value("qkmoney")).toString(2),
                          r.value("fsrq").toString().trimmed(),
                          r.value("saleid").toString().trimmed());
    return notes;
}

// ---- end of voucher uses and on-account items tied to their cash line

// ---- fitness card kinds as card kinds

// A fitness card kind saved before each kind was also a card kind of
// tbl_card gets its card kind "健身" (price, discount, valid) and a sale
// commission row, as saving it now gives, so 售卡开单 can issue it. A name a
// card kind of another kind holds is left as it is; of two numbers sharing a
// name, the first number's kind counts.
void mirrorFitnessCardKinds(db::Db& db) {
    const QList<QVariantMap> kinds = db.select(QStringLiteral(
        "SELECT cardname, je, zk FROM cardsportsetup WHERE NOT EXISTS (SELECT 1 FROM tbl_card c "
        "WHERE c.cardname = TRIM(cardsportsetup.cardname)) ORDER BY bh"));
    QStringList done;
    for (const QVariantMap& k : kinds) {
        const QString name = k.value("cardname").toString().trimmed();
        if (name.isEmpty() || done.contains(name))
            continue;
        done << name;
        bool zkOk = false;
        const double discount = k.value("zk").toString().trimmed().toDouble(&zkOk);
        db.insert(
            QStringLiteral("tbl_card"),
            {{"cardkind", QStringLiteral("健身")},
             {"cardname", name},
             {"cardmoney", k.value("je").isNull() ? QVariant(QMetaType::fromType<QString>())
                                                  : Money::fromVariant(k.value("je")).toVariant()},
             {"discount", zkOk ? QVariant(discount) : QVariant()},
             {"ynvolid", QStringLiteral("是")}});
        if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_selldraw WHERE cardname = :n"),
                       {{"n", name}}))
            db.insert(QStringLiteral("tbl_selldraw"),
                      {{"cardname", name}, {"tnum", 0.0}, {"flag", QStringLiteral("提成率")}});
    }
}

// ---- end of fitness card kinds as card kinds

// ---- pre-sale records tied to their pre-sale (tbl_goodsys.prepare_id, closed_ysid)

// The save order of numbers from one counter: shorter first, then as text.
bool savedBefore(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Records written before they noted their pre-sale are tied to it from what
// they hold: the goods, the day and the quantity of one of its lines. Where
// several pre-sales fit, they are paired in the order both were numbered.
// Each record closed the goods' record before it, as the pre-sale save does.
// A record no pre-sale fits (its pre-sale was deleted) stays as it is.
void fillPresaleRecordLinks(db::Db& db) {
    const QList<QVariantMap> loose = db.select(
        QStringLiteral("SELECT ysid, TRIM(goodsid) AS g, SUBSTR(ysdate, 1, 10) AS d, goodsnum AS n "
                       "FROM tbl_goodsys WHERE prepare_id IS NULL"));
    if (loose.isEmpty())
        return;
    auto keyOf = [](const QVariantMap& r) -> QString {
        return r.value("g").toString() + QLatin1Char('|') + r.value("d").toString() +
               QLatin1Char('|') + QString::number(Money::fromVariant(r.value("n")).units());
    };
    QHash<QString, QStringList> records, presales;
    for (const QVariantMap& r : loose)
        records[keyOf(r)] << r.value("ysid").toString();
    // The pre-sales whose goods no record names yet.
    for (const QVariantMap& r : db.select(QStringLiteral(
             "SELECT h.prepare_id AS p, TRIM(m.goods_id) AS g, SUBSTR(h.prepare_date, 1, 10) AS d, "
             "m.goods_num AS n FROM new_prepare h JOIN new_goods m ON m.voucher_kind = '8' "
             "AND m.voucher_id = h.prepare_id WHERE NOT EXISTS (SELECT 1 FROM tbl_goodsys y "
             "WHERE y.prepare_id = h.prepare_id AND TRIM(y.goodsid) = TRIM(m.goods_id))")))
        presales[keyOf(r)] << r.value("p").toString();
    for (auto it = records.begin(); it != records.end(); ++it) {
        QStringList& ys = it.value();
        QStringList ps = presales.value(it.key());
        std::sort(ys.begin(), ys.end(), savedBefore);
        std::sort(ps.begin(), ps.end(), savedBefore);
        for (int i = 0; i < ys.size() && i < ps.size(); ++i)
            db.execAffected(
                QStringLiteral("UPDATE tbl_goodsys SET prepare_id = :p WHERE ysid = :y"),
                {{"p", ps[i]}, {"y", ys[i]}});
    }
    // The record each of them closed: the one of its goods written just before.
    QHash<QString, QStringList> byGoods;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT ysid, TRIM(goodsid) AS g FROM tbl_goodsys")))
        byGoods[r.value("g").toString()] << r.value("ysid").toString();
    for (QStringList& ys : byGoods)
        std::sort(ys.begin(), ys.end(), savedBefore);
    for (const QVariantMap& r : loose) {
        const QStringList& ys = byGoods.value(r.value("g").toString());
        const qsizetype at = ys.indexOf(r.value("ysid").toString());
        if (at > 0)
            db.exec(QStringLiteral("UPDATE tbl_goodsys SET closed_ysid = :c WHERE ysid = :y AND "
                                   "closed_ysid IS NULL"),
                    {{"c", ys[at - 1]}, {"y", r.value("ysid")}});
    }
}

// ---- end of pre-sale records tied to their pre-sale

} // namespace

QStringList schemaStatements(db::Engine engine) {
    QStringList out;
    for (const QString& f : schemaFiles(engine, "schema"))
        out << splitStatements(readResource(f));
    return out;
}

void applySchema(db::Db& db) {
    upgradeSchema(db);
}

QStringList upgradeSchema(db::Db& db) {
    const QStringList statements = schemaStatements(db.engine());
    QStringList notes;
    db::unitOfWork(db, [&] {
        // A retried run must not trust the columns a rolled-back one saw.
        db.forgetTableInfo();
        notes.clear();
        // Uses without their line, items without the void's mark: data of an
        // older program, whose items and uses are homed again once.
        const bool useLines =
            lacksColumn(db, QStringLiteral("tbl_daijinm"), QStringLiteral("lsid"));
        const bool voidMarks =
            lacksColumn(db, QStringLiteral("tbl_gzqk"), QStringLiteral("closedby"));
        // PostgreSQL will not widen a column a view reads: the schema's views
        // go first and are made again by their own statements further on.
        // A view's name is a plain word or quoted ("员工创收1").
        if (db.engine() == db::Engine::PostgreSQL) {
            static const QRegularExpression dropView(
                R"(^DROP\s+VIEW\s+IF\s+EXISTS\s+([A-Za-z_][A-Za-z0-9_]*|"[^"]+")\s*$)",
                QRegularExpression::CaseInsensitiveOption);
            for (const QString& stmt : statements)
                if (auto m = dropView.match(stmt.trimmed()); m.hasMatch())
                    db.exec("DROP VIEW IF EXISTS " + m.captured(1) + " CASCADE");
        }
        QStringList madeAgain;
        for (QString stmt : statements) {
            stmt = substitute(stmt, db);
            db.exec(stmt);
            if (stmt.startsWith("CREATE TABLE", Qt::CaseInsensitive))
                if (const QString t = addMissingColumns(db, stmt); !t.isEmpty())
                    madeAgain << t;
        }
        measureAgain(db, madeAgain);
        // The run made the stock views again, and what they count may have
        // changed: the kept balance is counted afresh from its movements.
        stock::rebuild(db);
        if (voidMarks)
            markVoidClosings(db);
        if (useLines || voidMarks) {
            notes << rehomeOldParts(db);
            notes << openItemsOnVoidedLines(db);
        }
        notes << itemsOfBillsNeverSaved(db);
        mirrorFitnessCardKinds(db);
        fillPresaleRecordLinks(db);
    });
    db.forgetTableInfo();
    return notes;
}

void seed(db::Db& db) {
    db::unitOfWork(db, [&] {
        for (const QString& f : schemaFiles(db.engine(), "seed"))
            for (const QString& stmt : splitStatements(readResource(f)))
                db.exec(substitute(stmt, db));
    });
}

void ensureCashCardKind(db::Db& db) {
    db.exec(QStringLiteral(
                "INSERT INTO tbl_card (cardkind, cardname, cardmoney, limup, limdown, discount, "
                "mrzk, ynvolid) SELECT :kind, :none, 0, 0, 0, 1, 1, :no WHERE NOT EXISTS "
                "(SELECT 1 FROM tbl_card WHERE cardname = :none)"),
            {{"kind", QStringLiteral("金额卡")},
             {"none", QStringLiteral("无")},
             {"no", QStringLiteral("否")}});
}

Administrator ensureAdministrator(db::Db& db, const QString& empid, const QString& password) {
    Administrator a;
    QVariant have = db.scalar("SELECT empid FROM tbl_employee WHERE empname = '管理员'");
    if (have.isValid()) {
        a.empid = have.toString().trimmed();
        return a;
    }
    a.empid = empid.trimmed().isEmpty() ? QStringLiteral("0000") : empid.trimmed();
    a.password = password.trimmed();
    if (a.password.isEmpty()) {
        static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
        for (int i = 0; i < 10; ++i)
            a.password +=
                QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    }
    QString now = platform::clock().now().toString("yyyy-MM-dd hh:mm:ss");
    db.insert("tbl_employee", {{"empid", a.empid},
                               {"empname", QStringLiteral("管理员")},
                               {"zt", QStringLiteral("在职")},
                               {"mm", security::hashPassword(a.password)},
                               {"qx", QString(50, '1')},
                               {"qx1", QString(100, '1')},
                               {"jobtime", now},
                               {"kqqx", QStringLiteral("是")}});
    a.created = true;
    return a;
}

QStringList tableNames(db::Db& db) {
    QStringList out;
    static const QRegularExpression re(
        R"(^CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+([A-Za-z_][A-Za-z0-9_]*|"[^"]+"))",
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& s : schemaStatements(db.engine())) {
        auto m = re.match(s);
        if (m.hasMatch() && !out.contains(m.captured(1)))
            out << m.captured(1);
    }
    return out;
}

void truncateAndSeed(db::Db& db) {
    QStringList tables = tableNames(db);
    if (db.engine() == db::Engine::PostgreSQL) {
        // A truncate costs the server a new file for every table and index it
        // names, empty or not: only the tables that hold rows are truncated, and
        // the sequences of every table's columns restart as a truncate of all
        // would restart them.
        QStringList probes;
        for (const QString& t : tables)
            probes << "SELECT '" + QString(t).replace('\'', "''") +
                          "' AS t WHERE EXISTS (SELECT 1 FROM " + t + ")";
        QStringList filled;
        if (!probes.isEmpty())
            for (const QVariantMap& r : db.select(probes.join(" UNION ALL ")))
                filled << r.value("t").toString();
        if (!filled.isEmpty())
            db.exec("TRUNCATE " + filled.join(", ") + " CASCADE");
        db.select(QStringLiteral(
            "SELECT setval(s.seqrelid::regclass, s.seqstart, false) FROM pg_sequence s "
            "JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.seqrelid "
            "AND d.deptype IN ('a', 'i') JOIN pg_class c ON c.oid = s.seqrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema()"));
    } else {
        db::unitOfWork(db, [&] {
            for (const QString& t : tables)
                db.exec("DELETE FROM " + t);
            if (db.exists("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"))
                db.exec("DELETE FROM sqlite_sequence");
        });
    }
    seed(db);
}

} // namespace salondb
