// clsDataElement: the project's property bag, the FDT parameter variables and the FDT
// documentation variables.

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "datamodel/data_element.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/list_text.h"
#include "framework/dtm_context.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/hex.h"
#include "platform/vb_error.h"

namespace datamodel {

using platform::Variant;

namespace {

constexpr std::string_view kServicePassword = "ServicePassword";
constexpr std::string_view kAccessProtection = "AccessProtection";

// The DTM's own state and setting elements: the DTM, not the frame, sets them.
bool IsDtmStateElementName(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "DataStatus",     "CommStatus", "DevState",          "IsMethodRunning", "OptParList",
        "UsedStyleGuide", "VersionNr",  "DeviceBusyRetries", kAccessProtection, kServicePassword};
    for (std::string_view state : kNames) {
        if (name == state) return true;
    }
    return false;
}

std::string StatusFlagText(bool valid) {
    return valid ? "ok" : "invalid";
}

// A number as text with "." as decimal separator and no leading blank, in the fewest digits
// that read back through Val to the same value of the element's float type.
std::string NumberText(double value, bool single) {
    const auto readsBack = [&](const std::string& text) {
        try {
            const double back = platform::Val(text);
            return single ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        } catch (const platform::VbError&) {
            return false;
        }
    };
    std::array<char, 64> buffer{};
    const auto result = single ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               static_cast<float>(value))
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    if (readsBack(text) || !std::isfinite(value)) return text;
    std::snprintf(buffer.data(), buffer.size(), "%.17G", value);
    return buffer.data();
}

using framework::XMLHelpers;

// Takes a node out of its document; false when it has no parent.
bool Withdraw(platform::XmlNode& node) {
    platform::XmlNode parent = node.ParentNode();
    if (!parent) return false;
    parent.RemoveChild(node);
    return true;
}

}  // namespace

// The service password stays out of every project and every export.
bool clsDataElement::IsNeverExported() const {
    return Name == kServicePassword;
}

// Values a project file must never set: the service password, the access level (it starts at
// 64 and only the device rules raise it) and the request headers of device records, whose
// object number, sub-number and system command code are the catalogue's.
bool clsDataElement::IgnoresStoredValue() const {
    return Name == kServicePassword || Name == kAccessProtection || IsRecordHeader();
}

bool clsDataElement::MayImportFromDtmVariable(const framework::DTMContext& context) const {
    // A record member is downloaded with its record: the record carries the download bit.
    bool download = (ElementMode & emDownload) != 0;
    if (!download && context.Parameters()) {
        const auto parent = GetParentParameter(*context.Parameters());
        download = parent && (parent->ElementMode & emDownload) != 0;
    }
    if (!download || (m_Flags & sfReadOnly) != 0) return false;
    if (IsRecordHeader() || IsDtmStateElementName(Name)) return false;
    const auto& access = context.UserAccess();
    return access && access->UserLevel() >= RequiredUserLevel;
}

// --- Property bag ----------------------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag& PropBag,
                                                         framework::DTMContext& context) {
    bool valueRead = false;
    Variant value;
    if (!IgnoresStoredValue() && PropBag.Contains(Name)) {
        try {
            const Variant stored = PropBag.ReadProperty(Name);
            if (ValueType == dvtByteArray && !stored.IsByteArray()) {
                value = platform::HexStringToBytes(platform::CStr(stored));
            } else {
                value = stored;
            }
            valueRead = true;
        } catch (const platform::VbError&) {
            // Not a hexadecimal byte text: the initial value serves.
        }
    }
    if (!valueRead) {
        TransientValue = InitialValue;
    } else {
        if (value.IsString() && ValueType != dvtString && value.StringRef().empty()) {
            value = Variant();
        }
        TransientValue = std::move(value);
        PersistentValue = TransientValue;
    }

    try {
        const Variant unit = PropBag.ReadProperty(Name + ".Unit", Variant(nInitUnit));
        switch (unit.VarType()) {
            case platform::vbByte:
            case platform::vbInteger:
                nUnit = platform::CByte(unit);
                break;
            case platform::vbString:
                if (unit.StringRef().empty()) {
                    nUnit = nInitUnit;
                } else {
                    const uint8_t before = nUnit;
                    SetUnitString(context, unit.StringRef());
                    if (nUnit == 0) {
                        nUnit = before;
                        platform::RaiseError(platform::vbErrInvalidCall,
                                             "Unknown unit text: " + unit.StringRef());
                    }
                }
                break;
            default:
                nUnit = nInitUnit;
                break;
        }
        m_CurValueListIndex =
            platform::CLng(PropBag.ReadProperty(Name + ".m_CurValueListIndex", Variant(-1)));
        const auto stored = static_cast<uint32_t>(
            platform::CLng(PropBag.ReadProperty(Name + ".Flags", Variant(sfPersistedDefault))));
        const auto persisted = static_cast<uint32_t>(sfPersistedMask);
        StoreFlags((stored & persisted) | (m_Flags & ~persisted));
        // No input, communication or command error survives a load.
        StoreFlags(m_Flags &
                   ~static_cast<uint32_t>(sfInputErrorMask | sfCommErrorMask | sfCmdErrorMask));
    } catch (const platform::VbError&) {
        return false;
    }
    return true;
}

