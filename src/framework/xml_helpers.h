#pragma once
// XML helpers of the framework: the XML data folder and the small DOM operations that the
// builders and the data elements share.
//
// Attribute values are written from Variants as text: a Boolean as "1" or "0" (the FDT
// boolean form), Empty and Null as "", numbers and dates as CStr gives them. An element holds
// one attribute per name, so addAttribute and setAttribute both leave the given value in place;
// addAttribute is kept for callers that create an attribute, setAttribute for those that change
// one.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {

class XMLHelpers : public virtual platform::Object {
  public:
    XMLHelpers();
    std::string ClassName() const override { return "XMLHelpers"; }

    // The folder of the component's XML files; ComponentPath("\\XMLData") until set.
    // The XML data folder: the one set, else the component folder's "XMLData" at the time of the
    // call (so a component folder chosen after creation is honoured).
    std::filesystem::path XMLDataPath() const;
    void SetXMLDataPath(std::filesystem::path path) { m_XMLDataPath = std::move(path); }

    // A new document holding the parsed text; nullptr when the text does not parse.
    static std::shared_ptr<platform::XmlDocument> createDocFromXML(const std::string& xml);
    // The same, for callers that report the failure: doc is always set to a new document,
    // which on failure is empty and carries the parse error (getParseErrorText).
    static bool createDocFromXML(std::shared_ptr<platform::XmlDocument>& doc,
                                 const std::string& xml);
    // "" when the document's last load succeeded; otherwise the reason followed by
    // " (line L, position P)".
    static std::string getParseErrorText(const platform::XmlDocument& doc);

    // A new element named name appended as the last child of parent (an element or a document
    // without root element); Nothing when parent is Nothing or cannot take it.
    static platform::XmlNode appendElement(platform::XmlNode parent, const std::string& name);
    // False when node is not an element, the name is not usable, or the value is an object or
    // an array.
    static bool setAttribute(platform::XmlNode node, const std::string& name,
                             const platform::Variant& value);
    static bool addAttribute(platform::XmlNode node, const std::string& name,
                             const platform::Variant& value);
    // The attribute's text as a String Variant; Empty when node is Nothing or lacks it.
    static platform::Variant getAttribute(const platform::XmlNode& node, const std::string& name);

    // The text an attribute value is written as (see above); nullopt for objects and arrays.
    static std::optional<std::string> AttributeText(const platform::Variant& value);

    // Element search by the name without prefix, so that "fdt:DtmDeviceType" and a
    // differently prefixed "x:DtmDeviceType" are both found: every element in document order
    // at or below from (from itself included), and the first of them (Nothing when none).
    static std::vector<platform::XmlNode> FindElements(const platform::XmlNode& from,
                                                       std::string_view baseName);
    static platform::XmlNode FindFirstElement(const platform::XmlNode& from,
                                              std::string_view baseName);
    // The first element child of parent with that name without prefix; Nothing when none.
    static platform::XmlNode FindChild(const platform::XmlNode& parent, std::string_view baseName);

  private:
    std::filesystem::path m_XMLDataPath;
};

}  // namespace framework
