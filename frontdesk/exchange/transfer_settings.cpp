// The file-transfer settings of 设置.ini: readsetting, the download rules and the server keys.
#include "frontdesk/exchange/transfer_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/base/ini_file.h"

namespace frontdesk::exchange {

TransferSettings::TransferSettings(QString programDir) : dir_(std::move(programDir)) {}

QString TransferSettings::iniPath() const {
    return dir_ + QStringLiteral("/设置.ini");
}

bool TransferSettings::exists() const {
    return QFile::exists(iniPath());
}

// Having no file to delete counts as success, so false means only that the file is still there.
bool TransferSettings::remove() const {
    return !exists() || QFile::remove(iniPath());
}

QString TransferSettings::text(const QString& section, const QString& key) const {
    return IniFile(iniPath()).readString(section, key);
}

// The number test covers the whole text: "12" comes back as the int 12, "12a" as text. An empty
// text is no number, so a missing key yields an empty string, not 0.
QVariant TransferSettings::readsetting(const QString& section, const QString& key) const {
    const QString t = text(section, key);
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QVariant(n) : QVariant(t);
}

// Tests the type readsetting chose, since toInt() on a text would give 0 and hide the difference
// between a stored 0 and no number.
std::optional<int> TransferSettings::integer(const QString& section, const QString& key) const {
    const QVariant v = readsetting(section, key);
    if (v.typeId() != QMetaType::Int)
        return std::nullopt;
    return v.toInt();
}

bool TransferSettings::write(const QString& section, const QString& key,
                             const QString& value) const {
    IniFile f(iniPath());
    f.writeString(section, key, value);
    return f.save();
}

QString defaultDownloadFolder() {
    return withSeparator(QDir::homePath());
}

// An empty folder stays empty: adding the separator would turn an unset path into the root folder.
QString withSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString ruleKey(qint64 localSize, qint64 remoteSize) {
    if (localSize == remoteSize)
        return QStringLiteral("大小相同");
    if (localSize > remoteSize)
        return QStringLiteral("文件较大");
    return QStringLiteral("文件较小");
}

// A missing local file (-1) counts as 0 bytes, so the offset is never negative. With 3000 bytes
// here, 5000 there and value 2, the result is 文件较小, Resume, offset 3000; with value 1 the offset
// is 0 and the download starts over.
RuleChoice chooseRule(qint64 localSize, qint64 remoteSize, int value) {
    const qint64 local = std::max<qint64>(localSize, 0);
    RuleChoice c{ruleKey(local, remoteSize), Rule::Resume, local};
    if (value == 0)
        c = {c.key, Rule::Skip, 0};
    else if (value == 1)
        c = {c.key, Rule::Overwrite, 0};
    return c;
}

// The fields are filled even when a key is missing, so callers must look at missing before using
// the rest: an absent port reads as 0, and one out of range, such as 70000, is still copied.
ServerConfig serverConfig(const TransferSettings& s) {
    ServerConfig c;
    const QString section = QStringLiteral("服务器");
    const auto port = s.integer(section, QStringLiteral("服务端口"));
    const QString shared = s.text(section, QStringLiteral("共享路径"));
    const auto threads = s.integer(section, QStringLiteral("最大线程"));
    // Port 0 passes, as it asks the system for any free port. The chain stops at the first bad
    // key, so only one is named at a time.
    if (!port || *port < 0 || *port > 65535)
        c.missing = QStringLiteral("服务端口");
    else if (shared.isEmpty())
        c.missing = QStringLiteral("共享路径");
    else if (!threads)
        c.missing = QStringLiteral("最大线程");
    c.port = port.value_or(0);
    c.sharedFolder = withSeparator(shared);
    c.maxThreads = threads.value_or(0);
    return c;
}

QStringList writeServerDefaults(const TransferSettings& s, int port) {
    const QString section = QStringLiteral("服务器");
    QStringList log;
    auto put = [&](const QString& key, const QString& value) {
        // Asks for the raw text, not integer(), so that a value which is not a number is kept too.
        if (!s.text(section, key).isEmpty())
            return;
        if (s.write(section, key, value))
            log << QStringLiteral("系统信息: 设置.ini 中没有“%1”，已写入默认值 %2。")
                       .arg(key, value);
        else
            log << QStringLiteral("系统信息: 不能写入 %1。").arg(s.iniPath());
    };
    put(QStringLiteral("服务端口"), QString::number(port));
    // The folder is made before its key is written, so the file never gets a default path that
    // could not be created. When the key has a value, no folder is made.
    if (s.text(section, QStringLiteral("共享路径")).isEmpty()) {
        const QString shared = s.programDir() + QStringLiteral("/共享/");
        if (QDir().mkpath(shared))
            put(QStringLiteral("共享路径"), shared);
        else
            log << QStringLiteral("系统信息: 不能建立共享文件夹 %1。").arg(shared);
    }
    put(QStringLiteral("最大线程"), QString::number(kDefaultMaxThreads));
    return log;
}

namespace {
QString resolved(const QString& folder) {
    const QFileInfo fi(folder);
    // canonicalFilePath() follows symbolic links but is empty for a path that does not exist; such
    // a path is only made absolute and tidied, so it can still be compared.
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}
} // namespace

QStringList protectedFolders(const TransferSettings& s, const QString& databaseFile) {
    QStringList l{resolved(s.programDir())};
    if (!databaseFile.isEmpty())
        l << resolved(QFileInfo(databaseFile).absolutePath());
    return l;
}

// Only the folder itself matches, not those below it: the default 共享 lies inside the program
// folder and must stay usable. The list is resolved again here, so callers may pass plain paths.
bool isProtectedFolder(const QString& folder, const QStringList& protectedOnes) {
    if (folder.isEmpty())
        return false;
    const QString f = resolved(folder);
    for (const QString& p : protectedOnes)
        if (resolved(p) == f)
            return true;
    return false;
}

} // namespace frontdesk::exchange
