// Reading what a window's print preview would put on paper.
#pragma once
#include <QStringList>

namespace testing_support {

// Scripts the next dialog as a print preview: it is drawn on an A4 recording
// device of the preview's orientation, the texts of every page (or of page
// `page` alone) are appended to *texts, and the preview is closed. Fails the
// test when the next dialog is not a preview.
void capturePreviewTexts(QStringList* texts, int page = -1);

} // namespace testing_support
