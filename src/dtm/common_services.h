#pragma once
// Small services shared by the whole DTM: the DTM name from the DTM information file, XML
// attribute reading, the two colours of the private look, the ProgID registry of our own
// classes, object identity and opening a document beside the component.
//
// Reused from the platform, not repeated here: GUIDs (platform/guid.h), hex text
// (platform/hex.h), VariantsEqual and IsInvalidFloat (platform/variant.h), SameTextNotEmpty
// (platform/vb_string.h).

#include <cstdint>
#include <string>

#include "platform/guid.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace dtm {

// Sets the DTM name (see DTMName in trace.h) from the attribute "name" of
// FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation in
// XMLData\DTMInformation.xml; "" when the attribute is missing. A file that does not load,
// or a missing element, keeps the name as it was.
void ReadDTMInformation();

// Empty when Node is Nothing, "" when it has no such attribute, else the attribute's text.
platform::Variant GetXmlAttributeValue(const std::string& AttributeName,
                                       const platform::XmlNode& Node);

// OLE colours (red + 256 * green + 65536 * blue) of the private look.
constexpr int32_t StandardBlue() {
    return 12350265;  // 57, 115, 188
}
constexpr int32_t PageBackColor() {
    return 15851979;  // 203, 225, 241
}

// The process-wide registry of the classes the component offers by ProgID (names compare
// without regard to case). RegisterClass replaces an earlier entry of the same ProgID.
void RegisterClass(const std::string& progId, const platform::Guid& clsid);
bool UnregisterClass(const std::string& progId);
// The class id registered for ProgId; false, and Clsid unchanged, when there is none.
bool GetCLSIDFromProgID(const std::string& ProgId, platform::Guid& Clsid);

// Called by the data model right after it has created its HART unit table; no effect.
template <class HartUnitTable>
void HartUnitsHook(HartUnitTable& /*units*/) {}

// The same object, with no interface query; only the reference the caller receives is added.
inline platform::ObjectPtr ObjectFromPointer(const platform::ObjectPtr& Value) {
    return Value;
}

// Opens File with its associated program through the host. Only an existing regular file
// inside the component folder is opened (symbolic links and ".." are resolved before the
// check); anything else returns false without asking the host.
bool ShellOpen(const std::string& File);

}  // namespace dtm
