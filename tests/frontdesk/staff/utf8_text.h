// The staff tests write their Chinese texts as UTF-8 literals.
#pragma once

#include <QString>

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}