bool clsDataElement::IPrivateDataElement_WriteToPropBag(platform::PropertyBag& PropBag,
                                                        framework::DTMContext& /*context*/) {
    if (IsNeverExported()) {
        // Drop what an older project may still hold.
        for (const char* suffix : {"", ".Unit", ".m_CurValueListIndex", ".Flags"}) {
            PropBag.Remove(Name + suffix);
        }
        return true;
    }
    try {
        if (ValueType == dvtByteArray) {
            PropBag.WriteProperty(Name, Variant(platform::BytesToHexString(TransientValue)));
        } else {
            PropBag.WriteProperty(Name, TransientValue);
        }
        PropBag.WriteProperty(Name + ".Unit", Variant(nUnit));
        PropBag.WriteProperty(Name + ".m_CurValueListIndex", Variant(m_CurValueListIndex));
        PropBag.WriteProperty(
            Name + ".Flags",
            Variant(static_cast<int32_t>(m_Flags & static_cast<uint32_t>(sfPersistedMask))));
    } catch (const platform::VbError&) {
        return false;
    }
    PersistentValue = TransientValue;
    return true;
}

// --- FDT parameter variables -----------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode DOMNode,
                                                             framework::DTMContext& context) {
    std::string name = DOMNode.GetAttribute("name").value_or("");
    if (name.empty()) return false;
    if (Name.size() > name.size()) name = "/" + name;
    if (!Name.ends_with(name)) return false;
    if (!MayImportFromDtmVariable(context)) return false;

    if (const auto descriptor = DOMNode.GetAttribute("descriptor")) SetDescription(*descriptor);

    bool result = false;
    const platform::XmlNode valueNode = XMLHelpers::FindChild(DOMNode, "Value");
    const platform::XmlNode display =
        valueNode ? XMLHelpers::FindChild(valueNode, "Display") : platform::XmlNode();
    if (display) {
        if (auto text = display.GetAttribute("string")) {
            if ((ValueType == dvtFloat || ValueType == dvtDouble) && text->ends_with("]")) {
                const size_t open = text->rfind('[');
                if (open != std::string::npos) {
                    SetUnitString(context, text->substr(open + 1, text->size() - open - 2));
                    text->resize(open);
                }
            }
            Variant typed = GetTypedValue(Variant(*text));
            if (!typed.IsNull()) {
                TransientValue = std::move(typed);
                result = true;
            }
        }
    }

    const std::string status = DOMNode.GetAttribute("statusFlag").value_or("");
    if (status == "ok") SetValidity(true);
    if (status == "invalid") SetValidity(false);
    return result;
}

