// Window "美发顾客登记档案表": registers a hair-care record (course and hair findings).
#include "frontdesk/records/Tmfdan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/shell/shell.h"

namespace {
// Builds the hair-care registration form from a table and turns the answers into record columns.
// Each row of hairChoices() becomes one exclusive radio group, stored in choices under its column
// name, and bt_newClick() reads the groups back through chosen() before it saves. Within a row,
// shown and stored run in parallel by index, and preset is the index ticked at the start, so the
// lists must have equal length.
struct Choice {
    const char* caption;
    const char* column;
    QStringList shown;  // the choices' captions
    QStringList stored; // what each stores
    int preset;
};
// Caption and stored text differ in two rows: "异常 " is stored without its trailing space, and
// "自家（较多）" as "自家". The column name decides where an answer goes, even where it doesn't match the
// caption, as with 发质 in tjgoods.
const QList<Choice>& hairChoices() {
    static const QList<Choice> c = {
        {"皮肤种类：", "skinkind", {"敏感性", "异常 ", "正常"}, {"敏感性", "异常", "正常"}, 2},
        {"发    量：", "llitem", {"多", "普通", "少"}, {"多", "普通", "少"}, 1},
        {"皮肤粗细：", "comdiag", {"粗", "正常", "细"}, {"粗", "正常", "细"}, 1},
        {"皮肤弹性：", "symptom", {"有", "正常", "无"}, {"有", "正常", "无"}, 1},
        {"发    质：", "tjgoods", {"干性", "油性", "中性"}, {"干性", "油性", "中性"}, 1},
        {"洗发场所：", "checkplace", {"美容院", "自家（较多）"}, {"美容院", "自家"}, 1},
        {"皮肤硬度：", "reason", {"硬", "正常", "软"}, {"硬", "正常", "软"}, 1},
        {"烫发抗性：", "showitem", {"普通", "易卷", "抗拒"}, {"普通", "易卷", "抗拒"}, 0},
        {"染发抗性：", "withway", {"易染", "普通", "难染"}, {"易染", "普通", "难染"}, 1}};
    return c;
}
const QStringList kConditions = {"头皮屑", "青色",       "泛红",    "掉发",
                                 "痒痛",   "圆性秃头症", "起泡化脓"};
} // namespace

Tmfdan::Tmfdan(frontdesk::Session& session, QWidget* parent)
    : RecordRegistration(session, records::kHair, LookupOn::Names, parent) {
    setObjectName("mfdan");
    setWindowTitle(QStringLiteral("美发顾客登记档案表"));
    p_findings = new QWidget(this);
    p_findings->setObjectName("p_findings");
    auto* g = new QGridLayout(p_findings);
    int row = 0;
    for (const Choice& c : hairChoices()) {
        g->addWidget(new QLabel(QString::fromUtf8(c.caption), p_findings), row, 0);
        auto* group = new QButtonGroup(p_findings);
        group->setExclusive(true);
        for (int i = 0; i < c.shown.size(); ++i) {
            auto* b = new QRadioButton(c.shown[i], p_findings);
            // Object names count from 1 but group ids from 0: the third skin kind is skinkind3
            // with id 2, which is also the preset that ticks it.
            b->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(c.column)).arg(i + 1));
            b->setProperty("stored", c.stored[i]);
            group->addButton(b, i);
            g->addWidget(b, row, i + 1);
        }
        // The preset must be a valid index of the row, since button() returns null for an unknown
        // id.
        group->button(c.preset)->setChecked(true);
        choices.insert(QString::fromLatin1(c.column), group);
        ++row;
    }
    g->addWidget(new QLabel(QStringLiteral("头发状况："), p_findings), row, 0);
    auto* box = new QHBoxLayout;
    for (int i = 0; i < kConditions.size(); ++i) {
        auto* c = new QCheckBox(kConditions[i], p_findings);
        c->setObjectName(QStringLiteral("aaa%1").arg(i + 1));
        conditions << c;
        box->addWidget(c);
    }
    // The nine choices fill grid rows 0 to 8, so the conditions land in row 9 and usestep in row
    // 10.
    g->addLayout(box, row++, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("建议使用发精："), p_findings), row, 0);
    usestep = new QLineEdit(p_findings);
    usestep->setObjectName("usestep");
    g->addWidget(usestep, row, 1, 1, 4);
    lay_->addWidget(p_findings);
    addCommands();
    enter_->link(cardid, servername);
    enter_->link(servertime, exectime);
    enter_->link(exectime, Cob_zs);
    connect(bt_new, &QPushButton::clicked, this, &Tmfdan::bt_newClick);
    connect(bt_clear, &QPushButton::clicked, this, &Tmfdan::bt_clearClick);
}

// Reads the text kept in the button's "stored" property, not its caption. An unknown column or a
// group with nothing ticked gives an empty string.
QString Tmfdan::chosen(const QString& column) const {
    QButtonGroup* g = choices.value(column);
    QAbstractButton* b = g ? g->checkedButton() : nullptr;
    return b ? b->property("stored").toString() : QString();
}

void Tmfdan::bt_newClick() {
    // Only these five course fields are required, and blanks count as empty. The findings start
    // with a preset, and usestep and the conditions may stay empty.
    for (QLineEdit* e : {cardid, memname, memno, serverid, servername})
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    records::Registration r = course();
    for (auto it = choices.begin(); it != choices.end(); ++it)
        r.file.insert(it.key(), chosen(it.key()));
    r.file.insert("usestep", usestep->text());
    // The ticked conditions, joined by one space.
    QStringList ticked;
    for (QCheckBox* c : conditions)
        if (c->isChecked())
            ticked << c->text();
    // With the first and fourth boxes ticked the column gets "头皮屑 掉发"; with none it gets an empty
    // string.
    r.file.insert("aaa", ticked.join(u' '));
    // Only a number already in use clears the course panel; after other failures the input stays
    // for another try.
    if (!save(r, QStringLiteral("档案编号重复!!!"), true)) {
        // A taken number empties the course panel for a new entry.
        if (numberWasUsed_)
            frontdesk::clearinputs(p_course);
        return;
    }
    frontdesk::clearinputs(p_course);
    // These defaults have to follow the clearing, which covers the panel's fields.
    exectime->setText(QStringLiteral("0"));
    Cob_zs->setCurrentText(QStringLiteral("否"));
}

// Only the course panel is passed on, so findings, conditions and usestep keep their values.
void Tmfdan::bt_clearClick() {
    frontdesk::clearinputs(p_course);
}
