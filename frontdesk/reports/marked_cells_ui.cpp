// The cells of a report grid whose names end in markers: a name shortened to its column keeps its
// markers whole.
#include "frontdesk/reports/marked_cells_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>

#include "common/print/marked_text.h"

namespace reports_ui {

// The parent also supplies the looks: when it is an item view, textRoom and shown take its style
// and font, and otherwise the application's.
MarkedCellDelegate::MarkedCellDelegate(QStringList markers, QObject* parent)
    : QStyledItemDelegate(parent), markers_(std::move(markers)) {}

// Takes the style's focus-frame margin plus one pixel off both sides, the inset Qt's item views
// give their text: a style margin of 2 leaves 94 of a 100-pixel column.
int MarkedCellDelegate::textRoom(int columnWidth) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    const QStyle* style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return columnWidth - 2 * margin;
}

QString MarkedCellDelegate::shown(const QModelIndex& index, int columnWidth) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    const QFont font = view ? view->font() : QApplication::font();
    return print::fitMarked(index.data(Qt::DisplayRole).toString(), markers_, font, nullptr,
                            textRoom(columnWidth));
}

void MarkedCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The base call has to come first, as it fills in the text and font read here; a text without
    // a marker keeps the view's usual elision.
    if (print::markerEnd(option->text, markers_).isEmpty())
        return;
    option->text = print::fitMarked(option->text, markers_, option->font, nullptr,
                                    textRoom(option->rect.width()));
    // The text already fits, and a second elision by the style could cut off the marker at its
    // end.
    option->textElideMode = Qt::ElideNone;
}

} // namespace reports_ui
