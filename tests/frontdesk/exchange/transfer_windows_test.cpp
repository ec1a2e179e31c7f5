// Two file-transfer windows in one process as two shops, over real TCP on 127.0.0.1.
#include <QHostInfo>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include "common/base/gbk.h"
#include "frontdesk/exchange/Toptionfrm.h"
#include "transfer_fixture.h"

using namespace transfer_fixture;

namespace {

// Size decides what a download does. A file the client lacks is fetched whole, a shorter local one
// is completed, and one of equal size is left alone whatever it holds. The later steps repeat the
// command with the finished rows still listed, and again after they are cleared.
TEST_F(Transfer, ListsOnlyOrdinaryFilesAndDownloadsByTheRules) {
    start();
    connectAndList();
    EXPECT_TRUE(remoteNames().isEmpty());

    a_.put(a_.share() + "whole.bin", bytes(10000));
    a_.put(a_.share() + "resume.bin", bytes(30000));
    a_.put(a_.share() + "same.bin", bytes(500));
    // The dot file and the folder stand in the share only to be left out of the list, which the
    // check on the names below proves.
    a_.put(a_.share() + ".hidden", "x");
    QDir(a_.share()).mkdir("sub");
    // The part is the true beginning of the remote file, 12000 of 30000 bytes, so a resume from a
    // wrong offset would show when the whole content is compared.
    b_.put(b_.in() + "resume.bin", bytes(30000).left(12000));
    // Same length but filled with 'z': if the file were fetched after all, the content check at
    // the end would find other bytes.
    b_.put(b_.in() + "same.bin", QByteArray(500, 'z'));
    connectAndList(); // again while connected: the old list goes
    QStringList names = remoteNames();
    // Sorted because the order in which the server lists its share is not what is tested here.
    names.sort();
    EXPECT_EQ(names, QStringList({"resume.bin", "same.bin", "whole.bin"}));

    selectRemote(names);
    client_->N12->trigger();
    EXPECT_TRUE(logged(*client_, "客户端信息: 跳过文件“same.bin”"));
    // Three files were chosen, and the skipped one gets no row at all, so two remain.
    ASSERT_EQ(client_->ListView2->topLevelItemCount(), 2);
    // Both ends are waited for, since the sending rows in the server's ListView3 end on their own
    // and not at the same moment as the client's.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return allEnded(client_->ListView2) && allEnded(server_->ListView3); }, kWaitMs));
    QStringList got = statuses(client_->ListView2);
    got.sort();
    EXPECT_EQ(got, QStringList({"resume.bin:传送完成", "whole.bin:传送完成"}));
    EXPECT_EQ(read(b_.in() + "whole.bin"), bytes(10000));
    EXPECT_EQ(read(b_.in() + "resume.bin"), bytes(30000));
    EXPECT_EQ(read(b_.in() + "same.bin"), QByteArray(500, 'z'));
    // The resumed file must reach 100% as well, so the bytes it already had count towards its
    // progress.
    for (int i = 0; i < client_->ListView2->topLevelItemCount(); ++i)
        EXPECT_EQ(client_->ListView2->topLevelItem(i)->text(5), "100%");

    // Once more: both are in the download list already.
    client_->N12->trigger();
    // The remote selection still stands, so the same three names are asked for again. A finished
    // row still counts as being in the list.
    EXPECT_TRUE(logged(*client_, "客户端信息: 文件“whole.bin”已经在下载列表中。"));
    // Cleared, whole.bin is now the same size: skipped.
    client_->N14->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);
    // The selection is narrowed to one file, so a row appearing now could only be whole.bin.
    selectRemote({"whole.bin"});
    client_->N12->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);
}

