// A run's mark: live while its program runs, ended when it ends or is killed; the workstation's
// name.
#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/run_mark.h"

using platform::RunMark;

namespace {

TEST(RunMark, IsLiveWhileItsRunHoldsItAndEndedAfter) {
    QString token;
    {
        RunMark mark;
        token = mark.token();
        EXPECT_TRUE(token.startsWith(QSysInfo::machineHostName() + "/"));
        EXPECT_NE(RunMark().token(), token);
        EXPECT_TRUE(RunMark::isLive(token));
        EXPECT_TRUE(RunMark::isLive(token)); // asking takes nothing from it
    }
    EXPECT_FALSE(RunMark::isLive(token));
    EXPECT_FALSE(QFile::exists(RunMark::lockFile(token)));
}

// A program killed while it holds its mark: its lock file stays, its lock
// goes with it.
TEST(RunMark, ARunThatWasKilledHasEnded) {
    const QString token = QSysInfo::machineHostName() + "/killed-" + QString::number(::getpid());
    const QByteArray path = QFile::encodeName(RunMark::lockFile(token));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(RunMark::isLive(token));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(QFile::exists(RunMark::lockFile(token)));
    EXPECT_FALSE(RunMark::isLive(token));
    EXPECT_FALSE(QFile::exists(RunMark::lockFile(token)));
}

// What another machine's run holds cannot be asked here: it is left alone.
TEST(RunMark, ARunOfAnotherMachineIsLeftAlone) {
    EXPECT_TRUE(RunMark::isLive(QStringLiteral("another-machine.invalid/1234")));
    EXPECT_TRUE(RunMark::isLive(QStringLiteral("no-host-part")));
}

TEST(RunMark, AWorkstationIsTheOneConfiguredElseTheAccountOnTheMachine) {
    EXPECT_EQ(platform::workstationName(QStringLiteral("  前台二号 ")), QStringLiteral("前台二号"));
    const QString unnamed = platform::workstationName(QStringLiteral("  "));
    EXPECT_TRUE(unnamed.endsWith("@" + QSysInfo::machineHostName())) << unnamed.toStdString();
    EXPECT_GT(unnamed.indexOf('@'), 0);
}

} // namespace
