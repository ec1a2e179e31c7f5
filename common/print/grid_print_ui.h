// The print preview of the printed grids and banded lists; the master-data windows' list printouts.
#pragma once
#include <QList>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/print/grid_print.h"

class QPagedPaintDevice;
class QTableView;
class QWidget;

namespace print {

// The modal preview of one printout, which prints from its tool bar on the
// printer chosen there. A test's dialog script calls draw() on a recording
// device to read the pages back.
class PreviewDialog : public QPrintPreviewDialog {
public:
    using Draw = std::function<void(QPaintDevice&)>;
    PreviewDialog(Draw draw, bool landscape, const QString& title, QWidget* parent);
    void draw(QPaintDevice& dev) const { draw_(dev); }
    bool landscape() const { return landscape_; }

private:
    Draw draw_;
    bool landscape_;
};

// Opens the preview of the grid (through ui::execModal) and returns when it closes.
void previewGrid(const Grid& g, QWidget* parent);
void previewBanded(const BandedReport& r, QWidget* parent);

} // namespace print

// Printed lists of the master-data windows, on the banded painter: a title,
// the given columns shared by need over the band of the page they are drawn
// on and, when asked for, the running row number at the foot of each page; on
// upright A4, or on its side where the columns need it.
namespace stockroom {

struct ListReport {
    QString title;
    QStringList headers;
    QList<QStringList> rows;
    bool rowNumbers = false; // page footer with the running row number
};

print::BandedReport bandedListReport(const ListReport& r);
// Draws the report on the device, page by page.
void drawListReport(QPagedPaintDevice& dev, const ListReport& r);
// The report in the print preview (modal).
void previewListReport(const ListReport& r, QWidget* parent);
// The grid as shown (its columns and rows) under a title, in the preview.
void previewGrid(QTableView* grid, const QString& title, QWidget* parent);

} // namespace stockroom
