// Pages "美容疗程记次开单" and "纤体疗程记次开单" of the billing window: find a member's course and
// hand it to the visit window.
#include "frontdesk/billing/course_page_ui.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmchange.h"
#include "frontdesk/billing/TFrmsrmm.h"

using namespace billing;

namespace {

// The record details of the panel: column and caption.
const QList<std::pair<const char*, const char*>>& detailFields(CourseMode mode) {
    // The column name does triple duty: key of the courses query, object name of the field and key
    // in the details hash. A column added here must also be selected by kCourseSelect, or its
    // field stays blank.
    static const QList<std::pair<const char*, const char*>> common = {
        {"drawdate", "初诊日期"},      {"empname", "美容师"},      {"prokind", "项目类别"},
        {"skinkind", "肌肤种类"},      {"llitem", "理疗项目"},     {"comdiag", "综合诊断"},
        {"tjgoods", "推荐产品"},       {"checkplace", "检测部位"}, {"symptom", "症    状"},
        {"reason", "原    因"},        {"showitem", "注意事项"},   {"withway", "处理方法"},
        {"usestep", "保养品使用步骤"}, {"aaa", "他院治疗情况"},    {"bbb", "肌肤日常特征"},
        {"ynvolid", "是否有效"}};
    // The slimming record keeps body measures in the same columns.
    static const QList<std::pair<const char*, const char*>> slimming = [] {
        static const QList<std::pair<const char*, const char*>> measures = {
            {"skinkind", "身    高"}, {"llitem", "体    重"},     {"comdiag", "乳 间 距"},
            {"tjgoods", "腰    围"},  {"checkplace", "腹    围"}, {"symptom", "臀    围"},
            {"showitem", "臀    高"}, {"withway", "背   宽"},     {"aaa", "健康状况"},
            {"bbb", "方法类型"},      {"usestep", "内衣选择"},    {"reason", "备注"}};
        // Works on a copy, so the beauty captions stay as they are. Matching goes by column and
        // keeps the order: skinkind turns from 肌肤种类 into 身    高, while drawdate, empname, prokind
        // and ynvolid match no measure and keep their caption. qstrcmp is needed because the names
        // are char pointers.
        auto f = common;
        for (auto& field : f)
            for (const auto& m : measures)
                if (qstrcmp(field.first, m.first) == 0)
                    field.second = m.second;
        // These columns have no place in the beauty list, so they are appended, which takes the
        // slimming panel from 16 fields to 25.
        f += {{"nnn", "上 胸 围"}, {"ooo", "下 胸 围"}, {"ppp", "胸下垂度"},
              {"qqq", "大腿围R"},  {"rrr", "大腿围L"},  {"sss", "小腿围R"},
              {"ttt", "小腿围L"},  {"uuu", "臂  围R"},  {"jjj", "臂  围L"}};
        return f;
    }();
    return mode == CourseMode::Slimming ? slimming : common;
}
} // namespace

