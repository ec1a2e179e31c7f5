// The card data exchange's cases: export to a workbook, import into the staging table, refill.
#include <QTemporaryDir>

#include <memory>

#include "bench/actions.h"
#include "common/xlsx/workbook.h"
#include "frontdesk/exchange/card_exchange.h"

namespace bench {

// Builds three cases around the issued cards, each pairing the program's own work with one plain
// read of tbl_cardgrant. The export writes the current cards to a workbook in a temporary
// directory, the import reads such a workbook into staging table A, and the refill goes from that
// table back to the issued cards. Import and refill prepare their own input, so neither needs an
// earlier case to have run.
QList<Action> exchangeActions(db::Db& db, const Probe&, const QString&) {
    using namespace frontdesk::exchange;
    // The export lambda keeps a copy of this pointer, and with it the directory on disk after this
    // function returns. The import case captures only the path, so it relies on the export case
    // still being alive.
    auto dir = std::make_shared<QTemporaryDir>();
    const QString path = dir->filePath("Sheet1.xlsx");
    auto sheetOf = [](QList<QStringList> rows) {
        xlsx::SheetData s{QString::fromUtf8(kCardSheet), 10, {}, std::move(rows)};
        for (const QString& t : cardTitles())
            s.columns << xlsx::Column{t, 25};
        return s;
    };
    const QString bare = QStringLiteral("SELECT * FROM tbl_cardgrant");
    QList<Action> list;
    list.append({"exchange: export the issued cards to a workbook",
                 [&db, path, sheetOf, dir] {
                     const auto rows = cardRows(db);
                     xlsx::writeSheet(path, sheetOf(rows));
                     return int(rows.size());
                 },
                 [&db, bare] { return bareRows(db, bare); },
                 {},
                 {},
                 {}});
    list.append({"exchange: import a workbook into staging table A",
                 [&db, path] {
                     const auto rows = xlsx::readSheet(path, QString::fromUtf8(kCardSheet));
                     return rows ? importCards(db, Stage::A, *rows) : 0;
                 },
                 [&db, bare] { return bareRows(db, bare); },
                 [&db, path, sheetOf] { xlsx::writeSheet(path, sheetOf(cardRows(db))); },
                 {},
                 {}});
    list.append({"exchange: refill the issued cards from staging table A",
                 [&db] {
                     refillCards(db);
                     return cardCount(db);
                 },
                 [&db, bare] { return bareRows(db, bare); },
                 [&db] {
                     // The rows are gathered before the import starts, with the titles as the
                     // first row ahead of the cards.
                     importCards(db, Stage::A, [&] {
                         QList<QStringList> r{cardTitles()};
                         r += cardRows(db);
                         return r;
                     }());
                 },
                 {},
                 {}});
    return list;
}

} // namespace bench
