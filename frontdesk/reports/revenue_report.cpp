// The daily revenue report: the twenty sums of a date range laid out in eight blocks, and its print
// lines.
#include "frontdesk/reports/revenue_report.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>

#include <optional>

#include "common/base/flag_words.h"
#include "common/base/money_round.h"
#include "common/base/numbers.h"
#include "common/db/db.h"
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

// A line's worth, summed as the schema's money rule says (each product
// rounded to four places, then the sum).
const char* const kLineSum =
    "ROUND(SUM(ROUND(CAST(m.salemoney * m.salenum * m.kwdiscount AS NUMERIC), 4)), 4)";

QString fromUtf8(const char* s) {
    return QString::fromUtf8(s);
}

struct Line {
    QString name, staff, amount;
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
        for (const Line& l : lines) {
            QStringList& row = g_.rows[counter_[b]++];
            if (b == HairSvc) {
                row[c0] = l.staff;
                row[c0 + 1] = l.amount;
            } else {
                row[c0] = l.name;
                row[c0 + 1] = l.staff;
                row[c0 + 2] = l.amount;
            }
        }
    }

    void finish() {
        ensureRows(rowCount_ + 3);
        QStringList& totals = g_.rows.last();
        totals[0] = QStringLiteral("合计");
        Money sums[kRevenueColumns];
        bool any[kRevenueColumns] = {};
        for (int r = 0; r + 1 < g_.rows.size(); ++r)
            for (int c : kRevenueAmountColumns) {
                const QString t = g_.rows[r][c].trimmed();
                if (t.isEmpty())
                    continue;
                bool ok = false;
                const Money m = Money::fromString(t, &ok);
                if (!ok)
                    continue;
                sums[c] += m;
                any[c] = true;
            }
        for (int c : kRevenueAmountColumns)
            totals[c] = any[c] ? sums[c].toString(2) : QStringLiteral("0");
        const Money h = sums[1] + sums[4] + sums[7];
        const Money b = sums[10] + sums[13] + sums[16];
        const Money k = sums[19] + sums[22];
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
};

QString whole(Money m) {
    return roundedHalfEven(m).toString(0);
}

Money money(const QVariantMap& r, const char* col = "amt") {
    return Money::fromVariant(r.value(QString::fromLatin1(col)));
}

QString text(const QVariantMap& r, const char* col) {
    return r.value(QString::fromLatin1(col)).toString().trimmed();
}

// The saved lines of the range that the report's line blocks list, in one
// pass: sold in the range (by the bill's day) or returned in it. Each group
// is a business line, a kind ("卡" for what cards paid, whatever the item),
// a staff member and an item (the card for card-paid lines, the card number
// for card sales, the item's name otherwise), ordered by staff and item as
// each block orders its lines.
struct LineGroup {
    QString line, kind, staff, item;
    Money amt;
};

QList<LineGroup> lineGroups(db::Db& db, bool returned, const db::Params& range) {
    const QString sql =
        QStringLiteral("SELECT v.mrormf, CASE WHEN m.ynsub = '是' THEN '卡' ELSE m.prokind END, "
                       "m.mrsname, CASE WHEN m.ynsub = '是' THEN m.cardid "
                       "WHEN m.prokind = '售卡' THEN m.proid ELSE m.proname END, ") +
        fromUtf8(kLineSum) +
        QStringLiteral(" FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid WHERE ") +
        // A return is selected by its line alone: the void marks the header
        // too once its last open line goes, and the sale must still net with
        // its return.
        (returned ? QStringLiteral("m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2")
                  : QStringLiteral("v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" AND m.ynsave = '是' AND v.mrormf IN ('美发', '美容') "
                       "AND ((m.ynsub = '否' AND m.prokind IN ('服务', '货品', '售卡')) "
                       "OR (m.ynsub = '是' AND m.cardid IS NOT NULL AND m.cardid <> '无')) "
                       "GROUP BY 1, 2, 3, 4 ORDER BY 3, 4");
    QList<LineGroup> out;
    QSqlQuery q = db.exec(sql, range);
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), Money::fromVariant(q.value(4))});
    return out;
}

// The voucher cover of cash lines of the range: standing against lines of
// bills of the range, or against cash lines voided in it (the void handed
// back the worth less the cover). Grouped as lineGroups, services and goods
// only.
QList<LineGroup> coverGroups(db::Db& db, bool voided, const db::Params& range) {
    const QString sql =
        QStringLiteral("SELECT v.mrormf, m.prokind, m.mrsname, m.proname, "
                       "ROUND(SUM(d.salemoney), 4) FROM tbl_daijinm d "
                       "JOIN tbl_salevoumx m ON m.lsid = d.lsid "
                       "JOIN tbl_salevou v ON v.saleid = m.saleid WHERE ") +
        (voided ? QStringLiteral("m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2")
                : QStringLiteral("v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" AND m.ynsave = '是' AND m.ynsub = '否' AND m.prokind IN ('服务', '货品') "
                       "AND v.mrormf IN ('美发', '美容') GROUP BY 1, 2, 3, 4 ORDER BY 3, 4");
    QList<LineGroup> out;
    QSqlQuery q = db.exec(sql, range);
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), Money::fromVariant(q.value(4))});
    return out;
}

