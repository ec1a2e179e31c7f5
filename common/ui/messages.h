// Every message box goes through here, so that tests read what was shown and script the answers.
#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QMessageBox;
class QWidget;

// Every message box of the system goes through here, so tests can read what
// was shown and answer questions from a script.
namespace ui {

enum class MsgKind { Error, Info, Warning, Question };
enum class Answer { Ok, Cancel, Yes, No };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(MsgKind kind, const QString& title, const QString& text, Buttons buttons,
                        QWidget* parent) = 0;
};

// The box the service shows (not yet shown), wide enough for its whole
// title beside the frame's buttons.
std::unique_ptr<QMessageBox> messageBox(MsgKind kind, const QString& title, const QString& text,
                                        Buttons buttons, QWidget* parent = nullptr);

namespace Messages {
void error(const QString& title, const QString& text, QWidget* parent = nullptr);
void info(const QString& title, const QString& text, QWidget* parent = nullptr);
void warning(const QString& title, const QString& text, QWidget* parent = nullptr);
// A plain information box: no title of its own, the program's name heads it.
void plain(const QString& text, QWidget* parent = nullptr);
Answer question(const QString& title, const QString& text, Buttons buttons = Buttons::YesNo,
                QWidget* parent = nullptr);
inline bool askYes(const QString& title, const QString& text, QWidget* parent = nullptr) {
    return question(title, text, Buttons::YesNo, parent) == Answer::Yes;
}
// A question under another icon than the question mark (a delete asked with
// the information icon).
Answer ask(MsgKind icon, const QString& title, const QString& text, Buttons buttons,
           QWidget* parent = nullptr);
// Installs s (not owned); nullptr goes back to real message boxes.
void setService(MessageService* s);

// No box may wait for a person while the calling thread has a transaction
// open: it would hold the database's locks (on SQLite every other
// workstation's writes) for as long as the box stays. While strict (debug
// builds, and every test program), such a box is refused: it is not shown,
// it is logged and kept for takeRefusals(), and a question answers No (or
// Cancel) so that nothing goes on. Release builds show it.
void setStrictUnits(bool on);
bool strictUnits();
// The texts of the boxes refused since the last call.
QStringList takeRefusals();
} // namespace Messages

// The test double: records each box; questions take their answers from the
// front of `answers` (Yes / Ok when it is empty).
class RecordingMessages : public MessageService {
public:
    struct Shown {
        MsgKind kind;
        QString title;
        QString text;
        QPointer<QWidget> parent; // the window the box stands above
    };
    Answer show(MsgKind kind, const QString& title, const QString& text, Buttons buttons,
                QWidget* parent) override;
    QList<Shown> shown;
    QList<Answer> answers;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};

} // namespace ui