// With no file channel to give, the server refuses the request, yet the client's row must survive
// as waiting rather than fail. The same row then serves to test cancelling and closing.
TEST_F(Transfer, BusyServerKeepsTheRowWaitingAndCancelRemovesIt) {
    start(0);
    a_.put(a_.share() + "f.bin", bytes(100));
    connectAndList();
    selectRemote({"f.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 服务器允许的最大文件通道已满。"); }, kWaitMs));
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"f.bin:等待连接"}));
    // The refusal leaves no trace among the server's own transfers.
    EXPECT_EQ(server_->ListView3->topLevelItemCount(), 0);
    // Declining the question keeps it; yes removes it at once.
    client_->ListView2->topLevelItem(0)->setSelected(true);
    client_->ListView2->setFocus();
    // The answer is laid ready before the trigger, because the question is asked and settled
    // inside it; the row count is checked straight after, without waiting.
    messages_.answers = {ui::Answer::No};
    client_->N13->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 1);
    messages_.answers = {ui::Answer::Yes};
    client_->N13->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);

    // Closing with a waiting row asks; No refuses the close, Yes closes.
    selectRemote({"f.bin"});
    // The cancelled row is gone, so the same file can be queued again and is not refused as a
    // duplicate.
    client_->N12->trigger();
    ASSERT_EQ(client_->ListView2->topLevelItemCount(), 1);
    messages_.answers = {ui::Answer::No};
    client_->close();
    EXPECT_TRUE(client_->isVisible());
    EXPECT_EQ(messages_.last(), "确定取消下载吗？");
    messages_.answers = {ui::Answer::Yes};
    client_->close();
    EXPECT_FALSE(client_->isVisible());
    // The window object outlives its closing here, so its log can still be read.
    EXPECT_TRUE(logged(*client_, "系统信息: 正在中断线程，请稍候..."));
}

// The first half sends a file through the window. The second half speaks to the upload port
// directly, with names that would lead outside the folder, make a hidden file or carry a control
// character.
TEST_F(Transfer, UploadLandsInTheDownloadFolderAndHostileNamesWriteNothing) {
    start();
    const QString file = b_.root.path() + "/up.txt";
    b_.put(file, bytes(5000));
    // Nothing has been chosen yet, so the button must answer with a message instead of starting an
    // upload.
    client_->Button2->click();
    EXPECT_EQ(messages_.last(), "请指定上传的文件！");
    EXPECT_EQ(upload(*client_, file), "传送成功");
    EXPECT_EQ(client_->Edit1->text(), file);
    // The receiver finishes its file on its own, so its arrival is waited for and not taken from
    // the sender's result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(a_.in() + "up.txt"); }, kWaitMs));
    EXPECT_EQ(read(a_.in() + "up.txt"), bytes(5000));

    // The last name is written as two literals because a hex escape takes every hex digit that
    // follows: \x01b in one piece would be the single character 0x1B, not 0x01 and then b.
    for (const QByteArray& name :
         {QByteArray("../evil.txt"), QByteArray("/tmp/evil.txt"), QByteArray(".evil"),
          QByteArray("a\x01"
                     "b")}) {
        // A bare socket is used so that the name reaches the server exactly as written, without
        // passing through the client window.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server_->uploadPort());
        ASSERT_TRUE(s.waitForConnected(kWaitMs));
        // An upload begins with the file name, ended by CR LF, and the content follows directly.
        s.write(name + "\r\nhostile");
        s.flush();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return s.state() == QAbstractSocket::UnconnectedState || !s.waitForDisconnected(10);
            },
            kWaitMs));
        QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, kWaitMs);
    }
    EXPECT_FALSE(QFile::exists(a_.root.path() + "/evil.txt"));
    EXPECT_FALSE(QFile::exists("/tmp/evil.txt"));
    // Hidden files are included in the listing, otherwise a stored .evil or a leftover dot file
    // would go unnoticed.
    EXPECT_EQ(QDir(a_.in()).entryList(QDir::Files | QDir::Hidden), QStringList({"up.txt"}));
}

