#pragma once
#include <exception>

class QWidget;

namespace ui {
// The data layer's error box: the database's own text, titled with the
// program's name. Windows show every DbError through it and stay usable.
void showDbError(const std::exception& e, QWidget* parent = nullptr);
} // namespace ui
