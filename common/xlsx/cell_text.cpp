// The text of a stored cell value: numbers as written, dates as the export writes them.
#include "common/xlsx/cell_text.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace xlsx::cells {
namespace {

// A decimal number exactly as written: value = (negative ? -1 : 1) × digits × 10^exp, digits
// without leading or trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    long exp = 0;
};

// Spreadsheets keep fifteen significant digits of a number.
constexpr size_t kSpreadsheetDigits = 15;
// Beyond this a written exponent is no value a salon's sheet holds: the text stays as it is.
constexpr long kLargestExponent = 400;

std::optional<Decimal> parseDecimal(std::string_view s, bool* plainInteger) {
    Decimal d;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        d.negative = s[i++] == '-';
    bool anyDigit = false, point = false;
    long fractionDigits = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!(d.digits.empty() && c == '0'))
                d.digits += c;
            if (point)
                ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long exp = 0;
    const bool exponent = i < s.size() && (s[i] == 'e' || s[i] == 'E');
    if (exponent) {
        ++i;
        bool negativeExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExp = s[i++] == '-';
        const size_t start = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            exp = exp * 10 + (s[i] - '0');
            if (exp > kLargestExponent)
                return std::nullopt;
        }
        if (i == start)
            return std::nullopt;
        if (negativeExp)
            exp = -exp;
    }
    if (i != s.size())
        return std::nullopt;
    d.exp = exp - fractionDigits;
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exp;
    }
    if (d.digits.empty())
        d = Decimal{};
    if (plainInteger)
        *plainInteger = !point && !exponent;
    return d;
}

std::string plain(const Decimal& d) {
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    const long n = long(d.digits.size());
    if (d.exp >= 0)
        return out + d.digits + std::string(size_t(d.exp), '0');
    const long point = n + d.exp; // digits before the point
    if (point > 0)
        return out + d.digits.substr(0, size_t(point)) + '.' + d.digits.substr(size_t(point));
    return out + "0." + std::string(size_t(-point), '0') + d.digits;
}

// d rounded half up to `keep` significant digits.
Decimal rounded(Decimal d, size_t keep) {
    if (d.digits.size() <= keep)
        return d;
    const bool up = d.digits[keep] >= '5';
    d.exp += long(d.digits.size() - keep);
    d.digits.resize(keep);
    for (size_t i = keep; up && i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            break;
        }
        d.digits[i] = '0';
        if (i == 0)
            d.digits.insert(d.digits.begin(), '1');
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exp;
    }
    return d;
}

std::optional<double> toDouble(std::string_view s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// What a format code shows, from its first section with the quoted and escaped text, fill and
// padding characters, colours and locales taken out.
Shown shownByCode(QString code) {
    static const QRegularExpression quoted(QStringLiteral(R"("[^"]*"|\\.|_.|\*.)"));
    static const QRegularExpression bracket(QStringLiteral(R"(\[([^\]]*)\])"));
    static const QRegularExpression ampm(QStringLiteral("am/pm|a/p|上午/下午"),
                                         QRegularExpression::CaseInsensitiveOption);
    code.remove(quoted);
    if (const int semicolon = code.indexOf(';'); semicolon >= 0)
        code.truncate(semicolon);
    bool elapsed = false; // [h]:mm, [mm]:ss
    QString kept;
    qsizetype at = 0;
    for (auto it = bracket.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        kept += code.mid(at, m.capturedStart() - at);
        const QString inside = m.captured(1).toLower();
        if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
            QStringLiteral("hms").contains(inside[0]))
            elapsed = true;
        at = m.capturedEnd();
    }
    kept += code.mid(at);
    kept = kept.toLower().remove(ampm);
    const bool time = elapsed || kept.contains('h') || kept.contains('s');
    const bool date = kept.contains('y') || kept.contains('d') || (kept.contains('m') && !time);
    if (date && time)
        return Shown::DateTime;
    if (date)
        return Shown::Date;
    return time ? Shown::Time : Shown::Number;
}

// Day and time apart, so no time zone of the machine moves either.
QString shownText(const QDate& day, const QTime& time, Shown shown) {
    switch (shown) {
    case Shown::Date:
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    case Shown::DateTime:
        return day.toString(QStringLiteral("yyyy-MM-dd ")) +
               time.toString(QStringLiteral("HH:mm:ss"));
    case Shown::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    case Shown::Number:
        break;
    }
    return {};
}

} // namespace

Shown builtInShown(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
        id == 57 || id == 58)
        return Shown::Date;
    if (id == 22)
        return Shown::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 ||
        id == 56)
        return Shown::Time;
    return Shown::Number;
}

Shown codeShown(const QString& formatCode) {
    return shownByCode(formatCode);
}

QString numberText(std::string_view stored) {
    bool plainInteger = false;
    const auto d = parseDecimal(stored, &plainInteger);
    if (!d)
        return QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    if (d->digits.size() <= kSpreadsheetDigits || plainInteger)
        return QString::fromStdString(plain(*d));
    // More digits than a spreadsheet keeps: the writer may have spelt out the binary form of
    // a shorter value, which then reads as that value.
    const Decimal shorter = rounded(*d, kSpreadsheetDigits);
    const auto value = toDouble(plain(*d)), shortValue = toDouble(plain(shorter));
    if (value && shortValue && *value == *shortValue)
        return QString::fromStdString(plain(shorter));
    return QString::fromStdString(plain(*d));
}

QString serialText(std::string_view stored, bool date1904, Shown shown) {
    const auto serial = toDouble(stored);
    if (!serial || !std::isfinite(*serial) || *serial < 0 || *serial > 2958466) // 9999-12-31
        return {};
    const qint64 seconds = std::llround(*serial * 86400.0);
    const qint64 days = seconds / 86400;
    // The 1900 system counts a 29 February 1900 that never was: day 60. Before it, day 1 is
    // 1900-01-01; from day 61 on, days count from 1899-12-30.
    QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (!date1904 && days < 61 && shown != Shown::Time)
        epoch = QDate(1899, 12, 31);
    return shownText(epoch.addDays(days), QTime(0, 0).addSecs(int(seconds % 86400)), shown);
}

QString isoDateText(const QString& stored) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4}-\d{2}-\d{2})(?:T(\d{2}:\d{2})(?::(\d{2}))?(?:\.\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));
    const auto m = iso.match(stored.trimmed());
    if (!m.hasMatch())
        return stored;
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return stored;
    const QTime time = m.captured(2).isEmpty()
                           ? QTime(0, 0)
                           : QTime::fromString(m.captured(2) + ':' +
                                                   (m.captured(3).isEmpty() ? QStringLiteral("00")
                                                                            : m.captured(3)),
                                               QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return stored;
    return shownText(day, time, time == QTime(0, 0) ? Shown::Date : Shown::DateTime);
}

} // namespace xlsx::cells
