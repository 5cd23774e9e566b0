// The pages of the general settings opened on the real model: their rows and page rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "frame/parameter_edit.h"
#include "framework/ctl_read_write.h"
#include "framework/function_call.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "page_fixture.h"
#include "platform/component_info.h"
#include "rules/service_access.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_pictures.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// The element's name starts with a small p, while the row's tag in the form has a capital P.
// Values are set and read by this name; the expected lists of visible tags need the form's
// spelling.
constexpr const char* kOpMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
constexpr const char* kTag = "p14004_32_hart_tag/p14004_32_hart_tag";

class PagesTest : public PageTest {
  protected:
    void SetUp() override { NewRealInstance(); }
    // Counts the message boxes since the instance was created, so tests compare the numbers before
    // and after a step.
    size_t Messages() const { return host->MsgBoxes().size(); }
};

TEST_F(PagesTest, HartPageBindsItsSixteenRowsAndHidesTheTagInOperationModeZero) {
    const auto page = OpenPage("hart");
    ASSERT_NE(page, nullptr);
    // Listed in the order of the form's rows, not in the order seen on screen. The capital P of
    // the operation mode is the form's own spelling and must stay, as the lists are compared
    // letter by letter.
    const std::vector<std::string> tags = {
        "p14003_32_hart_polling_address/p14003_32_hart_polling_address",
        "P14021_32_hart_op_mode/P14021_32_hart_op_mode",
        "UC012",
        "p14006_32_hart_description/p14006_32_hart_description",
        "UC000/DevTypeId",
        "UC000/Preambles",
        "UC000/SoftRev",
        "UC000/HardRev",
        "UC000/DevIdNum",
        "UC000/ManuId",
        "UC000/UCRev",
        "UC000/SCRev",
        kTag,
        "p14008_32_hart_date/p14008_32_hart_date",
        "p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr",
        "CC059",
    };
    // Every row bound, the capital-P tag included.
    EXPECT_EQ(page->ParamSite()->LinkCount(), tags.size());
    // Mode 1 comes first because with mode 0 the HART rows, the tag among them, would be absent
    // from the visible list.
    SetValue(kOpMode, Variant(1));
    EXPECT_EQ(VisibleTags(*page), tags);
    // Without HART communication only the operation mode is left to show.
    SetValue(kOpMode, Variant(0));
    const std::vector<std::string> modeOnly = {"P14021_32_hart_op_mode/P14021_32_hart_op_mode"};
    EXPECT_EQ(VisibleTags(*page), modeOnly);
    // Labels come from the elements, not from the form.
    EXPECT_NE(Row(*page, 5)->LabelText(), "UC012");
}

