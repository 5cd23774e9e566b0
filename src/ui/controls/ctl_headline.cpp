/*
 * A form table gives a white strip holding one image, and the constructor ties two handlers to it:
 * Initialize loads the bitmap and sizes the image to it, Resize places the image against the right
 * edge. A failure while loading ends in the catch, so the strip still comes up.
 */
#include "ui/controls/ctl_headline.h"

#include <exception>

#include "platform/component_info.h"
#include "widgets/form.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 6210, 945, "", {{"BackColor", widgets::vbWhite}}},
    {widgets::New<widgets::Image>, "imgLogo", -1, "", 4560, 0, 1650, 375, ""},
};

}  // namespace

ctlHeadline::ctlHeadline() : widgets::UserControl("ctlHeadline") {
    widgets::BuildForm(*this, kForm);
    Subscribe("Initialize", [this] { LoadLogo(); });
    Subscribe("Resize", [this] { ArrangeLogo(); });
}

std::shared_ptr<widgets::Image> ctlHeadline::Logo() const {
    return Get<widgets::Image>("imgLogo");
}

void ctlHeadline::LoadLogo() {
    try {
        const auto logo = Logo();
        logo->SetToolTipText("");
        auto picture =
            widgets::LoadPicture(platform::ComponentPath("\\Resources\\manufacturer_logo.bmp"));
        logo->SetPicture(picture);
        if (picture) {  // not stretched: the image takes the bitmap's size
            logo->Move(logo->Left(), logo->Top(), picture->Width() * widgets::kScreenTwipsPerPixelX,
                       picture->Height() * widgets::kScreenTwipsPerPixelY);
        }
    } catch (const std::exception&) {
        // No logo: a plain strip.
    }
}

void ctlHeadline::ArrangeLogo() {
    const auto logo = Logo();
    // Uses the logo's current width: at the design sizes, 6210 - 1650 - 10 puts it at 4550.
    logo->Move(Width() - logo->Width() - 10, 0);
}

void ctlHeadline::SetTitle(const platform::Variant& /*value*/) {}

bool ctlHeadline::TrySetProperty(std::string_view n, const platform::Variant& v) {
    if (n == "title") {
        SetTitle(v);
        return true;
    }
    // Names are matched in lower case; what is not handled here goes to the base class.
    return widgets::UserControl::TrySetProperty(n, v);
}

}  // namespace ui
