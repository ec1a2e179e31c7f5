// What a window says when a step it takes after a save that stood fails (the next number, a
// reload, the receipt, a refresh): the save stands, and only that step did not follow.
#pragma once
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;

namespace ui {
// "开单号 B2026… 已经保存。未能取得下一个开单号：与数据库的连接已断开，请稍后重试".
// `saved` names what stands ("开单号 B2026…", "单据 RK001"), `step` what could not follow
// ("取得下一个开单号", "刷新列表"). The reason comes from e, never in words that say nothing was
// saved: a lost connection, a busy lock and any other failure each in words of their own.
QString afterSaveText(const std::exception& e, const QString& saved, const QString& step);
// The box with that text, titled as the data layer's boxes are. Always shown: the user pressed
// save and must know the save stands.
void showAfterSaveError(const std::exception& e, const QString& saved, const QString& step,
                        QWidget* parent = nullptr);

// "未能取得开单号：与数据库的连接已断开，请稍后重试": a step that saves nothing (a number taken
// when a window opens or at its first use) failed, in the same words of the reason.
QString stepFailureText(const std::exception& e, const QString& step);
// The box with that text. A step a window takes by itself (at its opening) and that failed on a
// server gone away is told as its reads are: once, until a connection has opened again; a step
// the user asked for (`asked`) is always told.
void showStepError(const std::exception& e, const QString& step, QWidget* parent = nullptr,
                   bool asked = false);

// The steps a window takes after one save that stood, told in one box once they are done: the
// save stands, the steps that could not follow, and why the first of them failed. Each step is
// tried, also after another failed: a connection lost under one may be open again for the next.
class AfterSave {
public:
    AfterSave(QString saved, QWidget* parent) : saved_(std::move(saved)), parent_(parent) {}
    ~AfterSave() { tell(); }
    AfterSave(const AfterSave&) = delete;
    AfterSave& operator=(const AfterSave&) = delete;

    // Runs one step; false (the failure kept for the box) when it threw.
    bool run(const QString& step, const std::function<void()>& work);
    // A step that failed and was handled by the caller (its error in hand).
    void failed(const QString& step, const std::exception& e);
    // A step not tried because an earlier one failed (a server gone away fails them all): told
    // with the failed ones. Only after a failure.
    void skipped(const QString& step);
    bool anyFailed() const { return !steps_.isEmpty(); }
    // The box, when a step failed: at most once (the destructor calls it too).
    void tell();
    // Its text, empty while no step failed.
    QString text() const;

private:
    QString saved_;
    QWidget* parent_;
    QStringList steps_;
    QString reason_; // of the first step that failed
    bool told_ = false;
};
} // namespace ui
