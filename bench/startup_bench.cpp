// Start of the front desk to its login window, on a demo SQLite database:
// the main window, the data module, both login windows (each reads the INI
// file and opens the connection) and every registered start-time window.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "common/db/db.h"
#include "common/platform/program_dir.h"
#include "common/ui/messages.h"
#include "db/setup.h"
#include "frontdesk/app/startup_ui.h"

namespace {

void BM_FrontdeskStartToLogin(benchmark::State& state) {
    QTemporaryDir dir;
    platform::setProgramDir(dir.path());
    {
        QFile ini(dir.filePath("databaseconnection.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[connect]\r\nProvider=SQLite\r\nData Source=salondb.sqlite3\r\nCOMID=B\r\n");
    }
    {
        db::ConnectionSettings s;
        s.dataSource = dir.filePath("salondb.sqlite3");
        db::Db d("bench_setup", s, dir.path());
        d.openCreating();
        salondb::applySchema(d);
        salondb::seed(d);
    }
    ui::RecordingMessages messages;
    ui::Messages::setService(&messages);
    for (auto _ : state) {
        frontdesk::createStartObjects();
        frontdesk::createSecondLogin();
        state.PauseTiming();
        frontdesk::destroyStartObjects();
        state.ResumeTiming();
    }
    ui::Messages::setService(nullptr);
    if (!messages.shown.isEmpty())
        state.SkipWithError(messages.last().toUtf8().constData());
}
BENCHMARK(BM_FrontdeskStartToLogin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
