// Reading what a window's print preview would put on paper.
#include "support/preview_texts.h"

#include <gtest/gtest.h>

#include "common/print/grid_print.h"
#include "common/print/grid_print_ui.h"
#include "common/print/recording_device.h"
#include "common/ui/dialogs.h"

namespace testing_support {

void capturePreviewTexts(QStringList* texts, int page) {
    // The call only queues the script; texts is filled when the dialog appears, so the list must
    // live until then.
    ui::pushDialogScript([texts, page](QDialog& d) {
        auto* p = dynamic_cast<print::PreviewDialog*>(&d);
        ASSERT_TRUE(p) << "the dialog shown is not a print preview";
        print::RecordingDevice dev(96, print::a4Pixels(p->landscape()));
        p->draw(dev);
        // Any negative page, the default -1 included, takes the texts of the whole device; from 0
        // up, pageTexts picks one.
        for (const print::DrawnText& t : page < 0 ? dev.texts : dev.pageTexts(page))
            *texts << t.text;
        d.reject();
    });
}

} // namespace testing_support
