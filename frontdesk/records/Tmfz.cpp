// Window "美发顾客后期跟踪服务": lists and adds the follow-up entries of one hair-care record.
#include "frontdesk/records/Tmfz.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tmfzcx.h"
#include "frontdesk/records/Tmfzxg.h"
#include "frontdesk/records/followups.h"
#include "frontdesk/records/records_ui.h"

using namespace records;

// Keeps the follow-up entries of one hair-care record. The constructor takes the record's number
// and member data from the list's current row, builds the form and loads the entries into mfz_,
// the window's own set. Adding checks the form, stores the entry through addMfz() and reloads,
// while the query, delete and change commands work directly on mfz_. Two further sets feed the
// service and staff pick lists. session.dm must exist, and the list must stand on a record.
Tmfz::Tmfz(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("mfz");
    setWindowTitle(QStringLiteral("美发顾客后期跟踪服务"));
    db::Db& con = session.dm->ADOCon();
    mfz_ = new db::DataSet(con, "mfz", this);
    mfz_->setTable("tbl_mfz", {"id"});
    // Its query reaches every follow-up of the years: a batch at a time.
    mfz_->setBatches(200);
    services_ = new db::DataSet(con, "services", this);
    employees_ = new db::DataSet(con, "employees", this);
    // These texts are kept for the window's lifetime, so later entries still belong to this record
    // if the list moves to another row.
    record_ = listSet->text("lsid");
    memno_ = listSet->text("memno");
    memname_ = listSet->text("memname");
    memcode_ = listSet->text("memcode");

    auto* lay = new QVBoxLayout(this);
    p_entry = new QWidget(this);
    p_entry->setObjectName("p_entry");
    Form f(p_entry, 3);
    lsid = f.edit("lsid", QStringLiteral("档案编号："), true);
    comdate = f.date("comdate", QStringLiteral("跟踪日期："));
    servercode = f.edit("servercode", QStringLiteral("服务代码："));
    servername = f.edit("servername", QStringLiteral("服务内容："), true);
    name = f.edit("name", QStringLiteral("工具名称："));
    pinp = f.combo("pinp", QStringLiteral("品    牌："), {});
    // Editable, so a brand that is not in the table can be typed in.
    pinp->setEditable(true);
    empno = f.edit("empno", QStringLiteral("美容师编号："), true);
    sb_emp = ui::namedButton(p_entry, "sb_emp", QStringLiteral("…"));
    f.place(QString(), sb_emp);
    empname = f.edit("empname", QStringLiteral("美容师姓名："), true);
    money = f.edit("money", QStringLiteral("消费金额："));
    jieguo = f.edit("jieguo", QStringLiteral("结    果："));
    zuiz = f.edit("zuiz", QStringLiteral("跟踪记录："));
    comtime = new QTimeEdit(p_entry);
    comtime->setObjectName("comtime");
    comtime->setDisplayFormat("hh:mm:ss");
    f.place(QStringLiteral("时    间："), comtime);
    lay->addWidget(p_entry);
    ui::NumberKeys::install(money, QString::fromUtf8(frontdesk::kTitleInfoSystem));

    grid_server = servicePickList(this, services_);
    // The picked row supplies both name and code, so a code typed only in part is replaced by the
    // full one before the focus moves on.
    auto* pick = new PickList(servercode, grid_server, services_, &servicesByCode, [this] {
        servername->setText(services_->text("servername"));
        servercode->setText(services_->text("servercode"));
        grid_server->hide();
        name->setFocus();
    });
    // Enter with no list shown empties the code and stays.
    pick->onHiddenEnter([this] { servercode->clear(); });
    // The picker is given two staff kinds, 美发师 and 助理, and the picked row fills number and name
    // together.
    grid_employee = staffPicker(this, sb_emp, employees_,
                                {QStringLiteral("美发师"), QStringLiteral("助理")}, [this] {
                                    empno->setText(employees_->text("empid"));
                                    empname->setText(employees_->text("empname"));
                                });

    DBGrid1 = recordGrid(this, "DBGrid1", mfz_,
                         {{"档案编号", "lsid"},
                          {"来店日期", "comdate"},
                          {"时间", "comtime"},
                          {"服务内容", "servername"},
                          {"工具名称", "name"},
                          {"结果", "jieguo"},
                          {"美发师姓名", "empname"},
                          {"美发师编号", "empno"},
                          {"品牌", "pinp"},
                          {"消费金额", "money"},
                          {"跟踪记录", "zuiz"},
                          {"会员姓名", "memname"},
                          {"会员代码", "memcode"}});
    lay->addWidget(DBGrid1);
    const FollowCommands bar = followCommands(
        this, lay, [this] { bt_newClick(); }, [this] { bt_cxClick(); }, [this] { bt_scClick(); },
        [this] { bt_xgClick(); });
    bt_new = bar.bt_new;
    bt_cx = bar.bt_cx;
    bt_sc = bar.bt_sc;
    bt_xg = bar.bt_xg;
    bt_gb = bar.bt_gb;

    lsid->setText(record_);
    // Date and time come from one reading of the clock; two readings around midnight could pair
    // the old date with a time just after 00:00.
    const QDateTime now = session.now();
    comdate->setDate(now.date());
    comtime->setTime(now.time());
    // The brands, in table order, without the card-recharge commission rows.
    try {
        // In SQL, NULL NOT LIKE is not true, so without the IS NULL test rows with no brand name
        // would drop out; here they appear as blank items.
        for (const QVariantMap& r :
             con.select(QStringLiteral("SELECT brandname FROM tbl_brand WHERE brandname IS NULL OR "
                                       "brandname NOT LIKE :p") +
                            QString::fromLatin1(db::kLikeEscape),
                        {{"p", db::likePrefix(QStringLiteral("充卡提成"))}}))
            pinp->addItem(r.value("brandname").toString().trimmed());
    } catch (const db::DbError& e) {
        // A failed brand query does not stop the window from opening, and a brand can still be
        // typed.
        ui::showDbError(e, this);
    }
    // Adding the first item to an empty combo box selects it. Index -1 undoes that, so the blank
    // check in bt_newClick() catches a brand nobody chose.
    pinp->setCurrentIndex(-1);
    reloadEntries();
}