// Builds the widgets and binds two datasets that stay unopened until a search runs. The mode is
// fixed here for the life of the page, since captions, columns and queries depend on it.
CourseVisitPage::CourseVisitPage(frontdesk::Session& session, CourseMode mode, QWidget* parent)
    : QWidget(parent), session_(session), mode_(mode) {
    setObjectName(mode == CourseMode::Slimming ? "CoursePage2" : "CoursePage1");
    courses_ = new db::DataSet(session_.dm->ADOCon(), "courses", this);
    visits_ = new db::DataSet(session_.dm->ADOCon(), "visits", this);
    auto* lay = new QVBoxLayout(this);
    auto* search = new QGridLayout;
    lay->addLayout(search);
    search->addWidget(new QLabel(QStringLiteral("顾客刷卡"), this), 0, 0);
    edt_skcard = new QLineEdit(this);
    edt_skcard->setObjectName("edt_skcard");
    search->addWidget(edt_skcard, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("顾客代码"), this), 0, 2);
    edt_gkcode = new QLineEdit(this);
    edt_gkcode->setObjectName("edt_gkcode");
    search->addWidget(edt_gkcode, 0, 3);

    grid_courses = ui::pickList(this, "grid_courses");
    // The last column depends on the mode: slimming shows recordid, the view's own cardid under
    // another name, and beauty shows the course's lsid. The plain cardid of a row is the member's
    // card.
    ui::bindGrid(
        grid_courses, courses_,
        {{"memname", QStringLiteral("会员姓名")},
         {"serverid", QStringLiteral("疗程编号")},
         {"servername", QStringLiteral("疗程名称")},
         {"empname", QStringLiteral("美容师姓名")},
         {"servertime", QStringLiteral("总次数")},
         {"exectime", QStringLiteral("执行次数")},
         {mode == CourseMode::Slimming ? "recordid" : "lsid", QStringLiteral("档案编号")}});
    lay->addWidget(grid_courses);
    grid_courses->hide();

    auto* panel = new QWidget(this);
    panel->setObjectName("p_course");
    auto* pg = new QGridLayout(panel);
    int i = 0;
    // Four caption and field pairs go on each row, so a field takes two grid columns. Field 5, for
    // example, lands in row 1 with its caption in column 2 and its edit in column 3.
    for (const auto& [col, caption] : detailFields(mode)) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(col));
        e->setReadOnly(true);
        details.insert(QString::fromLatin1(col), e);
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setBuddy(e);
        pg->addWidget(label, i / 4, (i % 4) * 2);
        pg->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    lay->addWidget(panel);

    grid_visits = ui::fixedList(this, "grid_visits");
    ui::bindGrid(grid_visits, visits_,
                 {{"lctime", QStringLiteral("次数")},
                  {"rq", QStringLiteral("记次日期")},
                  {"mrsname", QStringLiteral("美容师")},
                  {"resultchange", QStringLiteral("使用项目")},
                  {"photoplace", mode == CourseMode::Slimming ? QStringLiteral("照片位置")
                                                              : QStringLiteral("照片保存位置")},
                  {"goods_id", QStringLiteral("货品编号")},
                  {"goods_name", QStringLiteral("货品名称")},
                  {"goods_num", QStringLiteral("货品数量")}});
    lay->addWidget(grid_visits);

    connect(edt_skcard, &QLineEdit::returnPressed, this, &CourseVisitPage::cardEnter);
    // textEdited fires for the user's typing and not for setText, so filling the box from code
    // starts no search.
    connect(edt_gkcode, &QLineEdit::textEdited, this, &CourseVisitPage::memcodeChange);
    connect(grid_courses, &QTableView::doubleClicked, this, &CourseVisitPage::prepareVisit);
    // The filter sits on the viewport because an item view receives its mouse presses there, not
    // on the view itself.
    edt_gkcode->installEventFilter(this);
    grid_courses->viewport()->installEventFilter(this);
}

// Repeats the last kind of search with the text now in its box. A database error passes through to
// the caller, so each call stands inside a try block.
void CourseVisitPage::reloadCourses() {
    if (byCard_)
        loadCoursesByCard(courses_, mode_, edt_skcard->text());
    else
        loadCoursesByMemcode(courses_, mode_, edt_gkcode->text());
}

