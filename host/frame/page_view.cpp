/*
 * Builds a readable list of the parameter rows on a page by combining what each visible control
 * displays with the state of the data element behind it. PageRowsOf takes the texts from the
 * control first, then looks up the element by the row's tag to add the state and fill gaps. Only
 * the controls and the context are read; nothing is edited.
 */
#include "frame/page_view.h"

#include <memory>

#include "datamodel/data_element.h"
#include "dtm/trace.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "widgets/user_control.h"

namespace frame {

namespace {

// Visibility is checked on the control and on each container above it, so one hidden ancestor is
// enough to leave the row out.
bool Shown(const widgets::Control& control) {
    for (const widgets::Control* c = &control; c != nullptr; c = c->Container()) {
        if (!c->Visible()) return false;
    }
    return true;
}

}  // namespace

std::vector<PageRow> PageRowsOf(const widgets::UserControl& page,
                                const framework::DTMContext& context) {
    std::vector<PageRow> rows;
    for (const widgets::ControlPtr& control : page.Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row || !Shown(*row)) continue;
        PageRow line;
        line.Path = row->ParameterTag();
        line.Command = row->ControlType() == framework::pctlCommandButton;
        line.Label = CleanDisplayText(row->LabelText());
        line.Unit = CleanDisplayText(row->UnitText());
        const std::string shown = CleanDisplayText(row->DisplayText());
        const bool secret = row->ValuePassword() || dtm::IsSecretElement(line.Path);
        // An empty secret stays empty instead of being masked, so the row still tells that no
        // value is shown.
        line.Value = secret && !shown.empty() ? std::string(framework::kMaskedValue) : shown;
        const auto element = context.Parameters()
                                 ? std::dynamic_pointer_cast<datamodel::clsDataElement>(
                                       context.Parameters()->Find(line.Path))
                                 : nullptr;
        if (element) {
            const ParameterRow state = ParameterRowOf(*element, context);
            line.State = StateText(state);
            if (line.Label.empty()) line.Label = state.Label;
            // A code the row's list lacks (kept while the set-up offers it not) shows as a
            // number in the list control; it is named as `show` names it.
            const platform::Variant& held = element->TransientValue;
            // With 7 held, no choice for it and "7" on the row, the value becomes the text from
            // ParameterRowOf. Any other displayed text is kept, and secrets are excluded because
            // this assignment would overwrite the mask.
            if (!secret && !held.IsEmpty() && !element->IsListChoice(held) &&
                shown == CleanDisplayText(platform::CStr(held))) {
                line.Value = state.Value;
            }
        }
        rows.push_back(std::move(line));
    }
    return rows;
}

}  // namespace frame
