// The generator's person names and its date, number and money helpers.
#include "sample/generator_support.h"

namespace sample::gen {

namespace {

// One character of a name with the Latin capital that goes with it. Keeping the two in one row
// lets personName build a name and its initials from the same draw, so they can't drift apart.
struct Letter {
    const char* ch;
    char initial;
};
const Letter kSurnames[] = {{"王", 'W'}, {"李", 'L'}, {"张", 'Z'}, {"刘", 'L'}, {"陈", 'C'},
                            {"杨", 'Y'}, {"黄", 'H'}, {"赵", 'Z'}, {"吴", 'W'}, {"周", 'Z'},
                            {"徐", 'X'}, {"孙", 'S'}, {"马", 'M'}, {"朱", 'Z'}, {"胡", 'H'},
                            {"郭", 'G'}, {"何", 'H'}, {"林", 'L'}, {"高", 'G'}, {"罗", 'L'},
                            {"郑", 'Z'}, {"梁", 'L'}, {"谢", 'X'}, {"宋", 'S'}, {"唐", 'T'},
                            {"许", 'X'}, {"韩", 'H'}, {"冯", 'F'}, {"邓", 'D'}, {"曹", 'C'}};
const Letter kGiven[] = {{"丽", 'L'}, {"娟", 'J'}, {"敏", 'M'}, {"静", 'J'}, {"芳", 'F'},
                         {"燕", 'Y'}, {"玲", 'L'}, {"婷", 'T'}, {"雪", 'X'}, {"慧", 'H'},
                         {"颖", 'Y'}, {"琳", 'L'}, {"晶", 'J'}, {"红", 'H'}, {"霞", 'X'},
                         {"梅", 'M'}, {"兰", 'L'}, {"萍", 'P'}, {"洁", 'J'}, {"倩", 'Q'},
                         {"欣", 'X'}, {"悦", 'Y'}, {"佳", 'J'}, {"文", 'W'}, {"华", 'H'},
                         {"明", 'M'}, {"强", 'Q'}, {"伟", 'W'}, {"刚", 'G'}, {"军", 'J'}};

} // namespace

// Takes one draw for the surname, one for the length and one for each given character, so three or
// four in all. Another draw here, or a table of another size, changes the names that follow from
// the same seed. Drawing 王, 丽 and 娟 gives the name 王丽娟 with the initials WLJ.
Person personName(Rng& r) {
    const Letter& s = kSurnames[r.below(int(std::size(kSurnames)))];
    Person p{QString::fromUtf8(s.ch), QString(QChar(s.initial))};
    const int given = r.chance(70) ? 2 : 1;
    for (int i = 0; i < given; ++i) {
        const Letter& g = kGiven[r.below(int(std::size(kGiven)))];
        p.name += QString::fromUtf8(g.ch);
        p.initials += QChar(g.initial);
    }
    return p;
}

// Built as text, one draw for each digit, so leading zeros stay. An n of zero or less gives an
// empty string and leaves the stream where it was.
QString digits(Rng& r, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + r.below(10));
    return s;
}
QString phone(Rng& r) {
    return "13" + digits(r, 9);
}
QString dateText(const QDate& d) {
    return d.toString("yyyy-MM-dd");
}
QString stampText(const QDateTime& t) {
    return t.toString("yyyy-MM-dd hh:mm:ss");
}
// Numbers of the front desk: shop code + prefix + yyyyMMddhhmmss + counter.
QString frontNumber(const QString& shop, const QString& prefix, const QDateTime& t, int counter) {
    // The counter is not padded, so the length grows with it: 2024-03-05 14:07:09 with counter 12
    // ends in 2024030514070912.
    return shop + prefix + t.toString("yyyyMMddhhmmss") + QString::number(counter);
}
Money yuan(int n) {
    // Widened before the multiplication, so the product is not worked out in int.
    return Money::fromUnits(qint64(n) * Money::kScale);
}

QString rangeKind(int range) {
    // The positions of 洗发水, 护发素 and 美发产品 in kRanges give 美发; any other number, even one outside
    // the list, gives 美容. Reordering kRanges means changing these numbers too.
    return range == 2 || range == 3 || range == 7 ? kKinds[1] : kKinds[0];
}

} // namespace sample::gen
