// Window "Velatra美容院综合管理系统": the back store's main window with its side panels, menus and
// command table.
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/stock_alarm_ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "common/platform/clock.h"
#include "common/platform/launcher.h"
#include "common/ui/close_rule.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/rights.h"
#include "stockroom/app/startup_ui.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

// Builds the back store's main window from the tables of menus, commands and pages, and runs what
// the operator picks. Menu items and picture buttons meet in runCommand, other windows come in by
// runWindowCommand, and both end in execute, which tests the rights, writes the state into DataFrm
// and then opens the window. The menus and pages have to exist before refreshCommandStates can
// switch them on or off. A login resets the navigation and opens or greys the administrator's
// part. The side panels report mouse moves and presses, which first light a panel and then turn
// the page.
const QColor TMainfrm::kRestColor(228, 234, 246);
const QColor TMainfrm::kHoverColor(172, 201, 230);
const QColor TMainfrm::kSelectedColor(63, 129, 194);

namespace {
const QString kNoRight = QStringLiteral("对不起，你没有此权限！");
}

// ---- navigation panel

TNavPanel::TNavPanel(int number, const QString& caption, QWidget* parent)
    : QFrame(parent), number_(number) {
    setFixedSize(148, 30);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt sends move events only while a button is held, and the hover colour
    // would never appear.
    setMouseTracking(true);
    // The palette's Window colour, which setColor changes, is painted only when the panel fills
    // its own background.
    setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 0);
    arrow_ = new QLabel(QStringLiteral("▶"), this);
    arrow_->setObjectName("arrow");
    arrow_->setFixedWidth(14);
    auto* text = new QLabel(caption, this);
    text->setAlignment(Qt::AlignCenter);
    // The whole panel takes the mouse: the arrow and the caption pass it on.
    for (QLabel* l : {arrow_, text})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(arrow_);
    lay->addWidget(text, 1);
    // The space on the right equals the arrow's fixed width of 14, so the caption is centred
    // between two equal margins.
    lay->addSpacing(14);
    // The arrow keeps its place while hidden, so the caption does not move.
    QSizePolicy sp = arrow_->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    arrow_->setSizePolicy(sp);
    arrow_->setVisible(false);
    setColor(TMainfrm::kRestColor);
}

void TNavPanel::setColor(const QColor& c) {
    // The colour is kept beside the palette because navMouseMove and navMouseDown compare it to
    // decide whether a panel needs a change.
    color_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

bool TNavPanel::arrowShown() const {
    // isHidden tells whether the arrow itself was switched off. isVisible would also be false
    // while the main window is not yet on the screen, although the arrow was set to show.
    return !arrow_->isHidden();
}

void TNavPanel::setArrowShown(bool on) {
    arrow_->setVisible(on);
}

void TNavPanel::mouseMoveEvent(QMouseEvent* e) {
    QFrame::mouseMoveEvent(e);
    // A disabled panel reports nothing, so p_data and p_set neither light up nor turn the page for
    // an operator who is not an administrator.
    if (isEnabled())
        Q_EMIT mouseMoved(number_);
}

void TNavPanel::mousePressEvent(QMouseEvent* e) {
    QFrame::mousePressEvent(e);
    if (isEnabled())
        Q_EMIT mousePressed(number_);
}

// ---- main window

TMainfrm::TMainfrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Mainfrm");
    setWindowTitle(QString::fromUtf8(kTitleSystem));
    // No system menu and no caption buttons: the program is left by 退出系统.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildMenus();
    buildBody();
    // This comes after both build steps, because it looks up the actions and the buttons they
    // made. A window class registered later needs another call before its commands come on.
    refreshCommandStates();

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // The interval is in milliseconds, and a QTimer repeats until it is stopped, so the code it
    // starts has to stop it for the alarm to run once.
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &TMainfrm::Timer2Timer);
    Timer2->start();
}

