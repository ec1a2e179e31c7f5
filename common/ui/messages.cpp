#include "common/ui/messages.h"

#include <QMessageBox>

namespace ui {
namespace {

class BoxService : public MessageService {
public:
    Answer show(MsgKind kind, const QString& title, const QString& text, Buttons buttons,
                QWidget* parent) override {
        QMessageBox::Icon icon = QMessageBox::Information;
        switch (kind) {
        case MsgKind::Error: icon = QMessageBox::Critical; break;
        case MsgKind::Warning: icon = QMessageBox::Warning; break;
        case MsgKind::Question: icon = QMessageBox::Question; break;
        case MsgKind::Info: break;
        }
        QMessageBox::StandardButtons b = QMessageBox::Ok;
        switch (buttons) {
        case Buttons::Ok: b = QMessageBox::Ok; break;
        case Buttons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        QMessageBox box(icon, title, text, b, parent);
        switch (box.exec()) {
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Ok;
        }
    }
};

MessageService* g_service = nullptr;

MessageService& service() {
    static BoxService boxes;
    return g_service ? *g_service : boxes;
}

} // namespace

namespace Messages {
void error(const QString& title, const QString& text, QWidget* parent) {
    service().show(MsgKind::Error, title, text, Buttons::Ok, parent);
}
void info(const QString& title, const QString& text, QWidget* parent) {
    service().show(MsgKind::Info, title, text, Buttons::Ok, parent);
}
void warning(const QString& title, const QString& text, QWidget* parent) {
    service().show(MsgKind::Warning, title, text, Buttons::Ok, parent);
}
Answer question(const QString& title, const QString& text, Buttons buttons, QWidget* parent) {
    return service().show(MsgKind::Question, title, text, buttons, parent);
}
void setService(MessageService* s) { g_service = s; }
} // namespace Messages

Answer RecordingMessages::show(MsgKind kind, const QString& title, const QString& text,
                               Buttons buttons, QWidget*) {
    shown.append({kind, title, text});
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    default: return Answer::Yes;
    }
}

QStringList RecordingMessages::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

} // namespace ui