TEST_F(PagesTest, HartPageWarnsOnceWhenTheOperationModeBecomesOne) {
    const auto page = OpenPage("hart");
    ASSERT_NE(page, nullptr);
    // A known start: the first case chooses 0 again and must stay quiet.
    SetValue(kOpMode, Variant(0));
    // Choices typed as the terminal types them (StartEdit, the pick, EndEdit); "" a click.
    struct Case {
        const char* name;
        int row;
        const char* choice;
        size_t messages;
    };
    // The cases build on each other and cannot be reordered: the second sets the mode to 1, the
    // two clicks rely on it, and the last one returns to 0. A click on the mode row warns again
    // while the mode is 1, whereas a click on another row does not.
    const Case cases[] = {
        {"choosing 0 is quiet", 1, "0", 0},
        {"choosing 1 warns once", 1, "1", 1},
        {"a click on another row while mode 1", 0, "", 0},
        {"a click on the mode row while 1", 1, "", 1},
        {"choosing 0 again", 1, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Messages();
        const auto row = Row(*page, c.row);
        if (*c.choice != '\0') {
            // An empty string is the result of an edit that was accepted.
            EXPECT_EQ(frame::EditRow(dtm->DTMContext(), *row, c.choice), "");
        } else {
            row->Click();
        }
        // Only the difference counts, since earlier cases have already left their messages in the
        // list.
        EXPECT_EQ(Messages() - before, c.messages);
        if (c.messages == 1) {
            // The value stays as chosen; the warning only tells what follows.
            EXPECT_EQ(platform::CLng(Value(kOpMode)), 1);
            EXPECT_EQ(host->MsgBoxes().back().buttons, 0);
            EXPECT_FALSE(host->MsgBoxes().back().prompt.empty());
        }
    }
}

TEST_F(PagesTest, PasswordPageMasksTheCodeAndRaisesTheAccessLevel) {
    const auto page = OpenPage("Password");
    ASSERT_NE(page, nullptr);
    // The page does not offer the transfer interface at all, so the cast gives null.
    EXPECT_EQ(std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(page), nullptr);
    EXPECT_EQ(page->Item("lblPwdQuestion")->Caption(), "Please enter the service password:");
    const auto row = Row(*page, 22);
    // Length and upper case are enforced by the row: "abcd" typed below arrives in the model as
    // "ABCD".
    EXPECT_EQ(row->ValueMaxLength(), 4);
    EXPECT_TRUE(row->ValueUpperCase());

    // Find the service access code: the level the rules set tells it.
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(Variant("abcd")));
    row->EndEdit(true);
    EXPECT_EQ(platform::CStr(Value("ServicePassword")), "ABCD");
    // A code that does not match leaves the level at 64; the matching one below raises it to 192.
    // These two values are how the test tells acceptance from refusal.
    EXPECT_EQ(platform::CLng(Value("AccessProtection")), 64);

    // Taken from the rules and not written out here, so the test follows the rules if the code
    // changes. The length check comes first because the row takes no more than four characters.
    const std::string code = rules::ServiceAccessCode();
    ASSERT_EQ(code.size(), 4u);
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(Variant(code)));
    row->EndEdit(true);
    EXPECT_EQ(platform::CLng(Value("AccessProtection")), 192);

    // The code shows nowhere: not in the dump, the picture or the documentation.
    EXPECT_EQ(widgets::DumpControlTree(*page).find(code), std::string::npos);
    EXPECT_EQ(ui::ControlPicture(*page).find(code), std::string::npos);
    framework::FunctionCall documentation;
    documentation.SetFunctionId(10);
    const std::string document = dtm->IDtmDocumentation_GetDocumentation(documentation.GetXML());
    // Shows that a document with contents was made. Without this, an empty result would pass the
    // search for the code too.
    EXPECT_NE(document.find("DocumentVariable"), std::string::npos);
    EXPECT_EQ(document.find(code), std::string::npos);
    // It stays among the displayed and printed parameters.
    platform::Collection<framework::DataElementPtr> displayed;
    // Masking hides the value but not the row: the parameter is still listed for display and for
    // print.
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    EXPECT_EQ(displayed.Count(), 1);
    EXPECT_EQ(page->IPrivatePrint_GetParameters("").Count(), 1);

    ASSERT_TRUE(row->StartEdit());
    // Emptying the field takes the raised level away again, from 192 back to 64.
    ASSERT_TRUE(row->Type(Variant("")));
    row->EndEdit(true);
    EXPECT_EQ(platform::CLng(Value("AccessProtection")), 64);
}

TEST_F(PagesTest, PasswordFieldStaysLockedBelowUserLevelTwo) {
    // The user level arrives with the configuration, which therefore has to be set before the page
    // opens.
    ASSERT_TRUE(
        dtm->IDtm_Config(R"(<FDT><FDTUserInformation userLevel="operator" userName="op"/></FDT>)"));
    const auto page = OpenPage("Password");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Row(*page, 22)->Locked());
}

TEST_F(PagesTest, PlaceholderPageHasNothingToTransferOrPrint) {
    const auto page = OpenPage("no_contents");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(page), nullptr);
    platform::Collection<framework::DataElementPtr> displayed;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    EXPECT_EQ(displayed.Count(), 0);
    EXPECT_EQ(page->IPrivatePrint_GetParameters("").Count(), 0);
    // The help control is there even though the page has no parameters to explain.
    EXPECT_NE(page->IPrivateGUIExtenstions_GetParamHelpCtl(), nullptr);
    EXPECT_EQ(page->Item("Shape", 0)->Top(), 0);
    EXPECT_EQ(page->Item("Shape", 0)->Width(), 9865);
}

