// Table and column names as they go into SQL text: plain names as they are, others quoted.
#include "common/db/identifiers.h"

#include <QRegularExpression>

#include "common/db/db.h"

namespace db {

bool isPlainName(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    return plain.match(name).hasMatch();
}

QString sqlName(const QString& name) {
    if (isPlainName(name))
        return name;
    // Letters of any script, digits and underscores; a letter or an
    // underscore first. A name that is already quoted is taken as it is.
    static const QRegularExpression word(R"(^[\p{L}_][\p{L}\p{N}_]*$)");
    QString bare = name;
    if (bare.size() > 2 && bare.startsWith('"') && bare.endsWith('"'))
        bare = bare.mid(1, bare.size() - 2);
    if (!word.match(bare).hasMatch())
        throw DbError(QStringLiteral("名称不合法：%1").arg(name));
    return '"' + bare + '"';
}

} // namespace db
