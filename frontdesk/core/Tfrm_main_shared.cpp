// The main window's shared methods: delete with confirmation, the empty-input
// box, document numbers, and the panel helpers.
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "db/numbering.h"
#include "frontdesk/core/Tdm.h"
#include "frontdesk/core/Tfrm_main.h"
#include "frontdesk/core/Tfrm_xtdl.h"
#include "frontdesk/core/globals.h"
#include "frontdesk/core/panel_fill.h"

using frontdesk::kTitleInfoSystem;
using frontdesk::kTitleMgmtInfo;

// Helpers through which the main window's panels change data: confirmed deletion, a yes/no
// validity flag, serial numbers, and copying values between a panel's controls and a dataset.
// Exceptions from the delete, edit, append and number reservation end in a message box here, so a
// caller learns of them from a false or empty result, and from confirmvalid not at all.
// appendfromcontrols and recordtocontrols both ask gridFields which fields to carry, so the
// visible columns of the grid normally decide that.
bool Tfrm_main::confirmdelete(db::DataSet* ds) {
    if (!ui::Messages::askYes(kTitleMgmtInfo, QStringLiteral("您确实要删除此记录吗?"), this))
        return false;
    // The question comes first, so a null or empty dataset is reported only after a yes. That case
    // returns true like a real delete; false means the user declined or the delete threw.
    if (!ds || ds->isEmpty()) {
        ui::Messages::error(kTitleMgmtInfo, QStringLiteral("记录为空,无需删除!"), this);
        return true;
    }
    try {
        ds->remove();
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return false;
    }
    return true;
}

void Tfrm_main::emptyinfo() {
    ui::Messages::error(kTitleInfoSystem, QStringLiteral("信息为空,无法继续进行!"), this);
}

void Tfrm_main::confirmvalid(db::DataSet* ds, const QString& title, const QString& question,
                             bool valid, QWidget* parent) {
    // An edit needs a current row, so a row of -1 ends here too, before any question is asked.
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        emptyinfo();
        return;
    }
    if (!ui::Messages::askYes(title, question, parent))
        return;
    try {
        ds->edit({{"ynvolid", valid ? QStringLiteral("是") : QStringLiteral("否")}});
    } catch (const std::exception& e) {
        ui::showDbError(e, parent);
    }
}

QString Tfrm_main::nextSerialNumber(const QString& prefix) {
    const QString shop = frm_xtdl ? frm_xtdl->shopcode : QStringLiteral("B");
    numbering::Reserved n;
    try {
        // Trouble comes back in two ways, as an exception or in n.error. Each is shown to the user
        // and ends in an empty string, which newserialno takes as failure.
        n = numbering::reserve(dm->ADOCon(), shop, prefix, platform::clock().now());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return {};
    }
    if (n.error == numbering::Error::Missing) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此编号不存在,请立即维护!"), this);
        return {};
    }
    if (n.error == numbering::Error::Doubled) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此编号重复,请核对!"), this);
        return {};
    }
    return n.number;
}

bool Tfrm_main::newserialno(const QString& prefix, QLineEdit* target) {
    QString n = nextSerialNumber(prefix);
    if (n.isEmpty())
        return false;
    if (target)
        target->setText(n);
    return true;
}

QStringList Tfrm_main::gridFields(db::DataSet* ds, QTableView* grid) {
    QStringList out;
    auto* m = grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
    if (m) {
        for (int i = 0; i < m->columnCount(); ++i) {
            // i is a position on screen and logicalIndex gives the model column shown there, so
            // the names follow the order the user sees. Columns A, B, C dragged to C, A, B with A
            // hidden give C, B.
            int logical = grid->horizontalHeader()->logicalIndex(i);
            if (!grid->isColumnHidden(logical))
                out << m->columnName(logical);
        }
        return out;
    }
    if (ds->hasFixedFields()) {
        for (const db::Field& f : ds->fields())
            out << f.name;
        return out;
    }
    return ds->columnNames();
}

bool Tfrm_main::appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid) {
    QStringList fields = gridFields(ds, grid);
    // Without names from the grid or the dataset, the table's own columns are read from the
    // database.
    if (fields.isEmpty() && !ds->table().isEmpty())
        fields = ds->database().columns(ds->table());
    QVariantMap values = frontdesk::valuesFromControls(container, fields);
    if (!ds->isOpen() && !ds->tryOpen())
        return false;
    try {
        ds->append(values);
    } catch (const std::exception&) {
        ui::Messages::error(kTitleMgmtInfo,
                            QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), this);
        return false;
    }
    return true;
}

void Tfrm_main::clearinputs(QWidget* panel) {
    frontdesk::clearControls(panel);
}

void Tfrm_main::recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid) {
    frontdesk::fillControls(container, ds->currentMap(), gridFields(ds, grid));
    if (grid)
        grid->hide();
}
