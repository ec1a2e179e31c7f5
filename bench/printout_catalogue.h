// Every printout of both programs with typical and with the longest data, for the legibility test
// and printout_samples.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "common/print/paper.h"
#include "common/print/printer_ui.h"

// The printouts of both programs, each drawn by its own drawing function
// with two data sets: typical values, and the longest the fields hold
// (names and remarks at full column width, six-figure amounts, a bill of
// forty lines with staff rows, a commission ticket of ninety items). The
// legibility test draws each on each paper; printout_samples writes each
// to a PDF file.
namespace printouts {

struct Sample {
    QString name;  // a file name: the printout and its data set
    QString title; // as the printout names itself
    bool longest = false;
    // Long enough to go on to a second page of A4.
    bool spansPages = false;
    print::DrawFunction draw;
    // What the printout must print whole where it prints it (the lists'
    // titles and short names; codes, numbers and dates are whole in every
    // printout), and the long free texts it may only cut with "…".
    QStringList whole;
    QStringList freeTexts;
};

QList<Sample> catalogue();

// A4 upright, A5 on its side and an 80 mm roll.
QList<print::Paper> papers();

} // namespace printouts
