// Shops, hand-made peers and the fixture of the file-transfer window tests, over real TCP on
// 127.0.0.1.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/exchange/Tmainfrm.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "frontdesk/exchange/transfer_wire.h"
#include "frontdesk/exchange/transfer_workers.h"
#include "frontdesk/exchange/upload_server.h"
#include "support/frontdesk_env.h"

namespace transfer_fixture {

using namespace frontdesk::exchange;

// Sets up file transfers between shops that are temporary folders, each with its own settings
// file, share and download folder. The fixture opens a serving window first, reads the ports the
// system gave it, and writes these into the settings of the connecting window; FakeServer can take
// the serving side when a test needs exact control over what is sent. Everything runs through the
// Qt event loop, so helpers trigger an action and then wait on a log line, a row status or a
// message, for at most this many milliseconds. Ports, limits and lookups set on Tmainfrm are
// shared by the whole process and are put back after each test.
constexpr int kWaitMs = 10000;

// The keys of a shop that serves share and downloads into in, on 127.0.0.1.
inline void writeSettings(const TransferSettings& s, const QString& share, const QString& in,
                          int serverPort, int clientPort, int maxThreads = 3) {
    // A port of 0 lets the system choose a free one, so the real number is known only after the
    // window listens.
    s.write("服务器", "服务端口", QString::number(serverPort));
    s.write("服务器", "共享路径", share);
    s.write("服务器", "最大线程", QString::number(maxThreads));
    s.write("服务器", "绑定地址", "127.0.0.1");
    s.write("客户端", "连接端口", QString::number(clientPort));
    s.write("客户端", "连接地址", "127.0.0.1");
    s.write("客户端", "下载路径", in);
    s.write("文件规则", "文件较小", "2");
    s.write("文件规则", "文件较大", "0");
    s.write("文件规则", "大小相同", "0");
}

// One shop: a program folder with 设置.ini, a shared folder and a download folder.
struct Shop {
    // Removed with its contents when the Shop is destroyed, so windows using the folder have to be
    // closed before that.
    QTemporaryDir root;
    QString share() const { return root.path() + "/share/"; }
    QString in() const { return root.path() + "/in/"; }
    TransferSettings settings() const { return TransferSettings(root.path()); }
    Shop() {
        QDir(root.path()).mkpath("share");
        QDir(root.path()).mkpath("in");
    }
    void configure(int serverPort, int clientPort, int maxThreads = 3) const {
        writeSettings(settings(), share(), in(), serverPort, clientPort, maxThreads);
    }
    // Takes a full path, usually share() or in() plus a name. A failed open is silent and shows up
    // later as a missing file.
    void put(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

inline QByteArray bytes(int n) {
    QByteArray b(n, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 256 shifts each block by one, so byte 0 is 0
    // and byte 256 is 1792 + 1, which is 1 as a char. Data resumed or written one block off
    // therefore compares as different.
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + i / 256);
    return b;
}

inline QByteArray read(const QString& path) {
    QFile f(path);
    // The marker text keeps a missing file apart from an empty one, which reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under a folder (hidden ones too), relative, sorted.
inline QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDir d(dir);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                   QDir::NoDotAndDotDot | QDir::System,
                                               QDir::Name)) {
        // A link to a folder is listed as an entry and not entered, so a link cycle cannot cause
        // endless recursion. An empty folder adds nothing to the list.
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString& f : filesUnder(fi.filePath()))
                out << fi.fileName() + '/' + f;
        } else {
            out << fi.fileName();
        }
    }
    return out;
}

// A hand-made server role: it lists the given entries and answers each
// download request as onRequest says (by default with its data port, on
// which it sends the first 1000 bytes of a file and then holds).
class FakeServer : public QObject {
public:
    QTcpServer control, data;
    // Kept as raw bytes so a test can also queue messages that add() would not produce. They go
    // out when a client connects, so they must be added before that.
    QList<QByteArray> entries; // raw 116-byte messages, sent before the end marker
    bool endMarker = true;
    // The latest connection of each kind. The pointers turn null when a socket is deleted, so a
    // test can check them or cut the connection.
    QPointer<QTcpSocket> controlSocket, dataSocket;
    std::function<void(QTcpSocket&, TransferMsg)> onRequest;
    int requests = 0;
    FakeServer() {
        control.listen(QHostAddress::LocalHost, 0);
        data.listen(QHostAddress::LocalHost, 0);
        onRequest = [this](QTcpSocket& s, TransferMsg m) {
            // The request is sent back with its time field replaced by the data port, which tells
            // the client where to fetch the file.
            m.time = data.serverPort();
            s.write(encodeMsg(m));
        };
        connect(&control, &QTcpServer::newConnection, this, [this] {
            controlSocket = control.nextPendingConnection();
            for (const QByteArray& m : entries)
                controlSocket->write(m);
            // The end of the list is an entry with size 0, time 0 and no name; without it the
            // client keeps waiting for more.
            if (endMarker)
                controlSocket->write(encodeMsg(TransferMsg{ListEntry, 0, 0, {}}));
            connect(controlSocket, &QTcpSocket::readyRead, this, [this] {
                // One signal may bring several messages or part of one. With 290 bytes of 116-byte
                // messages, two are handled and 58 bytes wait for the next signal. The pointer is
                // tested on each round because onRequest may have got rid of the socket.
                while (controlSocket && controlSocket->bytesAvailable() >= kMsgSize) {
                    ++requests;
                    onRequest(*controlSocket, *decodeMsg(controlSocket->read(kMsgSize)));
                }
            });
        });
        connect(&data, &QTcpServer::newConnection, this, [this] {
            dataSocket = data.nextPendingConnection();
            dataSocket->write(bytes(1000));
        });
    }
    void add(const QString& name, qint32 size) {
        TransferMsg m{ListEntry, size, 0, {}};
        m.setName(name);
        entries << encodeMsg(m);
    }
};

