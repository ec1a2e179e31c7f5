// The front desk's session.
#include "frontdesk/app/session.h"

#include "common/platform/clock.h"
#include "frontdesk/app/Tdm.h"

namespace frontdesk {

db::Db& Session::db() const {
    return dm->ADOCon();
}

QDateTime Session::now() const {
    return clock_ ? clock_() : platform::clock().now();
}

} // namespace frontdesk
