// Window "货品销售明细": the sale lines of one goods item, opened from the goods sales query.
#pragma once
#include "common/ui/close_rule.h"
#include "frontdesk/app/session.h"

class QTableView;
namespace db {
class DataSet;
}

// 货品销售明细: created once at start, shown without being modal; closing
// hides it and closes its list.
class Tfrmhpxsmx : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrmhpxsmx(frontdesk::Session& session, QWidget* parent = nullptr);

    QTableView* DBGrid1;
    db::DataSet* lines() const { return lines_; }
    // Loads the lines of one goods number for the range and business line.
    bool load(QDate d1, QDate d2, const QString& proid, const QString& line);

protected:
    // Every road out closes its list.
    bool mayClose() override;

private:
    db::DataSet* lines_;
};
