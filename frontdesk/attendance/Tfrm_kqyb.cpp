// Window "员工出勤明细": the attendance records of the shop, a department or an employee, listed
// and printed.
#include "frontdesk/attendance/Tfrm_kqyb.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageSetupDialog>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_reports.h"

namespace frontdesk::attendance {

// The list's rows: the whole of a chosen node's range at once, or the
// unfiltered first list a page at a time as the grid scrolls.
class DetailModel : public QAbstractTableModel {
public:
    // Attendance records are listed beside a tree of the shop, its departments and employees, and
    // printed from the list. The first show fills the list through showAll, unfiltered and in
    // pages; choosing a node replaces it through showQuery with one complete result for that node
    // and the dates. Both keep their rows in rows_, while more_ tells whether further pages may
    // follow. Printing uses allRows, which fetches what is still outstanding, so the report is not
    // cut off at the rows scrolled to so far.
    DetailModel(db::Db& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}
    // Both the number of rows asked for and the measure of a full page in fetchMore.
    static constexpr int kPage = 200;

    int rowCount(const QModelIndex& p = {}) const override {
        // The list is flat: a valid parent is a cell, and cells have no children.
        return p.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        // value returns an empty text for a row or column out of range instead of failing.
        return rows_.value(i.row()).value(i.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const titles[8] = {"员工编号", "员工姓名", "班次", "日期",
                                              "时间",     "状态",     "结果", "备注"};
        if (role != Qt::DisplayRole || o != Qt::Horizontal || s < 0 || s >= 8)
            return QAbstractTableModel::headerData(s, o, role);
        return QString::fromUtf8(titles[s]);
    }
    // The view asks this as it scrolls and calls fetchMore while it is true.
    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && more_; }
    void fetchMore(const QModelIndex& p) override {
        if (p.isValid() || !more_)
            return;
        // The offset is the number of rows already held: with 400 held, the next read skips 400
        // and takes up to 200. It comes before beginInsertRows, which must be told the exact
        // range.
        const QList<QStringList> page =
            read(QString::fromUtf8(kDetailPageSql), {{"n", kPage}, {"o", int(rows_.size())}});
        // A full page means there may be more. With exactly 400 records the third read is empty
        // and ends the paging; the return below then avoids announcing an empty range.
        more_ = page.size() == kPage;
        if (page.isEmpty())
            return;
        // The last index is inclusive: 200 rows held and 50 read announce 200 to 249.
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size() - 1));
        rows_ << page;
        endInsertRows();
    }

    // The unfiltered list: its first page now, the rest as the grid asks.
    void showAll() {
        beginResetModel();
        rows_.clear();
        more_ = true;
        endResetModel();
        // Called after the reset has ended, because fetchMore announces its own insertion and the
        // two must not be nested.
        fetchMore({});
    }
    void showQuery(const DetailQuery& q) {
        beginResetModel();
        // Paging is switched off so that scrolling cannot append unfiltered pages to a node's
        // rows.
        more_ = false;
        rows_ = read(q.sql, q.params);
        endResetModel();
    }
    // Every row of the list, the pages not yet fetched too.
    const QList<QStringList>& allRows() {
        // The loop ends because each pass either adds a full page or clears more_. The reference
        // returned is to the model's own rows and changes with the next query.
        while (more_)
            fetchMore({});
        return rows_;
    }
    bool isEmpty() const { return rows_.isEmpty(); }

private:
    // Turns each record into eight trimmed texts in the order of the column titles; a missing or
    // null field becomes an empty text. Reordering the names here means reordering titles too.
    QList<QStringList> read(const QString& sql, const db::Params& p) {
        QList<QStringList> out;
        try {
            for (const QVariantMap& r : db_.select(sql, p)) {
                QStringList cells;
                for (const char* c : {"empid", "empname", "bc", "rq", "thetime", "zt", "jg", "bz"})
                    cells << r.value(c).toString().trimmed();
                out << cells;
            }
        } catch (const std::exception& e) {
            // A failure ends the paging and returns no rows, so allRows stops as well and
            // showQuery leaves an empty list.
            more_ = false;
            ui::showDbError(e);
        }
        return out;
    }
    db::Db& db_;
    QList<QStringList> rows_;
    bool more_ = false;
};

} // namespace frontdesk::attendance

using namespace frontdesk::attendance;

namespace {
// KindRole holds a node's Scope as a number, KeyRole the department's name or the employee's
// number.
enum NodeRole { KindRole = Qt::UserRole, KeyRole };
}

