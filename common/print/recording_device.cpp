// A paint device that keeps what was drawn on it instead of pixels.
#include "common/print/recording_device.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QTextItem>
#include <QtMath>

#include <algorithm>

namespace print {

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(RecordingDevice* dev)
        : QPaintEngine(QPaintEngine::AllFeatures), dev_(dev) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & QPaintEngine::DirtyTransform)
            transform_ = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        const QPointF baseline = transform_.map(p);
        const double scaleX = transform_.m11() == 0 ? 1.0 : transform_.m11();
        const double scaleY = transform_.m22() == 0 ? 1.0 : transform_.m22();
        const double endX = baseline.x() + ti.width() * scaleX;
        // The ink of the piece, in device units. Glyph boxes come rounded to
        // whole pixels of the size they are measured at, so they are measured
        // at a large size and scaled to the device's.
        const QFont f = ti.font();
        const QRectF ink = inkRect(f, ti.text(), p);
        // Qt hands one string over in pieces when its characters come from
        // different fonts (Latin digits beside CJK text); a piece that goes on
        // where the last one ended on the same baseline belongs to it.
        if (!dev_->texts.isEmpty() && dev_->texts.last().page == dev_->currentPage() &&
            qAbs(baseline.y() - lastBaselineY_) < 0.01 && qAbs(baseline.x() - lastEndX_) < 0.5) {
            DrawnText& last = dev_->texts.last();
            last.text += ti.text();
            if (!ink.isEmpty())
                last.glyphs = last.glyphs.isEmpty() ? ink : last.glyphs.united(ink);
            lastEndX_ = endX;
            return;
        }
        lastBaselineY_ = baseline.y();
        lastEndX_ = endX;
        DrawnText t;
        t.text = ti.text();
        // The font's pixel size is in the painter's units; on paper that is
        // pixels * scale / dpi inches.
        const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * dev_->dpi() / 72.0;
        const double above = dev_->emTop() ? 0.88 * px : ti.ascent();
        t.topLeft = QPointF(baseline.x(), baseline.y() - above * scaleY);
        t.glyphs = ink;
        t.family = f.families().isEmpty() ? f.family() : f.families().first();
        t.pointSize = px * scaleY * 72.0 / dev_->dpi();
        t.page = dev_->currentPage();
        dev_->texts.append(t);
    }
    void drawLines(const QLineF* lines, int n) override {
        for (int i = 0; i < n; ++i) {
            dev_->lines.append(transform_.map(lines[i]));
            dev_->linePages.append(dev_->currentPage());
        }
    }
    void drawLines(const QLine* lines, int n) override {
        for (int i = 0; i < n; ++i) {
            dev_->lines.append(transform_.map(QLineF(lines[i])));
            dev_->linePages.append(dev_->currentPage());
        }
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}

private:
    // The rectangle the glyphs of s cover when drawn in f with its baseline
    // starting at p (painter units), mapped to device units.
    QRectF inkRect(const QFont& f, const QString& s, const QPointF& p) const {
        constexpr int kMeasurePx = 2048;
        const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * dev_->dpi() / 72.0;
        if (px <= 0)
            return {};
        QFont big = f;
        big.setPixelSize(kMeasurePx);
        big.setHintingPreference(QFont::PreferNoHinting);
        const QRectF r = QFontMetricsF(big).tightBoundingRect(s);
        if (r.isEmpty())
            return {};
        const double k = px / kMeasurePx;
        const QRectF logical(p.x() + r.left() * k, p.y() + r.top() * k, r.width() * k,
                             r.height() * k);
        return transform_.mapRect(logical);
    }

    RecordingDevice* dev_;
    QTransform transform_;
    double lastBaselineY_ = 0;
    double lastEndX_ = 0;
};

RecordingDevice::RecordingDevice(int dpi, QSize sizeInDots)
    : dpi_(dpi), size_(sizeInDots), paper_{QString(), QSizeF(sizeInDots) * 25.4 / dpi, QMarginsF()},
      engine_(std::make_unique<RecordingEngine>(this)) {}

RecordingDevice::RecordingDevice(const Paper& paper, int dpi)
    : dpi_(dpi), size_(qFloor(paper.printableMm().width() * dpi / 25.4),
                       qFloor(paper.printableMm().height() * dpi / 25.4)),
      paper_(paper), engine_(std::make_unique<RecordingEngine>(this)) {}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const {
    return engine_.get();
}

int RecordingDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        return qRound(size_.width() * 25.4 / dpi_);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / dpi_);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

const DrawnText* RecordingDevice::find(const QString& s) const {
    for (const DrawnText& t : texts)
        if (t.text == s)
            return &t;
    return nullptr;
}

const DrawnText* RecordingDevice::findStarting(const QString& s) const {
    for (const DrawnText& t : texts)
        if (t.text.startsWith(s))
            return &t;
    return nullptr;
}

QList<DrawnText> RecordingDevice::pageTexts(int page) const {
    QList<DrawnText> out;
    for (const DrawnText& t : texts)
        if (t.page == page)
            out.append(t);
    return out;
}

QStringList RecordingDevice::row(int y) const {
    QList<const DrawnText*> hits;
    for (const DrawnText& t : texts)
        if (qRound(t.topLeft.y()) == y)
            hits.append(&t);
    std::stable_sort(hits.begin(), hits.end(), [](const DrawnText* a, const DrawnText* b) {
        return a->topLeft.x() < b->topLeft.x();
    });
    QStringList out;
    for (const DrawnText* t : hits)
        out << t->text;
    return out;
}

} // namespace print
