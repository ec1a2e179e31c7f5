// A report window's read of one moment, its failure shown once the read has ended.
#pragma once
#include <functional>

class QWidget;

namespace db {
class Db;
}

namespace ui {

// Runs read() inside one report read of db (db::ReportRead): every statement it runs reads the
// database as it stood at one moment. A failure it throws ends the read, and is shown through
// showDbError once the read has ended (no box shows while it is open); false then.
bool readAtOneMoment(db::Db& db, const std::function<void()>& read, QWidget* parent);

} // namespace ui
