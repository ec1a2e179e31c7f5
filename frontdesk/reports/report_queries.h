// The selections of the front-desk query windows: sale detail, service statistics, voids,
// salon-goods usage, designated staff, goods sales.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

namespace frontdesk::reports {

// One selection: fixed SQL text and its bound values.
struct Query {
    QString sql;
    db::Params params;
};

// Filters of the sale detail analysis; empty fields add nothing, every text
// is trimmed, 项目代号 matches by prefix, the rest exactly.
struct SaleDetailFilter {
    QDate d1, d2;
    QString saleid, memno, memname, lsid, prokind, proid, proname, procode, cardid, cardname, staff,
        opername;
};
Query saleDetailQuery(const SaleDetailFilter& f);

// Totals of a list of lines: "服务" lines, card sales ("售卡") and the rest.
struct KindTotals {
    Money services, cardSales, others;
};
// Adds the amount column of each row by its kind column.
KindTotals kindTotals(const QList<QVariantMap>& rows, const QString& amountColumn);
// The same over every row of the list's result, read or not: summed per kind
// in SQL (amountColumn: a money column of the result, from code).
KindTotals kindTotals(db::DataSet& lines, const QString& amountColumn);

// Service statistics: the sold quantity per sale date and service; name and
// number trimmed, matched exactly.
Query serviceCountQuery(QDate d1, QDate d2, const QString& proname, const QString& proid);

// Lines by bill, member, item, card and staff; empty fields add nothing.
struct LineFilter {
    QDate d1, d2;
    QString saleid, memno, memname, memcode, prokind, proid, proname, procode, cardid, cardname,
        mrsno, mrsname;
};
// Voided lines by their void date; the member code exactly.
using VoidLineFilter = LineFilter;
Query voidLineQuery(const VoidLineFilter& f);
// Voided bills by their bill date; memcode by prefix.
Query voidBillQuery(QDate d1, QDate d2, const QString& saleid, const QString& memno,
                    const QString& memname, const QString& memcode);
Query billLinesQuery(const QString& saleid);

// Salon-goods pre-sales and their usage.
struct PresaleFilter {
    QDate d1, d2;
    QString ysid, goodsid, goodsname, goodscode, ynvolid;
};
Query presaleQuery(const PresaleFilter& f);
// The usage rows of a pre-sale, of one service when proid is given.
Query usageQuery(const QString& ysid, const QString* proid);

// Lines sold to the staff member the client asked for, by bill date; the
// member code by prefix.
using DesignatedFilter = LineFilter;
Query designatedQuery(const DesignatedFilter& f);

// Goods sales per goods item with cost and profit.
enum class Payment { All, Card, Cash };
struct GoodsSalesFilter {
    QDate d1, d2;
    QString name;   // contained in the goods name
    QString number; // prefix of the goods number
    QString line;   // "美发", "美容" or empty for all
    Payment payment = Payment::All;
};
Query goodsSalesQuery(const GoodsSalesFilter& f);
// The sale lines of one goods number (the detail window).
Query goodsSalesDetailQuery(QDate d1, QDate d2, const QString& proid, const QString& line);
// "合计金额：￥" sale " 元    利润金额：￥" profit " 元".
QString goodsSalesTotals(const QList<QVariantMap>& rows);

} // namespace frontdesk::reports
