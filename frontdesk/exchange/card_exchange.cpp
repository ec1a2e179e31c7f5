// The card data exchange: staging tables, workbook rows, import, analysis and refill.
#include "frontdesk/exchange/card_exchange.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "common/base/gbk.h"
#include "common/base/money.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"

namespace frontdesk::exchange {
namespace {

const QSet<QString>& moneyColumns() {
    static const QSet<QString> m = {"surmoney", "cardyj", "sellmoney", "cardmoney", "limdown"};
    return m;
}

// What every card has: its number, its balance (a card without one would pay nothing, and the
// analysis, which compares balances, would pass it by), and its kind (billing finds the card's
// prices by it and refuses a card without one). The card table asks only for the number.
const QStringList& requiredColumns() {
    static const QStringList r = {"cardid", "surmoney", "cardname"};
    return r;
}

QString titleOf(const QString& column) {
    return cardTitles().value(int(cardColumns().indexOf(column)));
}

QString joined() {
    return cardColumns().join(QStringLiteral(", "));
}

QString prefixed(const QString& alias) {
    QStringList c;
    for (const QString& n : cardColumns())
        c << alias + '.' + n;
    return c.join(QStringLiteral(", "));
}

// The temporary tables copy tbl_cardgrant's columns; A and B are keyed on
// the card, R holds an A row and a B row of one card when both are flagged.
QString createSql(const QString& table, bool keyed) {
    return QStringLiteral(
               "CREATE TEMPORARY TABLE IF NOT EXISTS %1 (memno VARCHAR(20), memname VARCHAR(10), "
               "memcode VARCHAR(20), cardid VARCHAR(12) NOT NULL%2, cardname VARCHAR(20), "
               "password VARCHAR(128), surmoney NUMERIC(19,4), serverid VARCHAR(20), "
               "servername VARCHAR(40), grantdate VARCHAR(19), voldate VARCHAR(19), "
               "cardyj NUMERIC(19,4), sellmoney NUMERIC(19,4), cardmoney NUMERIC(19,4), "
               "sellname VARCHAR(10), sellnameno VARCHAR(20), operno VARCHAR(20), "
               "opername VARCHAR(10), ynvolid VARCHAR(2), zt VARCHAR(10), limdown NUMERIC(19,4), "
               "cardkind VARCHAR(10))")
        .arg(table, keyed ? QStringLiteral(" PRIMARY KEY") : QString());
}

// The connection each of A and B was imported on in this run (0: not
// imported), per connection object. Keyed by the object's life token, so an
// object made later at the same address starts with nothing imported.
struct Imported {
    quint64 on[2] = {0, 0};
};
std::mutex g_importedMutex;
std::map<std::weak_ptr<const void>, Imported, std::owner_less<>> g_imported;

Imported importedOn(const db::Db& db) {
    const std::lock_guard hold(g_importedMutex);
    const auto it = g_imported.find(db.lifeToken());
    return it == g_imported.end() ? Imported{} : it->second;
}

void noteImported(const db::Db& db, Stage s, quint64 connection) {
    const std::lock_guard hold(g_importedMutex);
    std::erase_if(g_imported, [](const auto& e) { return e.first.expired(); });
    g_imported[db.lifeToken()].on[s == Stage::A ? 0 : 1] = connection;
}

// The refusal when a stage imported in this run is not on the connection open now.
QString lostText(const db::Db& db) {
    const Imported imported = importedOn(db);
    const quint64 now = db.connectionId();
    QStringList lost;
    if (imported.on[0] != 0 && imported.on[0] != now)
        lost << QStringLiteral("A数据");
    if (imported.on[1] != 0 && imported.on[1] != now)
        lost << QStringLiteral("B数据");
    if (lost.isEmpty())
        return {};
    const QString what = lost.join(QStringLiteral("和"));
    return QStringLiteral("与数据库的连接已重新建立，之前导入的%1已不存在，请重新导入%1！")
        .arg(what);
}

// One transaction on the stages, on the connection it begins on (a dead one
// is opened again at its start): the tables made when they are missing, then
// fn. With refuseLost, a lost stage throws its refusal before fn runs.
template <class Fn> auto onStages(db::Db& db, bool refuseLost, Fn&& fn) {
    return db::unitOfWork(db, [&] {
        ensureStagingTables(db);
        if (const QString lost = refuseLost ? lostText(db) : QString(); !lost.isEmpty())
            throw db::DbError(lost);
        return fn();
    });
}

QString cellText(const QString& column, const QVariant& v) {
    if (v.isNull())
        return {};
    if (moneyColumns().contains(column))
        return Money::fromVariant(v).toString(2);
    return v.toString();
}

} // namespace

const QStringList& cardColumns() {
    static const QStringList c = {"memno",      "memname",  "memcode",   "cardid",     "cardname",
                                  "password",   "surmoney", "serverid",  "servername", "grantdate",
                                  "voldate",    "cardyj",   "sellmoney", "cardmoney",  "sellname",
                                  "sellnameno", "operno",   "opername",  "ynvolid",    "zt",
                                  "limdown",    "cardkind"};
    return c;
}

const QStringList& cardTitles() {
    static const QStringList t = {
        "会员编号",   "会员姓名", "会员代号",   "卡编号",     "卡名称",     "密码",
        "卡剩余金额", "服务编号", "服务名称",   "卡发放日期", "有效期至",   "卡押金",
        "售卡金额",   "卡面值",   "售卡人姓名", "售卡人编号", "操作员编号", "操作员姓名",
        "是否有效",   "状态",     "底线",       "卡类型"};
    return t;
}

QString stageTable(Stage s) {
    switch (s) {
    case Stage::A:
        return QStringLiteral("tmp_cardgrant1");
    case Stage::B:
        return QStringLiteral("tmp_cardgrant2");
    case Stage::R:
        break;
    }
    return QStringLiteral("tmp_cardgrant10");
}

void ensureStagingTables(db::Db& db) {
    db.exec(createSql(stageTable(Stage::A), true));
    db.exec(createSql(stageTable(Stage::B), true));
    db.exec(createSql(stageTable(Stage::R), false));
}

QString lostStageRefusal(db::Db& db) {
    return onStages(db, false, [&] { return lostText(db); });
}

void prepareCardExchange(db::Db& db) {
    ensureStagingTables(db);
    db.exec(QStringLiteral("UPDATE tbl_cardgrant SET limdown = 0 WHERE limdown IS NULL"));
}

QList<QStringList> cardRows(db::Db& db, const QString& table) {
    QList<QStringList> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY cardid").arg(joined(), table));
    const QStringList& cols = cardColumns();
    while (q.next()) {
        QStringList r;
        r.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i)
            r << cellText(cols[i], q.value(i));
        rows << r;
    }
    return rows;
}

