// The system's strings travel as GBK in INI files, on the wire and in column widths.
#pragma once
#include <QByteArray>
#include <QString>

// The system's strings travel as GBK in INI files, on the wire and in column
// widths; inside the program every string is a QString.
namespace text {

QByteArray toGbk(const QString& s);
QString fromGbk(const QByteArray& bytes);
// Length in GBK bytes: a Chinese character counts two. Characters GBK cannot
// hold count as two as well (the width they would need in GB18030's BMP part).
int gbkLength(const QString& s);
// The longest prefix of s that fits into maxBytes GBK bytes.
QString gbkLeft(const QString& s, int maxBytes);

} // namespace text