// The groups of one business line and kind, in their order; by staff alone
// (the hair services block) the items of one staff member are added up.
QList<LineGroup> groupsOf(const QList<LineGroup>& all, const QString& line, const QString& kind,
                          bool byItem) {
    QList<LineGroup> out;
    for (const LineGroup& g : all) {
        if (g.line != line || g.kind != kind)
            continue;
        if (!byItem && !out.isEmpty() && out.last().staff == g.staff) {
            out.last().amt += g.amt;
            continue;
        }
        out.append(g);
    }
    return out;
}

// Recharges of cards sold on bills of one business line.
QList<QVariantMap> rechargeSums(db::Db& db, const QString& line, const db::Params& range) {
    db::Params p = range;
    p.insert(QStringLiteral("l"), line);
    return db.select(
        QStringLiteral(
            "SELECT f.cardid AS item, f.mrsname AS staff, ROUND(SUM(f.getmoney), 4) AS amt "
            "FROM tbl_fillcard f WHERE f.filldate >= :d1 AND f.filldate <= :d2 "
            "AND EXISTS (SELECT 1 FROM tbl_salevoumx m JOIN tbl_salevou v "
            "ON v.saleid = m.saleid WHERE m.proid = f.cardid AND m.prokind = '售卡' "
            "AND v.mrormf = :l) "
            "GROUP BY f.cardid, f.mrsname ORDER BY f.cardid, f.mrsname"),
        p);
}

// Lines of grouped sums: the item (with a marker), the staff (with "[退]" on
// returns) and the amount in the given form.
template <class Fmt>
QList<Line> linesOf(const QList<QVariantMap>& rows, const QString& itemMark, bool returned,
                    Fmt fmt) {
    QList<Line> out;
    for (const QVariantMap& r : rows) {
        Line l;
        l.name = text(r, "item") + itemMark;
        l.staff = text(r, "staff") + (returned ? QStringLiteral("[退]") : QString());
        l.amount = fmt(money(r));
        out.append(l);
    }
    return out;
}

template <class Fmt>
QList<Line> linesOf(const QList<LineGroup>& groups, const QString& itemMark, bool returned,
                    Fmt fmt) {
    QList<Line> out;
    out.reserve(groups.size());
    for (const LineGroup& g : groups)
        out.append({g.item.trimmed() + itemMark,
                    g.staff.trimmed() + (returned ? QStringLiteral("[退]") : QString()),
                    fmt(g.amt)});
    return out;
}

// The voucher cover of a block's lines: taken off on the bill's day, given
// back on the day the line is voided in cash. The hair services block,
// which lists staff only, carries the marker on the staff member.
QList<Line> coverLines(const QList<LineGroup>& groups, bool back, bool staffOnly) {
    const QString mark = back ? QStringLiteral("[代金券][退]") : QStringLiteral("[代金券]");
    QList<Line> out;
    for (const LineGroup& g : groups) {
        const QString amount =
            back ? shortestText(g.amt) : QStringLiteral("-") + shortestText(g.amt);
        if (staffOnly)
            out.append({{}, g.staff.trimmed() + mark, amount});
        else
            out.append({g.item.trimmed() + mark, g.staff.trimmed(), amount});
    }
    return out;
}

} // namespace

const RevenueColumn (&revenueColumns())[kRevenueColumns] {
    return kColumns;
}

