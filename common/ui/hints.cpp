// The look and timing of hints (tool tips) for a whole program.
#include "common/ui/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace ui {
namespace {

// The wake-up delays come from the style.
class HintStyle : public QProxyStyle {
public:
    HintStyle(int pause, int shortPause) : pause_(pause), shortPause_(shortPause) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause_;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return shortPause_;
        // Every other hint keeps the answer of the underlying style.
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    int pause_;
    int shortPause_;
};

// Shows each hint for the fixed time.
class HintTimer : public QObject {
public:
    HintTimer(int hideMs, QObject* parent) : QObject(parent), hideMs_(hideMs) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The filter sits on the application and sees the events of all its objects, so
        // non-widgets are turned away before the cast.
        if (e->type() != QEvent::ToolTip || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // A widget without a tip of its own keeps Qt's normal handling, such as an item view
        // showing the tip of a cell.
        if (w->toolTip().isEmpty())
            return false;
        auto* he = static_cast<QHelpEvent*>(e);
        QToolTip::showText(he->globalPos(), w->toolTip(), w, {}, hideMs_);
        // Stops the widget's own handling, which would show the tip again with its own duration.
        return true;
    }

private:
    int hideMs_;
};

} // namespace

void applyHintSettings(QApplication& app, const HintSettings& s) {
    // The application takes ownership of the style.
    app.setStyle(new HintStyle(s.pauseMs, s.shortPauseMs));
    app.installEventFilter(new HintTimer(s.hidePauseMs, &app));
    // Starts from the palette in use, so a colour left invalid stays as it was.
    QPalette pal = QToolTip::palette();
    if (s.background.isValid())
        pal.setColor(QPalette::ToolTipBase, s.background);
    if (s.textColor.isValid())
        pal.setColor(QPalette::ToolTipText, s.textColor);
    QToolTip::setPalette(pal);
    if (s.fontPointSize > 0) {
        QFont f = QToolTip::font();
        f.setPointSize(s.fontPointSize);
        QToolTip::setFont(f);
    }
    // A style sheet of the skin would override the palette: the hint colours
    // are added to it.
    if (s.background.isValid() || s.textColor.isValid()) {
        // With background #ffffe1, no text colour and size 9 this builds "QToolTip {
        // background-color: #ffffe1; font-size: 9pt; }".
        QString rule = QStringLiteral("QToolTip {");
        if (s.background.isValid())
            rule += QStringLiteral(" background-color: %1;").arg(s.background.name());
        if (s.textColor.isValid())
            rule += QStringLiteral(" color: %1;").arg(s.textColor.name());
        if (s.fontPointSize > 0)
            rule += QStringLiteral(" font-size: %1pt;").arg(s.fontPointSize);
        rule += QStringLiteral(" }");
        // Appended to the present sheet, so the skin's other rules remain and this one, coming
        // last, wins over an equally specific QToolTip rule.
        app.setStyleSheet(app.styleSheet() + QLatin1Char('\n') + rule);
    }
}

} // namespace ui
