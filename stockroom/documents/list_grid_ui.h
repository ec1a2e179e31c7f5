// The back store's list grids: cell painting with the current row (curkey) marked, reloading that
// keeps the rows on failure.
#pragma once
#include <QColor>

#include <functional>

#include "common/db/db.h"
#include "common/ui/grid_edits.h"

namespace db {
class DataSet;
}

namespace stockroom {

// Paints a back-store list grid: each cell's background by the parity of
// its rectangle's top (modulo 16, then modulo 2), odd or even colour, ruled
// along its top and left edge; the rows whose key equals the window's
// current key (curkey) RGB(234,179,142) with blue text, or the text colour
// the window gives them. A cell the grid lets the user type into is checked
// as the window sets (setCheck).
class CurrentRowDelegate : public ui::CheckedCellDelegate {
public:
    using KeyOf = std::function<QString(int row)>;
    using CurrentKey = std::function<QString()>;
    CurrentRowDelegate(QColor odd, QColor even, QColor rule, KeyOf keyOf, CurrentKey current,
                       QObject* parent);
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Which colour a cell gets: the current-row colour, or the parity's.
    QColor background(const QRect& cell, int row) const;
    bool isCurrent(int row) const;
    // The text colour of the current rows (blue unless set); other rows keep
    // the grid's own.
    void setCurrentText(const QColor& c) { currentText_ = c; }
    QColor currentText() const { return currentText_; }

    static QColor currentColour() { return {234, 179, 142}; }

private:
    QColor odd_, even_, rule_;
    QColor currentText_ = Qt::blue;
    KeyOf keyOf_;
    CurrentKey current_;
};

// Reopens the list on sql and params; a failure is shown (ui::showDbError)
// and the list shows again what it showed. True when the new rows are in.
bool reopenOrKeep(db::DataSet* ds, const QString& sql, const db::Params& params, QWidget* parent);

} // namespace stockroom
