// A hostile peer against the real server and client of the file transfer, a table per channel:
// afterwards nothing lies outside the download folder, the program folder is unchanged byte for
// byte, no part is left, and a good listing, download and upload still work.
#include <QElapsedTimer>
#include <QHash>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <sys/socket.h>
#include <vector>

#include "transfer_fixture.h"

using namespace transfer_fixture;

namespace {

// Ends a connection with a reset instead of a clean close.
void reset(QTcpSocket& s) {
    const linger l{1, 0};
    ::setsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    s.abort();
}

// The fixture's message double, running `during` while the first question
// waits for its answer, as the event loop of a real box would.
class WhileAsking : public ui::MessageService {
public:
    WhileAsking(ui::RecordingMessages& inner, std::function<void()> during)
        : inner_(inner), during_(std::move(during)) {
        ui::Messages::setService(this);
    }
    ~WhileAsking() override { ui::Messages::setService(&inner_); }
    ui::Answer show(ui::MsgKind kind, const QString& title, const QString& text,
                    ui::Buttons buttons, QWidget* parent) override {
        if (kind == ui::MsgKind::Question && during_)
            std::exchange(during_, {})();
        return inner_.show(kind, title, text, buttons, parent);
    }

private:
    ui::RecordingMessages& inner_;
    std::function<void()> during_;
};

// Whether something listens on the port.
bool accepts(quint16 port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(kWaitMs);
}

// Waits until the peer has closed the connection.
bool closedByPeer(QTcpSocket& s) {
    return QTest::qWaitFor(
        [&] {
            s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        },
        kWaitMs);
}

class HostilePeers : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        if (HasFatalFailure())
            return;
        start();
        if (HasFatalFailure())
            return;
        // The program folder's own files, as an installation has them.
        a_.put(a_.root.path() + "/databaseconnection.ini", "[connect]\r\npassword=secret\r\n");
        a_.put(a_.root.path() + "/salondb.sqlite3", bytes(4096));
        a_.put(a_.in() + "keep.txt", "the good old file");
        for (const QString& f : filesUnder(a_.root.path()))
            before_[f] = read(a_.root.path() + '/' + f);
    }
    void TearDown() override {
        if (!HasFatalFailure())
            checkAfterwards();
        Transfer::TearDown();
    }
    // What must hold whatever the peer did.
    void checkAfterwards() {
        for (const QString& root : {a_.root.path(), b_.root.path()})
            EXPECT_TRUE(filesUnder(root).filter("evil").isEmpty()) << root.toStdString();
        // The absolute names the cases send, exactly: the temporary folder is
        // the machine's, where other programs make random names that may hold
        // "evil" in any case.
        for (const char* f : {"/tmp/evil", "/tmp/evil.txt"})
            EXPECT_FALSE(QFileInfo::exists(f)) << f;
        for (auto it = before_.begin(); it != before_.end(); ++it)
            EXPECT_EQ(read(a_.root.path() + '/' + it.key()), it.value()) << it.key().toStdString();
        EXPECT_TRUE(filesUnder(a_.in()).filter(".upload-").isEmpty());
        EXPECT_TRUE(filesUnder(b_.in()).filter(".upload-").isEmpty());
        goodRound();
    }
    void goodRound() {
        b_.settings().write("客户端", "连接端口", QString::number(server_->serverPort()));
        a_.put(a_.share() + "good.bin", bytes(4000));
        connectAndList();
        client_->ListView2->setFocus();
        client_->N14->trigger();
        QFile::remove(b_.in() + "good.bin");
        download(*client_, {"good.bin"});
        EXPECT_EQ(statuses(client_->ListView2), QStringList({"good.bin:传送完成"}));
        EXPECT_EQ(read(b_.in() + "good.bin"), bytes(4000));
        b_.put(b_.root.path() + "/up.bin", bytes(3333));
        EXPECT_EQ(upload(*client_, b_.root.path() + "/up.bin"), "传送成功");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return read(a_.in() + "up.bin") == bytes(3333); }, kWaitMs));
    }
    // The messages a control connection has received so far, once the list has come.
    static bool listed(QTcpSocket& s, QByteArray& got) {
        return QTest::qWaitFor(
            [&] {
                got += s.readAll();
                return got.size() >= kMsgSize && got.size() % kMsgSize == 0 &&
                       got.at(got.size() - kMsgSize + 12) == 0;
            },
            kWaitMs);
    }
    // The bytes the data port of the next download reply serves.
    static QByteArray served(QTcpSocket& control) {
        if (!QTest::qWaitFor([&] { return control.bytesAvailable() >= kMsgSize; }, kWaitMs))
            return "<no reply>";
        const TransferMsg reply = *decodeMsg(control.read(kMsgSize));
        if (reply.flag != Download)
            return "<not a download reply>";
        QTcpSocket data;
        data.connectToHost(QHostAddress::LocalHost, quint16(reply.time));
        if (!data.waitForConnected(kWaitMs))
            return "<no data connection>";
        QByteArray got;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                got += data.readAll();
                return data.state() == QAbstractSocket::UnconnectedState;
            },
            kWaitMs));
        return got + data.readAll();
    }
    QTcpSocket* dial(quint16 port) {
        auto* s = new QTcpSocket(this_);
        s->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(s->waitForConnected(kWaitMs));
        return s;
    }
    QHash<QString, QByteArray> before_;
    QObject holder_;
    QObject* this_ = &holder_;
};

