// The persistence manager's stored text (the "PersistMan.PropertyBag" entry of a project).
// Whatever the text, the load never fails; what was taken over is saved, and that saved text
// loads and saves to the very same text. The first line of the input is a name read and
// written after the load.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dtm/persist_man.h"
#include "fuzz_support.h"
#include "platform/property_bag.h"
#include "platform/variant.h"

namespace {

std::string Stored(const platform::PropertyBag& bag) {
    return platform::CStr(bag.ReadProperty(dtm::clsPersistMan::kPropertyName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dtm_fuzz::Input in(data, size);
    const std::string name = in.Text('\n');
    platform::PropertyBag bag;
    bag.WriteProperty(dtm::clsPersistMan::kPropertyName, platform::Variant(in.Rest()));

    dtm::clsPersistMan pm;
    pm.IPrivatePersist_ReadFromPropBag(bag);
    const platform::Variant before = pm.ReadProperty(name, platform::Variant("default"));
    pm.WriteProperty(name, platform::Variant("value"));
    if (dtm::IsValidPersistName(name)) {
        dtm_fuzz::Check(platform::CStr(pm.ReadProperty(name)) == "value", "written value lost");
    } else {
        dtm_fuzz::Check(
            platform::StrictEquals(pm.ReadProperty(name, platform::Variant("default")), before),
            "a refused name changed the store");
    }

    platform::PropertyBag saved;
    pm.IPrivatePersist_WriteToPropBag(saved);
    dtm::clsPersistMan reloaded;
    reloaded.IPrivatePersist_ReadFromPropBag(saved);
    platform::PropertyBag again;
    reloaded.IPrivatePersist_WriteToPropBag(again);
    dtm_fuzz::Check(Stored(again) == Stored(saved), "saved text loads differently");
    return 0;
}
