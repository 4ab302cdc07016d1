// The colour-names table: comma-separated names and hexadecimal forms, one a
// line, and a colour looked up in it.
#include "FuzzSupport.h"
#include "library/ColorUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<MWColorNames> names = colorNamesDictFromData(FuzzSupport::bytesOf(data, size));
    if (!names)
        return 0;
    // A colour whose hexadecimal form the input itself may hold.
    const auto channel = [&](size_t i) { return i < size ? data[i] / 255.0 : 0.0; };
    const MWColorNameTable table(std::move(names));
    table.nameOf(MWColor::rgb(channel(0), channel(1), channel(2)));
    return 0;
}