// ---- the upload name line and stream

struct UploadCase {
    const char* name;
    QByteArray sent; // the whole stream the peer sends
    const char* end; // "close" cleanly, "reset", or "silent" (holds until the server gives up)
    const char* log; // a part of the server's log line
};
class HostileUploads : public HostilePeers, public ::testing::WithParamInterface<UploadCase> {};
TEST_P(HostileUploads, WriteNothingAndKeepTheOldFile) {
    const UploadCase& c = GetParam();
    transferLimits().uploadSilenceMs = 300;
    const QStringList inBefore = filesUnder(a_.in());
    QTcpSocket* s = dial(server_->uploadPort());
    s->write(c.sent);
    s->flush();
    const QByteArray end(c.end);
    if (end == "reset") {
        // Reset once the server is receiving it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return logged(*server_, "服务器信息: 正在接收上传文件“keep.txt”"); }, kWaitMs));
        reset(*s);
    } else if (end == "close") {
        s->disconnectFromHost();
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !server_->logLines().filter(QString::fromUtf8(c.log)).isEmpty(); }, kWaitMs))
        << server_->logLines().join('\n').toStdString();
    if (end == "silent")
        EXPECT_TRUE(closedByPeer(*s));
    EXPECT_EQ(filesUnder(a_.in()), inBefore);
    EXPECT_EQ(read(a_.in() + "keep.txt"), "the good old file");
}
INSTANTIATE_TEST_SUITE_P(
    Table, HostileUploads,
    ::testing::Values(
        UploadCase{"DotDot", "..\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"ParentPath", "../evil.txt\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"AbsolutePath", "/tmp/evil.txt\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"Backslash", "a\\evil.txt\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"DriveLetter", "C:evil.txt\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"ControlCharacter", "ev\x01il.txt\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"Nul", QByteArray("evil\0.txt\r\nevil", 15), "close",
                   "拒绝上传（文件名不合法）"},
        UploadCase{"HiddenName", ".evil\r\nevil", "close", "拒绝上传（文件名不合法）"},
        UploadCase{"LongLineWithoutCrLf", QByteArray(400, 'e'), "close", "拒绝上传（文件名过长）"},
        UploadCase{"NameLineCut", "evil.txt", "close", "拒绝上传（没有文件名）"},
        UploadCase{"CutOverAnExistingFile", "keep.txt\r\n" + bytes(3000), "reset",
                   "上传“keep.txt”中断"},
        UploadCase{"SilentOverAnExistingFile", "keep.txt\r\npart", "silent",
                   "上传“keep.txt”0.3 秒无数据"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- list entries from a hostile server

struct ListCase {
    const char* name;
    QByteArray entry; // one raw message (or part of one) among good entries
    bool closes;      // the client closes the connection
};
QByteArray entry(const QByteArray& gbkName, qint32 size = 10) {
    TransferMsg m{ListEntry, size, 0, gbkName};
    return encodeMsg(m);
}
class HostileLists : public HostilePeers, public ::testing::WithParamInterface<ListCase> {};
TEST_P(HostileLists, TakeNoBadEntry) {
    const ListCase& c = GetParam();
    FakeServer fake;
    fake.add("fine.txt", 10);
    fake.entries << c.entry;
    fake.endMarker = c.entry.size() == kMsgSize;
    b_.settings().write("客户端", "连接端口", QString::number(fake.control.serverPort()));
    client_->N2->trigger();
    if (c.closes) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logged(*client_, "客户端信息: 收到不合法的文件名，连接已关闭。"); },
            kWaitMs));
        EXPECT_TRUE(remoteNames().isEmpty());
    } else if (!fake.endMarker) {
        // A cut message: the peer goes before it is whole, and nothing of it is taken.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.controlSocket; }, kWaitMs));
        fake.controlSocket->flush();
        fake.controlSocket->disconnectFromHost();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logged(*client_, "客户端信息: 断开与服务器的连接。"); }, kWaitMs));
    } else {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logged(*client_, "客户端信息: 文件列表建立完成。"); }, kWaitMs));
        EXPECT_EQ(remoteNames(), QStringList({"fine.txt"}));
    }
}
INSTANTIATE_TEST_SUITE_P(Table, HostileLists,
                         ::testing::Values(ListCase{"DotDot", entry(".."), true},
                                           ListCase{"ParentPath", entry("../evil"), true},
                                           ListCase{"AbsolutePath", entry("/tmp/evil"), true},
                                           ListCase{"Backslash", entry("a\\evil"), true},
                                           ListCase{"DriveLetter", entry("C:evil"), true},
                                           ListCase{"ControlCharacter", entry("ev\nil"), true},
                                           ListCase{"NegativeSize", entry("evil.bin", -5), true},
                                           // a length byte above 100: not a message, passed over
                                           ListCase{"LengthAbove100",
                                                    [] {
                                                        QByteArray m = entry("x");
                                                        m[12] = char(101);
                                                        return m;
                                                    }(),
                                                    false},
                                           ListCase{"Truncated", entry("evil.bin").left(50),
                                                    false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HostilePeers, AnEndlessListIsCut) {
    transferLimits().listEntries = 50;
    FakeServer fake;
    fake.endMarker = false;
    for (int i = 0; i < 80; ++i)
        fake.add(QStringLiteral("f%1.bin").arg(i), 10);
    b_.settings().write("客户端", "连接端口", QString::number(fake.control.serverPort()));
    client_->N2->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged(*client_, "客户端信息: 文件列表超过 50 项，连接已关闭。"); }, kWaitMs));
    EXPECT_TRUE(remoteNames().isEmpty());
}

