// The file-transfer wire format: the 116-byte message, DOS date-times and the bare-name check.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace frontdesk::exchange {

inline constexpr int kMsgSize = 116;
inline constexpr int kNameBytes = 100;
inline constexpr int kNameLineBytes = 255; // an upload's name line, without CR LF
inline constexpr quint16 kUploadPort = 8666;
// Sizes travel as signed 32-bit values: files of this size and above stay off the wire.
inline constexpr qint64 kMaxFileSize = qint64(1) << 31;

enum MsgFlag : quint8 { ListEntry = 1, Download = 2, Busy = 4 };

// transfermsg: flag, size (or resume offset), time (or data port), a length
// byte and up to 100 GBK bytes of the name. Little-endian.
struct TransferMsg {
    quint8 flag = 0;
    qint32 size = 0;
    qint32 time = 0;
    QByteArray name; // the GBK bytes as they travel (at most 100)

    QString nameText() const;
    void setName(const QString& text); // cut to its first 100 GBK bytes
};

QByteArray encodeMsg(const TransferMsg& m);
// Empty unless exactly 116 bytes with a length byte of at most 100.
std::optional<TransferMsg> decodeMsg(const QByteArray& bytes);

// Local time packed as an MS-DOS date (high 16 bits) and time (low 16 bits,
// seconds in steps of two). Years outside 1980..2107 are clamped.
qint32 toDosDateTime(const QDateTime& local);
QDateTime fromDosDateTime(qint32 packed);

// True for a bare file name: not empty, not "." or "..", no leading dot, no
// "/" or "\", no drive (":"), no NUL or other control character, and at most
// 255 GBK bytes. Received names that fail are refused, never rewritten.
bool isBareName(const QString& name);
// folder (ending in "/") joined with a bare name; empty when the name is not bare
// or the folder is empty.
QString pathInFolder(const QString& folder, const QString& name);

} // namespace frontdesk::exchange
