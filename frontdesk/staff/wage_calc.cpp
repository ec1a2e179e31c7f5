// The monthly wage sheet: its sources gathered into grid rows, the total formula, the cell texts
// and the save.
#include "frontdesk/staff/wage_calc.h"

#include <QHash>
#include <QSqlQuery>

#include "common/base/flag_words.h"
#include "common/base/numbers.h"
#include "common/db/report_read.h"
#include "common/db/unit_of_work.h"

namespace wages {

namespace {

const QString kRate = QStringLiteral("提成率");
const QString kAmount = QStringLiteral("金额");

// One cell while a run fills it. Adding x gives the figure the cell shows
// plus x, written "0.00", so the cell is rounded at each step; only a first
// amount copied as stored keeps its stored form until a second one comes.
// A sum of whole cents is its own "0.00" text, so such a step keeps the
// figure alone and the text is written once, when asked for.
class Cell {
public:
    void add(Money x, bool asStored) {
        if (state_ == State::Empty && asStored) {
            figure_ = x;
            shown_ = text::floatToStr(x.toDouble());
            state_ = State::Stored;
            return;
        }
        const Money sum = figure_ + x;
        if (wholeCents(sum)) {
            figure_ = sum;
            state_ = State::Cents;
            return;
        }
        shown_ = text::formatFloat(QStringLiteral("0.00"), sum.toDouble());
        bool ok = false;
        const Money back = Money::fromString(shown_, &ok);
        figure_ = ok ? back : sum.rounded(2);
        state_ = State::Shown;
    }
    QString text() const {
        switch (state_) {
        case State::Empty:
            return QStringLiteral("0");
        case State::Cents:
            return text::formatFloat(QStringLiteral("0.00"), figure_.toDouble());
        default:
            return shown_;
        }
    }

private:
    enum class State { Empty, Stored, Cents, Shown };
    // Whole cents within the range where the double of the amount writes
    // back as those cents (far beyond any wage).
    static bool wholeCents(Money m) {
        constexpr int64_t kLimit = int64_t(1) << 50;
        return m.units() % 100 == 0 && m.units() < kLimit && m.units() > -kLimit;
    }
    Money figure_;  // the figure the cell shows
    QString shown_; // its text, while it is not a sum of whole cents
    State state_ = State::Empty;
};

struct Line {
    QString empno, empname;
    Cell cells[WageCols];
    double fines[4] = {0, 0, 0, 0};
    bool fined[4] = {false, false, false, false};
};

Money amountOf(const QVariant& v) {
    bool ok = false;
    const Money m = Money::fromVariant(v, &ok);
    return ok ? m : Money();
}

QString trimmed(const QVariantMap& r, const char* col) {
    return r.value(QString::fromLatin1(col)).toString().trimmed();
}

// Column i of the current row as trimmed text.
QString textAt(const QSqlQuery& q, int i) {
    return db::columnValue(q, i).toString().trimmed();
}

// Runs the statement and hands each row to `each` as it is read, keeping
// none: a year holds a hundred thousand sale lines, and a map per row cost
// more than the query.
template <class Each>
void forEachRow(db::Db& db, const QString& sql, const db::Params& p, Each&& each) {
    QSqlQuery q = db.exec(sql, p);
    while (q.next())
        each(q);
    q.finish();
}

// The employees of the run, found by number, or by trimmed name where a
// line carries no number. A name that two employees share finds neither:
// namesakes are never merged.
class Staff {
public:
    explicit Staff(QList<Line>& lines) : lines_(lines) {
        for (int i = 0; i < lines.size(); ++i) {
            byNo_.insert(lines[i].empno, i);
            byName_.insert(lines[i].empname, byName_.contains(lines[i].empname) ? -1 : i);
        }
    }
    Line* byNumber(const QString& no) {
        const int i = byNo_.value(no, -1);
        return i < 0 ? nullptr : &lines_[i];
    }
    Line* byNumberOrName(const QString& no, const QString& name) {
        if (!no.isEmpty())
            return byNumber(no);
        const int i = byName_.value(name, -1);
        return i < 0 ? nullptr : &lines_[i];
    }

private:
    QList<Line>& lines_;
    QHash<QString, int> byNo_;
    QHash<QString, int> byName_;
};

// A sale or recharge under its kind's rule, from the row's columns flag,
// tnum and product from `at` on: the rate's product ("提成率", written
// "0.00") or the rule's amount copied as stored ("金额"); any other flag adds
// nothing.
void addRule(Cell& cell, const QSqlQuery& q, int at) {
    const QString flag = textAt(q, at);
    if (flag == kRate)
        cell.add(amountOf(db::columnValue(q, at + 2)), false);
    else if (flag == kAmount)
        cell.add(Money::fromDouble(db::columnValue(q, at + 1).toDouble()).rounded(4), true);
}

} // namespace

const QStringList& wageHeadings() {
    static const QStringList h = {
        QStringLiteral("员工编号"), QStringLiteral("姓    名"), QStringLiteral("底    薪"),
        QStringLiteral("疗程提成"), QStringLiteral("货品提成"), QStringLiteral("服务提成"),
        QStringLiteral("手工提成"), QStringLiteral("售卡提成"), QStringLiteral("冲卡提成"),
        QStringLiteral("迟到扣罚"), QStringLiteral("旷工扣罚"), QStringLiteral("早退扣罚"),
        QStringLiteral("请假扣罚"), QStringLiteral("奖    励"), QStringLiteral("扣    罚"),
        QStringLiteral("合    计")};
    return h;
}

QString totalsCaption() {
    return QStringLiteral("合    计");
}

DayRange wholeDays(const QDate& from, const QDate& to) {
    return {from.toString(QStringLiteral("yyyy-MM-dd")),
            to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

QString inRange(const QString& column) {
    return column + QStringLiteral(" >= :from AND ") + column + QStringLiteral(" < :dayAfter");
}

QList<QStringList> computeWages(db::Db& db, const QDate& from, const QDate& to,
                                const std::function<void(int percent)>& progress) {
    // The sources: employees, rewards, course records, card sales, recharges,
    // sale lines and attendance fines.
    constexpr int kSources = 7;
    int done = 0;
    auto stepDone = [&] {
        ++done;
        if (progress)
            progress(done * 100 / kSources);
    };
    const DayRange range = wholeDays(from, to);
    const db::Params p{{"from", range.from}, {"dayAfter", range.dayAfter}};
    // Every source reads the same moment, while the tills save.
    const db::ReportRead moment(db);

    QList<Line> lines;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT empid, empname, basewages FROM tbl_employee "
                                  "WHERE zt = :zt AND empname <> :admin ORDER BY empid"),
                   {{"zt", QStringLiteral("在职")}, {"admin", QStringLiteral("管理员")}})) {
        Line l;
        l.empno = trimmed(r, "empid");
        l.empname = trimmed(r, "empname");
        if (!r.value("basewages").isNull())
            l.cells[ColBase].add(amountOf(r.value("basewages")), true);
        lines.append(l);
    }
    Staff staff(lines);
    stepDone();

