// The bar's saved place: the text read back from the settings, put on the
// screen it names.
#include "FuzzSupport.h"
#include "toolkit/SavedFrame.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<SavedFrame::Parsed> parsed =
        SavedFrame::parse(QString::fromUtf8(FuzzSupport::bytesOf(data, size)));
    if (!parsed)
        return 0;
    SavedFrame::placeOn(parsed->frame, parsed->screenArea);
    // What was read is written back the same, or the bar would wander a
    // little further on every launch.
    const std::optional<SavedFrame::Parsed> again =
        SavedFrame::parse(SavedFrame::format(parsed->frame, parsed->screenArea));
    if (!again || again->frame != parsed->frame || again->screenArea != parsed->screenArea)
        abort();
    return 0;
}