namespace {
// Rows go in batches of multi-row inserts, each statement prepared once: a
// workbook of 80 000 cards is then a few hundred round trips, not 80 000.
constexpr int kBatchRows = 200;

class BatchInsert {
public:
    BatchInsert(db::Db& db, const QString& table) : db_(db), table_(table) {}
    void add(const QVariantList& row) {
        pending_ << row;
        if (pending_.size() == kBatchRows)
            flush();
    }
    void flush() {
        if (pending_.isEmpty())
            return;
        QSqlQuery& q = pending_.size() == kBatchRows ? full_ : rest_;
        if (q.lastQuery().isEmpty() || &q == &rest_) {
            QStringList groups;
            const QString one = '(' + QStringList(cardColumns().size(), "?").join(',') + ')';
            for (int i = 0; i < pending_.size(); ++i)
                groups << one;
            q = QSqlQuery(db_.qdb());
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                    .arg(table_, cardColumns().join(", "), groups.join(','));
            if (!q.prepare(sql))
                throw db::DbError(
                    q.lastError().text(), sql,
                    db::DbError::kindOf(db_.engine(), q.lastError().nativeErrorCode()));
        }
        int i = 0;
        for (const QVariantList& row : pending_)
            for (const QVariant& v : row)
                q.bindValue(i++, v);
        if (!q.exec())
            throw db::DbError(q.lastError().text(), q.lastQuery(),
                              db::DbError::kindOf(db_.engine(), q.lastError().nativeErrorCode()));
        pending_.clear();
    }

private:
    db::Db& db_;
    QString table_;
    QList<QVariantList> pending_;
    QSqlQuery full_, rest_;
};
} // namespace

QString titleRefusal(const QList<QStringList>& sheetRows) {
    const QStringList& titles = cardTitles();
    const QStringList row1 = sheetRows.value(0);
    bool same = row1.size() >= titles.size();
    for (int c = 0; same && c < titles.size(); ++c)
        same = row1[c].trimmed() == titles[c];
    if (same)
        return {};
    return QStringLiteral("工作表“%1”的第一行不是卡数据的%2个标题（%3……），不能导入。")
        .arg(QString::fromUtf8(kCardSheet))
        .arg(titles.size())
        .arg(titles.mid(0, 3).join(QStringLiteral("、")));
}

