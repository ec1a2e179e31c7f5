// Window "纤体顾客档案建立": the slimming record list and its commands.
#include "frontdesk/records/Tfrm_reduceweightt.h"

#include <QPushButton>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/window_registry.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_follow.h"
#include "frontdesk/records/Tfrm_jfhq.h"
#include "frontdesk/records/Tfrm_mtjfdacx.h"
#include "frontdesk/records/Tfrm_reduceqtxg.h"
#include "frontdesk/records/Tfrm_reduceweight.h"
#include "frontdesk/records/Tfrm_resultchangeyy.h"

// Opens the slimming dialogs from the list's buttons, with the inherited set jfda_ as the link
// between list and dialogs. Viewer, query, values and follow-up dialogs are built on the stack and
// end with their modal call, while the modify window is looked up in the shell by name and reused.
// Handlers that act on one record test hasRecord() first; registration and query also run on an
// empty list.
Tfrm_reduceweightt::Tfrm_reduceweightt(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kSlim, parent) {
    setObjectName("frm_reduceweightt");
    setWindowTitle(QStringLiteral("纤体顾客档案建立"));
    // An empty {} means this class supplies no action of its own for that button name.
    addCommands({{"sb_xz", [this] { sb_xzClick(); }},
                 {"sb_sx", {}},
                 {"sb_qy", {}},
                 {"sb_ty", {}},
                 {"sb_jc", [this] { sb_jcClick(); }},
                 {"sb_cx", [this] { sb_cxClick(); }},
                 {"sb_sc", {}},
                 {"sb_xg", [this] { DBGrid1DblClick(); }},
                 {"sb_gb", {}},
                 {"sb_hq", [this] { sb_hqClick(); }},
                 {"sb_gz", [this] { sb_gzClick(); }}});
}

void Tfrm_reduceweightt::sb_xzClick() {
    Tfrm_reduceweight d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_jcClick() {
    if (!hasRecord())
        return;
    Tfrm_resultchangeyy d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_cxClick() {
    Tfrm_mtjfdacx d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_hqClick() {
    if (!hasRecord())
        return;
    Tfrm_jfhq d(session_, jfda_->text("lsid"), this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_gzClick() {
    if (!hasRecord())
        return;
    Tfrm_follow d(session_, jfda_->text("lsid"), this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::DBGrid1DblClick() {
    if (!hasRecord()) {
        ui::Messages::info(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                           QStringLiteral("没有记录可以修改"), this);
        return;
    }
    // The cast gives null both when no window is registered and when the registered one has
    // another type, so either case leads to a new window.
    auto* w = qobject_cast<Tfrm_reduceqtxg*>(frontdesk::startWindow("Tfrm_reduceqtxg"));
    if (!w) {
        // Created without a parent, so closing this list does not destroy a window that stays
        // registered for later openings.
        w = new Tfrm_reduceqtxg(session_, nullptr);
        frontdesk::setStartWindow("Tfrm_reduceqtxg", w);
    }
    // A reused window may still be set to an earlier opening, so it is pointed at this list's set
    // before each showing.
    w->openOn(jfda_);
    ui::keepAbove(w, this);
    ui::execModal(*w);
}
