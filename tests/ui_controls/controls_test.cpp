/*
 * Checks the headline strip and the VM button through their properties, child controls, events and
 * the text dump of the control tree. The headline tests first put a ComponentFolder in place,
 * because the component folder is process-wide state and a logo must be on disk before Initialize
 * runs. The button tests share a fixture that initializes one button, then counts its clicks and
 * lists its property announcements. Sizes are in twips, 15 to a pixel, so a logo 110 pixels wide
 * measures 1650.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/property_bag.h"
#include "platform/scripted_host.h"
#include "ui/controls/ctl_headline.h"
#include "ui/controls/ctl_vm_button.h"
#include "widgets/dump.h"

namespace {

using ui::ctlHeadline;
using ui::ctlVmButton;
using widgets::RGB;

// A component folder of its own, optionally with a logo bitmap of the given pixel size.
class ComponentFolder {
  public:
    // Saves the process-wide path before redirecting it, so the destructor can put it back. The
    // process id keeps test processes running in parallel apart, and leftovers of an earlier run
    // are removed first. Two objects alive in one process would share the directory, the second
    // emptying it for the first.
    ComponentFolder() {
        m_Saved = platform::App().Path;
        m_Folder = std::filesystem::temp_directory_path() /
                   ("dtm_ui_controls_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "Resources");
        platform::SetComponentFolder(m_Folder);
    }
    // The path is restored before the directory goes, so it does not point at a deleted folder.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ComponentFolder() {
        platform::SetComponentFolder(m_Saved);
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    // A BMP header is all the picture loader reads.
    void WriteLogo(int32_t width, int32_t height) const {
        // 54 bytes are the 14-byte file header plus the 40-byte info header. No pixels follow, and
        // fields not set below stay zero.
        std::vector<uint8_t> bmp(54, 0);
        bmp[0] = 'B';
        bmp[1] = 'M';
        bmp[14] = 40;
        // BMP numbers are little-endian, so the lowest byte goes first: a width of 110 becomes
        // 110, 0, 0, 0 at offsets 18 to 21, and the height follows from offset 22.
        for (int i = 0; i < 4; ++i) {
            bmp[18 + i] = static_cast<uint8_t>(width >> (8 * i));
            bmp[22 + i] = static_cast<uint8_t>(height >> (8 * i));
        }
        bmp[26] = 1;
        bmp[28] = 24;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a headline looks for it.
        std::ofstream(m_Folder / "Resources" / "manufacturer_logo.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()),
                   static_cast<std::streamsize>(bmp.size()));
    }

  private:
    std::filesystem::path m_Saved;
    std::filesystem::path m_Folder;
};

TEST(Headline, WithoutLogoFileAPlainWhiteStrip) {
    ComponentFolder folder;
    auto headline = std::make_shared<ctlHeadline>();
    headline->Initialize();
    EXPECT_EQ(headline->BackColor(), widgets::vbWhite);
    EXPECT_EQ(headline->Logo()->Picture(), nullptr);
    // Even without a picture the image keeps its place at the right edge: 4560 + 1650 = 6210.
    EXPECT_EQ(widgets::DumpControlTree(*headline),
              "ctlHeadline 0,0 6210x945\n  Image imgLogo 4560,0 1650x375\n");
}

TEST(Headline, LogoStaysRightAlignedInItsOwnSize) {
    ComponentFolder folder;
    folder.WriteLogo(110, 25);
    auto headline = std::make_shared<ctlHeadline>();
    headline->Initialize();
    ASSERT_NE(headline->Logo()->Picture(), nullptr);
    EXPECT_EQ(headline->Logo()->Width(), 1650);
    EXPECT_EQ(headline->Logo()->Height(), 375);
    // After a move the logo ends 10 twips short of the right edge: 3000 - 1650 - 10 = 1340 and
    // 8535 - 1650 - 10 = 6875. The strip is then only 315 high, yet the logo keeps its height of
    // 375 and stays at the top.
    for (const auto& [width, left] : {std::pair{3000, 1340}, std::pair{8535, 6875}}) {
        headline->Move(0, 0, width, 315);
        EXPECT_EQ(headline->Logo()->Left(), left);
        EXPECT_EQ(headline->Logo()->Top(), 0);
    }
    const std::string before = widgets::DumpControlTree(*headline);
    // Setting the title must leave no trace in the tree, so the whole dump is compared, not one
    // property.
    headline->SetProperty("Title", platform::Variant("anything"));
    EXPECT_EQ(widgets::DumpControlTree(*headline), before);
}

class VmButton : public ::testing::Test {
  protected:
    // The members below are initialized before this body runs, so the button already exists here.
    // Subscribing after Initialize keeps anything raised during it out of the records.
    VmButton() {
        button->Initialize();
        button->Subscribe("Click", [this] { ++clicks; });
        button->Subscribe("PropertyChanged", [this](widgets::EventParams& p) {
            changed.push_back(platform::CStr(p[0]));
        });
    }
    std::shared_ptr<ctlVmButton> button = std::make_shared<ctlVmButton>();
    int clicks = 0;
    std::vector<std::string> changed;
};

TEST_F(VmButton, HeightIsAlways21Pixels) {
    // The requested height of 600 twips is ignored in favour of 21 * 15 = 315, while the width is
    // taken over by the face and the panel.
    button->Move(0, 0, 1500, 40 * 15);
    EXPECT_EQ(button->Height(), 315);
    EXPECT_EQ(button->Face()->Width(), 1500);
    EXPECT_EQ(button->Face()->Height(), 315);
    EXPECT_EQ(button->Panel()->Width(), 1500);
    const auto label = button->PanelLabel();
    // The label is inset by one pixel on each side: 1500 - 2 * 15 = 1470.
    EXPECT_EQ(label->Left(), 15);
    EXPECT_EQ(label->Width(), 1470);
    EXPECT_EQ(label->Top(), (315 - label->Height()) / 2);
}

TEST_F(VmButton, DisabledLookOfBothStyles) {
    struct Case {
        int16_t style;
        widgets::OleColor fill;
        widgets::OleColor border;
        widgets::OleColor face;
    };
    const Case cases[] = {
        {1, RGB(203, 225, 241), RGB(66, 66, 66), RGB(230, 241, 250)},
        {0, widgets::vbWhite, RGB(99, 99, 99), widgets::vbButtonFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        button->SetVmColorStyle(c.style);
        button->SetEnabled(false);
        // Disabling hides the face, which leaves the panel and its label to be seen.
        EXPECT_FALSE(button->Face()->Visible());
        EXPECT_EQ(platform::CLng(button->Panel()->GetProperty("FillColor")), c.fill);
        EXPECT_EQ(platform::CLng(button->Panel()->GetProperty("BorderColor")), c.border);
        // The label text shares the border colour, so the table needs no column of its own for it.
        EXPECT_EQ(button->PanelLabel()->ForeColor(), c.border);
        EXPECT_EQ(button->Face()->BackColor(), c.face);
        // Enabling again makes the next case go through the change to disabled once more.
        button->SetEnabled(true);
    }
}

TEST_F(VmButton, EnabledIsTheFaceVisibilityAndIsNotAnnounced) {
    button->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(platform::CBool(button->GetProperty("Enabled")));
    button->SetProperty("Enabled", platform::Variant(true));
    EXPECT_TRUE(button->Face()->Visible());
    // Neither the setter nor the property access by name may announce Enabled, whereas the caption
    // and the style below are announced in the order they are set.
    EXPECT_TRUE(changed.empty());
    button->SetCaption("Next >");
    button->SetVmColorStyle(1);
    EXPECT_EQ(changed, (std::vector<std::string>{"Caption", "VmColorStyle"}));
    EXPECT_EQ(button->PanelLabel()->Caption(), "Next >");
}

TEST_F(VmButton, EveryPressRaisesClickOnceAndNeverStaysDown) {
    button->SetVmColorStyle(1);
    EXPECT_TRUE(button->Face()->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Face()->Value(), widgets::vbUnchecked);
    // The first press left the face unchecked, so this one counts as a new press. A face that
    // stayed down would show here as a missing click.
    EXPECT_TRUE(button->Face()->Click());
    EXPECT_EQ(clicks, 2);

    button->SetEnabled(false);
    EXPECT_FALSE(button->Face()->Click());
    EXPECT_EQ(clicks, 2);

    button->SetEnabled(true);
    // The mouse events are raised directly to see the pressed colours, which Click alone would not
    // leave behind. Releasing restores the face colour of style 1.
    button->Face()->RaiseEvent("MouseDown");
    EXPECT_EQ(button->Face()->BackColor(), RGB(75, 115, 188));
    EXPECT_EQ(button->Face()->ForeColor(), widgets::vbWhite);
    button->Face()->RaiseEvent("MouseUp");
    EXPECT_EQ(button->Face()->BackColor(), RGB(230, 241, 250));
    EXPECT_EQ(button->Face()->ForeColor(), widgets::vbBlack);
}

TEST_F(VmButton, PropertyBagKeepsOnlyWhatDiffersFromTheDefaults) {
    platform::PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_EQ(bag.Count(), 0u);

    auto fresh = std::make_shared<ctlVmButton>();
    fresh->Initialize();
    // Nothing was put in this bag, so reading it has to give the defaults.
    fresh->ReadProperties();
    EXPECT_EQ(fresh->Caption(), "Command");
    EXPECT_EQ(fresh->VmColorStyle(), 0);

    button->SetCaption("Back");
    button->SetVmColorStyle(1);
    button->WriteProperties(bag);
    auto loaded = std::make_shared<ctlVmButton>();
    loaded->Initialize();
    // The bag must be in place before ReadProperties, which passes the caption on to the panel
    // label and the style on to the face colour.
    loaded->PropertyBag() = bag;
    loaded->ReadProperties();
    EXPECT_EQ(loaded->Caption(), "Back");
    EXPECT_EQ(loaded->PanelLabel()->Caption(), "Back");
    EXPECT_EQ(loaded->VmColorStyle(), 1);
    EXPECT_EQ(loaded->Face()->BackColor(), RGB(230, 241, 250));
}

}  // namespace