TEST_F(HostilePeers, ADataResetFailsTheRowAndKeepsThePart) {
    FakeServer fake;
    fake.add("big.bin", 100000);
    b_.settings().write("客户端", "连接端口", QString::number(fake.control.serverPort()));
    connectAndList();
    selectRemote({"big.bin"});
    client_->N12->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo(b_.in() + "big.bin").size() == 1000; }, kWaitMs));
    reset(*fake.dataSocket);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded(client_->ListView2); }, kWaitMs));
    EXPECT_EQ(statuses(client_->ListView2), QStringList({"big.bin:网络错误"}));
    EXPECT_EQ(read(b_.in() + "big.bin"), bytes(1000));
    EXPECT_EQ(remoteNames(), QStringList({"big.bin"}));
}

// ---- download requests from a hostile client

struct RequestCase {
    const char* name;
    QByteArray message; // sent after the list has arrived
    // "closed" by the server, "cut" (the peer goes), "ignored" (the next request
    // is served), or what the data port gives: "whole" file or "empty"
    const char* answer;
};
QByteArray request(const QByteArray& gbkName, qint32 offset = 0) {
    return encodeMsg(TransferMsg{Download, offset, 0, gbkName});
}
class HostileRequests : public HostilePeers, public ::testing::WithParamInterface<RequestCase> {};
TEST_P(HostileRequests, ServeNothingOutsideTheSharedFolder) {
    const RequestCase& c = GetParam();
    a_.put(a_.share() + "ok.bin", bytes(1500));
    QTcpSocket* s = dial(server_->serverPort());
    QByteArray got;
    ASSERT_TRUE(listed(*s, got)); // the list first, up to its end marker
    s->write(c.message);
    s->flush();
    const QByteArray answer(c.answer);
    if (answer == "closed") {
        EXPECT_TRUE(closedByPeer(*s));
        return;
    }
    if (answer == "cut") { // the peer goes before its message is whole
        s->disconnectFromHost();
        EXPECT_TRUE(closedByPeer(*s));
        EXPECT_EQ(server_->ListView3->topLevelItemCount(), 0);
        return;
    }
    if (answer == "ignored") { // passed over: the next request is answered
        s->write(request("ok.bin"));
        s->flush();
    }
    EXPECT_EQ(served(*s), answer == "empty" ? QByteArray() : bytes(1500));
    EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState); // the connection stays
    EXPECT_TRUE(QTest::qWaitFor([&] { return allEnded(server_->ListView3); }, kWaitMs));
    server_->ListView3->setFocus();
    server_->N14->trigger();
}
INSTANTIATE_TEST_SUITE_P(
    Table, HostileRequests,
    ::testing::Values(RequestCase{"DotDot", request(".."), "closed"},
                      RequestCase{"ParentPath", request("../设置.ini"), "closed"},
                      RequestCase{"AbsolutePath", request("/etc/passwd"), "closed"},
                      RequestCase{"Backslash", request("..\\设置.ini"), "closed"},
                      RequestCase{"DriveLetter", request("C:ok.bin"), "closed"},
                      RequestCase{"ControlCharacter", request("ok\x01.bin"), "closed"},
                      // bare, but not in the shared folder: the program folder's file is not served
                      RequestCase{"ProgramFileByBareName", request("databaseconnection.ini"),
                                  "empty"},
                      RequestCase{"NegativeOffset", request("ok.bin", -100), "whole"},
                      RequestCase{"OffsetBeyondTheFile", request("ok.bin", 999999), "empty"},
                      RequestCase{"LengthAbove100",
                                  [] {
                                      QByteArray m = request("ok.bin");
                                      m[12] = char(120);
                                      return m;
                                  }(),
                                  "ignored"},
                      RequestCase{"Truncated", request("ok.bin").left(60), "cut"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- a flood of connections

TEST_F(HostilePeers, AFloodOfConnectionsIsRefusedBeyondAFew) {
    const int limit = transferLimits().connectionsPerPeer;
    QList<QTcpSocket*> uploads, controls;
    for (int i = 0; i < 3 * limit; ++i) {
        uploads << dial(server_->uploadPort());
        controls << dial(server_->serverPort());
    }
    auto held = [&](const QList<QTcpSocket*>& l) {
        int n = 0;
        for (QTcpSocket* s : l) {
            s->readAll();
            n += s->state() == QAbstractSocket::ConnectedState;
        }
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return held(uploads) == limit; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return held(controls) == limit; }, kWaitMs));
    EXPECT_FALSE(server_->logLines().filter("的上传连接过多，已拒绝。").isEmpty());
    EXPECT_FALSE(server_->logLines().filter("的连接过多，已拒绝。").isEmpty());
    // Gone again, they free their places for the good round.
    for (QTcpSocket* s : uploads + controls)
        s->abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server_->peerConnections() == 0; }, kWaitMs));
}

