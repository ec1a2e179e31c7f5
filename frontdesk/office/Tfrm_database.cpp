// Window "数据备份与恢复": backs the database up into one file and restores it from one.
#include "frontdesk/office/Tfrm_database.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/db/backup.h"
#include "common/platform/clock.h"
#include "common/platform/program_dir.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "db/setup.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/office_widgets.h"

namespace {
const QString kSystemTitle = QStringLiteral("系统提示");

QWidget* page(QTabWidget* tabs, const char* name, const QString& caption, const QString& label,
              QPushButton* button, QLineEdit* edit) {
    auto* w = new QWidget(tabs);
    w->setObjectName(QString::fromLatin1(name));
    auto* h = new QHBoxLayout(w);
    h->addWidget(new QLabel(label, w));
    h->addWidget(edit, 1);
    h->addWidget(button);
    button->setParent(w);
    edit->setParent(w);
    tabs->addTab(w, caption);
    return w;
}
} // namespace

Tfrm_database::Tfrm_database(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_database");
    setWindowTitle(QStringLiteral("数据备份与恢复"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("..."));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("..."));
    Edit1 = office_ui::edit(this, "Edit1");
    Edit2 = office_ui::edit(this, "Edit2");
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    TabSheet1 = page(PageControl1, "TabSheet1", QStringLiteral("数据备份"),
                     QStringLiteral("请选择要备份的路径："), SpeedButton1, Edit1);
    TabSheet2 = page(PageControl1, "TabSheet2", QStringLiteral("数据还原"),
                     QStringLiteral("请选择要还原的路径："), SpeedButton2, Edit2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_database::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_database::SpeedButton2Click);
}

QString Tfrm_database::backupFolder() {
    const QString dir = platform::programFile(QStringLiteral("db_backup"));
    QDir().mkpath(dir);
    return dir;
}

void Tfrm_database::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrm_database::FormShow() {
    Edit1->clear();
    Edit2->clear();
    // Only the administrator may replace the database.
    TabSheet2->setEnabled(frontdesk::isAdministrator(session_.op.name));
}

void Tfrm_database::SpeedButton1Click() {
    db::Db& db = session_.db();
    // The proposal carries today's date; a name the user types is kept as typed.
    const QString proposed =
        db::backupFileName(backupFolder() + "/salondb", platform::clock().today(), db.engine());
    const QString chosen = ui::getSaveFileName(this, QStringLiteral("数据备份"), proposed);
    if (chosen.isEmpty()) {
        close();
        return;
    }
    const QString target = db::withBackupExtension(chosen, db.engine());
    if (QFileInfo::exists(target) &&
        !ui::Messages::askYes(
            kSystemTitle,
            QStringLiteral("文件 %1 已存在，要替换它吗？").arg(QDir::toNativeSeparators(target)),
            this))
        return;
    Edit1->setText(chosen);
    QString error;
    if (db::backupDatabase(db, target, &error))
        ui::Messages::info(kSystemTitle, QStringLiteral("数据备份成功！！"), this);
    else
        ui::Messages::error(kSystemTitle, QStringLiteral("数据备份失败！！\n") + error, this);
}

QStringList Tfrm_database::otherOpenWindows() const {
    QStringList captions;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == this || !w->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        // Left out: the main window, open for the whole run (this window is
        // made at start without an owner), and the windows this one is over.
        if (qobject_cast<QMainWindow*>(w))
            continue;
        bool under = false;
        for (const QWidget* p = parentWidget(); p && !under; p = p->parentWidget())
            under = p == w;
        if (!under)
            captions << w->windowTitle();
    }
    return captions;
}

void Tfrm_database::SpeedButton2Click() {
    if (!frontdesk::isAdministrator(session_.op.name))
        return;
    // Another window would keep its unsaved work in the data being replaced.
    if (const QStringList open = otherOpenWindows(); !open.isEmpty()) {
        ui::Messages::error(kSystemTitle,
                            QStringLiteral("请先关闭以下窗口再恢复数据库：") +
                                open.join(QStringLiteral("、")),
                            this);
        return;
    }
    const QString file =
        ui::getOpenFileName(this, QStringLiteral("数据还原"), backupFolder() + "/");
    if (file.isEmpty())
        return;
    Edit2->setText(file);
    const QString title = QApplication::applicationDisplayName();
    QString error;
    // A file that is no backup is refused before the question.
    if (!db::checkBackupFile(session_.db(), file, &error)) {
        ui::Messages::error(title, QStringLiteral("恢复失败\n") + error, this);
        return;
    }
    if (!ui::Messages::askYes(
            kSystemTitle,
            QStringLiteral("确定要用备份文件 %1 恢复数据库吗？当前的数据将被替换。")
                .arg(QDir::toNativeSeparators(file)),
            this))
        return;
    const bool ok = db::restoreDatabase(
        session_.db(), file, backupFolder(),
        [](db::Db& d) {
            salondb::applySchema(d);
            salondb::seed(d);
        },
        &error);
    // Every shared data set reads the data that is there now.
    session_.dm->reopenOpenSets();
    // The data replaced is kept: the box says where, for the administrator
    // who wants it back or away.
    if (ok)
        ui::Messages::info(title,
                           QStringLiteral("恢复成功\n") +
                               db::keptDataText(session_.db(), db::lastKeptData()),
                           this);
    else
        ui::Messages::error(title, QStringLiteral("恢复失败\n") + error, this);
}