void TMainfrm::Timer2Timer() {
    // While the login is up the alarm waits for it: its lists, modal, would
    // take the number and password typed into the login. Once the operator
    // is in (and the login closed) it runs, once.
    if (Frmlogin && Frmlogin->isVisible()) {
        // From here the login signal starts the alarm, so the timer must not fire again.
        // alarmWaiting_ keeps a further call of this slot from making a second connection, which
        // would run the alarm twice after one login.
        Timer2->stop();
        if (!alarmWaiting_) {
            alarmWaiting_ = true;
            // Queued, the alarm runs from the event loop after the code that emitted the signal
            // has gone on, not in the middle of the login. Single-shot, the connection drops
            // itself, so a later 注销用户 does not bring the alarm up again.
            connect(
                Frmlogin, &TFrmlogin::operatorLoggedIn, this,
                [this] {
                    alarmWaiting_ = false;
                    stockroom::stockAlarm(this, Timer2);
                },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    // The stock alarm runs once; it stops the timer before it queries.
    stockroom::stockAlarm(this, Timer2);
}

void TMainfrm::buildMenus() {
    // All menus are made first, so that a submenu finds its parent in the loop over the commands,
    // whatever the order of the two in the table.
    for (const MenuDef& m : menuDefs()) {
        auto* menu = new QMenu(m.title, this);
        menu->setObjectName(m.name);
        menus_.insert(m.name, menu);
        // Hidden menus exist (their commands run from the picture buttons)
        // but are not put on the menu bar or into their parent.
        if (m.parent.isEmpty() && !m.hidden)
            menuBar()->addMenu(menu);
    }
    Z1 = menus_.value("Z1");
    C1 = menus_.value("C1");
    QSet<QString> placed;
    for (const Command& c : commands()) {
        // The menu named by a command must be a row of menuDefs(), since the action is added to it
        // below without a further test.
        QMenu* menu = menus_.value(c.menu);
        // A submenu goes into its parent where its first item comes.
        for (const MenuDef& m : menuDefs()) {
            // For example, mAdj goes into mStr when its first command N32 comes up. N22 is already
            // there and N123 follows later, so the submenu stands between these two. The set keeps
            // the later mAdj commands from adding it again.
            if (m.name == c.menu && !m.parent.isEmpty() && !placed.contains(m.name)) {
                placed.insert(m.name);
                if (!m.hidden)
                    menus_.value(m.parent)->addMenu(menu);
            }
        }
        auto* a = new QAction(c.caption, this);
        a->setObjectName(c.name);
        const QString name = c.name;
        // The click carries the name and not the row, and runCommand looks it up again, so the
        // enabled state is tested at the moment of the click.
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        actions_.insert(c.name, a);
        // A hidden command still has its action in actions_ and can be run by name; it is just not
        // listed in the menu.
        if (!c.hidden)
            menu->addAction(a);
    }
}

void TMainfrm::buildBody() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* banner = new QLabel(QString::fromUtf8(kTitleSystem), central);
    banner->setObjectName("banner");
    banner->setFixedHeight(106);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet("QLabel#banner { background-color: rgb(63,129,194); color: white;"
                          " font-size: 24px; }");
    outer->addWidget(banner);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* column = new QWidget(central);
    column->setObjectName("navcolumn");
    column->setFixedWidth(150);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(1);
    pages_ = new QStackedWidget(central);
    pages_->setObjectName("pages");
    // The page number ties panel and page together: both hashes use it as their key, so it must be
    // different in each row of pageDefs().
    for (const PageDef& p : pageDefs()) {
        auto* panel = new TNavPanel(p.number, p.caption, column);
        panel->setObjectName(p.panel);
        // A ZeroHeight panel stays a shown widget squeezed to nothing, while a Hidden one is taken
        // out of the layout. The page is built for both, so its buttons still get their state.
        if (p.look == PageDef::Look::ZeroHeight)
            panel->setFixedHeight(0);
        else if (p.look == PageDef::Look::Hidden)
            panel->setVisible(false);
        connect(panel, &TNavPanel::mouseMoved, this, &TMainfrm::navMouseMove);
        connect(panel, &TNavPanel::mousePressed, this, &TMainfrm::navMouseDown);
        panels_.insert(p.number, panel);
        col->addWidget(panel);
        QWidget* page = buildPage(p);
        pageOf_.insert(p.number, page);
        pages_->addWidget(page);
    }
    auto* sidePicture = new QLabel(column);
    sidePicture->setObjectName("sidepicture");
    // The stretch gives the spare height to this label, which keeps the panels together at the top
    // of the column.
    col->addWidget(sidePicture, 1);
    // These numbers must agree with the rows p_data and p_set of pageDefs(); operatorLoggedIn uses
    // both pointers without testing them.
    p_data = panels_.value(10);
    p_set = panels_.value(11);
    pages_->setCurrentWidget(pageOf_.value(12)); // pp_man on top at start
    body->addWidget(column);
    body->addWidget(pages_, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    // One width for each of the four status labels. The first holds the fixed title, and
    // fillStatusBar writes the operator into the second and the date into the third.
    const int widths[] = {400, 330, 330, 1};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(widths[i]);
        statusBar()->addWidget(l);
        status_.append(l);
    }
    status_[0]->setText(QStringLiteral("美容院管理系统[后库]"));
}

QWidget* TMainfrm::buildPage(const PageDef& p) {
    // The page starts without a parent; adding it to the stacked widget in buildBody gives it its
    // owner.
    auto* page = new QWidget;
    page->setObjectName(p.page);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setHorizontalSpacing(30);
    grid->setVerticalSpacing(20);
    int slot = 0;
    for (const PageButton& b : p.buttons) {
        auto* cell = new QWidget(page);
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        auto* btn = new QToolButton(cell);
        // refreshCommandStates finds the button by this name, btn_ and the command. A button
        // without a command, such as 库存调整, is named after its label and gets no click handler.
        btn->setObjectName(b.command.isEmpty() ? QStringLiteral("btn_") + b.label
                                               : QStringLiteral("btn_") + b.command);
        btn->setFixedSize(40, 35);
        btn->setCursor(Qt::PointingHandCursor);
        btn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        btn->setToolTip(b.label);
        auto* label = new QLabel(b.label, cell);
        label->setAlignment(Qt::AlignCenter);
        v->addWidget(btn, 0, Qt::AlignHCenter);
        v->addWidget(label);
        if (!b.command.isEmpty()) {
            const QString name = b.command;
            connect(btn, &QToolButton::clicked, this, [this, name] { runCommand(name); });
            if (name == QLatin1String("N4")) {
                // The label of 建立采购单 runs it too.
                label->setObjectName("lb_N4");
                label->setCursor(Qt::PointingHandCursor);
                label->installEventFilter(this);
            }
        }
        // A hidden button still uses up a slot. Hidden ones stand last in their rows of
        // pageDefs(), so they leave no gap between the others.
        if (b.hidden)
            cell->setVisible(false);
        // Six cells make a row: slot 7, the eighth button, goes to row 1, column 1, both counted
        // from 0.
        grid->addWidget(cell, slot / 6, slot % 6);
        ++slot;
    }
    return page;
}

bool TMainfrm::eventFilter(QObject* o, QEvent* e) {
    // The label is not greyed with its button, but runCommand refuses a command that is off, so a
    // click on the label then does nothing. Returning true ends the event here.
    if (o->objectName() == QLatin1String("lb_N4") && e->type() == QEvent::MouseButtonRelease) {
        runCommand("N4");
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TMainfrm::closeEvent(QCloseEvent* e) {
    // The program has no other window to go on with: it ends on Yes only.
    if (!ui::Messages::askYes(QString::fromUtf8(kTitleSystem),
                              QStringLiteral("你确定要退出系统吗？"), this)) {
        e->ignore();
        return;
    }
    // Each window still open goes by its own close rule first.
    if (!ui::closeShownWindows(this)) {
        e->ignore();
        return;
    }
    e->accept();
    // The end is asked for only after the operator said Yes and the open windows have closed; a
    // refusal at either step leaves the program running.
    requestTerminate();
}

void TMainfrm::refreshCommandStates() {
    for (const Command& c : commands()) {
        // 退出系统 (N114) names no window and is on at once, while 期初数据 (N94) stays off until
        // TFrmfirstdo is registered.
        bool needsWindow = !c.window.isEmpty() && c.action != Action::Nothing;
        bool on = !needsWindow || windows().has(c.window);
        // runCommand and runWindowCommand go by this hash; the greyed action and button merely
        // show the same state.
        enabled_.insert(c.name, on);
        if (QAction* a = actions_.value(c.name))
            a->setEnabled(on);
        // findChild returns a single button, which is enough while a command stands on one page
        // once. A second button for the same command would keep its old state.
        if (auto* b = findChild<QToolButton*>(QStringLiteral("btn_") + c.name))
            b->setEnabled(on);
    }
}

void TMainfrm::refuse(QWidget* from) {
    // The refusal is also left in the data module, when there is one, besides being shown in the
    // box.
    if (DataFrm) {
        DataFrm->msgkind = 1;
        DataFrm->msgtext = kNoRight;
    }
    ui::Messages::info(QString::fromUtf8(kTitleMgmt), kNoRight, from ? from : this);
}

bool TMainfrm::setqx(const QString& key, const QString& caption, QWidget* from) {
    // Before the data module exists the gate is asked with default-constructed flags, so it still
    // gives an answer.
    const RightFlags flags = DataFrm ? DataFrm->qxflags : RightFlags{};
    if (gateAllows(flags, key, caption))
        return true;
    refuse(from);
    return false;
}

bool TMainfrm::runCommand(const QString& name) {
    const Command* c = findCommand(name);
    if (!c || !commandEnabled(name))
        return false;
    // The result of execute is dropped on purpose of the contract: true means the command was
    // known and on, even when the gate then refused it. runWindowCommand is the one that passes
    // the refusal on.
    execute(*c);
    return true;
}

bool TMainfrm::runWindowCommand(const QString& cls, int kind, QWidget* from) {
    // The first fitting row is taken: TFrmvou with kind 3 finds C3, and with -1 it finds N4, the
    // first row with that window.
    const Command* c = findWindowCommand(cls, kind);
    return c && commandEnabled(c->name) && execute(*c, from);
}

// Both rights tests come before the first write to DataFrm, so a refused command leaves the kind,
// report and flag of the previous one as they were.
bool TMainfrm::execute(const Command& c, QWidget* from) {
    // Settings and analysis are the administrator's, whatever the menus show.
    if (c.adminOnly && !(DataFrm && isAdministrator(DataFrm->curuser))) {
        refuse(from);
        return false;
    }
    // An administrator passes here too: the analysis rows have adminOnly and a key gate.
    // gateCaption stands in for the caption where a right goes by another text, as for N40, which
    // is asked as 库存盘点管理[&E].
    if (c.gate != Gate::None &&
        !setqx(c.key, c.gateCaption.isEmpty() ? c.caption : c.gateCaption, from))
        return false;
    // A negative kind leaves curkind as the command before set it, just as a reportkind of 0 and
    // an empty guestflag leave their fields below. The fields are set before the window opens, so
    // that it can read them.
    if (c.kind >= 0)
        DataFrm->curkind = c.kind;
    if (c.reportkind != 0) {
        DataFrm->reportkind = c.reportkind;
        DataFrm->reportcaption = c.caption;
    }
    if (!c.guestflag.isEmpty())
        DataFrm->guestflag = c.guestflag;

    // The data sets are opened before the window is shown, so a failing query jumps to the message
    // and the window does not come up without its rows.
    try {
        switch (c.action) {
        case Action::Show:
            showTarget(target(c.window), from);
            break;
        case Action::Ztcg:
        case Action::ZtcgDue: {
            // Only ZtcgDue binds a date, written like 2024-03-02; for Ztcg the parameters stay
            // empty.
            db::Params params;
            if (c.action == Action::ZtcgDue)
                params.insert("today", platform::clock().today().toString("yyyy-MM-dd"));
            DataFrm->ztcg_ado->reopen(stockroom::openOrdersSql(c.action == Action::ZtcgDue),
                                      params);
            QWidget* w = target(c.window);
            // Both commands share the class TFrmztcg, so the title is written at each run and does
            // not keep the text of the other one.
            if (w)
                w->setWindowTitle(c.action == Action::Ztcg ? QStringLiteral("在途采购单浏览")
                                                           : QStringLiteral("预计到货采购单浏览"));
            showTarget(w, from);
            break;
        }
        case Action::Analysis: {
            QWidget* w = target(c.window);
            if (!w)
                break;
            w->setWindowTitle(c.caption);
            w->setProperty("analysisNumber", c.arg);
            // An invalid QVariant removes a dynamic property in Qt. So N103 (arg2 0) run after
            // N106 (arg2 1) clears the chart title that N106 left on the shared window.
            w->setProperty("chartTitle", c.arg2 ? QVariant(c.caption) : QVariant());
            showTarget(w, from);
            break;
        }
        case Action::KindBrand: {
            // The page name picks the data set to open. The page "password" matches none of the
            // three and opens its window without a query.
            if (c.page == QLatin1String("kind"))
                DataFrm->ado_kind->reopen(QStringLiteral("select * from tbl_kind"));
            else if (c.page == QLatin1String("brand"))
                DataFrm->ado_brand->reopen(QStringLiteral("select * from tbl_brand"));
            else if (c.page == QLatin1String("voucher"))
                DataFrm->ado_vou->open();
            QWidget* w = target(c.window);
            if (w)
                w->setProperty("page", c.page);
            showTarget(w, from);
            break;
        }
        case Action::House:
            DataFrm->ado_house->open();
            showTarget(target(c.window), from);
            break;
        case Action::Exit:
            // The order of the two tests matters: no window is closed before the operator has said
            // Yes, and one that will not close keeps the program running.
            if (ui::Messages::askYes(QString::fromUtf8(kTitleSystem),
                                     QStringLiteral("你确定要退出系统吗？"), this) &&
                ui::closeShownWindows(this))
                requestTerminate();
            break;
        case Action::Relogin:
            if (Frmlogin)
                Frmlogin->relogin();
            break;
        case Action::Resolution:
            changeResolution(c.arg, c.arg2);
            break;
        case Action::Nothing:
            break;
        }
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // True also after a database error, since the result tells that the gate let the command
    // through and not that its window opened.
    return true;
}

QWidget* TMainfrm::target(const QString& cls) {
    return startWindowOrCreate(cls);
}

void TMainfrm::showTarget(QWidget* w, QWidget* from) {
    if (!w)
        return;
    // Asked for by another window: above it, were that one kept on top (the
    // line picker); from the menus: as the window manager places it.
    if (from)
        ui::keepAbove(w, from);
    else if (QWindow* h = w->windowHandle())
        h->setTransientParent(nullptr);
    // A dialog holds the caller, and so execute, until it is closed; another window is shown and
    // control returns at once.
    if (auto* d = qobject_cast<QDialog*>(w))
        ui::execModal(*d);
    else
        w->show();
}

void TMainfrm::changeResolution(int width, int height) {
    const QString title = QStringLiteral("美容院管理系统[后库]");
    const QString xrandr = platform::launcher().findProgram(QStringLiteral("xrandr"));
    if (xrandr.isEmpty()) {
        ui::Messages::info(
            title, QStringLiteral("本机桌面不能在程序中更改分辨率，请在系统的显示设置中更改。"),
            this);
        return;
    }
    // xrandr takes the size as 1024x768, while the message writes it as 1024*768. When the start
    // fails, no message follows.
    if (platform::launcher().startDetached(
            xrandr, {QStringLiteral("-s"), QStringLiteral("%1x%2").arg(width).arg(height)}))
        ui::Messages::info(title, QStringLiteral("现在是%1*%2").arg(width).arg(height), this);
}

void TMainfrm::operatorLoggedIn(bool administrator) {
    // This greys the way into the two menus. Their actions keep the state from
    // refreshCommandStates, and execute tests adminOnly by itself, so the rule does not rest on
    // the greying.
    Z1->menuAction()->setEnabled(administrator);
    C1->menuAction()->setEnabled(administrator);
    Z1->setEnabled(administrator);
    C1->setEnabled(administrator);
    p_data->setEnabled(administrator);
    p_set->setEnabled(administrator);
    // The page of the previous operator does not stay in front.
    navselected = 0;
    navhovered = 0;
    for (TNavPanel* p : std::as_const(panels_)) {
        p->setColor(kRestColor);
        p->setArrowShown(false);
    }
    pages_->setCurrentWidget(pageOf_.value(12));
    fillStatusBar();
    // At a login by 注销用户 the main window may still be up, and then it keeps its size and place.
    if (!isVisible())
        showMaximized();
    if (Frmlogin)
        Frmlogin->hide();
}

void TMainfrm::fillStatusBar() {
    // Operator and date are read at this moment; the date stays as it is until the next call, even
    // past midnight.
    status_[1]->setText(QStringLiteral("当前操作员：") + (DataFrm ? DataFrm->curuser : QString()));
    status_[2]->setText(QStringLiteral("系统日期：") +
                        platform::clock().today().toString(QStringLiteral("yyyy-MM-dd")));
}

QString TMainfrm::panelText(int panel) const {
    // A number outside the status labels gives an empty string instead of an access past the list.
    return panel >= 0 && panel < status_.size() ? status_[panel]->text() : QString();
}

void TMainfrm::navMouseMove(int n) {
    navhovered = n;
    for (TNavPanel* p : std::as_const(panels_)) {
        const int k = p->number();
        // With 7 selected and the mouse going from 2 to 3, panel 2 falls back to rest, 7 keeps its
        // selected colour and 3 gets the hover colour. Comparing the colour first spares a palette
        // change at every mouse move.
        if (k != navselected && k != navhovered && p->color() != kRestColor)
            p->setColor(kRestColor);
    }
    TNavPanel* h = panels_.value(n);
    if (h && n != navselected && h->color() != kHoverColor)
        h->setColor(kHoverColor);
}

void TMainfrm::navMouseDown(int n) {
    // The new number is set before the loop, so the panel selected until now no longer counts as
    // selected and loses its colour and arrow there.
    navselected = n;
    for (TNavPanel* p : std::as_const(panels_)) {
        const int k = p->number();
        if (k != navselected && k != navhovered && p->color() != kRestColor) {
            p->setColor(kRestColor);
            p->setArrowShown(false);
        }
    }
    TNavPanel* s = panels_.value(n);
    // The page turns only for the panel that navMouseMove last reported, so a caller that drives
    // the panels by code has to call navMouseMove(n) before navMouseDown(n). A second press on the
    // selected panel changes nothing.
    if (s && n == navhovered && s->color() != kSelectedColor) {
        s->setColor(kSelectedColor);
        s->setArrowShown(true);
        pages_->setCurrentWidget(pageOf_.value(n));
    }
}

QString TMainfrm::currentPage() const {
    return pages_->currentWidget() ? pages_->currentWidget()->objectName() : QString();
}
