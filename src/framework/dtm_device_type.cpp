/*
 * Holds the identity of a device type and moves it between three places: XML elements, the DTM
 * information file and the project's property bag. Parsing fills the fields from one DtmDeviceType
 * element, and the bag methods store and restore the same fields. The lookups parse entries of the
 * information file into temporary objects and compare them with this one through Matches. Ids are
 * variants holding a number, a text or Empty, and Empty means not given, which the matching rules
 * depend on.
 */
#include "framework/dtm_device_type.h"

#include <cmath>

#include "framework/dtm_context.h"
#include "framework/xml_helpers.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// An id attribute: Empty when absent or blank, a Long when the text is a whole number in
// range, otherwise the text itself.
platform::Variant ReadId(const platform::XmlNode& node, const char* name) {
    // The range is tested before the cast, since converting an out-of-range double to int32_t is
    // undefined. " 42 " becomes the Long 42, while "3000000000" exceeds the upper limit and stays
    // text.
    auto text = node.GetAttribute(name);
    if (!text) return {};
    std::string trimmed = platform::Trim(*text);
    if (trimmed.empty()) return {};
    double value = 0;
    if (platform::TryParseNumber(trimmed, value) && std::floor(value) == value &&
        value >= -2147483648.0 && value <= 2147483647.0) {
        return platform::Variant(static_cast<int32_t>(value));
    }
    return platform::Variant(trimmed);
}

// Unlike ReadId, this neither trims nor converts: an attribute that is present but blank gives a
// text variant, and an absent one gives Empty.
platform::Variant ReadText(const platform::XmlNode& node, const char* name) {
    auto text = node.GetAttribute(name);
    if (!text) return {};
    return platform::Variant(*text);
}

// These names are the storage format of the project. Renaming one makes the value unreachable in
// projects already saved, and the manufacturer key also serves as the marker that a device type
// was stored at all.
constexpr const char* kKeyManufacturerId = "DTMContext.DeviceType.ManufacturerId";
constexpr const char* kKeyDeviceTypeId = "DTMContext.DeviceType.DeviceTypeId";
constexpr const char* kKeyDeviceRevision = "DTMContext.DeviceType.DeviceRevision";
constexpr const char* kKeySupportedLanguages = "DTMContext.DeviceType.SupportedLanguages";
constexpr const char* kKeyEntryDataA = "DTMContext.DeviceType.EntryDataA";
constexpr const char* kKeyEntryDataB = "DTMContext.DeviceType.EntryDataB";
constexpr const char* kKeyEntryDataC = "DTMContext.DeviceType.EntryDataC";
constexpr const char* kKeyName = "DTMContext.DeviceType.Name";
constexpr const char* kKeyVendor = "DTMContext.DeviceType.Vendor";

// A stored id or entry value: a number, a text or Empty; any other kind counts as Empty.
platform::Variant ReadScalar(const platform::PropertyBag& bag, const char* key) {
    platform::Variant value = bag.ReadProperty(key);
    // Boolean is ruled out by its own test, so a stored True does not pass as an id.
    if (value.IsString() || (value.IsNumericType() && value.VarType() != platform::vbBoolean)) {
        return value;
    }
    return {};
}

// A stored name: the text, or empty for anything else.
std::string ReadName(const platform::PropertyBag& bag, const char* key) {
    const platform::Variant value = bag.ReadProperty(key);
    // A stored number is not converted to text here; it gives an empty name.
    return value.IsString() ? platform::CStr(value) : std::string();
}

}  // namespace

// Returns false both for text that yields no document and for a document without a DtmDeviceType
// element; the fields keep their earlier values in the first case.
bool DtmDeviceType::ParseXML(const std::string& xml) {
    auto doc = XMLHelpers::createDocFromXML(xml);
    if (!doc) return false;
    return ParseNode(XMLHelpers::FindFirstElement(doc->DocumentElement(), "DtmDeviceType"));
}

