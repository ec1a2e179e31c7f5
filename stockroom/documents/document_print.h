// The printout of a stock document: the fixed-position form, five lines to a section, three
// sections to a sheet.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class QPaintDevice;

// A stock document prints on the default printer as a form of sections:
// five lines each, three to a sheet. Positions are units of a logical canvas
// scaled so that 1400 × 1825 units fit the printable area of the sheet;
// fonts are in those units too (2.35 to the point), so a form prints alike
// on any paper.
namespace stockroom {

struct DocumentHeader;

struct PlacedText {
    double x = 0;
    double dy = 0; // below the section's top
    QString text;
};

struct PrintColumn {
    double width = 0; // 0: what the other columns leave of the table
    QString title;
    double titleOffset = 0; // from the column's left edge
    std::function<QString(const QVariantMap&)> value;
    // A figure (a number, quantity or date) is drawn smaller when it does
    // not fit its cell; any other text is cut at the cell's right rule.
    bool figure = false;
};

struct PrintForm {
    QString heading;
    QList<PlacedText> header; // in 10-point 黑体, beside the number
    double tableWidth = 1350;
    QList<PrintColumn> columns;
    QList<QVariantMap> lines;
    // The footer at the section's top + 365; sectionAmount (when set) gives
    // one line's amount for the "本页金额：" at x 550.
    QList<PlacedText> footer;
    std::function<QString(const QVariantMap&)> sectionAmount;
    QString user;
    QDate today;
};

// The number of sections of a form with n lines.
int printSections(int lines);
// Draws the form on dev, one page per three sections.
void paintForm(QPaintDevice& dev, const PrintForm& form);

// The form of an entry window's document (kinds 1, 3, 4, 5, 7, 8, 9, 12,
// 13): the kind's heading, the shown number, its header texts, the lines of
// its grid (vougridsql) and the three totals as shown.
PrintForm entryForm(const DocumentHeader& header, const QString& heading,
                    const QList<QVariantMap>& lines, const QString& kinds, const QString& quantity,
                    const QString& amount, const QString& user, const QDate& today);
// The header texts 2, 3 and 4 of an entry kind.
QStringList entryHeaderTexts(const DocumentHeader& header);

// The price adjustment's form (lines of adjustLines).
PrintForm adjustForm(const QString& number, const QString& date, const QList<QVariantMap>& lines,
                     const QString& kinds, const QString& quantity, const QString& user,
                     const QDate& today);
// The stock transfer's form (lines of transferLines).
PrintForm transferForm(const QString& number, const QString& destination, const QString& source,
                       const QString& date, const QList<QVariantMap>& lines, const QString& kinds,
                       const QString& quantity, const QString& user, const QDate& today);

} // namespace stockroom
