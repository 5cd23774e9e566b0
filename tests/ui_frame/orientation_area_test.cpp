/*
 * Checks the control that draws the signal path of a device as blocks, arrows, a bus and a
 * connecting line. The fixture writes a two-language dictionary and prepares the control; tests
 * open it and then call Configure with a style, a branch position, three label values and a list
 * of picture numbers. Configure draws first and applies the texts afterwards, an order that
 * several tests rely on. Results are read from a text dump of the control tree or from single
 * images and labels. The last tests cover the sample drawing and compare the picture files with
 * their tables.
 */
#include <filesystem>
#include <fstream>

#include "platform/picture.h"
#include "platform/vb_error.h"
#include "ui/controls/control_samples.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui_frame_fixture.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"

namespace ui_frame_test {
namespace {

using ui::ctlOrientationArea;

// There is no entry for lblProcInput in either language, so that label shows what happens when a
// label's own key is missing. The German part holds only the entries that the language test looks
// up.
constexpr const char* kOrientationDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="ctlOrientationArea_lblIO" text="Outputs"/>
      <Entry key="ctlOrientationArea_lblDevice" text="Device"/>
      <Entry key="ctlOrientationArea_tooltipSensor" text="Sensor"/>
      <Entry key="ctlOrientationArea_tooltipCalibration" text="Calibration"/>
      <Entry key="ctlOrientationArea_tooltipFilter" text="Filter"/>
      <Entry key="ctlOrientationArea_tooltipSelftest" text="Self test"/>
      <Entry key="ctlOrientationArea_tooltipSelection" text="Selection"/>
      <Entry key="ctlOrientationArea_tooltipScaling" text="Scaling"/>
      <Entry key="ctlOrientationArea_tooltipCurrentOutput" text="Current output"/>
      <Entry key="ctlOrientationArea_tooltipHART" text="HART"/>
    </Section>
  </Language>
  <Language id="7" name="Deutsch">
    <Section name="keys">
      <Entry key="ctlOrientationArea_lblIO" text="Ausgaenge"/>
      <Entry key="ctlOrientationArea_tooltipSensor" text="Sensor (de)"/>
      <Entry key="ctlOrientationArea_tooltipCurrentOutput" text="Stromausgang"/>
      <Entry key="ctlOrientationArea_tooltipHART" text="HART (de)"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

// The blocks of a device page: sensor, calibration, filter, self test | selection, filter,
// scaling, self test, current output A (its own block, dark).
const ctlOrientationArea::BlockImages kDevicePage = {36, 2, 4, 34, 32, 4, 30, 34, 13};

// Initialises the control but does not open it, because some tests need it before Init has given
// it a context. The others call Open first.
class OrientationArea : public UiFrameTest {
  protected:
    OrientationArea() {
        std::ofstream(Folder() / "XMLData" / "DTMDictionary.xml") << kOrientationDictionary;
        EXPECT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        EXPECT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
        Control->Initialize();
    }

    void Open() { ASSERT_TRUE(Control->IDtmActiveXControl_Init("page-1.1$", "", Dtm)); }

    std::shared_ptr<widgets::Image> Block(int i) const {
        return Control->Get<widgets::Image>("ImgBlock", i);
    }
    // An image without a picture gives an empty name, so a comparison fails with a readable
    // message and nothing is read through a null pointer.
    static std::string PictureName(const widgets::Image& image) {
        return image.Picture() ? image.Picture()->File().stem().string() : "";
    }
    // Returns the dump from the first match to the end of that line, without its indentation.
    // Include the closing bracket of an index, since "ImgBlock(1" would also match block 10. No
    // match gives an empty string.
    std::string Line(const std::string& start) const {
        const std::string dump = widgets::DumpControlTree(*Control);
        const size_t at = dump.find(start);
        if (at == std::string::npos) return {};
        return dump.substr(at, dump.find('\n', at) - at);
    }

