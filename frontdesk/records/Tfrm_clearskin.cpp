// Window "美容护肤顾客登记档案表": registers a skin-care record (the course row and the record
// file).
#include "frontdesk/records/Tfrm_clearskin.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/records.h"
#include "frontdesk/records/records_ui.h"

namespace {

// Builds a form in two panels, course fields above and findings below, with hidden lists that drop
// down under the fields they serve. Typing in a name field queries members or services by code,
// and Enter or a double click copies the current row into the form. The three findings lists open
// from buttons and are taken with one click. Saving gathers the fields into a Registration, and
// only a Saved verdict empties the form and refreshes the record list. The event filter ties this
// together by steering Enter, the row keys and clicks beside a row.
QTableView* list(QWidget* parent, const char* name) {
    QTableView* g = ui::pickList(parent, name);
    g->hide();
    return g;
}
// The findings fields in their Enter order, with their captions.
const QList<std::pair<const char*, const char*>>& findingFields() {
    // The first text of a pair serves as object name, as key in findings and as key in the saved
    // file, so changing one changes what is stored. The order also sets the place on the panel.
    static const QList<std::pair<const char*, const char*>> f = {
        {"skinkind", "肌肤种类："},      {"llitem", "理疗项目："},     {"comdiag", "综合诊断："},
        {"tjgoods", "推荐产品："},       {"checkplace", "检测部位："}, {"symptom", "症    状："},
        {"reason", "原    因："},        {"showitem", "注意事项："},   {"withway", "处理方法："},
        {"usestep", "保养品使用步骤："}, {"aaa", "他院治疗情况："},    {"bbb", "肌肤日常特征："},
        {"ccc", "日常生活习惯："},       {"ddd", "身体健康状况："},    {"eee", "光临本院原因："},
        {"fff", "服用其它药物："},       {"ggg", "衣物过敏情况："},    {"hhh", "家庭遗传因素："}};
    return f;
}
} // namespace

