// Small builders the void, reissue, deposit and voucher windows share: a named line edit and the
// pick-list keys.
#pragma once
#include <QLineEdit>
#include <QString>

#include "common/db/dataset.h"

namespace frontdesk {

// A line edit carrying its system name as object name.
inline QLineEdit* namedEdit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// Down and Up move the highlight of a pick list; true when the key was one
// of them.
inline bool moveHighlight(db::DataSet* ds, int key) {
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    const int r = ds->currentRow() + (key == Qt::Key_Down ? 1 : -1);
    if (r >= 0 && r < ds->rowCount())
        ds->setCurrentRow(r);
    return true;
}

} // namespace frontdesk
