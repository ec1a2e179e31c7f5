// The back store's 40 rights (tbl_employee.qx, one digit per right, right 0 first) and the gate that the main window asks before a command runs.
#pragma once
#include <QString>

#include <array>

// The back store's 40 rights (tbl_employee.qx, one digit per right, right 0
// first) and the gate that the main window asks before a command runs. The
// rights window labels its boxes from the same table, so a box names what it
// gates.
namespace stockroom {

inline constexpr int kRightCount = 40;
using RightFlags = std::array<int, kRightCount>;

struct RightBox {
    int number;
    const char* label; // the rights window's box caption
    bool shown;        // the rights window lets the administrator tick it
};
// Rights 0 to 39, in order.
const std::array<RightBox, kRightCount>& rightBoxes();

// Right numbers the gate and other windows read directly.
inline constexpr int kRightWholesaleReturn = 28; // 批发退货, also 批发退货管理
inline constexpr int kRightAnalysis = 38;        // 数据分析

// From tbl_employee.qx (trimmed): character i+1 is right i. A missing
// character or one that is not a digit counts as not granted.
RightFlags parseRights(const QString& qx);
// Every right granted (the administrator).
RightFlags allRights();

// The right a command key needs, or -1 when the key is not in the table.
int rightForKey(const QString& key);
// The right the caption rule tests for this menu caption, or -1: the caption
// begins with a prefix of the caption table and its tail (four GBK bytes from
// byte L-7 of the caption as stored, L the byte length of the trimmed
// caption) is "细表", "查询" or "总表".
int rightForCaption(const QString& caption);

// The gate: false when the key's right or the caption's right is not granted.
bool gateAllows(const RightFlags& flags, const QString& key, const QString& caption);

// The employee named "管理员" is the administrator.
bool isAdministrator(const QString& empname);

} // namespace stockroom
