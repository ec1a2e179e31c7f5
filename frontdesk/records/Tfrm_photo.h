// Window "效果变化照片预览": the four photos of the effect comparison, two by two.
#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

#include "frontdesk/app/session.h"

class QLabel;
class QPushButton;

// 效果变化照片预览: picture n from the comparison's frame n; each "显示"
// command hides and shows its picture. It stays at the top-left corner of
// the screen: every mouse move over it puts it back there.
class Tfrm_photo : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    Tfrm_photo(frontdesk::Session& session, const QStringList& paths, QWidget* parent = nullptr);

    QList<QLabel*> pictures;     // Image1 .. Image4
    QList<QPushButton*> toggles; // bt_xs1 .. bt_xs4
    QPushButton* bt_gb = nullptr;

public Q_SLOTS:
    void toggle(int n);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void snap();
    QStringList paths_;
};