    std::shared_ptr<ctlOrientationArea> Control = std::make_shared<ctlOrientationArea>();
};

TEST_F(OrientationArea, DevicePageShowsOneRowWithItsOwnBlockDark) {
    Open();
    Control->Configure(ui::oast_Size125, ui::oabrp_None, 0, 0, 0, kDevicePage);

    // Blocks are 810 apart: 0 to 3 start at 405, left of the bus, and 4 to 8 at 4080, right of it,
    // so block 8 lies at 4080 + 4 * 810 = 7320. Blocks 9 to 13 repeat the right-hand columns one
    // block height lower, at 750 + 540 = 1290, and are hidden because the page lists only nine
    // numbers.
    EXPECT_EQ(widgets::DumpControlTree(*Control),
              "ctlOrientationArea 0,0 8400x1875\n"
              "  Label lblProcInput 120,120 1695x255 \"lblProcInput\"\n"
              "  Label lblIO 6000,120 1575x255 \"Outputs\"\n"
              "  Label lblDevice 6000,1920 1575x255 \"Device\" hidden\n"
              "  Image ImgGDCBus 3570,240 450x1425\n"
              "  Image ImgLine 2640,1440 855x450 hidden\n"
              "  Image ImgArrow(0) 165,900 135x255\n"
              "  Image ImgArrow(1) 8100,900 135x255\n"
              "  Image ImgArrow(2) 8100,1440 135x255 hidden\n"
              "  Image ImgBlock(0) 405,750 675x540\n"
              "  Image ImgBlock(1) 1215,750 675x540\n"
              "  Image ImgBlock(2) 2025,750 675x540\n"
              "  Image ImgBlock(3) 2835,750 675x540\n"
              "  Image ImgBlock(4) 4080,750 675x540\n"
              "  Image ImgBlock(5) 4890,750 675x540\n"
              "  Image ImgBlock(6) 5700,750 675x540\n"
              "  Image ImgBlock(7) 6510,750 675x540\n"
              "  Image ImgBlock(8) 7320,750 675x540\n"
              "  Image ImgBlock(9) 4080,1290 675x540 hidden\n"
              "  Image ImgBlock(10) 4890,1290 675x540 hidden\n"
              "  Image ImgBlock(11) 5700,1290 675x540 hidden\n"
              "  Image ImgBlock(12) 6510,1290 675x540 hidden\n"
              "  Image ImgBlock(13) 7320,1290 675x540 hidden\n"
              "  ImageList ListImgBlocks 0,0\n"
              "  ImageList ListImgGDCBus 0,0\n"
              "  ImageList ListImgArrows 0,0\n"
              "  ImageList ListImgLines 0,0\n"
              "  ctlParamSite ctlParamSite1 0,0\n");

    // Expected by block index. The same number gives the same picture and tip wherever it stands,
    // as 4 does at blocks 2 and 5 and 34 at blocks 3 and 7.
    const char* pictures[] = {"oabim_Sensor_N",   "oabim_Calib_N",     "oabim_Filter_N",
                              "oabim_Selftest_N", "oabim_Selection_N", "oabim_Filter_N",
                              "oabim_Scaling_N",  "oabim_Selftest_N",  "oabim_Current_Out_A_H"};
    const char* tips[] = {"Sensor", "Calibration", "Filter",    "Self test",     "Selection",
                          "Filter", "Scaling",     "Self test", "Current output"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PictureName(*Block(i)), pictures[i]);
        EXPECT_EQ(Block(i)->ToolTipText(), tips[i]);
        EXPECT_EQ(Control->BlockImage(i), kDevicePage[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Block(9)->ToolTipText(), "");
    EXPECT_EQ(PictureName(*Control->Get<widgets::Image>("ImgGDCBus")), "oabus_Size125");
    EXPECT_EQ(PictureName(*Control->Get<widgets::Image>("ImgArrow", 1)), "oaar_RightArrow");
}

TEST_F(OrientationArea, StyleAndBranchPositionPlaceRowsArrowsAndLine) {
    Open();
    const struct {
        int32_t style;
        int32_t branch;
        bool twoRows;
        // The line starts at the right edge of the named block: 4080 + 675 = 4755 after block 4,
        // and 6510 + 675 = 7185 after block 7.
        const char* line;  // the dump line of ImgLine
    } cases[] = {
        {ui::oast_Size125, ui::oabrp_AfterBlockImage4, false, "Image ImgLine 4755,1125 855x450"},
        {ui::oast_Size150, ui::oabrp_AfterBlockImage5, true, "Image ImgLine 5565,1125 855x450"},
        {0, ui::oabrp_AfterBlockImage7, true, "Image ImgLine 7185,1125 855x450"},
        // Values outside the enumeration: shown at top 75 pixels, left where it was.
        {3, 0, true, "Image ImgLine 7185,1125 855x450"},
        {ui::oast_Size150, 6, true, "Image ImgLine 7185,1125 855x450"},
        {ui::oast_Size150, ui::oabrp_None, true, "Image ImgLine 7185,1125 855x450 hidden"},
    };
    // One control runs through all the rows, so their order is part of the test. The last three
    // expect 7185 only because the third row put the line there.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.branch);
        // A zero hides its block and clears its tip, here for blocks 5 to 8. The number at index 9
        // lands in the second row, which is shown even in the style with one row.
        Control->Configure(c.style, c.branch, 0, 0, 0, {36, 2, 4, 34, 32, 0, 0, 0, 0, 31});
        EXPECT_EQ(Line("Image ImgLine"), c.line);
        EXPECT_EQ(Control->Height(), c.twoRows ? 2250 : 1875);
        // With two rows the left blocks move down by 75 and the upper right ones up by 195, while
        // the second row stays at 1290. Each arrow keeps 150 below the top of its row, for example
        // 825 + 150 = 975 and 555 + 150 = 705.
        EXPECT_EQ(Block(0)->Top(), c.twoRows ? 825 : 750);
        EXPECT_EQ(Block(4)->Top(), c.twoRows ? 555 : 750);
        EXPECT_EQ(Line("Image ImgBlock(9)"), "Image ImgBlock(9) 4080,1290 675x540");
        EXPECT_EQ(PictureName(*Block(9)), "oabim_Selection_H");
        EXPECT_EQ(Line("Image ImgArrow(0)"), c.twoRows ? "Image ImgArrow(0) 165,975 135x255"
                                                       : "Image ImgArrow(0) 165,900 135x255");
        EXPECT_EQ(Line("Image ImgArrow(1)"), c.twoRows ? "Image ImgArrow(1) 8100,705 135x255"
                                                       : "Image ImgArrow(1) 8100,900 135x255");
        EXPECT_EQ(Line("Image ImgArrow(2)"), c.twoRows
                                                 ? "Image ImgArrow(2) 8100,1440 135x255"
                                                 : "Image ImgArrow(2) 8100,1440 135x255 hidden");
        EXPECT_EQ(Line("Label lblDevice"),
                  c.twoRows ? "Label lblDevice 5640,1920 1575x255 \"Device\""
                            : "Label lblDevice 6000,1920 1575x255 \"Device\" hidden");
        EXPECT_EQ(Control->Item("lblIO")->Left(), c.twoRows ? 5640 : 6000);
        EXPECT_EQ(Line("Image ImgGDCBus"), c.twoRows ? "Image ImgGDCBus 3570,240 450x1770"
                                                     : "Image ImgGDCBus 3570,240 450x1425");
        EXPECT_TRUE(Block(4)->Visible());
        EXPECT_FALSE(Block(5)->Visible());
        EXPECT_EQ(Block(5)->ToolTipText(), "");
    }
}

TEST_F(OrientationArea, PictureNumberOutsideTheTableRaisesAndStopsAtThatBlock) {
    Open();
    for (const int32_t bad : {39, -1, 1000000}) {
        SCOPED_TRACE(bad);
        // Draws a full page before each bad call, so blocks 3 to 8 are visible and hiding them
        // later can be observed.
        Control->Configure(ui::oast_Size125, ui::oabrp_None, 0, 0, 0, kDevicePage);
        try {
            // Asks for the HART label as well, so its caption would change if the run got as far
            // as the texts.
            Control->Configure(ui::oast_Size125, ui::oabrp_None, ui::slt_HART, 0, 0,
                               {36, 2, bad, 34, 32});
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& error) {
            EXPECT_EQ(error.Number(), 5);
        }
        EXPECT_EQ(PictureName(*Block(1)), "oabim_Calib_N");
        // The number is kept even though no picture belongs to it, so BlockImage reports what was
        // asked for and not what is drawn.
        EXPECT_EQ(Control->BlockImage(2), bad);
        // Blocks 3 and 4 have valid numbers, 34 and 32, and still stay hidden: the old blocks are
        // hidden before the new ones are drawn one by one.
        for (int i = 3; i < ui::kOrientationBlockCount; ++i) EXPECT_FALSE(Block(i)->Visible()) << i;
        // The captions were not applied: the run ended before the language step.
        EXPECT_EQ(Control->Item("lblProcInput")->Caption(), "lblProcInput");
    }
}

TEST_F(OrientationArea, LabelTextsAndLanguageChange) {
    Open();
    // The three values after the branch position belong to lblProcInput, lblIO and lblDevice in
    // that order. A value without a text empties the label, unlike 0, which asks for the label's
    // own key.
    Control->Configure(ui::oast_Size150, ui::oabrp_None, ui::slt_HART, 9, ui::slt_Standard, {36});
    EXPECT_EQ(Control->Item("lblProcInput")->Caption(), "HART");
    EXPECT_EQ(Control->Item("lblIO")->Caption(), "");  // 9 has no key
    EXPECT_EQ(Control->Item("lblDevice")->Caption(), "Device");

    // Value 0 keeps the caption a label has when its own key has no entry.
    Control->Configure(ui::oast_Size150, ui::oabrp_None, 0, 0, 0, {36});
    EXPECT_EQ(Control->Item("lblProcInput")->Caption(), "HART");
    EXPECT_EQ(Control->Item("lblIO")->Caption(), "Outputs");

    Control->Configure(ui::oast_Size150, ui::oabrp_None, ui::slt_HART, 0, 0,
                       {36, 0, 0, 0, 0, 0, 0, 0, 13});
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(7, true));
    // Applies the new texts to the last configuration without another Configure, so label values
    // and block numbers must have been kept. The pictures do not depend on the language.
    Control->IPrivateGUI_SetLanguage(7);
    EXPECT_EQ(Control->Item("lblProcInput")->Caption(), "HART (de)");
    EXPECT_EQ(Control->Item("lblIO")->Caption(), "Ausgaenge");
    EXPECT_EQ(Block(0)->ToolTipText(), "Sensor (de)");
    EXPECT_EQ(Block(8)->ToolTipText(), "Stromausgang");
    EXPECT_EQ(PictureName(*Block(8)), "oabim_Current_Out_A_H");
}

TEST_F(OrientationArea, ConfigureBeforeInitDrawsThenFailsAtTheDictionary) {
    try {
        Control->Configure(ui::oast_Size125, ui::oabrp_None, 0, 0, 0, kDevicePage);
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrObjectNotSet);
    }
    // The drawing is complete when the error comes, down to the last block. Only the tips are
    // missing, because they need the dictionary that Init makes available.
    EXPECT_EQ(PictureName(*Block(8)), "oabim_Current_Out_A_H");
    EXPECT_TRUE(Block(8)->Visible());
    EXPECT_EQ(Block(0)->ToolTipText(), "");
}

