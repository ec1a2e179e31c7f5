// Window "文件传送": file transfer between shops (server, client, uploads) and the way to the card
// exchange.
#pragma once
#include <QHostAddress>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "common/ui/close_rule.h"
#include "frontdesk/app/session.h"
#include "frontdesk/exchange/remote_view_ui.h"
#include "frontdesk/exchange/transfer_settings.h"
#include "frontdesk/exchange/upload_server.h"

class QAction;
class QComboBox;
class QHostInfo;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;
class QTcpServer;
class QTcpSocket;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Db;
}
namespace frontdesk::exchange {
class TransferWorker;
class RecvWorker;
} // namespace frontdesk::exchange

// One transfer row and its worker. The worker pointer is guarded: once the
// worker has ended, the row is only text.
struct NodeStruc {
    qint64 size = 0;
    QPointer<frontdesk::exchange::TransferWorker> worker;
    quint64 workerId = 0; // which worker's signals this record takes (0: none)
    QTreeWidgetItem* row = nullptr;
    bool started = false;   // a download's worker starts on the server's reply
    bool stopAsked = false; // 取消下载 asked its worker to stop
    double speed = 0;
};

// 文件传送: while open, this desk serves its shared folder (server role), lists
// and downloads another shop's files (client role), uploads a file to it and
// receives uploads into its download folder. Made for each opening and freed
// when it closes; every way out (退出程序, the close button, Esc) runs the
// closing steps.
class Tmainfrm : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tmainfrm(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tmainfrm() override;
    // The shop whose 设置.ini and folders this window uses (the program folder's at first).
    // The upload server listens again on that shop's 绑定地址.
    void setSettings(const frontdesk::exchange::TransferSettings& s);
    // Test hooks: the port the upload server listens on (0: any free one; set
    // before creating a window) and the peer's upload port.
    static void setUploadListenPort(quint16 port);
    // Test hooks: a tray icon although the platform offers none (offscreen),
    // the 服务端口 a fresh installation gets (0: any free one), and the address
    // bound while 绑定地址 is absent (every local address).
    static void useStandInTray(bool on);
    static void setDefaultServerPort(int port);
    static void setFallbackBindAddress(const QHostAddress& a);
    // Test hook: host names are looked up through fn, which answers through
    // its callback when it likes (a stand-in for QHostInfo::lookupHost, which
    // is used when fn is empty). The window never waits for an answer.
    using HostLookup =
        std::function<void(const QString& host, std::function<void(const QHostInfo&)> answer)>;
    static void setHostLookup(HostLookup fn);
    bool transfersRunning() const; // a worker of this window still runs
    int peerConnections() const;   // control and upload connections its servers hold
    quint16 uploadPort() const;
    quint16 serverPort() const;
    void setPeerUploadPort(quint16 port) { peerUploadPort_ = port; }
    QStringList logLines() const;
    static constexpr int kLogLines = 500; // the log box keeps the newest lines

    QTabWidget* PageControl1;
    QTreeWidget *ListView1, *ListView2, *ListView3;
    QListView* ListView1Names; // the remote rows in the styles 列表 and 小图标
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton *Button1, *Button2;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;
    QAction *N2, *N3, *N4, *N6, *N7, *N9, *N10, *N11, *N12, *N13, *N14, *N15, *N16;

public Q_SLOTS:
    void FormShow();
    void addlog(const QString& text);
    void clearremotelist();
    void N2Click();      // 建立连接
    void N3Click();      // 用户设置
    void N6Click();      // 用户操作
    void N7Click();      // 导入导出时间
    void N12Click();     // 下载文件
    void N13Click();     // 取消下载
    void N14Click();     // 清除错误和完成的文件
    void Button1Click(); // 指定要上传的文件...
    void Button2Click(); // 上传文件

protected:
    void showEvent(QShowEvent* e) override;
    // Every road out (Esc too) takes the closing steps: the downloads asked
    // about, the ports and workers stopped.
    bool mayClose() override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setRemoteStyle(exchange_ui::RemoteStyle style);
    void startServer();
    // Looks host up without holding the window; answer runs on the GUI thread
    // with the host's first IPv4 address as text, or the host as written when
    // it has none. An answer the next lookup or the closing overtook is dropped.
    void resolveHost(const QString& host, std::function<void(const QString&)> answer);
    void connectControl(const QString& address, std::optional<int> port);
    void listenForUploads();
    void sendList(QTcpSocket* s);
    void serverRead(QTcpSocket* s);
    void clientRead();
    NodeStruc* addtransferrow(QTreeWidget* list, const QString& caption, const QString& second,
                              const QString& third);
    NodeStruc* node(QTreeWidgetItem* row) const;
    void removeRow(QTreeWidgetItem* row);
    void watch(NodeStruc* n, frontdesk::exchange::TransferWorker* w, bool sending);
    void cancelRows(QTreeWidget* list);
    void clearRows(QTreeWidget* list);
    QThread* startWorker(frontdesk::exchange::TransferWorker* w);
    // While the closing question waits: no connection is accepted, and
    // requests and replies stay unread until the window stays after all.
    void holdPeers(bool hold);
    void stopServing(); // every port and connection of the window closes
    void stopWorkers(); // every worker is asked to stop; none is waited for long
    QTreeWidget* focusedList() const;
    void showPopup(QTreeWidget* list, const QPoint& at);
    void trayActivated(int reason);
    QHostAddress bindAddress() const;
    // The folders no transfer touches, and the download folder unless it is one.
    QStringList protectedFolders() const;
    QString downloadFolder(QString* why) const;

    frontdesk::exchange::TransferSettings settings_;
    QStackedWidget* remotePage_; // the tree (详细列表) or its names view
    std::unique_ptr<db::Db> ownDb_;
    QTcpServer* server_ = nullptr;
    frontdesk::exchange::UploadServer* uploads_ = nullptr;
    frontdesk::exchange::PeerSlots controlSlots_; // the server role's connections per peer
    QPointer<QTcpSocket> control_;
    QByteArray controlBuffer_;
    quint64 lastWorkerId_ = 0;
    int listed_ = 0; // list entries taken on the current control connection
    QHostAddress serverAddress_;
    int running_ = 0; // sends running now
    int maxThreads_ = 0;
    QString shared_;
    quint16 peerUploadPort_;
    std::map<QTreeWidgetItem*, std::unique_ptr<NodeStruc>> nodes_;
    std::map<QTreeWidgetItem*, qint64> remoteSizes_;
    std::map<QTcpSocket*, QByteArray> serverBuffers_;
    QList<QPointer<frontdesk::exchange::TransferWorker>> workers_; // started ones
    QList<QPointer<QThread>> threads_;
    QSystemTrayIcon* tray_ = nullptr;
    bool shown_ = false;       // the showing steps run once per window
    bool closing_ = false;     // the closing steps have begun
    quint64 clientLookup_ = 0; // the 建立连接 whose address lookup counts
};
