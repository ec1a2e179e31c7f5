// Tests of the document kinds table: each kind's save and removal, the check order, held numbers.
#include "common/base/money.h"
#include "documents_env.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/core/server_sessions.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// The one date put into each Date field; the storage test expects to read it back as the text
// 2026-06-15.
const QDate kDay(2026, 6, 15);

// A header of the kind with every field of its row filled.
DocumentHeader fullHeader(const DocumentKind& k) {
    // The number carries blanks on both sides on purpose. The storage test looks the row up as D1,
    // so a save that stored the number untrimmed would not be found.
    DocumentHeader h{k.kind, " D1 ", {}, "操作员甲"};
    for (const HeaderField& f : k.fields) {
        switch (f.value) {
        case Value::Text:
            // The size of the map makes the texts differ: the field filled first gets 甲0, the one
            // filled after two others 甲2. Two columns swapped by the save therefore show up. The
            // outer blanks must be gone from the stored value.
            h.values.insert(f.column, QString(" 甲" + QString::number(h.values.size()) + " "));
            break;
        case Value::AsTyped:
            // Unlike the Text value above, this one must come back with its outer and inner blanks
            // untouched.
            h.values.insert(f.column, " 留 白 ");
            break;
        case Value::Date:
            h.values.insert(f.column, kDay);
            break;
        case Value::Money:
            h.values.insert(f.column, "12.5");
            break;
        // Each role gets a different name, so that a name written into the wrong column of
        // new_person is noticed.
        case Value::Handler:
            h.values.insert(f.column, "张三");
            break;
        case Value::Approver:
            h.values.insert(f.column, "李四");
            break;
        case Value::Storekeeper:
            h.values.insert(f.column, "王五");
            break;
        // Number, Fixed and Shown get no value here. The stored number comes from the header's own
        // number and the fixed text from the kind's row.
        case Value::Number:
        case Value::Fixed:
        case Value::Shown:
            break;
        }
    }
    return h;
}

// The kinds come from the table itself, so a row added there is tested without a change here. The
// list is needed when the tests are registered, before a fixture or database exists.
std::vector<int> allKinds() {
    std::vector<int> kinds;
    for (const DocumentKind& k : documentKinds())
        kinds.push_back(k.kind);
    return kinds;
}

} // namespace

// The parameter is the kind's number; the test fetches the table row for it with documentKind().
class KindRows : public DocumentsTest, public ::testing::WithParamInterface<int> {};

