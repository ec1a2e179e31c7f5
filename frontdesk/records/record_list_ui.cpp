// The frame of the four record lists: the list's own record set over
// view_clearskin, its grid and the commands every kind shares.
#include "frontdesk/records/record_list_ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/fit_columns.h"
#include "common/ui/widgets.h"
#include "common/ui/window_registry.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_darqxg.h"
#include "frontdesk/records/Tfrm_mrhfjfdacx.h"
#include "frontdesk/records/Tfrm_mrxg.h"
#include "frontdesk/records/records_ui.h"

namespace records {

// Shows the records of one kind in a grid and runs the commands on the current row. All of them
// share the set jfda_: loading replaces its rows, and the edits and the dialogs opened from here
// work on the same set and its current record. The first showing sizes the window and loads the
// rows. Closing does not delete the window, so a later showing finds the size and the rows as they
// were left.
RecordList::RecordList(frontdesk::Session& s, const QString& kind, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(s), kind_(kind) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    jfda_ = ownSet(s, QStringLiteral("ADOQ_jfda"), this);
    // Years of records: the grid reads them a batch at a time, by number.
    jfda_->setBatches(200, QStringLiteral("lsid"));
    auto* outer = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName("lb_heading");
    heading_->setAlignment(Qt::AlignCenter);
    heading_->hide();
    outer->addWidget(heading_);
    auto* lay = new QHBoxLayout;
    outer->addLayout(lay, 1);
    buttons_ = new QVBoxLayout;
    lay->addLayout(buttons_);
    frame_ = new QGroupBox(this);
    frame_->setObjectName("gb_records");
    auto* inFrame = new QVBoxLayout(frame_);
    DBGrid1 = recordGrid(frame_, "DBGrid1", jfda_, listColumns(kind));
    inFrame->addWidget(DBGrid1);
    lay->addWidget(frame_, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

void RecordList::addCommands(const QList<std::pair<const char*, std::function<void()>>>& commands) {
    static const QHash<QString, QString> captions = {
        {"sb_xz", "新增"}, {"sb_sx", "刷新"}, {"sb_qy", "启用"}, {"sb_ty", "停用"},
        {"sb_jc", "计次"}, {"sb_cx", "查询"}, {"sb_sc", "删除"}, {"sb_xg", "修改"},
        {"sb_gb", "关闭"}, {"sb_hq", "后期"}, {"sb_gz", "跟踪"}, {"sb_rq", "日期修改"}};
    // Rebuilt at each call, unlike the static captions, because the lambdas capture this list.
    const QHash<QString, std::function<void()>> shared = {{"sb_sx", [this] { sb_sxClick(); }},
                                                          {"sb_qy", [this] { sb_qyClick(); }},
                                                          {"sb_ty", [this] { sb_tyClick(); }},
                                                          {"sb_sc", [this] { sb_scClick(); }},
                                                          {"sb_gb", [this] { close(); }}};
    for (const auto& [name, action] : commands) {
        const QString n = QString::fromLatin1(name);
        QPushButton* b = ui::namedButton(this, name, captions.value(n));
        buttons_->addWidget(b);
        byName_.insert(n, b);
        // An empty function in commands asks for the shared action; a given one takes its place. A
        // name that is not in shared must therefore bring its own action.
        connect(b, &QPushButton::clicked, this, action ? action : shared.value(n));
    }
}

void RecordList::setHeading(const QString& heading, const QString& frame) {
    heading_->setText(heading);
    heading_->setVisible(!heading.isEmpty());
    frame_->setTitle(frame);
}

QPushButton* RecordList::button(const char* name) const {
    // Null when addCommands made no button of that name.
    return byName_.value(QString::fromLatin1(name));
}

void RecordList::setVisible(bool visible) {
    // At the first showing, the commands in place: as wide as the columns
    // need (the screen's width at most: more columns scroll) and tall enough
    // for a page of records.
    if (visible && !sized_) {
        sized_ = true;
        ui::widenToShowColumns(this, DBGrid1);
        // The height is only ever raised here; a window that is already taller keeps its height.
        if (height() < kOpeningHeight)
            resize(width(), kOpeningHeight);
    }
    // Comes last so that the window appears at its final size.
    QWidget::setVisible(visible);
}

void RecordList::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing loads; afterwards the rows stay until a refresh or a query replaces
    // them.
    if (!loaded_)
        sb_sxClick();
}

void RecordList::showOwnRecords(const QString& empno) {
    // Called before the first showing, this sets loaded_, so the showEvent that follows does not
    // replace the employee's own records with the whole kind. The own records are loaded second
    // and are what stays in the grid.
    if (!loaded_)
        sb_sxClick();
    load(jfda_, ownRecordsQuery(kind_ == kSlim, empno), this);
}

void RecordList::sb_sxClick() {
    // Set before loading, so a load that fails is not repeated by the next showing; the refresh
    // button tries again.
    loaded_ = true;
    load(jfda_, kindQuery(kind_), this);
}

bool RecordList::hasRecord() const {
    // True only when the set stands on a row. A set not yet opened is ruled out before its rows
    // are asked about.
    return jfda_->isOpen() && !jfda_->isEmpty() && !jfda_->atEnd();
}

void RecordList::setValid(bool valid) {
    if (!hasRecord())
        return;
    try {
        // Changes ynvolid of the current row alone; a database error is shown and the list stays
        // open.
        jfda_->edit({{"ynvolid", valid ? QStringLiteral("是") : QStringLiteral("否")}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void RecordList::sb_qyClick() {
    setValid(true);
}

void RecordList::sb_tyClick() {
    setValid(false);
}

void RecordList::sb_scClick() {
    frontdesk::confirmdelete(jfda_, this);
}

void RecordList::openRecordEdit() {
    if (!hasRecord())
        return;
    // One edit window is kept in the registry and used again. The cast gives null when none is
    // there yet, and a new one is then made without a parent, so it does not go away with this
    // list.
    auto* w = qobject_cast<Tfrm_mrxg*>(frontdesk::startWindow("Tfrm_mrxg"));
    if (!w) {
        w = new Tfrm_mrxg(session_, nullptr);
        frontdesk::setStartWindow("Tfrm_mrxg", w);
    }
    // Needed at each opening, as the shared window may still hold the kind and set of another
    // list.
    w->openOn(kind_, jfda_);
    // This list stays on top of other windows, and the edit window is not its child, so it has to
    // be raised above the list explicitly.
    ui::keepAbove(w, this);
    ui::execModal(*w);
}

void RecordList::openRecordDate() {
    Tfrm_darqxg d(session_, jfda_, this);
    ui::execModal(d);
}

void RecordList::openRecordQuery(const QString& title) {
    // The dialog lives only for this call but works on jfda_, so what it loads there remains in
    // the grid after it closes. An empty title keeps the dialog's own.
    Tfrm_mrhfjfdacx d(session_, kind_, jfda_, this);
    if (!title.isEmpty())
        d.setWindowTitle(title);
    ui::execModal(d);
}

} // namespace records
