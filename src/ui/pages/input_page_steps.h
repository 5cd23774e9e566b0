#pragma once
// Page steps the input, limit-switch, counter and interface pages share: the orientation
// diagram of the converter's signal chain, the initial-unit alignment and the change notices
// some pages send during set-up.

#include <cstdint>
#include <string>

#include "framework/dtm_context.h"
#include "widgets/control.h"

namespace ui::pages {

// Configures the orientation diagram: size 125, no branch, standard corner texts, block 0 and
// block 1 as given, then filter, self-test, selection, filter, scaling and self-test (none
// highlighted), block 8 as given and blocks 9 to 13 empty.
void ConfigureSignalChain(const widgets::ControlPtr& Area, int32_t Block0, int32_t Block1,
                          int32_t Block8);

// nInitUnit := nUnit on the element, then its change notice (empty text), sent whether or
// not the initial unit changed.
void AlignInitialUnit(framework::DTMContext& DTMContext, const std::string& Tag);

// The change notice (empty text) of the element.
void AnnounceElement(framework::DTMContext& DTMContext, const std::string& Tag);

}  // namespace ui::pages
