// The parts of an .xlsx package and the events of their XML, on liborcus's zip and SAX parser.
#include "common/xlsx/package_parts.h"

#include <QFile>
#include <QStringList>

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace xlsx::parts {

// Opens the zip container of a workbook, keeps an index of its entries and turns the XML of single
// parts into start, end and text events. Package has to be built first; part() then hands out
// bytes, parse() feeds them through SaxEvents to the caller's XmlEvents, and relationshipsOf()
// joins the two to map relationship ids to part names. Exceptions of the zip reader and the XML
// parser leave here as Unreadable, so callers have one kind of failure to handle.
Package::Package(const QString& path) {
    if (!QFile::exists(path))
        throw Unreadable(QStringLiteral("文件不存在：%1").arg(path));
    try {
        stream_ =
            std::make_unique<orcus::zip_archive_stream_fd>(QFile::encodeName(path).constData());
        // The archive keeps the raw stream pointer. stream_ is declared before zip_, so it is
        // destroyed after it; keep that order.
        zip_ = std::make_unique<orcus::zip_archive>(stream_.get());
        zip_->load();
        for (size_t i = 0; i < zip_->get_file_entry_count(); ++i) {
            const std::string_view n = zip_->get_file_entry_name(i);
            // The key is lower case for lookup, the value the spelling in the archive, which
            // read_file_entry needs.
            names_.insert(fromUtf8View(n).toLower(), std::string(n));
        }
    } catch (const std::exception&) {
        throw Unreadable(QStringLiteral("文件不是 .xlsx 工作簿或已损坏"));
    }
}

// Defined here because the header only forward-declares the orcus types, and unique_ptr needs them
// complete to delete them.
Package::~Package() = default;

std::optional<QByteArray> Package::part(const QString& name) const {
    const auto it = names_.constFind(name.toLower());
    if (it == names_.constEnd())
        return std::nullopt;
    std::vector<unsigned char> buf;
    bool read = false;
    // A thrown error leaves read false, so it ends in the same Unreadable as a refused read.
    try {
        read = zip_->read_file_entry(*it, buf);
    } catch (const std::exception&) {
    }
    if (!read)
        throw Unreadable(QStringLiteral("工作簿的 %1 已损坏").arg(name));
    // The zip reader ends what it read with a NUL of its own; XML holds none.
    if (!buf.empty() && buf.back() == 0)
        buf.pop_back();
    return QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size()));
}

std::string_view valueOf(const Attributes& attrs, std::string_view name) {
    for (const Attribute& a : attrs)
        if (a.prefix.empty() && a.name == name)
            return a.value;
    return {};
}

std::string_view relationshipId(const Attributes& attrs) {
    // The prefix may have any spelling, since a file can bind the relationships namespace to
    // another one than r.
    for (const Attribute& a : attrs)
        if (!a.prefix.empty() && a.name == "id")
            return a.value;
    return {};
}

namespace {
// Turns the SAX parser's calls into XmlEvents, checking that each end closes the element
// open (the parser itself does not).
class SaxEvents {
public:
    explicit SaxEvents(XmlEvents& e) : events_(e) {}
    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    // The declaration's version and encoding also arrive through attribute(); left in attrs_, they
    // would be handed to the root element.
    void end_declaration(std::string_view) { attrs_.clear(); } // <?xml version=...?>
    void attribute(const orcus::sax::parser_attribute& a) {
        // The value is copied because the parser may pass it in a buffer it reuses.
        attrs_.push_back({a.ns, a.name, std::string(a.value)});
    }
    void start_element(const orcus::sax::parser_element& e) {
        open_.push_back(e.name);
        // Attributes arrive before their element's start, so they are gathered first and cleared
        // for the next element.
        events_.start(e.name, attrs_);
        attrs_.clear();
    }
    void end_element(const orcus::sax::parser_element& e) {
        // For <a><b></a> the end of a meets b on top of the stack and throws.
        if (open_.empty() || open_.back() != e.name)
            throw orcus::sax::malformed_xml_error("mismatched end", e.begin_pos);
        open_.pop_back();
        events_.end(e.name);
    }
    void characters(std::string_view s, bool) { events_.text(s); }
    bool closed() const { return open_.empty(); }

private:
    XmlEvents& events_;
    Attributes attrs_;
    std::vector<std::string_view> open_;
};
} // namespace

void parse(const QByteArray& xml, const QString& partName, XmlEvents& events) {
    SaxEvents sax(events);
    bool whole = false;
    try {
        orcus::sax_parser<SaxEvents> parser(xml.constData(), size_t(xml.size()), sax);
        parser.parse();
        // A text that stops with elements still open counts as damaged even if the parser raised
        // no error.
        whole = sax.closed();
    } catch (const Unreadable&) {
        // Unreadable is itself a std::exception; without this the handler below would swallow the
        // receiver's own, more exact message.
        throw;
    } catch (const std::exception&) {
    }
    if (!whole)
        throw Unreadable(QStringLiteral("工作簿的 %1 已损坏").arg(partName));
}

namespace {
// A part's name from a target relative to the part that names it ("/xl/..." from the root).
QString resolved(const QString& from, const QString& target) {
    // From "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" gives "docProps/app.xml", and "/xl/styles.xml" gives "xl/styles.xml".
    QStringList path = target.startsWith('/') ? QStringList() : from.split('/', Qt::SkipEmptyParts);
    if (!path.isEmpty())
        path.removeLast(); // the naming part's own file name
    for (const QString& step : target.split('/', Qt::SkipEmptyParts)) {
        if (step == QLatin1String("..")) {
            if (!path.isEmpty())
                path.removeLast();
        } else if (step != QLatin1String(".")) {
            path << step;
        }
    }
    return path.join('/');
}

class RelationshipsXml : public XmlEvents {
public:
    explicit RelationshipsXml(const QString& from) : from_(from) {}
    QHash<QString, Relationship> rels;
    void start(std::string_view name, const Attributes& a) override {
        // External targets lie outside the package and name no part, so they are left out.
        if (name == "Relationship" && valueOf(a, "TargetMode") != "External")
            rels.insert(fromUtf8View(valueOf(a, "Id")),
                        {fromUtf8View(valueOf(a, "Type")),
                         resolved(from_, fromUtf8View(valueOf(a, "Target")))});
    }
    void end(std::string_view) override {}
    void text(std::string_view) override {}

private:
    QString from_;
};
} // namespace

QHash<QString, Relationship> relationshipsOf(const Package& p, const QString& partName) {
    // xl/workbook.xml's are in xl/_rels/workbook.xml.rels, the package's in _rels/.rels.
    const qsizetype slash = partName.lastIndexOf('/');
    // For an empty name slash is -1, so both pieces are empty and the result is "_rels/.rels".
    const QString relsName = partName.left(slash + 1) + QStringLiteral("_rels/") +
                             partName.mid(slash + 1) + QStringLiteral(".rels");
    RelationshipsXml x(partName);
    // A part without a relationships file simply has none: the result is empty, not an error.
    if (const auto bytes = p.part(relsName))
        parse(*bytes, relsName, x);
    return x.rels;
}

QString targetOfType(const QHash<QString, Relationship>& rels, const QString& kind) {
    // The slash in front of kind keeps "styles" from matching a type that ends in "tableStyles".
    for (const Relationship& r : rels)
        if (r.type.endsWith('/' + kind))
            return r.target;
    return {};
}

} // namespace xlsx::parts
