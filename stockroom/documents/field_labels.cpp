// The back store's names of the columns its windows fill, for a refusal to name the field.
#include "stockroom/documents/field_labels.h"

#include <QHash>
#include <QString>

#include "common/db/refused_value.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

void installFieldLabels() {
    // The goods' columns, in a document's lines and in the catalogue alike.
    QHash<QString, QString> labels{
        {"goods_id", QStringLiteral("货品编号")},
        {"goods_code", QStringLiteral("货品代号")},
        {"goods_name", QStringLiteral("货品名称")},
        {"goods_kind", QStringLiteral("货品类别")},
        {"goods_brand", QStringLiteral("货品品牌")},
        {"goods_unit", QStringLiteral("单位")},
        {"goods_stand", QStringLiteral("规格")},
        {"goods_num", QStringLiteral("数量")},
        {"goods_date", QStringLiteral("生产日期")},
        {"goods_yxdate", QStringLiteral("有效期至")},
        {"goods_place", QStringLiteral("产地")},
        {"warehouse", QStringLiteral("仓库")},
        {"kindname", QStringLiteral("类别名称")},
        {"brandname", QStringLiteral("品牌名称")},
        {"name", QStringLiteral("名称")},
    };
    for (const DocumentKind& k : documentKinds())
        for (const HeaderField& f : k.fields)
            if (!f.column.isEmpty())
                labels.insert(k.table + QLatin1Char('.') + f.column, headerFieldName(f));
    db::setFieldLabels(std::move(labels));
}

} // namespace stockroom
