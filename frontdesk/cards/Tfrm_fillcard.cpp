// Window "会员卡充值": the card recharge window, with its list, commission, delete and receipt.
#include "frontdesk/cards/Tfrm_fillcard.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/print/printer_ui.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/status_note.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_hykczcx.h"
#include "frontdesk/cards/card_form_ui.h"
#include "frontdesk/cards/card_queries.h"
#include "frontdesk/cards/pick_list_ui.h"
#include "frontdesk/customers/key_helpers_ui.h"

using frontdesk::kTitleInfoSystem;
using frontdesk::kTitleMgmtInfo;

// Recharges a card in two stages. passwordEnter checks card, password and member and keeps the
// accepted check with its commission rule; sb_czClick then sends that check and the fields to
// cards::saveRecharge, whose verdict decides whether the fields are kept or emptied. Changing the
// card number, member number or password in between drops the check. The grids show data sets
// reached through session_.dm, so what the query dialog loads into the recharge set appears in
// this window's list without being copied back. Printing and deleting work on the current row of
// that same list.
Tfrm_fillcard::Tfrm_fillcard(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_fillcard");
    setWindowTitle(QStringLiteral("会员卡充值"));
    build();
    // The member set is shared through the session. If it is already open, its present query and
    // rows are left alone.
    if (!session_.dm->ado_member->isOpen())
        session_.dm->ado_member->tryOpen();
    // The slot reports a database failure itself and does not throw, so the rest of the
    // constructor still runs and the window opens.
    sb_sxClick();
    fillOperator();
    filldate->setDateTime(session_.now());
    memcode->setFocus();
}

