#pragma once
// A small white test form holding one own control in an example state, so that a person can
// look at a control that no page or method shows yet (the communication monitor with a few
// lines, the separator, the wizard step bar on its second of five steps).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/user_control.h"

namespace ui {

// The names TestForm knows, in order.
std::vector<std::string> TestFormControls();
// The form with the named control (class name, ignoring case) at 120, 120, sized to the form
// less 240 twips and laid out once (Resize raised once, as the frame's window does); null for
// a name it does not know.
std::shared_ptr<widgets::UserControl> TestForm(std::string_view controlName);
// The SVG picture of that form; "" for a name it does not know.
std::string TestFormPicture(std::string_view controlName);

}  // namespace ui