    // The amounts are taken one by one, by date and then key, so each cell
    // rounds in the same order on every engine.

    // Rewards and penalties.
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT TRIM(empno) AS no, TRIM(prokind) AS kind, promoney FROM "
                                  "tbl_empin WHERE promoney IS NOT NULL AND ") +
                       inRange("empdate") + QStringLiteral(" ORDER BY empdate, id"),
                   p)) {
        Line* l = staff.byNumber(trimmed(r, "no"));
        const QString kind = trimmed(r, "kind");
        const int col = kind == QStringLiteral("奖励")   ? ColReward
                        : kind == QStringLiteral("扣罚") ? ColPenalty
                                                         : -1;
        if (l && col >= 0)
            l->cells[col].add(amountOf(r.value("promoney")), true);
    }

    stepDone();

    // Course records.
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT TRIM(empno) AS no, drawmoney FROM tbl_empdraw WHERE "
                                  "drawmoney IS NOT NULL AND ") +
                       inRange("drawdate") + QStringLiteral(" ORDER BY drawdate, lsid"),
                   p)) {
        if (Line* l = staff.byNumber(trimmed(r, "no")))
            l->cells[ColCourse].add(amountOf(r.value("drawmoney")), true);
    }

    stepDone();

    // Card sales by the kind's sale rule.
    forEachRow(
        db,
        QStringLiteral("SELECT TRIM(g.sellnameno) AS no, s.flag, s.tnum, "
                       "ROUND(CAST(g.sellmoney * s.tnum AS NUMERIC), 4) AS product "
                       "FROM tbl_cardgrant g JOIN tbl_selldraw s ON s.cardname = TRIM(g.cardname) "
                       "WHERE ") +
            inRange("g.grantdate") + QStringLiteral(" ORDER BY g.grantdate, g.cardid"),
        p, [&](const QSqlQuery& q) {
            if (Line* l = staff.byNumber(textAt(q, 0)))
                addRule(l->cells[ColCardSale], q, 1);
        });

    stepDone();

    // Recharges by the kind's rule in force with the lowest id, as the
    // recharge window takes it; credited by number, or by name on older rows.
    db::Params pr = p;
    pr.insert("yes", kYes);
    forEachRow(
        db,
        QStringLiteral("SELECT TRIM(f.mrsno) AS no, TRIM(f.mrsname) AS nm, b.flag, b.tnum, "
                       "ROUND(CAST(f.getmoney * b.tnum AS NUMERIC), 4) AS product "
                       "FROM tbl_fillcard f "
                       "JOIN (SELECT cardname, MIN(id) AS id FROM tbl_brand WHERE prokind = :yes "
                       "      AND cardname IS NOT NULL GROUP BY cardname) k "
                       "  ON k.cardname = TRIM(f.cardname) "
                       "JOIN tbl_brand b ON b.id = k.id WHERE ") +
            inRange("f.filldate") + QStringLiteral(" ORDER BY f.filldate, f.lsid"),
        pr, [&](const QSqlQuery& q) {
            if (Line* l = staff.byNumberOrName(textAt(q, 0), textAt(q, 1)))
                addRule(l->cells[ColRecharge], q, 2);
        });

    stepDone();

    // Sale lines, in both roles: a line whose beautician and assistant are
    // the same employee counts for both. Each role is four columns: number,
    // name, flag and commission.
    forEachRow(
        db,
        QStringLiteral("SELECT TRIM(prokind) AS kind, TRIM(mrsno) AS mrsno, TRIM(mrsname) AS "
                       "mrsname, TRIM(mrsflag) AS mrsflag, mrstc, TRIM(zlno) AS zlno, "
                       "TRIM(zlname) AS zlname, TRIM(zlflag) AS zlflag, zltc FROM view_gz "
                       "WHERE ") +
            inRange("saledate") +
            QStringLiteral(" AND prokind IN ('疗程', '服务', '货品', '手工疗程') "
                           "ORDER BY saledate, lsid"),
        p, [&](const QSqlQuery& q) {
            const QString kind = textAt(q, 0);
            // The column of a line of this kind; all but courses only when
            // the role's commission is an amount.
            const bool course = kind == QStringLiteral("疗程");
            const int amountCol = kind == QStringLiteral("服务")       ? ColService
                                  : kind == QStringLiteral("货品")     ? ColGoods
                                  : kind == QStringLiteral("手工疗程") ? ColManual
                                                                       : -1;
            if (!course && amountCol < 0)
                return;
            for (const int at : {1, 5}) {
                const QVariant tc = db::columnValue(q, at + 3);
                if (tc.isNull())
                    continue;
                const QString no = textAt(q, at);
                Line* l = staff.byNumberOrName(no, no.isEmpty() ? textAt(q, at + 1) : QString());
                if (!l)
                    continue;
                const int col = course ? ColCourse : textAt(q, at + 2) == kAmount ? amountCol : -1;
                if (col >= 0)
                    l->cells[col].add(amountOf(tc), false);
            }
        });

    stepDone();

    // Attendance fines: count × the fine of each result word.
    const QList<QVariantMap> fines =
        db.select(QStringLiteral("SELECT cdkq, qqkq, ztkq, qj FROM tbl_kqcssz LIMIT 1"));
    if (!fines.isEmpty()) {
        const QVariantMap& f = fines.first();
        const QHash<QString, QPair<int, double>> perWord = {
            {QStringLiteral("迟到"), {0, f.value("cdkq").toDouble()}},
            {QStringLiteral("旷工"), {1, f.value("qqkq").toDouble()}},
            {QStringLiteral("早退"), {2, f.value("ztkq").toDouble()}},
            {QStringLiteral("请假"), {3, f.value("qj").toDouble()}}};
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT TRIM(empid) AS no, TRIM(jg) AS jg, COUNT(*) AS n "
                                      "FROM tbl_ygkq WHERE ") +
                           inRange("rq") + QStringLiteral(" GROUP BY TRIM(empid), TRIM(jg)"),
                       p)) {
            Line* l = staff.byNumber(trimmed(r, "no"));
            const auto word = perWord.constFind(trimmed(r, "jg"));
            if (!l || word == perWord.constEnd())
                continue;
            l->fines[word->first] += r.value("n").toDouble() * word->second;
            l->fined[word->first] = true;
        }
    }

    stepDone();

    QList<QStringList> rows;
    for (const Line& l : lines) {
        QStringList row;
        row << l.empno << (l.empname.isEmpty() ? QStringLiteral("0") : l.empname);
        for (int c = ColBase; c <= ColRecharge; ++c)
            row << l.cells[c].text();
        for (int i = 0; i < 4; ++i)
            row << (l.fined[i] ? text::floatToStr(l.fines[i]) : QStringLiteral("0"));
        row << l.cells[ColReward].text() << l.cells[ColPenalty].text() << QString();
        rows.append(row);
    }
    QStringList totals(WageCols);
    totals[ColEmpno] = totalsCaption();
    totals[ColName] = QStringLiteral("0");
    rows.append(totals);
    recomputeTotals(rows);
    return rows;
}

