// The system's strings travel as GBK in INI files, on the wire and in column widths.
#include "common/base/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace text {
namespace {

// Runs the whole input through iconv and goes on past bytes it cannot convert, so toGbk and
// fromGbk return text rather than an error. Only an encoding pair that iconv does not know gives
// an empty result.
QByteArray convert(const char* to, const char* from, const QByteArray& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Two GBK bytes become at most three in UTF-8 and a '?' stands for one byte, so four per input
    // byte leave room.
    std::vector<char> out(static_cast<size_t>(in.size()) * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // Replace what the target cannot hold and go on.
                *dst++ = '?';
                --dstLeft;
                ++src;
                --srcLeft;
                continue;
            }
            break;
        }
    }
    iconv_close(cd);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - dstLeft));
}

} // namespace

QByteArray toGbk(const QString& s) { return convert("GBK", "UTF-8", s.toUtf8()); }

QString fromGbk(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes));
}

// A surrogate pair counts two in all: its high half two, its low half nothing.
int gbkLength(const QString& s) {
    int n = 0;
    for (QChar c : s)
        n += c.unicode() < 0x80 ? 1 : (c.isLowSurrogate() ? 0 : 2);
    return n;
}

QString gbkLeft(const QString& s, int maxBytes) {
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        int w = s[i].unicode() < 0x80 ? 1 : (s[i].isLowSurrogate() ? 0 : 2);
        // With maxBytes 2, "a中" gives "a", as 1 + 2 is over. A low surrogate adds nothing, so a
        // pair is never cut in half.
        if (n + w > maxBytes)
            return s.left(i);
        n += w;
    }
    return s;
}

} // namespace text