// An upload that replaces a file keeps that file's permissions; a new one gets
// the mode a file made here gets under the umask, never the part file's
// private 0600. A set-user-ID, set-group-ID or sticky bit of the old file is
// not carried onto bytes a peer sent.
TEST_F(Transfer, AnUploadKeepsTheModeOfTheFileItReplaces) {
    struct Case {
        const char* name;
        int oldMode; // -1: no file there yet
        // The umask in force while the upload is received; it matters only for a file that is not
        // there yet.
        mode_t umask;
        // The permission bits expected afterwards, compared with the set-ID and sticky bits
        // included.
        int mode;
    };
    // A new file starts from 0666, so umask 022 gives 0644 and 027 gives 0640. The first case
    // pairs 0644 with umask 077: were the umask applied to a replaced file, it would come out as
    // 0600.
    const Case cases[] = {
        {"replaced644.txt", 0644, 077, 0644}, {"replaced660.txt", 0660, 022, 0660},
        {"new022.txt", -1, 022, 0644},        {"new027.txt", -1, 027, 0640},
        {"setuid4755.txt", 04755, 022, 0755}, {"setgid2775.txt", 02775, 022, 0775},
        {"sticky1644.txt", 01644, 022, 0644},
    };
    start();
    for (const Case& c : cases) {
        const QString file = b_.root.path() + "/" + c.name;
        const QString target = a_.in() + c.name;
        b_.put(file, bytes(3000));
        if (c.oldMode >= 0) {
            a_.put(target, "old");
            // The mode is set by chmod because the mode of a freshly written file depends on the
            // umask of the moment.
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.oldMode)), 0);
        }
        // The umask belongs to the whole process, so it also governs the receiving window. It must
        // stay until the file has arrived, and the checks up to its restoring are EXPECTs: an
        // ASSERT would return and leave it changed for later tests.
        const mode_t before = ::umask(c.umask);
        EXPECT_EQ(upload(*client_, file), "传送成功") << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return read(target) == bytes(3000); }, kWaitMs))
            << c.name;
        ::umask(before);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0) << c.name;
        // The mask 07777 drops the file type but keeps the set-user-ID, set-group-ID and sticky
        // bits, so a bit carried over by mistake makes the comparison fail.
        EXPECT_EQ(st.st_mode & 07777, mode_t(c.mode))
            << c.name << " " << std::oct << (st.st_mode & 07777);
    }
}

// 建立连接 to a shop by name: the window goes on while the name is looked up
// and connects when the answer comes; a second 建立连接 meanwhile takes over,
// and the first answer, coming late, changes nothing.
TEST_F(Transfer, ANameIsLookedUpWithoutHoldingTheWindow) {
    // Holds the unanswered lookups in the order they were asked, so that the test can answer the
    // second before the first.
    QList<std::function<void(const QHostInfo&)>> waiting;
    Tmainfrm::setHostLookup([&](const QString& host, auto answer) {
        if (host == "shop-a.example")
            waiting << answer;
        else
            answer(QHostInfo()); // this computer's own name: no address
    });
    // The lookup is replaced before the windows open, so the lookups they make of their own name
    // go through it too.
    start();
    a_.put(a_.share() + "f.bin", bytes(10));
    // Written after the client window was opened: the address is read when connecting, not only at
    // the start.
    b_.settings().write("客户端", "连接地址", "shop-a.example");
    client_->N2->trigger();
    client_->N2->trigger();
    // Both lookups are open at once, so the first neither held the window nor blocked the second
    // command.
    ASSERT_EQ(waiting.size(), 2);
    EXPECT_EQ(client_->logLines().count("客户端信息: 正在连接服务器..."), 2);
    QHostInfo a;
    a.setAddresses({QHostAddress(QHostAddress::LocalHost)});
    // The later request is answered first, and this is the one that must connect.
    waiting[1](a);
    const QString done = "客户端信息: 文件列表建立完成。";
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged(*client_, done); }, kWaitMs));
    EXPECT_EQ(remoteNames(), QStringList{"f.bin"});
    waiting[0](a);
    // Nothing is expected to happen, so there is nothing to wait for; the pause gives a wrong
    // second connection time to show in the counts below.
    QTest::qWait(100);
    EXPECT_EQ(client_->logLines().count("客户端信息: 连接服务器成功，正在读取共享文件列表..."), 1);
    EXPECT_EQ(client_->logLines().count(done), 1);
    EXPECT_EQ(remoteNames(), QStringList{"f.bin"});
}

TEST_F(Transfer, ATakenPortKeepsTheSettingsAndTheWindow) {
    start();
    Shop c;
    // The third shop is given the port the first window already listens on, so its bind must fail.
    c.configure(server_->serverPort(), 0);
    third_ = open(c);
    EXPECT_EQ(messages_.last(), "出现异常！\r\n不能绑定服务器IP！\r\n可能是“服务端口”已经被占用。");
    EXPECT_TRUE(c.settings().exists());
    EXPECT_TRUE(third_->isVisible());
    // Port 0 means that the window is not listening; it stays open all the same.
    EXPECT_EQ(third_->serverPort(), 0);
}

