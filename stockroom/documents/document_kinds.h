// The table of stock document kinds: each kind's header table, fields, lines grid and SQL.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Everything that differs from one document kind to the next stands in one
// row of this table: the header table and its columns, the fields of the
// entry window's panel, the lines grid, the line check and the list SQL. The
// rules and the entry window read the row; a new kind is a new row.
namespace stockroom {

// The control of a header field in the entry window.
enum class Control {
    None,      // no control of its own (a fixed value, or a control outside the panel)
    Label,     // the document number's label
    Combo,     // an editable combo box
    Edit,      // a line edit
    Date,      // a date picker
    OrderEdit, // a line edit for a purchase order number, with the button ttt beside it
};

// What a header field holds and how it is stored.
enum class Value {
    Text,        // text, stored trimmed
    AsTyped,     // text, stored as typed (blanks kept)
    Date,        // a date, stored 'yyyy-mm-dd'; unset: NULL
    Money,       // an exact amount; empty: NULL; anything else that is no amount is refused
    Number,      // the document number (the number column)
    Handler,     // the three names that make the header's person reference
    Approver,    //   (their columns are the list views' columns of those names)
    Storekeeper, //
    Fixed,       // a value the kind sets itself (`fixed`)
    Shown,       // shown in the window and not stored
};

// The pick list a combo box is refilled with each time the window opens:
// guests (suppliers and trade customers), employees, departments, or the
// payment ways after the combo box's own entries.
enum class PickList { None, Guests, Employees, Departments, Payments };

struct HeaderField {
    QString column{};  // the header column (people: the list view's column of the name)
    QString widget{};  // object name of its control in the entry window
    QString caption{}; // its caption there
    Control control = Control::None;
    Value value = Value::Text;
    // The name the empty-field message gives when the field is required;
    // empty for an optional field.
    QString required{};
    // Where it stands in the required-field check (lower first; 0 in table order).
    int check = 0;
    // Tested as typed: a single blank passes the required-field check.
    bool requiredAsTyped = false;
    QString fixed{};     // the value of a Fixed field
    QStringList items{}; // the entries of a combo box
    PickList list = PickList::None;
};

struct DocumentKind {
    int kind = 0;
    QString table{};        // header table (new_purchase ...)
    QString idColumn{};     // its number column
    QString lineKind{};     // voucher_kind of its lines and its counter row
    QString personColumn{}; // the column of the person reference
    QList<HeaderField> fields{};
    // SQL of the document list with Chinese titles (empty: the kind has none).
    QString listSql{};
    // The entry grid's columns of the kind, between je1 and goods_place.
    QString gridColumns{};
    // The titled line columns of the kind in the line queries.
    QString itemColumns{};

    // The entry window; a kind without a panel is not entered there.
    QString panel{};       // object name of its panel
    QString heading{};     // the panel's heading
    QString caption{};     // the window caption's document name
    QString amountLabel{}; // caption of the amount total
    QString quantityTitle = QStringLiteral("数量");
    QHash<QString, QString> gridTitles{}; // the grid's titles of the kind's columns
    QStringList gridHidden{};             // grid columns hidden besides the last three
    QStringList editable{};               // grid columns the user may edit
    QString amountPrice = QStringLiteral("goods_price"); // the price of the amount total
    bool picksFromCatalogue = false;                     // else lines are picked from stock
    bool lineDates = false;       // the line check wants both dates of every line
    bool lineWarehouse = false;   // ... and a warehouse
    QString sharePriceTitle{};    // ... and a price (goods_share) under this title
    bool fromOrder = false;       // lines come from a purchase order; no line buttons
    bool panelClickSaves = false; // a click on the panel's background saves
    QString presaleDateColumn{};  // the header date of the pre-sale records it writes

    bool entry() const { return !panel.isEmpty(); }
    const HeaderField* field(const QString& column) const;
    const HeaderField* numberField() const;
};

// Kinds 1 to 13 in order (13, the receipt of a purchase order, keeps its
// header and lines as kind 3).
const QList<DocumentKind>& documentKinds();
// The row of a kind; nullptr for a kind without a header table.
const DocumentKind* documentKind(int kind);

} // namespace stockroom
