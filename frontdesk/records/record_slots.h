// The slot maps of the treatment records: which tbl_clearskin column each
// caption of the edit window, the slimming windows and the lists stands for.
#pragma once
#include <QList>
#include <QString>

namespace records {

// The record kinds (tbl_empdraw.prokind).
inline const QString kSkin = QStringLiteral("美容");
inline const QString kHair = QStringLiteral("美发");
inline const QString kSlim = QStringLiteral("纤体");
inline const QString kPhoton = QStringLiteral("光子治疗");

struct Slot {
    QString caption; // as the window shows it, without a colon
    QString column;  // the tbl_clearskin column it loads and saves
};

// The ten slots of the record edit window for a kind (skin, hair, photon).
// Each slot loads and saves one column; hair slot 4 (烫发抗性) is showitem and
// hair slot 9 (皮肤硬度) is reason, so a plain save never moves one into the
// other. Empty for another kind.
const QList<Slot>& editSlots(const QString& kind);

// One input of the slimming measurement panel.
struct SlimInput {
    const char* name; // the input's object name
    QString label;    // its caption
    QString column;   // its tbl_clearskin slot
    bool basic;       // under "基本信息:" (else "身体尺寸:")
};
// The 29 inputs of the slimming registration, list, archive query and modify
// window, in their Enter order (健康状况 first, 备注 last).
const QList<SlimInput>& slimInputs();

// The after-slimming values (tbl_jfhq), in window order: column and caption.
const QList<Slot>& afterSlimValues();

// The grid columns of each kind's list: view column and caption.
const QList<Slot>& listColumns(const QString& kind);

} // namespace records
