// The daily revenue report: the twenty sums of a date range laid out in eight blocks, and its print
// lines.
#include "frontdesk/reports/revenue_report.h"

#include <QHash>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/base/flag_words.h"
#include "common/base/money_round.h"
#include "common/base/numbers.h"
#include "common/db/db.h"
#include "common/db/report_read.h"
#include "common/db/side_read.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::reports {

namespace {

const RevenueColumn kColumns[kRevenueColumns] = {
    {"美发营业额", "姓名", 51, "mfsname"},          {"美发营业额", "金额", 40, "mfsfwje"},
    {"产品销售收入", "货品名称", 102, "mfshpname"}, {"产品销售收入", "姓名", 52, "mfsname02"},
    {"产品销售收入", "金额", 39, "mfshpje"},        {"卡销售收入", "卡号", 103, "mfscardno"},
    {"卡销售收入", "姓名", 55, "mfsname03"},        {"卡销售收入", "金额", 47, "mfsknje"},
    {"美容营业额", "项目", 122, "mrsproname"},      {"美容营业额", "姓名", 62, "mrsname"},
    {"美容营业额", "金额", 38, "mrsproje"},         {"产品销售收入", "品名", 110, "mrshpname"},
    {"产品销售收入", "姓名", 54, "mrsname02"},      {"产品销售收入", "金额", 48, "mrshpje"},
    {"卡销售收入", "卡名称", 105, "mrscardname"},   {"卡销售收入", "姓名", 55, "mrsname03"},
    {"卡销售收入", "金额", 52, "mrsknje"},          {"美 发 卡", "卡号", 73, "mfcardno"},
    {"美 发 卡", "姓名", 51, "mfcardname"},         {"美 发 卡", "金额", 46, "mfcardje"},
    {"美 容 卡", "卡号", 73, "mrcardno"},           {"美 容 卡", "姓名", 49, "mrcardname"},
    {"美 容 卡", "金额", 40, "mrcardje"},
};

// The blocks by their first column; the hair services block has no item column.
enum Block {
    HairSvc,
    HairGoods,
    HairCards,
    BeautySvc,
    BeautyGoods,
    BeautyCards,
    HairDeduct,
    BeautyDeduct
};
constexpr int kBlockColumn[] = {0, 2, 5, 8, 11, 14, 17, 20};

// A line's worth as the schema's money rule says, the product rounded to
// four places, here in ten-thousandths (a group's amount is the sum of its
// lines'): rounded to a whole number, which SQLite does without printing it.
const char* const kRevenueLineUnits =
    "CAST(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC) * 10000) AS BIGINT)";

QString fromUtf8(const char* s) {
    return QString::fromUtf8(s);
}

// A line of a block: the name, the staff and the amount as shown, with the
// value the totals add up.
struct Line {
    QString name, staff, amount;
    Money value;
};
// An amount as a block shows it.
struct Shown {
    QString text;
    Money value;
};

// How a query raises the row count before its lines are written.
enum class Raise { ToBlock, ByCount };

class Filler {
public:
    Filler(RevenueGrid& g) : g_(g) {}

    void write(Block b, const QList<Line>& lines, Raise raise) {
        const int n = int(lines.size());
        if (raise == Raise::ToBlock)
            rowCount_ = std::max(rowCount_, counter_[b] + n);
        else
            rowCount_ += n;
        ensureRows(std::max(rowCount_, counter_[b] + n));
        const int c0 = kBlockColumn[b];
        const int amountColumn = b == HairSvc ? c0 + 1 : c0 + 2;
        for (const Line& l : lines) {
            QStringList& row = g_.rows[counter_[b]++];
            if (b != HairSvc)
                row[c0] = l.name;
            row[amountColumn - 1] = l.staff;
            row[amountColumn] = l.amount;
            sums_[amountColumn] += l.value;
        }
        any_[amountColumn] = any_[amountColumn] || n > 0;
    }

