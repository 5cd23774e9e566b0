#include "datamodel/text_services.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "datamodel/hart_units_source.h"
#include "datamodel/opt_par_list.h"
#include "dtm/trace.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

namespace {

constexpr const char* kKeysSection = "keys";
constexpr const char* kParametersSection = "parameters";
constexpr const char* kTextAttribute = "text";
// The unit codes a unit list may offer (0 is no unit; 250 to 255 are no units either).
constexpr int32_t kFirstListedUnit = 1;
constexpr int32_t kLastListedUnit = 249;

framework::LanguageDictionary& DictionaryOf(framework::DTMContext& context) {
    const auto& dictionary = context.Dictionary();
    if (!dictionary) platform::RaiseError(platform::vbErrObjectNotSet, "No dictionary");
    return *dictionary;
}

// Replaces "%1", "%2" and "%3", in this order, by the arguments that are given.
std::string ReplacePlaceholders(std::string text, const KeyTextArg& Arg1, const KeyTextArg& Arg2,
                                const KeyTextArg& Arg3) {
    const KeyTextArg* args[] = {&Arg1, &Arg2, &Arg3};
    const char* placeholders[] = {"%1", "%2", "%3"};
    for (size_t i = 0; i < 3; ++i) {
        if (args[i]->has_value()) {
            text = platform::Replace(text, placeholders[i], platform::CStr(**args[i]));
        }
    }
    return text;
}

// The attribute of an entry as text; nullopt when it is missing.
std::optional<std::string> AttributeText(const platform::XmlNode& entry, const char* attribute) {
    return entry.GetAttribute(attribute);
}

// A required text of an element's entry; its absence fails the whole element.
std::string RequiredAttribute(const platform::XmlNode& entry, const char* attribute,
                              const clsDataElement& element) {
    std::optional<std::string> value = AttributeText(entry, attribute);
    if (!value) {
        platform::RaiseError(platform::vbErrInvalidUseOfNull,
                             "Dictionary entry of " + element.Name + " has no " + attribute,
                             "LoadElementTextsFromXml");
    }
    return std::move(*value);
}

// Runs one optional step; its failure skips only that step.
template <class Step>
void OptionalStep(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The last part of an element path: the member name of a record member, else the whole name.
std::string MemberName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DottedPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '.');
    return path;
}

}  // namespace

int16_t PrimaryLangId(int32_t LocaleId) {
    return static_cast<int16_t>(LocaleId % 1024);
}

int32_t MakeLcid(int16_t PrimaryLanguage, int16_t SubLanguage, int16_t SortId) {
    const int64_t lcid = int64_t{SubLanguage} * 1024 + PrimaryLanguage + int64_t{SortId} * 65536;
    if (lcid > INT32_MAX || lcid < INT32_MIN) platform::RaiseError(platform::vbErrOverflow);
    return static_cast<int32_t>(lcid);
}

std::string ExpandTextRefs(const std::string& Text, framework::DTMContext& context,
                           const platform::XmlNode& Section) {
    return ExpandTextRefsAttr(Text, context, Section, kTextAttribute);
}

std::string ExpandTextRefsAttr(const std::string& Text, framework::DTMContext& context,
                               const platform::XmlNode& Section, const std::string& Attribute) {
    return DictionaryOf(context).ExpandReferences(Text, Section, Attribute);
}

std::string GetKeyText(framework::DTMContext& context, const std::string& Key,
                       const KeyTextArg& Arg1, const KeyTextArg& Arg2, const KeyTextArg& Arg3) {
    framework::LanguageDictionary& dictionary = DictionaryOf(context);
    const platform::Variant value = dictionary.Lookup(kKeysSection, Key, kTextAttribute);
    if (!value.IsString()) return Key;
    const std::string text = ReplacePlaceholders(value.StringRef(), Arg1, Arg2, Arg3);
    return ExpandTextRefs(text, context, dictionary.Section(kKeysSection));
}

