// One running copy per user session.
#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user session: the first copy listens under a fixed
// name; a later copy tells it so and ends.
namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;
    // True when this is the first copy (it now listens); false when another
    // copy runs: that copy has been told, and this one should end.
    bool tryStart();
    // Where the copy listens: in the user's own runtime folder (owner-only),
    // so another local user can neither take the name nor answer for us.
    static QString serverName(const QString& name);

Q_SIGNALS:
    void anotherStarted();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace platform
