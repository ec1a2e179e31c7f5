// Benchmark cases of the record lists: a list of one kind, a record query, a record's visits
// and a record's follow-ups, each beside its bare SQL.
#include "bench/actions.h"
#include "common/db/dataset.h"
#include "frontdesk/app/dm_definitions.h"
#include "frontdesk/records/record_queries.h"
#include "frontdesk/records/record_slots.h"
#include "frontdesk/records/records.h"

namespace bench {
namespace {

// A set shaped like a list's own record set (the record-list set's fields and writer).
std::shared_ptr<db::DataSet> listSet(db::Db& db, const QString& definition) {
    // The set starts bare, and its fields, and table and keys where the definition has a table,
    // are copied from the entry of the same name. A name without an entry leaves them unset.
    auto ds = std::make_shared<db::DataSet>(db, definition);
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions())
        if (d.name == definition) {
            ds->setFields(d.fields);
            if (!d.table.isEmpty())
                ds->setTable(d.table, d.keys);
        }
    // Only this list's set gets the view writer, as the record list does. Batches are told to go
    // by lsid, the record number.
    if (definition == QLatin1String("ADOQ_jfda")) {
        records::installViewWriter(*ds);
        // The record list's own set reads a batch at a time.
        ds->setBatches(200, QStringLiteral("lsid"));
    }
    return ds;
}

int opened(const std::shared_ptr<db::DataSet>& ds, const records::Query& q) {
    // Every run reopens the shared set with its statement, so nothing of an earlier case's rows is
    // counted.
    ds->reopen(q.sql, q.params);
    return ds->rowCount();
}

// An empty table gives a null value and so an empty string; the cases built on it are still listed
// and search for an empty key.
QString sample(db::Db& db, const QString& sql) {
    return db.scalar(sql).toString();
}

} // namespace

// Record keys are sampled from the data once, while the list is built, so the runs and their bare
// statements look for the same record. The run lambdas copy the shared pointers, which keeps the
// sets alive as long as the list; db is held by reference and must outlive it.
QList<Action> recordListsActions(db::Db& db, const Probe&, const QString&) {
    QList<Action> list;
    auto jfda = listSet(db, "ADOQ_jfda");
    auto visits = listSet(db, "ADOQ_resultchange");
    auto follow = listSet(db, "ADOQ_follow");
    auto mfz = std::make_shared<db::DataSet>(db, "mfz");
    // The follow-up windows read their lists a batch at a time.
    follow->setBatches(200);
    // The hair follow-ups have a set without a field definition, made directly and not through
    // listSet, but read in the same batches.
    mfz->setBatches(200);
    const QString hair = records::kHair;
    // Sorting before LIMIT 1 makes the choice repeatable: unchanged data gives the same record
    // each time.
    const QString visited = sample(db, "SELECT cardid FROM tbl_resultchange ORDER BY id LIMIT 1");
    const QString slim = sample(db, "SELECT cardid FROM tbl_follow ORDER BY cardid LIMIT 1");
    const QString hairRecord = sample(db, "SELECT lsid FROM tbl_mfz ORDER BY lsid LIMIT 1");
    // A member-code prefix of a hair-care record.
    const QString codePrefix =
        sample(db, "SELECT memcode FROM tbl_empdraw WHERE prokind = '美发' ORDER BY lsid LIMIT 1")
            .left(2);
    list.append({"record list of one kind",
                 [=] { return opened(jfda, records::kindQuery(hair)); },
                 [&db, hair] {
                     return bareRows(db, "SELECT * FROM view_clearskin WHERE prokind = ?",
                                     QVariantList{hair});
                 },
                 {},
                 {},
                 {}});
    list.append({"record query by member code",
                 [=] {
                     // The dates are wide enough to take in any realistic record, so the code
                     // prefix does the narrowing.
                     return opened(jfda,
                                   records::recordQuery(hair, QDate(1950, 1, 1), QDate(3000, 1, 1),
                                                        {{"memcode", codePrefix, true}}));
                 },
                 [&db, hair, codePrefix] {
                     // The upper bound is the day after the last one, compared with "less than",
                     // so a record of 3000-01-01 counts at whatever hour it carries. A prefix "ab"
                     // is bound as "ab%"; an empty one would match every code that is not null.
                     return bareRows(
                         db,
                         "SELECT * FROM view_clearskin WHERE prokind = ? AND drawdate >= ? "
                         "AND drawdate < ? AND memcode LIKE ? ESCAPE '\\'",
                         QVariantList{hair, QStringLiteral("1950-01-01"),
                                      QStringLiteral("3000-01-02"), QString(codePrefix + u'%')});
                 },
                 {},
                 {},
                 {}});
    // The bare statement sorts by lctime and then by id, so visits with an equal lctime keep a
    // fixed order.
    list.append({"a record's visits",
                 [=] { return opened(visits, records::visitsQuery(visited)); },
                 [&db, visited] {
                     return bareRows(db,
                                     "SELECT * FROM tbl_resultchange WHERE cardid = ? ORDER BY "
                                     "lctime, id",
                                     QVariantList{visited});
                 },
                 {},
                 {},
                 {}});
    list.append({"a record's follow-ups",
                 [=] {
                     // Both dates are left empty and the card number is the only condition, as in
                     // the bare statement.
                     return opened(follow, records::followQuery({}, {}, {{"cardid", slim}}));
                 },
                 [&db, slim] {
                     return bareRows(
                         db,
                         "SELECT * FROM tbl_follow WHERE cardid = ? ORDER BY followdate, "
                         "lsid",
                         QVariantList{slim});
                 },
                 {},
                 {},
                 {}});
    list.append({"a hair record's follow-ups",
                 [=] {
                     // Hair follow-ups are found by lsid, where the follow-ups of the case above
                     // go by cardid.
                     return opened(mfz, records::mfzQuery({}, {}, {{"lsid", hairRecord}}));
                 },
                 [&db, hairRecord] {
                     return bareRows(
                         db,
                         "SELECT * FROM tbl_mfz WHERE lsid = ? ORDER BY comdate, comtime, "
                         "id",
                         QVariantList{hairRecord});
                 },
                 {},
                 {},
                 {}});
    // The follow-up query dialogs with their dates as they open: every
    // follow-up of the years.
    const QDate from(1950, 1, 1), to(3000, 1, 1);
    // Nothing narrows this query but the wide dates, so the bare side needs no condition at all.
    // The set still reads in batches of 200, while the bare statement asks for the whole table.
    list.append(
        {"follow-up query: every follow-up",
         [=] { return opened(follow, records::followQuery(from, to, {})); },
         [&db] { return bareRows(db, "SELECT * FROM tbl_follow ORDER BY followdate, lsid"); },
         {},
         {},
         {}});
    // The same pair for the hair table, sorted by day, time and id, so that follow-ups of one
    // moment keep a fixed order.
    list.append(
        {"hair follow-up query: every follow-up",
         [=] { return opened(mfz, records::mfzQuery(from, to, {})); },
         [&db] { return bareRows(db, "SELECT * FROM tbl_mfz ORDER BY comdate, comtime, id"); },
         {},
         {},
         {}});
    return list;
}

} // namespace bench
