// Two file-transfer windows in one process as two shops, over real TCP on 127.0.0.1.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/exchange/Tmainfrm.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using namespace frontdesk::exchange;

namespace {

constexpr int kWaitMs = 10000;

// One shop: a program folder with 设置.ini, a shared folder and a download folder.
struct Shop {
    QTemporaryDir root;
    QString share() const { return root.path() + "/share/"; }
    QString in() const { return root.path() + "/in/"; }
    TransferSettings settings() const { return TransferSettings(root.path()); }
    Shop() {
        QDir(root.path()).mkpath("share");
        QDir(root.path()).mkpath("in");
    }
    void configure(int serverPort, int clientPort, int maxThreads = 3) const {
        const TransferSettings s = settings();
        s.write("服务器", "服务端口", QString::number(serverPort));
        s.write("服务器", "共享路径", share());
        s.write("服务器", "最大线程", QString::number(maxThreads));
        s.write("服务器", "绑定地址", "127.0.0.1");
        s.write("客户端", "连接端口", QString::number(clientPort));
        s.write("客户端", "连接地址", "127.0.0.1");
        s.write("客户端", "下载路径", in());
        s.write("文件规则", "文件较小", "2");
        s.write("文件规则", "文件较大", "0");
        s.write("文件规则", "大小相同", "0");
    }
    void put(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

QByteArray bytes(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + i / 256);
    return b;
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Transfer : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        Tmainfrm::setUploadListenPort(0);
    }
    void TearDown() override {
        for (auto* w : {client_.get(), server_.get()})
            if (w && w->isVisible()) {
                messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
                w->close();
            }
        client_.reset();
        server_.reset();
        Tmainfrm::setUploadListenPort(8666);
        FrontdeskTest::TearDown();
    }
    frontdesk::Session& session() { return frm_main->session(); }
    std::unique_ptr<Tmainfrm> open(const Shop& shop) {
        auto w = std::make_unique<Tmainfrm>(session(), nullptr);
        w->setSettings(shop.settings());
        w->show();
        return w;
    }
    // Shop A serves, shop B connects to it.
    void start(int maxThreads = 3) {
        a_.configure(0, 0, maxThreads);
        server_ = open(a_);
        ASSERT_NE(server_->serverPort(), 0);
        b_.configure(0, server_->serverPort());
        client_ = open(b_);
        client_->setPeerUploadPort(server_->uploadPort());
    }
    bool logged(Tmainfrm& w, const QString& text) { return w.logLines().contains(text); }
    void connectAndList() {
        const QString done = "客户端信息: 文件列表建立完成。";
        const auto before = client_->logLines().count(done);
        client_->N2->trigger();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return client_->logLines().count(done) > before; }, kWaitMs));
    }
    QStringList remoteNames() {
        QStringList n;
        for (int i = 0; i < client_->ListView1->topLevelItemCount(); ++i)
            n << client_->ListView1->topLevelItem(i)->text(0);
        return n;
    }
    void selectRemote(const QStringList& names) {
        client_->ListView1->clearSelection();
        for (int i = 0; i < client_->ListView1->topLevelItemCount(); ++i) {
            auto* r = client_->ListView1->topLevelItem(i);
            r->setSelected(names.contains(r->text(0)));
        }
    }
    QStringList statuses(QTreeWidget* l) {
        QStringList s;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            s << l->topLevelItem(i)->text(0) + ':' + l->topLevelItem(i)->text(4);
        return s;
    }
    bool allEnded(QTreeWidget* l) {
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QString s = l->topLevelItem(i)->text(4);
            if (s != "传送完成" && s != "网络错误")
                return false;
        }
        return true;
    }
    Shop a_, b_;
    std::unique_ptr<Tmainfrm> server_, client_;
};

