// Widget helpers of the record windows: each window's own record set, grids
// over the slot maps, labelled fields, the Enter order and the type-ahead
// pick lists.
#include "frontdesk/records/records_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/dm_definitions.h"
#include "frontdesk/app/shell/panel_fill.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/records/records.h"

namespace records {

db::DataSet* ownSet(frontdesk::Session& s, const QString& definition, QObject* parent) {
    auto* ds = new db::DataSet(s.dm->ADOCon(), definition, parent);
    // A definition name that is not in the list leaves the set without SQL or fields, and no error
    // is raised here. The set still works through load, which brings its own query.
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions())
        if (d.name == definition) {
            ds->setSql(d.sql);
            ds->setFields(d.fields);
            if (!d.table.isEmpty())
                ds->setTable(d.table, d.keys);
        }
    // This set reads a view joined from two tables, so its edits and deletes need the writer that
    // splits them by owning table.
    if (definition == QLatin1String("ADOQ_jfda"))
        installViewWriter(*ds);
    return ds;
}

bool load(db::DataSet* ds, const Query& q, QWidget* parent) {
    try {
        // Only db::DbError is handled here; another exception passes through to the caller. After
        // a successful reopen the set stands on its first row.
        ds->reopen(q.sql, q.params);
        ds->first();
        return true;
    } catch (const db::DbError& e) {
        ui::showDbError(e, parent);
        return false;
    }
}

QTableView* recordGrid(QWidget* parent, const char* name, db::DataSet* ds,
                       const QList<Slot>& columns) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<db::Field> cols;
    // Slot holds the caption first and the column second, while db::Field takes them the other way
    // round. An empty list is passed on as it is and stands for all fields.
    for (const Slot& s : columns)
        cols << db::Field{s.column, s.caption};
    ui::bindGrid(g, ds, cols);
    return g;
}

// Constructing the grid on the panel also installs it as the panel's layout, so the panel must not
// have one yet. perRow is used as a divisor and must be at least 1.
Form::Form(QWidget* panel, int perRow)
    : panel_(panel), grid_(new QGridLayout(panel)), perRow_(perRow) {}

void Form::place(const QString& caption, QWidget* w) {
    // Each field takes two grid columns, one for the caption and one for the control. With perRow
    // 3, the fifth field (n_ = 4) lands in row 1 with its caption in column 2 and its control in
    // column 3. The order of the calls is therefore the order on screen.
    grid_->addWidget(new QLabel(caption, panel_), n_ / perRow_, (n_ % perRow_) * 2);
    grid_->addWidget(w, n_ / perRow_, (n_ % perRow_) * 2 + 1);
    ++n_;
}

QLineEdit* Form::edit(const char* name, const QString& caption, bool readOnly) {
    auto* e = new QLineEdit(panel_);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    place(caption, e);
    return e;
}

QComboBox* Form::combo(const char* name, const QString& caption, const QStringList& items) {
    auto* c = new QComboBox(panel_);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    place(caption, c);
    return c;
}

void setOptionalDate(QDateEdit* d, const QString& stored) {
    // Only the first ten characters are read, so a time part after the date is ignored. Blank or
    // unreadable text gives an invalid date and leads to the empty state.
    const QDate date = QDate::fromString(stored.trimmed().left(10), "yyyy-MM-dd");
    if (date.isValid())
        d->setDate(date);
    else
        frontdesk::setEmptyDate(d);
}

QDate optionalDate(const QDateEdit* d) {
    // The empty state must be tested first, because QDateEdit itself always holds some valid date.
    return frontdesk::isEmptyDate(d) ? QDate() : d->date();
}

// The field starts as an ordinary date edit; it becomes optional only when setOptionalDate is
// called on it.
QDateEdit* Form::date(const char* name, const QString& caption) {
    auto* d = new QDateEdit(panel_);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    place(caption, d);
    return d;
}

