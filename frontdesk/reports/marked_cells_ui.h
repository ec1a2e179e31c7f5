// The cells of a report grid whose names end in markers: a name shortened to its column keeps its
// markers whole.
#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

namespace reports_ui {

// Draws a cell's text as print::fitMarked shortens it: the name cut with
// "…" before its markers, never the marker itself.
class MarkedCellDelegate : public QStyledItemDelegate {
public:
    MarkedCellDelegate(QStringList markers, QObject* parent);
    // The text the cell at index shows in a column of the given width.
    QString shown(const QModelIndex& index, int columnWidth) const;
    // The room a column of that width leaves its text.
    int textRoom(int columnWidth) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QStringList markers_;
};

} // namespace reports_ui
