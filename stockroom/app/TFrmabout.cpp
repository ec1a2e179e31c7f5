// Window "关于": the back store's about box.
#include "stockroom/app/TFrmabout.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "common/platform/launcher.h"

// Builds the about box and sends the mouse events of its panel and labels through one event
// filter. The filter picks a handler by whether the event came from the link or from anything
// else. The highlight has no flag of its own: it lives in the link's style sheet, which
// linkHighlighted reads back.
const QString TFrmabout::kWebAddress = QStringLiteral("http://www.velatra.example/");

TFrmabout::TFrmabout(QWidget* parent) : QDialog(parent) {
    setObjectName("Frmabout");
    setWindowTitle(QStringLiteral("关于"));
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Without tracking, Qt reports moves only while a button is held, and hovering would not
    // change the link.
    Panel1->setMouseTracking(true);
    auto* title = new QLabel(QStringLiteral("Velatra美容院综合管理系统[后库]"), Panel1);
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    auto* owner = new QLabel(QStringLiteral("版权所有 Velatra"), Panel1);
    Label4 = new QLabel(kWebAddress, Panel1);
    Label4->setObjectName("Label4");
    Label4->setMouseTracking(true);
    Label4->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {title, owner, Label4}) {
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    auto* pv = new QVBoxLayout(Panel1);
    pv->addWidget(title);
    pv->addWidget(owner);
    pv->addWidget(Label4);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Panel1);
    Panel1->installEventFilter(this);
    Panel1MouseMove();
}

bool TFrmabout::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == Label4)
            Label4Click();
        else
            Panel1Click();
        // Consumes the release. A plain label would pass it up to Panel1, whose filter would then
        // close the box after a click on the link.
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        if (o == Label4)
            Label4MouseMove();
        else
            Panel1MouseMove();
    }
    return QDialog::eventFilter(o, e);
}

void TFrmabout::Panel1Click() {
    close();
}

void TFrmabout::Label4Click() {
    // The desktop opens the address in its default browser.
    const QString opener = platform::launcher().findProgram(QStringLiteral("xdg-open"));
    // Without xdg-open on the system the click does nothing.
    if (!opener.isEmpty())
        platform::launcher().startDetached(opener, {kWebAddress});
}

void TFrmabout::Label4MouseMove() {
    Label4->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
}

void TFrmabout::Panel1MouseMove() {
    Label4->setStyleSheet(QStringLiteral("color: black; text-decoration: none;"));
}

bool TFrmabout::linkHighlighted() const {
    // Relies on the word "blue" in the style set by Label4MouseMove, so change both together.
    return Label4->styleSheet().contains("blue");
}