// Creates the fields, grids and buttons first and wires them up last, because the pick lists, the
// Enter chain and the change signals take pointers to widgets that must exist by then.
void Tfrm_fillcard::build() {
    auto* root = new QVBoxLayout(this);
    p_fillcard = new QFrame(this);
    p_fillcard->setObjectName("p_fillcard");
    p_fillcard->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p_fillcard);
    root->addWidget(p_fillcard);
    cards::FieldGrid fields(p_fillcard, g, 3);
    auto edit = [&](const char* name, const QString& label) { return fields.edit(name, label); };
    memno = edit("memno", QStringLiteral("会员编号："));
    memname = edit("memname", QStringLiteral("会员姓名："));
    memcode = edit("memcode", QStringLiteral("会员代号："));
    cardid = edit("cardid", QStringLiteral("卡 编 号："));
    password = edit("password", QStringLiteral("密    码："));
    cardname = edit("cardname", QStringLiteral("卡 名 称："));
    getmoney = edit("getmoney", QStringLiteral("收取金额："));
    fillmoney = edit("fillmoney", QStringLiteral("充卡金额："));
    mrsname = edit("mrsname", QStringLiteral("员工名称："));
    operno = edit("operno", QStringLiteral("操作员编号："));
    opername = edit("opername", QStringLiteral("操作员姓名："));
    lsid = edit("lsid", QStringLiteral("流 水 号："));
    // showCommission writes this text. sb_czClick does not copy it into the request, so a change
    // made here alone does not reach the saved recharge.
    cktcmoney = new QLineEdit(p_fillcard); // "冲卡提成：", hidden
    cktcmoney->setObjectName("cktcmoney");
    cktcmoney->hide();
    filldate = new QDateTimeEdit(p_fillcard);
    filldate->setObjectName("filldate");
    filldate->hide();
    password->setEchoMode(QLineEdit::Password);
    // These fields are filled by code: memno and memname by the member pick or the card's owner,
    // cardname by the check, the operator from the session and lsid by the numbering helpers.
    // memcode stays editable because typing in it drives the member pick.
    for (QLineEdit* e : {memno, memname, operno, opername, lsid, cardname})
        e->setReadOnly(true);
    memcode->setPlaceholderText(QStringLiteral("输入会员代号选会员"));
    cardid->setPlaceholderText(QStringLiteral("刷卡或输入卡编号"));

    // DBGrid2 and DBGrid3 go into no layout here. They are children of the dialog and are handed
    // to the PickList objects below.
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, session_.dm->ado_member,
                 {{"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"birthday", QStringLiteral("出生日期")},
                  {"comdate", QStringLiteral("光临日期")},
                  {"sex", QStringLiteral("性    别")},
                  {"memage", QStringLiteral("年    龄")},
                  {"peopleid", QStringLiteral("身 份 证")},
                  {"address", QStringLiteral("地    址")},
                  {"contel", QStringLiteral("联系方式")},
                  {"mail", QStringLiteral("邮    编")},
                  {"email", QStringLiteral("E-MAIL")},
                  {"sg", QStringLiteral("身    高")},
                  {"weight", QStringLiteral("体    重")},
                  {"blood", QStringLiteral("血    型")},
                  {"workunit", QStringLiteral("工作单位")},
                  {"workkind", QStringLiteral("职     业")},
                  {"ynmarry", QStringLiteral("婚    否")}});
    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName("DBGrid3");
    ui::bindGrid(DBGrid3, session_.dm->ADOQ_employee,
                 {{"empid", QStringLiteral("员工编号")},
                  {"empname", QStringLiteral("员工姓名")},
                  {"jobpower", QStringLiteral("职    权")}});

    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    cards::ButtonRow<Tfrm_fillcard> buttons(this, bar);
    sb_cz = buttons.add("sb_cz", QStringLiteral("充值"), &Tfrm_fillcard::sb_czClick);
    sb_sx = buttons.add("sb_sx", QStringLiteral("刷新"), &Tfrm_fillcard::sb_sxClick);
    sb_cx = buttons.add("sb_cx", QStringLiteral("查询"), &Tfrm_fillcard::sb_cxClick);
    sb_dy = buttons.add("sb_dy", QStringLiteral("打印"), &Tfrm_fillcard::sb_dyClick);
    sb_sc = buttons.add("sb_sc", QStringLiteral("删除"), &Tfrm_fillcard::sb_scClick);
    sb_gb = buttons.add("sb_gb", QStringLiteral("关闭"), &Tfrm_fillcard::sb_gbClick);

    db_fillcard = new QTableView(this);
    db_fillcard->setObjectName("db_fillcard");
    ui::bindGrid(db_fillcard, session_.dm->ADOQ_fillcard,
                 {{"lsid", QStringLiteral("流 水 号")},
                  {"memno", QStringLiteral("会员编号")},
                  {"memname", QStringLiteral("会员姓名")},
                  {"memcode", QStringLiteral("会员代号")},
                  {"cardid", QStringLiteral("卡 编 号")},
                  {"cardname", QStringLiteral("卡 名 称")},
                  {"getmoney", QStringLiteral("收取金额")},
                  {"fillmoney", QStringLiteral("充值金额")},
                  {"filldate", QStringLiteral("充值日期")},
                  {"mrsname", QStringLiteral("员工姓名")},
                  {"operno", QStringLiteral("操作员编号")},
                  {"opername", QStringLiteral("操作员姓名")},
                  {"cktcmoney", QStringLiteral("充卡提成")}});
    // Column indexes start at 0, so 12 is the thirteenth entry above, cktcmoney. Adding or moving
    // a column before it means changing this index too.
    db_fillcard->setColumnHidden(12, true);
    root->addWidget(db_fillcard, 1);

    // Member pick: Enter takes the member and moves to the card number; with
    // the list hidden it empties the field.
    db::DataSet* members = session_.dm->ado_member;
    new cards::PickList(
        memcode, DBGrid2, members,
        [members](const QString& t) {
            // The typed text is bound as a parameter, not joined into the SQL. The ESCAPE clause
            // lets a backslash in the pattern mark the next % or _ as a plain character, so the
            // pattern A\_% finds codes that begin with A_.
            members->setSql(
                QStringLiteral("select * from tbl_member where memcode like :p ESCAPE '\\'"),
                {{"p", db::likePrefix(t)}});
            return members->tryOpen();
        },
        [this, members] {
            // A changed memno fires textChanged, so picking another member also drops a check made
            // for the previous one.
            memno->setText(members->text("memno"));
            memname->setText(members->text("memname"));
            memcode->setText(members->text("memcode"));
            cardid->setFocus();
        },
        [this] { memcode->clear(); });
    db::DataSet* emps = session_.dm->ADOQ_employee;
    new cards::PickList(
        mrsname, DBGrid3, emps,
        [emps](const QString& t) {
            // The prefix is compared with the email column, not with empname, so typing the start
            // of a name finds a row only if email begins the same way. The other two conditions
            // keep the list to employees whose zt is 在职 and leave out the one named 管理员.
            emps->setSql(QStringLiteral("select * from tbl_employee where zt = :zt and empname <> "
                                        ":admin and email like :p ESCAPE '\\'"),
                         {{"zt", QStringLiteral("在职")},
                          {"admin", QStringLiteral("管理员")},
                          {"p", db::likePrefix(t)}});
            return emps->tryOpen();
        },
        [this, emps] {
            // The wage sheet credits the recharge by number once one was picked.
            pickedNo_ = emps->text("empid");
            pickedName_ = emps->text("empname");
            mrsname->setText(pickedName_);
        },
        [] {});

    auto* enter = new customers::EnterChain(this);
    enter->link(cardid, password);
    // Enter in the password runs the check instead of just moving on. passwordEnter itself sends
    // the focus to getmoney, and only once the card is accepted, which joins this part of the
    // chain to the next.
    enter->onEnter(password, [this] { passwordEnter(); });
    enter->link(getmoney, fillmoney);
    enter->link(fillmoney, mrsname);
    auto* numbers = new ui::NumberKeys(this, kTitleInfoSystem);
    numbers->watch(getmoney);
    numbers->watch(fillmoney);

    // A check belongs to the card, member and password it was made with.
    for (QLineEdit* e : {cardid, memno, password})
        connect(e, &QLineEdit::textChanged, this, &Tfrm_fillcard::forgetCheck);
    // The commission follows the amount put on the card, not the amount collected, so getmoney has
    // no such connection.
    connect(fillmoney, &QLineEdit::textChanged, this, &Tfrm_fillcard::showCommission);
}