CardRowRefused::CardRowRefused(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text) {}

namespace {
// The values one workbook row stages, in the card table's order; sheetRow is the row's number
// in the sheet (1: the titles). A password that is not one of our hashes is hashed here, before
// the stage's transaction begins.
QVariantList stagedValues(const QStringList& row, int sheetRow) {
    const QStringList& cols = cardColumns();
    const QString card = row.value(int(cols.indexOf(QStringLiteral("cardid")))).trimmed();
    auto refuse = [&](const QString& column, const QString& what) {
        const QString where = card.isEmpty()
                                  ? QStringLiteral("第%1行").arg(sheetRow)
                                  : QStringLiteral("第%1行（卡编号 %2）").arg(sheetRow).arg(card);
        throw CardRowRefused(QStringLiteral("%1的“%2”%3，这个工作簿没有导入，请改正后重新导入！")
                                 .arg(where, titleOf(column), what));
    };
    QVariantList values;
    values.reserve(cols.size());
    for (int c = 0; c < cols.size(); ++c) {
        const QString t = row.value(c);
        const bool blank = t.trimmed().isEmpty();
        if (blank && requiredColumns().contains(cols[c]))
            refuse(cols[c], QStringLiteral("是空的"));
        QVariant value = t.isEmpty() ? QVariant() : QVariant(t);
        if (moneyColumns().contains(cols[c])) {
            value = QVariant();
            if (!blank) {
                bool ok = false;
                const Money m = Money::fromString(t.trimmed(), &ok);
                if (!ok)
                    refuse(cols[c], QStringLiteral("（%1）不是金额").arg(t.trimmed()));
                value = m.toVariant();
            }
        } else if (cols[c] == QLatin1String("password") && !t.isEmpty() &&
                   !security::isPasswordHash(t)) {
            value = security::hashPassword(t);
        }
        values << value;
    }
    return values;
}

// The refusal for the first card of A without what every card has; empty when there is none.
QString incompleteCard(db::Db& db) {
    QStringList missing;
    for (const QString& c : requiredColumns())
        missing << (moneyColumns().contains(c)
                        ? c + QStringLiteral(" IS NULL")
                        : QStringLiteral("%1 IS NULL OR TRIM(%1) = ''").arg(c));
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY cardid LIMIT 1")
                              .arg(requiredColumns().join(QStringLiteral(", ")),
                                   stageTable(Stage::A), missing.join(QStringLiteral(" OR "))));
    if (!q.next())
        return {};
    const QString card = q.value(0).toString().trimmed();
    for (int i = 0; i < requiredColumns().size(); ++i)
        if (q.value(i).isNull() || q.value(i).toString().trimmed().isEmpty())
            return (card.isEmpty() ? QStringLiteral("A数据中有一张卡")
                                   : QStringLiteral("A数据中卡编号为 %1 的卡").arg(card)) +
                   QStringLiteral("没有“%1”，不能用它更新数据库，请重新导入A数据！")
                       .arg(titleOf(requiredColumns()[i]));
    return {};
}
} // namespace

int importCards(db::Db& db, Stage into, const QList<QStringList>& sheetRows) {
    if (!titleRefusal(sheetRows).isEmpty())
        throw std::invalid_argument("the sheet's titles are not the cards' titles");
    // Every row is checked before the stage is touched: a refused row keeps the stage whole.
    QList<QVariantList> staged;
    for (int r = 1; r < sheetRows.size(); ++r) {
        const QStringList& row = sheetRows[r];
        if (row.isEmpty() || row[0].isEmpty())
            break;
        staged << stagedValues(row, r + 1);
    }
    const QString table = stageTable(into);
    const QStringList& cols = cardColumns();
    quint64 connection = 0;
    onStages(db, false, [&] {
        connection = db.connectionId();
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        db.exec(QStringLiteral("DELETE FROM %1").arg(stageTable(Stage::R)));
        BatchInsert insert(db, table);
        // The widths once; a value too wide is refused by the connection's own check.
        QList<int> widths;
        for (const QString& c : cols)
            widths << db.columnWidth(QStringLiteral("tbl_cardgrant"), c);
        for (const QVariantList& values : staged) {
            for (int c = 0; c < cols.size(); ++c)
                if (widths[c] > 0 && text::gbkLength(values[c].toString()) > widths[c])
                    db.checkWidths(QStringLiteral("tbl_cardgrant"), {{cols[c], values[c]}});
            insert.add(values);
        }
        insert.flush();
    });
    if (into != Stage::R)
        noteImported(db, into, connection);
    return int(staged.size());
}

