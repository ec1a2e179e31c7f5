// Tests of a value the database refuses: told in the user's words, with the field named as the
// windows label it, never with the driver's English or the column's name.
#include "common/db/refused_value.h"
#include "common/db/unit_of_work.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

#include <algorithm>
#include <functional>

using testing_support::DbTest;
using testing_support::hasDriverWords;
using Reason = db::RefusedValue::Reason;

namespace {

class RefusedValues : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db::setFieldLabels({{"saleid", QStringLiteral("开单号")},
                            {"tbl_salevou.memname", QStringLiteral("会员姓名")}});
        db().insert("tbl_salevou", {{"saleid", "K1"}, {"memname", QStringLiteral("张三")}});
    }
    void TearDown() override {
        db::setFieldLabels({});
        DbTest::TearDown();
    }
};

struct RefusalCase {
    const char* name;
    bool serverOnly; // SQLite keeps such a value as it is given
    std::function<void(db::Db&)> write;
    Reason reason;
    const char* table;
    const char* column;
    const char* says;
};

// By our own width check (before the statement) and by the server's constraints, inside a unit
// and alone: each refusal names its field by its label, or, without a label, by nothing the
// user never typed; the column's and the table's names and the driver's words stay out.
TEST_F(RefusedValues, AreToldInTheUsersWordsByTheFieldsLabel) {
    const QString longName = QStringLiteral("欧阳娜娜娜娜"); // 12 bytes, the column holds 10
    const std::vector<RefusalCase> cases = {
        {"a_name_wider_than_its_column", false,
         [&](db::Db& d) {
             d.insert("tbl_salevou", {{"saleid", "K2"}, {"memname", longName}});
         },
         Reason::TooLong, "tbl_salevou", "memname",
         "会员姓名最多 10 个字节（一个汉字算 2 个），“欧阳娜娜娜娜”有 12 个字节"},
        {"a_wide_value_of_a_column_without_label", false,
         [&](db::Db& d) {
             d.update("tbl_salevou", {{"opername", longName}}, "saleid = 'K1'");
         },
         Reason::TooLong, "tbl_salevou", "opername",
         "“欧阳娜娜娜娜”太长：这一项最多 10 个字节（一个汉字算 2 个）"},
        {"a_key_that_is_there", false,
         [](db::Db& d) { db::unitOfWork(d, [&] {
                             d.insert("tbl_salevou", {{"saleid", "K1"}});
                         }); },
         Reason::Duplicate, "tbl_salevou", "saleid", "开单号已经有了，不能重复"},
        {"a_key_of_a_column_without_label", false,
         [](db::Db& d) {
             d.insert("tbl_unit", {{"unitname", QStringLiteral("瓶")}});
             d.insert("tbl_unit", {{"unitname", QStringLiteral("瓶")}});
         },
         Reason::Duplicate, "tbl_unit", "unitname", "这条记录已经有了，不能重复保存"},
        {"a_required_column_left_empty", false,
         [](db::Db& d) {
             d.exec("INSERT INTO tbl_salevou (memname) VALUES (:m)", {{"m", "x"}});
         },
         Reason::Missing, "tbl_salevou", "saleid", "开单号不能为空"},
        {"a_value_past_the_check_beyond_the_servers_limit", true,
         [&](db::Db& d) {
             d.exec("UPDATE tbl_salevou SET memname = :m WHERE saleid = 'K1'",
                    {{"m", QString(11, QChar(0x5a1c))}});
         },
         Reason::TooLong, "tbl_salevou", "", "输入的内容太长：有一项最多 10 个字"},
        {"no_number", true,
         [](db::Db& d) {
             d.exec("UPDATE tbl_salevou SET ssje = CAST(:v AS NUMERIC) WHERE saleid = 'K1'",
                    {{"v", "12,5"}});
         },
         Reason::Invalid, "tbl_salevou", "", "“12,5”不是有效的数值或日期"},
        {"a_number_beyond_its_column", true,
         [](db::Db& d) {
             d.exec("UPDATE tbl_salevou SET ssje = CAST(:v AS NUMERIC) WHERE saleid = 'K1'",
                    {{"v", "1e20"}});
         },
         Reason::OutOfRange, "tbl_salevou", "", "输入的数值超出了允许的范围"},
    };
    for (const RefusalCase& c : cases) {
        if (c.serverOnly && testing_support::testEngine() != db::Engine::PostgreSQL)
            continue;
        try {
            c.write(db());
            ADD_FAILURE() << c.name << ": taken";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.refused().reason, c.reason) << c.name;
            EXPECT_EQ(e.refused().table, QString::fromUtf8(c.table)) << c.name;
            EXPECT_EQ(e.refused().column, QString::fromUtf8(c.column)) << c.name;
            EXPECT_EQ(e.message(), QString::fromUtf8(c.says)) << c.name;
            EXPECT_FALSE(hasDriverWords(e.message())) << c.name;
            EXPECT_EQ(e.kind() == db::DbError::Kind::Duplicate, c.reason == Reason::Duplicate)
                << c.name;
        }
        EXPECT_FALSE(db().inTransaction()) << c.name;
    }
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_salevou WHERE saleid = 'K1'").toString(),
              QStringLiteral("张三"));
}

// Every bounded text column of the schema, given a value one byte too wide: the refusal names no
// table or column by its identifier and carries none of the driver's words, whatever table it is.
TEST_F(RefusedValues, NoTextColumnOfTheSchemaIsToldByItsName) {
    db::setFieldLabels({});
    const QString tablesSql =
        testing_support::testEngine() == db::Engine::SQLite
            ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
            : "SELECT table_name AS name FROM information_schema.tables WHERE table_schema = "
              "current_schema() AND table_type = 'BASE TABLE'";
    int checked = 0;
    for (const QVariantMap& t : db().select(tablesSql)) {
        const QString table = t.value("name").toString();
        for (const QString& column : db().columns(table)) {
            const int width = db().columnWidth(table, column);
            if (width <= 0)
                continue;
            try {
                db().checkWidths(table, {{column, QString(width / 2 + 1, QChar(0x7532))}});
                ADD_FAILURE() << table.toStdString() << "." << column.toStdString();
            } catch (const db::DbError& e) {
                // A column named in Chinese (the expenses') is named as its window labels it.
                auto identifier = [](const QString& name) {
                    return std::all_of(name.begin(), name.end(),
                                       [](QChar c) { return c.unicode() <= 0x7f; });
                };
                EXPECT_FALSE(
                    (identifier(table) && e.message().contains(table, Qt::CaseInsensitive)) ||
                    (identifier(column) && e.message().contains(column, Qt::CaseInsensitive)) ||
                    hasDriverWords(e.message()))
                    << e.message().toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
