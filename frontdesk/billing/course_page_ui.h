// Pages "美容疗程记次开单" and "纤体疗程记次开单" of the billing window: find a member's course and
// hand it to the visit window.
#pragma once
#include "frontdesk/app/session.h"
#include <QHash>
#include <QWidget>

#include "frontdesk/billing/course_visits.h"

class QLineEdit;
class QTableView;
namespace db {
class DataSet;
}

// One course-visit page of the billing window (page 1 beauty, page 2
// slimming): the course by swiped card (with the card password) or by member
// code, the course's record details and visit history, and the hand-over to
// the visit window 疗程计次.
class CourseVisitPage : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    CourseVisitPage(frontdesk::Session& session, billing::CourseMode mode, QWidget* parent);

    QLineEdit* edt_skcard = nullptr; // 顾客刷卡
    QLineEdit* edt_gkcode = nullptr; // 顾客代码
    QTableView* grid_courses = nullptr;
    QTableView* grid_visits = nullptr;
    QHash<QString, QLineEdit*> details; // the course's record details, by column
    db::DataSet* courses() const { return courses_; }
    db::DataSet* visits() const { return visits_; }

public Q_SLOTS:
    void cardEnter();
    void memcodeChange();
    // Shows the current course's details and history and hands it over.
    void prepareVisit();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reloadCourses();

    billing::CourseMode mode_;
    db::DataSet* courses_ = nullptr;
    db::DataSet* visits_ = nullptr;
    bool byCard_ = false; // the list's last query: by card or by member code
};
