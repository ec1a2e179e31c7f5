// The operator's front-desk rights.
#include "frontdesk/app/rights.h"

#include <QHash>

namespace frontdesk {

// Trimming comes first because rights go by position. With qx1 "102", entries 1 to 3 become 1, 0
// and 2, the rest 0, and entry 0 copies entry 1.
Rights parseRights(const QString& qx1, bool administrator) {
    Rights r{};
    const QString t = qx1.trimmed();
    for (int i = 0; i <= 65; ++i) {
        if (administrator) {
            r[i] = 1;
            continue;
        }
        int pos = i == 0 ? 0 : i - 1; // entry 0 reads character 1, like entry 1
        QChar c = pos < t.size() ? t[pos] : QChar('0');
        r[i] = c.isDigit() ? c.digitValue() : 0;
    }
    return r;
}

// A new command key passes for everyone until it is listed here.
int rightForKey(const QString& key) {
    static const QHash<QString, int> table = {
        {"n52", 1},   {"n81", 2},  {"n80", 3},   {"n34", 4},   {"n90", 5},  {"n91", 6},
        {"n100", 7},  {"n45", 8},  {"n46", 9},   {"n35", 10},  {"n17", 15}, {"n88", 16},
        {"n28", 18},  {"n19", 21}, {"n49", 22},  {"n125", 24}, {"n20", 25}, {"n21", 26},
        {"n22", 27},  {"n25", 28}, {"n58", 31},  {"n24", 32},  {"n76", 33}, {"n64", 36},
        {"n83", 41},  {"n84", 42}, {"n92", 43},  {"n86", 46},  {"n39", 51}, {"n55", 52},
        {"n65", 54},  {"n102", 56}, {"n101", 58}, {"n109", 59}, {"n108", 60}, {"n106", 61},
        {"n27", 40}, // rewards and penalties: without the gate anyone could pay himself
        // The club's windows that change stock or cards.
        {"n117", 63}, {"n128", 64}, {"n113", 65},
    };
    return table.value(key, 0);
}

// Right 0 must be tested before the array is read: entry 0 holds a copy of right 1, so keys
// outside the table would otherwise depend on that right. Any value other than 0 grants, so a
// digit 2 passes like a 1.
bool keyAllowed(const Rights& rights, const QString& key) {
    int right = rightForKey(key);
    return right == 0 || rights[right] != 0;
}

bool isAdministrator(const QString& empname) { return empname.trimmed() == QStringLiteral("管理员"); }

} // namespace frontdesk
