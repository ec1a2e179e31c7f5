// The number texts the windows show and store.
#include "common/base/numbers.h"

#include <QLocale>

#include <cmath>

namespace text {

QString formatFloat(const QString& pattern, double value) {
    int dot = pattern.indexOf('.');
    int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    bool grouping = pattern.contains(',');
    double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value, not on the binary one:
    // 2.675 must give "2.68" as the user typed it.
    double r = std::round(std::abs(value) * scale * (1 + 1e-14)) / scale;
    if (value < 0)
        r = -r;
    QString s = QString::number(r, 'f', decimals);
    if (s.startsWith('-') && s.mid(1).toDouble() == 0)
        s = s.mid(1);
    if (grouping) {
        QString sign = s.startsWith('-') ? "-" : "";
        QString body = sign.isEmpty() ? s : s.mid(1);
        int p = body.indexOf('.');
        QString ip = p < 0 ? body : body.left(p);
        QString fp = p < 0 ? QString() : body.mid(p);
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, ',');
        s = sign + ip + fp;
    }
    return s;
}

QString floatToStr(double value) {
    if (value == 0)
        return "0";
    QString s = QString::number(value, 'g', 15);
    if (s.contains('e')) {
        // Ordinary magnitudes stay in positional form, up to 15 significant
        // digits, as the reports and boxes show numbers.
        double a = std::abs(value);
        if (a >= 1e-5 && a < 1e15) {
            s = QString::number(value, 'f', 15 - int(std::floor(std::log10(a))) - 1);
            if (s.contains('.')) {
                while (s.endsWith('0'))
                    s.chop(1);
                if (s.endsWith('.'))
                    s.chop(1);
            }
        } else {
            s = s.toUpper();
        }
    }
    return s;
}

double strToFloat(const QString& s, bool* ok) {
    QString t = s.trimmed();
    bool good = false;
    double v = t.isEmpty() ? 0 : t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

bool isNumberKey(int key, const QString& text) {
    if (key == '\b' || key == '\r' || key == '\n')
        return true;
    if (text.size() != 1)
        return false;
    QChar c = text[0];
    return c.isDigit() || c == '.';
}

} // namespace text