// Loads the card's courses first, because the card password comes with the rows, then asks for it.
// The list is shown or a visit prepared after the password window has reported success.
void CourseVisitPage::cardEnter() {
    byCard_ = true;
    try {
        reloadCourses();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (courses_->isEmpty()) {
        grid_courses->hide();
        return;
    }
    auto* prompt = qobject_cast<TFrmsrmm*>(frontdesk::startWindow(QStringLiteral("TFrmsrmm")));
    if (!prompt)
        return;
    courses_->first();
    prompt->expectedpassword = courses_->value("password").toString();
    // Cleared before the window runs, so that a 1 found afterwards comes from this run. Whatever
    // else is found there counts as a refusal.
    prompt->passwordok = 0;
    ui::execModal(*prompt);
    if (prompt->passwordok != 1) {
        // Closing the set drops the courses already read. Enter in the member code box then does
        // nothing, because eventFilter asks whether the set is open.
        courses_->close();
        grid_courses->hide();
        return;
    }
    // A single course leaves nothing to choose, so it goes straight to the visit window. With two
    // or more the list opens and a double click picks one.
    if (courses_->rowCount() == 1) {
        prepareVisit();
        return;
    }
    grid_courses->show();
}

void CourseVisitPage::memcodeChange() {
    byCard_ = false;
    try {
        reloadCourses();
        // Puts the cursor on the first match, so that Enter in the code box takes it at once and
        // the moving keys start from there.
        courses_->first();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    grid_courses->show();
}

// Fills the panel and history from the current row, gathers the figures for the visit window and
// runs it. A database error on the way ends the call before that window opens.
void CourseVisitPage::prepareVisit() {
    if (courses_->atEnd())
        return;
    // The row is copied once, so the panel and the hand-over use the same figures even though the
    // set is reopened further down.
    const QVariantMap c = courses_->currentMap();
    auto text = [&c](const char* col) {
        return c.value(QString::fromLatin1(col)).toString().trimmed();
    };
    for (auto it = details.begin(); it != details.end(); ++it)
        it.value()->setText(c.value(it.key()).toString().trimmed());
    db::Db& con = session_.dm->ADOCon();
    VisitHandover h;
    try {
        loadVisitHistory(visits_, text("lsid"));
        h.mode = mode_;
        h.memno = text("memno");
        h.memname = text("memname");
        h.memcode = text("memcode");
        h.course = text("lsid");
        h.prokind = text("prokind");
        h.serverid = text("serverid");
        h.servername = text("servername");
        h.servercode = text("servercode");
        h.servertime = text("servertime");
        h.exectime = c.value("exectime").toInt();
        h.price = shortestText(perVisitPrice(con, h.memno, h.course, h.servertime.toInt()));
        h.cardname = text("cardname");
        h.cardid = text("cardid");
        const Commissions k =
            priceCommissions(con, h.cardname, h.serverid, mode_ == CourseMode::Beauty);
        // Without a commission row the beautician gets "0" but the assistant an empty text.
        // saveVisit draws the same line: an empty zltc means no assistant amount, while a 0 is an
        // amount.
        h.mrstc = k.found ? k.mrstc : QStringLiteral("0");
        h.zltc = k.found ? k.zltc : QString();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // Set for each hand-over, to 0 as well as 1, because the session is shared and a gift course's
    // mark would otherwise stay on for the next course.
    session_.handover.giftcourse = text("expr1") == QStringLiteral("是") ? 1 : 0;
    auto* w = qobject_cast<TFrmchange*>(frontdesk::startWindow(QStringLiteral("TFrmchange")));
    if (!w)
        return;
    w->prepare(h);
    ui::execModal(*w);
    if (!w->saved())
        return;
    // The figures shown follow the committed visit.
    try {
        // The course number is kept apart from the list, because a course that has just used its
        // last visit drops out of the query. With 10 visits and 9 used, the save makes it 10 of
        // 10: locate has no row to find, yet the history still loads by number.
        const QString course = h.course;
        reloadCourses();
        courses_->locate(QStringLiteral("lsid"), course);
        loadVisitHistory(visits_, course);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Gives the list and the code box their shortcuts. Returning true swallows the event, so the
// widget itself never sees it.
bool CourseVisitPage::eventFilter(QObject* o, QEvent* e) {
    if (o == grid_courses->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
        static_cast<QMouseEvent*>(e)->modifiers() == Qt::NoModifier) {
        grid_courses->hide();
        return true;
    }
    if (o == edt_gkcode && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (ui::moveCurrentRow(courses_, key))
            return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (courses_->isOpen() && !courses_->isEmpty())
                prepareVisit();
            // Enter is swallowed even when there is no course to open, so it goes no further than
            // this box.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
