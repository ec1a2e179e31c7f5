// Window "美发顾客档案建立": the hair-care record list and its commands.
#include "frontdesk/records/Tmfdjl.h"

#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tmfdan.h"
#include "frontdesk/records/Tmfz.h"

// Connects the hair-care list's buttons to its dialogs. Registration and follow-up are modal
// dialogs on the stack that receive the list's set jfda_, while query and edit go through the base
// class's openRecordQuery() and openRecordEdit().
Tmfdjl::Tmfdjl(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kHair, parent) {
    setObjectName("mfdjl");
    setWindowTitle(QStringLiteral("美发顾客档案建立"));
    addCommands({{"sb_xz", [this] { sb_xzClick(); }},
                 {"sb_sx", {}},
                 {"sb_qy", {}},
                 {"sb_ty", {}},
                 {"sb_cx", [this] { openRecordQuery(QStringLiteral("美发咨询档案建立")); }},
                 {"sb_sc", {}},
                 {"sb_xg", [this] { DBGrid1DblClick(); }},
                 {"sb_gz", [this] { sb_gzClick(); }},
                 {"sb_gb", {}}});
}

void Tmfdjl::sb_xzClick() {
    Tmfdan d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tmfdjl::sb_gzClick() {
    // The check must come first, because Tmfz reads the record's number and member data from the
    // current row in its constructor.
    if (!hasRecord())
        return;
    Tmfz d(session_, jfda_, this);
    ui::execModal(d);
}

void Tmfdjl::DBGrid1DblClick() {
    openRecordEdit();
}
