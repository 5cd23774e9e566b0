/*
 * Checks the helper functions that pages share: colours for the chosen look, pixel conversion,
 * finding a parameter row by tag, replacing captions with localized texts, and naming languages
 * from two-letter codes. The page helpers run on the fixture, whose look setting and recorded
 * message boxes are the state they read or change, and they work on small pages built inside each
 * test. The language tests need no fixture, only the code table and the class that reads it.
 * Failures are expected as VbError exceptions and told apart by their number.
 */
#include <array>

#include "framework/ctl_parameter.h"
#include "platform/vb_error.h"
#include "ui/frame/language_names.h"
#include "ui/frame/localize_controls.h"
#include "ui/frame/style_guide_services.h"
#include "ui_frame_fixture.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace ui_frame_test {
namespace {

using widgets::OleColor;
using widgets::vbButtonFace;
using widgets::vbWhite;

class StyleGuideServices : public UiFrameTest {};

TEST_F(StyleGuideServices, LookValueDecidesTheColours) {
    // A colour that no case expects as paint, so a control still showing it was not touched.
    constexpr OleColor kOld = widgets::RGB(1, 2, 3);
    struct Case {
        int look;
        OleColor frameArea;
        OleColor pageArea;
        OleColor painted;  // kOld: nothing painted
    };
    // Only look 1 gives the frame and the page different colours. Looks 0, 2 and 3 share the
    // button face, and look 4 yields colour 0 and paints nothing.
    const Case cases[] = {
        {1, ui::StandardBlue, ui::PageBackColor, vbWhite},
        {0, vbButtonFace, vbButtonFace, vbButtonFace},
        {2, vbButtonFace, vbButtonFace, vbButtonFace},
        {3, vbButtonFace, vbButtonFace, vbButtonFace},
        {4, 0, 0, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        SetLook(c.look);
        EXPECT_EQ(ui::GetStyleGuideColor(*Context, true), c.frameArea);
        EXPECT_EQ(ui::GetStyleGuideColor(*Context, false), c.pageArea);
        EXPECT_EQ(ui::GetStyleGuideBackColor(*Context), c.pageArea);
        EXPECT_EQ(ui::GetUsedStyleGuide(Context.get()), c.look);

        widgets::UserControl page("page");
        page.Add<widgets::Frame>("fra");
        // The label has the frame as its container, so a nested control is held to the same rule
        // as the direct ones.
        page.Add<widgets::Label>("lbl", -1, page.Find("fra").get());
        page.Add<widgets::CheckBox>("chk");
        page.Add<widgets::CommandButton>("cmd");
        page.Add<widgets::OptionButton>("opt");
        page.Add<widgets::Shape>("shp");
        page.Add<widgets::PictureBox>("pic");
        page.Add<framework::ctlParameter>("ctlParameter", 1);
        page.Add<widgets::TextBox>("txt");
        page.Add<widgets::ListBox>("lst");
        for (const auto& control : page.Controls()) control->SetBackColor(kOld);
        ui::SetStyleGuideBackColors(*Context, page.Controls());
        for (const auto& control : page.Controls()) {
            SCOPED_TRACE(control->Name());
            // The text box and the list box keep their own background under every look.
            const bool painted = control->Name() != "txt" && control->Name() != "lst";
            EXPECT_EQ(control->BackColor(), painted ? c.painted : kOld);
        }
    }
    // A null context reads as look 0. The loop ended on look 4, so this cannot be a value left
    // over from it.
    EXPECT_EQ(ui::GetUsedStyleGuide(nullptr), 0);
}

TEST_F(StyleGuideServices, PixelsToTwipsKeepsTheSixteenBitRange) {
    // A pixel is 15 twips. 2184 gives 32760, which fits in 16 bits; 2185 would give 32775, above
    // 32767, and yields 0. A negative count also yields 0, although -15 would fit.
    const std::array<std::pair<int16_t, int16_t>, 6> cases = {
        {{0, 0}, {1, 15}, {8, 120}, {2184, 32760}, {2185, 0}, {-1, 0}}};
    for (const auto& [pixels, twips] : cases) {
        SCOPED_TRACE(pixels);
        EXPECT_EQ(ui::PixelsToTwips(pixels), twips);
    }
}

TEST_F(StyleGuideServices, GetParamControlFindsTheFirstExactTagOrRaises91) {
    widgets::UserControl page("page");
    page.Add<widgets::Label>("lblTag");
    auto first = page.Add<framework::ctlParameter>("ctlParameter", 1);
    auto second = page.Add<framework::ctlParameter>("ctlParameter", 2);
    first->SetParameterTag("p_flow");
    // Both rows carry the same tag, so the lookup must settle on the one added first.
    second->SetParameterTag("p_flow");
    EXPECT_EQ(ui::GetParamControl("p_flow", page.Controls()), first);
    EXPECT_TRUE(Host->MsgBoxes().empty());

    try {
        // Tags are compared with case, so this one matches no row. The miss shows a message box
        // and then raises the error, and both are checked.
        ui::GetParamControl("P_FLOW", page.Controls());
        FAIL() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), 91);
    }
    ASSERT_EQ(Host->MsgBoxes().size(), 1u);
    // The prompt repeats the tag as the caller wrote it, not as the rows spell it.
    EXPECT_EQ(Host->MsgBoxes()[0].prompt, "No control for P_FLOW found");
    EXPECT_EQ(Host->MsgBoxes()[0].title, "Citical Error");
    EXPECT_EQ(Host->MsgBoxes()[0].buttons, platform::vbOKOnly | platform::vbCritical);
}