namespace {
// A number with a sign in front ("-5", "+5"); a bare sign is no number.
bool signedText(const QString& t) {
    if (!t.startsWith(u'-') && !t.startsWith(u'+'))
        return false;
    bool ok = false;
    Money::fromString(t.mid(1), &ok);
    return ok;
}
} // namespace

std::optional<Money> wageTotal(const QStringList& row) {
    Money total;
    for (int c = ColBase; c <= ColPenalty; ++c) {
        const std::optional<Money> m = unsignedFigure(row.value(c));
        if (!m)
            return std::nullopt;
        const bool minus = (c >= ColLate && c <= ColLeave) || c == ColPenalty;
        total += minus ? -*m : *m;
    }
    return total;
}

void recomputeTotals(QList<QStringList>& rows) {
    if (rows.isEmpty())
        return;
    const int n = int(rows.size()) - 1;
    QList<std::optional<Money>> sums(WageCols, Money());
    for (int i = 0; i < n; ++i) {
        const std::optional<Money> t = wageTotal(rows[i]);
        rows[i][ColTotal] = t ? text::floatToStr(t->toDouble()) : QString();
        for (int c = ColBase; c <= ColPenalty; ++c) {
            const std::optional<Money> m = unsignedFigure(rows[i][c]);
            if (!m)
                sums[c].reset();
            else if (sums[c])
                *sums[c] += *m;
        }
    }
    QStringList& totals = rows[n];
    for (int c = ColBase; c <= ColPenalty; ++c)
        totals[c] =
            sums[c] ? text::formatFloat(QStringLiteral("0.00"), sums[c]->toDouble()) : QString();
    const std::optional<Money> t = wageTotal(totals);
    totals[ColTotal] = t ? text::floatToStr(t->toDouble()) : QString();
}