Tfrm_kqyb::Tfrm_kqyb(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_kqyb");
    setWindowTitle(QStringLiteral("员工出勤明细"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    model_ = new DetailModel(session_.db(), this);
    dtp_begin = attendance_ui::datePicker(this, "dtp_begin");
    dtp_end = attendance_ui::datePicker(this, "dtp_end");
    TreeView1 = attendance_ui::named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGrid1 = attendance_ui::named(new QTableView(this), "DBGrid1");
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("打印"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期从："), this));
    top->addWidget(dtp_begin);
    top->addWidget(new QLabel(QStringLiteral("到："), this));
    top->addWidget(dtp_end);
    top->addStretch();
    top->addWidget(SpeedButton4);
    top->addWidget(sb_gb);
    auto* body = new QHBoxLayout;
    body->addWidget(TreeView1, 1);
    body->addWidget(DBGrid1, 4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(body, 1);
    // The signal also passes the previous item, which the lambda drops.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* cur) { suitempTreeView1Change(cur); });
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_kqyb::SpeedButton4Click);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_kqyb::sb_gbClick);
}

QAbstractItemModel* Tfrm_kqyb::list() const {
    return model_;
}

void Tfrm_kqyb::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show fills the window; later ones keep the chosen dates, node and rows.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_kqyb::FormShow() {
    const QDate today = platform::clock().today();
    dtp_begin->setDate(today);
    dtp_end->setDate(today);
    // This first list is not limited by the dates set above; they count once a node is chosen.
    model_->showAll();
    // Clearing and refilling the tree can change its current item, which would run a query and
    // replace the list just loaded. The blocker holds until the method returns.
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
    // The root gets no KeyRole, so its key reads as an empty text.
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("公司全体")});
    root->setData(0, KindRole, int(Scope::All));
    try {
        for (const TreeDepartment& d : departmentTree(session_.db())) {
            auto* dep = new QTreeWidgetItem(root, {d.section});
            dep->setData(0, KindRole, int(Scope::Department));
            dep->setData(0, KeyRole, d.section);
            for (const TreeEmployee& e : d.employees) {
                auto* emp = new QTreeWidgetItem(dep, {e.empname});
                emp->setData(0, KindRole, int(Scope::Employee));
                emp->setData(0, KeyRole, e.empid);
            }
        }
    } catch (const std::exception& e) {
        // If the tree cannot be read, the root remains and can still be chosen.
        ui::showDbError(e, this);
    }
    TreeView1->expandAll();
}

void Tfrm_kqyb::suitempTreeView1Change(QTreeWidgetItem* node) {
    // The current item is null when the tree loses it, as when it is cleared; the list then stays.
    if (!node)
        return;
    const Scope scope = Scope(node->data(0, KindRole).toInt());
    // The dates are read at this moment. Changing them later does not query again until another
    // node becomes current.
    model_->showQuery(
        detailQuery(scope, node->data(0, KeyRole).toString(), dtp_begin->date(), dtp_end->date()));
}

void Tfrm_kqyb::SpeedButton4Click() {
    // Looking at the rows already loaded is enough, since both ways of filling the list load at
    // least its first rows at once.
    if (model_->isEmpty()) {
        ui::Messages::info(QStringLiteral("系统提示"), QStringLiteral("无数据可打印！"), this);
        return;
    }
    if (!attendance_ui::havePrinter()) {
        ui::Messages::info(QStringLiteral("系统提示"),
                           QStringLiteral("对不起，系统没有添加默认打印机！"), this);
        return;
    }
    // Fetches the outstanding pages first: of 450 records with 200 loaded, two more reads bring
    // the rest.
    const print::BandedReport report =
        detailReport(model_->allRows(), dtp_begin->date(), dtp_end->date());
    // The lambda keeps its own copy of the report, so each repaint of the preview draws the same
    // rows whatever the list does.
    print::PreviewDialog preview([report](QPaintDevice& d) { print::drawBanded(d, report); }, false,
                                 report.title, this);
    preview.setObjectName("qrt_kqmx");
    // Set before the page setup opens, so that B5 upright is its starting point. Setup and preview
    // share this printer, which carries the operator's choice over.
    preview.printer()->setPageSize(QPageSize(QPageSize::B5));
    preview.printer()->setPageOrientation(QPageLayout::Portrait);
    QPageSetupDialog setup(preview.printer(), this);
    setup.setObjectName("PrinterSetup");
    // The answer is not examined: the preview opens after a cancelled setup too.
    ui::execModal(setup);
    ui::execModal(preview);
}

void Tfrm_kqyb::sb_gbClick() {
    // The model is the window's child and is deleted with it on closing.
    close();
}
