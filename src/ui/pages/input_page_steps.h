#pragma once
// Page steps the input, limit-switch, counter, interface and output pages share: the
// initial-unit alignment and the change notices some pages send during set-up.

#include <cstdint>
#include <string>

#include "framework/dtm_context.h"
#include "widgets/control.h"

namespace ui::pages {

// nInitUnit := nUnit on the element, then its change notice (empty text), sent whether or
// not the initial unit changed.
void AlignInitialUnit(framework::DTMContext& DTMContext, const std::string& Tag);

// The change notice (empty text) of the element.
void AnnounceElement(framework::DTMContext& DTMContext, const std::string& Tag);

}  // namespace ui::pages