// A port nothing listens on.
inline quint16 closedPort() {
    // Listening on port 0 yields a number the system had free, and closing the listener means a
    // connection to it is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// Two windows in one process as two shops.
class Transfer : public testing_support::FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // Both windows live in one process, so a fixed upload port could be taken by just one of
        // them.
        Tmainfrm::setUploadListenPort(0);
        Tmainfrm::setFallbackBindAddress(QHostAddress(QHostAddress::LocalHost));
    }
    void TearDown() override {
        // Windows go first, while the session and the shop folders still exist; the process-wide
        // settings are restored next and the base fixture is torn down last.
        for (QPointer<Tmainfrm>* w : {&client_, &server_, &third_})
            closeWindow(*w);
        Tmainfrm::setUploadListenPort(kUploadPort);
        Tmainfrm::useStandInTray(false);
        Tmainfrm::setDefaultServerPort(kDefaultServerPort);
        Tmainfrm::setFallbackBindAddress(QHostAddress(QHostAddress::Any));
        Tmainfrm::setHostLookup({});
        transferLimits() = TransferLimits{};
        FrontdeskTest::TearDown();
    }
    frontdesk::Session& session() { return frm_main->session(); }
    // Closes the window (yes to its question) and waits until it has freed itself.
    void closeWindow(QPointer<Tmainfrm>& w) {
        // A window that was never opened, or that a test already closed, needs no work.
        if (!w)
            return;
        messages_.answers = {ui::Answer::Yes, ui::Answer::Yes};
        w->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, kWaitMs));
    }
    QPointer<Tmainfrm> open(const Shop& shop) {
        // Created without a parent and tracked by QPointer, because the window deletes itself
        // after closing; deleting it elsewhere as well would free it twice.
        auto* w = new Tmainfrm(session(), nullptr);
        w->setSettings(shop.settings());
        w->show();
        return w;
    }
    // Shop A serves, shop B connects to it.
    void start(int maxThreads = 3) {
        a_.configure(0, 0, maxThreads);
        server_ = open(a_);
        ASSERT_NE(server_->serverPort(), 0);
        // The server has to be listening before this line, since its port goes into the settings
        // of the second shop.
        b_.configure(0, server_->serverPort());
        client_ = open(b_);
        client_->setPeerUploadPort(server_->uploadPort());
    }
    static bool logged(Tmainfrm& w, const QString& text) { return w.logLines().contains(text); }
    void connectAndList(Tmainfrm& w) {
        const QString done = "客户端信息: 文件列表建立完成。";
        // The log keeps lines of earlier connections, so the wait is for one more than before:
        // after a first listing the count is 1, and a reconnect must bring it to 2.
        const auto before = w.logLines().count(done);
        w.N2->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.logLines().count(done) > before; }, kWaitMs));
    }
    void connectAndList() { connectAndList(*client_); }
    static QStringList remoteNames(Tmainfrm& w) {
        QStringList n;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            n << w.ListView1->topLevelItem(i)->text(0);
        return n;
    }
    QStringList remoteNames() { return remoteNames(*client_); }
    static void selectRemote(Tmainfrm& w, const QStringList& names) {
        w.ListView1->clearSelection();
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i) {
            auto* r = w.ListView1->topLevelItem(i);
            r->setSelected(names.contains(r->text(0)));
        }
    }
    void selectRemote(const QStringList& names) { selectRemote(*client_, names); }
    static QStringList statuses(QTreeWidget* l) {
        QStringList s;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            s << l->topLevelItem(i)->text(0) + ':' + l->topLevelItem(i)->text(4);
        return s;
    }
    static bool allEnded(QTreeWidget* l) {
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QString s = l->topLevelItem(i)->text(4);
            // Success and network error both count as ended, so callers check the statuses
            // themselves. An empty list counts as ended too, so rows must exist before a wait on
            // this means anything.
            if (s != "传送完成" && s != "网络错误")
                return false;
        }
        return true;
    }
    // Downloads the named remote files and waits until their rows have ended.
    void download(Tmainfrm& w, const QStringList& names) {
        selectRemote(w, names);
        w.N12->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded(w.ListView2); }, kWaitMs));
    }
    // An upload through the window's page 文件上传, and its answer.
    QString upload(Tmainfrm& w, const QString& file) {
        // Old messages are dropped first, because the wait below takes the first message shown as
        // the answer to this upload.
        messages_.clear();
        ui::pushFileAnswer(file);
        w.Button1->click();
        w.Button2->click();
        QTest::qWaitFor([&] { return !messages_.shown.isEmpty(); }, kWaitMs);
        return messages_.last();
    }
    Shop a_, b_;
    QPointer<Tmainfrm> server_, client_, third_;
};

} // namespace transfer_fixture
