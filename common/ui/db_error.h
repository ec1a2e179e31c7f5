#pragma once
#include <exception>

class QWidget;

namespace ui {
// The data layer's error box: the database's own text, titled with the
// program's name. Windows show every DbError through it and stay usable.
void showDbError(const std::exception& e, QWidget* parent = nullptr);
// Makes DataSet::tryOpen show its failures through showDbError. Each program
// (and the test main) calls it once at start.
void installDbErrorReporter();
} // namespace ui