TEST_F(OrientationArea, LifeCycleAsANestedControl) {
    // An empty id is refused before anything is registered, so there is nothing to undo.
    EXPECT_FALSE(Control->IDtmActiveXControl_Init("", "", Dtm));
    EXPECT_TRUE(Gui().InvokeIds().empty());
    EXPECT_TRUE(Control->IPrivateGUI_CloseGUI());  // never initialised: "failed", still True

    Open();
    EXPECT_EQ(Gui().InvokeIds().size(), 1u);
    EXPECT_TRUE(Control->IPrivateGUI_CloseGUI());
    EXPECT_TRUE(Gui().InvokeIds().empty());
    EXPECT_EQ(Control->InvokeId(), "");
}

TEST_F(OrientationArea, SamplePictureShowsTheDiagramAndLeavesNothingOpen) {
    // The function opens and closes a control of its own. The registry being empty at the end
    // shows that it does not leave one behind, and the height of 2250 in the drawing is that of
    // the layout with two rows.
    const std::string svg = ui::OrientationAreaSvg(Dtm, true);
    EXPECT_NE(svg.find("viewBox=\"0 0 8400 2250\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("oabim_Current_Out_A_H.bmp"), std::string::npos);
    EXPECT_NE(svg.find("oabrs_TopToRight_90_Deg.bmp"), std::string::npos);
    EXPECT_NE(svg.find(">HART</text>"), std::string::npos);
    EXPECT_TRUE(Gui().InvokeIds().empty());
    // Without a DTM object the pictures are still drawn.
    EXPECT_NE(ui::OrientationAreaSvg(nullptr, false).find("oabus_Size125.bmp"), std::string::npos);
}

// The picture files beside the component have the sizes the tables give.
TEST(OrientationAreaPictures, FilesMatchTheTables) {
    const std::filesystem::path folder =
        std::filesystem::path(DTM_TEST_DATA_DIR).parent_path().parent_path() / "resources" /
        "Resources" / "OrientationArea";
    // Skips entry 0, the number that stands for no picture and so has no file. Both calls must
    // return the same container, since the range is built from the begin of one and the end of the
    // other.
    std::vector<ui::OrientationPicture> all(ui::OrientationBlockPictures().begin() + 1,
                                            ui::OrientationBlockPictures().end());
    for (const auto& bus : ui::OrientationBusPictures()) all.push_back(bus);
    all.push_back(ui::OrientationArrowPicture());
    all.push_back(ui::OrientationLinePicture());
    // Guards the loop below, which would pass without complaint if a table had lost entries.
    EXPECT_EQ(all.size(), 42u);
    for (const auto& picture : all) {
        SCOPED_TRACE(picture.Name);
        const auto path = folder / (std::string(picture.Name) + ".bmp");
        const platform::PictureInfo info = platform::LoadPictureFile(path);
        EXPECT_TRUE(info.ok);
        EXPECT_EQ(info.width, picture.Width);
        EXPECT_EQ(info.height, picture.Height);
        EXPECT_LT(std::filesystem::file_size(path), 2048u);
    }
}

}  // namespace
}  // namespace ui_frame_test