void computeRevenue(db::Db& db, QDate d1, QDate d2, RevenueGrid& grid) {
    grid = RevenueGrid{};
    const db::Params range{{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
                           {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}};
    const QString hair = QStringLiteral("美发"), beauty = QStringLiteral("美容");
    const QString svc = QStringLiteral("服务"), goods = QStringLiteral("货品"),
                  card = QStringLiteral("售卡"), paid = QStringLiteral("卡");
    auto plus = [](Money m) { return whole(m); };
    auto minus = [](Money m) { return whole(-m); };
    auto oneDecimal = [](Money m) { return text::floatToStr(m.rounded(1).toDouble()); };
    auto cents = [](Money m) { return shortestText(m.rounded(2)); };
    auto minusCents = [](Money m) -> QString {
        return QStringLiteral("-") + shortestText(m.rounded(2));
    };
    Filler f(grid);

    // Every line block reads two passes over the lines (sold, returned) and
    // two over the cover of their vouchers, each run when a block first
    // needs it: a failing one leaves the lines written before it.
    std::optional<QList<LineGroup>> passes[4];
    auto pass = [&](int i) -> const QList<LineGroup>& {
        if (!passes[i])
            passes[i] = i < 2 ? lineGroups(db, i == 1, range) : coverGroups(db, i == 3, range);
        return *passes[i];
    };
    const int sold = 0, back = 1, cover = 2, coverBack = 3;
    auto lineBlock = [&](Block b, const QString& line, const QString& kind, bool byItem,
                         auto saleFmt) {
        f.write(b, linesOf(groupsOf(pass(sold), line, kind, byItem), {}, false, saleFmt),
                Raise::ToBlock);
        f.write(b, linesOf(groupsOf(pass(back), line, kind, byItem), {}, true, minus),
                Raise::ToBlock);
        if (kind == card || kind == paid)
            return;
        // A voucher paid part of the line: no cash came in for it.
        f.write(b, coverLines(groupsOf(pass(cover), line, kind, byItem), false, !byItem),
                Raise::ToBlock);
        f.write(b, coverLines(groupsOf(pass(coverBack), line, kind, byItem), true, !byItem),
                Raise::ToBlock);
    };

    // 1, 2: hair services per staff member; 3, 4: hair goods.
    lineBlock(HairSvc, hair, svc, false, plus);
    lineBlock(HairGoods, hair, goods, true, plus);
    // 5, 6: beauty services; 7 deposits; 8 on-account items.
    lineBlock(BeautySvc, beauty, svc, true, oneDecimal);
    {
        QList<Line> lines;
        for (const QVariantMap& r : db.select(
                 QStringLiteral("SELECT bz, proname, ROUND(SUM(qkmoney), 4) AS amt FROM tbl_gzqk "
                                "WHERE flag = '0' AND (ynvoid IS NULL OR ynvoid = '') "
                                "AND fsrq >= :d1 AND fsrq <= :d2 "
                                "GROUP BY bz, proname ORDER BY bz, proname"),
                 range))
            lines.append(
                {text(r, "proname") + QStringLiteral("[定金]"), text(r, "bz"), whole(money(r))});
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
            const QString amount = shortestText(Money::fromVariant(q.value(2)));
            const QString mark = closing == 0   ? QStringLiteral("[挂帐]")
                                 : closing == 1 ? QStringLiteral("[消帐]")
                                                : QStringLiteral("[挂帐][退]");
            lines.append({q.value(0).toString().trimmed() + mark, q.value(1).toString().trimmed(),
                          closing == 0 ? QStringLiteral("-") + amount : amount});
        }
        f.write(BeautySvc, lines, Raise::ByCount);
    }
    // 9, 10: beauty goods.
    lineBlock(BeautyGoods, beauty, goods, true, plus);
    // 11, 12, 13: hair card sales, their returns and the recharges of hair cards.
    lineBlock(HairCards, hair, card, true, plus);
    f.write(HairCards, linesOf(rechargeSums(db, hair, range), QStringLiteral("充值"), false, plus),
            Raise::ToBlock);
    // 14, 15, 16: beauty card sales, every card refund, recharges of beauty cards.
    f.write(BeautyCards, linesOf(groupsOf(pass(sold), beauty, card, true), {}, false, plus),
            Raise::ToBlock);
    {
        const QList<QVariantMap> rows = db.select(
            QStringLiteral(
                "SELECT cardid AS item, sellname AS staff, "
                "ROUND(SUM(ROUND(COALESCE(surmoney, 0) + COALESCE(cardyj, 0), 4)), 4) AS amt "
                "FROM tbl_backcard WHERE backdate >= :d1 AND backdate <= :d2 "
                "GROUP BY cardid, sellname ORDER BY sellname, cardid"),
            range);
        f.write(BeautyCards, linesOf(rows, {}, true, minus), Raise::ToBlock);
    }
    f.write(BeautyCards,
            linesOf(rechargeSums(db, beauty, range), QStringLiteral("充值"), false, plus),
            Raise::ByCount);
    // 17 to 20: what cards paid, per business line, and its returns.
    f.write(HairDeduct, linesOf(groupsOf(pass(sold), hair, paid, true), {}, false, cents),
            Raise::ToBlock);
    f.write(HairDeduct, linesOf(groupsOf(pass(back), hair, paid, true), {}, true, minusCents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(groupsOf(pass(sold), beauty, paid, true), {}, false, cents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(groupsOf(pass(back), beauty, paid, true), {}, true, minusCents),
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
