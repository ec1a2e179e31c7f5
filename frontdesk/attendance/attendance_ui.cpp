// The attendance windows' question to the machine (is there a printer) and the time fields' click.
#include <QEvent>
#include <QPrinterInfo>

#include "frontdesk/attendance/attendance_widgets.h"

namespace attendance_ui {

namespace {
// On the field's text: once a click has placed the cursor, its section is selected.
class SectionOnClick : public QObject {
public:
    explicit SectionOnClick(QDateTimeEdit* edit) : QObject(edit), edit_(edit) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease)
            edit_->setSelectedSection(edit_->currentSection());
        return false;
    }

private:
    QDateTimeEdit* edit_;
};
} // namespace

void selectSectionOnClick(QDateTimeEdit* edit) {
    if (auto* text = edit->findChild<QLineEdit*>())
        text->installEventFilter(new SectionOnClick(edit));
}

namespace {
std::function<bool()>& printerCheck() {
    static std::function<bool()> f;
    return f;
}
} // namespace

bool havePrinter() {
    if (printerCheck())
        return printerCheck()();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void setHavePrinter(std::function<bool()> f) {
    printerCheck() = std::move(f);
}

} // namespace attendance_ui
