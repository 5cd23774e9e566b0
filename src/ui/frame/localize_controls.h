#pragma once
// The captions of a user control's controls from the dictionary (section "keys", attribute
// "text"): a frame, command button, label, check box, option button, menu item or separator
// takes the text of the key made of the prefix (the owner's class name and "_"), its name
// and, for a member of a control array, "_" and its index; a tab of a tab strip takes the
// key of its control followed by "." and the tab's position counted from 1. References in the
// text are expanded once; placeholders stay as written. A control whose key has no entry
// keeps its caption; parameter rows and every other kind are left alone.

#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "widgets/control.h"

namespace ui {

void LocalizeControls(framework::DTMContext& DTMContext, const std::string& Prefix,
                      const std::vector<widgets::ControlPtr>& Controls);

}  // namespace ui