TEST_F(Transfer, FirstRunNotConfirmedClosesOnlyThisWindow) {
    Shop c;
    // Dialogs are scripted but no script is queued, so the settings dialog of the first run ends
    // without being confirmed.
    ui::setDialogScripting(true);
    third_ = open(c);
    EXPECT_EQ(messages_.last(), "第一次使用，请配置程序。");
    // The pointer turns null once the window has been deleted, which happens later in the event
    // loop and so needs a wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return third_.isNull(); }, kWaitMs));
    EXPECT_TRUE(frm_main);
    // An unconfirmed first run must leave no settings file, or the next start would no longer
    // count as the first.
    EXPECT_FALSE(c.settings().exists());
}

// The key is present here but its value is not a number. The server stays off, one log line names
// the key, and the text is not replaced by a default.
TEST_F(Transfer, MissingServerKeyIsLogged) {
    Shop c;
    c.configure(0, 0);
    c.settings().write("服务器", "最大线程", "many");
    third_ = open(c);
    // The shop is configured with port 0, which takes any free port, so a running server would
    // report a number other than 0.
    EXPECT_EQ(third_->serverPort(), 0);
    EXPECT_TRUE(third_->logLines().filter("最大线程").size() == 1);
    EXPECT_EQ(c.settings().text("服务器", "最大线程"), "many"); // present: left as it is
}

TEST_F(Transfer, CancelARunningDownloadKeepsThePartForAResume) {
    FakeServer fake;
    fake.add("big.bin", 100000);
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    connectAndList();
    selectRemote({"big.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return statuses(client_->ListView2) == QStringList({"big.bin:正在接收"}); },
        kWaitMs));
    // The fake server gets no further than the first 1000 bytes, which keeps the download running
    // for as long as the test needs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo(b_.in() + "big.bin").size() == 1000; }, kWaitMs));
    client_->ListView2->topLevelItem(0)->setSelected(true);
    client_->ListView2->setFocus();
    messages_.answers = {ui::Answer::Yes};
    client_->N13->trigger();
    EXPECT_EQ(messages_.last(), "确定取消下载吗？");
    // A running row goes only after its transfer has stopped, so it is waited for, unlike a
    // waiting row, which goes at once.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client_->ListView2->topLevelItemCount() == 0; }, kWaitMs));
    // The bytes received so far stay under the final name; being shorter than the remote file,
    // they are what a later download goes on from.
    EXPECT_EQ(read(b_.in() + "big.bin"), bytes(1000));
}

TEST_F(Transfer, AHostileListEntryClosesTheConnection) {
    FakeServer fake;
    fake.add("fine.txt", 10);
    // The good entry comes first, so the client already holds part of a list when the bad name
    // arrives, and must drop that part too.
    fake.add("../../etc/x", 10);
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    // The command is triggered directly because this list is never completed; the refusal is
    // awaited instead.
    client_->N2->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 收到不合法的文件名，连接已关闭。"); }, kWaitMs));
    EXPECT_TRUE(remoteNames().isEmpty()); // closed: the list goes with the connection
    EXPECT_FALSE(logged(*client_, "客户端信息: 文件列表建立完成。"));
}

// ---- a fresh installation

