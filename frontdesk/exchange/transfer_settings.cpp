// The file-transfer settings of 设置.ini: readsetting, the download rules and the server keys.
#include "frontdesk/exchange/transfer_settings.h"

#include <QDir>
#include <QFile>

#include "common/base/ini_file.h"

namespace frontdesk::exchange {

TransferSettings::TransferSettings(QString programDir) : dir_(std::move(programDir)) {}

QString TransferSettings::iniPath() const {
    return dir_ + QStringLiteral("/设置.ini");
}

bool TransferSettings::exists() const {
    return QFile::exists(iniPath());
}

bool TransferSettings::remove() const {
    return !exists() || QFile::remove(iniPath());
}

QString TransferSettings::text(const QString& section, const QString& key) const {
    return IniFile(iniPath()).readString(section, key);
}

QVariant TransferSettings::readsetting(const QString& section, const QString& key) const {
    const QString t = text(section, key);
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QVariant(n) : QVariant(t);
}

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

RuleChoice chooseRule(qint64 localSize, qint64 remoteSize, int value) {
    const qint64 local = std::max<qint64>(localSize, 0);
    RuleChoice c{ruleKey(local, remoteSize), Rule::Resume, local};
    if (value == 0)
        c = {c.key, Rule::Skip, 0};
    else if (value == 1)
        c = {c.key, Rule::Overwrite, 0};
    return c;
}

ServerConfig serverConfig(const TransferSettings& s) {
    ServerConfig c;
    const QString section = QStringLiteral("服务器");
    const auto port = s.integer(section, QStringLiteral("服务端口"));
    const QString shared = s.text(section, QStringLiteral("共享路径"));
    const auto threads = s.integer(section, QStringLiteral("最大线程"));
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

} // namespace frontdesk::exchange