std::string GetKeyTextExpanded(framework::DTMContext& context, const std::string& Key,
                               const KeyTextArg& Arg1, const KeyTextArg& Arg2,
                               const KeyTextArg& Arg3) {
    framework::LanguageDictionary& dictionary = DictionaryOf(context);
    const platform::Variant value = dictionary.Lookup(kKeysSection, Key, kTextAttribute);
    if (!value.IsString()) return Key;
    std::string text = value.StringRef();
    const platform::XmlNode keys = dictionary.Section(kKeysSection);
    // A text whose references keep growing never settles: the bounds on passes and length
    // end it.
    for (int pass = 0; pass < kMaxExpansionPasses && text.find("$(") != std::string::npos; ++pass) {
        std::string expanded =
            dictionary.ExpandReferences(text, keys, kTextAttribute, kMaxExpandedTextLength);
        if (expanded.size() > kMaxExpandedTextLength) {
            size_t cut = kMaxExpandedTextLength;
            // Not inside a character: a UTF-8 continuation byte is 10xxxxxx.
            while (cut > 0 && (static_cast<unsigned char>(expanded[cut]) & 0xC0) == 0x80) --cut;
            expanded.resize(cut);
            dtm::WriteTrace("GetKeyTextExpanded",
                            "text of key " + Key + " cut at " + std::to_string(cut) + " bytes",
                            &context);
            text = std::move(expanded);
            break;
        }
        if (expanded == text) break;
        text = std::move(expanded);
    }
    return ReplacePlaceholders(std::move(text), Arg1, Arg2, Arg3);
}

void LoadAllElementTexts(framework::DTMContext& context) {
    framework::LanguageDictionary& dictionary = DictionaryOf(context);
    const platform::XmlNode parameters = dictionary.Section(kParametersSection);
    const platform::XmlNode keys = dictionary.Section(kKeysSection);
    for (const framework::DataElementPtr& item : *context.Parameters()) {
        if (const DataElementRef element = AsDataElement(item)) {
            LoadElementTextsFromXml(*element, parameters, keys, context);
        }
    }
    FillUnitValueLists(context);
    // The optional-parameter list shows the labels of its parameters: rebuild it with the
    // labels just loaded.
    RefreshOptParList(context);
}

bool IsListedUnit(const framework::HartUnits& Units, int32_t BaseUnit, int32_t Code) {
    if (Code < kFirstListedUnit || Code > kLastListedUnit) return false;
    const std::string quantity = Units.Quantity(BaseUnit);
    return !quantity.empty() && !Units.UnitText(Code).empty() && Units.Quantity(Code) == quantity &&
           Units.CanConvert(Code, BaseUnit);
}

std::string UnitValueList(const framework::HartUnits& Units, int32_t BaseUnit) {
    std::string list;
    if (Units.Quantity(BaseUnit).empty()) return list;
    for (int32_t code = kFirstListedUnit; code <= kLastListedUnit; ++code) {
        if (!IsListedUnit(Units, BaseUnit, code)) continue;
        if (!list.empty()) list += '|';
        list += std::to_string(code) + ':' + Units.UnitText(code);
    }
    return list;
}

void FillUnitValueLists(framework::DTMContext& context) {
    const framework::HartUnits* units = nullptr;
    try {
        units = HartUnitsOf(context);
    } catch (const platform::VbError&) {
        return;  // a model that is not built yet has no unit table
    }
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!units || !parameters) return;
    FillUnitValueLists(*units, *parameters);
}