TEST_F(Transfer, FreshInstallationServesOnTheDefaultsAfterTheFirstRunDialog) {
    // Shop A has no 设置.ini: 远程传输 asks for the settings first, then serves.
    ASSERT_TRUE(loginAdmin());
    Tmainfrm::setDefaultServerPort(0); // any free port stands in for the fixed one
    const TransferSettings own(programDir());
    ASSERT_FALSE(own.exists());
    const QString in = programDir() + "/in";
    QDir().mkpath(in);
    // Both dialogs are shown inside the menu command further down, so their scripts are queued
    // beforehand, in the order in which the dialogs appear: settings first, then the transfer
    // window.
    ui::pushDialogScript([&](QDialog& d) { // 设置
        auto* o = qobject_cast<Toptionfrm*>(&d);
        ASSERT_TRUE(o);
        o->Edit1->setText("1");
        o->Edit2->setText("127.0.0.1");
        // The folder answer must be ready before the button is clicked, since the click asks for
        // it.
        ui::pushFileAnswer(in);
        o->Button3->click();
        o->Button1->click();
    });
    // An ASSERT inside a script leaves only that script, so this flag shows that the second one
    // ran to its end.
    bool served = false;
    ui::pushDialogScript([&](QDialog& d) { // 文件传送, while it is shown
        auto* w = qobject_cast<Tmainfrm*>(&d);
        ASSERT_TRUE(w);
        EXPECT_TRUE(messages_.texts().contains("第一次使用，请配置程序。"));
        ASSERT_NE(w->serverPort(), 0);
        EXPECT_TRUE(logged(*w, "系统信息: 设置.ini 中没有“最大线程”，已写入默认值 5。"));
        EXPECT_EQ(own.text("服务器", "共享路径"), programDir() + "/共享/");
        EXPECT_EQ(own.readsetting("服务器", "最大线程"), QVariant(5));
        // The file goes straight into the default shared folder, which nothing in the test
        // created.
        a_.put(programDir() + "/共享/price.txt", bytes(3000));
        // Shop B lists and downloads from it, and uploads to it.
        b_.configure(0, w->serverPort());
        client_ = open(b_);
        // The upload port is asked from the running window and handed to the client, which could
        // not know it otherwise.
        client_->setPeerUploadPort(w->uploadPort());
        connectAndList();
        EXPECT_EQ(remoteNames(), QStringList({"price.txt"}));
        download(*client_, {"price.txt"});
        EXPECT_EQ(read(b_.in() + "price.txt"), bytes(3000));
        b_.put(b_.root.path() + "/order.txt", bytes(700));
        EXPECT_EQ(upload(*client_, b_.root.path() + "/order.txt"), "传送成功");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return read(in + "/order.txt") == bytes(700); }, kWaitMs));
        served = true;
        w->N4->trigger(); // 退出程序
    });
    frm_main->commandAction("N8")->trigger();
    EXPECT_TRUE(served);
    // A dialog that never appeared would leave its script in the queue.
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

TEST_F(Transfer, ServerDefaultsFillOnlyAbsentKeys) {
    Shop c;
    // The value is no valid port on purpose: only the absence of a key calls for a default, not a
    // bad value. Hence the log below has two lines and none for the port.
    c.settings().write("服务器", "服务端口", "80x");
    const QStringList log = writeServerDefaults(c.settings());
    EXPECT_EQ(log, QStringList({"系统信息: 设置.ini 中没有“共享路径”，已写入默认值 " +
                                    c.root.path() + "/共享/。",
                                "系统信息: 设置.ini 中没有“最大线程”，已写入默认值 5。"}));
    EXPECT_EQ(c.settings().text("服务器", "服务端口"), "80x");
    EXPECT_TRUE(QFileInfo(c.root.path() + "/共享").isDir());
    Shop d;
    writeServerDefaults(d.settings());
    // With nothing written beforehand, the port gets its default as well.
    EXPECT_EQ(d.settings().readsetting("服务器", "服务端口"), QVariant(8660));
}

// ---- folders that hold the program's own files

