/*
 * Converts a function call between its XML document and the three values the object holds:
 * function id, application id and operation phase. ParseXML replaces all three together after the
 * checks have passed, and GetXML writes whatever is held at that moment. Both go through one token
 * table, in which the position of a token is its number.
 */
#include "framework/function_call.h"

#include <array>
#include <cmath>

#include "framework/fdt/fdt_namespaces.h"
#include "framework/xml_helpers.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// The order is the numbering: position 0 is fdtAdjustSetValue and position 11
// fdtOnlineParameterize. Inserting or moving an entry would change the meaning of ids already in
// use.
constexpr std::array<const char*, 16> kApplicationIds = {
    "fdtAdjustSetValue", "fdtAssetManagement",
    "fdtAuditTrail",     "fdtConfiguration",
    "fdtDiagnosis",      "fdtForce",
    "fdtManagement",     "fdtObserve",
    "fdtOfflineCompare", "fdtOfflineParameterize",
    "fdtOnlineCompare",  "fdtOnlineParameterize",
    "fdtIdentify",       "fdtCalibration",
    "fdtMainOperation",  "fdtNetworkManagement",
};

bool ReadWholeNumber(const std::string& text, int32_t& value) {
    double number = 0;
    // The range is tested before the cast, because converting a double outside int32_t is
    // undefined in C++. A fraction such as 3.5 fails the floor comparison, and value stays
    // untouched on failure.
    if (!platform::TryParseNumber(text, number) || std::floor(number) != number ||
        number < -2147483648.0 || number > 2147483647.0) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

}  // namespace

std::string FunctionCall::ApplicationIdToken(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(kApplicationIds.size())) return "";
    return kApplicationIds[static_cast<size_t>(id)];
}

int32_t FunctionCall::ApplicationIdOfToken(const std::string& token) {
    for (size_t i = 0; i < kApplicationIds.size(); ++i) {
        if (token == kApplicationIds[i]) return static_cast<int32_t>(i);
    }
    return -1;
}

bool FunctionCall::ParseXML(const std::string& xml) {
    auto doc = XMLHelpers::createDocFromXML(xml);
    if (!doc) return false;
    platform::XmlNode call = XMLHelpers::FindFirstElement(doc->DocumentElement(), "FunctionCall");
    if (!call) return false;
    int32_t functionId = 0;
    if (!ReadWholeNumber(platform::Trim(call.GetAttribute("functionId").value_or("")),
                         functionId)) {
        return false;
    }

    platform::Variant applicationId;
    platform::XmlNode app = XMLHelpers::FindChild(call, "ApplicationId");
    if (auto token = app.GetAttribute("applicationId")) {
        std::string trimmed = platform::Trim(*token);
        int32_t number = ApplicationIdOfToken(trimmed);
        // The token table is tried first, then a plain number, and what is left stays text.
        // "fdtDiagnosis" and "4" both give 4, "99" gives 99 though no token has that number, and a
        // blank attribute leaves the id empty.
        if (number >= 0 || ReadWholeNumber(trimmed, number)) {
            applicationId = platform::Variant(number);
        } else if (!trimmed.empty()) {
            applicationId = platform::Variant(trimmed);
        }
    }

    // The members are assigned only from here on, after the last possible return of false. A call
    // without an application or phase also clears the values of an earlier parse.
    m_FunctionId = functionId;
    m_ApplicationId = applicationId;
    m_OperationPhase = call.GetAttribute("operationPhase").value_or("");
    return true;
}

std::string FunctionCall::GetXML() const {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kDtmFunctionCallNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    root.SetAttribute("xmlns:appId", fdt::kApplicationIdNamespace);
    platform::XmlNode call = XMLHelpers::appendElement(root, "FunctionCall");
    call.SetAttribute("functionId", std::to_string(m_FunctionId));
    if (!m_OperationPhase.empty()) call.SetAttribute("operationPhase", m_OperationPhase);

    std::string token;
    if (m_ApplicationId.IsNumericType()) {
        token = ApplicationIdToken(platform::CLng(m_ApplicationId));
        // A number outside the table is written as digits, so 99 comes out as "99" and ParseXML
        // reads it back as 99.
        if (token.empty()) token = platform::CStr(m_ApplicationId);
    } else if (m_ApplicationId.IsString()) {
        token = m_ApplicationId.StringRef();
    }
    // An empty application id writes no ApplicationId element at all.
    if (!token.empty()) {
        XMLHelpers::appendElement(call, "appId:ApplicationId").SetAttribute("applicationId", token);
    }
    return doc->Xml();
}

}  // namespace framework
