// The back store started and the administrator logged in.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "support/stockroom_env.h"

namespace testing_support {

// A header box of a window filled in as a program sets it: a combo box's edit
// text, else a line edit's text.
inline void setBox(QWidget& w, const char* name, const QString& text) {
    if (auto* c = w.findChild<QComboBox*>(name))
        c->setEditText(text);
    else
        w.findChild<QLineEdit*>(name)->setText(text);
}

// The back store started and the administrator logged in; a window is driven
// through the main window's command, inside the dialog script.
class MasterTest : public StockroomTest {
protected:
    void SetUp() override {
        StockroomTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(started_);
        if (logInAdmin())
            ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    virtual bool logInAdmin() const { return true; }

    // Runs the main window's command; the script works the window it shows.
    template <class W> void run(const QString& command, std::function<void(W&)> script) {
        bool ran = false;
        ui::pushDialogScript([&](QDialog& d) {
            auto* w = qobject_cast<W*>(&d);
            ASSERT_NE(w, nullptr) << "the command showed " << d.metaObject()->className();
            ran = true;
            script(*w);
        });
        ASSERT_TRUE(Mainfrm->runCommand(command)) << command.toStdString();
        ASSERT_TRUE(ran) << command.toStdString();
    }

    // Selects a grid row as a click does.
    static void clickRow(QTableView* grid, int row) {
        const QModelIndex idx = grid->model()->index(row, 0);
        grid->setCurrentIndex(idx);
        Q_EMIT grid->clicked(idx);
    }

    QString cell(const QString& sql, const db::Params& p = {}) {
        return db().scalar(sql, p).toString().trimmed();
    }
};

} // namespace testing_support
