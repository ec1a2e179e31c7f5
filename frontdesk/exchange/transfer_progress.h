// The texts of a transfer row: sizes, 完成率, speed and remaining time.
#pragma once
#include <QString>

namespace frontdesk::exchange {

// "%d KB": 0 for 0 bytes, 1 for 1..2047 bytes, else bytes div 1024.
QString sizetext(qint64 bytes);
// position × 100 div size in 64 bits, "100%" for an empty file, never above 100%.
QString percentText(qint64 position, qint64 size);

// The figures of one progress update. position includes resumed bytes;
// transferred counts only what this transfer moved, so the speed and the
// remaining time are those of this connection.
struct ProgressTexts {
    QString done;      // 已接收 / 已发送: "%d KB" of position div 1024
    QString percent;   // 完成率
    QString speed;     // "0.00 KB"
    QString remaining; // "%2d:%2d:%2d", empty while the speed is 0
};
ProgressTexts progressTexts(qint64 position, qint64 size, qint64 transferred, qint64 elapsedMs,
                            double* speedKb);

} // namespace frontdesk::exchange
