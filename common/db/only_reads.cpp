// Whether a statement only reads, from the words of its text outside quotes and comments.
#include "common/db/only_reads.h"

#include <QLatin1String>

#include <array>

namespace db {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool oneOf(QStringView word, const auto& list) {
    for (const QLatin1String w : list)
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Words that make a statement write, wherever they stand in it.
constexpr std::array kWriting = {
    QLatin1String("INSERT"),  QLatin1String("UPDATE"),  QLatin1String("DELETE"),
    QLatin1String("MERGE"),   QLatin1String("INTO"),    QLatin1String("CREATE"),
    QLatin1String("DROP"),    QLatin1String("ALTER"),   QLatin1String("TRUNCATE"),
    QLatin1String("COPY"),    QLatin1String("CALL"),    QLatin1String("LOCK"),
    QLatin1String("NOTIFY"),  QLatin1String("LISTEN"),  QLatin1String("UNLISTEN"),
    QLatin1String("GRANT"),   QLatin1String("REVOKE"),  QLatin1String("VACUUM"),
    QLatin1String("REINDEX"), QLatin1String("REFRESH"), QLatin1String("ATTACH"),
    QLatin1String("DETACH")};

// Functions that change something, or read what only the session that ran them holds.
constexpr std::array kSessionFunctions = {QLatin1String("set_config"),
                                          QLatin1String("nextval"),
                                          QLatin1String("setval"),
                                          QLatin1String("currval"),
                                          QLatin1String("lastval"),
                                          QLatin1String("pg_terminate_backend"),
                                          QLatin1String("pg_cancel_backend"),
                                          QLatin1String("pg_reload_conf"),
                                          QLatin1String("pg_notify"),
                                          QLatin1String("pg_export_snapshot"),
                                          QLatin1String("txid_current"),
                                          QLatin1String("pg_current_xact_id"),
                                          QLatin1String("last_insert_rowid"),
                                          QLatin1String("changes"),
                                          QLatin1String("total_changes"),
                                          QLatin1String("load_extension")};

// Families of such functions, by the start of their names.
constexpr std::array kSessionFunctionFamilies = {
    QLatin1String("pg_advisory"), QLatin1String("pg_try_advisory"), QLatin1String("lo_")};

bool isSessionFunction(QStringView name) {
    if (oneOf(name, kSessionFunctions))
        return true;
    for (const QLatin1String f : kSessionFunctionFamilies)
        if (name.startsWith(f, Qt::CaseInsensitive))
            return true;
    return false;
}

// Skips a quoted text or name, or a comment, that starts at i; returns where it ends, or i when
// none starts there.
qsizetype skipQuotedOrComment(QStringView s, qsizetype i) {
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'"') {
        for (qsizetype j = i + 1; j < s.size(); ++j) {
            if (s.at(j) != c)
                continue;
            if (j + 1 < s.size() && s.at(j + 1) == c) { // a doubled quote stands for itself
                ++j;
                continue;
            }
            return j + 1;
        }
        return s.size();
    }
    if (c == u'-' && i + 1 < s.size() && s.at(i + 1) == u'-') {
        const qsizetype end = s.indexOf(u'\n', i);
        return end < 0 ? s.size() : end + 1;
    }
    if (c == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*') {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

} // namespace

bool onlyReads(QStringView sql) {
    bool first = true;
    for (qsizetype i = 0; i < sql.size();) {
        if (const qsizetype past = skipQuotedOrComment(sql, i); past != i) {
            i = past;
            continue;
        }
        if (!isWordChar(sql.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < sql.size() && isWordChar(sql.at(end)))
            ++end;
        const QStringView word = sql.sliced(i, end - i);
        if (first) {
            if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 &&
                word.compare(QLatin1String("WITH"), Qt::CaseInsensitive) != 0)
                return false;
            first = false;
        } else if (oneOf(word, kWriting)) {
            return false;
        }
        qsizetype next = end;
        while (next < sql.size() && sql.at(next).isSpace())
            ++next;
        if (next < sql.size() && sql.at(next) == u'(' && isSessionFunction(word))
            return false;
        i = end;
    }
    return !first;
}

} // namespace db
