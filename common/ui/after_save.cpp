// What a window says when a step after a save that stood fails.
#include "common/ui/after_save.h"

#include <QGuiApplication>

#include "common/db/db.h"
#include "common/ui/messages.h"

namespace ui {
namespace {
// Why the step failed, in words that say nothing of the save (which stands).
QString stepReason(const std::exception& e) {
    auto* d = dynamic_cast<const db::DbError*>(&e);
    if (!d)
        return QString::fromUtf8(e.what());
    switch (d->kind()) {
    case db::DbError::Kind::ConnectionLost:
    case db::DbError::Kind::OutcomeUnknown:
        return QStringLiteral("与数据库的连接已断开，请稍后重试");
    case db::DbError::Kind::Busy:
        return QStringLiteral("另一个程序正在写入数据库，请稍后重试");
    default:
        return d->message();
    }
}
} // namespace

QString afterSaveText(const std::exception& e, const QString& saved, const QString& step) {
    return QStringLiteral("%1已经保存。未能%2：%3").arg(saved, step, stepReason(e));
}

void showAfterSaveError(const std::exception& e, const QString& saved, const QString& step,
                        QWidget* parent) {
    QString title = QGuiApplication::applicationDisplayName();
    Messages::error(title.isEmpty() ? QStringLiteral("系统提示") : title,
                    afterSaveText(e, saved, step), parent);
}
} // namespace ui
