// The file-transfer settings of 设置.ini: readsetting, the download rules and the server keys.
#pragma once
#include <QString>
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

} // namespace frontdesk::exchange