// Filters by the record number alone, so it also replaces a narrower result that the query dialog
// left in mfz_.
void Tmfz::reloadEntries() {
    load(mfz_, mfzQuery({}, {}, {{"lsid", record_}}), this);
}

void Tmfz::bt_newClick() {
    // The service code must be filled although only the service name goes into the entry. The
    // staff number and the note zuiz are not checked and may be empty.
    for (const QString& t : {lsid->text(), empname->text(), servercode->text(), servername->text(),
                             jieguo->text(), name->text(), pinp->currentText(), money->text()})
        if (t.trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    MfzEntry e;
    e.lsid = lsid->text();
    e.comdate = comdate->date();
    e.comtime = comtime->time();
    e.servername = servername->text();
    e.name = name->text();
    e.jieguo = jieguo->text();
    e.empname = empname->text();
    e.empno = empno->text();
    e.pinp = pinp->currentText();
    e.money = money->text();
    e.zuiz = zuiz->text();
    e.memname = memname_;
    e.memcode = memcode_;
    const QString title = QString::fromUtf8(frontdesk::kTitleInfoSystem);
    try {
        // The amount is passed on as typed; addMfz() judges it and answers BadMoney, and the form
        // then keeps its input for correction.
        if (addMfz(session_.dm->ADOCon(), e) == MfzVerdict::BadMoney) {
            ui::Messages::error(title, badEntryText(), this);
            return;
        }
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                        QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"), this);
        return;
    }
    ui::Messages::info(title, QStringLiteral("保存成功!"), this);
    reloadEntries();
    frontdesk::clearinputs(p_entry);
    // lsid lies in the cleared panel, so it is written back; left empty, it would make the next
    // add fail the blank check.
    lsid->setText(record_);
}

void Tmfz::bt_cxClick() {
    if (mfz_->isEmpty())
        return;
    // The dialog loads its matches into mfz_ itself, so the grid shows them with no reload here,
    // until the next add brings back the record's full list.
    Tmfzcx d(session_, mfz_, this);
    ui::execModal(d);
}

void Tmfz::bt_scClick() {
    frontdesk::confirmdelete(mfz_, this);
}

void Tmfz::bt_xgClick() {
    // A change needs a current row: a set standing past its last row has none, even when it is not
    // empty.
    if (mfz_->isEmpty() || mfz_->atEnd())
        return;
    Tmfzxg d(session_, mfz_, this);
    ui::execModal(d);
}
