// The rights window's rules.
#pragma once
#include <QString>

#include <array>

#include "common/db/db.h"
#include "stockroom/app/rights.h"

// The rights window's rules: the 69 front-desk boxes (tbl_employee.qx1,
// character j is box j), the rights strings built from the boxes and read
// back into them, the reset password, and the save of one employee's rights.
namespace stockroom {

inline constexpr int kFrontRightCount = 69;

struct FrontRightBox {
    int number; // 1..69: character `number` of qx1
    const char* label;
    bool shown; // the rights window lets the administrator tick it
};
// Boxes 1 to 69, in order.
const std::array<FrontRightBox, kFrontRightCount>& frontRightBoxes();

// Flags of the boxes as read from a rights string: flag i is character i+1
// of the trimmed text being "1"; missing characters count as not "1".
template <int N> std::array<bool, N> flagsFromText(const QString& text) {
    std::array<bool, N> f{};
    const QString t = text.trimmed();
    for (int i = 0; i < N; ++i)
        f[size_t(i)] = i < t.size() && t[i] == QLatin1Char('1');
    return f;
}
// The rights string of the boxes: "1" for a ticked box, "0" otherwise, always
// N characters.
template <int N> QString textFromFlags(const std::array<bool, N>& f) {
    QString s;
    s.reserve(N);
    for (bool b : f)
        s.append(b ? QLatin1Char('1') : QLatin1Char('0'));
    return s;
}

using StockFlags = std::array<bool, kRightCount>;
using FrontFlags = std::array<bool, kFrontRightCount>;

// The key of conn.ini (section [connect]) that holds the password the reset
// command gives the employee, and its default.
inline constexpr const char* kResetPasswordKey = "ResetPassword";
inline constexpr const char* kResetPasswordDefault = "1";
// The reset password from conn.ini in the program folder; the default when
// the key is missing or empty.
QString resetPassword();

// The list of the rights window: every employee but the administrator, by
// number; the password column is not read.
QString rightsListSql();

// Writes qx and qx1 into the employee's row in one statement; the password
// stays. The administrator's row is never written. Throws db::DbError when
// the database refuses or the row is gone.
void saveRights(db::Db& db, const QString& empid, const StockFlags& stock, const FrontFlags& front);
// Gives the employee the reset password (stored as its salted hash), the same
// way.
void resetEmployeePassword(db::Db& db, const QString& empid, const QString& resetPlain);

} // namespace stockroom
