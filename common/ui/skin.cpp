// The one look of both programs (the skinned frames and buttons of old become a style sheet on
// ordinary Qt widgets).
#include "common/ui/skin.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace ui {
void applySkin(QApplication& app) {
    QFont f = app.font();
    f.setFamilies({"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Sans Serif"});
    f.setPointSize(10);
    app.setFont(f);
    // A panel that fills its background (one shown over a list) takes the
    // windows' colour of the style sheet below.
    QPalette p = app.palette();
    p.setColor(QPalette::Window, QColor(0xee, 0xf2, 0xf7));
    app.setPalette(p);
    app.setStyleSheet(R"(
QMainWindow, QDialog { background: #eef2f7; }
QPushButton, QToolButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fdfdfd, stop:1 #dfe5ec);
  border: 1px solid #9aa7b5; border-radius: 4px; padding: 3px 10px; }
QPushButton:hover, QToolButton:hover { background: #e6eefa; }
QPushButton:pressed, QToolButton:pressed { background: #cbd8ea; }
QPushButton:disabled, QToolButton:disabled { color: #9a9a9a; }
QLineEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox, QTextEdit, QPlainTextEdit {
  background: white; border: 1px solid #9aa7b5; border-radius: 3px; padding: 1px 3px; }
QLineEdit:read-only, QTextEdit[readOnly="true"], QPlainTextEdit[readOnly="true"] {
  background: #e6eaef; color: #303840; }
QTableView { background: white; alternate-background-color: #f3f7fb; gridline-color: #c8d0da;
  selection-background-color: #eab38e; selection-color: black; }
QAbstractItemView { background: white; color: black;
  selection-background-color: #eab38e; selection-color: black; }
QAbstractItemView::item:selected, QAbstractItemView::item:selected:active,
QAbstractItemView::item:selected:!active { background: #eab38e; color: black; }
QComboBox { combobox-popup: 0; }
QComboBox QAbstractItemView { border: 1px solid #9aa7b5; }
QMenu { background: white; color: black; }
QMenu::item:selected { background: #eab38e; color: black; }
QHeaderView::section { background: #dfe5ec; border: 1px solid #b7c1cc; padding: 2px 4px; }
QMenuBar { background: #dfe5ec; }
QStatusBar { background: #dfe5ec; }
QGroupBox { border: 1px solid #b7c1cc; border-radius: 4px; margin-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; }
)");
}
} // namespace ui
