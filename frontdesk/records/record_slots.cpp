// The slot maps of the treatment records: which tbl_clearskin column each
// caption of the edit window, the slimming windows and the lists stands for.
#include "frontdesk/records/record_slots.h"

namespace records {

// Returns a reference to a list built once and kept until the program ends, so callers may hold on
// to it. The same column means something else for each kind: reason is the cause for skin, the
// state at the first visit for photon and the hardness of the skin for hair. A stored value can
// therefore be read only together with its record's kind.
const QList<Slot>& editSlots(const QString& kind) {
    // Some captions carry padding blanks that listColumns() leaves out, as in "原    因" against
    // "原因". Match the two lists by column, not by caption.
    static const QList<Slot> skin = {{"肌肤种类", "skinkind"}, {"检测部位", "checkplace"},
                                     {"综合诊断", "comdiag"},  {"原    因", "reason"},
                                     {"生活习惯", "ccc"},      {"处理方法", "withway"},
                                     {"症    状", "symptom"},  {"服用药物", "fff"},
                                     {"注意事项", "showitem"}, {"推荐产品", "tjgoods"}};
    // Uses the same columns as skin but for one: the state of the hair goes to aaa, where skin and
    // photon fill fff.
    static const QList<Slot> hair = {{"皮肤种类", "skinkind"}, {"洗发场所", "checkplace"},
                                     {"皮肤粗细", "comdiag"},  {"烫发抗性", "showitem"},
                                     {"生活习惯", "ccc"},      {"染发抗性", "withway"},
                                     {"皮肤弹性", "symptom"},  {"头发状况", "aaa"},
                                     {"皮肤硬度", "reason"},   {"发     质", "tjgoods"}};
    // The columns and their order are those of skin; only the captions of comdiag, reason, withway
    // and showitem differ.
    static const QList<Slot> photon = {{"肌肤种类", "skinkind"}, {"检测部位", "checkplace"},
                                       {"诊    断", "comdiag"},  {"初诊情况", "reason"},
                                       {"生活习惯", "ccc"},      {"治疗方法", "withway"},
                                       {"症    状", "symptom"},  {"服用药物", "fff"},
                                       {"备    注", "showitem"}, {"推荐产品", "tjgoods"}};
    // Returned for slimming and for an unknown kind, so callers must cope with an empty list. The
    // slimming fields stand in slimInputs().
    static const QList<Slot> none;
    if (kind == kSkin)
        return skin;
    if (kind == kHair)
        return hair;
    if (kind == kPhoton)
        return photon;
    return none;
}

// Each entry gives a field name, its caption, its column and a flag. Captions are not unique:
// "时间段" appears for sjdw, stored in fff, and again for sjdq, stored in hhh. Look an input up by
// name or column. No column may appear twice, or two inputs would write over each other.
const QList<SlimInput>& slimInputs() {
    // The flag is true for the ten general answers at the top and false from the height on.
    // Several sizes sit in columns named for other things, such as the height in skinkind and the
    // waist in tjgoods. The letter columns follow no pattern either: the right arm is uuu but the
    // left is jjj, so take a column from this table instead of working it out.
    static const QList<SlimInput> s = {{"jkzk", "健康状况", "aaa", true},
                                       {"fflx", "方法类型", "bbb", true},
                                       {"znsl", "子女数量", "ccc", true},
                                       {"tyah", "体育爱好", "ddd", true},
                                       {"wtbw", "问题部位", "eee", true},
                                       {"sjdw", "时间段", "fff", true},
                                       {"qtff", "是否使用其他方法", "ggg", true},
                                       {"sjdq", "时间段", "hhh", true},
                                       {"lxtz", "理想体重", "iii", true},
                                       {"gkzybw", "顾客对自己身材最在意的部位", "mmm", true},
                                       {"skinkind", "身高", "skinkind", false},
                                       {"llitem", "体重", "llitem", false},
                                       {"xxw", "下胸围", "ooo", false},
                                       {"sxw", "上胸围", "nnn", false},
                                       {"xcd", "胸部下垂度", "ppp", false},
                                       {"comdiag", "乳间距", "comdiag", false},
                                       {"tjgoods", "腰围", "tjgoods", false},
                                       {"checkplace", "腹围", "checkplace", false},
                                       {"dtwr", "大腿围R", "qqq", false},
                                       {"dtwl", "大腿围L", "rrr", false},
                                       {"xtwr", "小腿围R", "sss", false},
                                       {"xtwl", "小腿围L", "ttt", false},
                                       {"symptom", "臀围", "symptom", false},
                                       {"showitem", "臀高", "showitem", false},
                                       {"withway", "背宽", "withway", false},
                                       {"usestep", "内衣选择", "usestep", false},
                                       {"bwr", "臂围R", "uuu", false},
                                       {"bwl", "臂围L", "jjj", false},
                                       {"reason", "备注", "reason", false}};
    return s;
}

// These values have columns of their own, none of them shared with slimInputs(), so entering the
// results leaves the first measurements as they were: the height before stays in skinkind while
// the one after goes to jfhsg. listColumns() doesn't carry them for the slimming list.
const QList<Slot>& afterSlimValues() {
    static const QList<Slot> v = {{"减肥后身高", "jfhsg"},    {"减肥后体重", "jfhtz"},
                                  {"减肥后胸围", "jfhxw"},    {"减肥后腰围", "jfhyw"},
                                  {"减肥后臀围", "jfhtw"},    {"减肥后脂肪率", "jfhzfl"},
                                  {"减肥后脂肪量", "jfhzfs"}, {"减肥后血压", "jfhxy"}};
    return v;
}

// Column order and headings of a list. An empty result is a valid answer and stands for no
// selection of columns, not for a list without any.
const QList<Slot>& listColumns(const QString& kind) {
    // Holds all ten columns of editSlots() for skin and adds the course and further answers, such
    // as aaa, bbb and ddd, which have no slot there.
    static const QList<Slot> skin = {{"档案编号", "lsid"},       {"初诊日期", "drawdate"},
                                     {"会员编号", "memno"},      {"会员姓名", "memname"},
                                     {"会员代号", "memcode"},    {"项目类别", "prokind"},
                                     {"服务名称", "servername"}, {"包含次数", "servertime"},
                                     {"执行次数", "exectime"},   {"服务编号", "serverid"},
                                     {"服务代号", "servercode"}, {"是否有效", "ynvolid"},
                                     {"肌肤种类", "skinkind"},   {"理疗项目", "llitem"},
                                     {"综合诊断", "comdiag"},    {"推荐产品", "tjgoods"},
                                     {"检测部位", "checkplace"}, {"症状", "symptom"},
                                     {"原因", "reason"},         {"注意事项", "showitem"},
                                     {"处理方法", "withway"},    {"保养品使用步骤", "usestep"},
                                     {"他院治疗情况", "aaa"},    {"肌肤日常特征", "bbb"},
                                     {"日常生活习惯", "ccc"},    {"身体健康状况", "ddd"},
                                     {"光临本院原因", "eee"},    {"服用其它药物", "fff"},
                                     {"衣物过敏情况", "ggg"},    {"家庭遗传因素", "hhh"}};
    // llitem and usestep change their meaning with the kind too: here they are the amount of hair
    // and the suggested hair product, for skin the therapy item and the steps of use, for slimming
    // the weight and the choice of underwear.
    static const QList<Slot> hair = {
        {"档案编号", "lsid"},       {"初诊日期", "drawdate"},   {"会员编号", "memno"},
        {"会员姓名", "memname"},    {"会员代号", "memcode"},    {"服务编号", "serverid"},
        {"服务名称", "servername"}, {"服务代号", "servercode"}, {"是否有效", "ynvolid"},
        {"皮肤种类", "skinkind"},   {"发量", "llitem"},         {"皮肤粗细", "comdiag"},
        {"发质", "tjgoods"},        {"洗发场所", "checkplace"}, {"皮肤弹性", "symptom"},
        {"皮肤硬度", "reason"},     {"烫发抗性", "showitem"},   {"染发抗性", "withway"},
        {"头发状况", "aaa"},        {"建议使用发精", "usestep"}};
    // The course, then the basic information and the body sizes in the
    // order the archive reads them.
    static const QList<Slot> slim = {{"档案编号", "lsid"},
                                     {"初诊日期", "drawdate"},
                                     {"项目类别", "prokind"},
                                     {"会员编号", "memno"},
                                     {"会员姓名", "memname"},
                                     {"会员代号", "memcode"},
                                     {"服务编号", "serverid"},
                                     {"服务名称", "servername"},
                                     {"服务代号", "servercode"},
                                     {"员工编号", "empno"},
                                     {"员工姓名", "empname"},
                                     {"提成金额", "drawmoney"},
                                     {"包含次数", "servertime"},
                                     {"执行次数", "exectime"},
                                     {"是否有效", "ynvolid"},
                                     {"健康状况", "aaa"},
                                     {"方法类型", "bbb"},
                                     {"子女数量", "ccc"},
                                     {"体育爱好", "ddd"},
                                     {"问题部位", "eee"},
                                     {"时间段", "fff"},
                                     {"是否使用其他方法", "ggg"},
                                     {"时间段", "hhh"},
                                     {"理想体重", "iii"},
                                     {"顾客对自己身材最在意的部位", "mmm"},
                                     {"身高", "skinkind"},
                                     {"体重", "llitem"},
                                     {"上胸围", "nnn"},
                                     {"下胸围", "ooo"},
                                     {"大腿围R", "qqq"},
                                     {"乳间距", "comdiag"},
                                     {"腰围", "tjgoods"},
                                     {"腹围", "checkplace"},
                                     {"胸部下垂度", "ppp"},
                                     {"小腿围L", "ttt"},
                                     {"大腿围L", "rrr"},
                                     {"小腿围R", "sss"},
                                     {"臀围", "symptom"},
                                     {"臀高", "showitem"},
                                     {"背宽", "withway"},
                                     {"内衣选择", "usestep"},
                                     {"臂围R", "uuu"},
                                     {"臂围L", "jjj"},
                                     {"备注", "reason"}};
    // The photon list shows every column of the view under the set's labels.
    static const QList<Slot> none;
    // The kind is compared as it stands, so a value with stray blanks matches none of the three
    // and gets the same empty list as photon. A new kind needs its own branch here and in
    // editSlots(), or both will answer with nothing. For slimming, the columns after the course
    // part are those of slimInputs() in another order; an input added there shows in the list only
    // once it is added here as well.
    if (kind == kSkin)
        return skin;
    if (kind == kHair)
        return hair;
    if (kind == kSlim)
        return slim;
    return none;
}

} // namespace records
