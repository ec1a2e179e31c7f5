// Windows "会员体验查询" and "会员获知本院查询": members who joined in a period by how they learned
// of the salon, printed.
#include "frontdesk/club/Tfrm_hyhzbycx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/print/grid_print.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/report_read_ui.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/club/club_widgets.h"
#include "frontdesk/club/source_queries.h"

using namespace frontdesk::club;

namespace {

// Lists members by period and by how they heard of the salon, with one flag deciding between two
// windows. The flag picks the columns, the query, the titles and the printed fields, while all
// other handling is shared. A query fills the grid and both counts together or leaves them alone,
// and the printout is built from that grid rather than from a second read. Printing waits for the
// consent of reportResult_, which every query passes through. Showing the window refreshes the
// list of sources but keeps the chosen one.
QList<std::pair<QString, QString>> listColumns(bool trial) {
    QList<std::pair<QString, QString>> c{
        {"memno", QStringLiteral("会员编号")},    {"memname", QStringLiteral("会员姓名")},
        {"birthday", QStringLiteral("会员生日")}, {"sex", QStringLiteral("性别")},
        {"comdate", QStringLiteral("进店时间")},  {"contel", QStringLiteral("联系电话")},
        {"rhhzby", QStringLiteral("获知本院")},   {"address", QStringLiteral("地址")},
        {"workunit", QStringLiteral("单位")}};
    // Nine columns are common. The trial list adds three for the bill item, making 12; the other
    // adds eight for the person, making 17.
    if (trial)
        c << std::pair<QString, QString>{"proname", QStringLiteral("项目名称")}
          << std::pair<QString, QString>{"prokind", QStringLiteral("项目类别")}
          << std::pair<QString, QString>{"saledate", QStringLiteral("开单日期")};
    else
        c << std::pair<QString, QString>{"ynmarry", QStringLiteral("婚否")}
          << std::pair<QString, QString>{"peopleid", QStringLiteral("身份证")}
          << std::pair<QString, QString>{"memage", QStringLiteral("年龄")}
          << std::pair<QString, QString>{"email", QStringLiteral("E_mail")}
          << std::pair<QString, QString>{"sg", QStringLiteral("身高")}
          << std::pair<QString, QString>{"weight", QStringLiteral("体重")}
          << std::pair<QString, QString>{"workkind", QStringLiteral("职业")}
          << std::pair<QString, QString>{"photoplace", QStringLiteral("照片位置")};
    return c;
}

} // namespace

// heading_ is kept as a member because it is used twice, in the label at the top and as the first
// title line of the printout.
SourceQueryWindow::SourceQueryWindow(frontdesk::Session& session, bool trial, QWidget* parent)
    : QDialog(parent), session_(session), trial_(trial),
      heading_(trial ? QStringLiteral("会 员 体 验 查 询") : QStringLiteral("会员获知本院查询")) {
    setObjectName(trial ? "frm_hyhzbycx" : "frm_hyhzbycxkind");
    setWindowTitle(trial ? QStringLiteral("会员体验查询") : QStringLiteral("会员获知本院查询"));
    // The window deletes itself on close, so it must live on the heap and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose, true);
    DateTimePicker1 = club_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = club_ui::datePicker(this, "DateTimePicker2");
    // The wide default period, 1950-01-01 to 3000-01-01, keeps the dates from narrowing a first
    // query. It is set here and not on show, so dates chosen by the user survive a later show.
    DateTimePicker1->setDate(QDate(1950, 1, 1));
    DateTimePicker2->setDate(QDate(3000, 1, 1));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // Editable lets the box show a text that is not in its list. It must come before lineEdit(),
    // which is null for a combo that is not editable.
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setReadOnly(true); // selection only
    ComboBox1->setEditText(QStringLiteral("网络"));
    Edit1 = club_ui::edit(this, "Edit1", true);
    Edit2 = club_ui::edit(this, "Edit2", true);
    DBGrid1 = new club_ui::RowList(this, "DBGrid1", listColumns(trial));
    BitBtn1 = club_ui::button(this, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = club_ui::button(this, "BitBtn2", QStringLiteral("关闭"));
    BitBtn3 = club_ui::button(this, "BitBtn3", QStringLiteral("打印"));
    auto* heading = new QLabel(heading_, this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日  期"), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(DateTimePicker2);
    top->addWidget(new QLabel(QStringLiteral("如何获知本院："), this));
    top->addWidget(ComboBox1);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("人   数"), this));
    counts->addWidget(Edit1);
    counts->addWidget(new QLabel(QStringLiteral("人 "), this));
    counts->addWidget(new QLabel(QStringLiteral("总  人 数"), this));
    counts->addWidget(Edit2);
    counts->addWidget(new QLabel(QStringLiteral("人 "), this));
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2})
        counts->addWidget(b);
    // Has to exist before the layout below, which takes its note widget.
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(top);
    v->addLayout(counts);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    connect(BitBtn1, &QPushButton::clicked, this, &SourceQueryWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, &SourceQueryWindow::BitBtn3Click);
}

void SourceQueryWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Reloads the sources without losing the current choice. If the read fails, the list is empty but
// the text is back in place, and a query can still use it.
void SourceQueryWindow::FormShow() {
    // Read before clear(), which also empties the edit text.
    const QString shown = ComboBox1->currentText();
    ComboBox1->clear();
    try {
        ComboBox1->addItems(memberSources(session_.db()));
    } catch (const std::exception& ex) {
        ui::showDbError(ex, this);
    }
    // Adding items to an empty combo selects the first one and shows its text, so the saved text
    // is put back last. BitBtn1Click reads this text, not the index.
    ComboBox1->setEditText(shown);
}

void SourceQueryWindow::BitBtn1Click() {
    // Dates and source are taken together once, so the check and the query work on the same
    // values. A reversed period stops before any database read.
    const SourceQuery q{DateTimePicker1->date(), DateTimePicker2->date(), ComboBox1->currentText()};
    if (q.reversed()) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("日期颠倒"), this);
        return;
    }
    // A query that cannot be read leaves the last one whole, marked as its own dates'.
    int named = 0;
    QList<QVariantMap> rows;
    // Both reads go into locals inside one run. If the second throws after the first succeeded,
    // the new total is dropped too and no widget shows half a result.
    if (!reportResult_->run([&] {
            named = namedMembers(session_.db());
            rows = trial_ ? trialQuery(session_.db(), q) : howLearnedQuery(session_.db(), q);
        }))
        return;
    // namedMembers gets neither the period nor the source, so this total does not vary with them.
    // Edit1 below is the number of rows listed.
    Edit2->setText(QString::number(named));
    DBGrid1->setRows(rows);
    Edit1->setText(QString::number(DBGrid1->rows().size()));
}

// Prints fewer columns than the grid shows, five for the members and seven for the trial list, and
// reads nothing from the database.
print::Grid SourceQueryWindow::report() const {
    print::Grid g;
    // With the default dates and 12 rows, the second title line begins "查询日期 1950-01-01 至
    // 3000-01-01" and ends with the count 12 and "/人".
    g.titleLines = {heading_,
                    QStringLiteral("查询日期 ") + DateTimePicker1->date().toString("yyyy-MM-dd") +
                        QStringLiteral(" 至 ") + DateTimePicker2->date().toString("yyyy-MM-dd") +
                        QStringLiteral("    人         数 ") + Edit1->text() +
                        QStringLiteral("  /人")};
    // The how-learned query has no bill items: its report leaves those columns out.
    QList<std::pair<QString, QString>> cols{{"memno", QStringLiteral("会员编号")},
                                            {"memname", QStringLiteral("会员姓名")},
                                            {"sex", QStringLiteral("性别")},
                                            {"birthday", QStringLiteral("出生日期")}};
    if (trial_)
        cols << std::pair<QString, QString>{"proname", QStringLiteral("项目名称")}
             << std::pair<QString, QString>{"saledate", QStringLiteral("开单日期")};
    // Added after the trial fields so that the telephone is the last column in both reports.
    cols << std::pair<QString, QString>{"contel", QStringLiteral("联系电话")};
    for (const auto& c : cols)
        g.headers << c.second;
    // Headers and cells walk the same cols list and so stay aligned. A key missing from a row
    // yields an empty variant, which still takes up its cell.
    for (const QVariantMap& r : DBGrid1->rows()) {
        QStringList line;
        for (const auto& c : cols)
            line << club_ui::RowList::cellText(r.value(c.first));
        g.rows << line;
    }
    return g;
}

void SourceQueryWindow::BitBtn3Click() {
    if (!reportResult_->mayPrint())
        return;
    // The hint is taken off first so that it does not hold this window above the preview.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    print::previewGrid(report(), this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a visible window, so it has to be shown again. That passes
    // through showEvent and reloads the sources, with the chosen text kept.
    show();
}