// ---- this desk's own sender, stopped half-way

struct StopCase {
    const char* name;
    // "source": the file is cut under the sender; "stall": the receiving desk
    // reads nothing more (busy), so the sender's wait runs out; "close": the
    // sending window is closed
    const char* how;
};
class SenderStopped : public HostilePeers, public ::testing::WithParamInterface<StopCase> {};
TEST_P(SenderStopped, ResetsAndTheOtherSidesFileStays) {
    const QByteArray how(GetParam().how);
    const QString source = b_.root.path() + "/keep.txt";
    // The stalled one is far more than the sockets buffer between the two.
    b_.put(source, bytes(how == "stall" ? 16 << 20 : 200000));
    transferLimits().peerWaitMs = 300;
    std::atomic<bool> paused{false};
    QSemaphore go;
    transferLimits().uploadBlockSent = [&, first = true](qint64) mutable {
        if (!std::exchange(first, false))
            return;
        paused = true;
        go.tryAcquire(1, kWaitMs);
    };
    messages_.clear();
    ui::pushFileAnswer(source);
    client_->Button1->click();
    client_->Button2->click();
    // Half-way: the receiver holds the name and a part, the sender waits after its first block.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return paused && logged(*server_, "服务器信息: 正在接收上传文件“keep.txt”"); },
        kWaitMs));
    if (how == "source") {
        QFile::resize(source, 100);
        go.release();
    } else if (how == "close") {
        closeWindow(client_);
        go.release();
    } else {
        go.release();
        // This thread is both desks': while it waits, the receiver reads nothing.
        QElapsedTimer busy;
        busy.start();
        while (TransferWorker::running() > 0 && busy.elapsed() < kWaitMs)
            QThread::yieldCurrentThread();
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !server_->logLines().filter("服务器信息: 上传“keep.txt”中断").isEmpty(); },
        kWaitMs))
        << server_->logLines().join('\n').toStdString();
    EXPECT_EQ(read(a_.in() + "keep.txt"), "the good old file");
    if (client_) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages_.shown.isEmpty(); }, kWaitMs));
        EXPECT_TRUE(messages_.last().startsWith("上传失败：")) << messages_.last().toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return TransferWorker::running() == 0; }, kWaitMs));
    if (!client_) { // the good round afterwards uploads from a new window
        client_ = open(b_);
        client_->setPeerUploadPort(server_->uploadPort());
    }
}
INSTANTIATE_TEST_SUITE_P(Table, SenderStopped,
                         ::testing::Values(StopCase{"SourceFileCut", "source"},
                                           StopCase{"ReceiverStalls", "stall"},
                                           StopCase{"WindowClosed", "close"}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the close of a serving window

struct CloseCase {
    const char* name;
    bool yes; // the answer to the closing question
};
class CloseAsked : public HostilePeers, public ::testing::WithParamInterface<CloseCase> {};
TEST_P(CloseAsked, ARequestMeanwhileWaitsForTheAnswer) {
    const bool yes = GetParam().yes;
    a_.put(a_.share() + "ok.bin", bytes(1500));
    // A send that waits for its client: the close asks its question.
    QTcpSocket* first = dial(server_->serverPort());
    QByteArray got;
    ASSERT_TRUE(listed(*first, got));
    first->write(request("ok.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->bytesAvailable() >= kMsgSize; }, kWaitMs));
    const quint16 dataPort = quint16(decodeMsg(first->read(kMsgSize))->time);
    QTcpSocket* late = dial(server_->serverPort());
    QByteArray lateGot;
    ASSERT_TRUE(listed(*late, lateGot));
    lateGot.clear();
    const quint16 controlPort = server_->serverPort(), uploadPort = server_->uploadPort();

    bool asked = false;
    WhileAsking during(messages_, [&] {
        asked = true;
        late->write(request("ok.bin"));
        late->flush();
        // Until the window has had the request in hand (its handler runs
        // before this one), or has dropped the connection.
        bool seen = false;
        for (QTcpSocket* s : server_->findChildren<QTcpSocket*>())
            QObject::connect(s, &QTcpSocket::readyRead, this_, [&] { seen = true; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return seen || late->state() != QAbstractSocket::ConnectedState; }, kWaitMs));
    });
    if (!yes) { // the window stays, and then serves the request
        messages_.answers = {ui::Answer::No};
        server_->close();
        ASSERT_TRUE(asked);
        EXPECT_TRUE(server_->isVisible());
        EXPECT_EQ(served(*late), bytes(1500));
        EXPECT_TRUE(accepts(controlPort));
        EXPECT_TRUE(accepts(uploadPort));
        return;
    }
    QElapsedTimer t;
    t.start();
    closeWindow(server_);
    EXPECT_LT(t.elapsed(), 1000); // at once: nothing waits for a thread
    EXPECT_TRUE(asked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            lateGot += late->readAll();
            return late->state() == QAbstractSocket::UnconnectedState;
        },
        kWaitMs));
    lateGot += late->readAll();
    EXPECT_TRUE(lateGot.isEmpty()); // no data port came
    EXPECT_TRUE(QTest::qWaitFor([] { return TransferWorker::running() == 0; }, 1000));
    for (quint16 port : {controlPort, uploadPort, dataPort})
        EXPECT_FALSE(accepts(port)) << port;

    server_ = open(a_); // for the good round
    client_->setPeerUploadPort(server_->uploadPort());
}
INSTANTIATE_TEST_SUITE_P(Table, CloseAsked,
                         ::testing::Values(CloseCase{"Yes", true}, CloseCase{"No", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- a connection that cannot be made

struct RefusedCase {
    const char* name;
    const char* port; // "data": the port of a download reply; "upload": the peer's upload port
};
class ClosedPorts : public HostilePeers, public ::testing::WithParamInterface<RefusedCase> {};
TEST_P(ClosedPorts, FailAtOnce) {
    const QByteArray port(GetParam().port);
    QElapsedTimer t;
    qint64 took = 0;
    if (port == "data") {
        FakeServer fake;
        fake.add("big.bin", 100000);
        const quint16 closed = closedPort();
        fake.onRequest = [closed](QTcpSocket& s, TransferMsg m) {
            m.time = closed;
            s.write(encodeMsg(m));
        };
        b_.settings().write("客户端", "连接端口", QString::number(fake.control.serverPort()));
        connectAndList();
        selectRemote({"big.bin"});
        client_->N12->trigger();
        t.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return statuses(client_->ListView2) == QStringList({"big.bin:网络错误"}); },
            kWaitMs));
        took = t.elapsed();
    } else {
        client_->setPeerUploadPort(closedPort());
        b_.put(b_.root.path() + "/up.bin", bytes(100));
        t.start();
        const QString answer = upload(*client_, b_.root.path() + "/up.bin");
        took = t.elapsed();
        EXPECT_TRUE(answer.startsWith("上传失败：")) << answer.toStdString();
        client_->setPeerUploadPort(server_->uploadPort());
    }
    EXPECT_LT(took, 500);
}
INSTANTIATE_TEST_SUITE_P(Table, ClosedPorts,
                         ::testing::Values(RefusedCase{"DataPort", "data"},
                                           RefusedCase{"UploadPort", "upload"}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the log against a peer that dials on and on

struct FloodCase {
    const char* name;
    int refusalLogMs; // how often a refused peer is logged
};
class RefusedFlood : public HostilePeers, public ::testing::WithParamInterface<FloodCase> {};
TEST_P(RefusedFlood, LeavesTheLogBounded) {
    const FloodCase& c = GetParam();
    transferLimits().refusalLogMs = c.refusalLogMs;
    const int limit = transferLimits().connectionsPerPeer;
    const quint16 ports[] = {server_->serverPort(), server_->uploadPort()};
    QList<QTcpSocket*> held;
    for (int i = 0; i < limit; ++i)
        held << dial(ports[0]) << dial(ports[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_->peerConnections() == 2 * limit; }, kWaitMs));
    // In batches the servers' backlogs hold.
    constexpr int kDials = 10000, kBatch = 40;
    for (int done = 0; done < kDials; done += kBatch) {
        std::vector<std::unique_ptr<QTcpSocket>> batch;
        for (int i = 0; i < kBatch; ++i) {
            batch.push_back(std::make_unique<QTcpSocket>());
            batch.back()->connectToHost(QHostAddress::LocalHost, ports[i % 2]);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const auto& s : batch)
                    if (s->state() != QAbstractSocket::UnconnectedState)
                        return false;
                return true;
            },
            kWaitMs));
    }
    const QStringList log = server_->logLines();
    const auto uploads = log.filter("的上传连接过多，已拒绝。").size();
    const auto controls = log.filter("的连接过多，已拒绝。").size();
    if (c.refusalLogMs > 0) { // all within one interval: a line for each server
        EXPECT_EQ(uploads, 1);
        EXPECT_EQ(controls, 1);
    } else { // every refusal logged: the box keeps the newest lines
        EXPECT_EQ(server_->ComboBox1->count(), Tmainfrm::kLogLines);
        EXPECT_EQ(uploads + controls, Tmainfrm::kLogLines);
        EXPECT_EQ(server_->ComboBox1->currentIndex(), Tmainfrm::kLogLines - 1);
    }
    EXPECT_LE(server_->ComboBox1->count(), Tmainfrm::kLogLines);
    for (QTcpSocket* s : held)
        s->abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server_->peerConnections() == 0; }, kWaitMs));
}
INSTANTIATE_TEST_SUITE_P(Table, RefusedFlood,
                         ::testing::Values(FloodCase{"OneLineAnInterval", 60000},
                                           FloodCase{"EveryLineTheNewestKept", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
