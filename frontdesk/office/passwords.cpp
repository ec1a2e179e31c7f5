// The lock window's unlock check and the front desk's own password change.
#include "frontdesk/office/passwords.h"

#include "common/db/unit_of_work.h"
#include "common/security/password.h"
#include "frontdesk/app/rights.h"

namespace frontdesk::office {

namespace {
// Both operations begin with the same lookup of an employee in service and then run their tests in
// a fixed order, so the first one that fails decides the result. The unlock check only reads. The
// password change reads, tests and writes inside one unit of work, and its update is tied to the
// hash it read. Outcomes travel as enum values, which the two message functions turn into the text
// to show, empty for success.
struct Employee {
    bool found = false;
    QString empid, empname, mm;
};

// Exactly one row must match the trimmed number: with none or with several, found stays false and
// callers report NoSuchUser.
Employee inService(db::Db& db, const QString& number) {
    Employee e;
    const QList<QVariantMap> rows =
        db.select(QStringLiteral(
                      "SELECT empid, empname, mm FROM tbl_employee WHERE empid = :id AND zt = :zt"),
                  {{"id", number.trimmed()}, {"zt", QStringLiteral("在职")}});
    if (rows.size() != 1)
        return e;
    e.found = true;
    e.empid = rows[0].value("empid").toString().trimmed();
    e.empname = rows[0].value("empname").toString().trimmed();
    e.mm = rows[0].value("mm").toString().trimmed();
    return e;
}
} // namespace

Unlock checkUnlock(db::Db& db, const QString& number, const QString& password,
                   const QString& operatorNo) {
    const Employee e = inService(db, number);
    if (!e.found)
        return Unlock::NoSuchUser;
    if (!security::verifyPassword(password, e.mm))
        return Unlock::WrongPassword;
    // A number other than the operator's passes only for the administrator, and that is judged by
    // the empname stored in the row, not by typed text.
    if (e.empid != operatorNo.trimmed() && !isAdministrator(e.empname))
        return Unlock::NotAllowed;
    return Unlock::Ok;
}

QString unlockMessage(Unlock u) {
    switch (u) {
    case Unlock::NoSuchUser:
        return QStringLiteral("此用户名不存在,请核对!");
    case Unlock::WrongPassword:
        return QStringLiteral("密码错误,请核对!");
    case Unlock::NotAllowed:
        return QStringLiteral("只有登录的操作员或管理员才能解除挂起,请核对!");
    case Unlock::Ok:
        break;
    }
    return {};
}

Change changePassword(db::Db& db, const QString& number, const QString& oldPassword,
                      const QString& newPassword, const QString& confirm) {
    // Refusals are returned as values before the update is reached. Only a lost update throws.
    return db::unitOfWork(db, [&] {
        const Employee e = inService(db, number);
        if (!e.found)
            return Change::NoSuchUser;
        if (!security::verifyPassword(oldPassword, e.mm))
            return Change::WrongOld;
        const QString n = newPassword.trimmed();
        // Tested after trimming, so a password made of blanks alone is refused as well.
        if (n.isEmpty())
            return Change::EmptyNew;
        if (n != confirm.trimmed())
            return Change::Mismatch;
        // Checked on the hash read: a change made meanwhile elsewhere wins.
        if (db.execAffected(
                QStringLiteral("UPDATE tbl_employee SET mm = :mm WHERE empid = :id AND mm = :old"),
                {{"mm", security::hashPassword(n)}, {"id", e.empid}, {"old", e.mm}}) != 1)
            throw db::DbError(db::rowGoneText());
        return Change::Changed;
    });
}

QString changeMessage(Change c) {
    switch (c) {
    case Change::NoSuchUser:
        return QStringLiteral("此用户名不存在,请核对!");
    case Change::WrongOld:
        return QStringLiteral("旧密码错误,请核对!");
    case Change::EmptyNew:
        return QStringLiteral("新密码不能为空！");
    case Change::Mismatch:
        return QStringLiteral("密码两次输入错误,请核对!");
    case Change::Changed:
        break;
    }
    return {};
}

} // namespace frontdesk::office
