/*
 * Translates between HartCommDocument and the XML text of the FDT HART communication documents, in
 * both directions. BuildHartDocument chooses the element and its attributes by Kind, and
 * ParseHartDocument chooses the Kind by the name of the first element under the root. The
 * attribute readers report failure through their return value, so one bad attribute turns the
 * whole result into an Unreadable document instead of a half-filled one. Absent optional
 * attributes leave the defaults of HartCommDocument in place. MaskHartDocumentData works on the
 * parsed text directly and does not go through HartCommDocument. The functions share no state, so
 * they need no order of calls.
 */
#include "framework/fdt_hart_documents.h"

#include <optional>

#include "framework/fdt/fdt_namespaces.h"
#include "framework/xml_helpers.h"
#include "platform/hex.h"
#include "platform/xml.h"

namespace framework {

namespace {

using platform::XmlNode;

// The prefix is resolved by the xmlns:fdt attribute that NewDocument puts on the root. ReadData
// and the masking look the element up by its bare name.
constexpr const char* kCommunicationData = "fdt:CommunicationData";

// Decimal digits only, at most `max`.
std::optional<int64_t> ParseNumber(std::string_view text, int64_t max) {
    // Ten digits give at most 9999999999, which fits int64_t, so the loop cannot overflow before
    // the comparison with max. Leading zeros count toward the length: "007" gives 7, but eleven
    // digits are refused whatever their value.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        // A sign, a blank or a decimal point also ends here, so "-1" and " 5" are invalid rather
        // than partly read.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

// The attribute as a number 0..max; nullopt when missing or invalid.
std::optional<int32_t> NumberAttribute(const XmlNode& node, std::string_view name, int64_t max) {
    const auto text = node.GetAttribute(name);
    if (!text) return std::nullopt;
    const auto value = ParseNumber(*text, max);
    if (!value) return std::nullopt;
    // The cast loses nothing because the callers pass a max of 255 or 0x7FFFFFFF, both within
    // int32_t.
    return static_cast<int32_t>(*value);
}

// A required ui1 attribute: false when missing or invalid.
bool ReadByteAttribute(const XmlNode& node, std::string_view name, int32_t& target) {
    const auto value = NumberAttribute(node, name, 255);
    if (!value) return false;
    // Written only after the check, so target keeps its former value on failure.
    target = *value;
    return true;
}

// An optional ui1 attribute: absent leaves target; present and invalid is a failure.
bool ReadOptionalByteAttribute(const XmlNode& node, std::string_view name, int32_t& target) {
    // Presence is tested apart from validity: shortAddress="300" must fail the document, while no
    // shortAddress at all keeps the default.
    if (!node.GetAttribute(name)) return true;
    return ReadByteAttribute(node, name, target);
}

// An optional boolean: absent leaves target alone and still counts as success. The spelling is
// exact, so "TRUE" or an empty text is a failure.
bool ReadBooleanAttribute(const XmlNode& node, std::string_view name, bool& target) {
    const auto text = node.GetAttribute(name);
    if (!text) return true;
    if (*text == "1" || *text == "true") {
        target = true;
    } else if (*text == "0" || *text == "false") {
        target = false;
    } else {
        return false;
    }
    return true;
}

// The byte array of the CommunicationData child; no child is no data. False on bad hex.
bool ReadData(const XmlNode& parent, std::vector<uint8_t>& data) {
    // Cleared first so that a document without the child, or a failed read, does not keep earlier
    // bytes.
    data.clear();
    const XmlNode child = XMLHelpers::FindChild(parent, "CommunicationData");
    if (!child) return true;
    // A child without byteArray is treated like an empty one: success with no data.
    const std::string text = child.GetAttribute("byteArray").value_or("");
    if (text.size() % 2 != 0) return false;
    // An exception from the hex conversion becomes an ordinary false here, which ParseHartDocument
    // turns into Unreadable; ParseHartDocument has no handler of its own.
    try {
        data = platform::HexToBytes(text);
    } catch (...) {
        return false;
    }
    return true;
}

std::string Text(int64_t value) {
    return std::to_string(value);
}

// Creates the root with its namespaces and hands the document out through doc, because the caller
// fills the returned root and then needs the document itself for the final Xml() call.
XmlNode NewDocument(std::shared_ptr<platform::XmlDocument>& doc) {
    doc = platform::XmlDocument::Create();
    XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kHartCommunicationNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    return root;
}

// The element is written for an empty vector too, with an empty byteArray, which ReadData reads
// back as no data.
void AppendData(XmlNode parent, const std::vector<uint8_t>& data) {
    parent.AppendElement(kCommunicationData).SetAttribute("byteArray", platform::BytesToHex(data));
}

// A fresh document has the Kind Unreadable by default. Returning it drops the fields read before a
// failure, so callers cannot pick up part of a bad document.
HartCommDocument Unreadable() {
    return HartCommDocument{};
}

}  // namespace

std::string HartCommunicationErrorText(int32_t code) {
    switch (code) {
        case ceNone:
            return "no error";
        case ceNoAnswer:
            return "no answer";
        case ceFrameError:
            return "frame error";
        case ceCommandMismatch:
            return "answer to another command";
        case ceNotConnected:
            return "not connected";
        case ceAborted:
            return "aborted";
        case ceRequestRefused:
            return "request refused";
        case ceBadResponse:
            return "response not readable";
        case ceCodingError:
            return "request or response coding failed";
        default:
            return "communication error";
    }
}

// Values are written without a range check, so the caller must keep them within what
// ParseHartDocument accepts. A ShortAddress of 64, for example, would be written here and make the
// document Unreadable on the other side.
std::string BuildHartDocument(const HartCommDocument& doc) {
    std::shared_ptr<platform::XmlDocument> xml;
    XmlNode root = NewDocument(xml);
    switch (doc.Kind) {
        case HartDocumentKind::ConnectRequest: {
            XmlNode node = root.AppendElement("ConnectRequest");
            node.SetAttribute("shortAddress", Text(doc.ShortAddress));
            node.SetAttribute("preambleCount", Text(doc.PreambleCount));
            node.SetAttribute("primaryMaster", doc.PrimaryMaster ? "1" : "0");
            break;
        }
        case HartDocumentKind::ConnectResponse: {
            XmlNode node = root.AppendElement("ConnectResponse");
            node.SetAttribute("communicationReference", doc.CommunicationReference);
            // A negative identity field means not reported and is left out; writing "-1" would
            // make the reader reject the whole response.
            if (doc.ManufacturerId >= 0)
                node.SetAttribute("manufacturerId", Text(doc.ManufacturerId));
            if (doc.DeviceTypeId >= 0) node.SetAttribute("deviceTypeId", Text(doc.DeviceTypeId));
            // Splits the 24-bit id into three bytes, high byte first. 0x123456 gives address1 18,
            // address2 52 and address3 86. The three are written together or not at all, since the
            // reader needs all of them to rebuild the id.
            if (doc.DeviceId >= 0) {
                node.SetAttribute("address1", Text((doc.DeviceId >> 16) & 0xFF));
                node.SetAttribute("address2", Text((doc.DeviceId >> 8) & 0xFF));
                node.SetAttribute("address3", Text(doc.DeviceId & 0xFF));
            }
            node.SetAttribute("preambleCount", Text(doc.PreambleCount));
            break;
        }
        case HartDocumentKind::DisconnectRequest:
        case HartDocumentKind::DisconnectResponse: {
            XmlNode node = root.AppendElement(doc.Kind == HartDocumentKind::DisconnectRequest
                                                  ? "DisconnectRequest"
                                                  : "DisconnectResponse");
            node.SetAttribute("communicationReference", doc.CommunicationReference);
            break;
        }
        case HartDocumentKind::TransactionRequest: {
            XmlNode node = root.AppendElement("DataExchangeRequest");
            node.SetAttribute("communicationReference", doc.CommunicationReference);
            node.SetAttribute("commandNumber", Text(doc.CommandNumber));
            AppendData(node, doc.Data);
            break;
        }
        case HartDocumentKind::TransactionResponse: {
            XmlNode node = root.AppendElement("DataExchangeResponse");
            node.SetAttribute("communicationReference", doc.CommunicationReference);
            node.SetAttribute("commandNumber", Text(doc.CommandNumber));
            // An answer without the field-device status has no attribute for it.
            if (doc.DeviceStatus >= 0) node.SetAttribute("deviceStatus", Text(doc.DeviceStatus));
            // Written without a test for -1, unlike the device status, because the reader requires
            // it. The caller must have set ResponseCode to 0 to 255.
            node.AppendElement("CommandResponse").SetAttribute("value", Text(doc.ResponseCode));
            AppendData(node, doc.Data);
            break;
        }
        case HartDocumentKind::CommunicationError: {
            XmlNode node = root.AppendElement("fdt:CommunicationError");
            node.SetAttribute("communicationError", Text(doc.ErrorCode));
            node.SetAttribute("descriptor", doc.ErrorDescriptor.empty()
                                                ? HartCommunicationErrorText(doc.ErrorCode)
                                                : doc.ErrorDescriptor);
            break;
        }
        // These kinds have no document form; the root created above is discarded.
        case HartDocumentKind::Unreadable:
        case HartDocumentKind::Other:
            return "";
    }
    return xml->Xml();
}

std::string HartConnectRequestXml(int32_t shortAddress, int32_t preambleCount, bool primaryMaster) {
    HartCommDocument doc;
    doc.Kind = HartDocumentKind::ConnectRequest;
    doc.ShortAddress = shortAddress;
    doc.PreambleCount = preambleCount;
    doc.PrimaryMaster = primaryMaster;
    return BuildHartDocument(doc);
}

// The descriptor stays empty so that BuildHartDocument fills in the text: code 1 gives "no
// answer".
std::string HartCommunicationErrorXml(int32_t code) {
    HartCommDocument doc;
    doc.Kind = HartDocumentKind::CommunicationError;
    doc.ErrorCode = code;
    return BuildHartDocument(doc);
}

HartCommDocument ParseHartDocument(std::string_view xml) {
    auto dom = platform::XmlDocument::Create();
    if (!dom->LoadXml(xml)) return Unreadable();
    const XmlNode root = dom->DocumentElement();
    if (!root || root.BaseName() != "FDT") return Unreadable();
    const auto children = root.ChildNodes();
    if (children.empty()) return Unreadable();
    // Only the first child decides the kind and is read; further children of the root are ignored.
    const XmlNode node = children.front();
    const std::string name = node.BaseName();

    HartCommDocument doc;
    // Only the documents that carry a reference keep one: a connect request asks for it and a
    // communication error stands in for an answer, so neither writes one back.
    const bool carriesReference = name != "ConnectRequest" && name != "CommunicationError";
    if (carriesReference) {
        doc.CommunicationReference = node.GetAttribute("communicationReference").value_or("");
    }
    // Stays true for the branches that cannot fail, CommunicationError and Other.
    bool ok = true;
    if (name == "ConnectRequest") {
        doc.Kind = HartDocumentKind::ConnectRequest;
        // The conditions run from left to right, so the limit of 63 is tested on the value just
        // read. An address of 64 passes as a byte and fails there; a missing address keeps 0 and
        // passes.
        ok = ReadOptionalByteAttribute(node, "shortAddress", doc.ShortAddress) &&
             doc.ShortAddress <= 63 &&
             ReadOptionalByteAttribute(node, "preambleCount", doc.PreambleCount) &&
             ReadBooleanAttribute(node, "primaryMaster", doc.PrimaryMaster);
    } else if (name == "ConnectResponse") {
        doc.Kind = HartDocumentKind::ConnectResponse;
        // The address bytes start at -1 to tell a missing byte from a real 0.
        int32_t a1 = -1, a2 = -1, a3 = -1;
        ok = !doc.CommunicationReference.empty() &&
             ReadOptionalByteAttribute(node, "manufacturerId", doc.ManufacturerId) &&
             ReadOptionalByteAttribute(node, "deviceTypeId", doc.DeviceTypeId) &&
             ReadOptionalByteAttribute(node, "address1", a1) &&
             ReadOptionalByteAttribute(node, "address2", a2) &&
             ReadOptionalByteAttribute(node, "address3", a3) &&
             ReadOptionalByteAttribute(node, "preambleCount", doc.PreambleCount);
        // Reverses the split of BuildHartDocument: 18, 52 and 86 give 1179648 + 13312 + 86 =
        // 1193046, which is 0x123456. If one byte is missing, DeviceId stays -1 and the response
        // is still accepted.
        if (ok && a1 >= 0 && a2 >= 0 && a3 >= 0) doc.DeviceId = (a1 << 16) | (a2 << 8) | a3;
    } else if (name == "DisconnectRequest" || name == "DisconnectResponse") {
        doc.Kind = name == "DisconnectRequest" ? HartDocumentKind::DisconnectRequest
                                               : HartDocumentKind::DisconnectResponse;
        ok = !doc.CommunicationReference.empty();
    } else if (name == "DataExchangeRequest") {
        doc.Kind = HartDocumentKind::TransactionRequest;
        ok = !doc.CommunicationReference.empty() &&
             ReadByteAttribute(node, "commandNumber", doc.CommandNumber) &&
             ReadData(node, doc.Data);
    } else if (name == "DataExchangeResponse") {
        doc.Kind = HartDocumentKind::TransactionResponse;
        // The response code sits in a child element, not in an attribute of node. The chain below
        // tests that the child exists before reading its value, so an answer without it is
        // Unreadable.
        const XmlNode status = XMLHelpers::FindChild(node, "CommandResponse");
        ok = ReadByteAttribute(node, "commandNumber", doc.CommandNumber) &&
             ReadOptionalByteAttribute(node, "deviceStatus", doc.DeviceStatus) && status &&
             ReadByteAttribute(status, "value", doc.ResponseCode) && ReadData(node, doc.Data);
    } else if (name == "CommunicationError") {
        doc.Kind = HartDocumentKind::CommunicationError;
        const auto code = NumberAttribute(node, "communicationError", 0x7FFFFFFF);
        // A missing, non-numeric or zero code becomes ceFrameError, because ceNone would make a
        // failure look like success. Other numbers are kept even when unknown: 42 stays 42, and
        // HartCommunicationErrorText then gives its general text.
        doc.ErrorCode = code && *code != ceNone ? *code : ceFrameError;
        doc.ErrorDescriptor = node.GetAttribute("descriptor").value_or("");
    } else {
        // Not a failure: the caller can tell a well-formed document of another kind from an
        // unreadable one.
        doc.Kind = HartDocumentKind::Other;
    }
    return ok ? doc : Unreadable();
}

std::string MaskHartDocumentData(std::string_view xml) {
    try {
        auto dom = platform::XmlDocument::Create();
        // The fixed placeholder is returned instead of the input, since a text that cannot be
        // parsed may still contain the data to be hidden.
        if (!dom->LoadXml(xml)) return kMaskedDocument;
        const XmlNode root = dom->DocumentElement();
        if (!root || root.BaseName() != "FDT") return kMaskedDocument;
        // Goes through all children of the root, whereas ParseHartDocument reads only the first.
        for (const XmlNode& node : root.ChildNodes()) {
            XmlNode data = XMLHelpers::FindChild(node, "CommunicationData");
            if (!data) continue;
            const size_t digits = data.GetAttribute("byteArray").value_or("").size();
            // One star for each digit keeps the data length visible: "0A0B" becomes "****", still
            // recognisable as two bytes.
            data.SetAttribute("byteArray", std::string(digits, '*'));
        }
        return dom->Xml();
    } catch (...) {
        return kMaskedDocument;
    }
}

}  // namespace framework