    void finish() {
        ensureRows(rowCount_ + 3);
        QStringList& totals = g_.rows.last();
        totals[0] = QStringLiteral("合计");
        // Each amount column's lines as shown, added up as they were written.
        for (int c : kRevenueAmountColumns)
            totals[c] = any_[c] ? sums_[c].toString(2) : QStringLiteral("0");
        const Money h = sums_[1] + sums_[4] + sums_[7];
        const Money b = sums_[10] + sums_[13] + sums_[16];
        const Money k = sums_[19] + sums_[22];
        g_.totalsLine = QStringLiteral("美发收入合计：") + h.toString(2) +
                        QStringLiteral("  美容收入合计：") + b.toString(2) +
                        QStringLiteral("  卡中减额合计：") + k.toString(2);
        g_.complete = true;
    }

private:
    void ensureRows(int n) {
        while (g_.rows.size() < n)
            g_.rows.append(QStringList(kRevenueColumns, QString()));
    }
    RevenueGrid& g_;
    // The grid keeps at least one row.
    int rowCount_ = 1;
    int counter_[8] = {};
    Money sums_[kRevenueColumns];
    bool any_[kRevenueColumns] = {};
};

Shown whole(Money m) {
    const Money v = roundedHalfEven(m);
    return {v.toString(0), v};
}

Money money(const QVariantMap& r, const char* col = "amt") {
    return Money::fromVariant(r.value(QString::fromLatin1(col)));
}

QString text(const QVariantMap& r, const char* col) {
    return r.value(QString::fromLatin1(col)).toString().trimmed();
}

// The business lines, and the kinds of line the line blocks list (what
// cards paid, whatever the item, is a kind of its own).
const QString kLineWords[] = {QStringLiteral("美发"), QStringLiteral("美容")};
enum Kind { Service, Goods, CardSale, CardPaid };
// A line's business line × 4 + its kind, worked out as the database reads it.
const char* const kBucket =
    "CASE WHEN v.mrormf = '美发' THEN 0 ELSE 4 END + CASE WHEN m.ynsub = '是' THEN 3 "
    "WHEN m.prokind = '服务' THEN 0 WHEN m.prokind = '货品' THEN 1 ELSE 2 END";
// A group of lines: a staff member and an item (the card for card-paid
// lines, the card number for card sales, the item's name otherwise).
struct LineGroup {
    QString staff, item;
    Money amt;
};

// The distinct names of a pass, each numbered in the order first met.
class PassNames {
public:
    int id(const QString& name) {
        const auto it = ids_.constFind(name);
        if (it != ids_.constEnd())
            return it.value();
        const int n = int(names_.size());
        ids_.insert(name, n);
        names_.append(name);
        return n;
    }
    const QString& name(int id) const { return names_[id]; }
    // Each name's place in the names' own order.
    std::vector<int> ranks() const {
        std::vector<int> order(names_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [this](int x, int y) { return names_[x].compare(names_[y]) < 0; });
        std::vector<int> rank(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            rank[size_t(order[i])] = int(i);
        return rank;
    }

private:
    QHash<QString, int> ids_;
    QList<QString> names_;
};

// One pass over the lines (or their voucher cover) of the range, its groups
// by business line and kind, each ordered by staff and item as the blocks
// order their lines.
class LinePass {
public:
    // Takes the rows of q (bucket: line × 4 + kind, staff, item, amount in
    // ten-thousandths), sorts them by bucket, staff and item and adds up the
    // rows of one group. A year's lines name a few hundred staff members and
    // items and some thousands of cards: each name is kept once, by a number,
    // and the rows are sorted by the names' ranks, not by the names.
    explicit LinePass(QSqlQuery& q) {
        struct Row {
            int bucket, staff, item;
            qint64 units;
        };
        PassNames staff, items;
        std::vector<Row> rows;
        while (q.next()) {
            const int b = q.value(0).toInt();
            if (b >= 0 && b < 8)
                rows.push_back({b, staff.id(q.value(1).toString()), items.id(q.value(2).toString()),
                                q.value(3).toLongLong()});
        }
        const std::vector<int> staffRank = staff.ranks(), itemRank = items.ranks();
        std::sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
            if (x.bucket != y.bucket)
                return x.bucket < y.bucket;
            if (x.staff != y.staff)
                return staffRank[x.staff] < staffRank[y.staff];
            return itemRank[x.item] < itemRank[y.item];
        });
        for (size_t i = 0; i < rows.size();) {
            const Row& r = rows[i];
            qint64 units = 0;
            size_t j = i;
            for (; j < rows.size() && rows[j].bucket == r.bucket && rows[j].staff == r.staff &&
                   rows[j].item == r.item;
                 ++j)
                units += rows[j].units;
            groups_[r.bucket / 4][r.bucket % 4].append(
                {staff.name(r.staff), items.name(r.item), Money::fromUnits(units)});
            i = j;
        }
    }
    // The groups of one line and kind; by staff alone (the hair services
    // block) the items of one staff member are added up.
    QList<LineGroup> of(int line, Kind kind, bool byItem) const {
        const QList<LineGroup>& all = groups_[line][kind];
        if (byItem)
            return all;
        QList<LineGroup> out;
        for (const LineGroup& g : all) {
            if (!out.isEmpty() && out.last().staff == g.staff)
                out.last().amt += g.amt;
            else
                out.append(g);
        }
        return out;
    }

private:
    QList<LineGroup> groups_[2][4];
};

