// Printed lists of the master-data windows.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QTableView;
class QWidget;

// Printed lists of the master-data windows: a title, a ruled table of the
// given columns and the running row number at the foot of each page, on A4
// portrait, shown in a print preview.
namespace stockroom {

struct ListReport {
    QString title;
    QStringList headers;
    QList<QStringList> rows;
    bool rowNumbers = false; // page footer with the running row number
};

// Draws the report on the device, page by page.
void drawListReport(QPagedPaintDevice& dev, const ListReport& r);
// The report in the print preview (modal).
void previewListReport(const ListReport& r, QWidget* parent);
// The grid as shown (its columns and rows) under a title, in the preview.
void previewGrid(QTableView* grid, const QString& title, QWidget* parent);

} // namespace stockroom
