// Window "关于": the back store's about box.
#pragma once
#include <QDialog>

class QLabel;
class QFrame;

// The back store's about box: a click on the panel closes it, a click on the
// link opens the web address in the desktop's browser.
class TFrmabout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmabout(QWidget* parent = nullptr);

    static const QString kWebAddress;

    QFrame* Panel1 = nullptr;
    QLabel* Label4 = nullptr; // the link

    // True while the link is drawn as a link (blue, underlined).
    bool linkHighlighted() const;

public Q_SLOTS:
    void Panel1Click();
    void Label4Click();
    void Label4MouseMove();
    void Panel1MouseMove();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