// The saved lines of the range that the line blocks list, in one pass: sold
// in the range (by the bill's day) or returned in it.
LinePass linePass(db::Db& db, bool returned, const db::Params& range) {
    // The lines, not their groups: a year holds a group for nearly every
    // card-paid line and card sale, which the database would sort on disk
    // to find.
    const QString sql =
        QStringLiteral("SELECT ") + fromUtf8(kBucket) +
        QStringLiteral(", m.mrsname, CASE WHEN m.ynsub = '是' THEN m.cardid "
                       "WHEN m.prokind = '售卡' THEN m.proid ELSE m.proname END, ") +
        fromUtf8(kRevenueLineUnits) +
        QStringLiteral(" FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE ") +
        // A return is selected by its line alone: the void marks the header
        // too once its last open line goes, and the sale must still net with
        // its return.
        (returned ? QStringLiteral("m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2")
                  : QStringLiteral("v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" AND m.ynsave = '是' AND v.mrormf IN ('美发', '美容') "
                       "AND ((m.ynsub = '否' AND m.prokind IN ('服务', '货品', '售卡')) "
                       "OR (m.ynsub = '是' AND m.cardid IS NOT NULL AND m.cardid <> '无'))");
    if (db.engine() != db::Engine::PostgreSQL) {
        QSqlQuery q = db.exec(sql, range);
        return LinePass(q);
    }
    // A year's lines are a tenth of ten years' and lie together, as they were
    // written. Costing a page read through an index as a disk's seek,
    // PostgreSQL reads every line of the table to find them (a month's it
    // finds by the bills' index), a pass as long as the ten years' own. Told
    // that such a read costs about what a page read in turn does (the pages
    // are in the server's memory), it finds a year's lines by the bills' index
    // too, and lets that index scan share out among as many processes as the
    // server allows, however few pages of the index the range takes. Ten
    // years' lines it still reads whole. For this statement alone: set inside
    // a savepoint of the report's read, and undone with it.
    db::Transaction t(db);
    db.savepoint(QStringLiteral("line_pass"));
    db.exec(QStringLiteral("SET LOCAL random_page_cost = 1.1"));
    db.exec(QStringLiteral("SET LOCAL min_parallel_index_scan_size = 0"));
    QSqlQuery q = db.exec(sql, range);
    LinePass pass(q);
    db.rollbackToSavepoint(QStringLiteral("line_pass"));
    db.releaseSavepoint(QStringLiteral("line_pass"));
    t.commit();
    return pass;
}

// The voucher cover of cash lines of the range: standing against lines of
// bills of the range, or against cash lines voided in it (the void handed
// back the worth less the cover). Services and goods only.
LinePass coverPass(db::Db& db, bool voided, const db::Params& range) {
    // The cover of the range's bills is found from the bills (a voucher use
    // carries its bill, the bill of the line it covers), that of the lines
    // voided in it from the lines: either way by the range's index, not by
    // reading every voucher use ever made.
    const QString sql =
        QStringLiteral("SELECT ") + fromUtf8(kBucket) +
        QStringLiteral(", m.mrsname, m.proname, "
                       "CAST(ROUND(SUM(d.salemoney) * 10000) AS BIGINT) FROM ") +
        (voided ? QStringLiteral("tbl_salevoumx m JOIN tbl_daijinm d ON d.lsid = m.lsid "
                                 "JOIN tbl_salevou v ON v.saleid = m.saleid WHERE m.ynback = '是' "
                                 "AND m.backdate >= :d1 AND m.backdate <= :d2")
                : QStringLiteral("tbl_salevou v JOIN tbl_daijinm d ON d.saleid = v.saleid "
                                 "JOIN tbl_salevoumx m ON m.lsid = d.lsid AND m.saleid = v.saleid "
                                 "WHERE v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" AND m.ynsave = '是' AND m.ynsub = '否' AND m.prokind IN ('服务', '货品') "
                       "AND v.mrormf IN ('美发', '美容') GROUP BY 1, 2, 3");
    QSqlQuery q = db.exec(sql, range);
    return LinePass(q);
}

// The recharges of the range per card and staff, each under the business
// line(s) of the bill its card was sold on (a card sold on no bill is in
// neither): one look-up of the card's sale per card, for both blocks.
struct Recharges {
    QList<LineGroup> of[2];
};
Recharges rechargeGroups(db::Db& db, const db::Params& range) {
    Recharges r;
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT t.item, t.staff, t.amt, (SELECT MIN(v.mrormf) || '|' || MAX(v.mrormf) "
            "FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
            "WHERE m.proid = t.item AND m.prokind = '售卡' AND v.mrormf IN ('美发', '美容')) "
            "FROM (SELECT cardid AS item, mrsname AS staff, ROUND(SUM(getmoney), 4) AS amt "
            "FROM tbl_fillcard WHERE filldate >= :d1 AND filldate <= :d2 "
            "GROUP BY cardid, mrsname) t ORDER BY 1, 2"),
        range);
    while (q.next()) {
        const QString lines = q.value(3).toString();
        const LineGroup g{q.value(1).toString(), q.value(0).toString(),
                          Money::fromVariant(q.value(2))};
        for (int l = 0; l < 2; ++l)
            if (lines.contains(kLineWords[l]))
                r.of[l].append(g);
    }
    return r;
}

// The recharges, or none when they cannot be read: their lines are left out, as the report
// always did. Inside the report's read a failed statement would end the read on the server: it is
// undone to a savepoint.
Recharges rechargeGroupsOrNone(db::Db& db, const db::Params& range) {
    const QString mark = QStringLiteral("recharges");
    const bool inside = db.inTransaction();
    try {
        if (inside)
            db.savepoint(mark);
        Recharges r = rechargeGroups(db, range);
        if (inside)
            db.releaseSavepoint(mark);
        return r;
    } catch (const db::DbError& e) {
        // A lost connection fails the report's next read as it is.
        if (inside && e.kind() != db::DbError::Kind::ConnectionLost) {
            try {
                db.rollbackToSavepoint(mark);
                db.releaseSavepoint(mark);
            } catch (const db::DbError&) {
            }
        }
        return Recharges{};
    }
}

// A name as shown: trimmed, with its marker.
QString marked(const QString& name, const QString& mark) {
    return mark.isEmpty() ? name.trimmed() : name.trimmed() + mark;
}

// Lines of grouped sums: the item (with a marker), the staff (with "[退]" on
// returns) and the amount in the given form.
template <class Fmt>
QList<Line> linesOf(const QList<QVariantMap>& rows, const QString& itemMark, bool returned,
                    Fmt fmt) {
    QList<Line> out;
    for (const QVariantMap& r : rows) {
        const Shown a = fmt(money(r));
        out.append({marked(r.value(QStringLiteral("item")).toString(), itemMark),
                    marked(r.value(QStringLiteral("staff")).toString(),
                           returned ? QStringLiteral("[退]") : QString()),
                    a.text, a.value});
    }
    return out;
}

template <class Fmt>
QList<Line> linesOf(const QList<LineGroup>& groups, const QString& itemMark, bool returned,
                    Fmt fmt) {
    const QString staffMark = returned ? QStringLiteral("[退]") : QString();
    QList<Line> out;
    out.reserve(groups.size());
    for (const LineGroup& g : groups) {
        Shown a = fmt(g.amt);
        out.append(
            {marked(g.item, itemMark), marked(g.staff, staffMark), std::move(a.text), a.value});
    }
    return out;
}

// An exact amount given back ("+") or taken off ("-").
Shown exact(const Money& m, bool off) {
    return {off ? QStringLiteral("-") + shortestText(m) : shortestText(m), off ? -m : m};
}

// The voucher cover of a block's lines: taken off on the bill's day, given
// back on the day the line is voided in cash. The hair services block,
// which lists staff only, carries the marker on the staff member.
QList<Line> coverLines(const QList<LineGroup>& groups, bool back, bool staffOnly) {
    const QString mark = back ? QStringLiteral("[代金券][退]") : QStringLiteral("[代金券]");
    QList<Line> out;
    for (const LineGroup& g : groups) {
        Shown a = exact(g.amt, !back);
        if (staffOnly)
            out.append({{}, marked(g.staff, mark), std::move(a.text), a.value});
        else
            out.append({marked(g.item, mark), marked(g.staff, {}), std::move(a.text), a.value});
    }
    return out;
}

} // namespace