// A null node is refused before anything is assigned, so the object stays as it was. Otherwise
// every field is overwritten, and attributes that are absent reset theirs to Empty or to an empty
// text.
bool DtmDeviceType::ParseNode(const platform::XmlNode& node) {
    if (!node) return false;
    m_ManufacturerId = ReadId(node, "manufacturerId");
    m_DeviceTypeId = ReadId(node, "deviceTypeId");
    m_DeviceRevision = ReadId(node, "deviceRevision");
    m_EntryDataA = ReadText(node, "deviceTypeInformation");

    platform::XmlNode version = XMLHelpers::FindChild(node, "VersionInformation");
    m_Name = version.GetAttribute("name").value_or("");
    m_Vendor = version.GetAttribute("vendor").value_or("");
    m_EntryDataB = ReadText(version, "version");
    m_EntryDataC = ReadText(version, "date");

    // Emptied first, so parsing into an object that was already filled does not append to the old
    // list.
    m_SupportedLanguages.clear();
    platform::XmlNode languages = XMLHelpers::FindChild(node, "SupportedLanguages");
    for (const auto& language : languages.ChildNodes()) {
        if (language.BaseName() != "LanguageId") continue;
        platform::Variant id = ReadId(language, "languageId");
        // ReadId yields a Long for whole numbers in range. A text id such as "en" or a blank one
        // is dropped without failing the parse.
        if (id.VarType() == platform::vbLong) m_SupportedLanguages.push_back(platform::CLng(id));
    }
    return true;
}

// Manufacturer and device type must both be given and equal, while the revision counts only if
// both sides have one. With ids 5 and 10 and no revision, an entry 5, 10 with revision 2 matches;
// with revision 3 on this side it does not.
bool DtmDeviceType::Matches(const DtmDeviceType& entry) const {
    if (m_ManufacturerId.IsEmpty() || m_DeviceTypeId.IsEmpty()) return false;
    if (!platform::VbEquals(m_ManufacturerId, entry.m_ManufacturerId)) return false;
    if (!platform::VbEquals(m_DeviceTypeId, entry.m_DeviceTypeId)) return false;
    if (!m_DeviceRevision.IsEmpty() && !entry.m_DeviceRevision.IsEmpty() &&
        !platform::VbEquals(m_DeviceRevision, entry.m_DeviceRevision)) {
        return false;
    }
    return true;
}

// Entries are tried in the order FindElements delivers them and the first match wins. When this
// object has no revision, that order decides between entries differing in revision alone.
std::shared_ptr<DtmDeviceType> DtmDeviceType::FindSupportedEntry(
    platform::XmlDocument& dtmInformation) const {
    if (m_ManufacturerId.IsEmpty() || m_DeviceTypeId.IsEmpty()) return nullptr;
    for (const auto& node :
         XMLHelpers::FindElements(dtmInformation.DocumentElement(), "DtmDeviceType")) {
        auto entry = std::make_shared<DtmDeviceType>();
        if (entry->ParseNode(node) && Matches(*entry)) return entry;
    }
    return nullptr;
}

std::shared_ptr<DtmDeviceType> DtmDeviceType::FindSupportedEntry(
    const std::string& dtmInformationXml) const {
    auto doc = XMLHelpers::createDocFromXML(dtmInformationXml);
    if (!doc) return nullptr;
    return FindSupportedEntry(*doc);
}

namespace {

// The DTM information file of the context's XML data folder; nullptr when it cannot be read.
std::shared_ptr<platform::XmlDocument> LoadDtmInformation(DTMContext& context) {
    // A context without XML helpers falls back to a temporary helper object's data path.
    std::filesystem::path folder =
        context.XMLHelpers() ? context.XMLHelpers()->XMLDataPath() : XMLHelpers().XMLDataPath();
    auto doc = platform::XmlDocument::Create();
    if (!doc->Load(folder / "DTMInformation.xml")) return nullptr;
    return doc;
}

}  // namespace

