// The status words of the file transfer window's rows and its boxes' title, shared by the
// window's files.
#pragma once
#include <QString>

namespace frontdesk::exchange {

inline const QString kWaiting = QStringLiteral("等待连接");
inline const QString kReceiving = QStringLiteral("正在接收");
inline const QString kSending = QStringLiteral("正在发送");
inline const QString kDone = QStringLiteral("传送完成");
inline const QString kFailed = QStringLiteral("网络错误");
inline const QString kTip = QStringLiteral("提示");
inline constexpr int kStatus = 4; // column 状态

// A row still waiting for, or in the middle of, its transfer.
inline bool active(const QString& status) {
    return status == kWaiting || status == kReceiving || status == kSending;
}

} // namespace frontdesk::exchange