bool clsDataElement::IPrivateDataElement_WriteToDtmVariable(platform::XmlNode DOMNode,
                                                            framework::DTMContext& context) {
    if (IsNeverExported()) {
        Withdraw(DOMNode);
        return false;
    }
    XMLHelpers::setAttribute(DOMNode, "descriptor", Variant(Description()));
    platform::XmlNode valueNode = XMLHelpers::appendElement(DOMNode, "fdt:Value");
    XMLHelpers::setAttribute(valueNode, "readAccess", Variant(HARTParamReadCommand >= 0));
    XMLHelpers::setAttribute(valueNode, "writeAccess", Variant(HARTParamWriteCommand >= 0));
    platform::XmlNode display = XMLHelpers::appendElement(valueNode, "fdt:Display");

    std::string text;
    if ((ValueType == dvtFloat || ValueType == dvtDouble) && TransientValue.IsNumericType() &&
        TransientValue.VarType() != platform::vbBoolean) {
        text = NumberText(TransientValue.NumericValue(), ValueType == dvtFloat) + "[" +
               UnitString(context) + "]";
    } else if (ValueType == dvtFloat || ValueType == dvtDouble) {
        if (!TransientValue.IsNull() && !TransientValue.IsArray() && !TransientValue.IsObject()) {
            text = platform::CStr(TransientValue);
        }
        text += fmt::format("[{}]", UnitString(context));
    } else if (TransientValue.IsByteArray()) {
        text = platform::BytesToHexString(TransientValue);  // reads back through GetTypedValue
    } else if (!TransientValue.IsNull() && !TransientValue.IsArray() &&
               !TransientValue.IsObject()) {
        text = platform::CStr(TransientValue);
    }
    XMLHelpers::setAttribute(display, "string", Variant(text));
    XMLHelpers::setAttribute(DOMNode, "statusFlag", Variant(StatusFlagText(Validity())));
    return true;
}

// --- FDT documentation variables ---------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_WriteToDocVariable(platform::XmlNode DOMNode,
                                                            framework::DTMContext& context) {
    if (IsNeverExported()) {
        Withdraw(DOMNode);
        return false;
    }
    InsertDocVariableSorted(DOMNode);
    // The builder named the variable after the element path; a label, when there is one,
    // takes its place.
    const std::string label = Label();
    if (!label.empty()) XMLHelpers::addAttribute(DOMNode, "fdt:name", Variant(label));
    XMLHelpers::setAttribute(DOMNode, "fdt:descriptor", Variant(Description()));
    XMLHelpers::setAttribute(DOMNode, "fdt:display",
                             Variant(GetDisplayValue(TransientValue, context)));
    XMLHelpers::setAttribute(DOMNode, "fdt:statusFlag", Variant(StatusFlagText(Validity())));
    return true;
}

// Moves a new documentation variable of an element with a sort order in front of the first
// variable of a higher order, and gives it the id "N" order, with "." and a running number
// from the second variable of the same order on.
void clsDataElement::InsertDocVariableSorted(platform::XmlNode& Node) {
    const int32_t order = TempSortOrder != 0 ? TempSortOrder : SortOrder;
    if (order <= 0) return;
    const auto document = Node.OwnerDocument();
    if (!document) return;
    platform::XmlNode root =
        XMLHelpers::FindChild(document->DocumentElement(), "DocumentVariables");
    if (!root) platform::RaiseError(platform::vbErrObjectNotSet, "No DocumentVariables");

    const std::vector<platform::XmlNode> children = root.ChildNodes();
    size_t stop = children.size();
    int32_t running = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const platform::XmlNode& child = children[i];
        if (child.NodeName() != "DocumentVariable") continue;
        const auto id = child.GetAttribute("fdt:nodeId");
        if (!id) {
            stop = i;
            break;
        }
        // "N" m or "N" m "." s.
        const size_t dot = id->find('.');
        const int32_t childOrder =
            id->starts_with("N") ? ListEntryKey(id->substr(
                                       1, dot == std::string::npos ? std::string::npos : dot - 1))
                                 : -1;
        const int32_t childRunning =
            dot == std::string::npos ? 0 : ListEntryKey(std::string_view(*id).substr(dot + 1));
        if (childOrder < 0 || childRunning < 0) {
            platform::RaiseError(platform::vbErrTypeMismatch, "Malformed node id: " + *id);
        }
        if (childOrder == order) running = childRunning + 1;
        if (childOrder > order) {
            stop = i;
            break;
        }
    }
    // Place the node before children[stop]: every element after that point except the node
    // itself moves behind it, keeping their order.
    if (stop < children.size() && !(children[stop] == Node)) {
        root.AppendChild(Node);
        for (size_t i = stop; i < children.size(); ++i) {
            if (!(children[i] == Node)) root.AppendChild(children[i]);
        }
    } else if (stop == children.size() && !(Node.ParentNode() == root)) {
        root.AppendChild(Node);
    }
    std::string id = fmt::format("N{}", order);
    if (running > 0) id += fmt::format(".{}", running);
    Node.SetAttribute("fdt:nodeId", id);
}

}  // namespace datamodel