std::shared_ptr<DtmDeviceType> DtmDeviceType::FindSupportedEntry(DTMContext& context) const {
    // Tested here as well as in the overload below it, so an incomplete identity does not cause
    // the information file to be loaded for nothing.
    if (m_ManufacturerId.IsEmpty() || m_DeviceTypeId.IsEmpty()) return nullptr;
    const auto doc = LoadDtmInformation(context);
    return doc ? FindSupportedEntry(*doc) : nullptr;
}

// Takes the first DtmDeviceType element without any matching, for callers that have no stored ids
// to compare. Null means that the file could not be loaded or holds no such element.
std::shared_ptr<DtmDeviceType> DtmDeviceType::FirstSupportedEntry(DTMContext& context) {
    const auto doc = LoadDtmInformation(context);
    if (!doc) return nullptr;
    auto entry = std::make_shared<DtmDeviceType>();
    if (!entry->ParseNode(XMLHelpers::FindFirstElement(doc->DocumentElement(), "DtmDeviceType"))) {
        return nullptr;
    }
    return entry;
}

// --- Project ------------------------------------------------------------------------------

void DtmDeviceType::WriteToPropBag(platform::PropertyBag& PropBag) const {
    // The bag stores variants, so the list is rebuilt as an array of them. An empty list is still
    // written, as an array without items.
    std::vector<platform::Variant> languages;
    languages.reserve(m_SupportedLanguages.size());
    for (const int32_t id : m_SupportedLanguages) languages.emplace_back(id);
    PropBag.WriteProperty(kKeyManufacturerId, m_ManufacturerId);
    PropBag.WriteProperty(kKeyDeviceTypeId, m_DeviceTypeId);
    PropBag.WriteProperty(kKeyDeviceRevision, m_DeviceRevision);
    PropBag.WriteProperty(kKeySupportedLanguages, platform::Variant::FromArray(languages));
    PropBag.WriteProperty(kKeyEntryDataA, m_EntryDataA);
    PropBag.WriteProperty(kKeyEntryDataB, m_EntryDataB);
    PropBag.WriteProperty(kKeyEntryDataC, m_EntryDataC);
    PropBag.WriteProperty(kKeyName, platform::Variant(m_Name));
    PropBag.WriteProperty(kKeyVendor, platform::Variant(m_Vendor));
}

bool DtmDeviceType::ReadFromPropBag(const platform::PropertyBag& PropBag) {
    // The key is tested for presence, not for its value: WriteToPropBag writes it even when the id
    // is Empty, so such a project still counts as having a device type. On false the object is
    // unchanged.
    if (!PropBag.Contains(kKeyManufacturerId)) return false;
    std::vector<int32_t> languages;
    const platform::Variant stored = PropBag.ReadProperty(kKeySupportedLanguages);
    // Anything but an array of variants, including a missing value or a byte array, leaves the
    // language list empty and does not fail the read.
    if (stored.IsArray() && !stored.IsByteArray()) {
        for (const platform::Variant& id : stored.ArrayRef().Items) {
            // A language id that is no whole number in range is passed over.
            try {
                // The conversion is guarded item by item, so one id that raises an error does not
                // cost the ids after it.
                if (id.IsNumericType()) languages.push_back(platform::CLng(id));
            } catch (const platform::VbError&) {
            }
        }
    }
    m_ManufacturerId = ReadScalar(PropBag, kKeyManufacturerId);
    m_DeviceTypeId = ReadScalar(PropBag, kKeyDeviceTypeId);
    m_DeviceRevision = ReadScalar(PropBag, kKeyDeviceRevision);
    // Replaces the old list even when no language could be read, so nothing from an earlier state
    // of the object survives.
    m_SupportedLanguages = std::move(languages);
    m_EntryDataA = ReadScalar(PropBag, kKeyEntryDataA);
    m_EntryDataB = ReadScalar(PropBag, kKeyEntryDataB);
    m_EntryDataC = ReadScalar(PropBag, kKeyEntryDataC);
    m_Name = ReadName(PropBag, kKeyName);
    m_Vendor = ReadName(PropBag, kKeyVendor);
    return true;
}

}  // namespace framework
