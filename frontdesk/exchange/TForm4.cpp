// Window "用户操作": the card data exchange between shops through workbooks.
#include "frontdesk/exchange/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/db.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "common/xlsx/workbook.h"
#include "frontdesk/exchange/card_exchange.h"
#include "frontdesk/exchange/exchange_widgets.h"

using namespace frontdesk::exchange;

namespace {
// Moves issued cards between shops through workbooks, with the database doing the merging. The
// upper grid holds this shop's cards and is what the export writes. An import reads a workbook
// into stage A or B, the analysis fills the lower grid from the staged cards, and the refill
// replaces the shop's cards after a question. The stages live on the session's connection, so the
// steps of one exchange have to run on the same connection. Errors are shown where they occur and
// end the step.
const QString kTitle = QStringLiteral("Velatra美容院综合信息管理系统");
const QString kRefillTitle = QStringLiteral("Velatra美容软件综合信息管理系统");
const QString kFilter = QStringLiteral("excel文件(*.xlsx)");
const QString kImportError = QStringLiteral("数据库错误或有重复编号,请检查");

QTableView* grid(QWidget* parent, const char* name, exchange_ui::RowsModel* m) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(m);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// The hourglass while a long step runs.
struct BusyCursor {
    // Tied to a scope, the cursor comes back on each way out, by return or by exception. On an
    // exception that happens before the catch block runs, so an error message raised there has the
    // normal cursor.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TForm4::TForm4(frontdesk::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("Form4");
    setWindowTitle(QStringLiteral("用户操作"));
    cards_ = new exchange_ui::RowsModel(cardTitles(), this);
    QStringList resultTitles = cardTitles();
    // The lower grid differs from the upper one in its tenth title only. The list is a copy, so
    // the upper grid keeps its own titles; cardTitles() must have at least ten entries for this
    // index.
    resultTitles[9] = QStringLiteral("发卡日期");
    result_ = new exchange_ui::RowsModel(resultTitles, this);
    DBGrid1 = grid(this, "DBGrid1", cards_);
    DBGrid2 = grid(this, "DBGrid2", result_);
    Button1 = ui::namedButton(this, "Button1", QStringLiteral("导出数据"));
    Button2 = ui::namedButton(this, "Button2", QStringLiteral("A数据导入"));
    Button3 = ui::namedButton(this, "Button3", QStringLiteral("B数据导入"));
    Button4 = ui::namedButton(this, "Button4", QStringLiteral("分析数据"));
    Button5 = ui::namedButton(this, "Button5", QStringLiteral("更新数据库"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5})
        buttons->addWidget(b);
    buttons->addWidget(new QLabel(QStringLiteral("数据导出进度："), this));
    buttons->addWidget(ProgressBar1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 3);
    v->addWidget(DBGrid2, 2);
    v->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
    // At start: this desk's staging tables, and limdown 0 where it is null.
    // Without a connection (the login says so) nothing is tried; the tables
    // are made on first use then.
    try {
        if (session_.db().isOpen())
            prepareCardExchange(session_.db());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void TForm4::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Reads the cards again at each showing and after a refill. On a failure the grid keeps its
// earlier rows.
void TForm4::FormShow() {
    try {
        cards_->setRows(cardRows(session_.db()));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void TForm4::Button1Click() {
    // An empty text means that the operator may export; otherwise the text is the reason shown to
    // the user.
    const QString refusal = exportRefusal(session_.op.name);
    if (!refusal.isEmpty()) {
        ui::Messages::info(kTitle, refusal, this);
        return;
    }
    if (cards_->rows().isEmpty())
        return;
    // The export takes the rows already loaded in the upper grid, not a new query, so the workbook
    // matches what the user sees.
    xlsx::SheetData sheet{QString::fromUtf8(kCardSheet), 10, {}, cards_->rows()};
    for (const QString& t : cardTitles())
        sheet.columns << xlsx::Column{t, 25};
    const QString path =
        ui::getSaveFileName(this, QStringLiteral("导出数据"),
                            QDir::homePath() + QStringLiteral("/Sheet1.xlsx"), kFilter);
    if (path.isEmpty())
        return;
    QString error;
    bool ok = false;
    {
        // The inner block ends the wait cursor before the result message opens.
        BusyCursor busy;
        // Progress is measured in columns, not in cards: the range ends at the number of titles,
        // however many rows there are.
        ProgressBar1->setRange(1, int(sheet.columns.size()));
        ok = xlsx::writeSheet(path, sheet, &error, [&](int n) {
            ProgressBar1->setValue(n);
            // Lets the bar repaint during the write. User input stays queued, so a click cannot
            // start an import or a second export in the middle of this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        ProgressBar1->reset();
    }
    if (ok)
        ui::Messages::info(kTitle, QStringLiteral("您的数据已经成功导出到：\r\r") + path, this);
    else
        ui::Messages::error(kTitle, error, this);
}

// Runs the import for both stages. The file is read and its titles are checked before the database
// is touched, so a wrong workbook changes nothing there, and the lower grid keeps its rows.
void TForm4::importInto(int stage) {
    const QString path =
        ui::getOpenFileName(this, QStringLiteral("导入数据"), QDir::homePath(), kFilter);
    if (path.isEmpty())
        return;
    BusyCursor busy;
    QString why;
    // The sheet name is the one that Button1Click writes, so a workbook exported by another shop
    // is found here.
    const auto rows = xlsx::readSheet(path, QString::fromUtf8(kCardSheet), &why);
    if (!rows) {
        // The reader does not always say why (an old .xls, a damaged file).
        if (why.trimmed().isEmpty())
            why = QStringLiteral("文件不是 .xlsx 工作簿或已损坏");
        ui::Messages::error(kTitle, QStringLiteral("不能读取工作簿：") + why, this);
        return;
    }
    if (const QString refusal = titleRefusal(*rows); !refusal.isEmpty()) {
        ui::Messages::error(kTitle, refusal, this);
        return;
    }
    try {
        // The callers pass int(Stage::A) or int(Stage::B), so the cast gives back one of these
        // two.
        importCards(session_.db(), Stage(stage), *rows);
    } catch (const CardRowRefused& e) {
        // This handler comes before the general ones, so a refused row is reported in its own
        // words and not as kImportError.
        ui::Messages::error(kTitle, e.text(), this);
        return;
    } catch (const db::DbError& e) {
        // A connection that went is said in its own words: nothing is duplicated then. The
        // stage lived on that connection, so an import whose COMMIT went unanswered is gone
        // with it too. What the database refused (a card twice, a value too wide) keeps the
        // exchange's words.
        if (e.kind() == db::DbError::Kind::ConnectionLost)
            ui::showDbError(e, this);
        else if (e.kind() == db::DbError::Kind::OutcomeUnknown)
            ui::showDbError(e.withMessage(db::connectionLostText()), this);
        else
            ui::Messages::error(kTitle, kImportError, this);
        return;
    } catch (const std::exception&) {
        ui::Messages::error(kTitle, kImportError, this);
        return;
    }
    // An earlier analysis no longer fits the newly staged cards, so the lower grid stays empty
    // until the next one.
    result_->setRows({});
    ui::Messages::info(kTitle, QStringLiteral("导入完毕"), this);
}

void TForm4::Button2Click() {
    importInto(int(Stage::A));
}
void TForm4::Button3Click() {
    importInto(int(Stage::B));
}

void TForm4::Button4Click() {
    try {
        // A stage gone with an earlier connection is said before anything runs.
        if (const QString lost = lostStageRefusal(session_.db()); !lost.isEmpty()) {
            ui::Messages::info(kTitle, lost, this);
            return;
        }
        BusyCursor busy;
        result_->setRows(analyseCards(session_.db()));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        // Leaves before the message that reports a finished analysis.
        return;
    }
    ui::Messages::info(kTitle, QStringLiteral("数据分析完毕"), this);
}

void TForm4::Button5Click() {
    db::Db& db = session_.db();
    try {
        // The refusal is looked up before the counts and the question, so the user is not asked
        // about a refill that cannot run.
        const QString refusal = refillRefusal(db, session_.op.name);
        if (!refusal.isEmpty()) {
            ui::Messages::info(kRefillTitle, refusal, this);
            return;
        }
        // The first arg fills %1 and the second %2: with 120 cards in stage A and 118 in the shop,
        // the question speaks of 120 cards replacing 118.
        const QString question = QStringLiteral("将用A数据的%1张卡替换本店现有的%2张卡，确定吗？")
                                     .arg(stageCount(db, Stage::A))
                                     .arg(cardCount(db));
        if (!ui::Messages::askYes(kRefillTitle, question, this))
            return;
        // Set only after the answer, so the question itself is asked with the normal cursor.
        BusyCursor busy;
        refillCards(db);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // The refill has replaced the cards in the database, so the upper grid, which the export uses,
    // is read again.
    FormShow();
    ui::Messages::info(kRefillTitle, QStringLiteral("数据库更新完毕"), this);
}
