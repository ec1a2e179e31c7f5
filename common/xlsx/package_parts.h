// The parts of an .xlsx package and the events of their XML, on liborcus's zip and SAX parser.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream_fd;
} // namespace orcus

namespace xlsx::parts {

// Why a workbook cannot be read, in the words a window puts after "不能读取工作簿：".
struct Unreadable : std::runtime_error {
    explicit Unreadable(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// The package's parts by name; names compare without regard to case, as the format has it.
class Package {
public:
    explicit Package(const QString& path); // throws Unreadable
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    // The part's bytes; nullopt when the package has no such part. Throws Unreadable when
    // the part is there but cannot be read.
    std::optional<QByteArray> part(const QString& name) const;

private:
    std::unique_ptr<orcus::zip_archive_stream_fd> stream_;
    std::unique_ptr<orcus::zip_archive> zip_;
    QHash<QString, std::string> names_;
};

struct Attribute {
    std::string_view prefix, name;
    std::string value;
};
using Attributes = std::vector<Attribute>;
// The value of the attribute of that name without a prefix; empty when there is none.
std::string_view valueOf(const Attributes& attrs, std::string_view name);
// The relationship id of a sheet: the "id" attribute of the relationships' namespace (r:id).
std::string_view relationshipId(const Attributes& attrs);

// What a part's reader hears of its XML: elements by their local names, and the text
// between them, entities resolved (a text may come in several pieces).
class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    virtual void start(std::string_view name, const Attributes& attrs) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view piece) = 0;
};
// Throws Unreadable, naming the part, when its XML is not well formed.
void parse(const QByteArray& xml, const QString& partName, XmlEvents& events);

struct Relationship {
    QString type, target; // target: the part's name in the package
};
// The relationships of a part by their ids (those of the package itself for an empty name).
QHash<QString, Relationship> relationshipsOf(const Package& p, const QString& partName);
// The target of the first relationship whose type ends with /kind; empty when none.
QString targetOfType(const QHash<QString, Relationship>& rels, const QString& kind);

inline QString fromUtf8View(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace xlsx::parts