const RevenueColumn (&revenueColumns())[kRevenueColumns] {
    return kColumns;
}

const QStringList& revenueMarkers() {
    static const QStringList m = {QStringLiteral("充值"),    QStringLiteral("[定金]"),
                                  QStringLiteral("[作废]"),  QStringLiteral("[挂帐]"),
                                  QStringLiteral("[消帐]"),  QStringLiteral("[退]"),
                                  QStringLiteral("[代金券]")};
    return m;
}

void computeRevenue(db::Db& db, QDate d1, QDate d2, RevenueGrid& grid) {
    grid = RevenueGrid{};
    const db::Params range{{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
                           {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}};
    constexpr int hair = 0, beauty = 1;
    auto plus = [](Money m) { return whole(m); };
    auto minus = [](Money m) { return whole(-m); };
    auto oneDecimal = [](Money m) -> Shown {
        const Money v = m.rounded(1);
        return {text::floatToStr(v.toDouble()), v};
    };
    auto cents = [](Money m) -> Shown {
        const Money v = m.rounded(2);
        return {shortestText(v), v};
    };
    auto minusCents = [](Money m) -> Shown {
        const Money v = m.rounded(2);
        return {QStringLiteral("-") + shortestText(v), -v};
    };
    Filler f(grid);
    // Every block reads the same moment, however long the report takes while the tills save.
    const db::ReportRead moment(db);

    // Every line block reads two passes over the lines (sold, returned) and
    // two over the cover of their vouchers; the blocks of cards the range's
    // recharges. On a server the passes but the first and the recharges are
    // read on connections of their own while this one reads the sold lines,
    // the longest: the server answers them at once. Each is taken when a
    // block first needs it: a failing one leaves the lines written before it.
    // Recharges (13, 16): a failure to read them is passed over, their lines
    // left out, as the report always did.
    using Others = std::array<LinePass, 3>;
    db::SideRead<Others> others(db, [range](db::Db& d) {
        return Others{linePass(d, true, range), coverPass(d, false, range),
                      coverPass(d, true, range)};
    });
    db::SideRead<Recharges> sideRecharges(
        db, [range](db::Db& d) { return rechargeGroupsOrNone(d, range); });
    std::optional<LinePass> passes[4];
    auto pass = [&](int i) -> const LinePass& {
        if (!passes[i]) {
            if (i == 0) {
                passes[0] = linePass(db, false, range);
            } else {
                Others o = others.get();
                for (int k = 1; k < 4; ++k)
                    passes[k] = std::move(o[size_t(k - 1)]);
            }
        }
        return *passes[i];
    };
    const int sold = 0, back = 1, cover = 2, coverBack = 3;
    auto lineBlock = [&](Block b, int line, Kind kind, bool byItem, auto saleFmt) {
        f.write(b, linesOf(pass(sold).of(line, kind, byItem), {}, false, saleFmt), Raise::ToBlock);
        f.write(b, linesOf(pass(back).of(line, kind, byItem), {}, true, minus), Raise::ToBlock);
        if (kind == CardSale || kind == CardPaid)
            return;
        // A voucher paid part of the line: no cash came in for it.
        f.write(b, coverLines(pass(cover).of(line, kind, byItem), false, !byItem), Raise::ToBlock);
        f.write(b, coverLines(pass(coverBack).of(line, kind, byItem), true, !byItem),
                Raise::ToBlock);
    };
    std::optional<Recharges> recharges;
    auto rechargesOf = [&](int line) -> QList<LineGroup> {
        if (!recharges)
            recharges = sideRecharges.get();
        return recharges->of[line];
    };

    // 1, 2: hair services per staff member; 3, 4: hair goods.
    lineBlock(HairSvc, hair, Service, false, plus);
    lineBlock(HairGoods, hair, Goods, true, plus);
    // 5, 6: beauty services; 7 deposits; 8 on-account items.
    lineBlock(BeautySvc, beauty, Service, true, oneDecimal);
    {
        // A deposit stands on the day it was taken whatever became of it, and
        // its void gives it back on the void's day, so that a past day keeps
        // the figure it had and the drawer's hand-back shows where it happened.
        QList<Line> lines;
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT 0 AS voided, bz, proname, ROUND(SUM(qkmoney), 4) FROM tbl_gzqk "
                           "WHERE flag = '0' AND fsrq >= :d1 AND fsrq <= :d2 GROUP BY bz, proname "
                           "UNION ALL SELECT 1, bz, proname, ROUND(SUM(qkmoney), 4) FROM tbl_gzqk "
                           "WHERE flag = '0' AND ynvoid = '作废' AND hkrq >= :d1 AND hkrq <= :d2 "
                           "GROUP BY bz, proname ORDER BY 1, 2, 3"),
            range);
        while (q.next()) {
            const bool voided = q.value(0).toInt() != 0;
            const Money amt = Money::fromVariant(q.value(3));
            const Shown a = voided ? whole(-amt) : whole(amt);
            lines.append({marked(q.value(2).toString(), voided ? QStringLiteral("[定金][作废]")
                                                               : QStringLiteral("[定金]")),
                          q.value(1).toString().trimmed(), a.text, a.value});
        }
        f.write(BeautySvc, lines, Raise::ByCount);
    }
    {
        // An item gives its amount off on the day it was raised and back on
        // the day it was closed, two lines when the range holds both days, so
        // that a day keeps the figure it had: settled at 销帐 as "[消帐]",
        // cancelled by the void of its line as "[挂帐][退]" (the void's
        // return line takes the line's whole worth off that day).
        db::Params p = range;
        p.insert(QStringLiteral("void"), kClosedByVoid);
        QList<Line> lines;
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT proname, bz, qkmoney, fsrq AS day, 0 AS closing, id FROM tbl_gzqk "
                "WHERE flag = '1' AND COALESCE(sx, '') <> '定金' AND fsrq >= :d1 AND fsrq <= :d2 "
                "UNION ALL SELECT proname, bz, qkmoney, hkrq, CASE WHEN COALESCE(closedby, '') "
                "= :void THEN 2 ELSE 1 END, id FROM tbl_gzqk WHERE flag = '1' "
                "AND COALESCE(sx, '') <> '定金' AND hkrq >= :d1 AND hkrq <= :d2 "
                "ORDER BY 4, 6, 5"),
            p);
        while (q.next()) {
            const int closing = q.value(4).toInt();
            const Shown a = exact(Money::fromVariant(q.value(2)), closing == 0);
            const QString mark = closing == 0   ? QStringLiteral("[挂帐]")
                                 : closing == 1 ? QStringLiteral("[消帐]")
                                                : QStringLiteral("[挂帐][退]");
            lines.append({marked(q.value(0).toString(), mark), q.value(1).toString().trimmed(),
                          a.text, a.value});
        }
        f.write(BeautySvc, lines, Raise::ByCount);
    }
    // 9, 10: beauty goods.
    lineBlock(BeautyGoods, beauty, Goods, true, plus);
    // 11, 12, 13: hair card sales, their returns and the recharges of hair cards.
    lineBlock(HairCards, hair, CardSale, true, plus);
    f.write(HairCards, linesOf(rechargesOf(hair), QStringLiteral("充值"), false, plus),
            Raise::ToBlock);
    // 14, 15, 16: beauty card sales, every card refund, recharges of beauty cards.
    f.write(BeautyCards, linesOf(pass(sold).of(beauty, CardSale, true), {}, false, plus),
            Raise::ToBlock);
    {
        // A refund takes off the balance paid back, as 每日现金收入 does: the
        // card's sale took its sale amount alone, so its deposit (cardyj)
        // never came into these figures and is not taken out of them.
        const QList<QVariantMap> rows = db.select(
            QStringLiteral(
                "SELECT cardid AS item, sellname AS staff, ROUND(SUM(surmoney), 4) AS amt "
                "FROM tbl_backcard WHERE backdate >= :d1 AND backdate <= :d2 "
                "GROUP BY cardid, sellname ORDER BY sellname, cardid"),
            range);
        f.write(BeautyCards, linesOf(rows, {}, true, minus), Raise::ToBlock);
    }
    f.write(BeautyCards, linesOf(rechargesOf(beauty), QStringLiteral("充值"), false, plus),
            Raise::ByCount);
    // 17 to 20: what cards paid, per business line, and its returns.
    f.write(HairDeduct, linesOf(pass(sold).of(hair, CardPaid, true), {}, false, cents),
            Raise::ToBlock);
    f.write(HairDeduct, linesOf(pass(back).of(hair, CardPaid, true), {}, true, minusCents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(pass(sold).of(beauty, CardPaid, true), {}, false, cents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(pass(back).of(beauty, CardPaid, true), {}, true, minusCents),
            Raise::ToBlock);
    f.finish();
}

QString revenuePrintKey(const QString& workstationId) {
    const QString w = workstationId.trimmed();
    return w.isEmpty() ? QSysInfo::machineHostName() : w;
}

QString saveRevenuePrint(db::Db& db, const QString& printKey, const QList<QStringList>& rows,
                         QDate lastDay) {
    return db::unitOfWork(db, [&] {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db.exec(QStringLiteral("DELETE FROM tbl_printerrb WHERE printkey = :k"), {{"k", printKey}});
        int rowNo = 0;
        for (const QStringList& r : rows) {
            QVariantMap v{{QStringLiteral("printkey"), printKey},
                          {QStringLiteral("printid"), id},
                          {QStringLiteral("rowno"), rowNo++},
                          {QStringLiteral("mfze"), lastDay.toString(QStringLiteral("yyyy-MM-dd"))}};
            for (int c = 0; c < kRevenueColumns; ++c)
                v.insert(QString::fromLatin1(kColumns[c].printColumn), r.value(c).trimmed());
            db.insert(QStringLiteral("tbl_printerrb"), v);
        }
        return id;
    });
}

QList<QStringList> loadRevenuePrint(db::Db& db, const QString& printId) {
    QList<QStringList> out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT * FROM tbl_printerrb WHERE printid = :p ORDER BY rowno"),
                   {{"p", printId}})) {
        QStringList row;
        for (const RevenueColumn& c : kColumns)
            row.append(r.value(QString::fromLatin1(c.printColumn)).toString());
        out.append(row);
    }
    return out;
}

} // namespace frontdesk::reports
