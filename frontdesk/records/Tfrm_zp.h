// Window "照片": the photo zoom of the member and employee windows.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLabel;

// The photo zoom: one picture stretched over a 504 x 378 area, in a window
// without a title bar, centred on the screen. A click on the picture closes it.
// The caller creates one per opening, loads the picture with loadPicture() and,
// when that succeeds, shows it with ui::execModal.
class Tfrm_zp : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_zp(frontdesk::Session& session, QWidget* parent = nullptr);

    // Loads the picture file into Image1; false (picture left empty) when the
    // file is missing or is not a picture.
    bool loadPicture(const QString& fileName);

    QLabel* Image1 = nullptr;

public Q_SLOTS:
    void Image1Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
};
