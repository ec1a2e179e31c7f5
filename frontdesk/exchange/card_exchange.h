// The card data exchange: staging tables, workbook rows, import, analysis and refill.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace db {
class Db;
}

namespace frontdesk::exchange {

// The 22 columns of tbl_cardgrant in workbook order, and their titles.
const QStringList& cardColumns();
const QStringList& cardTitles();
inline constexpr const char* kCardSheet = "当天数据";

// The staging tables: per-connection temporary tables, so each desk has its
// own. A = shop A's cards, B = shop B's, R = the cards the analysis flags.
// A stage imported in this run lives on the connection it was imported on:
// once that connection has gone (the server ended it, a restore or a new
// login closed it) the stage is gone with it, and the analysis and the refill
// refuse until it is imported again, never working on it made again empty.
enum class Stage { A, B, R };
QString stageTable(Stage s);
// Makes the three tables on this connection when they are missing (after a
// reconnect too); every call below makes sure of them first.
void ensureStagingTables(db::Db& db);
// Empty, or the refusal naming the stages imported in this run that went
// with an earlier connection. Asked inside a transaction, so that a
// connection found dead is opened again first.
QString lostStageRefusal(db::Db& db);
// What the start-up does: the tables, then limdown = 0 where it is null.
void prepareCardExchange(db::Db& db);

// Every issued card as workbook text: money "0.00", dates as stored.
QList<QStringList> cardRows(db::Db& db, const QString& table = QStringLiteral("tbl_cardgrant"));

// Empty when row 1 of a sheet holds the 22 titles in their order, else the
// refusal to show: a sheet of another layout is never taken by position.
QString titleRefusal(const QList<QStringList>& sheetRows);

// A workbook row that would stage a card without what every card has: its
// number (卡编号), its balance (卡剩余金额) and its kind (卡名称, by which
// billing finds the card's prices), or with a money cell that is not an
// amount. text() names the row and the field.
class CardRowRefused : public std::runtime_error {
public:
    explicit CardRowRefused(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

// Replaces the stage's rows and empties R, in one transaction: rows from row 2
// of the sheet while column A is not empty. A password that is not one of our
// hashes is hashed; another money cell left empty (or blank) is staged empty.
// Throws CardRowRefused for a row without what a card must have, db::DbError
// (or std::invalid_argument for other titles) with nothing of the workbook
// staged and the stage as it was. Returns the number of cards read.
int importCards(db::Db& db, Stage into, const QList<QStringList>& sheetRows);

// Merges A and B and collects the disagreeing cards into R (emptied first).
// Returns R's distinct rows as text. Throws db::DbError with the refusal of
// lostStageRefusal, changing nothing, when a stage is lost.
QList<QStringList> analyseCards(db::Db& db);

int stageCount(db::Db& db, Stage s);
int cardCount(db::Db& db);

// The export writes every card with its balance and password hash: refused
// (returns the message) for an operator other than "管理员".
QString exportRefusal(const QString& operatorName);

// Replaces every issued card by A's, in one transaction. Refused (returns a
// message) when the operator is not "管理员", a stage is lost, A is empty or
// A holds a card without what a card must have (whatever put it there); an
// error rolls back, and a lost stage or such a card throws that refusal as a
// db::DbError with the shop's cards as they were.
QString refillRefusal(db::Db& db, const QString& operatorName);
void refillCards(db::Db& db);

} // namespace frontdesk::exchange
