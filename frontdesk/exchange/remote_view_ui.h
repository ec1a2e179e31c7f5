// The remote file list's view styles: the report of the tree, or its names alone flowing in
// columns, or each name beside a small icon.
#pragma once
#include <QListView>

class QTreeWidget;

namespace exchange_ui {

enum class RemoteStyle { List, SmallIcons, Report };

// A list view over the tree's rows (its model and its selection): what is
// selected in one style is selected in every other.
QListView* namesView(QTreeWidget* tree, QWidget* parent);

// Sets the style on the names view (List, SmallIcons); Report leaves it as
// it is, for the tree itself shows the report.
void applyStyle(QListView* names, RemoteStyle style);

} // namespace exchange_ui
