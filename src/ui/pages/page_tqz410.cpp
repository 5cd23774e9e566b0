/*
 * Builds the start screen from a form table, gives it a built-in picture at construction and tries
 * to replace that with a picture file at set-up. The constructor also keeps the version label's
 * caption before a language pass can change it, and each pass starts again from that text. Set-up
 * prepares the parameter site first and chooses the picture last.
 */
#include "ui/pages/page_tqz410.h"

#include <exception>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/component_info.h"
#include "platform/variant.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/picture.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 8010, 6330, "", {{"BackColor", 0x00FFFFFFu}}},
    {New<widgets::PictureBox>,
     "Picture1",
     -1,
     "",
     0,
     0,
     8160,
     6375,
     "",
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 0}}},
    {New<widgets::Label>,
     "lblVersionInfo",
     -1,
     "Picture1",
     3780,
     825,
     1695,
     375,
     "lblVersionInfo",
     {{"ForeColor", 0x00808080u}, {"BackStyle", 0}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     2280,
     0,
     2415,
     495,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

// The start screen built into the form, shown when no picture file can be loaded.
constexpr int kBuiltInWidth = 544;
// The size is Picture1's form size in pixels at 15 twips each: 8160 / 15 = 544 and 6375 / 15 =
// 425.
constexpr int kBuiltInHeight = 425;

}  // namespace

tqz410::tqz410() : PageTemplate(PageDesign{"tqz410", kForm, PageVariant::WithoutBar, 0, true}) {
    const auto picture = Get<widgets::PictureBox>("Picture1");
    picture->SetPicture(std::make_shared<widgets::Picture>("startscreen (built in)", kBuiltInWidth,
                                                           kBuiltInHeight));
    m_BaseCaption = Item("lblVersionInfo")->Caption();
}

void tqz410::InitControls() {
    InitParamSite(true);
    ApplyLockState();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    BringHelpToFront();
    ShowStartPicture();
}

void tqz410::ShowStartPicture() {
    const auto context = RequireContext();
    // Read outside the try blocks below, so an error here leaves InitControls instead of falling
    // back to the built-in screen.
    const bool privateLook = platform::VbEquals(
        context->Parameters()->Item("UsedStyleGuide")->IPrivateDataElement_TransientValue(),
        platform::Variant(1));
    const auto box = Get<widgets::PictureBox>("Picture1");
    // A picture or colour that cannot be had leaves the built-in start screen.
    if (!privateLook) {
        // Colour and picture are tried separately: without the colour the box stays white, and the
        // file is still loaded.
        try {
            box->SetBackColor(GetStyleGuideColor(*context, true));
        } catch (const std::exception&) {
        }
    }
    try {
        const widgets::PicturePtr picture = widgets::LoadPicture(platform::ComponentPath(
            privateLook ? "\\Resources\\startscreen.gif" : "\\Resources\\startscreen2.gif"));
        if (picture) box->SetPicture(picture);
    } catch (const std::exception&) {
    }
}

void tqz410::InitLanguageDependedControls(int32_t LanguageId) {
    const auto label = Item("lblVersionInfo");
    label->SetCaption(m_BaseCaption);
    // Calls FrameControl directly, past PageTemplate's override; the version must follow, since
    // this pass may replace the caption.
    FrameControl::InitLanguageDependedControls(LanguageId);
    const platform::ComponentInfo& app = platform::App();
    // No separator is added: "V" with version 1, 2, 3 gives "V1.2.3", so a space must come from
    // the caption text.
    label->SetCaption(label->Caption() + std::to_string(app.Major) + "." +
                      std::to_string(app.Minor) + "." + std::to_string(app.Revision));
}

}  // namespace ui::pages
