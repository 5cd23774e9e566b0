#pragma once
// Why the configuration cannot hold a value: the settings that decide which values an element
// may hold (IDeviceRules::SettingsDeciding), named with the values they hold, or that no list of
// the element offers the code. One text for every door that refuses such a value: a `set`, an
// import and a download.

#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/data_element.h"

namespace datamodel {

// The element's path followed by its label in quotes ("PATH (\"LABEL\")"), the path alone
// where it has no label.
std::string NamedWithLabel(const clsDataElement& element);

// A setting named as deciding a value: its path and label, the value it holds, and where the
// project only reads it from the converter, how to take the converter's.
std::string DecidingSettingText(const framework::DTMContext& context,
                                const clsDataElement& setting);

// " while " and each setting that decides which values element may hold (DecidingSettingText),
// joined with " and "; "" where no setting decides them. Given the list code refused, only the
// settings that decide that code now (IDeviceRules::SettingsDecidingNow).
std::string WhileDecidingSettings(const framework::DTMContext& context,
                                  const clsDataElement& element,
                                  std::optional<int32_t> code = std::nullopt);

// The text of code in any list of element, the present one first; "" when none holds it.
std::string CodeText(const clsDataElement& element, int32_t code);

// Whether a list of element, the present one or one of another configuration, holds code.
bool AnyListOffers(const clsDataElement& element, int32_t code);

// A list code the element's present list lacks, named with its text and why: "27 (\"Flow of
// concentration 1\"), which the configuration does not offer while …" where another list of the
// element holds it, "27, which no configuration of this converter offers" where none does; for
// a value no setting decides (IDeviceRules::SettingsDeciding: a plain list, a unit code) "9,
// which its list does not offer" (with its text where another list of the element holds it),
// and "" for a code the list offers.
std::string NotOfferedText(const framework::DTMContext& context, const clsDataElement& element,
                           int32_t code);

// What frees a value kept and marked because the configuration does not offer it: "free it:
// set PATH to one of its choices" where no setting decides it, else "free it: set PATH to a
// value the configuration offers", then, where a list of another configuration offers the
// code, each setting that decides that code now (IDeviceRules::SettingsDecidingNow): ", or
// store PATH (\"label\")" for one the project may store, ", or upload to take the converter's
// PATH (\"label\")" for one it only reads. A function of the values alone: a reopen names the
// same ways.
std::string WaysOutText(const framework::DTMContext& context, const clsDataElement& element);
// The same, and whether one of the ways is an upload.
struct WaysOut {
    std::string Text;
    bool Upload = false;
};
WaysOut WaysOutOf(const framework::DTMContext& context, const clsDataElement& element);

// The code the element holds, kept and marked, named with why (NotOfferedText) and what frees
// it (WaysOutText) in parentheses; "" where NotOfferedText has nothing to say.
std::string NotOfferedWithWaysOut(const framework::DTMContext& context,
                                  const clsDataElement& element, int32_t code);

}  // namespace datamodel
