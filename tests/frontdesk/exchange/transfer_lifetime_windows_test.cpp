// The file-transfer window opened by 远程传输 in a real modal showing: every way out closes its
// ports and frees it, and minimising keeps the showing.
#include <QApplication>
#include <QSqlDatabase>
#include <QSystemTrayIcon>
#include <QTimer>

#include "support/window_sweep.h"
#include "transfer_fixture.h"

using namespace transfer_fixture;

namespace {

class Lifetime : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // The peer this desk lists from; it serves nothing (busy), so a row waits.
        shop_.configure(0, 0, 0);
        peer_ = open(shop_);
        // This desk's own 设置.ini, in the program folder.
        writeSettings(TransferSettings(programDir()), own_.share(), own_.in(), 0,
                      peer_->serverPort());
        ui::setDialogScripting(false); // 远程传输 shows its window modally for real
    }
    void TearDown() override {
        closeWindow(peer_);
        Transfer::TearDown();
    }
    // Runs 远程传输; act runs inside its modal showing. A window still open
    // after act is hidden, which ends the showing, so the test never hangs.
    void runTransfer(const std::function<void(Tmainfrm&)>& act) {
        QPointer<Tmainfrm> shown;
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<Tmainfrm*>(QApplication::activeModalWidget());
            if (!shown) {
                ADD_FAILURE() << "文件传送 is not the modal window";
                return;
            }
            act(*shown);
            QTimer::singleShot(kWaitMs, [shown] {
                if (shown)
                    shown->hide();
            });
        });
        frm_main->commandAction("N8")->trigger();
        window_ = shown;
    }
    static bool bindable(quint16 port) {
        QTcpServer s;
        return s.listen(QHostAddress::LocalHost, port);
    }
    // The names of the window's own database connections.
    static QStringList ownConnections() {
        return QSqlDatabase::connectionNames().filter("exchange_");
    }
    Shop own_, shop_;
    QPointer<Tmainfrm> peer_, window_;
};

struct WayOut {
    const char* name;
    const char* how; // "exit" 退出程序, "button" the close button, "frame" its frame, "esc"
    bool withRow;    // a download waits: the question comes
};
class WaysOut : public Lifetime, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, CloseThePortsAndFreeTheWindow) {
    const WayOut& c = GetParam();
    quint16 serverPort = 0, uploadPort = 0;
    bool returned = false;
    const QStringList connectionsBefore = ownConnections(); // the peer's
    QStringList connectionsWhileOpen;
    shop_.put(shop_.share() + "f.bin", bytes(100));
    runTransfer([&](Tmainfrm& w) {
        serverPort = w.serverPort();
        uploadPort = w.uploadPort();
        connectionsWhileOpen = ownConnections();
        EXPECT_NE(serverPort, 0);
        if (c.withRow) {
            connectAndList(w);
            selectRemote(w, {"f.bin"});
            w.N12->trigger();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return logged(w, "客户端信息: 服务器允许的最大文件通道已满。"); }, kWaitMs));
            EXPECT_EQ(w.ListView2->topLevelItemCount(), 1);
        }
        messages_.clear();
        messages_.answers = {ui::Answer::Yes};
        const QByteArray how(c.how);
        if (how == "exit")
            w.N4->trigger();
        else if (how == "button")
            w.close();
        else if (how == "frame")
            testing_support::takeCloseRoad(&w, testing_support::CloseRoad::Frame, frm_main);
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        returned = !w.isVisible();
    });
    EXPECT_TRUE(returned);
    EXPECT_TRUE(window_.isNull()); // freed as its showing ended
    EXPECT_EQ(messages_.texts().contains("确定取消下载吗？"), c.withRow);
    EXPECT_TRUE(bindable(serverPort));
    EXPECT_TRUE(bindable(uploadPort));
    EXPECT_EQ(connectionsWhileOpen.size(), connectionsBefore.size() + 1);
    EXPECT_EQ(ownConnections(), connectionsBefore); // its own connection went with it

    // Opened again on the same ports: both bind.
    Tmainfrm::setUploadListenPort(uploadPort);
    TransferSettings(programDir()).write("服务器", "服务端口", QString::number(serverPort));
    messages_.clear();
    runTransfer([&](Tmainfrm& w) {
        EXPECT_EQ(w.serverPort(), serverPort);
        EXPECT_EQ(w.uploadPort(), uploadPort);
        EXPECT_TRUE(w.logLines().filter("不能绑定").isEmpty());
        w.N4->trigger();
    });
    EXPECT_TRUE(messages_.texts().filter("不能绑定").isEmpty());
    EXPECT_TRUE(window_.isNull());
}
INSTANTIATE_TEST_SUITE_P(Cases, WaysOut,
                         ::testing::Values(WayOut{"ExitCommand", "exit", false},
                                           WayOut{"ExitCommandWithARow", "exit", true},
                                           WayOut{"CloseButton", "button", false},
                                           WayOut{"CloseButtonWithARow", "button", true},
                                           WayOut{"FrameClose", "frame", false},
                                           WayOut{"FrameCloseWithARow", "frame", true},
                                           WayOut{"Escape", "esc", false},
                                           WayOut{"EscapeWithARow", "esc", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Lifetime, MinimisedWhileModalTheShowingGoesOnAndTheSendCountStays) {
    Tmainfrm::useStandInTray(true);
    TransferSettings(programDir()).write("服务器", "最大线程", "1");
    own_.put(own_.share() + "a.bin", bytes(100));
    bool stillModal = false, restored = false;
    QByteArray secondReply;
    runTransfer([&](Tmainfrm& w) {
        // A peer asks for a file and never fetches it: one send runs.
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, w.serverPort());
        ASSERT_TRUE(peer.waitForConnected(kWaitMs));
        auto reply = [&] {
            QByteArray m;
            QTest::qWaitFor(
                [&] {
                    while (peer.bytesAvailable() >= kMsgSize) {
                        m = peer.read(kMsgSize);
                        if (m[0] != char(ListEntry))
                            return true;
                    }
                    return false;
                },
                kWaitMs);
            return m;
        };
        TransferMsg req{Download, 0, 0, {}};
        req.setName("a.bin");
        peer.write(encodeMsg(req));
        EXPECT_EQ(reply().left(1), QByteArray(1, char(Download)));

        w.showMinimized();
        QTest::qWait(0);
        stillModal = QApplication::activeModalWidget() == &w && w.isVisible() && w.isMinimized();
        auto* tray = w.findChild<QSystemTrayIcon*>("TrayIcon1");
        ASSERT_TRUE(tray);
        Q_EMIT tray->activated(QSystemTrayIcon::DoubleClick);
        QTest::qWait(0);
        restored = w.isVisible() && !w.isMinimized();
        // Restored, it still counts the running send: a second request is busy.
        peer.write(encodeMsg(req));
        secondReply = reply();
        messages_.answers = {ui::Answer::Yes};
        w.N16->trigger(); // the tray's 退出程序
    });
    EXPECT_TRUE(stillModal);
    EXPECT_TRUE(restored);
    EXPECT_EQ(secondReply.left(1), QByteArray(1, char(Busy)));
    EXPECT_TRUE(window_.isNull());
}

} // namespace
