// What a window says when a step it takes after a save that stood fails (the next number, a
// reload, the receipt, a refresh): the save stands, and only that step did not follow.
#pragma once
#include <QString>

#include <exception>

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
} // namespace ui
