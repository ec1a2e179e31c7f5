// Window "光子治疗咨询档案建立": the photon therapy record list and its commands.
#include "frontdesk/records/Tfrm_photon.h"

#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tfrm_photonn.h"

// Sets up the photon record list on the shared RecordList: registration, query and date change are
// wired here, while the entries with an empty function bring no handler of their own. A
// double-click goes to the full record edit instead.
Tfrm_photon::Tfrm_photon(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kPhoton, parent) {
    setObjectName("frm_photon");
    setWindowTitle(QStringLiteral("光子治疗咨询档案建立"));
    setHeading(QStringLiteral("光子资料档案建立"), QStringLiteral("档案信息"));
    addCommands({{"sb_xz", [this] { sb_xzClick(); }},
                 {"sb_sx", {}},
                 {"sb_qy", {}},
                 {"sb_ty", {}},
                 {"sb_cx", [this] { openRecordQuery(QStringLiteral("光子治疗档案查询")); }},
                 {"sb_sc", {}},
                 {"sb_xg",
                  [this] {
                      // The date change works on the current record, so nothing opens without one.
                      if (hasRecord())
                          openRecordDate();
                  }},
                 {"sb_gb", {}}});
}

void Tfrm_photon::sb_xzClick() {
    Tfrm_photonn d(session_, this);
    // Given before the window runs, so the registration has this list's set from the start.
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_photon::DBGrid1DblClick() {
    openRecordEdit();
}