// The field is the parent, so the pick list object is destroyed with it. The list and the data set
// are only borrowed and must live as long as the field is in use.
PickList::PickList(QLineEdit* field, QTableView* list, db::DataSet* ds, QueryOf query,
                   std::function<void()> take)
    : QObject(field), field_(field), list_(list), ds_(ds), query_(std::move(query)),
      take_(std::move(take)) {
    list_->hide();
    ui::dropDownUnder(list_, field_);
    field_->installEventFilter(this);
    // textEdited fires for typing only, not for setText. So when take fills in the field, the
    // query does not run again and the list does not reopen.
    connect(field_, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(list_, &QTableView::doubleClicked, this, [this] { take_(); });
}

void PickList::changed() {
    const QString t = field_->text().trimmed();
    // An empty prefix would match every row, so the list is hidden instead of queried.
    if (t.isEmpty()) {
        list_->hide();
        return;
    }
    // If the query fails, load has already shown the error and the list stays as visible as it
    // was.
    if (load(ds_, query_(t), field_->window()))
        list_->setVisible(!ds_->isEmpty());
}

bool PickList::eventFilter(QObject* o, QEvent* e) {
    if (o != field_ || e->type() != QEvent::KeyPress)
        return QObject::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // While the list is open, a key that moves its current row is used up here and does not reach
    // the field.
    if (list_->isVisible() && ui::moveCurrentRow(ds_, key))
        return true;
    // Ordinary typing goes on to the field, which then emits textEdited and so calls changed.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter has three outcomes. With an empty field it hides the list and runs the empty handler,
    // if one is set. With text and a hidden list it runs the hidden handler, if one is set.
    // Otherwise it runs take, even when the list is hidden because nothing matched, so take must
    // cope with a set that has no current row.
    if (field_->text().trimmed().isEmpty()) {
        list_->hide();
        if (emptyEnter_)
            emptyEnter_();
    } else if (!list_->isVisible() && hiddenEnter_) {
        hiddenEnter_();
    } else {
        take_();
    }
    // Enter is used up in all three cases, so the field does not see it and it can't press the
    // dialog's default button.
    return true;
}

QTableView* servicePickList(QWidget* parent, db::DataSet* services) {
    QTableView* g = ui::pickList(parent, "grid_server");
    ui::bindGrid(g, services,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servershow", "服务说明"},
                              {"servermoney", "金    额"}}));
    return g;
}

Query membersByCode(const QString& prefix) {
    // The escape clause belongs to the LIKE before it, so it has to come ahead of ORDER BY or a
    // further condition. The same holds for the two queries below.
    return {QStringLiteral("SELECT * FROM tbl_member WHERE memcode LIKE :p") +
                QString::fromLatin1(db::kLikeEscape) + QStringLiteral(" ORDER BY memcode"),
            {{"p", db::likePrefix(prefix)}}};
}

Query servicesByCode(const QString& prefix) {
    // Only services marked valid (ynvolid) are offered; the member and employee queries have no
    // such condition.
    return {QStringLiteral("SELECT * FROM tbl_servername WHERE servercode LIKE :p") +
                QString::fromLatin1(db::kLikeEscape) +
                QStringLiteral(" AND ynvolid = :y ORDER BY servercode"),
            {{"p", db::likePrefix(prefix)}, {"y", QStringLiteral("是")}}};
}

Query employeesByCode(const QString& prefix) {
    // The typed code is compared with the email column, while the rows are sorted by empid. There
    // is no condition on zt, so unlike staffPicker this also finds employees who are no longer
    // serving.
    return {QStringLiteral("SELECT * FROM tbl_employee WHERE email LIKE :p") +
                QString::fromLatin1(db::kLikeEscape) + QStringLiteral(" ORDER BY empid"),
            {{"p", db::likePrefix(prefix)}}};
}

QString memberLookupHint() {
    return QStringLiteral("输入会员代号查找");
}

QString serviceLookupHint() {
    return QStringLiteral("输入服务代号查找");
}

QString employeeLookupHint() {
    return QStringLiteral("输入员工代号查找");
}

QList<QPushButton*> commandBar(QWidget* owner, QBoxLayout* lay,
                               const QList<std::pair<const char*, QString>>& buttons) {
    auto* bar = new QHBoxLayout;
    // The stretch comes before the buttons and takes up the spare width, which pushes them to the
    // right.
    bar->addStretch();
    QList<QPushButton*> out;
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = ui::namedButton(owner, name, caption);
        bar->addWidget(b);
        out << b;
    }
    lay->addLayout(bar);
    return out;
}

FollowCommands followCommands(QDialog* d, QBoxLayout* lay, std::function<void()> add,
                              std::function<void()> query, std::function<void()> remove,
                              std::function<void()> change) {
    const auto bar = commandBar(d, lay,
                                {{"bt_new", QStringLiteral("新 增")},
                                 {"bt_cx", QStringLiteral("查 询")},
                                 {"bt_sc", QStringLiteral("删 除")},
                                 {"bt_xg", QStringLiteral("修 改")},
                                 {"bt_gb", QStringLiteral("关 闭")}});
    // The buttons are addressed by their place in the list above, so a change of order there must
    // be repeated in these connections and in the returned struct. The dialog is the context
    // object, so the actions are disconnected when it is destroyed.
    QObject::connect(bar[0], &QPushButton::clicked, d, add);
    QObject::connect(bar[1], &QPushButton::clicked, d, query);
    QObject::connect(bar[2], &QPushButton::clicked, d, remove);
    QObject::connect(bar[3], &QPushButton::clicked, d, change);
    QObject::connect(bar[4], &QPushButton::clicked, d, &QDialog::reject);
    return {bar[0], bar[1], bar[2], bar[3], bar[4]};
}

