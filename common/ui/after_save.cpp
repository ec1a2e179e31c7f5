// What a window says when a step after a save that stood fails.
#include "common/ui/after_save.h"

#include <QGuiApplication>

#include "common/db/db.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"

namespace ui {
namespace {
// Why the step failed, in words that say nothing of the save (which stands).
QString stepReason(const std::exception& e) {
    auto* d = dynamic_cast<const db::DbError*>(&e);
    if (!d)
        return QString::fromUtf8(e.what());
    // A lost connection, an unknown outcome and a busy database get fixed words here; the other
    // kinds show the message the error carries.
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

QString boxTitle() {
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("系统提示") : title;
}

QString savedText(const QString& saved, const QStringList& steps, const QString& reason) {
    // One arg() call fills all three places, so a "%2" inside saved is not taken for a marker. 单据
    // RK001 with the steps 刷新列表 and 打印 gives "单据 RK001已经保存。未能刷新列表、打印：" and the reason.
    return QStringLiteral("%1已经保存。未能%2：%3")
        .arg(saved, steps.join(QStringLiteral("、")), reason);
}
} // namespace

QString afterSaveText(const std::exception& e, const QString& saved, const QString& step) {
    return savedText(saved, {step}, stepReason(e));
}

void showAfterSaveError(const std::exception& e, const QString& saved, const QString& step,
                        QWidget* parent) {
    Messages::error(boxTitle(), afterSaveText(e, saved, step), parent);
}

QString stepFailureText(const std::exception& e, const QString& step) {
    return QStringLiteral("未能%1：%2").arg(step, stepReason(e));
}

void showStepError(const std::exception& e, const QString& step, QWidget* parent, bool asked) {
    auto* d = dynamic_cast<const db::DbError*>(&e);
    // All conditions must hold for the quieter path; a busy database, for one, gets its own box
    // even when nobody asked for the step.
    if (!asked && d && d->serverAway() && d->kind() == db::DbError::Kind::ConnectionLost) {
        // As the window's reads that fail with it: one box while the server stays away.
        showDbError(d->asReadFailure(stepFailureText(e, step)), parent);
        return;
    }
    Messages::error(boxTitle(), stepFailureText(e, step), parent);
}

// Catches std::exception only; anything else thrown by work() passes through with no step noted.
bool AfterSave::run(const QString& step, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        failed(step, e);
        return false;
    }
    return true;
}

void AfterSave::failed(const QString& step, const std::exception& e) {
    // An empty steps_ marks the first failure, so the reason is taken before the step is added. If
    // one step loses the connection and the next finds the database busy, both are listed with the
    // lost connection as reason.
    if (steps_.isEmpty())
        reason_ = stepReason(e);
    if (!steps_.contains(step))
        steps_ << step;
}

void AfterSave::skipped(const QString& step) {
    // Ignored before a failure, when there is no reason_ to tell it with.
    if (!steps_.isEmpty() && !steps_.contains(step))
        steps_ << step;
}

QString AfterSave::text() const {
    return steps_.isEmpty() ? QString() : savedText(saved_, steps_, reason_);
}

void AfterSave::tell() {
    if (told_ || steps_.isEmpty())
        return;
    // Set before the box opens, so the destructor or another call shows no second one.
    told_ = true;
    Messages::error(boxTitle(), text(), parent_);
}
} // namespace ui
