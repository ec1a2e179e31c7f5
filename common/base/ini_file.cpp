// An INI file in the GBK code page, as both programs and the file-transfer settings keep them.
#include "common/base/ini_file.h"

#include "common/base/gbk.h"

#include <QFile>
#include <QSaveFile>

// A file that cannot be opened leaves no sections, so reads give their defaults and a later save()
// can create it. Comments, lines without '=' and lines before the first section are not stored, so
// save() does not write them.
IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    QByteArray raw = f.readAll();
    // Files written by hand on this platform may be UTF-8: take them as they are.
    QString content = QString::fromUtf8(raw);
    // Bytes that are no valid UTF-8 decode to the replacement character, which is the sign to read
    // the file as GBK.
    if (content.contains(QChar::ReplacementCharacter))
        content = text::fromGbk(raw);
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    Section* cur = nullptr;
    for (QString line : content.split('\n')) {
        // Also takes off the '\r' that splitting at '\n' leaves.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections_.append({line.mid(1, line.size() - 2).trimmed(), {}});
            // The pointer holds until the next append to sections_, and that append sets it anew.
            cur = &sections_.last();
            continue;
        }
        // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
        int eq = line.indexOf('=');
        if (eq < 0 || !cur)
            continue;
        cur->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

bool IniFile::exists() const { return exists_; }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    // A section name may occur twice: the search goes on into the later one when the first lacks
    // the key.
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& e : s.entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
    }
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    // A missing key reads as empty text, which is no number, so it gives def just as "12x" does.
    int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    // The control character keeps the marker apart from ordinary values; a key with an empty value
    // counts as present.
    const QString marker = QStringLiteral("\x01missing");
    return readString(section, key, marker) != marker;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    for (Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (auto& e : s.entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
                e.second = value;
                return;
            }
        // Added to the first section of that name, where readString looks first.
        s.entries.append({key, value});
        return;
    }
    sections_.append({section, {{key, value}}});
}

bool IniFile::save() const {
    QString out;
    for (const Section& s : sections_) {
        out += '[' + s.name + "]\r\n";
        for (const auto& e : s.entries)
            out += e.first + '=' + e.second + "\r\n";
        out += "\r\n";
    }
    // The connection settings hold the database password: only the owner
    // may read the file, whoever else uses this computer.
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set before the password is written, so that the temporary file is already closed to others.
    f.setPermissions(ownerOnly);
    f.write(text::toGbk(out));
    // QSaveFile replaces the old file only here, and reports an earlier failed write here too.
    if (!f.commit())
        return false;
    // False here means the new contents are in place but the permissions could not be set.
    return QFile::setPermissions(path_, ownerOnly);
}
