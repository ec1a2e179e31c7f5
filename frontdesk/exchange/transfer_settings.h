// The file-transfer settings of 设置.ini: readsetting, the download rules and the server keys.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace frontdesk::exchange {

// Where one shop's transfer settings live. A test points two of them at two
// folders, so two windows in one process act as two shops.
class TransferSettings {
public:
    explicit TransferSettings(QString programDir);
    QString iniPath() const; // programDir + "/设置.ini"
    bool exists() const;
    bool remove() const;
    // Reads the key anew from the file: an int when the whole text is an
    // integer, else the text (empty when the file or key is missing).
    QVariant readsetting(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key) const;
    // The integer of the key, or nothing when it is missing or not a number.
    std::optional<int> integer(const QString& section, const QString& key) const;
    // Writes one key and saves; false when the file cannot be written.
    bool write(const QString& section, const QString& key, const QString& value) const;
    const QString& programDir() const { return dir_; }

private:
    QString dir_;
};

// The download folder as stored, or the home folder with "/" when unset.
QString defaultDownloadFolder();
// A chosen folder with "/" appended when it does not end in one.
QString withSeparator(const QString& folder);

// What to do with a remote file given the local one (size -1: missing).
enum class Rule { Skip, Overwrite, Resume };
struct RuleChoice {
    QString key; // 文件较小 / 文件较大 / 大小相同
    Rule rule;
    qint64 offset; // where the download starts
};
// The key by the sizes, then the value read for it (0 skip, 1 overwrite, other resume;
// 文件较大 and 大小相同 offer only skip and overwrite but other values resume as well).
RuleChoice chooseRule(qint64 localSize, qint64 remoteSize, int valueOfKey);
QString ruleKey(qint64 localSize, qint64 remoteSize);

// The server role's keys; missing names the first key that is absent or not a number.
struct ServerConfig {
    int port = 0;
    QString sharedFolder; // ends with "/"
    int maxThreads = 0;
    QString missing;
};
ServerConfig serverConfig(const TransferSettings& s);

// The section of 设置.ini the client side of the exchange reads.
inline const QString kClientSection = QStringLiteral("客户端");

// The port a fresh installation serves on (named in the README).
inline constexpr int kDefaultServerPort = 8660;
inline constexpr int kDefaultMaxThreads = 5;
// Writes each absent key of 服务器 with its default: 服务端口 kDefaultServerPort,
// 共享路径 the folder 共享 of the program folder (made when missing), 最大线程
// kDefaultMaxThreads. A key that is there stays as it is, number or not.
// Returns one log line per key written, or the reason a write failed.
// (A test passes another port, 0 for any free one.)
QStringList writeServerDefaults(const TransferSettings& s, int port = kDefaultServerPort);

// The folders no transfer writes into or serves: the program folder (that of
// 设置.ini) and the folder of the database file (empty: a server database).
QStringList protectedFolders(const TransferSettings& s, const QString& databaseFile);
// True when folder names one of them, compared as canonical paths (a trailing
// "/" or a symbolic link makes no difference).
bool isProtectedFolder(const QString& folder, const QStringList& protectedOnes);

} // namespace frontdesk::exchange
