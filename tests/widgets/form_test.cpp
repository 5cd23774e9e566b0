/*
 * Checks that BuildForm turns a table of rows into a tree of controls on a user control, and that
 * a bad row is reported by name. One larger table serves two tests: one compares the text dump of
 * the finished tree, the other looks at single properties and at the events raised during loading.
 * Two small control classes subscribe in their constructors, so they also record what happens
 * while BuildForm is still working and before a test can get hold of them.
 */
#include "widgets/form.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "widgets/common_controls.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace widgets {
namespace {

using platform::Variant;

// A check box that counts its Click events from the moment it exists.
class CountingCheckBox : public CheckBox {
  public:
    // Subscribing here rather than in the test matters: a Click raised while the design value is
    // applied would otherwise go uncounted.
    CountingCheckBox() {
        Subscribe("Click", [this] { ++clicks; });
    }
    int clicks = 0;
};

// A nested user control that records its life cycle as a hosted control would see it.
class Diagram : public UserControl {
  public:
    // The handlers must be in place before Initialize is raised, so they are attached during
    // construction. The log shows both the order of the two events and whether a parent was set at
    // the first.
    Diagram() : UserControl("ctlDiagram") {
        Subscribe("Initialize",
                  [this] { log.push_back(Parent() ? "Initialize sited" : "Initialize"); });
        // Reads a design property this class doesn't define; 0 is the default if the bag has no
        // such entry.
        Subscribe("ReadProperties", [this] {
            log.push_back("ReadProperties " +
                          platform::CStr(PropertyBag().ReadProperty("autoposition", Variant(0))));
        });
    }
    std::vector<std::string> log;
};

// A row gives factory, name, index, container, left, top, width, height, caption and design
// properties. Index -1 means no array member, and an empty container name places the control on
// the form itself. The first row has neither factory nor name and describes the form. Containers
// are listed ahead of the rows that refer to them.
const FormRow kMonitorForm[] = {
    {nullptr, "", -1, "", 0, 0, 8910, 5100, "", {{"BackColor", RGB(57, 115, 188)}}},
    {New<PictureBox>,
     "ParameterFreeArea",
     -1,
     "",
     120,
     480,
     8655,
     4455,
     "",
     {{"BorderStyle", 0}, {"BackColor", 0x00F1E1CB}}},
    {New<PictureBox>,
     "MonitorBack",
     -1,
     "ParameterFreeArea",
     0,
     0,
     8655,
     3495,
     "",
     {{"BackColor", 0xFFFFFF}}},
    {New<RichTextBox>,
     "RichTextBoxComm",
     -1,
     "MonitorBack",
     105,
     135,
     8415,
     3210,
     "",
     {{"FontName", "Courier New"}, {"FontSize", 8.25}}},
    {New<PictureBox>, "MonitorSettings", -1, "ParameterFreeArea", 0, 3600, 8655, 855, ""},
    {New<CountingCheckBox>,
     "chkFDTInterface",
     -1,
     "MonitorSettings",
     240,
     120,
     2535,
     255,
     "FDT interface",
     {{"Value", 1}, {"Alignment", 1}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<CheckBox>,
     "chkGDCProtocols",
     -1,
     "MonitorSettings",
     240,
     480,
     2535,
     255,
     "GDC \"protocols\"",
     {{"Value", 1}, {"Enabled", false}}},
    {New<CommandButton>, "btnSave", -1, "MonitorSettings", 4800, 120, 1455, 330, "Save"},
    {New<Shape>, "Shape", 1, "", 120, 120, 9615, 1455, "", {{"BackStyle", 1}}},
    {New<Shape>, "Shape", 0, "", 120, 120, 9615, 6495, "", {{"Visible", false}}},
    {New<Line>, "Line1", -1, "", 0, 465, 8910, 0, ""},
    {New<Timer>, "tmrTimer", -1, "", 10, 20, 0, 0, "", {{"Interval", 100}, {"Enabled", false}}},
    {New<CommonDialog>, "comdlgSave", -1, "", 0, 0, 0, 0, ""},
    {New<Diagram>,
     "ctlOrientationArea",
     -1,
     "",
     240,
     6840,
     9375,
     1215,
     "",
     {{"autoposition", 15}, {"TabStop", false}}},
};

TEST(BuildFormTest, TheDumpOfASmallFormShowsTheTreeInFormOrder) {
    UserControl monitor("ctlMonitor");
    BuildForm(monitor, kMonitorForm);
    // Contents are indented two blanks below their container and keep the order of the rows, so
    // Shape(1) comes before Shape(0). A line is shown by its ends: left 0, top 465, width 8910 and
    // height 0 give (0,465)-(8910,465). Quotes inside a caption are escaped.
    EXPECT_EQ(DumpControlTree(monitor),
              "ctlMonitor 0,0 8910x5100\n"
              "  PictureBox ParameterFreeArea 120,480 8655x4455\n"
              "    PictureBox MonitorBack 0,0 8655x3495\n"
              "      RichTextBox RichTextBoxComm 105,135 8415x3210 \"\"\n"
              "    PictureBox MonitorSettings 0,3600 8655x855\n"
              "      CheckBox chkFDTInterface 240,120 2535x255 \"FDT interface\" value=1\n"
              "      CheckBox chkGDCProtocols 240,480 2535x255 \"GDC \\\"protocols\\\"\" "
              "disabled value=1\n"
              "      CommandButton btnSave 4800,120 1455x330 \"Save\"\n"
              "  Shape Shape(1) 120,120 9615x1455\n"
              "  Shape Shape(0) 120,120 9615x6495 hidden\n"
              "  Line Line1 (0,465)-(8910,465)\n"
              "  Timer tmrTimer 10,20 disabled interval=100\n"
              "  CommonDialog comdlgSave 0,0\n"
              "  ctlDiagram ctlOrientationArea 240,6840 9375x1215\n");
}

TEST(BuildFormTest, DesignPropertiesAreAppliedWithoutEvents) {
    UserControl monitor("ctlMonitor");
    BuildForm(monitor, kMonitorForm);
    EXPECT_EQ(monitor.BackColor(), RGB(57, 115, 188));
    auto check = monitor.Get<CountingCheckBox>("chkFDTInterface");
    EXPECT_EQ(check->clicks, 0);  // designed as ticked: no Click at load
    EXPECT_EQ(platform::CInt(check->GetProperty("Alignment")), 1);
    EXPECT_EQ(check->Font().Name, "Arial");
    // The same change made in code after loading does raise Click, which shows that the handler
    // was attached and the 0 above is meaningful.
    check->SetValue(vbUnchecked);
    EXPECT_EQ(check->clicks, 1);

    auto area = monitor.Get<PictureBox>("ParameterFreeArea");
    EXPECT_EQ(area->BackColor(), 0x00F1E1CB);
    EXPECT_EQ(platform::CInt(area->GetProperty("BorderStyle")), 0);
    // Container returns a plain pointer, so the tree's own pointer is unwrapped to compare
    // identities.
    EXPECT_EQ(monitor.Get<RichTextBox>("RichTextBoxComm")->Container(),
              monitor.Find("MonitorBack").get());

    // A nested user control is initialised before it is sited, and its unknown design
    // properties reach it through its property bag.
    auto diagram = monitor.Get<Diagram>("ctlOrientationArea");
    // Plain "Initialize" proves that Parent was still empty at that point; "sited" would have been
    // added otherwise. The 15 comes from the autoposition entry of the row.
    EXPECT_EQ(diagram->log, (std::vector<std::string>{"Initialize", "ReadProperties 15"}));
    // TabStop is a property the control has, so it is applied directly, unlike autoposition.
    EXPECT_FALSE(diagram->TabStop());
}

TEST(BuildFormTest, ContainersMayBeArrayMembers) {
    const FormRow rows[] = {
        {New<PictureBox>, "picStep", 1, "", 0, 0, 100, 100, ""},
        {New<PictureBox>, "picStep", 2, "", 0, 0, 100, 100, ""},
        {New<Label>, "lblpleasewait", -1, "picStep(2)", 10, 10, 50, 20, "Please wait"},
    };
    UserControl method("Calib_Zero");
    // The container is written as name and index, "picStep(2)", and must resolve to that member
    // and not to the first picStep.
    BuildForm(method, rows);
    EXPECT_EQ(method.Item("lblpleasewait")->Container(), method.Item("picStep", 2).get());
}

TEST(BuildFormTest, ErrorsNameTheRow) {
    // One failing row with the error number it must raise and the text that must point to it.
    struct Case {
        const char* what;
        FormRow row;
        int error;
        const char* where;
    };
    // The index is added to the row's name just for array members: "Label2(3)" but "Label1". A
    // missing factory is an error here because the row has a name; without one it would describe
    // the form.
    const Case cases[] = {
        {"unknown container",
         {New<Label>, "Label1", -1, "Frame9", 0, 0, 10, 10, ""},
         730,
         "(form row Label1)"},
        {"not a container",
         {New<Label>, "Label2", 3, "Label0", 0, 0, 10, 10, ""},
         5,
         "(form row Label2(3))"},
        {"property the kind lacks",
         {New<Shape>, "Shape", 0, "", 0, 0, 10, 10, "", {{"Caption", "x"}}},
         438,
         "(form row Shape(0))"},
        {"caption of a kind without one",
         {New<Shape>, "Shape", 1, "", 0, 0, 10, 10, "x"},
         438,
         "(form row Shape(1))"},
        {"name taken", {New<Label>, "Label0", -1, "", 0, 0, 10, 10, ""}, 360, "(form row Label0)"},
        {"no factory", {nullptr, "Label3", -1, "", 0, 0, 10, 10, ""}, 5, "(form row Label3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserControl page("page");
        // Label0 is placed first because two of the cases depend on it: one uses it as a container
        // though it can't be one, the other takes its name again.
        const FormRow first[] = {{New<Label>, "Label0", -1, "", 0, 0, 10, 10, ""}};
        BuildForm(page, first);
        try {
            // Wraps the one row in a span of length 1, the form BuildForm takes.
            BuildForm(page, std::span<const FormRow>(&c.row, 1));
            // Reached if BuildForm returns normally, so a row that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.Number(), c.error);
            // Searches for the row text inside the description, leaving the rest of the wording
            // free to change.
            EXPECT_NE(e.Description().find(c.where), std::string::npos) << e.Description();
        }
    }
}

}  // namespace
}  // namespace widgets
