// The header and line queries of the stock documents: per-kind settings, conditions, the
// information pane.
#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/db/db.h"

// What the header query (TFrmselectz) and the line query (TFrmselectmx) ask
// the database: the settings of each kind, the SQL with its conditions (every
// value bound), and the header lines the line query's information pane
// shows. Dates are compared as 'yyyy-mm-dd' text, both bounds included.
namespace stockroom {

// SQL text with its bound values.
struct BoundSql {
    QString sql;
    db::Params params;
};

// Which party list a kind's queries offer.
enum class PartyList { None, Suppliers, Customers, Departments, Transfer };

struct QueryKind {
    int kind = 0;
    QString caption;    // the header query's window caption
    QString tabTitle;   // the line query's tab
    QString partyLabel; // empty: the label is hidden
    PartyList party = PartyList::None;
    QString view; // the kind's header view
    QString datecol, partycol, idcol, outcol, examcol;
    QList<QPair<QString, QString>> info; // the information pane: label, column
};
// Kinds 1 to 12; nullptr for any other.
const QueryKind* queryKind(int kind);

// The conditions of a header, as entered (emptiness is tested on the text as
// entered, the trimmed text compared).
struct HeaderConditions {
    QString number;
    QString party; // the list the kind offers
    QString inWarehouse, outWarehouse;
    bool approved = true; // kinds 1 and 7 only
    QDate from, to;
};
// The header list of the kind (headlistsql) with the conditions, or all of
// it when conditions is null (刷新).
BoundSql headerQuery(int kind, const HeaderConditions* conditions);

// The conditions on the lines themselves.
struct LineConditions {
    QString goodsId, code, name, warehouse;
};
// Every line of the kind (kinditemsql) whose document has a header in the
// kind's view passing the header conditions, with the line conditions; both
// null: every line with a header (刷新). The header condition reaches the
// lines through their index (voucher_kind, voucher_id).
BoundSql lineQuery(int kind, const HeaderConditions* header, const LineConditions* lines);

// The information pane for document `number`: one "label" + text + "\n" per
// header column of the kind, in order; empty when no header has the number.
QString infoPaneText(db::Db& db, int kind, const QString& number);

} // namespace stockroom

namespace stockroom {
// The lists the query windows fill once when they are made: the trimmed
// names of the trade partners (guestid order), the departments (secid
// order); the warehouses come from stockroom::warehouseNames
// (stockroom/documents/document_window_ui.h).
QStringList guestNames(db::Db& db);
QStringList sectionNames(db::Db& db);
} // namespace stockroom
