// Message titles used across the front desk.
#pragma once

#include <QString>

namespace frontdesk {
inline constexpr const char* kTitleInfoSystem = "Velatra美容院信息综合管理系统";
inline constexpr const char* kTitleMgmtInfo = "Velatra美容院信息管理系统";
inline constexpr const char* kTitleMgmt = "Velatra美容院管理系统";

inline QString infoSystemTitle() {
    return QString::fromUtf8(kTitleInfoSystem);
}
} // namespace frontdesk
