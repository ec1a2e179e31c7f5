// The check that a document copied from another still names, in its number field, the document
// its lines were copied from.
#pragma once
#include <QString>

namespace stockroom {

// How a window names a document it copies from another: the document
// ("入库单", "退货单"), the kind it copies from ("采购单", "批发单"), the
// field that names the one copied ("采购单号") and the command that copies a
// document's lines ("...", "选择采购单"). `chooseAgain`: the window closes
// the lines once the field changes, so that a number typed back is chosen
// again before the lines show.
struct CopiedSourceNames {
    QString document;
    QString source;
    QString field;
    QString copy;
    bool chooseAgain = false;
};

// Empty when `named` (what the number field holds, trimmed) names `copied`,
// the document whose lines the copy holds; else the word that refuses the
// save, naming both and the two ways on: the lines of the one named taken
// by the copy command, or the field made to name the one copied again.
// `copied` empty: the lines came from none the window knows of.
QString copiedSourceProblem(const CopiedSourceNames& names, const QString& copied,
                            const QString& named);

} // namespace stockroom
