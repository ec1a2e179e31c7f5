// The print preview of the printed grids and banded lists; the master-data windows' list printouts.
#include "common/print/grid_print_ui.h"

#include <QAbstractItemModel>
#include <QPagedPaintDevice>
#include <QTableView>

#include "common/ui/dialogs.h"

namespace print {

PreviewDialog::PreviewDialog(Draw draw, bool landscape, const QString& title, QWidget* parent)
    : QPrintPreviewDialog(parent), draw_(std::move(draw)), landscape_(landscape) {
    printer()->setPageSize(QPageSize(QPageSize::A4));
    printer()->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    setWindowTitle(title);
    // The preview and the print both paint through the same drawing.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { draw_(*p); });
}

namespace {
void showPreview(PreviewDialog::Draw draw, bool landscape, const QString& title, QWidget* parent) {
    PreviewDialog dlg(std::move(draw), landscape, title, parent);
    ui::execModal(dlg);
}
} // namespace

void previewGrid(const Grid& g, QWidget* parent) {
    showPreview([g](QPaintDevice& d) { drawGrid(d, g); }, g.landscape,
                g.titleLines.value(0), parent);
}

void previewBanded(const BandedReport& r, QWidget* parent) {
    showPreview([r](QPaintDevice& d) { drawBanded(d, r); }, r.landscape, r.title, parent);
}

} // namespace print

namespace stockroom {

print::BandedReport bandedListReport(const ListReport& r) {
    print::BandedReport b;
    b.title = r.title;
    b.titlePoints = 16;
    b.captionPoints = 9;
    b.detailPoints = 9;
    const int cols = std::max<qsizetype>(1, r.headers.size());
    const double colW = b.bandWidth / cols;
    for (int c = 0; c < r.headers.size(); ++c)
        b.columns << print::BandColumn{r.headers[c], c * colW + 2, c * colW + 2};
    // The title centred on the band.
    b.titleX = b.bandWidth / 2 - r.title.size() * 16 / 0.75 / 2;
    b.rows = r.rows;
    b.footer = r.rowNumbers ? print::BandedReport::Footer::RowCount
                            : print::BandedReport::Footer::None;
    return b;
}

void drawListReport(QPagedPaintDevice& dev, const ListReport& r) {
    print::drawBanded(dev, bandedListReport(r));
}

void previewListReport(const ListReport& r, QWidget* parent) {
    print::previewBanded(bandedListReport(r), parent);
}

void previewGrid(QTableView* grid, const QString& title, QWidget* parent) {
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    if (!m)
        return;
    print::previewGrid(print::gridFromModel(*m, {title}), parent);
}

} // namespace stockroom
