// The print preview of the printed grids and banded lists; the master-data windows' list printouts.
#include "common/print/grid_print_ui.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "common/print/pdf_text_layer.h"
#include "common/ui/dialogs.h"

namespace print {

namespace {
// The tool bar's print action, found by the text Qt gives it (translated or not).
QAction* printAction(QToolBar* bar) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : bar->actions())
        if (a->text() == text || a->text() == QLatin1String("Print"))
            return a;
    return nullptr;
}

// The print button leads the tool bar, named beside its icon: a cashier finds
// it at once, however narrow the window. The window then opens wide enough
// for the whole bar and tall enough for a page, where the screen has the
// room. Its whole size is set here: a dialog with a parent starts at 100 × 30
// until it is shown, and a size set beforehand is the one it opens with.
void putPrintFirst(QPrintPreviewDialog& d, QWidget* parent) {
    auto* bar = d.findChild<QToolBar*>();
    QAction* print = bar ? printAction(bar) : nullptr;
    if (!print)
        return;
    QAction* first = bar->actions().value(0);
    if (first && first != print) {
        bar->insertAction(first, print);
        bar->insertSeparator(first);
    }
    print->setText(QStringLiteral("打印"));
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(print)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d.ensurePolished();
    const QMargins m = d.layout() ? d.layout()->contentsMargins() : QMargins();
    QSize wanted =
        d.sizeHint().expandedTo(QSize(bar->sizeHint().width() + m.left() + m.right(), 0));
    const QWidget* owner = parent ? parent->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // Room for the frame's borders and title: the window placement fits the rest.
        wanted.setWidth(std::min(wanted.width(), room.width() - 16));
        wanted.setHeight(std::max(wanted.height(), room.height() * 9 / 10));
    }
    d.resize(wanted);
}
} // namespace

PreviewDialog::PreviewDialog(Draw draw, bool landscape, const QString& title, QWidget* parent)
    : QPrintPreviewDialog(parent), draw_(std::move(draw)), landscape_(landscape) {
    printer()->setPageSize(QPageSize(QPageSize::A4));
    printer()->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    setWindowTitle(title);
    // The preview and the print both paint through the same drawing.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        // Printed to a PDF file: its text layer named by the characters drawn.
        const QString pdf =
            p->outputFormat() == QPrinter::PdfFormat ? p->outputFileName() : QString();
        if (pdf.isEmpty()) {
            draw_(*p);
            return;
        }
        PdfTextNotes notes;
        draw_(*p);
        notes.mend(pdf);
    });
    putPrintFirst(*this, parent);
}

namespace {
void showPreview(PreviewDialog::Draw draw, bool landscape, const QString& title, QWidget* parent) {
    PreviewDialog dlg(std::move(draw), landscape, title, parent);
    ui::execModal(dlg);
}
} // namespace

void previewGrid(const Grid& g, QWidget* parent) {
    // The orientation that holds the columns' widths; the preview's buttons
    // still turn the page.
    showPreview([g](QPaintDevice& d) { drawGrid(d, g); }, opensLandscape(g), g.titleLines.value(0),
                parent);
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
    for (const QString& h : r.headers)
        b.columns << print::BandColumn{h};
    b.rows = r.rows;
    // On the side of the page where upright A4 cannot hold the columns, and
    // as wide as the page it is drawn on, its title centred there.
    print::shareBandWithPage(b, 6);
    b.footer =
        r.rowNumbers ? print::BandedReport::Footer::RowCount : print::BandedReport::Footer::None;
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
