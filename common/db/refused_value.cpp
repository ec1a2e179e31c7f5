// A value the database refused, by the field it was meant for, said in the user's words with the
// field named as the windows label it.
#include "common/db/refused_value.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace db {

namespace {

QMutex g_labelsLock;
QHash<QString, QString> g_labels;

QRegularExpression pattern(const char* re) {
    return QRegularExpression(QString::fromLatin1(re),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// The table a write names: INSERT INTO t, UPDATE t, DELETE FROM t (quoted or not).
QString writtenTable(const QString& sql) {
    static const QRegularExpression re =
        pattern(R"re(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?([^\s"(,]+)"?)re");
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The first match of re in text, its groups from 1; empty when none.
QStringList groups(const QRegularExpression& re, const QString& text) {
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    QStringList out;
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        out << m.captured(i);
    return out;
}

// SQLite's "UNIQUE constraint failed: t.a, t.b" / "NOT NULL constraint failed: t.a": the table
// and the first column.
void sqliteColumn(const QString& text, RefusedValue& r) {
    static const QRegularExpression re =
        pattern(R"re(constraint failed:\s*([^\s.,]+)\.([^\s,]+))re");
    const QStringList g = groups(re, text);
    if (g.size() == 2) {
        r.table = g[0];
        r.column = g[1];
    }
}

RefusedValue sqliteRefusal(const QSqlError& e) {
    RefusedValue r;
    bool ok = false;
    const int code = e.nativeErrorCode().trimmed().toInt(&ok);
    if (!ok)
        return r;
    const QString text = e.databaseText();
    switch (code) {
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2067: // SQLITE_CONSTRAINT_UNIQUE
        r.reason = RefusedValue::Reason::Duplicate;
        sqliteColumn(text, r);
        break;
    case 1299: // SQLITE_CONSTRAINT_NOTNULL
        r.reason = RefusedValue::Reason::Missing;
        sqliteColumn(text, r);
        break;
    case 18: // SQLITE_TOOBIG
        r.reason = RefusedValue::Reason::TooLong;
        break;
    case 20: // SQLITE_MISMATCH
        r.reason = RefusedValue::Reason::Invalid;
        break;
    default:
        // Any other constraint (a check, a reference, a trigger's refusal).
        if ((code & 0xff) == 19)
            r.reason = RefusedValue::Reason::Rule;
        break;
    }
    return r;
}

RefusedValue serverRefusal(const QSqlError& e) {
    RefusedValue r;
    const QString code = e.nativeErrorCode().trimmed();
    const QString text = e.databaseText();
    if (code == QLatin1String("23505")) {
        r.reason = RefusedValue::Reason::Duplicate;
        // DETAIL:  Key (a, b)=(x, y) already exists. (The value is left out: SQLite does not
        // give it, and the user has it in front of him.)
        static const QRegularExpression key = pattern(R"re(Key \((.*?)\)=\()re");
        const QStringList g = groups(key, text);
        if (!g.isEmpty()) {
            const QStringList cols = g[0].split(QLatin1Char(','), Qt::SkipEmptyParts);
            // The last column of a key of several is the one a window types (a document's
            // number beside its kind).
            r.column = cols.isEmpty() ? QString() : cols.last().trimmed().remove(QLatin1Char('"'));
        }
    } else if (code == QLatin1String("23502")) {
        r.reason = RefusedValue::Reason::Missing;
        static const QRegularExpression col =
            pattern(R"re(null value in column "([^"]+)"(?: of relation "([^"]+)")?)re");
        const QStringList g = groups(col, text);
        if (!g.isEmpty()) {
            r.column = g[0];
            if (g.size() > 1)
                r.table = g[1];
        }
    } else if (code == QLatin1String("22001")) {
        r.reason = RefusedValue::Reason::TooLong;
        static const QRegularExpression width = pattern(R"re(character(?: varying)?\((\d+)\))re");
        const QStringList g = groups(width, text);
        if (!g.isEmpty())
            r.characters = g[0].toInt();
    } else if (code == QLatin1String("22003")) {
        r.reason = RefusedValue::Reason::OutOfRange;
    } else if (code == QLatin1String("22P02") || code == QLatin1String("22007") ||
               code == QLatin1String("22008") || code == QLatin1String("22018")) {
        r.reason = RefusedValue::Reason::Invalid;
        // invalid input syntax for type numeric: "abc"
        static const QRegularExpression value =
            pattern(R"re(for type [^:]+:\s*"(.*?)"\s*(?:\n|$))re");
        const QStringList g = groups(value, text);
        if (!g.isEmpty())
            r.value = g[0];
    } else if (code.startsWith(QLatin1String("23"))) {
        r.reason = RefusedValue::Reason::Rule;
    }
    return r;
}

} // namespace

void setFieldLabels(QHash<QString, QString> labels) {
    QMutexLocker lock(&g_labelsLock);
    g_labels = std::move(labels);
}

QString fieldLabel(const QString& table, const QString& column) {
    if (column.isEmpty())
        return {};
    const QString t = table.toLower(), c = column.toLower();
    QMutexLocker lock(&g_labelsLock);
    const auto full = g_labels.constFind(t + QLatin1Char('.') + c);
    if (full != g_labels.constEnd())
        return *full;
    const auto plain = g_labels.constFind(c);
    if (plain != g_labels.constEnd())
        return *plain;
    // A column named in Chinese (the expenses' "备注") is named as its window labels it.
    for (const QChar ch : column)
        if (ch.unicode() > 0x7f)
            return column;
    return {};
}

RefusedValue refusalOf(Engine engine, const QSqlError& error, const QString& sql) {
    RefusedValue r = engine == Engine::SQLite ? sqliteRefusal(error) : serverRefusal(error);
    if (r.reason != RefusedValue::Reason::None && r.table.isEmpty())
        r.table = writtenTable(sql);
    return r;
}

QString refusalText(const RefusedValue& r) {
    const QString label = fieldLabel(r.table, r.column);
    const QString value = QStringLiteral("“%1”").arg(r.value);
    switch (r.reason) {
    case RefusedValue::Reason::TooLong: {
        const QString width = QStringLiteral("最多 %1 个字节（一个汉字算 2 个）").arg(r.width);
        const QString has =
            r.length > 0 ? QStringLiteral("，%1有 %2 个字节").arg(value).arg(r.length) : QString();
        if (!label.isEmpty())
            return r.width > 0 ? QString(label + width + has)
                               : QString(label + QStringLiteral("太长"));
        if (!r.value.isEmpty())
            return value + QStringLiteral("太长：这一项") + width;
        if (r.characters > 0)
            return QStringLiteral("输入的内容太长：有一项最多 %1 个字").arg(r.characters);
        return r.width > 0 ? QString(QStringLiteral("输入的内容太长：有一项") + width)
                           : QStringLiteral("输入的内容太长");
    }
    case RefusedValue::Reason::Duplicate:
        if (!label.isEmpty())
            return label + QStringLiteral("已经有了，不能重复");
        return QStringLiteral("这条记录已经有了，不能重复保存");
    case RefusedValue::Reason::Missing:
        return label.isEmpty() ? QStringLiteral("有一项必须填写的内容是空的")
                               : QString(label + QStringLiteral("不能为空"));
    case RefusedValue::Reason::Invalid:
        return r.value.isEmpty() ? QStringLiteral("输入的内容不是有效的数值或日期")
                                 : QString(value + QStringLiteral("不是有效的数值或日期"));
    case RefusedValue::Reason::OutOfRange:
        return label.isEmpty() ? QStringLiteral("输入的数值超出了允许的范围")
                               : QString(label + QStringLiteral("超出了允许的范围"));
    case RefusedValue::Reason::Rule:
        return QStringLiteral("输入的内容不符合数据库的规定");
    case RefusedValue::Reason::None:
        break;
    }
    return {};
}

} // namespace db