// Called at opening and again after each saved recharge, because the operator fields lie in the
// panel that is emptied then.
void Tfrm_fillcard::fillOperator() {
    operno->setText(session_.op.no.trimmed());
    opername->setText(session_.op.name.trimmed());
}

// Drops the check and the rule together, since the rule was read for the card name of the checked
// card. The card name and commission already on screen stay until the next check or until the
// panel is emptied.
void Tfrm_fillcard::forgetCheck() {
    check_ = {};
    rule_.reset();
}

// Without a rule the old text is left as it is. passwordEnter therefore calls this again after
// reading the rule, to cover an amount typed before the card was checked.
void Tfrm_fillcard::showCommission() {
    if (rule_)
        cktcmoney->setText(cards::commissionText(*rule_, fillmoney->text()));
}

// Fills in the card's owner if no member was picked, checks the card, then reads the commission
// rule for its name. The new result stays in a local until both database steps succeed, so a
// half-finished check is never kept in check_.
void Tfrm_fillcard::passwordEnter() {
    cards::CardCheck r;
    try {
        // A card number typed without a member picked first: the card's
        // owner is the member of the recharge.
        if (memno->text().trimmed().isEmpty() && !cardid->text().trimmed().isEmpty()) {
            // An empty map means no owner was found. memno then stays blank and checkCard judges
            // the card with an empty member number.
            const QVariantMap m = cards::cardMember(session_.db(), cardid->text());
            if (!m.isEmpty()) {
                memno->setText(m.value("memno").toString());
                memname->setText(m.value("memname").toString());
                memcode->setText(m.value("memcode").toString());
            }
        }
        r = cards::checkCard(session_.db(), cards::CardUse::Recharge,
                             {cardid->text(), password->text(), memno->text(), session_.now()});
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // The old check goes before the verdict is looked at, so a refused card leaves none behind. If
    // checkCard throws, this point is not reached and a check still matching the fields survives.
    forgetCheck();
    if (!r.accepted()) {
        ui::Messages::error(kTitleMgmtInfo,
                            cards::verdictMessage(cards::CardUse::Recharge, r.verdict), this);
        // The focus goes where the correction is due. For a wrong password it is not moved, so
        // after Enter in the password field it remains there for another try.
        if (r.verdict == cards::Verdict::NoMember)
            memcode->setFocus(); // the member is picked by code
        else if (r.verdict != cards::Verdict::WrongPassword)
            cardid->setFocus();
        return;
    }
    try {
        rule_ = cards::readCommissionRule(session_.db(), r.card.value("cardname").toString());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Stored only after the commission rule was read. If that read fails, cardChecked() stays
    // false and the password has to be entered again.
    check_ = r;
    cardname->setText(r.card.value("cardname").toString().trimmed());
    showCommission();
    getmoney->setFocus();
}

// Takes the texts as typed, without trimming. The shop's lines are not set here; sb_dyClick adds
// them for both kinds of receipt.
cards::RechargeReceipt Tfrm_fillcard::receiptFromFields() const {
    cards::RechargeReceipt r;
    r.memno = memno->text();
    r.memname = memname->text();
    r.cardid = cardid->text();
    r.cardname = cardname->text();
    r.getmoney = getmoney->text();
    r.mrsname = mrsname->text();
    r.filldate = filldate->date();
    return r;
}

// Returns nothing when the list is closed or empty or has no current row, so the caller has to
// keep a fallback.
std::optional<cards::RechargeReceipt> Tfrm_fillcard::receiptOfSelected() const {
    db::DataSet* ds = session_.dm->ADOQ_fillcard;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0 || ds->atEnd())
        return std::nullopt;
    const QVariantMap row = ds->currentMap();
    const auto text = [&](const char* column) { return row.value(column).toString().trimmed(); };
    cards::RechargeReceipt r;
    r.memno = text("memno");
    r.memname = text("memname");
    r.cardid = text("cardid");
    r.cardname = text("cardname");
    // The amount passes through Money so that it is written in the same form as in the status note
    // after a recharge.
    r.getmoney = shortestText(Money::fromVariant(row.value("getmoney")));
    r.mrsname = text("mrsname");
    // Only the first ten characters count: "2024-05-01 10:20:00" is cut to "2024-05-01" and then
    // parsed. Text in another form gives an invalid QDate.
    r.filldate = QDate::fromString(text("filldate").left(10), QStringLiteral("yyyy-MM-dd"));
    return r;
}

// Sends the fields and the kept check to cards::saveRecharge and acts on its verdict. The window
// does not test the check beforehand: a missing one is sent as it stands and the service's verdict
// decides. On every outcome but Saved the method returns early with the amounts still in the
// fields.
void Tfrm_fillcard::sb_czClick() {
    // A number the window could not take (the database away at its opening or after the last
    // recharge) is taken now.
    if (!frontdesk::numberAtUse(session_, QStringLiteral("cz"), lsid, this))
        return;
    cards::RechargeRequest req;
    req.check = check_;
    req.lsid = lsid->text();
    req.memno = memno->text();
    req.memname = memname->text();
    req.memcode = memcode->text();
    req.cardid = cardid->text();
    req.password = password->text();
    req.cardname = cardname->text();
    req.getmoney = getmoney->text();
    req.fillmoney = fillmoney->text();
    req.mrsname = mrsname->text();
    // The number is sent only while the field still holds the picked name. If another name is
    // typed over it, mrsno goes out empty. The picked pair survives a save, so the same name typed
    // for the next recharge gets the same number again.
    req.mrsno = mrsname->text().trimmed() == pickedName_ ? pickedNo_ : QString();
    req.operno = operno->text();
    req.opername = opername->text();
    req.filldate = filldate->date();
    cards::RechargeResult r;
    try {
        r = cards::saveRecharge(session_.db(), req);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    switch (r.verdict) {
    case cards::RechargeVerdict::Saved:
        break;
    case cards::RechargeVerdict::Empty:
        frontdesk::emptyinfo(this);
        return;
    // The recharge was not saved. A new number is fetched into lsid, but nothing is sent again by
    // itself: the operator presses 充值 once more.
    case cards::RechargeVerdict::NumberUsed:
        ui::Messages::error(kTitleMgmtInfo, cards::rechargeMessage(r), this);
        frontdesk::newserialno(session_, QStringLiteral("cz"), lsid, this);
        return;
    // The card no longer passes, so the password check must be repeated. Other refusals reach the
    // message below with the check kept, and can be corrected without it.
    case cards::RechargeVerdict::CardRefused:
        forgetCheck();
        [[fallthrough]];
    default:
        ui::Messages::error(kTitleInfoSystem, cards::rechargeMessage(r), this);
        return;
    }
    // Read from the returned row and kept in a local, because lsid lies in the panel emptied below
    // and then receives the next number.
    const QString saved = r.row.value("lsid").toString().trimmed();
    // A recharge that was already saved also arrives as Saved. After this notice it takes the same
    // path as a new one, with the card and amount reported from the returned row, not from the
    // fields.
    if (r.savedBefore)
        ui::Messages::info(kTitleInfoSystem,
                           db::savedBeforeText(QStringLiteral("流水号 %1 的充值").arg(saved)),
                           this);
    ui::statusNote(this, QStringLiteral("充值已保存：卡 %1 充值 %2")
                             .arg(r.row.value("cardid").toString(),
                                  shortestText(Money::fromVariant(r.row.value("fillmoney")))));
    // The order matters: the operator fields are in this panel, so fillOperator has to follow the
    // clearing. The next number is fetched later for the same reason.
    frontdesk::clearinputs(p_fillcard);
    forgetCheck();
    fillOperator();
    memcode->setFocus(); // the member of the next recharge is picked by code
    // The steps after the recharge stands are told as such, in one box; the saved number is
    // never used again.
    ui::AfterSave after(QStringLiteral("流水号 %1 的充值").arg(saved), this);
    frontdesk::nextNumberAfterSave(session_, QStringLiteral("cz"), lsid, after);
    // Loads the list directly instead of through sb_sxClick, which would catch a failure and show
    // a box of its own before AfterSave could report it.
    after.run(QStringLiteral("刷新充值列表"),
              [this] { cards::loadRecharges(session_.dm->ADOQ_fillcard); });
    // The recharge just saved is the row shown.
    if (session_.dm->ADOQ_fillcard->locate("lsid", saved))
        db_fillcard->scrollTo(
            db_fillcard->model()->index(session_.dm->ADOQ_fillcard->currentRow(), 0));
}

// Catches its own errors, so the constructor and sb_scClick can call it without a try block. It
// loads the same set the query dialog fills, so a refresh replaces a query's result.
void Tfrm_fillcard::sb_sxClick() {
    try {
        cards::loadRecharges(session_.dm->ADOQ_fillcard);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

// The dialog loads its result into ADOQ_fillcard, which db_fillcard is bound to, so nothing has to
// be taken over when it closes.
void Tfrm_fillcard::sb_cxClick() {
    Tfrm_hykczcx d(session_, this);
    ui::execModal(d);
}

void Tfrm_fillcard::sb_dyClick() {
    cards::RechargeReceipt r = receiptFromFields();
    // 充值 empties the fields: with nothing in them the receipt is the
    // recharge selected in the list (the one just saved, after 充值).
    const bool empty = r.memno.trimmed().isEmpty() && r.cardid.trimmed().isEmpty() &&
                       r.getmoney.trimmed().isEmpty() && r.mrsname.trimmed().isEmpty();
    // The operator and lsid are left out of the test above because they are filled again after
    // each save. If no row is selected either, the receipt keeps its blank fields.
    if (empty)
        if (const std::optional<cards::RechargeReceipt> selected = receiptOfSelected())
            r = *selected;
    // Set after the choice above, since taking the selected recharge replaces the whole structure.
    r.shopname = session_.shop.company;
    r.phone = session_.shop.shopphone;
    r.address = session_.shop.shopaddress;
    r.remark = session_.shop.shopremark;
    QString why;
    if (!print::printOnDefault(
            QStringLiteral("会员卡充值票据"),
            [&r](QPaintDevice& dev) { cards::drawRechargeReceipt(dev, r); }, &why))
        ui::Messages::error(kTitleInfoSystem, why, this);
}

// Asks twice, then passes only the serial number of the current row to the service, which decides
// whether the recharge may go.
void Tfrm_fillcard::sb_scClick() {
    if (!ui::Messages::askYes(kTitleInfoSystem,
                              QStringLiteral("如果删除此次充值记录,那么相应的会员卡中将会减去此次"
                                             "充值金额,您真的要删除吗?"),
                              this))
        return;
    if (!ui::Messages::askYes(kTitleMgmtInfo, QStringLiteral("您确实要删除此记录吗?"), this))
        return;
    db::DataSet* ds = session_.dm->ADOQ_fillcard;
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0) {
        ui::Messages::error(kTitleMgmtInfo, QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    cards::DeleteRechargeResult r;
    try {
        r = cards::deleteRecharge(session_.db(), ds->text("lsid"));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (r.verdict == cards::DeleteRechargeVerdict::NotCovered ||
        r.verdict == cards::DeleteRechargeVerdict::Refunded)
        ui::Messages::error(kTitleInfoSystem, cards::deleteRechargeMessage(r.verdict), this);
    else if (r.verdict == cards::DeleteRechargeVerdict::Gone)
        ui::Messages::error(kTitleInfoSystem, db::rowGoneText(), this);
    // Reloads after refusals as well as deletions, so a row that has meanwhile gone or changed
    // does not stay on screen.
    sb_sxClick();
}

void Tfrm_fillcard::sb_gbClick() {
    close();
}