void FillUnitValueLists(const framework::HartUnits& units, framework::Parameters& parameters) {
    // The list of each unit element by its member name.
    std::unordered_map<std::string, std::string> listByMember;
    for (const framework::DataElementPtr& item : parameters) {
        const DataElementRef element = AsDataElement(item);
        if (!element || !element->IsUnit() || element->nBaseUnit == 0) continue;
        const std::string list = UnitValueList(units, element->nBaseUnit);
        if (list.empty()) continue;
        element->SetValueList(list);
        listByMember.emplace(MemberName(element->Name), list);
        for (const std::string& name : element->CoupledParameters()) {
            // A coupled path that no builder creates is passed over.
            if (const DataElementRef copy = AsDataElement(parameters.Find(name))) {
                copy->SetValueList(list);
            }
        }
    }
    // A copy of a unit element in another record bears the unit element's member name, also
    // where no coupled list names it.
    for (const framework::DataElementPtr& item : parameters) {
        const DataElementRef element = AsDataElement(item);
        if (!element || element->IsUnit() || element->ControlType() != pctList) continue;
        const auto found = listByMember.find(MemberName(element->Name));
        if (found != listByMember.end()) element->SetValueList(found->second);
    }
}

void LoadElementTextsFromXml(clsDataElement& Element, const platform::XmlNode& ParametersSection,
                             const platform::XmlNode& KeysSection, framework::DTMContext& context) {
    framework::LanguageDictionary& dictionary = DictionaryOf(context);
    const platform::XmlNode entry = dictionary.Item(ParametersSection, Element.Name);
    if (entry.IsNothing()) return;

    Element.ShareLabel(
        ExpandTextRefs(RequiredAttribute(entry, "label", Element), context, KeysSection));
    Element.ShareDescription(
        ExpandTextRefs(RequiredAttribute(entry, "description", Element), context, KeysSection));

    // Each optional attribute replaces its member only when present, so a text of the language
    // selected before stays until an entry supplies a new one.
    const auto optional = [&](const char* attribute, auto&& apply) {
        OptionalStep([&] {
            if (auto text = AttributeText(entry, attribute)) {
                apply(ExpandTextRefs(*text, context, KeysSection));
            }
        });
    };
    optional("help", [&](const std::string& text) { Element.ShareHelp(text); });
    // A list the converter gave stands in for the dictionary's.
    optional("valueList", [&](const std::string& text) {
        if (!Element.HoldsDeviceValueList()) Element.SetValueList(text);
    });
    optional("valueLists", [&](const std::string& text) { Element.SetValueLists(context, text); });
    OptionalStep([&] {
        if (!Element.ValueList().empty()) Element.ReplaceValueListEntries(context);
    });
    optional("cmdErrList", [&](const std::string& text) { Element.SetCmdErrList(text); });
    OptionalStep([&] {
        if (!Element.CmdErrList().empty()) return;
        const platform::Variant codes =
            dictionary.Lookup(KeysSection, "error_codes", kTextAttribute);
        if (codes.IsString()) Element.SetCmdErrList(codes.StringRef());
    });
}

void LoadElementValueList(framework::DTMContext& context, clsDataElement& Element) {
    // A look-up that fails (no dictionary yet) leaves the list to the next load of the texts.
    OptionalStep([&] {
        framework::LanguageDictionary& dictionary = DictionaryOf(context);
        const platform::XmlNode entry =
            dictionary.Item(dictionary.Section(kParametersSection), Element.Name);
        if (entry.IsNothing()) return;
        const std::optional<std::string> list = AttributeText(entry, "valueList");
        if (!list) return;
        Element.SetValueList(ExpandTextRefs(*list, context, dictionary.Section(kKeysSection)));
        if (!Element.ValueList().empty()) Element.ReplaceValueListEntries(context);
    });
}

void LoadElementTextsByKey(framework::DTMContext& context, clsDataElement& Element) {
    framework::LanguageDictionary& dictionary = DictionaryOf(context);
    const platform::XmlNode parameters = dictionary.Section(kParametersSection);
    const std::string key = DottedPath(Element.Name);
    const auto text = [&](const char* attribute) {
        const platform::Variant value = dictionary.Lookup(parameters, key, attribute);
        return value.IsString() ? value.StringRef() : std::string();
    };
    Element.SetLabel(text("label"));
    Element.SetHelp(text("help"));
    Element.SetDescription(text("description"));
    Element.SetValueList(text("valueList"));
    Element.SetValueLists(context, text("valueLists"));
    Element.SetCmdErrList(text("cmdErrList"));
}

}  // namespace datamodel
