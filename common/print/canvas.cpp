// The canvas of every printout: logical units scaled into the printable area of the device.
#include "common/print/canvas.h"
#include "common/print/marked_text.h"
#include "common/print/pdf_text_layer.h"
#include "common/print/recording_device.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>

namespace print {

namespace {
// The top of the em box lies this far above the baseline, in ems: faces
// made for Chinese text centre their ideographs in an em of 0.88 over 0.12,
// whatever taller ascent the face declares.
constexpr double kEmAboveBaseline = 0.88;
} // namespace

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
    // Chinese, Latin and figures need no shaping; shaped, a CJK face draws the
    // digits after a letter ("G00009") with glyphs its character map does not
    // reach, which a PDF's text layer then leaves out.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

bool isFigure(const QString& s) {
    static const QRegularExpression re(QStringLiteral(
        R"(^[-+]?(\d[\d,]*(\.\d*)?|\.\d+)%?$|^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$)"));
    return re.match(s.trimmed()).hasMatch();
}

bool isCode(const QString& s) {
    const QString t = s.trimmed();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
}

QString cutToWidth(const QString& s, const QFont& f, const QPaintDevice* dev, double room) {
    const QFontMetricsF fm(f, dev);
    if (fm.horizontalAdvance(s) <= room)
        return s;
    // The longest start that fits: advances grow with the length.
    qsizetype lo = 0, hi = s.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid)) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Never split a surrogate pair.
    if (lo > 0 && s.at(lo - 1).isHighSurrogate())
        --lo;
    return s.left(lo);
}

Canvas::Canvas(QPaintDevice& dev, const Layout& layout) : dev_(dev), layout_(layout) {
    if (auto* rec = dynamic_cast<RecordingDevice*>(&dev))
        rec->setEmTop(layout_.emTop);
    if (!painter_.begin(&dev))
        return;
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    scale_ = dev.logicalDpiX() / layout_.unitsPerInch;
    // Wider than the printable area: the whole printout scaled down to it.
    if (layout_.width > 0 && layout_.width * scale_ > dev.width())
        scale_ = dev.width() / layout_.width;
    painter_.scale(scale_, scale_);
    setPenWidth(2);
}

Canvas::Canvas(QPaintDevice& dev, double logicalDpi)
    : Canvas(dev, Layout{logicalDpi, logicalDpi / 72.0, 0, false}) {}

Canvas::~Canvas() {
    end();
}

void Canvas::applyFont(const QFont& base, double emUnits) {
    QFont f = base;
    em_ = emUnits;
    if (layout_.emTop) {
        // A point size the device turns into exactly emUnits of the
        // painter's (scaled) coordinates.
        f.setPointSizeF(emUnits * 72.0 / qMax(1, dev_.logicalDpiY()));
        f.setHintingPreference(QFont::PreferNoHinting);
    } else {
        f.setPixelSize(qMax(1, qRound(emUnits)));
    }
    painter_.setFont(f);
}

void Canvas::setFont(const QString& family, double pointSize, bool bold) {
    applyFont(cjkFont(family, pointSize, bold), pointSize * layout_.unitsPerPoint);
}

void Canvas::setPenWidth(double logicalWidth) {
    QPen pen(Qt::black);
    pen.setWidthF(logicalWidth);
    painter_.setPen(pen);
}

void Canvas::text(double x, double y, const QString& s) {
    if (!painter_.isActive() || s.isEmpty())
        return;
    double baseline;
    if (layout_.emTop) {
        baseline = y + kEmAboveBaseline * em_;
    } else {
        const QFontMetricsF fm(painter_.font(), &dev_);
        baseline = y + fm.ascent();
    }
    if (PdfTextNotes* notes = PdfTextNotes::current())
        notes->note(s, painter_.font());
    painter_.drawText(QPointF(x, baseline), s);
}

void Canvas::textCut(double x, double y, const QString& s, double room) {
    const qsizetype label = std::max(s.lastIndexOf(QLatin1Char(':')), s.lastIndexOf(QChar(0xff1a)));
    if (isCode(s.mid(label + 1)))
        figure(x, y, s, room);
    else
        figure(x, y, fitReadable(s, {}, painter_.font(), &dev_, room), room);
}

void Canvas::figure(double x, double y, const QString& s, double room) {
    const double w = textWidth(s);
    if (w <= room || w <= 0 || room <= 0) {
        text(x, y, s);
        return;
    }
    const QFont saved = painter_.font();
    const double savedEm = em_;
    applyFont(saved, savedEm * room / w);
    // The smaller text keeps its row: its em box centred on the row's.
    text(x, y + (savedEm - em_) / 2, s);
    painter_.setFont(saved);
    em_ = savedEm;
}

double Canvas::textWidth(const QString& s) const {
    return QFontMetricsF(painter_.font(), &dev_).horizontalAdvance(s);
}

double Canvas::pageHeight() const {
    return dev_.height() / scale_;
}

double Canvas::rowTop(double top, double h, double next) {
    if (top + h <= pageHeight() || top <= next)
        return top;
    newPage();
    return next;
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
