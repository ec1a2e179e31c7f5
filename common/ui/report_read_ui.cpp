// A report window's read of one moment, its failure shown once the read has ended.
#include "common/ui/report_read_ui.h"

#include <exception>
#include <optional>

#include "common/db/report_read.h"
#include "common/ui/db_error.h"

namespace ui {

bool readAtOneMoment(db::Db& db, const std::function<void()>& read, QWidget* parent) {
    std::exception_ptr failed;
    {
        std::optional<db::ReportRead> moment;
        try {
            moment.emplace(db);
            read();
        } catch (const std::exception&) {
            failed = std::current_exception();
        }
    }
    if (!failed)
        return true;
    try {
        std::rethrow_exception(failed);
    } catch (const std::exception& e) {
        showDbError(e, parent);
    }
    return false;
}

} // namespace ui
