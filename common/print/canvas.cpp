// Receipts and tickets are laid out in the dots of a receipt printer.
#include "common/print/canvas.h"
#include "common/print/recording_device.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>

namespace print {

const QStringList& cjkFallbacks() {
    static const QStringList f = {
        QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Source Han Sans SC"),  QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")};
    return f;
}

QFont cjkFont(const QString& family, double pointSize, bool bold) {
    QFont f;
    QStringList families{family};
    families += cjkFallbacks();
    f.setFamilies(families);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

Canvas::Canvas(QPaintDevice& dev, double logicalDpi) : dev_(dev), dpi_(logicalDpi) {
    if (!painter_.begin(&dev))
        return;
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.scale(dev.logicalDpiX() / dpi_, dev.logicalDpiY() / dpi_);
    setPenWidth(2);
}

Canvas::~Canvas() {
    end();
}

void Canvas::setFont(const QString& family, double pointSize, bool bold) {
    QFont f = cjkFont(family, pointSize, bold);
    // The painter is scaled to logical units, so the size is given in them:
    // a point is 1/72 inch on paper.
    f.setPixelSize(qMax(1, qRound(pointSize * dpi_ / 72.0)));
    painter_.setFont(f);
}

void Canvas::setPenWidth(double logicalWidth) {
    QPen pen(Qt::black);
    pen.setWidthF(logicalWidth);
    painter_.setPen(pen);
}

void Canvas::text(double x, double y, const QString& s) {
    if (!painter_.isActive() || s.isEmpty())
        return;
    const QFontMetricsF fm(painter_.font(), &dev_);
    painter_.drawText(QPointF(x, y + fm.ascent()), s);
}

void Canvas::line(double x1, double y1, double x2, double y2) {
    if (painter_.isActive())
        painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

bool Canvas::newPage() {
    if (auto* rec = dynamic_cast<RecordingDevice*>(&dev_)) {
        rec->newPage();
        return true;
    }
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&dev_);
    return paged && paged->newPage();
}

void Canvas::end() {
    if (painter_.isActive())
        painter_.end();
}

} // namespace print
