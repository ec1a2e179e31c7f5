// The file-transfer wire format: the 116-byte message, DOS date-times and the bare-name check.
#include "frontdesk/exchange/transfer_wire.h"

#include <QtEndian>

#include "common/base/gbk.h"

namespace frontdesk::exchange {

QString TransferMsg::nameText() const {
    return text::fromGbk(name);
}

// The cut counts bytes, not characters: of 60 two-byte characters, 120 bytes, the first 50 remain.
void TransferMsg::setName(const QString& t) {
    name = text::toGbk(t).left(kNameBytes);
}

QByteArray encodeMsg(const TransferMsg& m) {
    // Starting from zeros leaves bytes 1 to 3 and everything after the name at 0. A full name
    // fills bytes 13 to 112.
    QByteArray b(kMsgSize, '\0');
    b[0] = char(m.flag);
    qToLittleEndian<qint32>(m.size, b.data() + 4);
    qToLittleEndian<qint32>(m.time, b.data() + 8);
    // Cut again because name can be set without setName(); a longer one would run past the buffer
    // and not fit the length check in decodeMsg.
    const QByteArray n = m.name.left(kNameBytes);
    b[12] = char(n.size());
    std::copy(n.begin(), n.end(), b.begin() + 13);
    return b;
}

std::optional<TransferMsg> decodeMsg(const QByteArray& b) {
    if (b.size() != kMsgSize)
        return std::nullopt;
    // Read as unsigned: a length byte of 200 in a signed char would be -56 and pass the check
    // below.
    const int len = quint8(b[12]);
    if (len > kNameBytes)
        return std::nullopt;
    TransferMsg m;
    m.flag = quint8(b[0]);
    m.size = qFromLittleEndian<qint32>(b.constData() + 4);
    m.time = qFromLittleEndian<qint32>(b.constData() + 8);
    m.name = b.mid(13, len);
    return m;
}

// 2024-03-15 10:30:45 packs to date 0x586F and time 0x53D6, and comes back as 10:30:44. From 2044
// on the top bit is set and the result is negative.
qint32 toDosDateTime(const QDateTime& local) {
    const QDate d = local.date();
    const QTime t = local.time();
    const int year = std::clamp(d.year(), 1980, 2107);
    const quint32 date = quint32((year - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return qint32(date << 16 | time);
}

QDateTime fromDosDateTime(qint32 packed) {
    // Unsigned, so that the shift below brings in zeros for those negative values too. A month or
    // day of 0, as in a packed 0, gives an invalid date-time.
    const quint32 p = quint32(packed);
    const quint32 date = p >> 16, time = p & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 0xF), int(date & 0x1F));
    const QTime t(int(time >> 11), int(time >> 5 & 0x3F), int(time & 0x1F) * 2);
    return QDateTime(d, t);
}

bool isBareName(const QString& name) {
    if (name.isEmpty() || name.startsWith('.'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    // Measured in GBK bytes: 127 two-byte characters (254 bytes) pass, 128 do not.
    return text::toGbk(name).size() <= kNameLineBytes;
}

// An empty result means refusal, so callers must test for it before opening the path.
QString pathInFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || !isBareName(name))
        return {};
    return folder.endsWith('/') ? QString(folder + name) : QString(folder + '/' + name);
}

} // namespace frontdesk::exchange
