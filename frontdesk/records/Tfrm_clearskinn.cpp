// Window "美容护肤咨询档案建立": the skin-care record list and its commands.
#include "frontdesk/records/Tfrm_clearskinn.h"

#include <QLabel>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tfrm_clearskin.h"
#include "frontdesk/records/Tfrm_resultchange.h"

// Binds the shared record-list window to the skin kind and ties its toolbar names to actions. The
// base class supplies the list set, the current-record test and the query, edit and date dialogs;
// the slots here add the registration and history dialogs, both run modally over jfda_.
Tfrm_clearskinn::Tfrm_clearskinn(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kSkin, parent) {
    setObjectName("frm_clearskinn");
    setWindowTitle(QStringLiteral("美容护肤咨询档案建立"));
    setHeading(QStringLiteral("美容护肤档案建立"), QStringLiteral("档案信息"));
    // Changing the date needs a current record, so that entry tests for one itself; registration
    // and the query are also offered on an empty list.
    addCommands({{"sb_xz", [this] { sb_xzClick(); }},
                 {"sb_jc", [this] { sb_jcClick(); }},
                 {"sb_cx", [this] { openRecordQuery({}); }},
                 {"sb_sc", {}},
                 {"sb_gb", {}},
                 {"sb_sx", {}},
                 {"sb_ty", {}},
                 {"sb_qy", {}},
                 {"sb_xg", [this] { DBGrid1DblClick(); }},
                 {"sb_rq", [this] {
                      if (hasRecord())
                          openRecordDate();
                  }}});
}

void Tfrm_clearskinn::sb_xzClick() {
    Tfrm_clearskin d(session_, this);
    // Must come before the dialog runs: a save inside it reloads whichever set it holds at that
    // moment.
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_clearskinn::sb_jcClick() {
    if (!hasRecord())
        return;
    Tfrm_resultchange d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_clearskinn::DBGrid1DblClick() {
    openRecordEdit();
}
