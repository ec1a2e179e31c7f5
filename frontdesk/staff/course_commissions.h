// Course commissions: courses registered with their commission, its correction, and the course-line
// commission totals.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

namespace courses {

// The panel of 会员项目提成, as typed.
struct CourseInput {
    QString lsid, memno, memname, memcode, serverid, servername, servercode, empno, empname;
    QString drawmoney, servertime, exectime, ynvolid;
    QDate drawdate;
};
enum class CourseResult {
    Added,
    Empty,     // a required field is empty
    BadNumber, // the amount or a visit count is no number
    Duplicate, // the course number is taken
};
// Writes the course in one unit of work. Throws db::DbError.
CourseResult addCourse(db::Db& db, const CourseInput& in);

// Sets the commission of a course to the typed amount (empty stores none).
// False when the text is no amount; throws db::DbError, with rowGoneText()
// when the course is gone.
bool setDrawMoney(db::Db& db, const QString& lsid, const QString& amount);

// Deletes the course with its record-file row, in one unit of work (a file
// row left behind would block its number). Throws db::DbError.
void deleteCourse(db::Db& db, const QString& lsid);

// 疗程提成查询: the beauticians' commissions on saved, unvoided bill lines
// drawn from a course, dated in the days (whole days); of one employee by
// number once one was picked, else by trimmed name when one is typed. Grouped by the employee
// number, showing the name, so namesakes stay apart; lines without a number group by name.
struct BeauticianTotal {
    QString mrsno, mrsname;
    Money total;
};
struct CourseLineTotals {
    bool any = false; // at least one line counted
    Money total;
    QList<BeauticianTotal> rows;
};
CourseLineTotals courseLineTotals(db::Db& db, const QDate& from, const QDate& to,
                                  const QString& mrsno = {}, const QString& mrsname = {});
// The text of Label4: "总金额：" and the sum (nothing after the colon
// without lines), in general form.
QString courseTotalText(const CourseLineTotals& t);

} // namespace courses