TEST_F(Transfer, ListsOnlyOrdinaryFilesAndDownloadsByTheRules) {
    start();
    connectAndList();
    EXPECT_TRUE(remoteNames().isEmpty());

    a_.put(a_.share() + "whole.bin", bytes(10000));
    a_.put(a_.share() + "resume.bin", bytes(30000));
    a_.put(a_.share() + "same.bin", bytes(500));
    a_.put(a_.share() + ".hidden", "x");
    QDir(a_.share()).mkdir("sub");
    b_.put(b_.in() + "resume.bin", bytes(30000).left(12000));
    b_.put(b_.in() + "same.bin", QByteArray(500, 'z'));
    connectAndList(); // again while connected: the old list goes
    QStringList names = remoteNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"resume.bin", "same.bin", "whole.bin"}));

    selectRemote(names);
    client_->N12->trigger();
    EXPECT_TRUE(logged(*client_, "客户端信息: 跳过文件“same.bin”"));
    ASSERT_EQ(client_->ListView2->topLevelItemCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return allEnded(client_->ListView2) && allEnded(server_->ListView3); }, kWaitMs));
    QStringList got = statuses(client_->ListView2);
    got.sort();
    EXPECT_EQ(got, QStringList({"resume.bin:传送完成", "whole.bin:传送完成"}));
    EXPECT_EQ(read(b_.in() + "whole.bin"), bytes(10000));
    EXPECT_EQ(read(b_.in() + "resume.bin"), bytes(30000));
    EXPECT_EQ(read(b_.in() + "same.bin"), QByteArray(500, 'z'));
    for (int i = 0; i < client_->ListView2->topLevelItemCount(); ++i)
        EXPECT_EQ(client_->ListView2->topLevelItem(i)->text(5), "100%");

    // Once more: both are in the download list already.
    client_->N12->trigger();
    EXPECT_TRUE(logged(*client_, "客户端信息: 文件“whole.bin”已经在下载列表中。"));
    // Cleared, whole.bin is now the same size: skipped.
    client_->N14->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);
    selectRemote({"whole.bin"});
    client_->N12->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);
}

TEST_F(Transfer, BusyServerKeepsTheRowWaitingAndCancelRemovesIt) {
    start(0);
    a_.put(a_.share() + "f.bin", bytes(100));
    connectAndList();
    selectRemote({"f.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 服务器允许的最大文件通道已满。"); }, kWaitMs));
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"f.bin:等待连接"}));
    EXPECT_EQ(server_->ListView3->topLevelItemCount(), 0);
    // Declining the question keeps it; yes removes it at once.
    client_->ListView2->topLevelItem(0)->setSelected(true);
    client_->ListView2->setFocus();
    messages_.answers = {ui::Answer::No};
    client_->N13->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 1);
    messages_.answers = {ui::Answer::Yes};
    client_->N13->trigger();
    EXPECT_EQ(client_->ListView2->topLevelItemCount(), 0);

    // Closing with a waiting row asks; No refuses the close, Yes closes.
    selectRemote({"f.bin"});
    client_->N12->trigger();
    ASSERT_EQ(client_->ListView2->topLevelItemCount(), 1);
    messages_.answers = {ui::Answer::No};
    client_->close();
    EXPECT_TRUE(client_->isVisible());
    EXPECT_EQ(messages_.last(), "确定取消下载吗？");
    messages_.answers = {ui::Answer::Yes};
    client_->close();
    EXPECT_FALSE(client_->isVisible());
    EXPECT_TRUE(logged(*client_, "系统信息: 正在中断线程，请稍候..."));
}

TEST_F(Transfer, UploadLandsInTheDownloadFolderAndHostileNamesWriteNothing) {
    start();
    const QString file = b_.root.path() + "/up.txt";
    b_.put(file, bytes(5000));
    client_->Button2->click();
    EXPECT_EQ(messages_.last(), "请指定上传的文件！");
    ui::pushFileAnswer(file);
    client_->Button1->click();
    EXPECT_EQ(client_->Edit1->text(), file);
    client_->Button2->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages_.last() == "传送成功"; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(a_.in() + "up.txt"); }, kWaitMs));
    EXPECT_EQ(read(a_.in() + "up.txt"), bytes(5000));

    for (const QByteArray& name :
         {QByteArray("../evil.txt"), QByteArray("/tmp/evil.txt"), QByteArray(".evil"),
          QByteArray("a\x01"
                     "b")}) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server_->uploadPort());
        ASSERT_TRUE(s.waitForConnected(kWaitMs));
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
    EXPECT_EQ(QDir(a_.in()).entryList(QDir::Files | QDir::Hidden), QStringList({"up.txt"}));
}

