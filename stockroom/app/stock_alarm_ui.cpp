// The stock alarm's list windows, once per run.
#include "stockroom/app/stock_alarm_ui.h"

#include <QTimer>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/Twarning_frm.h"

namespace stockroom {

namespace {
// Opens one list on the shared connection; with rows, shows it in a new list
// window. False when the query failed (its error has been shown).
bool showList(QWidget* owner, const QString& sql, const QString& heading) {
    auto* ds = new db::DataSet(DataFrm->ADOConnection1(), QStringLiteral("alarm_ado"), owner);
    try {
        ds->reopen(sql);
    } catch (const db::DbError& e) {
        delete ds;
        ui::showDbError(e, owner);
        return false;
    }
    if (ds->isEmpty()) {
        delete ds;
        return true;
    }
    auto* w = new Twarning_frm(owner);
    ds->setParent(w);
    w->setList(ds, heading);
    ui::execModal(*w);
    return true;
}
} // namespace

void stockAlarm(QWidget* owner, QTimer* timer) {
    if (timer)
        timer->stop();
    if (!DataFrm)
        return;
    if (!showList(owner, overLimitSql(), QStringLiteral("超过库存上限的货品有：")))
        return;
    showList(owner, underLimitSql(), QStringLiteral("低于库存下限的货品有："));
}

} // namespace stockroom
