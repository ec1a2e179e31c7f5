// The texts of a transfer row: sizes, 完成率, speed and remaining time.
#include "frontdesk/exchange/transfer_progress.h"

#include <algorithm>

namespace frontdesk::exchange {

QString sizetext(qint64 bytes) {
    qint64 kb = 0;
    if (bytes > 0 && bytes < 2048)
        kb = 1;
    else if (bytes >= 2048)
        kb = bytes / 1024;
    return QStringLiteral("%1 KB").arg(kb);
}

QString percentText(qint64 position, qint64 size) {
    if (size <= 0)
        return QStringLiteral("100%");
    // Holds a position past the end at 100%. The division rounds down: 1536 of 4096 bytes gives
    // 37%, and 100% appears only once position reaches size.
    const qint64 p = std::clamp<qint64>(position, 0, size);
    return QStringLiteral("%1%").arg(p * 100 / size);
}

// speedKb is read as well as written: with no elapsed time the caller's last value is shown again,
// so it must be set before the first call.
ProgressTexts progressTexts(qint64 position, qint64 size, qint64 transferred, qint64 elapsedMs,
                            double* speedKb) {
    ProgressTexts t;
    t.done = QStringLiteral("%1 KB").arg(position / 1024);
    t.percent = percentText(position, size);
    if (elapsedMs > 0)
        *speedKb = double(transferred) / 1024.0 / (double(elapsedMs) / 1000.0);
    t.speed = QStringLiteral("%1 KB").arg(*speedKb, 0, 'f', 2);
    if (*speedKb > 0) {
        const qint64 left = std::max<qint64>(size - position, 0);
        // 7500 KB left at 2 KB a second makes r 3750, shown as " 1: 2:30", padded with blanks
        // rather than zeros.
        const qint64 r = qint64(double(left) / 1024.0 / *speedKb);
        t.remaining = QString::asprintf("%2lld:%2lld:%2lld", r / 3600, (r / 60) % 60, r % 60);
    }
    return t;
}

} // namespace frontdesk::exchange
