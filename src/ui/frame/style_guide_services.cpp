/*
 * Turns the "UsedStyleGuide" setting into background colours for a user interface. Painting and
 * the colour functions go through one classification of the setting into a look, while
 * GetUsedStyleGuide hands out the number itself. Nothing is cached between calls, so a changed
 * setting shows at the next call. The pixel conversion and the row look-up stand apart from this
 * and use no context.
 */
#include "ui/frame/style_guide_services.h"

#include "framework/parameters.h"
#include "platform/host_services.h"
#include "platform/vb_error.h"
#include "widgets/standard_controls.h"

namespace ui {

namespace {

enum class Look { Fdt, Private, None };

platform::Variant LookValue(framework::DTMContext& context) {
    return context.Parameters()->Item("UsedStyleGuide")->IPrivateDataElement_TransientValue();
}

// The values are tested in the order 0, 3, 2, then 1.
Look CurrentLook(framework::DTMContext& context) {
    // Read once, so that all the comparisons below judge the same value.
    const platform::Variant value = LookValue(context);
    for (const int fdt : {0, 3, 2}) {
        if (platform::VbEquals(value, platform::Variant(fdt))) return Look::Fdt;
    }
    if (platform::VbEquals(value, platform::Variant(1))) return Look::Private;
    return Look::None;
}

// The casts also accept classes derived from these kinds.
bool IsPaintedKind(const widgets::Control& control) {
    return dynamic_cast<const widgets::Frame*>(&control) != nullptr ||
           dynamic_cast<const framework::ctlParameter*>(&control) != nullptr ||
           dynamic_cast<const widgets::Label*>(&control) != nullptr ||
           dynamic_cast<const widgets::CheckBox*>(&control) != nullptr ||
           dynamic_cast<const widgets::CommandButton*>(&control) != nullptr ||
           dynamic_cast<const widgets::OptionButton*>(&control) != nullptr ||
           dynamic_cast<const widgets::Shape*>(&control) != nullptr ||
           dynamic_cast<const widgets::PictureBox*>(&control) != nullptr;
}

}  // namespace

void SetStyleGuideBackColors(framework::DTMContext& DTMContext,
                             const std::vector<widgets::ControlPtr>& Controls) {
    // The look is settled before the loop, so one call paints all controls alike.
    const Look look = CurrentLook(DTMContext);
    if (look == Look::None) return;
    const widgets::OleColor color = look == Look::Fdt ? widgets::vbButtonFace : widgets::vbWhite;
    for (const widgets::ControlPtr& control : Controls) {
        // The collection may hold null entries; they are skipped.
        if (control && IsPaintedKind(*control)) control->SetBackColor(color);
    }
}

int32_t GetStyleGuideColor(framework::DTMContext& DTMContext, bool bFrameArea) {
    switch (CurrentLook(DTMContext)) {
        case Look::Fdt:
            return widgets::vbButtonFace;
        case Look::Private:
            return bFrameArea ? StandardBlue : PageBackColor;
        case Look::None:
            break;
    }
    return 0;
}

int32_t GetStyleGuideBackColor(framework::DTMContext& DTMContext) {
    return GetStyleGuideColor(DTMContext, false);
}

int16_t PixelsToTwips(int16_t Pixels) {
    // The upper bound keeps the product within 16 bits: 2184 * 15 = 32760 fits below 32767, 2185 *
    // 15 = 32775 would not.
    if (Pixels < 0 || Pixels > 2184) return 0;
    return static_cast<int16_t>(Pixels * 15);
}

std::shared_ptr<framework::ctlParameter> GetParamControl(
    const std::string& ParameterTag, const std::vector<widgets::ControlPtr>& Controls) {
    for (const widgets::ControlPtr& control : Controls) {
        // The cast gives null for a null entry as well as for another kind of control, so both are
        // passed over.
        auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (row && row->ParameterTag() == ParameterTag) return row;
    }
    platform::Host().MsgBox("No control for " + ParameterTag + " found",
                            platform::vbOKOnly | platform::vbCritical, "Citical Error");
    // Raised only after the message box returns; the function has no result to give here, so this
    // call must not come back.
    platform::RaiseError(platform::vbErrObjectNotSet, "No control for " + ParameterTag + " found");
}

int32_t GetUsedStyleGuide(framework::DTMContext* DTMContext) {
    if (DTMContext == nullptr) return 0;
    // The number is not reduced to a look: a setting of 7 comes back as 7, though the colour
    // functions treat it as no look.
    return platform::CLng(LookValue(*DTMContext));
}

}  // namespace ui