TEST_F(PagesTest, StartPagePicksItsPictureByLookAndAppendsTheVersionOnce) {
    const platform::ComponentInfo& app = platform::App();
    const std::string version = std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." +
                                std::to_string(app.Revision);
    struct Case {
        int look;
        const char* file;
        widgets::OleColor back;
    };
    // The picture and the background belong together: look 1 takes startscreen.gif on white, look
    // 0 startscreen2.gif on the button colour.
    for (const Case& c : {Case{1, "startscreen.gif", widgets::vbWhite},
                          Case{0, "startscreen2.gif", widgets::vbButtonFace}}) {
        SCOPED_TRACE(c.file);
        SetValue("UsedStyleGuide", Variant(c.look));
        // Every pass opens its page under an id of its own, made from the file name, so the second
        // page does not meet the id of the first.
        const auto page = OpenPage("tqz410", std::string("start-") + c.file);
        ASSERT_NE(page, nullptr);
        const auto box = page->Get<widgets::PictureBox>("Picture1");
        ASSERT_NE(box->Picture(), nullptr);
        EXPECT_EQ(box->Picture()->File().filename(), c.file);
        EXPECT_EQ(box->BackColor(), c.back);
        // A later look does not reach the open page.
        SetValue("UsedStyleGuide", Variant(c.look == 1 ? 0 : 1));
        page->IPrivateGUI_ParameterSetChanged();
        EXPECT_EQ(box->Picture()->File().filename(), c.file);
    }

    const auto page = OpenPage("tqz410", "start-languages");
    ASSERT_NE(page, nullptr);
    const auto label = page->Item("lblVersionInfo");
    const std::string first = label->Caption();
    EXPECT_EQ(first, "Version " + version);
    // 1033 comes twice in a row, so a version appended to the old caption instead of a fresh text
    // would show.
    for (const int32_t language : {1031, 1033, 1033}) {
        page->IPrivateGUI_SetLanguage(language);
        EXPECT_TRUE(label->Caption().ends_with(version));
        // The first place where the version is found must also be the last possible one. With
        // "1.2.3" the caption "Version 1.2.3" has 13 characters and the match is at 8 = 13 - 5;
        // appended twice, the text would have 18 characters, and 8 would no longer equal 18 - 5.
        EXPECT_EQ(label->Caption().find(version), label->Caption().size() - version.size());
    }
    // The last language set is 1033, and its caption equals the one the page opened with.
    EXPECT_EQ(label->Caption(), first);
    platform::Collection<framework::DataElementPtr> displayed;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    EXPECT_EQ(displayed.Count(), 0);
    EXPECT_EQ(page->IPrivatePrint_GetParameters("").Count(), 0);
}

TEST_F(PagesTest, StartPageKeepsTheBuiltInPictureWithoutFiles) {
    // Replaced before the page opens, because the page looks for its picture while it starts.
    folder.emplace();  // a component folder without pictures
    const auto page = OpenPage("tqz410");
    ASSERT_NE(page, nullptr);
    const auto picture = page->Get<widgets::PictureBox>("Picture1")->Picture();
    ASSERT_NE(picture, nullptr);
    // The size identifies the built-in picture, as no file name can be checked here.
    EXPECT_EQ(picture->Width(), 544);
    EXPECT_EQ(picture->Height(), 425);
}

