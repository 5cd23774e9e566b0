// A stored instance loaded from the frame's property bag into a new DTM object, as the frame
// opens a project. Whatever the bag holds, the load ends (True or False) without escaping
// errors; the instance then saves, and a second load and save of that saved bag must give
// the very same bag: saving a loaded instance changes nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/property_bag.h"

namespace {

// Loads the bag into a new instance and saves it again.
platform::PropertyBag LoadAndSave(platform::EventLoop& loop, const platform::PropertyBag& bag) {
    const std::shared_ptr<dtm::DTMMain> dtm = dtm::CreateDTMMain();
    dtm->Class_ReadProperties(bag);
    loop.DoEvents();
    platform::PropertyBag saved;
    dtm_fuzz::Check(dtm->Class_WriteProperties(saved), "a loaded instance cannot be saved");
    dtm->IDtm_PrepareToRelease();
    loop.DoEvents();
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<platform::PropertyBag> bag =
        platform::PropertyBag::FromXml(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!bag) return 0;

    platform::EventLoop loop{std::make_shared<platform::ManualClock>()};
    platform::EventLoop::ScopedCurrent current{loop};
    const platform::PropertyBag first = LoadAndSave(loop, *bag);
    const platform::PropertyBag second = LoadAndSave(loop, first);
    dtm_fuzz::Check(second.ToXml() == first.ToXml(), "a saved instance loads differently");
    return 0;
}
