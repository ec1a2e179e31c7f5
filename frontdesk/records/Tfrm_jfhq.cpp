// Window "减肥后身体相关部位变化": keeps the after-slimming values of a slimming record.
#include "frontdesk/records/Tfrm_jfhq.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/records/record_edits.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Moves one record's after-slimming values between a stored row and a set of text fields. The hash
// from column name to field drives everything: loading, collecting for the save and clearing all
// walk it, so the three cover the same columns. The trimmed record number is fixed at creation and
// serves both the load and the save.
Tfrm_jfhq::Tfrm_jfhq(frontdesk::Session& session, const QString& cardid, QWidget* parent)
    : QDialog(parent), session_(session), cardid_(cardid.trimmed()) {
    setObjectName("frm_jfhq");
    setWindowTitle(QStringLiteral("减肥后身体相关部位变化"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("减肥后身体相应变化"), this));
    auto* panel = new QWidget(this);
    panel->setObjectName("p_jfhq");
    Form f(panel, 2);
    // The column name becomes both the field's object name and its key in the hash. A further slot
    // from afterSlimValues() would get its field, load and save without other changes here.
    for (const Slot& s : afterSlimValues())
        values.insert(s.column, f.edit(s.column.toLatin1().constData(), s.caption + u'：'));
    lay->addWidget(panel);
    const auto bar = commandBar(this, lay,
                                {{"bt_new", QStringLiteral("新 增")},
                                 {"bt_clear", QStringLiteral("清 空")},
                                 {"bt_close", QStringLiteral("关 闭")}});
    bt_new = bar[0];
    bt_clear = bar[1];
    bt_close = bar[2];
    connect(bt_new, &QPushButton::clicked, this, &Tfrm_jfhq::bt_newClick);
    connect(bt_clear, &QPushButton::clicked, this, &Tfrm_jfhq::bt_clearClick);
    connect(bt_close, &QPushButton::clicked, this, &QDialog::reject);
    // A failed load is reported and the window still opens, with the fields empty.
    try {
        const QVariantMap stored = loadAfterSlim(session_.dm->ADOCon(), cardid_);
        // A column absent from the stored map yields an invalid QVariant, whose text is empty; a
        // record without stored values therefore shows blank fields.
        for (auto it = values.begin(); it != values.end(); ++it)
            it.value()->setText(stored.value(it.key()).toString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_jfhq::bt_newClick() {
    QVariantMap v;
    // Every column goes into the map, blank ones as empty text, so emptying a field is passed on
    // like any other change.
    for (auto it = values.begin(); it != values.end(); ++it)
        v.insert(it.key(), it.value()->text());
    try {
        saveAfterSlim(session_.dm->ADOCon(), cardid_, v);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        // Leaves before the clearing below, so the typed values survive a failed save.
        return;
    }
    bt_clearClick();
}

// Empties the fields only; the stored row is untouched.
void Tfrm_jfhq::bt_clearClick() {
    for (QLineEdit* e : values)
        e->clear();
}
