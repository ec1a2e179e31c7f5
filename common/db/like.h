// Text typed by a user, made safe for a LIKE pattern on both engines.
#pragma once
#include <QString>

namespace db {

// Appended after a pattern parameter: backslash escapes in the pattern.
inline constexpr const char* kLikeEscape = " ESCAPE '\\'";

// The text with \, % and _ escaped, so each stands for itself.
inline QString likeEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

// Patterns for "contains" and "begins with" the typed text. The SQL reads
// `column LIKE :p ESCAPE '\'` (kLikeEscape).
inline QString likeContains(const QString& text) {
    return u'%' + likeEscaped(text) + u'%';
}
inline QString likePrefix(const QString& text) {
    return likeEscaped(text) + u'%';
}

} // namespace db