TEST_P(KindRows, AHeaderIsStoredFieldByFieldAndRemovedWithItsLines) {
    const DocumentKind& k = *documentKind(GetParam());
    // The lines go in before the header, and addLine() creates no header. D2 therefore stays a
    // bare line without a document.
    addLine(k.kind, "D1", "G1", "2", "5");
    addLine(k.kind, "D1", "G2", "1", "5");
    addLine(k.kind, "D2", "G1", "1", "5"); // another document's line
    const DocumentHeader h = fullHeader(k);
    // An empty text means that nothing is missing. Stopping here keeps a badly filled header apart
    // from a failure of the save itself.
    ASSERT_EQ(validateHeader(h), QString());
    // A receipt of an order receives an order that exists.
    if (k.fromOrder)
        db().insert("new_purchase",
                    {{"purchase_id", h.values.value("purchase_id").toString().trimmed()},
                     {"purchase_yon", QStringLiteral("是")}});
    const SaveOutcome out = saveDocument(db(), h);
    ASSERT_TRUE(out.saved) << out.error.toStdString();

    // Table and column names cannot be bound as parameters, so they are joined in from the kind's
    // row. Without a match, value(0) gives an empty map, which the next assertion stops on.
    const QVariantMap row =
        db().select("SELECT * FROM " + k.table + " WHERE " + k.idColumn + " = 'D1'").value(0);
    ASSERT_FALSE(row.isEmpty());
    for (const HeaderField& f : k.fields) {
        const QVariant stored = row.value(f.column);
        const std::string c = f.column.toStdString();
        switch (f.value) {
        case Value::Text:
            EXPECT_EQ(stored.toString(), h.values.value(f.column).toString().trimmed()) << c;
            break;
        case Value::AsTyped:
            EXPECT_EQ(stored.toString(), " 留 白 ") << c;
            break;
        case Value::Date:
            // A QDate in a QVariant turns into ISO text, so the comparison holds whether the
            // driver returns a date or a string.
            EXPECT_EQ(stored.toString(), "2026-06-15") << c;
            break;
        case Value::Money:
            // Going through Money with four decimals makes 12.5 and 12.5000 the same text,
            // whatever scale the column returns.
            EXPECT_EQ(Money::fromVariant(stored).toString(4), "12.5000") << c;
            break;
        case Value::Fixed:
            EXPECT_EQ(stored.toString(), f.fixed) << c;
            break;
        case Value::Number:
            EXPECT_EQ(stored.toString(), "D1") << c;
            break;
        // The people are checked below through the new_person row, because the header row holds a
        // reference to it in personColumn. Shown fields are not compared.
        default:
            break;
        }
    }
    // The person reference names the people of the header and the operator.
    const QVariantMap person = db().select("SELECT * FROM new_person WHERE person_id = :p",
                                           {{"p", row.value(k.personColumn)}})
                                   .value(0);
    // Gives the expected name if the kind has a field of that role and an empty text otherwise. A
    // kind without an approver must thus leave person_examper empty or NULL, both of which read as
    // an empty string.
    auto named = [&](Value role, const char* name) {
        for (const HeaderField& f : k.fields)
            if (f.value == role)
                return QString::fromUtf8(name);
        return QString();
    };
    EXPECT_EQ(person.value("person_per").toString(), named(Value::Handler, "张三"));
    EXPECT_EQ(person.value("person_examper").toString(), named(Value::Approver, "李四"));
    EXPECT_EQ(person.value("person_storeper").toString(), named(Value::Storekeeper, "王五"));
    EXPECT_EQ(person.value("person_operator").toString(), "操作员甲");
    // The kind's list shows the document (the purchase receipt is listed as a receipt).
    const QString list = headlistsql(k.kind == 13 ? 3 : k.kind);
    // D2 has a line but no header, so the single row expected is D1.
    EXPECT_EQ(db().select(list).size(), 1);

    // The number is passed with blanks again: removal has to trim it just as the save does.
    removeDocument(db(), k.kind, " D1 ");
    EXPECT_FALSE(documentExists(db(), k.kind, "D1"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'D1'").toInt(), 0);
    // The line of D2 must survive, which shows that the lines are deleted by number and not by
    // kind alone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'D2'").toInt(), 1);
    // A second removal finds no header and deletes nothing.
    addLine(k.kind, "D1", "G3", "1", "5");
    // The G3 line added just before gives the failing removal something it could delete. The count
    // of 1 after the exception proves that the line stayed.
    EXPECT_THROW(removeDocument(db(), k.kind, "D1"), db::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'D1'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindRows, ::testing::ValuesIn(allKinds()),
                         [](const auto& info) { return "kind" + std::to_string(info.param); });

struct CheckOrderCase {
    int kind;
    // The required fields in the order the check names them: (column, name).
    std::vector<std::pair<const char*, const char*>> fields;
};

// Each case walks one kind from an empty header to a complete one.
class RequiredOrder : public DocumentsTest, public ::testing::WithParamInterface<CheckOrderCase> {};

TEST_P(RequiredOrder, TheFirstEmptyFieldIsNamedInTheCheckOrder) {
    DocumentHeader h{GetParam().kind, "D1", {}, "操作员甲"};
    // Before each round the earlier fields are filled and the rest are empty, so the message must
    // name the current one. For kind 4 that is 发票号, then 客户名称, then 应收金额, then no message. Two
    // pairs swapped in the list would fail.
    for (const auto& [column, name] : GetParam().fields) {
        EXPECT_EQ(validateHeader(h), "对不起，【" + QString::fromUtf8(name) + "】不能为空！");
        // The value 1 is neither blank nor zero and reads as a number, so it serves text and money
        // fields alike.
        h.values.insert(column, "1");
    }
    EXPECT_EQ(validateHeader(h), QString());
}

// Kinds 3 and 13 share their first four columns, yet instore_gustomer is called 供应商 in one and
// 客户名称 in the other. Kind 13 also requires the purchase number.
INSTANTIATE_TEST_SUITE_P(Kinds, RequiredOrder,
                         ::testing::Values(CheckOrderCase{3,
                                                          {{"instore_invoice", "发票号"},
                                                           {"instore_gustomer", "供应商"},
                                                           {"instore_smoney", "实付金额"},
                                                           {"instore_way", "付款方式"}}},
                                           CheckOrderCase{13,
                                                          {{"instore_invoice", "发票号"},
                                                           {"instore_gustomer", "客户名称"},
                                                           {"instore_smoney", "实付金额"},
                                                           {"instore_way", "付款方式"},
                                                           {"purchase_id", "采购单号"}}},
                                           CheckOrderCase{4,
                                                          {{"sreject_invoice", "发票号"},
                                                           {"sreject_gustomer", "客户名称"},
                                                           {"sreject_smoney", "应收金额"}}},
                                           CheckOrderCase{6,
                                                          {{"preject_invoice", "发票号"},
                                                           {"wholesale_id", "批发单号"},
                                                           {"preject_smoney", "实收金额"}}}));

TEST_F(DocumentsTest, AHeaderWithoutANumberIsNotSaved) {
    // Both 0 and a blank count as having no number. The department is filled in, so the message
    // can be about the number.
    for (const char* number : {"0", " "}) {
        const DocumentHeader h{12, number, {{"get_part", "美发部"}}, "操作员甲"};
        EXPECT_EQ(validateHeader(h), "单据编号无法生成，请在【单据编号】中设置！") << number;
        // saveDocument() must refuse by itself and not rely on the caller having run
        // validateHeader().
        EXPECT_FALSE(saveDocument(db(), h).saved) << number;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_get").toInt(), 0);
}

// The name becomes the suffix of the test's name, where gtest allows no blanks or punctuation.
struct HeldCase {
    const char* name;
    const char* held;    // the number the window holds
    bool headerExists;   // a header already carries it
    const char* taken;   // the number of the next document
    const char* counter; // the counter afterwards
};

class NextNumber : public DocumentsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(NextNumber, AHeldNumberIsKeptUntilAHeaderCarriesIt) {
    const HeldCase& c = GetParam();
    // The counter holds the next number to hand out. With PF20262 held and unused, that number is
    // returned and the counter stays at PF20263. Once a header carries PF20262, PF20263 is handed
    // out and the counter moves to PF20264.
    setCounter("5", "PF20263");
    if (c.headerExists)
        addHeader(5, c.held, "2026-06-15");
    EXPECT_EQ(documentNumber(db(), 5, c.held), c.taken);
    EXPECT_EQ(counter("5"), c.counter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextNumber,
    ::testing::Values(HeldCase{"NoneHeld", "", false, "PF20263", "PF20264"},
                      HeldCase{"NoCounterBefore", "0", false, "PF20263", "PF20264"},
                      HeldCase{"StillFree", "PF20262", false, "PF20262", "PF20263"},
                      HeldCase{"Saved", "PF20262", true, "PF20263", "PF20264"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server ends the back store's session in the middle of a document save, before its first,
// second or third statement: nothing of the header is written, the save says in the user's words
// that nothing was saved, and the save after it goes through.
TEST_F(DocumentsTest, ASaveCutOffByTheServerWritesNothingAndTheNextGoesThrough) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could end the session";
    testing_support::ServerSessions server(programDir());
    const DocumentKind& k = *documentKind(3);
    addLine(k.kind, "D1", "G1", "2", "5");
    const DocumentHeader h = fullHeader(k);
    auto headers = [&] { return db().scalar("SELECT COUNT(*) FROM " + k.table).toInt(); };
    for (int statement : {1, 2, 3}) {
        // Read again in each round: the session ended in the round before is gone, and its
        // successor has another process id.
        const QVariant pid = db().scalar("SELECT pg_backend_pid()");
        bool ended = false;
        // The hook runs just before the statement with this number, and the flag records that it
        // ran. Without the flag, a save with fewer statements would look like a wrong result
        // instead of a cut that never happened.
        db().beforeStatement(statement, [&] {
            server.end(pid);
            ended = true;
        });
        const SaveOutcome out = saveDocument(db(), h);
        ASSERT_TRUE(ended) << statement;
        EXPECT_FALSE(out.saved) << statement;
        EXPECT_EQ(out.errorKind, db::DbError::Kind::ConnectionLost) << statement;
        EXPECT_EQ(out.error, db::connectionLostText()) << statement;
        // This count is itself a query after the loss, so it also needs the connection to be
        // working again.
        EXPECT_EQ(headers(), 0) << statement;
        // When the cut comes before the second or third statement, earlier ones have already run.
        // Whatever they wrote, a person row included, must have been rolled back.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0) << statement;
    }
    // The same header goes through unchanged, so the failed attempts have not used up its number.
    EXPECT_TRUE(saveDocument(db(), h).saved);
    EXPECT_EQ(headers(), 1);
}
