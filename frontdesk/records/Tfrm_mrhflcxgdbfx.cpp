// Window "美容护肤疗程效果对比分析": compares up to four visit photos of chosen courses.
#include "frontdesk/records/Tfrm_mrhflcxgdbfx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/Tfrm_photo.h"
#include "frontdesk/records/Tfrm_ygxmtccx.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "frontdesk/records/record_edits.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

namespace {
// Puts visit photos side by side in four frames so that courses can be compared. Data flows from
// the course query into courses_, from a clicked course into visits_, and from the current visit
// into whichever frame is clicked. Five parallel lists describe the frames by index 0 to 3:
// picture label, serial field, path field, visit id and a loaded flag. The visit id and flag
// decide later which frames may write a changed photo path back to their visit. Mouse events on
// frames and path fields all pass through the event filter, which picks the action.
QString title() {
    return QString::fromUtf8(frontdesk::kTitleInfoSystem);
}
} // namespace

Tfrm_mrhflcxgdbfx::Tfrm_mrhflcxgdbfx(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_mrhflcxgdbfx");
    setWindowTitle(QStringLiteral("美容护肤疗程效果对比分析"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Both sets belong to this window, so its queries do not move or reload the rows of other
    // lists.
    courses_ = ownSet(session, QStringLiteral("ADOQ_empdraw"), this);
    visits_ = ownSet(session, QStringLiteral("ADOQ_resultchange"), this);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        const PhotoColumn c =
            photoColumn(this, row, i + 1, QStringLiteral("流 水 号："), QSize(200, 150), this);
        c.serial->setObjectName(QStringLiteral("edt_lsh%1").arg(i + 1));
        // A left press on a path field opens the zoom, so the field has to report its events to
        // this window.
        c.path->installEventFilter(this);
        frames << c.frame;
        serials << c.serial;
        paths << c.path;
        // An id of 0 means that no visit has filled the frame; bt_hzClick accepts only ids above
        // 0.
        visitIds_ << 0;
        loaded_ << false;
    }
    lay->addLayout(row);
    lay->addWidget(
        new QLabel(QStringLiteral("注：右击各相框可更换照片，单击各照片位置可放大照片！"), this));
    DBGrid1 = recordGrid(this, "DBGrid1", courses_,
                         {{"初诊日期", "drawdate"},
                          {"会员编号", "memno"},
                          {"会员姓名", "memname"},
                          {"档案编号", "lsid"},
                          {"包含次数", "servertime"},
                          {"执行次数", "exectime"},
                          {"服务编号", "serverid"},
                          {"服务名称", "servername"},
                          {"项目类别", "prokind"},
                          {"员工编号", "empno"},
                          {"员工姓名", "empname"},
                          {"提成金额", "drawmoney"},
                          {"是否有效", "ynvolid"}});
    DBGrid2 =
        recordGrid(this, "DBGrid2", visits_, {{"档案编号", "cardid"}, {"执行次数", "lctime"},
                                              {"日期", "rq"},         {"效果变化", "resultchange"},
                                              {"员工编号", "mrsno"},  {"员工姓名", "mrsname"},
                                              {"备注", "syxm"},       {"照片位置", "photoplace"},
                                              {"身高", "sg"},         {"体重", "tz"},
                                              {"下胸围", "xxw"},      {"上胸围", "sxw"},
                                              {"胸部下垂度", "xcd"},  {"乳间距", "rjj"},
                                              {"腰围", "yw"},         {"腹围", "fw"},
                                              {"臀围", "dw"},         {"臀高", "dg"},
                                              {"大腿围R", "dtwr"},    {"大腿围L", "dtwl"},
                                              {"小腿围R", "xtwr"},    {"小腿围L", "xtwl"},
                                              {"背宽", "bk"},         {"臂围R", "bwr"},
                                              {"臂围L", "bwl"}});
    lay->addWidget(DBGrid1);
    lay->addWidget(DBGrid2);
    const auto bar = commandBar(this, lay,
                                {{"bt_cx", QStringLiteral("查 询")},
                                 {"bt_zp", QStringLiteral("照 片")},
                                 {"bt_yl", QStringLiteral("预 览")},
                                 {"bt_hz", QStringLiteral("换 照")},
                                 {"bt_gb", QStringLiteral("关 闭")}});
    bt_cx = bar[0];
    bt_zp = bar[1];
    bt_yl = bar[2];
    bt_hz = bar[3];
    bt_gb = bar[4];
    connect(bt_cx, &QPushButton::clicked, this, &Tfrm_mrhflcxgdbfx::bt_cxClick);
    connect(bt_zp, &QPushButton::clicked, this, &Tfrm_mrhflcxgdbfx::bt_zpClick);
    connect(bt_yl, &QPushButton::clicked, this, &Tfrm_mrhflcxgdbfx::bt_ylClick);
    connect(bt_hz, &QPushButton::clicked, this, &Tfrm_mrhflcxgdbfx::bt_hzClick);
    connect(bt_gb, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &QTableView::clicked, this, &Tfrm_mrhflcxgdbfx::DBGrid1CellClick);
}

// Hands courses_ to the query dialog before it runs. Nothing here touches visits_: its rows change
// when a course is clicked.
void Tfrm_mrhflcxgdbfx::bt_cxClick() {
    Tfrm_ygxmtccx d(session_, this);
    d.setCourseSet(courses_);
    ui::execModal(d);
}

// Loads the visits of the current course. The frames keep their contents, which is what lets
// photos from different courses stand next to each other.
void Tfrm_mrhflcxgdbfx::DBGrid1CellClick() {
    if (!courses_->isOpen() || courses_->isEmpty() || courses_->atEnd())
        return;
    load(visits_, visitsQuery(courses_->text("lsid")), this);
}

void Tfrm_mrhflcxgdbfx::bt_zpClick() {
    for (QLabel* f : frames)
        f->show();
}

// Puts the photo of the current visit into frame n, counted from 0. To compare two visits, the
// user selects one row and clicks a frame, then selects another row and clicks another frame.
void Tfrm_mrhflcxgdbfx::frameClick(int n) {
    // Only this window's own visits: with no course chosen nothing happens.
    if (!visits_->isOpen() || visits_->isEmpty() || visits_->atEnd())
        return;
    const QString path = visits_->text("photoplace");
    if (path.isEmpty()) {
        ui::Messages::error(title(), QStringLiteral("照片没有加载,请核对!"), this);
        return;
    }
    // The picture is tried before any field is written. If it cannot be loaded, serial, path and
    // visit id still describe the frame's earlier visit.
    if (!loadPhoto(frames[n], path)) {
        ui::Messages::error(title(), QStringLiteral("此照片位置有变,请核对!"), this);
        return;
    }
    serials[n]->setText(visits_->text("lsid"));
    paths[n]->setText(path);
    // The serial field shows lsid, but the visit is remembered by its id, the key that the photo
    // replacement and the reload use.
    visitIds_[n] = visits_->value("id").toLongLong();
    loaded_[n] = true;
    frames[n]->show();
}

// Lets the user pick another picture for the frame. Serial and visit id stay as they were, so a
// frame filled from a visit remains tied to it and its new path can be saved; a frame that had no
// visit keeps id 0 and is passed over by bt_hzClick.
void Tfrm_mrhflcxgdbfx::frameRightClick(int n) {
    if (choosePhoto(frames[n], paths[n], this))
        loaded_[n] = true;
}

void Tfrm_mrhflcxgdbfx::pathClick(int n) {
    // A hidden frame or a blank path has nothing to enlarge, so the click passes without a
    // message.
    if (!frames[n]->isVisible() || paths[n]->text().trimmed().isEmpty())
        return;
    Tfrm_zp zoom(session_, this);
    // Loaded before the dialog is shown, so an unreadable picture brings a message instead of an
    // empty zoom window.
    if (!zoom.loadPicture(paths[n]->text().trimmed())) {
        ui::Messages::error(title(), photoLoadError(), this);
        return;
    }
    ui::execModal(zoom);
}

void Tfrm_mrhflcxgdbfx::bt_ylClick() {
    QStringList p;
    // Blank paths are kept, so the list has four entries and entry i belongs to frame i.
    for (QLineEdit* e : paths)
        p << e->text().trimmed();
    Tfrm_photo d(session_, p, this);
    ui::execModal(d);
}

void Tfrm_mrhflcxgdbfx::bt_hzClick() {
    // Only frames filled from a visit whose picture loaded.
    QList<std::pair<qint64, QString>> photos;
    // All three conditions are needed. Suppose frame 0 was filled from visit 57 and then given
    // another picture, while frame 1 only had a picture picked by hand: the list gets visit 57
    // with the path now in its field, and frame 1 is skipped because its serial is blank and its
    // id is 0.
    for (int i = 0; i < 4; ++i)
        if (!serials[i]->text().trimmed().isEmpty() && visitIds_[i] > 0 && loaded_[i])
            photos.append({visitIds_[i], paths[i]->text()});
    if (photos.isEmpty())
        return;
    try {
        // All pairs go in one call; an error leaves frames and grid as they were.
        replacePhotos(session_.dm->ADOCon(), photos);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // Narrows the visit grid to the last visit passed on: with ids 57 and 61 in frames 0 and 2,
    // only 61 is listed. Clicking a course brings its full list back.
    load(visits_,
         {QStringLiteral("SELECT * FROM tbl_resultchange WHERE id = :i"),
          {{"i", photos.last().first}}},
         this);
}

// Finds out whether the event came from a frame or a path field; the index is -1 for anything
// else, since a failed cast gives null and the lists hold no null. Returning true keeps a handled
// click from the widget itself, and the remaining events go to the base class.
bool Tfrm_mrhflcxgdbfx::eventFilter(QObject* o, QEvent* e) {
    const int f = frames.indexOf(qobject_cast<QLabel*>(o));
    const int p = paths.indexOf(qobject_cast<QLineEdit*>(o));
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A right click with Shift held is not taken here and falls through to the base class.
        if (f >= 0 && m->button() == Qt::RightButton && !(m->modifiers() & Qt::ShiftModifier)) {
            frameRightClick(f);
            return true;
        }
        if (f >= 0 && m->button() == Qt::LeftButton) {
            frameClick(f);
            return true;
        }
        if (p >= 0 && m->button() == Qt::LeftButton) {
            pathClick(p);
            return true;
        }
    }
    // Only the second frame, index 1, zooms on a double-click. Qt delivers an ordinary press
    // first, so with the left button frameClick(1) has already run and the zoom shows the path it
    // left in the field.
    if (e->type() == QEvent::MouseButtonDblClick && f == 1) {
        pathClick(1);
        return true;
    }
    return QWidget::eventFilter(o, e);
}
