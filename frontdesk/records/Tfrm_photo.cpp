// Window "效果变化照片预览": the four photos of the effect comparison, two by two.
#include "frontdesk/records/Tfrm_photo.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/records_ui.h"

namespace {
// Shows up to four photos in a two by two grid, with one button per photo to hide or show it. The
// constructor builds pictures and buttons under the same index and then loads the given paths into
// them. An event filter on the window and its child widgets catches mouse moves and lets snap put
// the window back in its corner.
const QStringList kNumbers = {"一", "二", "三", "四"};
}

Tfrm_photo::Tfrm_photo(frontdesk::Session& session, const QStringList& paths, QWidget* parent)
    : QDialog(parent), session_(session), paths_(paths) {
    setObjectName("frm_photo");
    setWindowTitle(QStringLiteral("效果变化照片预览"));
    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* box = new QVBoxLayout;
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        pic->setFixedSize(320, 240);
        // The photo is stretched to the fixed 320 by 240, so one of another shape loses its
        // proportions.
        pic->setScaledContents(true);
        pictures << pic;
        box->addWidget(pic);
        auto* caption = new QLabel(QStringLiteral("（照片%1）").arg(kNumbers[i]), this);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        box->addWidget(caption);
        // Index 2, the third photo, goes to row 1, column 0.
        g->addLayout(box, i / 2, i % 2);
    }
    lay->addLayout(g);
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        QPushButton* b =
            ui::namedButton(this, QStringLiteral("bt_xs%1").arg(i + 1).toLatin1().constData(),
                            QStringLiteral("显示%1").arg(kNumbers[i]));
        toggles << b;
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { toggle(i); });
    }
    bt_gb = ui::namedButton(this, "bt_gb", QStringLiteral("关闭"));
    bar->addWidget(bt_gb);
    lay->addLayout(bar);
    connect(bt_gb, &QPushButton::clicked, this, &QDialog::reject);
    // Without tracking, Qt reports moves only while a mouse button is held down.
    setMouseTracking(true);
    installEventFilter(this);
    // Moves over a child go to that child, so each one needs tracking and the filter. This has to
    // follow the building of the widgets: one added later would not be covered.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Picture n from frame n; a path that fails is reported and the later ones stay empty.
    for (int i = 0; i < 4 && i < paths_.size(); ++i) {
        // A blank path leaves its own picture empty without shifting the others: with the second
        // blank, the third path still goes to the third picture.
        if (paths_[i].trimmed().isEmpty())
            continue;
        if (!records::loadPhoto(pictures[i], paths_[i])) {
            ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                                records::photoLoadError(), this);
            break;
        }
    }
}

// The button text names the state just reached, not what the next click does: after hiding the
// first photo it reads "隐藏一".
void Tfrm_photo::toggle(int n) {
    QLabel* pic = pictures[n];
    const bool hide = pic->isVisible();
    pic->setVisible(!hide);
    toggles[n]->setText((hide ? QStringLiteral("隐藏") : QStringLiteral("显示")) + kNumbers[n]);
}

void Tfrm_photo::snap() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint corner = s ? s->availableGeometry().topLeft() : QPoint(0, 0);
    // The test spares a needless move, as this runs on every mouse move.
    if (pos() != corner)
        move(corner);
}

void Tfrm_photo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    snap();
}

bool Tfrm_photo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseMove)
        snap();
    return QDialog::eventFilter(o, e);
}
