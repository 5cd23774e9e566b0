#pragma once
// A device type as FDT describes it (the fdt:DtmDeviceType element): the type that the frame
// gives a new instance, and each entry of the DTM's own list of supported device types.
//
// Read from the first element named DtmDeviceType (any prefix) of a document, which may also
// be the document's root:
//   <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65" deviceRevision="1"
//                      deviceTypeInformation="...">
//     <fdt:VersionInformation name="..." vendor="..." version="..." date="..."/>
//     <fdt:SupportedLanguages><fdt:LanguageId languageId="9"/></fdt:SupportedLanguages>
//   </fdt:DtmDeviceType>
// Ids are Long Variants when their text is a whole number, else the text; Empty when absent.
// EntryDataA/B/C are opaque to the DTM: deviceTypeInformation, the version and the date of
// the entry (Empty when absent); they are copied from the DTM's matching entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {

class DTMContext;

class DtmDeviceType : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "DtmDeviceType"; }

    // False, and nothing changed, when the text does not parse or holds no DtmDeviceType.
    bool ParseXML(const std::string& xml);
    // Reads the element itself (a DtmDeviceType element); false when node is Nothing.
    bool ParseNode(const platform::XmlNode& node);

    const platform::Variant& ManufacturerId() const { return m_ManufacturerId; }
    const platform::Variant& DeviceTypeId() const { return m_DeviceTypeId; }
    const platform::Variant& DeviceRevision() const { return m_DeviceRevision; }
    void SetManufacturerId(platform::Variant v) { m_ManufacturerId = std::move(v); }
    void SetDeviceTypeId(platform::Variant v) { m_DeviceTypeId = std::move(v); }
    void SetDeviceRevision(platform::Variant v) { m_DeviceRevision = std::move(v); }

    // Language ids (LANGIDs) in document order; empty when the type lists none.
    const std::vector<int32_t>& SupportedLanguages() const { return m_SupportedLanguages; }
    void SetSupportedLanguages(std::vector<int32_t> ids) { m_SupportedLanguages = std::move(ids); }

    const platform::Variant& EntryDataA() const { return m_EntryDataA; }
    const platform::Variant& EntryDataB() const { return m_EntryDataB; }
    const platform::Variant& EntryDataC() const { return m_EntryDataC; }
    void SetEntryDataA(platform::Variant v) { m_EntryDataA = std::move(v); }
    void SetEntryDataB(platform::Variant v) { m_EntryDataB = std::move(v); }
    void SetEntryDataC(platform::Variant v) { m_EntryDataC = std::move(v); }

    const std::string& Name() const { return m_Name; }
    const std::string& Vendor() const { return m_Vendor; }
    void SetName(std::string v) { m_Name = std::move(v); }
    void SetVendor(std::string v) { m_Vendor = std::move(v); }

    // The DTM's supported device type that matches this one: same manufacturer id and device
    // type id (compared as Variants), and the same revision when both give one. nullptr when
    // either id of this type is Empty or no entry matches. The entries are the DtmDeviceType
    // elements of the DTM information file "DTMInformation.xml" in the context's XML data
    // folder.
    std::shared_ptr<DtmDeviceType> FindSupportedEntry(DTMContext& context) const;
    // The same against the entries of a DTM information document given as text.
    std::shared_ptr<DtmDeviceType> FindSupportedEntry(const std::string& dtmInformationXml) const;
    std::shared_ptr<DtmDeviceType> FindSupportedEntry(platform::XmlDocument& dtmInformation) const;

    bool Matches(const DtmDeviceType& entry) const;
    // The first device type of the DTM information file, nullptr when there is none.
    static std::shared_ptr<DtmDeviceType> FirstSupportedEntry(DTMContext& context);

    // The instance's device type in the project: ids, languages, entry data, name and vendor
    // under the keys "DTMContext.DeviceType." followed by the member name (the languages as an
    // array of Longs). The read is False, and nothing changed, when the bag holds no device
    // type (a project saved before the device type was stored); a name or vendor the bag does
    // not hold is read as empty.
    void WriteToPropBag(platform::PropertyBag& PropBag) const;
    bool ReadFromPropBag(const platform::PropertyBag& PropBag);

  private:
    platform::Variant m_ManufacturerId;
    platform::Variant m_DeviceTypeId;
    platform::Variant m_DeviceRevision;
    std::vector<int32_t> m_SupportedLanguages;
    platform::Variant m_EntryDataA;
    platform::Variant m_EntryDataB;
    platform::Variant m_EntryDataC;
    std::string m_Name;
    std::string m_Vendor;
};

}  // namespace framework