QList<QStringList> analyseCards(db::Db& db) {
    const QString a = stageTable(Stage::A), b = stageTable(Stage::B), r = stageTable(Stage::R);
    const QString cols = joined();
    // Balances compare as four-place amounts on both engines.
    auto exists = [&](const QString& x, const QString& op, const QString& y) {
        return db.exists(QStringLiteral("SELECT 1 FROM %1 x JOIN %2 y ON y.cardid = x.cardid "
                                        "WHERE ROUND(x.surmoney, 4) %3 ROUND(y.surmoney, 4)")
                             .arg(x, y, op));
    };
    // Adds to R the rows of x whose balance stands in op to y's (and, for
    // step 2, differs from L's).
    auto addRows = [&](const QString& x, const QString& op, const QString& y) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 x JOIN %5 y ON y.cardid = "
                               "x.cardid WHERE ROUND(x.surmoney, 4) %6 ROUND(y.surmoney, 4)")
                    .arg(r, cols, prefixed("x"), x, y, op));
    };
    const QString l = QStringLiteral("tbl_cardgrant");
    // R is read inside the transaction too: after it, R may be on a
    // connection that has gone.
    const QList<QStringList> flagged = onStages(db, true, [&] {
        db.exec(QStringLiteral("DELETE FROM %1").arg(r));
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE cardid NOT IN "
                               "(SELECT cardid FROM %1)")
                    .arg(b, cols, a));
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE cardid NOT IN "
                               "(SELECT cardid FROM %1)")
                    .arg(a, cols, b));
        if (exists(a, "=", b))
            db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 x JOIN %5 y ON y.cardid "
                                   "= x.cardid JOIN %6 z ON z.cardid = x.cardid WHERE "
                                   "ROUND(x.surmoney, 4) = ROUND(y.surmoney, 4) AND "
                                   "ROUND(x.surmoney, 4) <> ROUND(z.surmoney, 4)")
                        .arg(r, cols, prefixed("x"), a, b, l));
        // A larger in one shop than in the other: second's rows that moved
        // up from L; when second also has cards that moved down, first's rows
        // that moved either way. Used both ways round.
        auto larger = [&](const QString& first, const QString& second) {
            if (exists(second, ">", l))
                addRows(second, ">", l);
            if (exists(second, "<", l)) {
                if (exists(first, ">", l))
                    addRows(first, ">", l);
                if (exists(first, "<", l))
                    addRows(first, "<", l);
            }
        };
        if (exists(a, ">", b))
            larger(a, b);
        if (exists(a, "<", b))
            larger(b, a);
        return cardRows(db, r);
    });
    // The grid shows each row once, though a repeated step adds it again.
    QList<QStringList> rows;
    QSet<QString> seen;
    for (const QStringList& row : flagged)
        if (!seen.contains(row.join(QChar(0x1f)))) {
            seen.insert(row.join(QChar(0x1f)));
            rows << row;
        }
    return rows;
}

namespace {
int rowsOf(db::Db& db, Stage s) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(stageTable(s))).toInt();
}
} // namespace

int stageCount(db::Db& db, Stage s) {
    return onStages(db, false, [&] { return rowsOf(db, s); });
}

int cardCount(db::Db& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_cardgrant")).toInt();
}

QString exportRefusal(const QString& operatorName) {
    return operatorName == QStringLiteral("管理员") ? QString()
                                                    : QStringLiteral("只有管理员才能导出数据！");
}

QString refillRefusal(db::Db& db, const QString& operatorName) {
    if (operatorName != QStringLiteral("管理员"))
        return QStringLiteral("只有管理员才能更新数据库！");
    return onStages(db, false, [&] {
        if (QString lost = lostText(db); !lost.isEmpty())
            return lost;
        if (rowsOf(db, Stage::A) == 0)
            return QStringLiteral("A数据为空，请先导入数据！");
        return incompleteCard(db);
    });
}

void refillCards(db::Db& db) {
    onStages(db, true, [&] {
        if (const QString incomplete = incompleteCard(db); !incomplete.isEmpty())
            throw db::DbError(incomplete);
        db.exec(QStringLiteral("DELETE FROM tbl_cardgrant"));
        db.exec(QStringLiteral("INSERT INTO tbl_cardgrant (%1) SELECT %1 FROM %2")
                    .arg(joined(), stageTable(Stage::A)));
    });
}

} // namespace frontdesk::exchange
