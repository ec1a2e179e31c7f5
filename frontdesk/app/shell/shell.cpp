// The shared methods every front-desk window calls, and the window registry.
#include "frontdesk/app/shell/shell.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <functional>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "db/numbering.h"
#include "frontdesk/app/shell/panel_fill.h"

namespace frontdesk {

// Built on the first call and shared by all callers, so registration and opening by name work on
// the same registry.
ui::WindowRegistry& windows() {
    static ui::WindowRegistry r;
    return r;
}

namespace {
// The map does not own the windows: each QPointer turns null when its window is destroyed.
QHash<QString, QPointer<QWidget>>& startWindows() {
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}
} // namespace

// Null when the name was never stored or its window is gone, so test the result before use.
QWidget* startWindow(const QString& className) {
    return startWindows().value(className);
}
void setStartWindow(const QString& className, QWidget* w) {
    startWindows().insert(className, w);
}
// Forgets the entries only; the windows themselves are not deleted.
void clearStartWindows() {
    startWindows().clear();
}

// The question comes before the check for an empty set. True does not prove that a row was
// removed: an empty set also gives true, after its message. False means the user declined or the
// database failed.
bool confirmdelete(db::DataSet* ds, QWidget* parent) {
    if (!ui::Messages::askYes(kTitleMgmtInfo, QStringLiteral("您确实要删除此记录吗?"), parent))
        return false;
    if (!ds || ds->isEmpty()) {
        ui::Messages::error(kTitleMgmtInfo, QStringLiteral("记录为空,无需删除!"), parent);
        return true;
    }
    try {
        ds->remove();
    } catch (const std::exception& e) {
        ui::showDbError(e, parent);
        return false;
    }
    return true;
}

void emptyinfo(QWidget* parent) {
    ui::Messages::error(kTitleInfoSystem, QStringLiteral("信息为空,无法继续进行!"), parent);
}

// Writes 是 or 否 into ynvolid of the current row. The row is checked before the question, so the
// user is not asked about a record that is not there.
void confirmvalid(db::DataSet* ds, const QString& title, const QString& question, bool valid,
                  QWidget* parent) {
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        emptyinfo(parent);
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

namespace {
// Reserves the prefix's next number; a missing or doubled counter row is told here, a database
// failure is thrown.
QString reserveNumber(Session& s, const QString& prefix, QWidget* parent) {
    // Numbers carry the time of day of the machine, not the program clock.
    const numbering::Reserved n =
        numbering::reserve(s.db(), s.shop.shopcode, prefix, platform::clock().now());
    // The empty number returned here means that the user has already been told, so callers add no
    // second message.
    if (n.error == numbering::Error::Missing) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此编号不存在,请立即维护!"), parent);
        return {};
    }
    if (n.error == numbering::Error::Doubled) {
        ui::Messages::error(kTitleInfoSystem, QStringLiteral("此编号重复,请核对!"), parent);
        return {};
    }
    return n.number;
}

QString takeStep(const QString& prefix) {
    return QStringLiteral("取得") + numberName(prefix);
}
} // namespace

// An empty result covers both a refusal and a database failure, each already shown.
QString nextSerialNumber(Session& s, const QString& prefix, QWidget* parent) {
    try {
        return reserveNumber(s, prefix, parent);
    } catch (const std::exception& e) {
        ui::showDbError(e, parent);
        return {};
    }
}

// On failure the target keeps its old text, unlike openingNumber, which empties it.
bool newserialno(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent) {
    QString n = nextSerialNumber(s, prefix, parent);
    if (n.isEmpty())
        return false;
    if (target)
        target->setText(n);
    return true;
}

// Names the number in messages. Letter case is ignored, so "KD" and "kd" both give 开单号, and a
// prefix not listed gets the general 编号.
QString numberName(const QString& prefix) {
    const QString p = prefix.toLower();
    if (p == QStringLiteral("kd"))
        return QStringLiteral("开单号");
    if (p == QStringLiteral("ls") || p == QStringLiteral("cz") || p == QStringLiteral("tc"))
        return QStringLiteral("流水号");
    return QStringLiteral("编号");
}

namespace {
// Reserves into target; a database failure goes to `failed` with target emptied.
bool numberInto(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent,
                const std::function<void(const std::exception&)>& failed) {
    QString n;
    try {
        n = reserveNumber(s, prefix, parent);
    } catch (const std::exception& e) {
        // Emptied before the failure is reported, so an old number cannot stay in the field and be
        // written under again. A null target is allowed: the number is still reserved, but the
        // caller learns only whether that worked.
        if (target)
            target->clear();
        failed(e);
        return false;
    }
    if (target)
        target->setText(n); // empty after a refusal told: no number to write under
    return !n.isEmpty();
}
} // namespace

// A refusal or failure leaves the field blank, and numberAtUse can then try again when the number
// is needed.
bool openingNumber(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent) {
    return numberInto(s, prefix, target, parent, [&](const std::exception& e) {
        ui::showStepError(e, takeStep(prefix), parent);
    });
}

// A database failure goes to the AfterSave object instead of a message of its own. No parent is
// passed in, so a missing or doubled counter is told over the target's own window. The result is
// dropped; a blank target is the sign that no number came.
void nextNumberAfterSave(Session& s, const QString& prefix, QLineEdit* target,
                         ui::AfterSave& after) {
    numberInto(s, prefix, target, target ? target->window() : nullptr,
               [&](const std::exception& e) {
                   after.failed(QStringLiteral("取得下一个") + numberName(prefix), e);
               });
}

// A field that already holds a number is left alone, so calling this again before a write uses up
// no further number. A null target counts as nothing to do and gives true.
bool numberAtUse(Session& s, const QString& prefix, QLineEdit* target, QWidget* parent) {
    if (!target || !target->text().trimmed().isEmpty())
        return true;
    return numberInto(s, prefix, target, parent, [&](const std::exception& e) {
        ui::showStepError(e, takeStep(prefix), parent, true);
    });
}

// Takes the field names from the grid's columns, else from the set's fixed fields, else from its
// selected columns. The set may be null only when the grid carries a DataSetModel.
QStringList gridFields(db::DataSet* ds, QTableView* grid) {
    QStringList out;
    auto* m = grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
    if (m) {
        // Every column of the grid's list, hidden ones included: a hidden
        // column still has its control on the panel.
        for (int i = 0; i < m->columnCount(); ++i)
            out << m->columnName(grid->horizontalHeader()->logicalIndex(i));
        return out;
    }
    if (ds->hasFixedFields()) {
        for (const db::Field& f : ds->fields())
            out << f.name;
        return out;
    }
    return ds->columnNames();
}

// Appends a record built from the container's controls. Fields with no control are not in the
// values passed on. False means that nothing was appended.
bool appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid, QWidget* parent) {
    QStringList fields = gridFields(ds, grid);
    // A set with neither grid columns nor fields of its own falls back on the columns of the table
    // it writes.
    if (fields.isEmpty() && !ds->table().isEmpty())
        fields = ds->database().columns(ds->table());
    QVariantMap values = valuesFromControls(container, fields);
    // A set that cannot be opened ends the call without a message from here.
    if (!ds->isOpen() && !ds->tryOpen())
        return false;
    try {
        ds->append(values);
    } catch (const std::exception& e) {
        // Only a key that is there already is "信息重复"; anything else (a
        // text too long, the connection gone) shows the database's reason.
        ui::showDbError(e, kTitleMgmtInfo,
                        QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), parent);
        return false;
    }
    return true;
}

void clearinputs(QWidget* panel) {
    clearControls(panel);
}

// Shows the current row in the panel for editing, then hides the grid it was picked from. Columns
// the row lacks blank their line edits, as fillControls does.
void recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid) {
    fillControls(container, ds->currentMap(), gridFields(ds, grid));
    if (grid)
        grid->hide();
}

} // namespace frontdesk