std::optional<QPair<int, int>> firstBadCell(const QList<QStringList>& employeeRows) {
    for (int i = 0; i < employeeRows.size(); ++i)
        for (int c = ColBase; c <= ColPenalty; ++c)
            if (!unsignedFigure(employeeRows[i].value(c)))
                return QPair<int, int>{i, c};
    return std::nullopt;
}

QString badCellText(const QString& empno, int col, const QString& cell) {
    const QString what =
        signedText(cell.trimmed()) ? QStringLiteral("不能带正负号") : QStringLiteral("不是数字");
    return QStringLiteral("员工 %1 的“%2”%3,未保存任何记录!")
        .arg(empno, wageHeadings().value(col), what);
}

bool rangeInOrder(const QDate& from, const QDate& to) {
    return from <= to;
}

QString wageMonth(const QDate& to) {
    return to.toString(QStringLiteral("yyyyMM"));
}

bool monthSaved(db::Db& db, const QString& month) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_gz WHERE monthgz = :m"), {{"m", month}});
}

void saveWages(db::Db& db, const QDate& from, const QDate& to,
               const QList<QStringList>& employeeRows, bool overwrite) {
    static const char* const columns[WageCols] = {
        "empno", "empname",  "empmoney",  "serverdraw", "goodsdraw", "jl",
        "kf",    "prodraw",  "selldraw",  "cd",         "kg",        "zt",
        "qj",    "workdraw", "guestdraw", "summoney"};
    const QString month = wageMonth(to);
    db::unitOfWork(db, [&] {
        if (overwrite)
            db.execAffected(QStringLiteral("DELETE FROM tbl_gz WHERE monthgz = :m"),
                            {{"m", month}});
        for (const QStringList& row : employeeRows) {
            QVariantMap v{{"monthgz", month},
                          {"begindate", from.toString(QStringLiteral("yyyy-MM-dd"))},
                          {"enddate", to.toString(QStringLiteral("yyyy-MM-dd"))},
                          {"empno", row.value(ColEmpno).trimmed()},
                          {"empname", row.value(ColName).trimmed()}};
            for (int c = ColBase; c <= ColPenalty; ++c) {
                const Money m = unsignedFigure(row.value(c)).value_or(Money());
                if (c >= ColLate && c <= ColLeave)
                    v.insert(QString::fromLatin1(columns[c]), m.toDouble());
                else
                    v.insert(QString::fromLatin1(columns[c]), m.toVariant());
            }
            v.insert(QStringLiteral("summoney"), wageTotal(row).value_or(Money()).toVariant());
            db.insert(QStringLiteral("tbl_gz"), v);
        }
    });
}

QString wageQuerySql(const WageQuery& q, db::Params* params) {
    QString sql = QStringLiteral("SELECT * FROM tbl_gz WHERE 1 = 1");
    const std::pair<const char*, QString> filters[] = {
        {"monthgz", q.monthgz}, {"empno", q.empno}, {"empname", q.empname}};
    for (const auto& [col, value] : filters) {
        if (value.trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" AND %1 = :%1").arg(QString::fromLatin1(col));
        params->insert(QString::fromLatin1(col), value.trimmed());
    }
    return sql + QStringLiteral(" ORDER BY monthgz, empno");
}

QStringList monthsOfYear(int year) {
    QStringList m;
    for (int i = 1; i <= 12; ++i)
        m << QStringLiteral("%1%2")
                 .arg(year, 4, 10, QLatin1Char('0'))
                 .arg(i, 2, 10, QLatin1Char('0'));
    return m;
}

} // namespace wages
