// Window "系统关于": the about box; a click on the picture or a right-click closes it.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QFrame;
class QLabel;

// 系统关于: the system's name and version; the maker's labels stay empty.
class Tfrm_xtgy : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_xtgy(frontdesk::Session& session, QWidget* parent = nullptr);

    QLabel *Image1, *Label1, *Label2, *Label3, *Label4;
    QFrame* Shape2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
