// The daily revenue report: the twenty sums of a date range laid out in eight blocks, and its print
// lines.
#include "frontdesk/reports/revenue_report.h"

#include <QSysInfo>
#include <QUuid>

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

// Lines of bills of one business line and kind: sold in the range, or
// returned in it.
QList<QVariantMap> lineSums(db::Db& db, const QString& kind, const QString& line, bool returned,
                            bool byItem, const QString& itemColumn, const db::Params& range) {
    const QString item =
        byItem ? QStringLiteral("m.") + itemColumn + QStringLiteral(" AS item, ") : QString();
    const QString group =
        byItem ? QStringLiteral("m.mrsname, m.") + itemColumn : QStringLiteral("m.mrsname");
    const QString sql =
        QStringLiteral("SELECT ") + item + QStringLiteral("m.mrsname AS staff, ") +
        fromUtf8(kLineSum) +
        QStringLiteral(" AS amt FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
                       "WHERE m.prokind = :k AND v.mrormf = :l AND m.ynsave = '是' "
                       "AND m.ynsub = '否' AND ") +
        (returned ? QStringLiteral("m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2")
                  : QStringLiteral("v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + group;
    db::Params p = range;
    p.insert(QStringLiteral("k"), kind);
    p.insert(QStringLiteral("l"), line);
    return db.select(sql, p);
}

// The card-paid lines of one business line, grouped by card and staff.
QList<QVariantMap> deductionSums(db::Db& db, const QString& line, bool returned,
                                 const db::Params& range) {
    const QString sql =
        QStringLiteral("SELECT m.cardid AS item, m.mrsname AS staff, ") + fromUtf8(kLineSum) +
        QStringLiteral(" AS amt FROM tbl_salevoumx m JOIN tbl_salevou v ON v.saleid = m.saleid "
                       "WHERE m.ynsub = '是' AND m.ynsave = '是' AND v.mrormf = :l "
                       "AND m.cardid IS NOT NULL AND m.cardid <> '无' AND ") +
        // A return is selected by its line alone, as the cash returns are: the
        // void marks the header too once its last open line goes, and the sale
        // must still net with its return.
        (returned ? QStringLiteral("m.ynback = '是' AND m.backdate >= :d1 AND m.backdate <= :d2")
                  : QStringLiteral("v.saledate >= :d1 AND v.saledate <= :d2")) +
        QStringLiteral(" GROUP BY m.mrsname, m.cardid ORDER BY m.mrsname, m.cardid");
    db::Params p = range;
    p.insert(QStringLiteral("l"), line);
    return db.select(sql, p);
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

// An item that a line's void closed was cancelled, not paid: the on-account
// lines leave it out (the void's return line takes the line's worth off).
db::Params withVoidMark(db::Params p) {
    p.insert(QStringLiteral("void"), kClosedByVoid);
    return p;
}

enum class Sign { Plus, Minus };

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
                  card = QStringLiteral("售卡");
    auto plus = [](Money m) { return whole(m); };
    auto minus = [](Money m) { return whole(-m); };
    auto oneDecimal = [](Money m) { return text::floatToStr(m.rounded(1).toDouble()); };
    auto cents = [](Money m) { return shortestText(m.rounded(2)); };
    auto minusCents = [](Money m) -> QString {
        return QStringLiteral("-") + shortestText(m.rounded(2));
    };
    Filler f(grid);

    // 1, 2: hair services per staff member.
    f.write(HairSvc, linesOf(lineSums(db, svc, hair, false, false, {}, range), {}, false, plus),
            Raise::ToBlock);
    f.write(HairSvc, linesOf(lineSums(db, svc, hair, true, false, {}, range), {}, true, minus),
            Raise::ToBlock);
    // 3, 4: hair goods.
    f.write(HairGoods,
            linesOf(lineSums(db, goods, hair, false, true, "proname", range), {}, false, plus),
            Raise::ToBlock);
    f.write(HairGoods,
            linesOf(lineSums(db, goods, hair, true, true, "proname", range), {}, true, minus),
            Raise::ToBlock);
    // 5, 6: beauty services; 7 deposits; 8 on-account items.
    f.write(
        BeautySvc,
        linesOf(lineSums(db, svc, beauty, false, true, "proname", range), {}, false, oneDecimal),
        Raise::ToBlock);
    f.write(BeautySvc,
            linesOf(lineSums(db, svc, beauty, true, true, "proname", range), {}, true, minus),
            Raise::ToBlock);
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
        QList<Line> lines;
        for (const QVariantMap& r :
             db.select(QStringLiteral(
                           "SELECT proname, bz, qkmoney, hkrq FROM tbl_gzqk "
                           "WHERE flag = '1' AND COALESCE(sx, '') <> '定金' "
                           "AND COALESCE(closedby, '') <> :void "
                           "AND ((fsrq >= :d1 AND fsrq <= :d2) OR (hkrq >= :d1 AND hkrq <= :d2)) "
                           "ORDER BY fsrq, id"),
                       withVoidMark(range))) {
            const bool open = text(r, "hkrq").isEmpty();
            const QString amount = shortestText(money(r, "qkmoney"));
            lines.append(
                {text(r, "proname") + (open ? QStringLiteral("[挂帐]") : QStringLiteral("[消帐]")),
                 text(r, "bz"), open ? QStringLiteral("-") + amount : amount});
        }
        f.write(BeautySvc, lines, Raise::ByCount);
    }
    // 9, 10: beauty goods.
    f.write(BeautyGoods,
            linesOf(lineSums(db, goods, beauty, false, true, "proname", range), {}, false, plus),
            Raise::ToBlock);
    f.write(BeautyGoods,
            linesOf(lineSums(db, goods, beauty, true, true, "proname", range), {}, true, minus),
            Raise::ToBlock);
    // 11, 12, 13: hair card sales, their returns and the recharges of hair cards.
    f.write(HairCards,
            linesOf(lineSums(db, card, hair, false, true, "proid", range), {}, false, plus),
            Raise::ToBlock);
    f.write(HairCards,
            linesOf(lineSums(db, card, hair, true, true, "proid", range), {}, true, minus),
            Raise::ToBlock);
    f.write(HairCards, linesOf(rechargeSums(db, hair, range), QStringLiteral("充值"), false, plus),
            Raise::ToBlock);
    // 14, 15, 16: beauty card sales, every card refund, recharges of beauty cards.
    f.write(BeautyCards,
            linesOf(lineSums(db, card, beauty, false, true, "proid", range), {}, false, plus),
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
    f.write(HairDeduct, linesOf(deductionSums(db, hair, false, range), {}, false, cents),
            Raise::ToBlock);
    f.write(HairDeduct, linesOf(deductionSums(db, hair, true, range), {}, true, minusCents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(deductionSums(db, beauty, false, range), {}, false, cents),
            Raise::ToBlock);
    f.write(BeautyDeduct, linesOf(deductionSums(db, beauty, true, range), {}, true, minusCents),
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
