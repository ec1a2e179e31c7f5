// Window "会员肌肤检测治疗查询分析": the skin check board with five photo frames.
#include "frontdesk/records/Tfrm_hyjfjczlcxfx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "common/ui/widgets.h"
#include "frontdesk/records/Tfrm_hyjfjczlcx.h"
#include "frontdesk/records/records_ui.h"

// Builds five photo columns above a grid and lets the user fill the frames from picture files.
// Three parallel lists hold each column's frame, serial field and path field, so one index leads
// to all three; the event filter finds the index from the clicked label and passes frame and path
// on to the picture chooser. The grid's set is created here but not loaded.
Tfrm_hyjfjczlcxfx::Tfrm_hyjfjczlcxfx(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_hyjfjczlcxfx");
    setWindowTitle(QStringLiteral("会员肌肤检测治疗查询分析"));
    visits_ = records::ownSet(session, QStringLiteral("ADOQ_resultchange"), this);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // Lists count from 0 and names from 1: index 0 belongs to edt_hlbh1, index 4 to edt_hlbh5.
        const records::PhotoColumn c = records::photoColumn(
            this, row, i + 1, QStringLiteral("护理编号："), QSize(160, 120), this);
        c.serial->setObjectName(QStringLiteral("edt_hlbh%1").arg(i + 1));
        frames << c.frame;
        serials << c.serial;
        paths << c.path;
    }
    lay->addLayout(row);
    DBGrid1 = records::recordGrid(this, "DBGrid1", visits_);
    lay->addWidget(DBGrid1);
    const auto bar = records::commandBar(this, lay,
                                         {{"bt_cx", QStringLiteral("查询")},
                                          {"bt_zp", QStringLiteral("照片")},
                                          {"bt_hz", QStringLiteral("换照")},
                                          {"bt_gb", QStringLiteral("关闭")}});
    bt_cx = bar[0];
    bt_zp = bar[1];
    bt_hz = bar[2];
    bt_gb = bar[3];
    connect(bt_cx, &QPushButton::clicked, this, [this] {
        Tfrm_hyjfjczlcx d(session_, this);
        ui::execModal(d);
    });
    // Only makes the frames visible; pictures and paths stay as they are.
    connect(bt_zp, &QPushButton::clicked, this, [this] {
        for (QLabel* f : frames)
            f->show();
    });
    connect(bt_gb, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrm_hyjfjczlcxfx::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flag is added to the present state, so other state bits survive. This happens at each
    // show, so a window the user had shrunk comes back maximized.
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool Tfrm_hyjfjczlcxfx::eventFilter(QObject* o, QEvent* e) {
    // An object that is no QLabel casts to null, which is not in the list, so the index is -1 and
    // the event goes to the base class. A label outside the five frames gives -1 too.
    const int f = frames.indexOf(qobject_cast<QLabel*>(o));
    if (f >= 0 && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton && !(m->modifiers() & Qt::ShiftModifier))
            records::choosePhoto(frames[f], paths[f], this);
        // Every press on a frame ends here, also a left click or Shift with the right button,
        // which choose nothing.
        return true;
    }
    return QWidget::eventFilter(o, e);
}
