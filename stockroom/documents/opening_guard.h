// Tells a new opening of a start-time window from its restore after a minimise.
#pragma once
#include <QHideEvent>

namespace stockroom {

// Qt shows a window again when it is restored from a minimise, and a minimise
// hides it spontaneously: the work in progress stays as it is; only a show
// after a close opens the window afresh.
class OpeningGuard {
public:
    // True when this show is a new opening.
    bool opens() {
        if (open_)
            return false;
        open_ = true;
        return true;
    }
    // True when this hide is a close; the next show then opens afresh.
    bool closes(const QHideEvent* e) {
        if (e->spontaneous())
            return false;
        open_ = false;
        return true;
    }

private:
    bool open_ = false;
};

} // namespace stockroom