Tfrm_clearskin::Tfrm_clearskin(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_clearskin");
    setWindowTitle(QStringLiteral("美容护肤顾客登记档案表"));
    db::Db& con = session_.dm->ADOCon();
    // The data sets are only created here. Their queries run when the user types in a name field
    // or opens a list.
    members_ = new db::DataSet(con, "members", this);
    services_ = new db::DataSet(con, "services", this);
    treatskin_ = new db::DataSet(con, "treatskin", this);
    usestep_ = new db::DataSet(con, "usestep", this);
    treatplace_ = new db::DataSet(con, "treatplace", this);

    auto* lay = new QVBoxLayout(this);
    p_course = new QWidget(this);
    p_course->setObjectName("p_course");
    auto* cg = new QGridLayout(p_course);
    int n = 0;
    // Puts three caption and field pairs on a row, in the order of the calls. The fifth field has
    // n = 4, so its caption goes to row 1, column 2 and the field to column 3.
    auto place = [&](const QString& caption, QWidget* w) {
        cg->addWidget(new QLabel(caption, p_course), n / 3, (n % 3) * 2);
        cg->addWidget(w, n / 3, (n % 3) * 2 + 1);
        ++n;
    };
    auto edit = [&](const char* name, bool ro = false) {
        auto* e = new QLineEdit(p_course);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(ro);
        // Without the filter, Enter in this field would go to the dialog instead of moving the
        // focus.
        e->installEventFilter(this);
        return e;
    };
    auto combo = [&](const char* name, const QStringList& items) {
        auto* c = new QComboBox(p_course);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->installEventFilter(this);
        return c;
    };
    cardid = edit("cardid");
    place(QStringLiteral("档案编号"), cardid);
    begindate = new QDateEdit(p_course);
    begindate->setObjectName("begindate");
    begindate->setDisplayFormat("yyyy-MM-dd");
    place(QStringLiteral("初诊日期"), begindate);
    // Read-only, as are memno, serverid and servercode, so the user cannot type a number or code
    // that belongs to another row than the one picked.
    memcode = edit("memcode", true); // filled by the member pick
    place(QStringLiteral("会员代号"), memcode);
    prokind = combo("prokind", {QStringLiteral("美容")});
    place(QStringLiteral("项目类别"), prokind);
    memno = edit("memno", true);
    place(QStringLiteral("会员编号"), memno);
    memname = edit("memname");
    place(QStringLiteral("会员姓名"), memname);
    Cob_zs = combo("Cob_zs", {kYes, kNo});
    place(QStringLiteral("是否赠送"), Cob_zs);
    serverid = edit("serverid", true);
    place(QStringLiteral("服务编号"), serverid);
    servername = edit("servername");
    place(QStringLiteral("服务名称"), servername);
    servertime = edit("servertime");
    place(QStringLiteral("包含次数"), servertime);
    exectime = edit("exectime");
    place(QStringLiteral("执行次数"), exectime);
    servercode = edit("servercode", true); // filled by the service pick
    place(QStringLiteral("服务代号"), servercode);
    ynwarn = combo("ynwarn", {kYes, kNo});
    place(QStringLiteral("是否报警"), ynwarn);
    // The member and the service are looked up by code in their name fields.
    memname->setPlaceholderText(records::memberLookupHint());
    servername->setPlaceholderText(records::serviceLookupHint());
    lay->addWidget(p_course);

    grid_member = list(this, "grid_member");
    ui::bindGrid(grid_member, members_,
                 ui::columns({{"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"memcode", "会员代号"},
                              {"comdate", "入会日期"},
                              {"birthday", "出生日期"},
                              {"sex", "性 别"},
                              {"memage", "年 龄"},
                              {"contel", "联系电话"},
                              {"sg", "身高"},
                              {"weight", "体重"},
                              {"ynmarry", "婚否"}}));
    grid_server = list(this, "grid_server");
    ui::bindGrid(grid_server, services_,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servermoney", "金    额"}}));
    // The lists open over the fields under the field they serve: showing or
    // hiding one moves nothing.
    ui::dropDownUnder(grid_member, memname);
    ui::dropDownUnder(grid_server, servername);

    p_findings = new QWidget(this);
    p_findings->setObjectName("p_findings");
    auto* fg = new QGridLayout(p_findings);
    int i = 0;
    // Two fields share a row and each takes three columns, the third kept free for a pick button.
    // Symptom is at i = 5, so its caption is at row 2, column 3, the edit at column 4 and its
    // button at column 5.
    for (const auto& [col, caption] : findingFields()) {
        auto* e = new QLineEdit(p_findings);
        e->setObjectName(QString::fromLatin1(col));
        e->installEventFilter(this);
        findings.insert(QString::fromLatin1(col), e);
        fg->addWidget(new QLabel(QString::fromUtf8(caption), p_findings), i / 2, (i % 2) * 3);
        fg->addWidget(e, i / 2, (i % 2) * 3 + 1);
        ++i;
    }
    // The pick lists open from buttons beside their fields.
    auto pickButton = [&](const char* name, const char* field) {
        QPushButton* b = ui::namedButton(p_findings, name, QStringLiteral("…"));
        // The button's cell is derived from where the field really sits, so it follows when
        // findingFields() is reordered. The field must already be in the layout, hence these calls
        // come after the loop.
        const int at = fg->indexOf(findings.value(QString::fromLatin1(field)));
        int r = 0, c = 0, rs = 0, cs = 0;
        fg->getItemPosition(at, &r, &c, &rs, &cs);
        fg->addWidget(b, r, c + 1);
        return b;
    };
    sb_treatskin = pickButton("sb_treatskin", "symptom");
    sb_usestep = pickButton("sb_usestep", "usestep");
    sb_treatplace = pickButton("sb_treatplace", "checkplace");
    lay->addWidget(p_findings);
    grid_treatskin = list(this, "grid_treatskin");
    ui::bindGrid(grid_treatskin, treatskin_,
                 ui::columns({{"id", "编    号"},
                              {"symptom", "症    状"},
                              {"reason", "原    因"},
                              {"showitem", "注意事项"},
                              {"withway", "处理方法"}}));
    grid_usestep = list(this, "grid_usestep");
    ui::bindGrid(grid_usestep, usestep_, ui::columns({{"usestep", "保养品使用步骤"}}));
    grid_treatplace = list(this, "grid_treatplace");
    ui::bindGrid(grid_treatplace, treatplace_, ui::columns({{"treatplace", "检测部位"}}));
    // Links each findings list to its data set. The click handlers and the event filter find their
    // way through this map, so a further list must be entered here too.
    pickSets_ = {
        {grid_treatskin, treatskin_}, {grid_usestep, usestep_}, {grid_treatplace, treatplace_}};
    ui::dropDownUnder(grid_treatskin, findings.value("symptom"));
    ui::dropDownUnder(grid_usestep, findings.value("usestep"));
    ui::dropDownUnder(grid_treatplace, findings.value("checkplace"));
    // A table view receives mouse presses through its viewport, so the filter has to sit there and
    // not on the view.
    for (QTableView* g : {grid_treatskin, grid_usestep, grid_treatplace})
        g->viewport()->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    bt_new = ui::namedButton(this, "bt_new", QStringLiteral("新 增"));
    bt_clear = ui::namedButton(this, "bt_clear", QStringLiteral("清 空"));
    bt_close = ui::namedButton(this, "bt_close", QStringLiteral("关 闭"));
    buttons->addStretch();
    for (QPushButton* b : {bt_new, bt_clear, bt_close})
        buttons->addWidget(b);
    lay->addLayout(buttons);

    // textEdited fires for typing only, so the setText calls in memberTake and serverTake do not
    // start another lookup and reopen the list.
    connect(memname, &QLineEdit::textEdited, this, &Tfrm_clearskin::memnameChange);
    connect(servername, &QLineEdit::textEdited, this, &Tfrm_clearskin::servernameChange);
    connect(grid_member, &QTableView::doubleClicked, this, &Tfrm_clearskin::memberTake);
    connect(grid_server, &QTableView::doubleClicked, this, &Tfrm_clearskin::serverTake);
    connect(sb_treatskin, &QPushButton::clicked, this, [this] { pickListClick(grid_treatskin); });
    connect(sb_usestep, &QPushButton::clicked, this, [this] { pickListClick(grid_usestep); });
    connect(sb_treatplace, &QPushButton::clicked, this, [this] { pickListClick(grid_treatplace); });
    // The lambda copies g, because the loop variable is gone by the time a row is clicked.
    for (QTableView* g : {grid_treatskin, grid_usestep, grid_treatplace})
        connect(g, &QTableView::clicked, this, [this, g] { pickRowClick(g); });
    connect(bt_new, &QPushButton::clicked, this, &Tfrm_clearskin::bt_newClick);
    connect(bt_clear, &QPushButton::clicked, this, &Tfrm_clearskin::bt_clearClick);
    connect(bt_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the defaults at each showing and not just once in the constructor, so a window shown again
// gets the current date. The other fields keep their text.
void Tfrm_clearskin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    begindate->setDate(session_.now().date());
    exectime->setText(QStringLiteral("0"));
    prokind->setCurrentIndex(0);
    Cob_zs->setCurrentText(kNo);
    ynwarn->setCurrentText(kYes);
}

// ---------------------------------------------------------------- lookups

void Tfrm_clearskin::memnameChange() {
    const QString t = memname->text().trimmed();
    if (t.isEmpty()) {
        grid_member->hide();
        return;
    }
    try {
        members_->reopen(QStringLiteral("SELECT * FROM tbl_member WHERE memcode LIKE :p") +
                             QString::fromLatin1(db::kLikeEscape) +
                             QStringLiteral(" ORDER BY memcode"),
                         {{"p", db::likePrefix(t)}});
        // Places the set on the first match, so Enter takes it without a row key being pressed
        // first.
        members_->first();
        grid_member->setVisible(!members_->isEmpty());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Serves both the double click and Enter, and takes whatever row the data set stands on. It
// overwrites the typed code with the member's name.
void Tfrm_clearskin::memberTake() {
    // No member under the typed prefix: the fields come out empty.
    memno->setText(members_->text("memno"));
    memcode->setText(members_->text("memcode"));
    memname->setText(members_->text("memname"));
    grid_member->hide();
    cardid->setFocus();
}

// Works like memnameChange, on servercode, but offers only services whose ynvolid is yes.
void Tfrm_clearskin::servernameChange() {
    const QString t = servername->text().trimmed();
    if (t.isEmpty()) {
        grid_server->hide();
        return;
    }
    try {
        services_->reopen(QStringLiteral("SELECT * FROM tbl_servername WHERE servercode LIKE :p") +
                              QString::fromLatin1(db::kLikeEscape) +
                              QStringLiteral(" AND ynvolid = :y ORDER BY servercode"),
                          {{"p", db::likePrefix(t)}, {"y", kYes}});
        services_->first();
        grid_server->setVisible(!services_->isEmpty());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Serves both the double click and Enter. The focus skips the filled fields and lands on
// servertime, which the service row does not fill.
void Tfrm_clearskin::serverTake() {
    serverid->setText(services_->text("serverid"));
    servercode->setText(services_->text("servercode"));
    servername->setText(services_->text("servername"));
    grid_server->hide();
    servertime->setFocus();
}

// The same button opens and closes its list. The query runs again at each opening, so entries
// added meanwhile appear, and a failed query leaves the list closed.
void Tfrm_clearskin::pickListClick(QTableView* grid) {
    if (grid->isVisible()) {
        grid->hide();
        return;
    }
    db::DataSet* ds = pickSets_.value(grid);
    try {
        if (grid == grid_treatskin)
            ds->reopen(QStringLiteral("SELECT * FROM tbl_treatskin WHERE ynvolid = :y ORDER BY id"),
                       {{"y", kYes}});
        else if (grid == grid_usestep)
            ds->reopen(QStringLiteral("SELECT * FROM tbl_usestep"));
        else
            ds->reopen(QStringLiteral("SELECT * FROM tbl_treatplace"));
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // The list opens even when the table holds no rows. A click on its empty area then closes it.
    grid->show();
}

void Tfrm_clearskin::pickRowClick(QTableView* grid) {
    db::DataSet* ds = pickSets_.value(grid);
    // A set with no current row changes no field, and the list is still closed below.
    if (ds && !ds->atEnd()) {
        if (grid == grid_treatskin) {
            // One row fills four findings at once and replaces what was typed there. The column
            // names double as keys in findings, so both must stay the same.
            for (const char* c : {"symptom", "reason", "showitem", "withway"})
                findings.value(QString::fromLatin1(c))->setText(ds->text(QString::fromLatin1(c)));
        } else if (grid == grid_usestep) {
            findings.value("usestep")->setText(ds->text("usestep"));
        } else {
            // Column and field have different names here: treatplace goes into checkplace.
            findings.value("checkplace")->setText(ds->text("treatplace"));
        }
    }
    grid->hide();
}

// ---------------------------------------------------------------- commands

void Tfrm_clearskin::bt_newClick() {
    // Blanks count as empty. Since memno and serverid cannot be typed, requiring them means that a
    // member and a service must have been picked and not merely named.
    for (QLineEdit* e : {cardid, memname, memno, serverid, servername, exectime, servertime})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    records::Registration r;
    r.lsid = cardid->text();
    r.drawdate = begindate->date();
    // Both values are fixed and not read from the prokind box, which can stand without a selection
    // after a save or a clear.
    r.prokind = r.mrormf = QStringLiteral("美容");
    r.memno = memno->text();
    r.memname = memname->text();
    r.memcode = memcode->text();
    r.serverid = serverid->text();
    r.servername = servername->text();
    r.servercode = servercode->text();
    r.servertime = servertime->text();
    r.exectime = exectime->text();
    r.zs = Cob_zs->currentText();
    r.warn = ynwarn->currentText();
    // Each finding goes along under its column name, empty ones included.
    for (auto it = findings.begin(); it != findings.end(); ++it)
        r.file.insert(it.key(), it.value()->text());
    records::RegisterVerdict v;
    try {
        v = records::registerRecord(session_.dm->ADOCon(), r);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // A refusal, like a database error above, returns before anything is cleared, so the user can
    // correct the input and try again.
    if (v != records::RegisterVerdict::Saved) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                            records::registerMessage(v), this);
        return;
    }
    // Both panels are emptied for the next record. The defaults follow afterwards because clearing
    // would wipe them, and exectime needs its "0" since an empty one is refused.
    frontdesk::clearinputs(p_course);
    frontdesk::clearinputs(p_findings);
    exectime->setText(QStringLiteral("0"));
    Cob_zs->setCurrentText(kNo);
    prokind->setCurrentIndex(-1);
    ynwarn->setCurrentIndex(-1);
    // The record stands: a list that cannot be read now is told as following it.
    ui::AfterSave after(QStringLiteral("档案 %1 ").arg(r.lsid.trimmed()), this);
    // The refresh goes to recordSet_ when one is set, otherwise to the ADOQ_jfda set of the data
    // module. The message takes its number from r because cardid has been cleared by now.
    after.run(QStringLiteral("刷新档案列表"), [this] {
        (recordSet_ ? recordSet_ : session_.dm->ADOQ_jfda)
            ->reopen(QStringLiteral("SELECT * FROM view_clearskin WHERE prokind = :k"),
                     {{"k", QStringLiteral("美容")}});
    });
}

// Works on the course panel only, so the findings stay as typed, unlike after a save. Index -1
// leaves the three boxes without a selection.
void Tfrm_clearskin::bt_clearClick() {
    frontdesk::clearinputs(p_course);
    for (QComboBox* c : {prokind, Cob_zs, ynwarn})
        c->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- keys

QWidget* Tfrm_clearskin::nextAfter(QObject* o) const {
    // The order differs from the layout: it starts at the member's name and leaves out the
    // read-only fields, the date and prokind. From exectime at index 4 it goes to Cob_zs at 5.
    const QList<QWidget*> course = {memname,  cardid, servername, servertime,
                                    exectime, Cob_zs, ynwarn};
    // The cast serves only to compare pointers, so an object that is not in the list gives -1 and
    // the search goes on among the findings.
    const int at = course.indexOf(static_cast<QWidget*>(o));
    // ynwarn is the last of the course fields and gives nullptr, so Enter does not run on into the
    // findings.
    if (at >= 0)
        return at + 1 < course.size() ? course[at + 1] : nullptr;
    const auto& f = findingFields();
    // The loop stops one short because the last finding, hhh, has no successor and falls through
    // to nullptr.
    for (int i = 0; i + 1 < f.size(); ++i)
        if (o == findings.value(QString::fromLatin1(f[i].first)))
            return findings.value(QString::fromLatin1(f[i + 1].first));
    return nullptr;
}

// Returning true swallows the event, so neither the field nor the dialog sees it. What is not
// handled here goes on to QDialog.
bool Tfrm_clearskin::eventFilter(QObject* o, QEvent* e) {
    // The event comes from the viewport, so its position is already in the coordinates indexAt
    // expects. A press on a row passes through and leads to the clicked signal.
    if (e->type() == QEvent::MouseButtonPress) {
        // A click on an empty part of a pick list only hides it.
        for (auto it = pickSets_.begin(); it != pickSets_.end(); ++it)
            if (o == it.key()->viewport() &&
                !it.key()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid()) {
                it.key()->hide();
                return true;
            }
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // The focus stays in the name field while its list is open, so the user can move through the
    // rows and keep typing. Keys that moveCurrentRow does not take continue below, Enter among
    // them.
    if (o == memname && grid_member->isVisible() && ui::moveCurrentRow(members_, key))
        return true;
    if (o == servername && grid_server->isVisible() && ui::moveCurrentRow(services_, key))
        return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    // The two name fields are handled before the general step because Enter must take the current
    // row there. An empty member name keeps the focus where it is.
    if (o == memname) {
        if (!memname->text().trimmed().isEmpty())
            memberTake();
        return true;
    }
    // With no service typed, Enter simply moves on to servertime, the field that serverTake also
    // leads to.
    if (o == servername) {
        if (!servername->text().trimmed().isEmpty())
            serverTake();
        else
            servertime->setFocus();
        return true;
    }
    if (QWidget* next = nextAfter(o))
        next->setFocus();
    // Enter is swallowed even where no field follows. Passed on, it could press one of the
    // dialog's buttons, since QDialog treats push buttons as automatic defaults.
    return true;
}
