/*
 * Drives the wizard bar with its Back, Next and Cancel buttons and its numbered steps, and checks
 * layout, limits, captions and clicks. The fixture writes a dictionary holding the bar's caption
 * keys, loads it and selects a language, which has to happen before a bar's Init fetches its
 * captions. Create then sizes a bar and feeds it the number of steps through its property bag.
 * Results are read from the tree dump, from child controls fetched by name and index, and from the
 * StepButtonClick event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/property_bag.h"
#include "platform/vb_error.h"
#include "ui/controls/ctl_vm_prog_bar.h"
#include "ui_frame/ui_frame_fixture.h"
#include "widgets/dump.h"

namespace ui_frame_test {
namespace {

using ui::ctlVmProgBar;

// Returns the text from the first match to the end of its line, leaving out any indentation before
// it. A missing start gives an empty string. On a last line without a newline, the huge count from
// npos simply makes substr run to the end.
std::string Line(const std::string& dump, const std::string& start) {
    const size_t at = dump.find(start);
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
}

// The dictionary with the bar's caption keys.
class ProgBar : public UiFrameTest {
  protected:
    ProgBar() {
        std::string dictionary = kDictionary;
        const std::string keys = "<Section name=\"keys\">";
        // The entries go directly behind the opening tag of the section. That tag must occur in
        // kDictionary exactly as spelled here, since the insert position is computed from it.
        dictionary.insert(dictionary.find(keys) + keys.size(),
                          R"(<Entry key="ctlVmProgBar_cmdBack" text="Back"/>
      <Entry key="ctlVmProgBar_cmdNext" text="Next"/>
      <Entry key="ctlVmProgBar_cmdFinish" text="Finish"/>
      <Entry key="ctlVmProgBar_cmdCancel" text="Cancel"/>)");
        std::ofstream(Folder() / "XMLData" / "DTMDictionary.xml") << dictionary;
        // The temporary stream above has closed the file by now, so Load sees all of it. EXPECT is
        // used because the fatal ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        EXPECT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
    }

    // A bar as a page's form creates it: the stored colour style and number of steps.
    static std::shared_ptr<ctlVmProgBar> Create(int width, int16_t steps) {
        auto bar = std::make_shared<ctlVmProgBar>();
        bar->Initialize();
        bar->Move(0, 0, width, 315);
        // Only the number of steps is stored, so the colour style comes from its read default, 1.
        // The entry must be in the bag before ReadProperties.
        bar->PropertyBag().WriteProperty("MaxValue", platform::Variant(steps));
        bar->ReadProperties();
        return bar;
    }

    // Which numbers show, which is underlined, and their colours.
    static std::string Steps(const ctlVmProgBar& bar) {
        std::string text;
        // Gives one letter per step, B for black, g for the coming colour and n for anything else,
        // with an underscore after an underlined number. Value 2 of 3 reads "BB_g".
        for (int i = 0; i < bar.MaxValue(); ++i) {
            const auto number = bar.Item("lblNo", i);
            text += number->ForeColor() == widgets::vbBlack             ? "B"
                    : number->ForeColor() == ctlVmProgBar::kComingColor ? "g"
                                                                        : "n";
            text += bar.Item("UnderLine", i)->Visible() ? "_" : "";
        }
        return text;
    }
};

TEST_F(ProgBar, LayoutCentresTheNumbersWhenTheyFit) {
    auto bar = Create(6375, 3);
    const std::string dump = widgets::DumpControlTree(*bar);
    EXPECT_EQ(Line(dump, "ctlVmButton cmdBack").substr(0, 38), "ctlVmButton cmdBack 315,0 1320x315")
        << dump;
    // Next is placed from the right edge: 6375 - 1635 - 1470 = 3270. The narrow bar further down
    // follows the same sum with its widened width.
    EXPECT_EQ(Line(dump, "ctlVmButton cmdNext").substr(0, 35),
              "ctlVmButton cmdNext 3270,0 1320x315");
    EXPECT_EQ(Line(dump, "ctlVmButton cmdCancel").substr(0, 37),
              "ctlVmButton cmdCancel 4740,0 1320x315");
    EXPECT_EQ(bar->Button("cmdNext")->Face()->Width(), 1320);
    // The numbers are 255 wide and start 300 apart, which leaves a gap of 45 twips.
    EXPECT_EQ(Line(dump, "Label lblNo(0)"), "Label lblNo(0) 2145,0 255x255 \"1\"");
    EXPECT_EQ(Line(dump, "Label lblNo(1)"), "Label lblNo(1) 2445,0 255x255 \"2\"");
    EXPECT_EQ(Line(dump, "Label lblNo(2)"), "Label lblNo(2) 2745,0 255x255 \"3\"");
    // Numbers above MaxValue stay in the tree, hidden and not laid out.
    EXPECT_EQ(Line(dump, "Label lblNo(3)"), "Label lblNo(3) 0,0 255x255 \"4\" hidden");
    EXPECT_EQ(Line(dump, "Line UnderLine(0)"), "Line UnderLine(0) (2095,285)-(2295,285) hidden");

    // Too narrow: widened to 326 pixels, the numbers start 21 pixels right of Back.
    auto narrow = Create(3000, 9);
    EXPECT_EQ(narrow->Width(), 4890);
    EXPECT_EQ(narrow->Height(), 315);
    EXPECT_EQ(narrow->Item("lblNo", 0)->Left(), 1950);
    EXPECT_EQ(narrow->Item("lblNo", 8)->Left(), 1950 + 8 * 300);
    EXPECT_EQ(narrow->Item("cmdNext")->Left(), 4890 - 1635 - 1470);
}

TEST_F(ProgBar, ValuesAreClampedAndMinus32768ChangesNothing) {
    auto bar = Create(6375, 3);
    const struct {
        const char* property;
        int16_t value;
        int16_t stored;
    } cases[] = {
        {"MaxValue", 12, 9},
        {"MaxValue", -3, 3},
        {"Value", 7, 3},
        {"Value", -2, 2},
    };
    for (const auto& c : cases) {
        bar->SetProperty(c.property, platform::Variant(c.value));
        EXPECT_EQ(platform::CInt(bar->GetProperty(c.property)), c.stored) << c.property << c.value;
    }
    for (const char* property : {"MaxValue", "Value"}) {
        try {
            // 32768 does not fit in 16 bits, so dropping the sign of -32768 overflows and raises
            // an error.
            bar->SetProperty(property, platform::Variant(int16_t{-32768}));
            ADD_FAILURE() << property << " -32768 was accepted";
        } catch (const platform::VbError& error) {
            EXPECT_EQ(error.Number(), platform::vbErrOverflow);
        }
    }
    // Both properties still hold what the last good rows left, so a failed assignment stores
    // nothing.
    EXPECT_EQ(bar->MaxValue(), 3);
    EXPECT_EQ(bar->Value(), 2);
    // Value 2 leaves Back as it was; 1 or 0 disable it.
    bar->SetCmdBackEnabled(true);
    bar->SetValue(2);
    EXPECT_TRUE(bar->CmdBackEnabled());
    bar->SetValue(1);
    EXPECT_FALSE(bar->CmdBackEnabled());
    // A lower MaxValue does not lower Value.
    bar->SetValue(3);
    bar->SetMaxValue(2);
    EXPECT_EQ(bar->Value(), 3);
}

TEST_F(ProgBar, WizardRunDrivesButtonsCaptionsAndSteps) {
    auto bar = Create(6375, 3);
    std::vector<int> clicks;
    bar->Subscribe("StepButtonClick",
                   [&](widgets::EventParams& p) { clicks.push_back(platform::CInt(p[0])); });
    // Before Init the Next caption is left alone.
    bar->SetValue(3);
    // This is the default caption of the button itself; the dictionary text arrives with Init.
    EXPECT_EQ(bar->CmdNextCaption(), "Command");

    ASSERT_TRUE(bar->IDtmActiveXControl_Init("page-1.1$", "", Dtm));
    EXPECT_FALSE(Gui().IsTopLevel("page-1.1$"));
    EXPECT_EQ(bar->CmdBackCaption(), "Back");
    EXPECT_EQ(bar->CmdCancelCaption(), "Cancel");
    bar->SetVmColorStyle(1);

    // The page's run: start, then each step with its buttons.
    const struct {
        int16_t value;
        bool back, next, cancel;
        const char* steps;
        const char* nextCaption;
    } run[] = {
        {0, false, true, true, "nnn", "Next"},
        {1, false, true, true, "B_gg", "Next"},
        {2, true, true, true, "BB_g", "Next"},
        {3, true, true, false, "BBB_", "Finish"},
    };
    for (const auto& s : run) {
        // The value goes first because 0 and 1 disable Back on their own, and the setters after it
        // then settle the state of each button. At 2 Back stays as it was, so the row has to
        // enable it.
        bar->SetValue(s.value);
        bar->SetCmdBackEnabled(s.back);
        bar->SetCmdNextEnabled(s.next);
        bar->SetCmdCancelEnabled(s.cancel);
        EXPECT_EQ(Steps(*bar), s.steps) << s.value;
        EXPECT_EQ(bar->CmdNextCaption(), s.nextCaption) << s.value;
        EXPECT_EQ(bar->Button("cmdBack")->Enabled(), s.back);
        EXPECT_EQ(bar->Button("cmdCancel")->Enabled(), s.cancel);
        // A resize leaves exactly the current step underlined.
        bar->Move(0, 0, 7000, 315);
        EXPECT_EQ(Steps(*bar), s.steps) << s.value;
    }
    // The finish caption survives a language change.
    bar->IPrivateGUI_SetLanguage(9);
    EXPECT_EQ(bar->CmdNextCaption(), "Finish");

    // Clicks: Back and Next redraw first, Cancel does not; a disabled button raises nothing.
    bar->Button("cmdNext")->Face()->Click();
    bar->Button("cmdBack")->Face()->Click();
    bar->Button("cmdCancel")->Face()->Click();
    bar->SetCmdCancelEnabled(true);
    bar->Button("cmdCancel")->Face()->Click();
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 2}));

    // A new colour style shows in the background at once, in the numbers at the next drawing.
    bar->SetValue(0);
    // The numbers keep the grey of style 1 until something draws them. Enabling Next does so, and
    // the grey of style 0 appears.
    bar->SetVmColorStyle(0);
    EXPECT_EQ(bar->BackColor(), widgets::vbButtonFace);
    EXPECT_EQ(bar->Item("lblNo", 0)->ForeColor(), widgets::RGB(66, 66, 66));
    bar->SetCmdNextEnabled(true);
    EXPECT_EQ(bar->Item("lblNo", 0)->ForeColor(), widgets::RGB(99, 99, 99));
    EXPECT_TRUE(bar->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(ProgBar, PropertyBagKeepsStyleAndSteps) {
    auto bar = std::make_shared<ctlVmProgBar>();
    bar->Initialize();
    // An empty bag gives style 1 and five steps. Those are also the write defaults, so writing
    // them back leaves the bag empty, and only the changed values are stored later.
    bar->ReadProperties();
    EXPECT_EQ(bar->VmColorStyle(), 1);
    EXPECT_EQ(bar->MaxValue(), 5);
    platform::PropertyBag bag;
    bar->WriteProperties(bag);
    EXPECT_EQ(bag.Count(), 0u);
    bar->SetVmColorStyle(0);
    bar->SetMaxValue(4);
    bar->WriteProperties(bag);
    EXPECT_EQ(platform::CInt(bag.ReadProperty("VmColorStyle")), 0);
    EXPECT_EQ(platform::CInt(bag.ReadProperty("MaxValue")), 4);
}

}  // namespace
}  // namespace ui_frame_test
