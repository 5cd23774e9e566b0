/*
 * Renders a dictionary section as a function list, with the caller's overrides laid over the
 * entries' own flags. Enabling or disabling a function only records a state under its name;
 * nothing is checked against the dictionary then. BuildXML looks up that state for each entry, so
 * a call affects only the builds that follow it, and it stays in force for all of them. An
 * override whose name no entry carries has no effect.
 */
#include "framework/dtm_functions_builder.h"

#include <cstdint>

#include "framework/dtm_context.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/language_dictionary.h"
#include "framework/xml_helpers.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

constexpr const char* kFunctionKeyPrefix = "func_";

// The function id of an entry key "func_<n>"; false for any other key.
bool FunctionIdOfKey(const std::string& key, int32_t& id) {
    const std::string prefix = kFunctionKeyPrefix;
    // The size test demands at least one character after the prefix, which is what makes reading
    // digits[0] below valid. The prefix is compared with regard to case.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = key.substr(prefix.size());
    size_t start = digits[0] == '-' ? 1 : 0;
    // A lone "-" is refused, and the limit of ten characters, sign included, keeps std::stoll from
    // throwing for a number out of its range.
    if (start == digits.size() || digits.size() > 10) return false;
    for (size_t i = start; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
    }
    const long long value = std::stoll(digits);
    // Ten digits can still exceed 32 bits: "2147483647" is accepted, "2147483648" gets past the
    // length test and is refused here, with id left untouched.
    if (value < INT32_MIN || value > INT32_MAX) return false;
    id = static_cast<int32_t>(value);
    return true;
}

// An entry flag: "1"/"true" true, "0"/"false" false (any case), anything else the default.
bool ReadFlag(const platform::XmlNode& entry, const char* name, bool defaultValue) {
    auto text = entry.GetAttribute(name);
    if (!text) return defaultValue;
    const std::string value = platform::Trim(*text);
    if (value == "1" || platform::SameText(value, "true")) return true;
    if (value == "0" || platform::SameText(value, "false")) return false;
    return defaultValue;
}

}  // namespace

// Overwrites an existing state in place, so the list holds one entry per name whatever its case,
// and the first hit in FindOverride is also the latest call.
void DtmFunctionsBuilder::SetState(const std::string& name, State state) {
    for (auto& entry : m_Overrides) {
        if (platform::SameText(entry.Name, name)) {
            entry.Value = state;
            return;
        }
    }
    m_Overrides.push_back({name, state});
}

// The pointer leads into m_Overrides, so it must not be kept across a SetState call, which may
// reallocate the vector. nullptr means that the entry's own flag stands.
const DtmFunctionsBuilder::Override* DtmFunctionsBuilder::FindOverride(
    const std::string& name) const {
    for (const auto& entry : m_Overrides) {
        if (platform::SameText(entry.Name, name)) return &entry;
    }
    return nullptr;
}

void DtmFunctionsBuilder::EnableFunction(const std::string& name) {
    SetState(name, State::Enabled);
}

void DtmFunctionsBuilder::DisableFunction(const std::string& name, int32_t hidden,
                                          int32_t /*reserved*/) {
    SetState(name, hidden != 0 ? State::Hidden : State::Disabled);
}

std::string DtmFunctionsBuilder::BuildXML(DTMContext& context,
                                          const std::string& sectionName) const {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kDtmFunctionsNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    root.SetAttribute("xmlns:appId", fdt::kApplicationIdNamespace);
    platform::XmlNode functions = XMLHelpers::appendElement(root, "Functions");

    platform::XmlNode section;
    if (context.Dictionary()) section = context.Dictionary()->Section(sectionName);
    for (const auto& entry : section.ChildNodes()) {
        int32_t functionId = 0;
        if (!FunctionIdOfKey(entry.GetAttribute("key").value_or(""), functionId)) continue;
        const std::string label = entry.GetAttribute("label").value_or("");
        // The label steps in only when the attribute is absent; name="" stays an empty name.
        const std::string name = entry.GetAttribute("name").value_or(label);
        bool enabled = ReadFlag(entry, "enabled", true);
        // An override wins in both directions: an entry with enabled="0" is listed with "1" after
        // EnableFunction. Hidden leaves before a node is created, so nothing has to be removed
        // again.
        if (const Override* change = FindOverride(name)) {
            if (change->Value == State::Hidden) continue;
            enabled = change->Value == State::Enabled;
        }

        const std::string applicationId = entry.GetAttribute("applicationId").value_or("");
        platform::XmlNode function;
        // An empty applicationId counts like an absent one and gives a plain Function.
        if (!applicationId.empty()) {
            function = XMLHelpers::appendElement(functions, "StandardFunction");
            function.SetAttribute("functionId", std::to_string(functionId));
            function.SetAttribute("printableStandardFunction",
                                  ReadFlag(entry, "printable", true) ? "1" : "0");
            XMLHelpers::appendElement(function, "appId:ApplicationId")
                .SetAttribute("applicationId", applicationId);
        } else {
            function = XMLHelpers::appendElement(functions, "Function");
            function.SetAttribute("functionId", std::to_string(functionId));
            function.SetAttribute("label", label);
            function.SetAttribute("printable", ReadFlag(entry, "printable", false) ? "1" : "0");
        }
        XMLHelpers::appendElement(function, "Status").SetAttribute("enabled", enabled ? "1" : "0");
    }
    return doc->Xml();
}

}  // namespace framework
