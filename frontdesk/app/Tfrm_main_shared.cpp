// The main window's shared methods: each hands over to the shell's function of
// the same name, with the main window as the parent of any box.
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/shell/shell.h"

bool Tfrm_main::confirmdelete(db::DataSet* ds) {
    return frontdesk::confirmdelete(ds, this);
}

void Tfrm_main::emptyinfo() {
    frontdesk::emptyinfo(this);
}

void Tfrm_main::confirmvalid(db::DataSet* ds, const QString& title, const QString& question,
                             bool valid, QWidget* parent) {
    frontdesk::confirmvalid(ds, title, question, valid, parent);
}

QString Tfrm_main::nextSerialNumber(const QString& prefix) {
    return frontdesk::nextSerialNumber(session_, prefix, this);
}

bool Tfrm_main::newserialno(const QString& prefix, QLineEdit* target) {
    return frontdesk::newserialno(session_, prefix, target, this);
}

QStringList Tfrm_main::gridFields(db::DataSet* ds, QTableView* grid) {
    return frontdesk::gridFields(ds, grid);
}

bool Tfrm_main::appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid) {
    return frontdesk::appendfromcontrols(ds, container, grid, this);
}

void Tfrm_main::clearinputs(QWidget* panel) {
    frontdesk::clearinputs(panel);
}

void Tfrm_main::recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid) {
    frontdesk::recordtocontrols(ds, container, grid);
}
