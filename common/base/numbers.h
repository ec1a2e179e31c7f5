// The number texts the windows show and store.
#pragma once
#include <QString>

// The number texts the windows show and store: the "0.00" style patterns and
// the general format (shortest form, up to 15 significant digits).
namespace text {

// Pattern of '0', '#', '.' and ',' as the windows use them: "0.00", "0.0",
// "0", "#,##0.00". Rounds half away from zero.
QString formatFloat(const QString& pattern, double value);
// The general format: up to 15 significant digits, no trailing zeros, no
// exponent for ordinary magnitudes. 1.5 -> "1.5", 2.0 -> "2", 0.1+0.2 -> "0.3".
QString floatToStr(double value);
// Text to number as the entry fields accept it: trimmed, '.' as the decimal
// point; ok is false for anything else (empty included).
double strToFloat(const QString& s, bool* ok);
// The key filter of number fields: digits, '.', Backspace and Enter.
bool isNumberKey(int key, const QString& text);

} // namespace text