PhotoColumn photoColumn(QWidget* owner, QBoxLayout* row, int n, const QString& serialCaption,
                        QSize size, QObject* filter) {
    auto* box = new QGridLayout;
    PhotoColumn c;
    c.frame = new QLabel(owner);
    // n makes the object names unique within a window: n = 2 gives Image2 and edt_zpwz2. The
    // serial field gets no object name.
    c.frame->setObjectName(QStringLiteral("Image%1").arg(n));
    c.frame->setFixedSize(size);
    c.frame->setScaledContents(true);
    c.frame->setFrameShape(QFrame::Box);
    // Neither loadPhoto nor choosePhoto shows the frame, so the window has to do that itself.
    c.frame->hide();
    c.frame->installEventFilter(filter);
    box->addWidget(c.frame, 0, 0, 1, 2);
    c.serial = new QLineEdit(owner);
    c.serial->setReadOnly(true);
    box->addWidget(new QLabel(serialCaption, owner), 1, 0);
    box->addWidget(c.serial, 1, 1);
    c.path = new QLineEdit(owner);
    c.path->setObjectName(QStringLiteral("edt_zpwz%1").arg(n));
    c.path->setReadOnly(true);
    box->addWidget(new QLabel(QStringLiteral("照片位置："), owner), 2, 0);
    box->addWidget(c.path, 2, 1);
    row->addLayout(box);
    return c;
}

QTableView* staffPicker(QWidget* parent, QPushButton* button, db::DataSet* ds,
                        const QStringList& jobs, std::function<void()> take) {
    QTableView* list = ui::pickList(parent, "grid_employee");
    ui::bindGrid(
        list, ds,
        ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"jobpower", "职    权"}}));
    list->hide();
    ui::dropDownUnder(list, button);
    QObject::connect(button, &QPushButton::clicked, list, [=] {
        // Each job gets its own parameter: two jobs give "jobpower = :j0 OR jobpower = :j1". The
        // parentheses make the zt condition apply to every job and not just the first. jobs must
        // not be empty, since "AND ()" is not valid SQL.
        QString sql = QStringLiteral("SELECT * FROM tbl_employee WHERE zt = :zt AND (");
        db::Params p = {{"zt", QStringLiteral("在职")}};
        for (int i = 0; i < jobs.size(); ++i) {
            sql +=
                (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("jobpower = :j%1").arg(i);
            p.insert(QStringLiteral("j%1").arg(i), jobs[i]);
        }
        // The list opens even when no employee matches; after a failed load it is not shown.
        if (load(ds, {sql + QStringLiteral(") ORDER BY empid"), p}, parent))
            list->show();
    });
    QObject::connect(list, &QTableView::clicked, list, [=] {
        // take runs only when the set has a current row, but a click hides the list in either
        // case.
        if (!ds->atEnd())
            take();
        list->hide();
    });
    return list;
}

bool loadPhoto(QWidget* frame, const QString& path) {
    QPixmap pm;
    // The file is read into a local pixmap first, so a failed load leaves the frame's old picture
    // in place.
    if (path.trimmed().isEmpty() || !pm.load(path.trimmed()))
        return false;
    // A frame that is not a QLabel gets no picture, yet the result is still true: it tells whether
    // the file could be read.
    if (auto* l = qobject_cast<QLabel*>(frame)) {
        l->setScaledContents(true);
        l->setPixmap(pm);
    }
    return true;
}

} // namespace records

namespace records {

QString photoLoadError() {
    return QStringLiteral("照片无法加载,请核对!");
}

bool choosePhoto(QWidget* frame, QLineEdit* pathField, QWidget* parent) {
    const QString path = ui::getOpenFileName(parent, QStringLiteral("选择照片"), {},
                                             QStringLiteral("图片 (*.jpg *.jpeg *.bmp *.png)"));
    // Cancelling the file dialog is not an error and gives no message.
    if (path.isEmpty())
        return false;
    if (!loadPhoto(frame, path)) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), photoLoadError(),
                            parent);
        return false;
    }
    // The path is stored only after the picture has loaded, so the field and the frame keep
    // showing the same file.
    pathField->setText(path);
    return true;
}

} // namespace records
