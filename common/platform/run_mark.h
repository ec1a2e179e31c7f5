// This running program on its machine: the workstation's name and a mark that tells a copy that
// runs from one that ended.
#pragma once
#include <QString>

namespace platform {

// The name a workstation goes by in the rows it keeps in the shared
// database: the one configured (conn.ini's "Workstation ID"), else the
// account and the machine ("user@host"), so that two machines, or two
// people on one machine, never pass for one workstation.
QString workstationName(const QString& configured);

// The mark of this run of the program, held from its making until its end:
// a token ("host/…", new for every run) and a lock on a file named by it,
// which the system drops when the program ends, also when it is killed. A
// copy of the program reads by the token whether what a run left in the
// database is still that run's (isLive) or was left by a run that ended.
class RunMark {
public:
    RunMark();
    ~RunMark();
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

    const QString& token() const { return token_; }
    // False when the run of the token has ended: it ran on this machine and
    // its lock is gone or free. True while it still holds its lock, and for
    // a run of another machine, which cannot be asked (it is left alone).
    static bool isLive(const QString& token);
    // The lock file of a token (tests).
    static QString lockFile(const QString& token);

private:
    QString token_;
    int fd_ = -1;
};

} // namespace platform
