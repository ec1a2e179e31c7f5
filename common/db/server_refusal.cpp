// Why a database server refused a connection, read from the code the refusal carries.
#include "common/db/server_refusal.h"

#include <QByteArray>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>

namespace db {

Refusal serverRefusal(const QString& host, int port, const ConnectionSettings& settings,
                      int connectTimeoutS) {
    const QByteArray h = host.toUtf8(), p = QByteArray::number(port),
                     d = settings.database.toUtf8(), u = settings.user.toUtf8(),
                     pw = settings.password.toUtf8(), t = QByteArray::number(connectTimeoutS);
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {h.constData(),  p.constData(), d.constData(), u.constData(),
                            pw.constData(), t.constData(), nullptr};
    PGconn* c = PQconnectStartParams(keys, values, 0);
    if (!c)
        return Refusal::Other;
    struct Finish {
        PGconn* c;
        ~Finish() { PQfinish(c); }
    } finish{c};
    // The verbose form of a message carries its SQLSTATE.
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connectTimeoutS);
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (PQstatus(c) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd f{PQsocket(c), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (left <= 0 || f.fd < 0 || ::poll(&f, 1, int(left)) <= 0)
            return Refusal::Unreachable;
        st = PQconnectPoll(c);
    }
    if (st == PGRES_POLLING_OK)
        return Refusal::Other; // it opens now: the refusal was a passing one
    if (PQconnectionNeedsPassword(c))
        return Refusal::Login;
    // "FATAL:  28P01: password ...": a code has a digit, which the severity before it has not.
    static const QRegularExpression codeRe(
        QStringLiteral(R"(:\s+((?=[A-Z]*[0-9])[0-9A-Z]{5}):\s)"));
    const QRegularExpressionMatch m = codeRe.match(QString::fromUtf8(PQerrorMessage(c)));
    // No code: the server never answered (refused, timed out, a name that does not resolve).
    if (!m.hasMatch())
        return Refusal::Unreachable;
    const QString code = m.captured(1);
    if (code == QLatin1String("28P01") || code == QLatin1String("28000"))
        return Refusal::Login;
    if (code == QLatin1String("3D000"))
        return Refusal::NoDatabase;
    if (code == QLatin1String("57P03"))
        return Refusal::Starting;
    return Refusal::Other;
}

} // namespace db
