// The sweep of a program's windows opened while the server is away.
#include "support/opening_sweep.h"

#include <QAction>

#include "common/ui/messages.h"
#include "support/window_roads.h"

namespace testing_support {

QStringList unsavedWordsAtOpenings(QMenuBar* bar, const std::function<void(bool)>& away,
                                   ui::RecordingMessages& messages) {
    QStringList faults;
    for (const auto& [path, action] : offeredMenuItems(bar)) {
        // Each item starts with no recorded boxes and four fresh No answers, so what one item
        // leaves behind is not charged to the next.
        messages.clear();
        messages.answers = QList<ui::Answer>(4, ui::Answer::No);
        away(true);
        // The pointer is copied into a, because before C++20 a lambda cannot capture a structured
        // binding by name.
        takeRoad([a = action] { a->trigger(); }, {}, 3);
        away(false);
        messages.answers.clear();
        for (const QString& t : messages.texts())
            if (t.contains(QStringLiteral("没有保存")))
                faults << path + QStringLiteral(": ") + t;
    }
    return faults;
}

} // namespace testing_support
