// Trainee records of the school: the required fields, add, change, the query by entry dates.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

struct Trainee {
    QString stdid, stdname, stdsex, stdage, stdsubject, stdaddress, stdidentify, stdtelphone,
        stdmoney, stdphotoplace, stdgo, stdmemotxt, stdxxqz, stdjzqz;
    QDate stdtime;
};

enum class TraineeVerdict {
    Saved,
    Missing,   // "有必填项未填加，请核对"
    BadFee,    // a fee that is no plain decimal
    Duplicate, // the number is taken
    Unknown,   // 修改 of a number no trainee has: "没有此学员编号,无法修改!"
};
// 新增 and 修改 (the trainee with the trimmed number).
TraineeVerdict addTrainee(db::Db& db, const Trainee& t);
TraineeVerdict updateTrainee(db::Db& db, const Trainee& t);
bool deleteTrainee(db::Db& db, const QString& stdid);

// Every trainee, and the query: entry dates within the range (yyyy-mm-dd,
// both included), narrowed to each of number, name and the two signatures
// when given.
struct TraineeQuery {
    QDate from, to;
    QString stdid, stdname, stdjzqz, stdxxqz;
};
QList<QVariantMap> trainees(db::Db& db);
QList<QVariantMap> findTrainees(db::Db& db, const TraineeQuery& q);

} // namespace frontdesk::club
