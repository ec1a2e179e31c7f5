#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"

class QWidget;

// What every back-store document window shares: one record class per header
// table and one for a document line, each appending itself to its table
// (save) and, for headers, deleting itself (remove); the message box, the
// form clearer, the number and date checks, the person reference, the
// document numbers and the SQL of the document grids and lists.
//
// Results are the texts "1" (done) and "0" (not done). A record whose save
// or remove the database refused returns "0" and keeps the database's text
// in lastError() for the window to show; a required field left empty
// returns "0" after its message, with lastError() empty.

namespace stockroom {

// The title of every box of showmsg.
inline const QString kShowmsgTitle = QStringLiteral("Velatra美容院管理系统");

// Shows the box of DataFrm->msgkind with DataFrm->msgtext: 1 information,
// 2 warning, 3 error, 4 the delete question, 5 the empty-field message.
// Returns 1 when the delete question is answered Yes, else 0.
int showmsg();
// Sets msgkind and msgtext (when the data module exists) and shows them.
int showmsg(int kind, const QString& text);

// Empties every line edit and editable combo text of the window and sets its
// date pickers to today; list entries stay.
void clearform(QWidget* form);

// True when the text reads as a number; otherwise shows msgtext as a
// warning and returns false. The empty text is not a number.
bool isnumber(const QString& text);
// The same for a date: 'yyyy-mm-dd', or the desktop's short date format.
bool isdate(const QString& text);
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
// The same with the logged-in operator (DataFrm->curuser).
QString personid(db::Db& db, const QString& per, const QString& examper, const QString& storeper);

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

// Deletes one document of kind 1..13 (13 as 3), header and lines, through
// its record's remove. "1" done, "0" refused (lastError gets the text),
// other kinds do nothing and give "0".
QString deletedoc(db::Db& db, int kind, const QString& number, QString* lastError = nullptr);

// The header table, number column and line kind of a document kind.
struct KindTables {
    QString table;
    QString idColumn;
    QString lineKind;
};
// Empty table for a kind without a header table.
KindTables kindTables(int kind);

} // namespace stockroom

// The record classes. A caller fills a record for one save (or sets only its
// number for a remove); unset fields are empty, unset dates stored as NULL.
class RecordBase {
public:
    QString lastError() const { return lastError_; }

protected:
    QString lastError_;
};

class tpurchase : public RecordBase {
public:
    QString purchase_id, purchase_gustomer;
    QDate purchase_date, purchase_ydate;
    QString purchase_yon;
    QDate purchase_examdate;
    QString purchase_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Treject : public RecordBase {
public:
    QString reject_id, purchase_id, reject_invoice;
    QDate reject_date;
    QString reject_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tinstore : public RecordBase {
public:
    QString instore_id, purchase_id, instore_invoice, instore_way, instore_gustomer, instore_smoney;
    QDate instore_date;
    QString instore_per, instore_kind;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tsreject : public RecordBase {
public:
    QString sreject_id, sreject_invoice, sreject_way, sreject_gustomer, sreject_smoney;
    QDate sreject_date;
    QString sreject_reason, sreject_meno, sreject_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Twholesale : public RecordBase {
public:
    QString wholesale_id, wholesale_invoice, wholesale_gustomer, wholesale_way, wholesale_smoney;
    QDate wholesale_date;
    QString wholesale_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tpreject : public RecordBase {
public:
    QString preject_id, preject_invoice, preject_way, wholesale_id, preject_smoney;
    QDate preject_date;
    QString preject_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tdamage : public RecordBase {
public:
    QString damage_id, damage_part;
    QDate damage_date;
    QString damage_reason, damage_meno, damage_yon, damage_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tprepare : public RecordBase {
public:
    QString prepare_id, prepare_part;
    QDate prepare_date;
    QString prepare_meno, prepare_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tyreject : public RecordBase {
public:
    QString yreject_id, yreject_part;
    QDate yreject_date;
    QString yreject_reason, yreject_meno, yreject_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tallcate : public RecordBase {
public:
    QString allcate_id, allcate_instr, allcate_outstr;
    QDate allcate_date;
    QString allcate_meno, allcate_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tadjust : public RecordBase {
public:
    QString adjust_id;
    QDate adjust_date;
    QString adjust_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

class Tget : public RecordBase {
public:
    QString get_id, get_part;
    QDate get_date;
    QString get_per;
    QString save(db::Db& db);
    QString remove(db::Db& db);
};

// One document line of new_goods. Texts are written as held; goods_num,
// goods_sale, warehouse and goods_share only when not empty. Quantities and
// prices must read as numbers. "0" also when the document already holds a
// line of the same goods.
class Tgoods : public RecordBase {
public:
    QString voucher_id, goods_code, goods_id, goods_name, goods_kind, goods_brand, goods_unit,
        goods_stand, goods_num, goods_price, goods_sale;
    QDate goods_date, goods_yxdate;
    QString goods_place, warehouse, voucher_kind, goods_share;
    QString save(db::Db& db);
};
