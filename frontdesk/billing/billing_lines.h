// The lines of a bill being entered.
#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"

#include "common/db/dataset.h"

// The lines of a bill being entered: the item lists, the price-list rule of a
// pick, committing a line and withdrawing it. Each write is one transaction.
namespace billing {

// ---- item lists (the window's pick lists); codes match by their beginning

// Valid services whose servercode begins with code.
void loadServiceList(db::DataSet* ds, const QString& code);
// Stock rows in store with store_num > 0 whose store_code begins with code,
// limited to the sale warehouses that are set, by store_code.
void loadStockList(db::DataSet* ds, const QString& code, const QString& warehouse1,
                   const QString& warehouse2);
// The columns a list of those stock rows shows, with their captions.
QList<db::Field> stockListColumns();
// The member's valid courses whose servercode begins with code.
void loadCourseList(db::DataSet* ds, const QString& code, const QString& memname);
// Members whose memcode begins with text.
void loadMemberList(db::DataSet* ds, const QString& text);
// Employees whose email begins with text, the administrator left out.
void loadEmployeeList(db::DataSet* ds, const QString& text);
// The unsaved lines of one bill.
void loadUnsavedLines(db::DataSet* ds, const QString& saleid);

// A course with servertime visits cannot take another once exectime reaches it.
bool courseFull(const QVariant& servertime, const QVariant& exectime);

// ---- price list rule: exactly one tbl_cardsergood row per item and card kind

enum class PriceVerdict { Found, None, Several };
struct PriceRow {
    PriceVerdict verdict = PriceVerdict::None;
    QVariantMap row; // price, mrstc, zltc, ...
};
PriceRow lookupPrice(db::Db& db, const QString& itemId, const QString& cardname);
// "此项目对应此卡尚未定价,请核对!" / "此项目对应此卡定价超出,请核对!"
QString priceMessage(PriceVerdict v);

// ---- line commit

// Of the stock row a goods line was picked from.
struct StockPick {
    QString kind, brand, unit, stand, date, yxdate, warehouse, place;
    Money price; // store_price (cost)
};
// The pick of one row of the stock view.
StockPick stockPickOf(const QVariantMap& storeRow);

struct BillLine {
    QString saleid, lsid;
    QString lcid = QStringLiteral("无"); // course record, "无" for services and goods
    QString prokind, proid, proname, procode;
    Money salemoney;
    int salenum = 1;
    QString cardname, cardid;
    double kwdiscount = 0;
    QString kw;
    QString ynsub, ynpoint;
    QString mrsno, mrsname, zlno, zlname;
    QString mrstc, zltc;            // commission amounts as entered
    std::optional<StockPick> stock; // goods lines
};

enum class CommitVerdict { Committed, CourseDeleted, CourseChanged };
// Checks the course of a service line and writes, in one unit of work, the
// kind-24 stock row of a goods line, the line (unsaved) and its commission
// row. The line number is the one the window reserved: no counter is stepped.
// Throws db::DbError (nothing written).
CommitVerdict commitLine(db::Db& db, const BillLine& line);
// "此疗程在操作过程中已被非法删除,请核对!" / "此疗程在操作过程中已被非法修改,请核对!"
QString commitMessage(CommitVerdict v);

// ---- withdraw

struct Withdrawn {
    bool found = false;
    bool cardPaid = false;
    Money worth;
};
// Deletes an unsaved line with its commission row, its stock row, the goods
// taken for it and an on-account record raised for it, and gives a service line's course its
// visits back, as one unit of work (tried again on a busy database or a deadlock). Throws
// db::DbError (nothing changed).
Withdrawn withdrawLine(db::Db& db, const QString& lsid);

// The worth of a stored line row (salenum x salemoney x kwdiscount).
Money storedLineWorth(const QVariantMap& line);

} // namespace billing
