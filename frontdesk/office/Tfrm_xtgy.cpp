// Window "系统关于": the about box; a click on the picture or a right-click closes it.
#include "frontdesk/office/Tfrm_xtgy.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

// Shows a picture label, the system's name and its version inside a box frame. The mouse closes it
// in two ways: the event filter catches releases on the picture, and mouseReleaseEvent catches
// right-button releases elsewhere. Both end in accept().
Tfrm_xtgy::Tfrm_xtgy(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_xtgy");
    setWindowTitle(QStringLiteral("系统关于"));
    // Without a frame there is no title bar or close button, which is why the mouse handling below
    // is needed.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Shape2 = new QFrame(this);
    Shape2->setObjectName("Shape2");
    Shape2->setFrameShape(QFrame::Box);
    auto* v = new QVBoxLayout(Shape2);
    Image1 = new QLabel(Shape2);
    Image1->setObjectName("Image1");
    Image1->setMinimumSize(320, 120);
    // QLabel has no clicked signal, so the dialog watches the label's events itself.
    Image1->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Velatra美容美发管理系统"), Shape2);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    // Families are tried in order: the Chinese name, its Latin name, then the label's former font
    // where neither is installed.
    f.setFamilies({QStringLiteral("楷体"), QStringLiteral("KaiTi"), f.family()});
    f.setPointSize(16);
    Label1->setFont(f);
    Label2 = new QLabel(QStringLiteral("Version 5.0"), Shape2);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    // The maker's details: left empty.
    Label3 = new QLabel(Shape2);
    Label3->setObjectName("Label3");
    Label4 = new QLabel(Shape2);
    Label4->setObjectName("Label4");
    for (QLabel* l : {Image1, Label1, Label2, Label3, Label4})
        v->addWidget(l);
    auto* outer = new QVBoxLayout(this);
    // With no margin the box of Shape2 runs along the window's edge and serves as its border.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Shape2);
}

bool Tfrm_xtgy::eventFilter(QObject* o, QEvent* e) {
    // The button is not tested, so any button counts on the picture. Returning true ends the event
    // here.
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfrm_xtgy::mouseReleaseEvent(QMouseEvent* e) {
    // The labels and the frame ignore mouse releases, which then travel up to the dialog.
    if (e->button() == Qt::RightButton) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(e);
}
