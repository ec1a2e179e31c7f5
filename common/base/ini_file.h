// An INI file in the GBK code page, as both programs and the file-transfer settings keep them.
#pragma once
#include <QList>
#include <QPair>
#include <QString>

// An INI file in the GBK code page, as both programs and the file-transfer
// settings keep them: [section] lines, key=value lines, Chinese names allowed.
// Keys and sections keep their order; a write keeps the other lines as read.
class IniFile {
public:
    explicit IniFile(QString path);

    bool exists() const;
    // Returns the value with surrounding blanks removed, or def when the key is missing.
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool hasKey(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    // Writes the file back in GBK; false when it cannot be written.
    bool save() const;
    const QString& path() const { return path_; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    QString path_;
    QList<Section> sections_;
    bool exists_ = false;
};
