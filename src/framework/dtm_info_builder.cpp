/*
 * Assembles the DTM's identity and its supported device types into one document. The identity
 * comes from the data model when the context has one, else from the component's own information;
 * both branches leave their date in one string, which is written afterwards. The device types come
 * from a second document loaded from disk, so a failed load costs only the entries, and the
 * identity is still returned.
 */
#include "framework/dtm_info_builder.h"

#include <cstdio>

#include "framework/dtm_context.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"

namespace framework {

namespace {

// "yyyy-mm-dd" of an OLE date; "" for 0 or a value outside the date range.
std::string FdtDate(double oleDate) {
    // The range test is negated so that NaN, which fails every comparison, is refused as well.
    if (oleDate == 0 || !(oleDate >= platform::kMinOleDate && oleDate <= platform::kMaxOleDate)) {
        return "";
    }
    const platform::DateParts parts = platform::SplitOleDate(oleDate);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
    return text;
}

}  // namespace

std::string DtmInfoBuilder::BuildXML(DTMContext& context) const {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kDtmInformationNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    platform::XmlNode info = XMLHelpers::appendElement(root, "DtmInfo");

    platform::XmlNode version = XMLHelpers::appendElement(info, "fdt:VersionInformation");
    std::string date;
    if (auto model = context.DataModel()) {
        version.SetAttribute("name", model->IPrivateDataModel_DTMName());
        version.SetAttribute("vendor", model->IPrivateDataModel_DTMVendor());
        version.SetAttribute("version", model->IPrivateDataModel_DTMVersion());
        date = FdtDate(model->IPrivateDataModel_DTMDate());
    } else {
        const platform::ComponentInfo& app = platform::App();
        version.SetAttribute("name", app.Title);
        version.SetAttribute("vendor", app.CompanyName);
        // Major 1, Minor 2 and Revision 3 give "1.2.3".
        version.SetAttribute("version", std::to_string(app.Major) + "." +
                                            std::to_string(app.Minor) + "." +
                                            std::to_string(app.Revision));
        // A release date that does not parse leaves date empty, and the attribute is then omitted,
        // not written blank.
        if (auto parsed = platform::ParseDateText(app.ReleaseDate)) date = FdtDate(*parsed);
    }
    if (!date.empty()) version.SetAttribute("date", date);

    platform::XmlNode deviceTypes = XMLHelpers::appendElement(info, "DtmDeviceTypes");
    // Without helpers in the context, a default-constructed XMLHelpers supplies the folder.
    const std::filesystem::path folder =
        context.XMLHelpers() ? context.XMLHelpers()->XMLDataPath() : XMLHelpers().XMLDataPath();
    auto file = platform::XmlDocument::Create();
    if (file->Load(folder / "DTMInformation.xml")) {
        for (const auto& entry :
             XMLHelpers::FindElements(file->DocumentElement(), "DtmDeviceType")) {
            deviceTypes.AppendChild(entry);
        }
    }
    return doc->Xml();
}

}  // namespace framework
