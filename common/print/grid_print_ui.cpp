// Printed lists of the master-data windows.
#include "common/print/grid_print_ui.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

#include "common/ui/dialogs.h"

namespace stockroom {

void drawListReport(QPagedPaintDevice& dev, const ListReport& r) {
    QPainter p(&dev);
    if (!p.isActive())
        return;
    const QRectF page(0, 0, dev.width(), dev.height());
    const double unit = dev.logicalDpiY() / 25.4; // one millimetre
    const double margin = 15 * unit;
    const double rowH = 7 * unit;
    const double width = page.width() - 2 * margin;
    const int cols = std::max<qsizetype>(1, r.headers.size());
    const double colW = width / cols;
    QFont titleFont(QStringLiteral("宋体"), 16, QFont::Bold);
    QFont bodyFont(QStringLiteral("宋体"), 9);

    int row = 0;
    while (true) {
        double y = margin;
        p.setFont(titleFont);
        p.drawText(QRectF(margin, y, width, 12 * unit), Qt::AlignCenter, r.title);
        y += 14 * unit;
        p.setFont(bodyFont);
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(margin + c * colW, y, colW, rowH);
            p.drawRect(cell);
            p.drawText(cell.adjusted(unit, 0, -unit, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       r.headers.value(c));
        }
        y += rowH;
        const double bottom = page.height() - margin - rowH;
        while (row < r.rows.size() && y + rowH <= bottom) {
            for (int c = 0; c < cols; ++c) {
                const QRectF cell(margin + c * colW, y, colW, rowH);
                p.drawRect(cell);
                p.drawText(cell.adjusted(unit, 0, -unit, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           r.rows[row].value(c));
            }
            y += rowH;
            ++row;
        }
        if (r.rowNumbers)
            p.drawText(QRectF(margin, bottom, width, rowH), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(row));
        if (row >= r.rows.size())
            break;
        dev.newPage();
    }
}

void previewListReport(const ListReport& r, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(r.title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&r](QPrinter* pr) { drawListReport(*pr, r); });
    ui::execModal(dlg);
}

void previewGrid(QTableView* grid, const QString& title, QWidget* parent) {
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    if (!m)
        return;
    ListReport r;
    r.title = title;
    for (int c = 0; c < m->columnCount(); ++c)
        r.headers << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->data(m->index(i, c), Qt::DisplayRole).toString();
        r.rows << cells;
    }
    previewListReport(r, parent);
}

} // namespace stockroom