TEST_F(PagesTest, DeviceInfoShowsTheTagOfTheCommunicationInterfaceInOnePlace) {
    const auto page = OpenPage("device_info");
    ASSERT_NE(page, nullptr);
    const std::string hart = kTag;
    const std::string user =
        "p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname";
    const std::string description = "p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x";
    const std::string ff = "p19470_28_ff_tag/p19470_28_ff_tag";
    const std::string cNumber = "p32518_28_cxnummer_produktion/p32518_28_cxnummer_produktion";
    const std::string sensor = "p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor";
    const std::string electronics =
        "p32516_28_seriennummer_elektronik/p32516_28_seriennummer_elektronik";
    // The alternatives stand at the HART tag row's place.
    for (const int index : {0, 4, 5, 6}) EXPECT_EQ(Row(*page, index)->Top(), 360) << index;
    EXPECT_EQ(Row(*page, 1)->Top(), 720);

    struct Case {
        int selection;
        std::vector<std::string> shown;
    };
    // Each selection shows at most one of the four alternatives, followed by the same three
    // numbers. Selection 7 matches none of them, so the shared place stays empty and the other
    // rows remain.
    const Case cases[] = {
        {5, {ff, cNumber, sensor, electronics}},   {3, {description, cNumber, sensor, electronics}},
        {6, {user, cNumber, sensor, electronics}}, {1, {hart, cNumber, sensor, electronics}},
        {7, {cNumber, sensor, electronics}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        SetValue("p43333_32_communication_select/p43333_32_communication_select",
                 Variant(c.selection));
        EXPECT_EQ(VisibleTags(*page), c.shown);
    }

    // Hidden rows count; rows sharing a place keep the form's order.
    platform::Collection<framework::DataElementPtr> displayed;
    // The last case left selection 7, with none of the four alternatives visible, yet the list
    // must hold all seven parameters. The four at top 360 tie on position, and the form's order
    // decides between them.
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    std::vector<std::string> names;
    for (const auto& element : displayed) names.push_back(element->IPrivateDataElement_Name());
    const std::vector<std::string> order = {ff,      description, user,       hart,
                                            cNumber, sensor,      electronics};
    EXPECT_EQ(names, order);
    page->SetWidth(5000);
    page->RaiseEvent("Resize");
    // A resize must not pull the alternatives apart; they stay at the shared place.
    EXPECT_EQ(Row(*page, 6)->Top(), 360);
}

TEST_F(PagesTest, HardwareReadsTheNineRecordsAndRecomputesTheTreeAfterEachTransfer) {
    StartDevice();
    ASSERT_TRUE(Connect());
    TraceOn();
    const auto page = OpenPage("hardware", "nav.1$", 0);
    ASSERT_NE(page, nullptr);
    // Four rows are visible, while the read further down asks for nine records: what is read is
    // not limited to what is shown.
    EXPECT_EQ(VisibleTags(*page).size(), 4u);
    // The panel is placed by Resize only.
    EXPECT_EQ(page->Item("Shape", 0)->Top(), 120);
    page->RaiseEvent("Resize");
    EXPECT_EQ(page->Item("Shape", 0)->Top(), 0);

    // Slot A as last seen with a status module: its row offers that module's choices.
    SetValue("p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", Variant(2));
    // The language change makes the rows take their texts again, so the choices now fit the value
    // 2 set just before. "Current output" must be missing here, or finding it after the read would
    // prove nothing.
    page->IPrivateGUI_SetLanguage(1033);
    const auto slotA = Row(*page, 0);
    EXPECT_EQ(slotA->ValueList().find("Current output"), std::string::npos) << slotA->ValueList();

    const auto bar = page->ReadWriteBar();
    size_t queued = 0;
    bar->Subscribe("ReadRequest", [&](widgets::EventParams& p) {
        // The first event argument carries the request, whose size is noted at the moment the page
        // hands it over.
        queued = p[0].As<framework::DataExchangeRequest>()->RequestCount();
    });
    int done = 0;
    bar->Subscribe("TransferDone", [&] { ++done; });
    auto& rw = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(*page);
    // Marks the end of the trace so far; tree updates from opening the page lie before it and are
    // left out of the count.
    const size_t traceBefore = TraceText().size();
    ASSERT_TRUE(rw.IPrivateGUIReadWriteSaveLoad_ReadParameter());
    RunUntil([&] { return done > 0; });
    EXPECT_EQ(queued, 9u);
    // The converter reports a current output in slot A: its choices show at once.
    EXPECT_EQ(platform::CLng(Value("p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a")), 1);
    // No language change is made this time: the transfer itself has to refresh the choices once
    // the value has become 1.
    EXPECT_NE(slotA->ValueList().find("Current output"), std::string::npos) << slotA->ValueList();
    const std::string trace = TraceText();
    const std::string begin = "clsNavigation-UpdateCurTreeStructure: Begin";
    const size_t first = trace.find(begin, traceBefore);
    ASSERT_NE(first, std::string::npos) << trace;
    // A second search, starting just behind the first match, must find nothing: the tree is
    // recomputed once for the whole transfer, not once per record.
    EXPECT_EQ(trace.find(begin, first + 1), std::string::npos);
}

TEST_F(PagesTest, ServiceInfoShowsTheDetectedOrderCode) {
    const auto page = OpenPage("Service_Info");
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> shown = {"TC_C_Number_Detected/C_NUMBER_DETECTED"};
    // For this row the form's tag and the element's name are spelled alike, so the same string
    // serves both checks.
    EXPECT_EQ(VisibleTags(*page), shown);
    platform::Collection<framework::DataElementPtr> displayed;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    ASSERT_EQ(displayed.Count(), 1);
    EXPECT_EQ(displayed.Item(1)->IPrivateDataElement_Name(), shown.front());
    EXPECT_EQ(page->Item("Shape", 0)->Height(), 6255);
    EXPECT_EQ(Row(*page, 1)->Top(), 360);
}

TEST_F(PagesTest, InformationShowsTheZeroPointWithTheSensorHighlighted) {
    const auto page = OpenPage("information");
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> shown = {
        "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
        "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat"};
    EXPECT_EQ(VisibleTags(*page), shown);
    platform::Collection<framework::DataElementPtr> displayed;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    ASSERT_EQ(displayed.Count(), 2);
    EXPECT_EQ(displayed.Item(1)->IPrivateDataElement_Name(), shown[0]);
    EXPECT_EQ(displayed.Item(2)->IPrivateDataElement_Name(), shown[1]);
    // Rows stay where the form puts them; the lower panel and the diagram follow the upper panel
    // whatever the page's width.
    for (const int width : {9855, 4000, 200}) {
        // Three widths, down to one narrower than the diagram's margins, must give the same
        // vertical positions. The diagram keeps its distance of 150 from the lower panel: 7410 +
        // 150 = 7560.
        page->SetWidth(width);
        EXPECT_EQ(Row(*page, 5)->Top(), 360);
        EXPECT_EQ(Row(*page, 10)->Top(), 720);
        EXPECT_EQ(page->Item("Shape", 1)->Top(), 7410);
        EXPECT_EQ(page->OrientationArea()->Top(), 7560);
    }
    // The cast fails if the page holds some other control in this place; the check stops the test
    // before the block images are asked for.
    const auto area = std::dynamic_pointer_cast<ui::ctlOrientationArea>(page->OrientationArea());
    ASSERT_NE(area, nullptr);
    const std::vector<int32_t> expected = {35, 2, 4, 34, 32, 4, 30, 34, 14, 0, 0, 0, 0, 0};
    std::vector<int32_t> blocks;
    // The images are gathered into one list first, so a mismatch prints the complete state and not
    // just a single block.
    for (int i = 0; i < 14; ++i) blocks.push_back(area->BlockImage(i));
    EXPECT_EQ(blocks, expected);
}

// The zero point is the converter's own: its rows take no input, a write has nothing to send
// and says so by not starting, while a read still brings the values.
TEST_F(PagesTest, InformationRowsTakeNoInputAndAWriteSendsNothing) {
    StartDevice();
    ASSERT_TRUE(Connect());
    const auto page = OpenPage("information");
    ASSERT_NE(page, nullptr);
    const std::string offset = "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
    for (const int index : {5, 10}) {
        SCOPED_TRACE(index);
        const auto row = Row(*page, index);
        EXPECT_TRUE(row->Locked());
        // A locked row still lets an edit begin; it is Type that refuses the input. The edit is
        // ended as if confirmed, and the offset must remain 0 all the same.
        ASSERT_TRUE(row->StartEdit());
        EXPECT_FALSE(row->Type(Variant("3")));
        row->EndEdit(true);
    }
    EXPECT_DOUBLE_EQ(platform::CDbl(Value(offset)), 0.0);

    auto& rw = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(*page);
    const auto bar = page->ReadWriteBar();
    int done = 0;
    bar->Subscribe("TransferDone", [&] { ++done; });
    // Clears the traffic from connecting, so that an empty request list really means the write
    // sent nothing.
    device->ClearRequests();
    EXPECT_FALSE(rw.IPrivateGUIReadWriteSaveLoad_WriteParameter());
    // Together with the false result this tells a write without anything to send: the bar itself
    // reports that it found nothing.
    EXPECT_TRUE(bar->FoundNothing());
    // Lets waiting events run before the counter is checked; a late TransferDone would otherwise
    // go unnoticed.
    loop.DoEvents();
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(device->Requests().empty());

    ASSERT_TRUE(rw.IPrivateGUIReadWriteSaveLoad_ReadParameter());
    // The counter is still 0 after the refused write, so the wait ends with the event of the read.
    RunUntil([&] { return done > 0; });
    // Both rows are members of one record, so a single command brings their values.
    EXPECT_EQ(ReceivedCommands(), std::vector<int>{128});
}

// Each page as the frame shows it: a readable form and a picture.
TEST_F(PagesTest, EveryPageDumpsAndDraws) {
    for (const char* name : {"hart", "hardware", "device_info", "information", "Service_Info",
                             "Password", "no_contents", "tqz410"}) {
        SCOPED_TRACE(name);
        // The id contains the page's name, so the pages opened one after the other do not share an
        // id.
        const auto page = OpenPage(name, std::string("show-") + name);
        ASSERT_NE(page, nullptr);
        // The dump must name the page and the picture must contain an svg element; what they show
        // in detail is not compared here.
        EXPECT_NE(widgets::DumpControlTree(*page).find(name), std::string::npos);
        EXPECT_NE(ui::ControlPicture(*page).find("<svg"), std::string::npos);
    }
}

}  // namespace
}  // namespace ui_pages_test