TEST_F(StyleGuideServices, LocalizeControlsOnASmallForm) {
    widgets::UserControl page("hart");
    auto member = page.Add<widgets::Label>("Label1", 3);
    auto plain = page.Add<widgets::Label>("lblPlain");
    auto noEntry = page.Add<widgets::Label>("lblNoEntry");
    auto empty = page.Add<widgets::Label>("lblEmpty");
    auto button = page.Add<widgets::CommandButton>("cmdGo");
    auto text = page.Add<widgets::TextBox>("txtValue");
    auto row = page.Add<framework::ctlParameter>("ctlParameter", 1);
    auto tabs = page.Add<widgets::TabStrip>("Tabs");
    tabs->AddTab("one");
    tabs->AddTab("two");
    // A common starting caption shows which labels were replaced, which was blanked and which was
    // left as designed.
    for (const auto& label : {member, plain, noEntry, empty}) label->SetCaption("design");
    text->SetText("typed");
    row->SetLabelText("row label");

    ui::LocalizeControls(*Context, "hart_", page.Controls());
    EXPECT_EQ(member->Caption(), "Third");
    EXPECT_EQ(plain->Caption(), "%1 and the user interfaces");  // placeholders stay
    EXPECT_EQ(noEntry->Caption(), "design");
    EXPECT_EQ(empty->Caption(), "");
    EXPECT_EQ(button->Caption(), "Go");
    // Typed text and the label of a parameter row are not captions to localize and must survive
    // the call.
    EXPECT_EQ(text->Text(), "typed");
    EXPECT_EQ(row->LabelText(), "row label");
    // Tabs are handled one by one: the first keeps its caption while the second is replaced.
    EXPECT_EQ(tabs->Tabs()[0].Caption, "one");
    EXPECT_EQ(tabs->Tabs()[1].Caption, "Second tab");
}

TEST(LanguageNames, ValueListFromCodes) {
    // Codes are read two characters at a time and numbered from 0. An unknown code writes nothing
    // but uses up its number, so "xxde" gives "| 1:German". A last single character is dropped, as
    // in "dee", and upper case is not recognised.
    const struct {
        const char* codes;
        const char* names;
    } cases[] = {
        {"deenfr", " 0:German| 1:English| 2:French"},
        {"xxde", "| 1:German"},
        {"DE", ""},
        {"dee", " 0:German"},
        {"", ""},
        {"d", ""},
        {"ar", " 0:Arabic"},
        {"is", " 0:Icelandic"},
        {"nd", " 0:North Ndebele"},
        {"aazu", " 0:Afar| 1:Zulu"},
        // Two characters a code, not two bytes: "\xC3\xA4" is one character.
        {"\xC3\xA4"
         "enden",
         "| 1:North Ndebele| 2:English"},
        {"dededededededededededeen",
         " 0:German| 1:German| 2:German| 3:German| 4:German| 5:German| 6:German| 7:German| "
         "8:German| 9:German| 10:German| 11:English"},
    };
    const ui::clsISO639 names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(platform::CStr(names.LanguageNamesFromISO639(c.codes)), c.names);
    }
}

TEST(LanguageNames, TableIsSortedAndComplete) {
    const auto table = ui::ISO639Table();
    ASSERT_EQ(table.size(), 186u);
    // Strictly less, so the check rules out duplicate codes as well as wrong order.
    for (size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(std::string(table[i - 1].id), std::string(table[i].id)) << i;
    }
    EXPECT_STREQ(table[0].Lng_Name, "Afar");
    EXPECT_STREQ(table[185].Lng_Name, "Zulu");
}

TEST(LanguageNames, MoreCodesThanTheCounterHoldsOverflow) {
    std::string codes;
    // These 32767 unknown codes fill a signed 16-bit counter to its limit and write no text. A
    // single extra character is no code and is ignored; a full extra code would be number 32768
    // and raises error 6, overflow.
    for (int i = 0; i < 32767; ++i) codes += "xx";
    const ui::clsISO639 names;
    EXPECT_EQ(platform::CStr(names.LanguageNamesFromISO639(codes + "d")), "");
    try {
        names.LanguageNamesFromISO639(codes + "de");
        FAIL() << "no overflow";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

}  // namespace
}  // namespace ui_frame_test
