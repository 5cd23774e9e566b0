// The frame's property-bag file. A bag that reads is written again; that text must read back
// and write the very same text. The layout the bag writes is read straight from the text and
// any other form through the document reader: a comment behind the root element makes a text
// such another form, and it must read alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/property_bag.h"
#include "platform/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const std::optional<platform::PropertyBag> bag = platform::PropertyBag::FromXml(xml);
    if (!bag) return 0;

    const std::string written = bag->ToXml();
    const std::optional<platform::PropertyBag> back = platform::PropertyBag::FromXml(written);
    dtm_fuzz::Check(back.has_value(), "written bag does not read");
    dtm_fuzz::Check(back->Names() == bag->Names(), "names differ after writing");
    dtm_fuzz::Check(back->ToXml() == written, "bag writes differently after reading back");
    for (const std::string& text : {std::string(xml), written}) {
        const std::optional<platform::PropertyBag> other =
            platform::PropertyBag::FromXml(text + "<!-- another form -->");
        dtm_fuzz::Check(other.has_value(), "bag does not read behind a comment");
        dtm_fuzz::Check(other->ToXml() == bag->ToXml(), "bag reads differently behind a comment");
    }
    for (const std::string& name : bag->Names()) {
        dtm_fuzz::Check(back->ReadProperty(name).VarType() == bag->ReadProperty(name).VarType(),
                        "value type differs after writing");
    }
    return 0;
}
