// printout_samples --out DIR: every printout of both programs, with typical and the longest data,
// as PDF files on each paper.
#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

#include "bench/printout_catalogue.h"

// Writes DIR/<printout>-<data set>-<paper>.pdf for every printout of the
// catalogue and every paper, through the printouts' own drawing functions,
// and lists the files it wrote.
int main(int argc, char** argv) {
    // No window is shown: the offscreen platform unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: printout_samples --out DIR\n");
        return 2;
    }
    const QDir out(args.at(at + 1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "printout_samples: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    int failed = 0;
    for (const printouts::Sample& s : printouts::catalogue()) {
        for (const print::Paper& p : printouts::papers()) {
            const QString file = out.filePath(s.name + QLatin1Char('-') + p.name + ".pdf");
            if (print::printToPdf(file, p, s.title, s.draw)) {
                std::printf("%s\n", qPrintable(file));
            } else {
                std::fprintf(stderr, "printout_samples: cannot write %s\n", qPrintable(file));
                ++failed;
            }
        }
    }
    return failed ? 1 : 0;
}
