// Window "信息修改": edits one skin-care, hair-care or photon record (course values and ten slots).
#include "frontdesk/records/Tfrm_mrxg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/panel_fill.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/record_edits.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Edits one record in three steps: the constructor lays out the fields, openOn fills them for a
// kind and its list's current row, and sb_xgClick saves them. openOn has to run before a save,
// since it sets the kind, the list set and the figures read from the database. The number the
// record was opened under travels in the session's curlsid, so the number shown in the window may
// be retyped. After a save, both that number and the figures move on to what was written, and the
// same window can save again.
Tfrm_mrxg::Tfrm_mrxg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_mrxg");
    setWindowTitle(QStringLiteral("信息修改"));
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    lsid = edit("lsid");
    servertime = edit("servertime");
    exectime = edit("exectime");
    memname = edit("memname");
    serverid = edit("serverid");
    servername = edit("servername");
    drawdate = new QDateEdit(panel);
    drawdate->setObjectName("drawdate");
    drawdate->setDisplayFormat("yyyy-MM-dd");
    frontdesk::makeOptionalDate(drawdate);
    zs = new QComboBox(panel);
    zs->setObjectName("zs");
    zs->addItems({QStringLiteral("是"), QStringLiteral("否")});
    // Captions and fields grow in step, so index i in both lists belongs to slot i + 1.
    for (int i = 1; i <= 10; ++i) {
        auto* l = new QLabel(panel);
        l->setObjectName(QStringLiteral("lb_slot%1").arg(i));
        captions << l;
        auto* e = new QLineEdit(panel);
        e->setObjectName(QStringLiteral("slot%1").arg(i));
        fields << e;
    }
    // The layout's rows of three.
    struct Cell {
        QWidget* label;
        QWidget* field;
    };
    auto fixed = [&](const char* caption, QWidget* w) {
        return Cell{new QLabel(QString::fromUtf8(caption), panel), w};
    };
    // Slots are counted from 1 as in their object names, the lists from 0: slot(1) takes
    // captions[0] and fields[0].
    auto slot = [&](int n) { return Cell{captions[n - 1], fields[n - 1]}; };
    const QList<QList<Cell>> rows = {
        {fixed("档案编号:", lsid), fixed("包含次数:", servertime), fixed("执行次数:", exectime)},
        {fixed("会员姓名:", memname), slot(1), fixed("初诊日期:", drawdate)},
        {fixed("服务编号:", serverid), slot(2), slot(3)},
        {fixed("服务名称:", servername), slot(4), slot(5)},
        {slot(6), slot(7), slot(8)},
        {slot(9), slot(10), fixed("是否赠送:", zs)}};
    // Each cell takes two grid columns, label then field: the third cell of a row (c = 2) lands in
    // columns 4 and 5.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            g->addWidget(rows[r][c].label, r, c * 2);
            g->addWidget(rows[r][c].field, r, c * 2 + 1);
        }
    lay->addWidget(panel);
    const auto bar = records::commandBar(
        this, lay, {{"sb_xg", QStringLiteral("修改")}, {"sb_gb", QStringLiteral("关  闭")}});
    sb_xg = bar[0];
    sb_gb = bar[1];
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_mrxg::sb_xgClick);
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
}

// The kind decides which column and caption each slot gets. The list set has to stand on the
// wanted row, because its current values are copied here, and its pointer is kept for the reload
// after a save.
void Tfrm_mrxg::openOn(const QString& kind, db::DataSet* listSet) {
    kind_ = kind;
    listSet_ = listSet;
    const QList<Slot>& slotMap = editSlots(kind);
    for (int i = 0; i < 10 && i < slotMap.size(); ++i) {
        captions[i]->setText(slotMap[i].caption);
        fields[i]->setText(listSet->text(slotMap[i].column));
    }
    lsid->setText(listSet->text("lsid"));
    memname->setText(listSet->text("memname"));
    servername->setText(listSet->text("servername"));
    serverid->setText(listSet->text("serverid"));
    setOptionalDate(drawdate, listSet->text("drawdate"));
    // A stored value other than the two choices gives index -1, which leaves the box without a
    // choice, and a save then sends an empty text.
    zs->setCurrentIndex(zs->findText(listSet->text("zs")));
    // The figures the till and the course window change, as stored now: the
    // list may have been loaded before visits were counted.
    read_ = {};
    try {
        // The reset above matters because the window is reused: if this read throws, no figures of
        // the record opened before remain in read_.
        read_ = readCourseFigures(session_.dm->ADOCon(), listSet->text("lsid"));
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // A course row gone meanwhile shows as listed; its save is refused.
    auto figure = [&](const QVariant& stored, const char* column) {
        return read_.found ? stored.toString().trimmed() : listSet->text(column);
    };
    servertime->setText(figure(read_.servertime, "servertime"));
    exectime->setText(figure(read_.exectime, "exectime"));
    // These three have no field in the window; they are kept here so that the save can hand them
    // back with the rest of the record.
    empno_ = figure(read_.empno, "empno");
    empname_ = figure(read_.empname, "empname");
    drawmoney_ = figure(read_.drawmoney, "drawmoney");
    // Keeps the old number apart from the editable field. Opened on A1 and retyped to A2, the save
    // gets A1 as the record to find and A2 as its new number.
    session_.handover.curlsid = listSet->text("lsid");
}

void Tfrm_mrxg::sb_xgClick() {
    // A reference, so the assignments to cur below change the session's own value.
    QString& cur = session_.handover.curlsid;
    if (cur.trimmed().isEmpty())
        cur = lsid->text().trimmed();
    RecordEdit e;
    e.lsid = lsid->text();
    e.drawdate = optionalDate(drawdate);
    e.memname = memname->text();
    e.serverid = serverid->text();
    e.servername = servername->text();
    e.servertime = servertime->text();
    e.exectime = exectime->text();
    e.zs = zs->currentText();
    e.empno = empno_;
    e.empname = empname_;
    e.drawmoney = drawmoney_;
    // The figures the user started from go along with the typed ones, so saveRecordEdit has both
    // sides at hand.
    e.read = read_;
    // The same map in the same order as in openOn, so each text returns to the column it was read
    // from.
    const QList<Slot>& slotMap = editSlots(kind_);
    for (int i = 0; i < 10 && i < slotMap.size(); ++i)
        e.slotValues.insert(slotMap[i].column, fields[i]->text());
    if (lsid->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    EditVerdict v;
    try {
        v = saveRecordEdit(session_.dm->ADOCon(), cur, e);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // On a refusal curlsid and read_ stay as they are, and the next attempt again starts from the
    // same record and figures.
    if (v != EditVerdict::Saved) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo), editMessage(v), this);
        return;
    }
    // The written figures become the new starting point; with the old ones, a second save in this
    // window would be compared with values it had itself replaced.
    read_ = writtenFigures(e);
    // The record now bears the number in the field, so the next save and the reload below must
    // look for that one.
    cur = lsid->text().trimmed();
    if (listSet_)
        load(listSet_,
             {QStringLiteral("SELECT * FROM view_clearskin WHERE lsid = :l"), {{"l", cur}}}, this);
    ui::Messages::info(QString::fromUtf8(frontdesk::kTitleMgmtInfo), QStringLiteral("修改成功!!!"),
                       this);
}
