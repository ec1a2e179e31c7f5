// Window "照片": the photo zoom of the member and employee windows.
#include "frontdesk/records/Tfrm_zp.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

// Shows one picture in a frameless dialog that a click closes. loadPicture() fills the label,
// showEvent() centres the window, and eventFilter() turns a mouse release on the label into
// accept().
Tfrm_zp::Tfrm_zp(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_zp");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Closing must not delete the object, because the caller owns it and may have built it on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);

    Image1 = new QLabel(panel);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(504, 378);
    // Proportions are not kept: a 1008 x 378 picture is squeezed to half its width.
    Image1->setScaledContents(true);
    // QLabel has no click signal, so its mouse events are caught through this filter.
    Image1->installEventFilter(this);
    inner->addWidget(Image1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    adjustSize();
}

bool Tfrm_zp::loadPicture(const QString& fileName) {
    QPixmap pm;
    // An earlier picture is cleared on failure, so it can't pass for the requested one.
    if (fileName.trimmed().isEmpty() || !pm.load(fileName)) {
        Image1->clear();
        return false;
    }
    Image1->setPixmap(pm);
    return true;
}

void Tfrm_zp::Image1Click() {
    accept();
}

bool Tfrm_zp::eventFilter(QObject* o, QEvent* e) {
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfrm_zp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the screen the window opens on.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}
