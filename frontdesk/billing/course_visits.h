// Course visits: the course tabs' lists, the hand-over figures, the visit numbers and the visit
// save.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

// Course visits. A member's course (tbl_empdraw) is found on the billing
// window's course tabs and counted in the course visit window: one visit is a
// bill of one zero-worth "手工疗程" line with its visit-log row, its
// commission row and the course's count one up, written in one transaction.
namespace billing {

enum class CourseMode { Beauty = 0, Slimming = 1 };

// ---- course tabs

// The courses with visits left (servertime > exectime, ynvolid "是") of the
// tab's kind (beauty: prokind other than "纤体"), with the member's issued
// cards joined on memno (a member without a card: empty card columns; with
// two cards: the course twice). By card number, or by member-code prefix.
void loadCoursesByCard(db::DataSet* ds, CourseMode mode, const QString& cardid);
void loadCoursesByMemcode(db::DataSet* ds, CourseMode mode, const QString& memcodePrefix);
// The course's visit log (tbl_resultchange.cardid = course), by lctime.
void loadVisitHistory(db::DataSet* ds, const QString& course);

// What one visit of the course is worth: the member's unvoided lines of the
// course (header and line both unvoided, kwdiscount above 0), summed as
// salenum x salemoney x kwdiscount, divided by servertime and rounded to
// the cent; 0 without lines or visits.
Money perVisitPrice(db::Db& db, const QString& memno, const QString& course, int servertime);

// The commissions of the price row of the card kind ("无" when empty) and
// the service. The beauty tab leaves out rows of kind "纤体服务". found is
// false without a row; zltc is empty when the row has none.
struct Commissions {
    bool found = false;
    QString mrstc, zltc;
};
Commissions priceCommissions(db::Db& db, const QString& cardname, const QString& serverid,
                             bool leaveOutSlimming);

// Serving employees (zt "在职", not "管理员") whose email begins with text.
void loadWorkingEmployees(db::DataSet* ds, const QString& text);

// ---- numbers

enum class NumberVerdict { Made, Missing, Doubled };
struct VisitNumbers {
    NumberVerdict verdict = NumberVerdict::Made;
    QString saleid, lsid;
};
// From the "kd" and "ls" rows of tbl_frontid: the bill number is shop code +
// the kd row's hdate as yyyyMMdd + the time as hhmmss + its basenum; the
// line number shop code + the ls row's hdate + its basenum + the time.
// Nothing is stepped: the visit save steps both rows.
VisitNumbers makeVisitNumbers(db::Db& db, const QString& shopcode, const QDateTime& now);
// Steps both counters past numbers found used, so that the next numbers
// made differ from them (gaps are fine).
void skipVisitNumbers(db::Db& db);
// "此编号不存在,请立即维护!" / "此编号重复,请核对!"
QString numberMessage(NumberVerdict v);

// ---- visit save

// A goods row of the beauty mode's goods grid (a kind-24 stock row).
struct VisitGoods {
    QString id, name, code, kind, brand, unit, stand, date, yxdate, place, warehouse;
    int num = 1;
};

struct VisitRequest {
    CourseMode mode = CourseMode::Beauty;
    QString saleid, lsid;
    QString course;     // tbl_empdraw.lsid
    int handedExectime; // the course's exectime when it was handed over
    QString memno, memname, memcode;
    QString serverid, servername, servercode;
    Money price; // the per-visit price handed over
    QString cardname, cardid;
    QString lctime; // the 次    数 text
    QString photoplace, item, remark;
    QString mrsno, mrsname, zlno, zlname;
    QString mrstc, zltc;  // commission texts
    QVariantMap measures; // slimming: sg, tz, sxw, xxw, ... (the 17 columns)
    QList<VisitGoods> goods;
    QString operno, opername;
    QDate today;
};

enum class VisitVerdict {
    Saved,
    NoBeautician,
    BadVisitNumber,
    BadAmount,
    CourseChanged,
    NumberUsed,
    StaffNotPicked, // a beautician or assistant named without a picked number
    NoNumbers       // the showing made no bill and line numbers
};
// Header, line, visit row, kind-24 rows (then the stock balance), commission
// row, exectime + 1 by a checked update (the course valid, its count as
// handed over and below servertime) and both counters, in one transaction;
// a verdict other than Saved writes nothing. Throws db::DbError (nothing
// written).
VisitVerdict saveVisit(db::Db& db, const VisitRequest& r);
// The refusal's message; NumberUsed: the window makes new numbers.
QString visitMessage(VisitVerdict v);

// The measurement columns of the visit log, in the window's Enter order.
const QStringList& measureColumns();

// ---- goods used (tbl_usegoods); taking goods moves no stock

// The pre-sold goods of the service: tbl_servergoods left-joined to the
// valid pre-sale row and the goods; brand and kind narrow unless "全部" or
// empty. A goods without a pre-sale row has an empty ysid.
void loadPresold(db::DataSet* ds, const QString& serverid, const QString& brand,
                 const QString& kind);
// The goods kinds and brands of the service, each list ending in "全部".
QStringList presoldKinds(db::Db& db, const QString& serverid);
QStringList presoldBrands(db::Db& db, const QString& serverid);
// Takes one listed row for the line; false (nothing written) without ysid.
bool takePresold(db::Db& db, const QString& lsid, const QVariantMap& row);
// Takes the listed rows from the first; stops at the first without ysid
// and returns its row number (-1 when all were taken). Rows taken before it
// stay.
int takeAllPresold(db::Db& db, const QString& lsid, const db::DataSet& ds);
void loadUsedGoods(db::DataSet* ds, const QString& lsid);
// Deletes the goods taken for a line (a visit not saved).
void dropUsedGoods(db::Db& db, const QString& lsid);
// Moves the goods taken to a new line number (the visit's numbers were made anew).
void moveUsedGoods(db::Db& db, const QString& fromLsid, const QString& toLsid);

// The goods-used dialog: the one valid pre-sale row of a goods, appended for the line.
enum class TakeVerdict { Taken, NoPresale, SeveralPresales };
TakeVerdict takeGoodsys(db::Db& db, const QString& lsid, const QString& goodsid);
// "此货品目前没有预售!" / "此货品目前预售超出!"
QString takeMessage(TakeVerdict v);

// ---- consumption detail

struct DetailTotals {
    Money goods, service;
};
// Each row's worth (salenum x salemoney x kwdiscount): "服务" rows to the
// service total, every other row to the goods total.
DetailTotals detailTotals(const db::DataSet& ds);
// A member's saved, unvoided lines with their bills, oldest bill first (read
// in batches when the set reads so).
void loadMemberLines(db::DataSet* ds, const QString& memno);
// The totals of every one of those lines, read into a grid or not.
DetailTotals memberLineTotals(db::Db& db, const QString& memno);
// The card's balance for the detail: "0" for no card ("无" or empty).
QString detailBalance(db::Db& db, const QString& cardid);

} // namespace billing
