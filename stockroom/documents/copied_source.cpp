// The check that a document copied from another still names the document its lines came from.
#include "stockroom/documents/copied_source.h"

namespace stockroom {

// Compares the two numbers after trimming and, where they differ, words the refusal by which of
// them is filled in. Two empty numbers agree. With "A1" copied and "A2" named, it offers both ways
// on: copy the lines of A2, or put A1 back.
QString copiedSourceProblem(const CopiedSourceNames& n, const QString& copied,
                            const QString& named) {
    const QString from = copied.trimmed(), now = named.trimmed();
    if (from == now)
        return {};
    // The multi-argument arg() fills the markers in one pass, so a "%1" inside a number stays
    // text.
    const QString take = QStringLiteral("请按“%1”取%2【%3】的明细").arg(n.copy, n.source, now);
    if (from.isEmpty())
        return QStringLiteral("%1中的明细不是%2【%3】的，不能保存！%4。")
            .arg(n.document, n.source, now, take);
    const QString back =
        QStringLiteral("把%1改回【%2】%3")
            .arg(n.field, from, n.chooseAgain ? QStringLiteral("再按“%1”").arg(n.copy) : QString());
    if (now.isEmpty())
        return QStringLiteral("%1中的明细是%2【%3】的，%4却是空的，不能保存！请%5。")
            .arg(n.document, n.source, from, n.field, back);
    return QStringLiteral("%1中的明细是%2【%3】的，%4却是【%5】，不能保存！%6，或%7。")
        .arg(n.document, n.source, from, n.field, now, take, back);
}

} // namespace stockroom