struct FolderCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* key;  // 下载路径 or 共享路径
    const char* form; // "plain", "slash" (a trailing "/"), "link" (a symbolic link to it)
    bool database;    // the database file's folder instead of the program folder
};
class ProtectedFolders : public Transfer, public ::testing::WithParamInterface<FolderCase> {};
// The same folder is tried in two ways: written into the settings by hand, where the window must
// refuse to serve, and chosen in the dialog, where the choice must be turned down. In both, the
// files already there must keep their bytes.
TEST_P(ProtectedFolders, RefusedByTheDialogAndTheWindow) {
    const FolderCase& c = GetParam();
    if (c.database && testing_support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a server database has no file on this desk";
    Shop shop;
    shop.configure(0, 0);
    const QString target = c.database ? programDir() : shop.root.path();
    QTemporaryDir links;
    QString folder = target;
    if (QByteArray(c.form) == "slash")
        folder += '/';
    // The link's path has nothing in common with the target's, so comparing the texts of the paths
    // would not be enough to recognise the folder.
    if (QByteArray(c.form) == "link") {
        folder = links.path() + "/here";
        ASSERT_TRUE(QFile::link(target, folder));
    }
    const QString key = QString::fromUtf8(c.key);
    // The two keys live in different sections: the download path under 客户端, the shared path under
    // 服务器.
    shop.settings().write(key == "下载路径" ? "客户端" : "服务器", key, folder);
    const QByteArray ini = read(shop.settings().iniPath());
    const QString victim = target + "/databaseconnection.ini";
    // The database folder may hold this file already; it is then used as it is and not
    // overwritten.
    if (!QFile::exists(victim))
        shop.put(victim, "Data Source=x\r\n");
    const QByteArray victimBytes = read(victim);

    // Written by hand: no server role, no upload, no download.
    third_ = open(shop);
    EXPECT_EQ(third_->serverPort(), 0);
    EXPECT_TRUE(logged(*third_, "系统信息: “共享路径”或“下载路径”是程序文件夹或数据库所在的"
                                "文件夹，服务器未启动，不收发文件。"));
    if (key == "下载路径") {
        b_.configure(0, 0);
        client_ = open(b_);
        // The window still takes connections on its upload port, and there it refuses the file and
        // logs the reason.
        client_->setPeerUploadPort(third_->uploadPort());
        b_.put(b_.root.path() + "/databaseconnection.ini", "hostile");
        upload(*client_, b_.root.path() + "/databaseconnection.ini");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !third_->logLines().filter("拒绝上传（下载路径是").isEmpty(); }, kWaitMs));
        EXPECT_EQ(read(victim), victimBytes);
    }
    // Opening the window must not repair or rewrite the settings that it rejects.
    EXPECT_EQ(read(shop.settings().iniPath()), ini);

    // 更改 refuses it, and the folder box keeps what it had.
    Toptionfrm opt;
    opt.setSettings(shop.settings());
    // The dialog compares with the folders handed to it here. A server database has no file, so an
    // empty name is passed for it.
    opt.setProtectedFolders(frontdesk::exchange::protectedFolders(
        shop.settings(), testing_support::testEngine() == db::Engine::SQLite
                             ? db().qdb().databaseName()
                             : QString()));
    opt.show();
    const QString before = opt.Edit3->text();
    ui::pushFileAnswer(folder);
    opt.Button3->click();
    EXPECT_EQ(messages_.last(),
              "程序文件夹和数据库所在的文件夹不能作为保存路径，请另选一个文件夹！");
    EXPECT_EQ(opt.Edit3->text(), before);
}
// Each form is tried where it could slip through a plain comparison of paths. The last case needs
// a database file and is skipped on a server database.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtectedFolders,
    ::testing::Values(FolderCase{"DownloadProgramFolder", "下载路径", "plain", false},
                      FolderCase{"DownloadWithSlash", "下载路径", "slash", false},
                      FolderCase{"DownloadThroughLink", "下载路径", "link", false},
                      FolderCase{"SharedProgramFolder", "共享路径", "plain", false},
                      FolderCase{"SharedThroughLink", "共享路径", "link", false},
                      FolderCase{"DownloadDatabaseFolder", "下载路径", "plain", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Transfer, ChangeAddsTheSeparatorAndKeepsARoot) {
    Shop shop;
    Toptionfrm opt;
    opt.setSettings(shop.settings());
    opt.show();
    // The test's folder path ends in a slash; cutting it off imitates a folder dialog's answer,
    // and the box must show it restored.
    ui::pushFileAnswer(shop.in().chopped(1));
    opt.Button3->click();
    EXPECT_EQ(opt.Edit3->text(), shop.in());
    // The root already ends in its separator and must not become "//".
    ui::pushFileAnswer("/");
    opt.Button3->click();
    EXPECT_EQ(opt.Edit3->text(), "/");
}

// The shared file bears the name of the client's own settings file, so downloading it into the
// program folder would replace those settings.
TEST_F(Transfer, ADownloadIntoTheProgramFolderIsRefused) {
    start();
    a_.put(a_.share() + "设置.ini", "[客户端]\r\n下载路径=/\r\n");
    connectAndList();
    // The folder is changed while the client is connected, so the refusal has to come from a check
    // made at the download itself. The file's bytes are read only after this write, to compare
    // like with like.
    b_.settings().write("客户端", "下载路径", b_.root.path());
    const QByteArray ini = read(b_.settings().iniPath());
    selectRemote({"设置.ini"});
    client_->N12->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);
    EXPECT_TRUE(logged(*client_, "客户端信息: 不能下载“设置.ini”（下载路径是程序文件夹或数据库所在"
                                 "的文件夹）。"));
    EXPECT_EQ(read(b_.settings().iniPath()), ini);
}

