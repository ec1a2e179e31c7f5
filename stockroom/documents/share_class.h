// Shared back-store routines: dates, person ids, document numbers, the SQL of grids and lists.
#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"


// What every back-store document window shares (its boxes, the form clearer
// and the checks that show a box are in share_class_ui.h): the person reference, the document
// numbers, the SQL of the document grids and lists (each kind's from the
// table of document kinds), the removal of a document and the record of one
// document line. Headers are checked and saved through the table of kinds
// (stock_documents.h).
//
// Results are the texts "1" (done) and "0" (not done); a refusal keeps the
// database's text for the window to show.

namespace stockroom {

// A date as the fields and grid cells accept it; invalid when it is none.
QDate parseDate(const QString& text);
// A date as stored: 'yyyy-mm-dd', or a null value when the date is unset.
QVariant dateValue(const QDate& d);

// The id of the person row naming these three people and the operator,
// created when there is none. Rows are unique by the four names; a new id is
// one more than the greatest, taken in one statement, so two workstations
// never give out the same id. Throws db::DbError when the database refuses.
QString personid(db::Db& db, const QString& per, const QString& examper, const QString& storeper,
                 const QString& operatorName);

// The counter row of a kind ("3" for the purchase receipt 13).
QString counterKind(int kind);
// The number that follows `current`: the first six characters kept, the
// rest counted up by one without leading zeros. Empty when the rest is no
// number.
QString followingNumber(const QString& current);
// The number the next document of the kind gets; "0" without a counter row.
QString peekvouid(db::Db& db, int kind);
// Advances the counter of the kind and returns the new number; "0" without
// a counter row or when the number cannot be counted up.
QString nextvouid(db::Db& db, int kind);
// Takes the counter's number for a new document and advances the counter in
// the same checked update, so no other workstation gets it. Returns the
// number taken; "0" without a counter row or when the number cannot be
// counted up (nothing is taken then).
QString takevouid(db::Db& db, int kind);

// The entry grid's query of the lines of one document (parameter :vid).
QString vougridsql(int kind);
// The list of the kind's documents with Chinese column titles; empty for a
// kind without one.
QString headlistsql(int kind);
// The lines of one document with Chinese column titles (parameter :vid).
QString vouitemsql(int kind);
// Every line of the kind with Chinese column titles; the caller appends its
// conditions (an AND clause).
QString kinditemsql(int kind);

// Deletes one document of kind 1..13 (13 as 3), header and lines, with a
// return's re-issue (deleteDocument). "1" done, "0" refused because other
// documents rely on it, or no such header (lastError gets the text and
// errorKind the database failure's kind, Other for a refusal); other kinds
// do nothing and give "0".
QString deletedoc(db::Db& db, int kind, const QString& number, QString* lastError = nullptr,
                  db::DbError::Kind* errorKind = nullptr);

} // namespace stockroom

// One document line of new_goods. Texts are written as held; goods_num,
// goods_sale, warehouse and goods_share only when not empty. Quantities and
// prices must read as numbers. "0" also when the document already holds a
// line of the same goods.
class Tgoods {
public:
    QString voucher_id, goods_code, goods_id, goods_name, goods_kind, goods_brand, goods_unit,
        goods_stand, goods_num, goods_price, goods_sale;
    QDate goods_date, goods_yxdate;
    QString goods_place, warehouse, voucher_kind, goods_share;
    QString save(db::Db& db);
    QString lastError() const { return lastError_; }
    // The refusal of the last save with its kind (a lock held elsewhere, a
    // lost connection, ...), to show or to throw on.
    db::DbError lastFailure() const { return db::DbError(lastError_, {}, lastErrorKind_); }

private:
    QString lastError_;
    db::DbError::Kind lastErrorKind_ = db::DbError::Kind::Other;
};
