// Window "信息修改" (slimming): modifies a slimming record's course values and its 29 slots.
#include "frontdesk/records/Tfrm_reduceqtxg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/shell/panel_fill.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/Tfrm_reduceweight.h"
#include "frontdesk/records/record_edits.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Modifies a slimming record in a window that is reused: openOn fills it from the list's current
// row and the course row in the database, sb_xgClick writes it back. The measurement fields come
// from the same builder as in the registration window and are reached by name through the inputs
// hash. The counts read at the opening go along with each save and are replaced by the written
// ones after a success, so the order is openOn first, then any number of saves.
Tfrm_reduceqtxg::Tfrm_reduceqtxg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_reduceqtxg");
    setWindowTitle(QStringLiteral("信息修改"));
    auto* lay = new QVBoxLayout(this);
    auto* enter = new frontdesk::EnterChain(this);
    p_measure = new QWidget(this);
    p_measure->setObjectName("p_measure");
    // The panel chains its fields on this enter object, which therefore has to exist first.
    inputs = buildMeasurePanel(p_measure, enter);
    lay->addWidget(p_measure);
    p_course = new QWidget(this);
    p_course->setObjectName("p_course");
    Form f(p_course, 3);
    begindate = f.date("begindate", QStringLiteral("初诊日期："));
    frontdesk::makeOptionalDate(begindate);
    memno = f.edit("memno", QStringLiteral("会员编号："), true);
    memname = f.edit("memname", QStringLiteral("会员姓名："), true);
    cardid = f.edit("cardid", QStringLiteral("档案编号："), true);
    serverid = f.edit("serverid", QStringLiteral("服务编号："), true);
    servername = f.edit("servername", QStringLiteral("服务名称："), true);
    servertime = f.edit("servertime", QStringLiteral("包含次数："));
    exectime = f.edit("exectime", QStringLiteral("执行次数："));
    Cob_zs = f.combo("Cob_zs", QStringLiteral("是否赠送："),
                     {QStringLiteral("是"), QStringLiteral("否")});
    ynwarn = f.combo("ynwarn", QStringLiteral("是否报警："),
                     {QStringLiteral("是"), QStringLiteral("否")});
    lay->addWidget(p_course);
    enter->link(servertime, exectime);
    const auto bar = records::commandBar(
        this, lay, {{"sb_xg", QStringLiteral("修改")}, {"sb_gb", QStringLiteral("关  闭")}});
    sb_xg = bar[0];
    sb_gb = bar[1];
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_reduceqtxg::sb_xgClick);
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
}

// The set must stand on the record to edit. Its pointer is kept, as a successful save reloads it.
void Tfrm_reduceqtxg::openOn(db::DataSet* listSet) {
    listSet_ = listSet;
    memno->setText(listSet->text("memno"));
    memname->setText(listSet->text("memname"));
    servername->setText(listSet->text("servername"));
    serverid->setText(listSet->text("serverid"));
    cardid->setText(listSet->text("lsid"));
    // The slots as stored, so an unchanged save writes them back as they were.
    for (const SlimInput& i : slimInputs())
        setInputText(inputs.value(QString::fromLatin1(i.name)),
                     listSet->value(i.column).toString());
    // The date goes in through setOptionalDate and comes out through optionalDate, in keeping with
    // makeOptionalDate in the constructor.
    setOptionalDate(begindate, listSet->text("drawdate"));
    Cob_zs->setCurrentIndex(Cob_zs->findText(listSet->text("zs")));
    // The counts as stored now (the list may be older than the last visit)
    // and the alarm flag, which is no field of the list's set.
    read_ = {};
    QString warn;
    try {
        db::Db& db = session_.dm->ADOCon();
        // Both reads share one try. If the second one fails, the counts already read stay valid
        // and only the alarm flag is left empty.
        read_ = readCourseFigures(db, cardid->text());
        warn = db.scalar(QStringLiteral("SELECT warn FROM tbl_empdraw WHERE lsid = :l"),
                         {{"l", cardid->text()}})
                   .toString()
                   .trimmed();
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // Without a stored course row the list's own counts are shown instead.
    servertime->setText(read_.found ? read_.servertime.toString().trimmed()
                                    : listSet->text("servertime"));
    exectime->setText(read_.found ? read_.exectime.toString().trimmed()
                                  : listSet->text("exectime"));
    // An empty or unknown flag gives index -1, so the box shows no choice and a save sends an
    // empty text.
    ynwarn->setCurrentIndex(ynwarn->findText(warn));
    // The service code has no field here; it is carried from the list to the save.
    servercode_ = listSet->text("servercode");
}

void Tfrm_reduceqtxg::sb_xgClick() {
    SlimModify m;
    m.lsid = cardid->text();
    m.drawdate = optionalDate(begindate);
    m.memname = memname->text();
    m.memno = memno->text();
    m.serverid = serverid->text();
    m.servername = servername->text();
    m.servercode = servercode_;
    m.servertime = servertime->text();
    m.exectime = exectime->text();
    m.zs = Cob_zs->currentText();
    // The counts known from the opening or the last save accompany the typed ones, so the save can
    // tell whether they still hold.
    m.read = read_;
    m.warn = ynwarn->currentText();
    // Each input is found by its name and stored under its column, the reverse of the loop in
    // openOn.
    for (const SlimInput& i : slimInputs())
        m.slotValues.insert(i.column, inputText(inputs.value(QString::fromLatin1(i.name))));
    const QString title = QString::fromUtf8(frontdesk::kTitleMgmtInfo);
    // The starting verdict stands when the record number is blank, so that case never reaches the
    // database; a database error ends in the same verdict.
    ModifyVerdict v = ModifyVerdict::BadCount;
    if (!m.lsid.trimmed().isEmpty()) {
        try {
            v = saveSlimModify(session_.dm->ADOCon(), m);
        } catch (const db::DbError&) {
            v = ModifyVerdict::BadCount;
        }
    }
    // Verdicts with a text of their own stop here, before read_ or the list is touched. Those
    // without one go on to the plain success or failure message.
    const QString refusal = modifyMessage(v);
    if (!refusal.isEmpty()) {
        ui::Messages::error(title, refusal, this);
        return;
    }
    const bool saved = v == ModifyVerdict::Saved;
    if (saved) {
        // The next save of this opening checks against the counts written now.
        read_.servertime = m.servertime.trimmed().toInt();
        // Stored as numbers, from the trimmed text: " 5 " becomes 5.
        read_.exectime = m.exectime.trimmed().toInt();
    }
    ui::Messages::info(title, saved ? QStringLiteral("修改成功") : QStringLiteral("修改失败"),
                       this);
    // Only a success reloads, and the list then shows the result of kindQuery(kSlim), whatever
    // query filled it before.
    if (saved && listSet_)
        load(listSet_, kindQuery(kSlim), this);
}