// ---- requests the server cannot serve

TEST_F(Transfer, AStaleRequestFailsItsRowAndKeepsTheConnection) {
    start();
    // 60 characters of two bytes and four for ".txt" make 124. The list carries 100 bytes, that is
    // 50 characters without the ending, and the server has no file of that name.
    const QString longName = QString(60, QChar(0x6587)) + ".txt"; // 124 GBK bytes: listed cut
    a_.put(a_.share() + "gone.bin", bytes(100));
    a_.put(a_.share() + "kept.bin", bytes(2000));
    a_.put(a_.share() + longName, bytes(10));
    connectAndList();
    ASSERT_EQ(remoteNames().size(), 3);
    // Removed after the listing, so the client asks for a file that was there a moment ago.
    QFile::remove(a_.share() + "gone.bin");
    QStringList all = remoteNames();
    download(*client_, all);
    QStringList got = statuses(client_->ListView2);
    got.sort();
    // Builds the shortened name through the message's own decoding, so it is the same text the
    // client shows.
    const QString cut = TransferMsg{ListEntry, 0, 0, text::toGbk(longName).left(100)}.nameText();
    QStringList want{"gone.bin:网络错误", "kept.bin:传送完成", cut + ":网络错误"};
    want.sort();
    EXPECT_EQ(got, want);
    EXPECT_EQ(remoteNames().size(), 3); // the connection and its list stay
    EXPECT_FALSE(logged(*client_, "客户端信息: 断开与服务器的连接。"));
    // A later download on the same connection works.
    a_.put(a_.share() + "gone.bin", bytes(100));
    client_->ListView2->setFocus();
    // Failed rows are cleared along with finished ones, as the single row checked below shows.
    client_->N14->trigger();
    download(*client_, {"gone.bin"});
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"gone.bin:传送完成"}));
    EXPECT_EQ(read(b_.in() + "gone.bin"), bytes(100));
}

// ---- rows and their workers

TEST_F(Transfer, ACancelledStartedRowsWorkerLeavesTheNextRowAlone) {
    // The first request is answered with a port nobody listens on, so the
    // started worker waits with its row "等待连接"; later requests get no answer.
    FakeServer fake;
    fake.add("f.bin", 5000);
    const quint16 nowhere = closedPort();
    fake.onRequest = [&](QTcpSocket& s, TransferMsg m) {
        // The request being handled is already counted, so the first one sees 1 and is answered,
        // while the second sees 2.
        if (fake.requests > 1)
            return;
        // In the reply the time field carries the port to which the client connects for the file.
        m.time = nowhere;
        s.write(encodeMsg(m));
    };
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    connectAndList();
    selectRemote({"f.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client_->transfersRunning(); }, kWaitMs));
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"f.bin:等待连接"}));
    client_->ListView2->topLevelItem(0)->setSelected(true);
    client_->ListView2->setFocus();
    messages_.answers = {ui::Answer::Yes};
    client_->N13->trigger();
    // The row is gone at once, although its worker may still be waiting for a connection.
    ASSERT_EQ(client_->ListView2->topLevelItemCount(), 0);
    selectRemote({"f.bin"});
    client_->N12->trigger(); // a new row, likely where the old one was
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.requests == 2; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client_->transfersRunning(); }, kWaitMs));
    QTest::qWait(0); // the old worker's last signals
    // The new row had no answer and so no worker of its own; any other status here would have been
    // written by the old one.
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"f.bin:等待连接"}));
}

TEST_F(Transfer, AMultiFileDownloadSurvivesTheConnectionClosing) {
    // The server closes the control connection on the first request.
    FakeServer fake;
    for (const char* n : {"a.bin", "b.bin", "c.bin"})
        fake.add(n, 100);
    // The connection breaks while three files are being asked for, and closing empties the remote
    // list from which they were chosen.
    fake.onRequest = [](QTcpSocket& s, TransferMsg) { s.abort(); };
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    connectAndList();
    selectRemote(remoteNames());
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 断开与服务器的连接。"); }, kWaitMs));
    EXPECT_TRUE(remoteNames().isEmpty());
    // Connected again, the window lists as before.
    fake.onRequest = [](QTcpSocket&, TransferMsg) {};
    connectAndList();
    EXPECT_EQ(remoteNames().size(), 3);
}

} // namespace
