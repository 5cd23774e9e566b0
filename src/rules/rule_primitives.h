#pragma once
// The small operations through which the device rules write elements: validity, value lists
// of measured-quantity selectors, integer values and unit codes. Each announces every element
// it writes (Parameters.DataChanged), which runs that element's rules before the operation
// goes on; ResetValue and ResetChoiceToInitial leave the notice to their callers.
//
// They write and announce only real changes, which is what lets rule cascades end. The
// exceptions, on purpose: ApplyUnitCode announces its value element on every call while the
// unit-code element holds 246 (no unit), and SetUnitFamily writes and announces every
// unit-code element each time. None traps an error: a path the container does not hold raises
// error 5 to the calling rule.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace rules {

// The device's unit code for "no unit" in a unit-code element; the value element then shows no
// unit (nUnit 0) and keeps 246 as its initial unit.
inline constexpr uint8_t kNoUnitCode = 246;

// Claims the Validity bValid for the element at `daName` for the running rule, sets the use the
// claims on it decide (rule_follow.h) and announces it, unless it has that use already. While
// uses are only derived (UsesAsDerived) it notes the use and does nothing else.
void SetValidity(framework::Parameters& Params, std::string_view daName, bool bValid);

// Whether a rule's value reset is made now: only where a user's door (a `set`, a page's entry,
// an import, a method's or the identification's own store) stores the setting that decides
// which values `element` may hold (the rule runs for its trigger), or the value itself (the
// outermost notice announced `element`: the reset refuses it). A converter's answer (an
// upload, a read, a write's read-back) and the pass over the whole set of a load, an upload or
// an import store untracked: they reset nothing. Nor does a rule run again because another
// input it read changed (rule_follow.h), nor one following a run's give-back (a Cancel, a read
// undone), which puts back what the project held before the run, nor one following a page's
// notice of a use it keeps (framework::UseOnlyNotice), which stores no setting, nor the rule of
// the value itself announced for another reason than its store (a use or list another rule gave
// it: the import of a counter selection whose rules moved slot B's).
bool ResetsValueNow(const framework::Parameters& Params, const datamodel::clsDataElement& element);

// Notes the element an outermost change notice announces (the element a door stored, or one of
// the whole-set pass): DeviceRules calls it before the element's rules run.
void NoteOutermostStore(const datamodel::clsDataElement& element);

// The one value reset of the rules: puts `value` into the element in place of one the setting
// that decides it no longer lets it hold, where ResetsValueNow. Otherwise the element keeps its
// value, which, where its present value list does not offer it, reads marked with the input
// error &H4000 (its mark is derived, clsDataElement::StatusFlags): the data set is then invalid
// and no write carries the value until a choice is made. True when it reset. Sends no notice.
bool ResetValue(framework::Parameters& Params, const datamodel::DataElementRef& element,
                const platform::Variant& value);

// Whether a measured-quantity code is offered by the concentration set-up: with ConcEnable 0
// none of the codes 25, 27 and 28; with ConcEnable not 0 and Conc2Type 1 not the code 28.
bool ConcentrationSetUpOffers(const platform::Variant& value, int16_t ConcEnable,
                              int16_t Conc2Type);

// Returns a measured-quantity selector to its InitialValue (ResetValue) when it holds a code
// the concentration set-up does not offer. True when it was reset. Sends no notice.
bool ResetChoiceToInitial(framework::Parameters& Params, const datamodel::DataElementRef& pda,
                          int16_t ConcEnable, int16_t Conc2Type);

// For each element in order: SelectValueList(Index) when its CurValueListIndex differs, then
// ResetChoiceToInitial; an element that was reset or whose index differed is announced once.
void SelectValueListOfElements(int16_t Index, std::span<const datamodel::DataElementRef> Elements,
                               int16_t ConcEnable, int16_t Conc2Type,
                               framework::DTMContext& DTMContext);

// Writes Value as a 16-bit integer into the element's TransientValue and announces it, unless
// the value equals Value already (VB "=").
void SetIntegerValue(const datamodel::DataElementRef& pda, int16_t Value,
                     framework::Parameters& Params);

// Carries the unit of a unit-code element over to its value element. Nothing happens while
// pdaUnit's TransientValue equals pdaValue's nUnit; otherwise pdaValue gets nUnit 0 (pdaUnit
// holds 246) or UnitCode, nInitUnit UnitCode, and is announced. A UnitCode outside 0 to 255
// raises 6.
void ApplyUnitCode(int16_t UnitCode, const datamodel::DataElementRef& pdaUnit,
                   const datamodel::DataElementRef& pdaValue, framework::Parameters& Params);

// The unit code of a unit family: 9 -> 38, 10 and 11 -> 37, 14, 31 and 32 -> 57, 255 -> 246;
// none for any other family.
std::optional<uint8_t> UnitCodeOfFamily(int16_t UnitFamily);

// Sets a whole list of unit-code elements to the unit code of UnitFamily: for each position in
// order it writes the code (as a Byte) into the unit-code element and announces it, whether or
// not it held the code already, then calls ApplyUnitCode for the pair. A family without a code
// does nothing; lists of different lengths raise 5 before anything is written.
void SetUnitFamily(int16_t UnitFamily, std::span<const datamodel::DataElementRef> UnitElements,
                   std::span<const datamodel::DataElementRef> ValueElements,
                   framework::Parameters& Params);

// Whether a copied value already holds the value of its source: numbers by value across their
// subtypes, texts as texts, a number never equal to a text, Empty equal to 0 and to "". Every
// value equals itself (NaN included), so two copies kept by each other's rules settle after
// one copy.
bool TwinValuesEqual(const platform::Variant& a, const platform::Variant& b);

// Copies `source`'s TransientValue, with its stored type, into the element at `targetPath` and
// announces it, unless that element holds the same value already (TwinValuesEqual). The copy
// keeps its own unit: the twins of a concentration or diagnosis range or limit are records of
// different quantities, each in the unit of its own record. The copy carries the source's
// state (clsDataElement::CarryValueStateOf); the initial value standing in for a refused stored
// value is never copied. A value the configuration does not use takes the copy only where its
// own input validation (range, choices, length) takes it, and is never copied into one it uses.
// Where both hold what the converter holds for them (device value, no change unsent), nothing
// is copied: each record keeps the converter's own. Outside a user's change (untracked: a
// load, an upload or page read, the data set's pass) a value the converter reports keeps what
// that door gave it. True when it copied.
bool CopyValueWhenDifferent(framework::Parameters& Params, const datamodel::DataElementRef& source,
                            std::string_view targetPath);

// The same for copies of one quantity that follow one unit (the HART and non-HART records of a
// current output, a counter's set value and its command): the copy first takes the unit of
// `source`, its own values converted into it, so that a unit change converting the copies one
// after the other converts each once.
bool CopyValueInItsUnitWhenDifferent(framework::Parameters& Params,
                                     const datamodel::DataElementRef& source,
                                     std::string_view targetPath);

// A unit-code member and the value member whose unit follows it.
struct UnitPair {
    std::string UnitPath;
    std::string ValuePath;
};
inline constexpr size_t kDiagnosisUnitPairCount = 10;
// The ten pairs of diagnosis value 1, 2 or 3, in the order SetUnitFamily takes them: range and
// limit of outputs A to D, then the line-1 ranges of displays 1 and 2. Another number raises 5.
std::array<UnitPair, kDiagnosisUnitPairCount> DiagnosisUnitPairs(int32_t DiagnosisNo);

}  // namespace rules