TEST_F(Transfer, ATakenPortKeepsTheSettingsAndTheWindow) {
    start();
    Shop c;
    c.configure(server_->serverPort(), 0);
    auto w = open(c);
    EXPECT_EQ(messages_.last(), "出现异常！\r\n不能绑定服务器IP！\r\n可能是“服务端口”已经被占用。");
    EXPECT_TRUE(c.settings().exists());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->serverPort(), 0);
    w->close();
}

TEST_F(Transfer, FirstRunNotConfirmedClosesOnlyThisWindow) {
    Shop c;
    ui::setDialogScripting(true);
    auto w = open(c);
    EXPECT_EQ(messages_.last(), "第一次使用，请配置程序。");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, kWaitMs));
    EXPECT_TRUE(frm_main);
    EXPECT_FALSE(c.settings().exists());
}

TEST_F(Transfer, MissingServerKeyIsLogged) {
    Shop c;
    c.configure(0, 0);
    c.settings().write("服务器", "最大线程", "many");
    auto w = open(c);
    EXPECT_EQ(w->serverPort(), 0);
    EXPECT_TRUE(w->logLines().filter("最大线程").size() == 1);
    w->close();
}

// A hand-made server: it lists the given entries and answers a download
// request with a data port on which it sends a part of the file and then holds.
class FakeServer : public QObject {
public:
    QTcpServer control, data;
    QList<TransferMsg> entries;
    QPointer<QTcpSocket> controlSocket, dataSocket;
    FakeServer() {
        control.listen(QHostAddress::LocalHost, 0);
        data.listen(QHostAddress::LocalHost, 0);
        connect(&control, &QTcpServer::newConnection, this, [this] {
            controlSocket = control.nextPendingConnection();
            for (const TransferMsg& m : entries)
                controlSocket->write(encodeMsg(m));
            controlSocket->write(encodeMsg(TransferMsg{ListEntry, 0, 0, {}}));
            connect(controlSocket, &QTcpSocket::readyRead, this, [this] {
                if (controlSocket->bytesAvailable() < kMsgSize)
                    return;
                TransferMsg reply = *decodeMsg(controlSocket->read(kMsgSize));
                reply.time = data.serverPort();
                controlSocket->write(encodeMsg(reply));
            });
        });
        connect(&data, &QTcpServer::newConnection, this, [this] {
            dataSocket = data.nextPendingConnection();
            dataSocket->write(bytes(1000));
        });
    }
};

TEST_F(Transfer, CancelARunningDownloadKeepsThePartForAResume) {
    FakeServer fake;
    TransferMsg big{ListEntry, 100000, 0, {}};
    big.setName("big.bin");
    fake.entries = {big};
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    connectAndList();
    selectRemote({"big.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return statuses(client_->ListView2) == QStringList({"big.bin:正在接收"}); },
        kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo(b_.in() + "big.bin").size() == 1000; }, kWaitMs));
    client_->ListView2->topLevelItem(0)->setSelected(true);
    client_->ListView2->setFocus();
    messages_.answers = {ui::Answer::Yes};
    client_->N13->trigger();
    EXPECT_EQ(messages_.last(), "确定取消下载吗？");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client_->ListView2->topLevelItemCount() == 0; }, kWaitMs));
    EXPECT_EQ(read(b_.in() + "big.bin"), bytes(1000));
}

TEST_F(Transfer, AHostileListEntryClosesTheConnection) {
    FakeServer fake;
    TransferMsg ok{ListEntry, 10, 0, {}};
    ok.setName("fine.txt");
    TransferMsg bad{ListEntry, 10, 0, {}};
    bad.setName("../../etc/x");
    fake.entries = {ok, bad};
    b_.configure(0, fake.control.serverPort());
    client_ = open(b_);
    client_->N2->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 收到不合法的文件名，连接已关闭。"); }, kWaitMs));
    EXPECT_TRUE(remoteNames().isEmpty()); // closed: the list goes with the connection
    EXPECT_FALSE(logged(*client_, "客户端信息: 文件列表建立完成。"));
}

} // namespace
