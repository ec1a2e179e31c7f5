// Why a database server refused a connection, read from the code the refusal carries.
#pragma once
#include <QString>

#include "common/db/settings.h"

namespace db {

// What kept a connection to the server from opening.
enum class Refusal {
    Unreachable, // no server answered at that address and port
    Starting,    // the server is starting up or shutting down
    Login,       // the user or the password was refused
    NoDatabase,  // the server has no such database
    Other,
};

// Connects once more, with libpq itself, and reads the SQLSTATE of the server's refusal: the
// driver passes on only the refusal's text, in the desktop's language, where the code says the
// same on every machine. Waits at most about connectTimeoutS seconds.
Refusal serverRefusal(const QString& host, int port, const ConnectionSettings& settings,
                      int connectTimeoutS);

} // namespace db
