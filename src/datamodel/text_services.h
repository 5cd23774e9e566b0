#pragma once
// Text services over the DTM dictionary (DTMContext::Dictionary): locale helpers, texts by key
// with placeholders "%1".."%3" and references "$(key)", and the texts of data elements from
// section "parameters". Stateless: every call reads the dictionary again. Used by the data
// model's language change and by every page, method and frame control.

#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace datamodel {

// An optional replacement value of GetKeyText; nullopt leaves its placeholder in place.
using KeyTextArg = std::optional<platform::Variant>;

// The primary language of a locale id: its remainder modulo 1024, sign kept (1031 gives 7,
// -1 gives -1).
int16_t PrimaryLangId(int32_t LocaleId);
// SubLanguage * 1024 + PrimaryLanguage + SortId * 65536; a result beyond 32 bits raises 6.
int32_t MakeLcid(int16_t PrimaryLanguage, int16_t SubLanguage, int16_t SortId);

// One left-to-right pass over text: every "$(key)" whose key has the attribute "text"
// (ExpandTextRefsAttr: the attribute given) in Section is replaced by it; inserted text is
// not scanned again. A reference without entry stays as written; a "$(" without a later ")"
// ends the pass.
std::string ExpandTextRefs(const std::string& Text, framework::DTMContext& context,
                           const platform::XmlNode& Section);
std::string ExpandTextRefsAttr(const std::string& Text, framework::DTMContext& context,
                               const platform::XmlNode& Section, const std::string& Attribute);

// The "text" of Key in section "keys"; the key itself when there is none. Placeholders
// first (a replacement is subject to the later ones), then one pass of references.
std::string GetKeyText(framework::DTMContext& context, const std::string& Key,
                       const KeyTextArg& Arg1 = std::nullopt, const KeyTextArg& Arg2 = std::nullopt,
                       const KeyTextArg& Arg3 = std::nullopt);
// As GetKeyText, but references are expanded first, pass after pass until a pass changes
// nothing (at most kMaxExpansionPasses), and placeholders last: text brought in by the
// arguments is not expanded. A text that grows past kMaxExpandedTextLength bytes (an entry
// that refers to itself twice doubles with every pass) is cut to that length, at a character's
// start, and the cut traced.
inline constexpr int kMaxExpansionPasses = 32;
inline constexpr size_t kMaxExpandedTextLength = 16384;
std::string GetKeyTextExpanded(framework::DTMContext& context, const std::string& Key,
                               const KeyTextArg& Arg1 = std::nullopt,
                               const KeyTextArg& Arg2 = std::nullopt,
                               const KeyTextArg& Arg3 = std::nullopt);

// The texts of every data element of the container, in container order, from section
// "parameters" (LoadElementTextsFromXml). An entry without "label" or "description" stops
// the walk with error 94; the elements after it keep their texts. Then every unit element and
// its coupled copies get the unit list of their quantity (FillUnitValueLists). Last,
// "OptParList" is rebuilt (RefreshOptParList) so that it carries the labels just loaded.
void LoadAllElementTexts(framework::DTMContext& context);

// The units of the unit table that a value in BaseUnit can be converted into (its quantity),
// ascending by code, as a value list with the table's texts ("17:L/min|19:m3/h|..."). Codes
// without a text are left out; "" when BaseUnit has no quantity.
std::string UnitValueList(const framework::HartUnits& Units, int32_t BaseUnit);
// Whether Code is one of the entries of UnitValueList(Units, BaseUnit).
bool IsListedUnit(const framework::HartUnits& Units, int32_t BaseUnit, int32_t Code);

// Gives every unit element (IsUnit, with a base unit) the UnitValueList of its base unit, and
// the same list to each copy of its unit code: the elements of its coupled list and the
// selection elements of other records that bear its member name. The unit table is the one
// source of unit texts, so a unit reads the same in every list. Without a unit table nothing
// changes.
void FillUnitValueLists(framework::DTMContext& context);
// The same from the table given.
void FillUnitValueLists(const framework::HartUnits& units, framework::Parameters& parameters);

// The texts of one element from its entry in ParametersSection (found by the element path):
// Label and Description (required, references expanded from KeysSection), then Help,
// ValueList, ValueLists (re-selecting the chosen list), the completion of a non-empty value
// list, CmdErrList (or, when that stays empty, the "error_codes" text of section "keys").
// A missing optional attribute, or a failing optional step, leaves that member as it was. An
// element without entry keeps all its texts.
void LoadElementTextsFromXml(clsDataElement& Element, const platform::XmlNode& ParametersSection,
                             const platform::XmlNode& KeysSection, framework::DTMContext& context);

// The value list of the element's entry, as LoadElementTextsFromXml gives it (references
// expanded, a non-empty list completed); an element without entry or list keeps its list.
void LoadElementValueList(framework::DTMContext& context, clsDataElement& Element);

// The texts of one (temporary) element by the dotted form of its path ("/" written as "."):
// Label, Help, Description, ValueList, ValueLists and CmdErrList, each taken unchanged; a
// missing attribute sets the member to "". Errors reach the caller.
void LoadElementTextsByKey(framework::DTMContext& context, clsDataElement& Element);

}  // namespace datamodel
