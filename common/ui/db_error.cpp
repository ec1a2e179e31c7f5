// The data layer's error box.
#include "common/ui/db_error.h"

#include <QGuiApplication>

#include "common/db/dataset.h"
#include "common/db/db.h"
#include "common/ui/lock_wait_notice.h"
#include "common/ui/messages.h"

namespace ui {
QString lockBusyText() {
    return QStringLiteral("另一个程序正在写入数据库，本次操作没有保存，请稍后重试");
}

QString dbErrorText(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e))
        // A lock another program held through the whole bounded wait: the
        // driver's own words ("database is locked") would say nothing here.
        return d->kind() == db::DbError::Kind::Busy ? lockBusyText() : d->message();
    return QString::fromUtf8(e.what());
}

namespace {
// The connection count when a box last said that the server is away; none yet.
quint64 g_awayToldAt = ~quint64(0);

// pressed: a button asked for the read, and its press is answered.
void showDbBox(const std::exception& e, QWidget* parent, bool pressed) {
    auto* d = dynamic_cast<const db::DbError*>(&e);
    if (d && d->serverAway()) {
        // While the server stays away, every key and every tick that reads would say so again:
        // one box, until a connection has opened again. A write (a save, a void, a print that
        // marks its bill) and a button's read are always answered: the user asked for it and
        // must know it failed.
        const quint64 opens = db::connectionOpens();
        if (d->readFailed() && !pressed && g_awayToldAt == opens)
            return;
        g_awayToldAt = opens;
    }
    const QString text = dbErrorText(e);
    QString title = QGuiApplication::applicationDisplayName();
    Messages::error(title.isEmpty() ? QStringLiteral("系统提示") : title, text, parent);
}
} // namespace

void showDbError(const std::exception& e, QWidget* parent) {
    showDbBox(e, parent, false);
}

void showPressedDbError(const std::exception& e, QWidget* parent) {
    showDbBox(e, parent, true);
}

void installDbErrorReporter() {
    db::DataSet::setErrorReporter([](const db::DbError& e) { showDbError(e); });
    installLockWaitNotice();
}

bool isDuplicateKey(const std::exception& e) {
    auto* d = dynamic_cast<const db::DbError*>(&e);
    return d && d->kind() == db::DbError::Kind::Duplicate;
}

void showDbError(const std::exception& e, const QString& duplicateTitle,
                 const QString& duplicateText, QWidget* parent) {
    if (isDuplicateKey(e))
        Messages::error(duplicateTitle, duplicateText, parent);
    else
        showDbError(e, parent);
}

void DbErrorOnce::failed(const std::exception& e, QWidget* parent) {
    if (shown_)
        return;
    // Set before the box: a tick that comes while it is open stays silent.
    shown_ = true;
    showDbError(e, parent);
}
} // namespace ui
