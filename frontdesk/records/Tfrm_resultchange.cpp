// Window "疗程效果变化信息": the counted visits of one skin-care record with their photos.
#include "frontdesk/records/Tfrm_resultchange.h"

namespace {
// Sets up the visit viewer for skin-care records. The caption and column pairs are built once, on
// the first call, and the same list serves later windows; the base class gets it together with the
// list set whose current record is viewed.
const QList<records::Slot>& visitColumns() {
    static const QList<records::Slot> c = {
        {"流水号", "lsid"},           {"档案编号", "cardid"},    {"次    数", "lctime"},
        {"执行日期", "rq"},           {"美容师编号", "mrsno"},   {"美容师姓名", "mrsname"},
        {"效果变化", "resultchange"}, {"照片位置", "photoplace"}};
    return c;
}
} // namespace

Tfrm_resultchange::Tfrm_resultchange(frontdesk::Session& session, db::DataSet* listSet,
                                     QWidget* parent)
    : VisitViewer(session, listSet, visitColumns(), QStringLiteral("服务名称："), parent) {
    setObjectName("frm_resultchange");
    setWindowTitle(QStringLiteral("疗程效果变化信息"));
}
