// Window "设置": the file transfer's client settings and download rules in 设置.ini.
#include "frontdesk/exchange/Toptionfrm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/platform/program_dir.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"

using frontdesk::exchange::TransferSettings;

namespace {
// Section of the ini file that FormActivate reads and Button1Click writes. The tab title further
// down is a separate literal, so rewording the tab leaves stored settings readable.
const QString kRules = QStringLiteral("文件规则");

// The order of items matters: the chosen index itself is what gets stored, so reordering a list
// would change the meaning of values already saved.
QComboBox* rules(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}
} // namespace

// Builds the widgets and wires them, but loads no values; FormActivate fills them when the window
// is shown, so settings handed over before that are the ones displayed.
Toptionfrm::Toptionfrm(QWidget* parent) : QDialog(parent), settings_(platform::programDir()) {
    setObjectName("optionfrm");
    setWindowTitle(QStringLiteral("设置"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // Created without a parent because addTab hands the page to the tab widget, which then owns
    // it.
    auto* client = new QWidget;
    auto* cf = new QFormLayout(client);
    Edit1 = new QLineEdit(client);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(client);
    Edit2->setObjectName("Edit2");
    Edit3 = new QLineEdit(client);
    Edit3->setObjectName("Edit3");
    // The path can't be typed, so a newly chosen folder has to come through Button3Click and its
    // folder check.
    Edit3->setReadOnly(true);
    Edit3->setFocusPolicy(Qt::NoFocus);
    Button3 = ui::namedButton(client, "Button3", QStringLiteral("更改"));
    auto* folder = new QHBoxLayout;
    folder->addWidget(Edit3);
    folder->addWidget(Button3);
    cf->addRow(QStringLiteral("连接端口:"), Edit1);
    cf->addRow(QStringLiteral("连接地址:"), Edit2);
    cf->addRow(QStringLiteral("保存路径:"), folder);
    PageControl1->addTab(client, QStringLiteral("客户端设置"));

    auto* rulesPage = new QWidget;
    auto* rf = new QFormLayout(rulesPage);
    const QStringList two = {QStringLiteral("跳过"), QStringLiteral("覆盖")};
    // Index 0 is 跳过, 1 is 覆盖 and, in this box only, 2 is 续传. The clamps in FormActivate must match
    // these list lengths.
    ComboBox1 = rules(rulesPage, "ComboBox1", two + QStringList{QStringLiteral("续传")});
    ComboBox2 = rules(rulesPage, "ComboBox2", two);
    ComboBox3 = rules(rulesPage, "ComboBox3", two);
    rf->addRow(QStringLiteral("文件较小时:"), ComboBox1);
    rf->addRow(QStringLiteral("文件较大时:"), ComboBox2);
    rf->addRow(QStringLiteral("文件相同时:"), ComboBox3);
    PageControl1->addTab(rulesPage, QStringLiteral("文件规则"));

    Button1 = ui::namedButton(this, "Button1", QStringLiteral("确定"));
    Button2 = ui::namedButton(this, "Button2", QStringLiteral("罢了"));
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
    v->addLayout(buttons);

    // textChanged also fires for setText, so a port loaded from the settings passes through the
    // same check as a typed one.
    connect(Edit1, &QLineEdit::textChanged, this, &Toptionfrm::Edit1Change);
    connect(Button3, &QPushButton::clicked, this, &Toptionfrm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &Toptionfrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
}

// Reloading on show means entries abandoned with 罢了 don't reappear when the same dialog object is
// opened again.
void Toptionfrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void Toptionfrm::FormActivate() {
    auto rule = [&](const QString& key, int def) {
        return settings_.integer(kRules, key).value_or(def);
    };
    // A missing value falls back to 2 (续传), and the clamp keeps a stored number within the list: 7
    // becomes 2, -1 becomes 0. Without it an index outside the list would leave the box with
    // nothing selected.
    ComboBox1->setCurrentIndex(std::clamp(rule(QStringLiteral("文件较小"), 2), 0, 2));
    ComboBox2->setCurrentIndex(std::clamp(rule(QStringLiteral("文件较大"), 0), 0, 1));
    // The key is 大小相同 although the label reads 文件相同时; Button1Click must use the same key.
    ComboBox3->setCurrentIndex(std::clamp(rule(QStringLiteral("大小相同"), 0), 0, 1));
    Edit1->setText(settings_.text(frontdesk::exchange::kClientSection, QStringLiteral("连接端口")));
    Edit2->setText(settings_.text(frontdesk::exchange::kClientSection, QStringLiteral("连接地址")));
    const QString folder =
        settings_.text(frontdesk::exchange::kClientSection, QStringLiteral("下载路径"));
    // The default folder is only displayed here; it reaches the settings once 确定 is pressed.
    Edit3->setText(folder.isEmpty() ? frontdesk::exchange::defaultDownloadFolder() : folder);
    PageControl1->setCurrentIndex(0);
}

// Cuts from the end until the rest parses as an int, with one message per cut. "12a" becomes "12",
// while "1a2" takes two messages and ends as "1". Overflow counts as a failure too: 99999999999 is
// cut twice, to 999999999.
void Toptionfrm::Edit1Change() {
    // The port box takes digits only: each wrong character is named and removed.
    QString t = Edit1->text();
    bool ok = t.isEmpty();
    t.toInt(&ok);
    // toInt reports failure for an empty string, so emptiness is tested separately; clearing the
    // box brings no message.
    while (!t.isEmpty() && !ok) {
        ui::Messages::error(QStringLiteral("设置"),
                            QStringLiteral("'") + t + QStringLiteral("' 不是一个整数！"), this);
        t.chop(1);
        ok = t.isEmpty();
        t.toInt(&ok);
    }
    if (t != Edit1->text()) {
        // Without the blocker, setText would emit textChanged and call this slot again from within
        // itself.
        const QSignalBlocker block(Edit1);
        Edit1->setText(t);
    }
}

void Toptionfrm::Button3Click() {
    const QString dir =
        ui::getExistingDirectory(this, QStringLiteral("请指定保存路径："), Edit3->text());
    // An empty result means no folder was chosen, so the current path stays.
    if (dir.isEmpty())
        return;
    // Those folders hold the settings, the database password and the database.
    const QStringList refused =
        protected_.isEmpty() ? frontdesk::exchange::protectedFolders(settings_, {}) : protected_;
    // A list given through setProtectedFolders replaces the computed one; the fallback applies
    // only while that list is empty.
    if (frontdesk::exchange::isProtectedFolder(dir, refused)) {
        ui::Messages::error(QStringLiteral("设置"),
                            QStringLiteral("程序文件夹和数据库所在的文件夹不能作为保存路径，"
                                           "请另选一个文件夹！"),
                            this);
        return;
    }
    Edit3->setText(frontdesk::exchange::withSeparator(dir));
}

void Toptionfrm::Button1Click() {
    // Checked before the first write, so a blank port or address leaves the settings untouched and
    // the window open.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        ui::Messages::info(QStringLiteral("设置"), QStringLiteral("请配置“客户端”和“服务器”！"),
                           this);
        return;
    }
    // The && chain stops at the first write that fails, and the later keys are then not attempted.
    const bool ok = settings_.write(frontdesk::exchange::kClientSection, QStringLiteral("连接端口"),
                                    Edit1->text()) &&
                    settings_.write(frontdesk::exchange::kClientSection, QStringLiteral("连接地址"),
                                    Edit2->text()) &&
                    settings_.write(frontdesk::exchange::kClientSection, QStringLiteral("下载路径"),
                                    Edit3->text()) &&
                    settings_.write(kRules, QStringLiteral("文件较小"),
                                    QString::number(ComboBox1->currentIndex())) &&
                    settings_.write(kRules, QStringLiteral("文件较大"),
                                    QString::number(ComboBox2->currentIndex())) &&
                    settings_.write(kRules, QStringLiteral("大小相同"),
                                    QString::number(ComboBox3->currentIndex()));
    // On failure the window stays open with the entries intact, so the user can press 确定 again;
    // accept is reached only after all six writes succeed.
    if (!ok) {
        ui::Messages::error(QStringLiteral("设置"),
                            QStringLiteral("无法写入：") + settings_.iniPath(), this);
        return;
    }
    accept();
}
