#pragma once
// Which settings decide the values the rules reset (ResetValue): a store of one of them by a
// user's door resets the value where its list no longer offers it, and a value kept outside its
// list instead (a converter's answer, a load) is freed by setting them, or by an upload where
// they are read-only in the project. A refusal of such a value names them. A terminal's
// function is decided by its detected module, which resets nothing: a function kept outside
// the module's list is only marked (its mark is derived, clsDataElement::StatusFlags). The
// unit-code members of the concentration records hold the unit their concentration's kind gives
// them: the kind decides them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace rules {

// The paths of the settings that decide which values the element at `path` may hold, in the
// order a message names them; none for an element no rule resets or marks by a setting.
std::vector<std::string_view> SettingsDeciding(std::string_view path);

// Of those, the ones that decide now whether the element may hold list code `code`: the fewest
// whose change would let the list the settings select offer it, judged from the values the data
// set holds (the concentration switch is no reason while it is On, nor the function of a
// terminal whose current output a curve does not show). All of SettingsDeciding where no code is
// given, the settings select no list, or no change of them offers it.
std::vector<std::string_view> SettingsDecidingNow(const framework::Parameters& Params,
                                                  std::string_view path,
                                                  std::optional<int32_t> code);

// Whether the configuration cannot hold `value` in the element although its list offers the
// code (the phase shift and synchronisation of a slot B that cannot pulse): such a value, kept,
// is marked as one outside its list is.
bool ConfigurationRefuses(const framework::Parameters& Params,
                          const datamodel::clsDataElement& element, const platform::Variant& value);

}  // namespace rules
