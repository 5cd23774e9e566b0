/*
 * Gives the rest of the DTM its name from an XML file, a process-wide map from ProgID to class id,
 * and a way to open a document beside the component. Registration, removal and look-up share one
 * map and fold the ProgID to lower case first, so all three agree on the key. Opening a file
 * resolves both the file and the component folder before comparing them, then leaves the opening
 * itself to the host.
 */
#include "dtm/common_services.h"

#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>

#include "dtm/trace.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"

namespace dtm {
namespace {

// ProgID (lower case) -> class id; once per process.
std::map<std::string, platform::Guid>& ClassRegistry() {
    static std::map<std::string, platform::Guid> registry;
    return registry;
}

// True when path lies strictly below folder; both are canonical.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Whole path elements are compared, not text: for the folder /app/dtm the file /app/dtm2/a.pdf
    // fails because dtm2 differs from dtm.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        // A trailing separator of the folder shows as an empty last element.
        if (f->empty() && std::next(f) == folder.end()) break;
        if (p == path.end() || *p != *f) return false;
    }
    // Nothing left of path means it is the folder itself, which does not count as inside.
    return p != path.end();
}

}  // namespace

void ReadDTMInformation() {
    auto doc = platform::XmlDocument::Create();
    if (!doc->Load(platform::ComponentPath("\\XMLData\\DTMInformation.xml"))) return;
    const platform::XmlNode node = doc->SelectSingleNode(
        "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation");
    if (!node) return;
    SetDTMName(platform::CStr(GetXmlAttributeValue("name", node)));
}

platform::Variant GetXmlAttributeValue(const std::string& AttributeName,
                                       const platform::XmlNode& Node) {
    if (!Node) return {};
    return platform::Variant(Node.GetAttribute(AttributeName).value_or(std::string()));
}

void RegisterClass(const std::string& progId, const platform::Guid& clsid) {
    ClassRegistry()[platform::LCase(progId)] = clsid;
}

bool UnregisterClass(const std::string& progId) {
    return ClassRegistry().erase(platform::LCase(progId)) > 0;
}

bool GetCLSIDFromProgID(const std::string& ProgId, platform::Guid& Clsid) {
    const auto& registry = ClassRegistry();
    const auto it = registry.find(platform::LCase(ProgId));
    if (it == registry.end()) return false;
    Clsid = it->second;
    return true;
}

bool ShellOpen(const std::string& File) {
    try {
        // A NUL inside the name would end it early for interfaces that take C strings.
        if (File.empty() || File.find('\0') != std::string::npos) return false;
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::canonical(File, ec);
        if (ec || !std::filesystem::is_regular_file(file, ec) || ec) return false;
        const std::filesystem::path folder =
            std::filesystem::canonical(platform::ComponentPath(""), ec);
        if (ec || !IsInside(file, folder)) {
            WriteTrace("-ShellOpen", "refused: outside the component folder", nullptr);
            return false;
        }
        // The host gets the resolved path that passed the check, not the caller's text.
        return platform::Host().ShellOpen(file.string());
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace dtm
