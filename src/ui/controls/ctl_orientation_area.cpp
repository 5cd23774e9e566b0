/*
 * Draws a block diagram from constant tables. The constructor builds the child controls and fills
 * four image lists, so that later steps pick pictures by index only. Configure chooses a layout,
 * places and shows the parts, and stores the label texts and block values in two member arrays.
 * Those arrays are the state behind every later language change: InitLanguageDependedControls
 * reads them again to renew captions and tool tips without touching the pictures. Texts come from
 * the frame's dictionary through KeyText.
 */
#include "ui/controls/ctl_orientation_area.h"

#include <exception>
#include <span>
#include <string>

#include "framework/ctl_param_site.h"
#include "framework/language_dictionary.h"
#include "platform/component_info.h"
#include "platform/vb_error.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/common_controls.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

namespace ui {

namespace {

using widgets::New;

constexpr widgets::OleColor kBackColor = widgets::RGB(216, 233, 245);
constexpr int kTwips = 15;  // design positions below are pixels times 15

// Tool-tip keys by block value (0: none); caption keys by label value (0: none).
constexpr const char* kCalibration = "ctlOrientationArea_tooltipCalibration";
constexpr const char* kFilter = "ctlOrientationArea_tooltipFilter";
constexpr const char* kPulsFreq = "ctlOrientationArea_tooltipPulsFreqOutput";
constexpr const char* kCurrent = "ctlOrientationArea_tooltipCurrentOutput";
constexpr const char* kStatus = "ctlOrientationArea_tooltipStatusOutput";
// Indexed directly by block value, so the order must follow OrientationAreaBlockImage. The _H and
// _N values of a block share one key, and the outputs A to D of a kind share it too: 5 to 12 give
// kPulsFreq, 13 to 20 kCurrent, 21 to 28 kStatus.
constexpr const char* kBlockToolTipKeys[kOrientationBlockPictureCount + 1] = {
    nullptr,
    kCalibration,
    kCalibration,
    kFilter,
    kFilter,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kPulsFreq,
    kCurrent,
    kCurrent,
    kCurrent,
    kCurrent,
    kCurrent,
    kCurrent,
    kCurrent,
    kCurrent,
    kStatus,
    kStatus,
    kStatus,
    kStatus,
    kStatus,
    kStatus,
    kStatus,
    kStatus,
    "ctlOrientationArea_tooltipScaling",
    "ctlOrientationArea_tooltipScaling",
    "ctlOrientationArea_tooltipSelection",
    "ctlOrientationArea_tooltipSelection",
    "ctlOrientationArea_tooltipSelftest",
    "ctlOrientationArea_tooltipSelftest",
    "ctlOrientationArea_tooltipSensor",
    "ctlOrientationArea_tooltipSensor",
    "ctlOrientationArea_tooltipSum",
    "ctlOrientationArea_tooltipSum"};
// Indexed by the slt_ values 1 to 8. Entry 0 is never looked up, because GetLabelText turns away
// values below slt_HART.
constexpr const char* kLabelKeys[] = {nullptr,
                                      "ctlOrientationArea_tooltipHART",
                                      "ctlOrientationArea_tooltipPROFIbus",
                                      "ctlOrientationArea_tooltipPB",
                                      "ctlOrientationArea_tooltipTB",
                                      "ctlOrientationArea_tooltipFB",
                                      "ctlOrientationArea_tooltipAI",
                                      "ctlOrientationArea_tooltipTOT",
                                      "ctlOrientationArea_tooltipFF"};
// Label texts 0, 1 and 2 caption these labels.
constexpr const char* kLabels[] = {"lblProcInput", "lblIO", "lblDevice"};

// The order must match the enumeration, because a block value is used as the index;
// oabim_Sensor_H, for example, is 35 in both. The empty first entry keeps the two in step.
const std::array<OrientationPicture, kOrientationBlockPictureCount + 1> kBlockPictures = {{
    {"", 0, 0},
    {"oabim_Calib_H", 45, 36},
    {"oabim_Calib_N", 45, 36},
    {"oabim_Filter_H", 45, 36},
    {"oabim_Filter_N", 45, 36},
    {"oabim_Pulse_Freq_A_H", 45, 36},
    {"oabim_Pulse_Freq_A_N", 45, 36},
    {"oabim_Pulse_Freq_B_H", 45, 36},
    {"oabim_Pulse_Freq_B_N", 45, 36},
    {"oabim_Pulse_Freq_C_H", 45, 36},
    {"oabim_Pulse_Freq_C_N", 45, 36},
    {"oabim_Pulse_Freq_D_H", 45, 36},
    {"oabim_Pulse_Freq_D_N", 45, 36},
    {"oabim_Current_Out_A_H", 45, 36},
    {"oabim_Current_Out_A_N", 45, 36},
    {"oabim_Current_Out_B_H", 45, 36},
    {"oabim_Current_Out_B_N", 45, 36},
    {"oabim_Current_Out_C_H", 45, 36},
    {"oabim_Current_Out_C_N", 45, 36},
    {"oabim_Current_Out_D_H", 45, 36},
    {"oabim_Current_Out_D_N", 45, 36},
    {"oabim_Digital_Status_Out_a_H", 45, 36},
    {"oabim_Digital_Status_Out_A_N", 45, 36},
    {"oabim_Digital_Status_Out_b_H", 45, 36},
    {"oabim_Digital_Status_Out_B_N", 45, 36},
    {"oabim_Digital_Status_Out_C_H", 45, 36},
    {"oabim_Digital_Status_Out_C_N", 45, 36},
    {"oabim_Digital_Status_Out_d_H", 45, 36},
    {"oabim_Digital_Status_Out_D_N", 45, 36},
    {"oabim_Scaling_H", 45, 36},
    {"oabim_Scaling_N", 45, 36},
    {"oabim_Selection_H", 45, 36},
    {"oabim_Selection_N", 45, 36},
    {"oabim_Selftest_H", 45, 36},
    {"oabim_Selftest_N", 45, 36},
    {"oabim_Sensor_H", 45, 36},
    {"oabim_Sensor_N", 45, 36},
    {"oabim_Sum_H", 45, 36},
    {"oabim_Sum_N", 45, 36},
}};
// Entry 0 becomes list picture 1 (oabus_Size125) and entry 1 picture 2 (oabus_Size150). The
// heights 95 and 118 go with the strip heights 125 and 150.
const std::array<OrientationPicture, 2> kBusPictures = {{
    {"oabus_Size125", 30, 95},
    {"oabus_Size150", 30, 118},
}};
constexpr OrientationPicture kArrowPicture = {"oaar_RightArrow", 9, 17};
constexpr OrientationPicture kLinePicture = {"oabrs_TopToRight_90_Deg", 57, 30};

// Vertical layout of a style, in pixels.
struct RowLayout {
    // InputTop is for blocks 0 to 3 and OutputTop for blocks 4 to 8; blocks 9 to 13 have no entry
    // because they keep their design top of 86. The arrow tops centre a 17-pixel arrow on a
    // 36-pixel block: 50 + (36 - 17) / 2 is 59.5, taken as 60. Change a block top and its arrow
    // top together.
    int Height;
    int InputTop;
    int OutputTop;
    int Arrow0Top;
    int Arrow1Top;
    int LabelLeft;
};
constexpr RowLayout kOneRow = {125, 50, 50, 60, 60, 400};
constexpr RowLayout kTwoRows = {150, 55, 37, 65, 47, 376};
// Centred on the lower output row in the same way: 86 + 9.5 is 95.5, taken as 96.
constexpr int kArrow2Top = 96;
constexpr int kBranchLineTop = 75;

// A block picture of the diagram and a caption label.
// clang-format off
#define OA_BLOCK(i, left, top)                                                           \
    {New<widgets::Image>, "ImgBlock", i, "", (left) * kTwips, (top) * kTwips,            \
     45 * kTwips, 36 * kTwips, "", {{"Visible", false}}}
// The control's name also serves as its first caption, which stays until another one is set.
#define OA_LABEL(name, left, top, width)                                                 \
    {New<widgets::Label>, name, -1, "", (left) * kTwips, (top) * kTwips, (width) * kTwips, \
     17 * kTwips, name,                                                                   \
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"FontBold", true}, {"BackColor", kBackColor}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 560 * kTwips, 150 * kTwips, "", {{"BackColor", kBackColor}}},
    OA_LABEL("lblProcInput", 8, 8, 113),
    OA_LABEL("lblIO", 400, 8, 105),
    OA_LABEL("lblDevice", 376, 128, 105),
    {New<widgets::Image>, "ImgGDCBus", -1, "", 238 * kTwips, 16 * kTwips, 30 * kTwips, 95 * kTwips,
     ""},
    {New<widgets::Image>,
     "ImgLine",
     -1,
     "",
     176 * kTwips,
     96 * kTwips,
     57 * kTwips,
     30 * kTwips,
     "",
     {{"Visible", false}}},
    {New<widgets::Image>, "ImgArrow", 0, "", 11 * kTwips, 60 * kTwips, 9 * kTwips, 17 * kTwips, ""},
    {New<widgets::Image>, "ImgArrow", 1, "", 540 * kTwips, 60 * kTwips, 9 * kTwips, 17 * kTwips,
     ""},
    {New<widgets::Image>, "ImgArrow", 2, "", 540 * kTwips, 96 * kTwips, 9 * kTwips, 17 * kTwips,
     ""},
    OA_BLOCK(0, 27, 50),
    OA_BLOCK(1, 81, 50),
    OA_BLOCK(2, 135, 50),
    OA_BLOCK(3, 189, 50),
    OA_BLOCK(4, 272, 50),
    OA_BLOCK(5, 326, 50),
    OA_BLOCK(6, 380, 50),
    OA_BLOCK(7, 434, 50),
    OA_BLOCK(8, 488, 50),
    OA_BLOCK(9, 272, 86),
    OA_BLOCK(10, 326, 86),
    OA_BLOCK(11, 380, 86),
    OA_BLOCK(12, 434, 86),
    OA_BLOCK(13, 488, 86),
    {New<widgets::ImageList>, "ListImgBlocks", -1, "", 0, 0, 0, 0, ""},
    {New<widgets::ImageList>, "ListImgGDCBus", -1, "", 0, 0, 0, 0, ""},
    {New<widgets::ImageList>, "ListImgArrows", -1, "", 0, 0, 0, 0, ""},
    {New<widgets::ImageList>, "ListImgLines", -1, "", 0, 0, 0, 0, ""},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

#undef OA_BLOCK
#undef OA_LABEL

// The pictures are kept with the control: each stands for its file beside the component.
widgets::PicturePtr PictureOf(const OrientationPicture& picture) {
    // The name doubles as the file name, so renaming a table entry means renaming its bitmap.
    // Width and height are taken from the table, and Configure later sizes the bus image by them.
    return std::make_shared<widgets::Picture>(
        platform::ComponentPath(std::string("\\Resources\\OrientationArea\\") + picture.Name +
                                ".bmp"),
        picture.Width, picture.Height);
}

// Appends in table order, so the entry at position i of the span gets the list index i + 1.
void FillList(widgets::ImageList& list, std::span<const OrientationPicture> pictures) {
    for (const OrientationPicture& picture : pictures) list.ListImages().Add(PictureOf(picture));
}

// A 1-based picture of a list; an index outside the list raises 5.
widgets::PicturePtr ListPicture(const widgets::ImageList& list, int32_t index) {
    // Tested before the cast, since a negative value would turn into a huge size_t. The upper end
    // is left to Item.
    if (index < 1) platform::RaiseError(platform::vbErrInvalidCall, "Index out of bounds");
    return list.ListImages().Item(static_cast<size_t>(index));
}

}  // namespace

const std::array<OrientationPicture, kOrientationBlockPictureCount + 1>&
OrientationBlockPictures() {
    return kBlockPictures;
}
const std::array<OrientationPicture, 2>& OrientationBusPictures() {
    return kBusPictures;
}
const OrientationPicture& OrientationArrowPicture() {
    return kArrowPicture;
}
const OrientationPicture& OrientationLinePicture() {
    return kLinePicture;
}

ctlOrientationArea::ctlOrientationArea()
    : FrameControl("ctlOrientationArea", LifeCycleKind::Nested, NestedStart::AfterInitControls) {
    widgets::BuildForm(*this, kForm);
    // The empty entry 0 is skipped, so that list picture n, counted from 1, is the picture of
    // block value n.
    FillList(*Get<widgets::ImageList>("ListImgBlocks"), std::span(kBlockPictures).subspan(1));
    FillList(*Get<widgets::ImageList>("ListImgGDCBus"), kBusPictures);
    FillList(*Get<widgets::ImageList>("ListImgArrows"), std::span(&kArrowPicture, 1));
    FillList(*Get<widgets::ImageList>("ListImgLines"), std::span(&kLinePicture, 1));
}

// Every caption and tool tip of the diagram passes through here: the key is looked up in the
// dictionary's "keys" section and its "text" is returned. It needs the frame context, and a
// failure passes to the caller; only the tool-tip callers catch it.
std::string ctlOrientationArea::KeyText(const char* key) const {
    const auto& dictionary = *RequireContext()->Dictionary();
    return platform::CStr(dictionary.Lookup(dictionary.Section("keys"), key, "text"));
}

// The order counts: everything is hidden first, then placed and shown, and both member arrays are
// filled before the language step at the end reads them. An exception from a block picture leaves
// the method before that step, so the captions are then not renewed.
void ctlOrientationArea::Configure(int32_t GeneralStyle, int32_t BranchPosition,
                                   int32_t LeftTopText, int32_t RightTopText,
                                   int32_t RightBottomText, const BlockImages& blockImages) {
    for (const char* label : kLabels) Item(label)->SetVisible(false);
    for (const auto& arrow : ArrayMembers("ImgArrow")) arrow->SetVisible(false);
    const auto blocks = ArrayMembers("ImgBlock");
    for (const auto& block : blocks) block->SetVisible(false);
    const auto bus = Get<widgets::Image>("ImgGDCBus");
    bus->SetVisible(false);
    // PlaceBranchLine does not touch the line for oabrp_None, so without this a line from an
    // earlier call would stay on show.
    Item("ImgLine")->SetVisible(false);
    // SetBlockImage keeps the present tool tip when its look-up fails; clearing them here means
    // that this is an empty one and not the tip of an earlier configuration.
    for (const auto& block : blocks) block->SetToolTipText("");

    const bool oneRow = GeneralStyle == oast_Size125;
    const RowLayout& layout = oneRow ? kOneRow : kTwoRows;
    // Both styles are 560 pixels wide; only the height changes.
    Move(Left(), Top(), PixelsToTwips(560), PixelsToTwips(static_cast<int16_t>(layout.Height)));

    const auto io = Item("lblIO");
    const auto device = Item("lblDevice");
    io->SetLeft(PixelsToTwips(static_cast<int16_t>(layout.LabelLeft)));
    device->SetLeft(PixelsToTwips(static_cast<int16_t>(layout.LabelLeft)));
    Item("lblProcInput")->SetLeft(PixelsToTwips(8));

    // Blocks 9 to 13, the lower output row, are left where the form table put them.
    for (int i = 0; i < kOrientationBlockCount; ++i) {
        if (i <= 3) blocks[i]->SetTop(PixelsToTwips(static_cast<int16_t>(layout.InputTop)));
        if (i >= 4 && i <= 8) {
            blocks[i]->SetTop(PixelsToTwips(static_cast<int16_t>(layout.OutputTop)));
        }
    }
    const auto arrows = ArrayMembers("ImgArrow");
    arrows[0]->SetTop(PixelsToTwips(static_cast<int16_t>(layout.Arrow0Top)));
    arrows[1]->SetTop(PixelsToTwips(static_cast<int16_t>(layout.Arrow1Top)));
    if (!oneRow) arrows[2]->SetTop(PixelsToTwips(kArrow2Top));

    io->SetVisible(true);
    Item("lblProcInput")->SetVisible(true);
    device->SetVisible(!oneRow);

    const auto& arrowList = *Get<widgets::ImageList>("ListImgArrows");
    for (int i = 0; i < 3; ++i) {
        Get<widgets::Image>("ImgArrow", i)->SetPicture(ListPicture(arrowList, oaar_RightArrow));
    }
    arrows[0]->SetVisible(true);
    arrows[1]->SetVisible(true);
    // With one row the arrow must be hidden by hand: at 96 to 113 pixels it would still lie inside
    // the strip of 125.
    arrows[2]->SetVisible(!oneRow);

    PlaceBranchLine(BranchPosition);

    const auto picture = ListPicture(*Get<widgets::ImageList>("ListImgGDCBus"),
                                     oneRow ? oabus_Size125 : oabus_Size150);
    bus->SetPicture(picture);
    // The image takes the size of the chosen picture while its corner stays put: 30 by 118 pixels
    // becomes 450 by 1770 twips.
    bus->Move(bus->Left(), bus->Top(), picture->Width() * kTwips, picture->Height() * kTwips);
    bus->SetVisible(true);

    // Only stored here; the language step below turns them into captions.
    m_LabelTexts = {LeftTopText, RightTopText, RightBottomText};
    for (int position = 0; position < kOrientationBlockCount; ++position) {
        SetBlockImage(position, blockImages[static_cast<size_t>(position)]);
    }

    const auto& dictionary = *RequireContext()->Dictionary();
    // Runs the same path as a language change, so the stored texts show at once. The block tool
    // tips are looked up a second time on the way.
    InitLanguageDependedControls(dictionary.GetLanguageId(dictionary.CurrentLanguageNode()));
}

// Shows the line behind one of the blocks 4 to 7 of the upper output row. For
// oabrp_AfterBlockImage6, which is 4, the block is 4 + 4 - 2 = 6; its left of 380 plus its width
// of 45 starts the line at 425, and 57 pixels on it ends at 482, just before the lower block 13 at
// 488.
void ctlOrientationArea::PlaceBranchLine(int32_t BranchPosition) {
    if (BranchPosition == oabrp_None) return;
    const auto line = Get<widgets::Image>("ImgLine");
    line->SetPicture(
        ListPicture(*Get<widgets::ImageList>("ListImgLines"), oabrs_TopToRight_90_Deg));
    line->SetVisible(true);
    line->SetTop(PixelsToTwips(kBranchLineTop));
    if (BranchPosition >= oabrp_AfterBlockImage4 && BranchPosition <= oabrp_AfterBlockImage7) {
        const auto block = Item("ImgBlock", 4 + BranchPosition - oabrp_AfterBlockImage4);
        line->SetLeft(block->Left() + PixelsToTwips(45));
    }
}

void ctlOrientationArea::SetBlockImage(int position, int32_t image) {
    const auto block = Get<widgets::Image>("ImgBlock", position);
    try {
        // A text that cannot be fetched must not keep the block from being drawn.
        block->SetToolTipText(GetBlockToolTip(image));
    } catch (const std::exception&) {
        // The tool tip stays as it was.
    }
    // Stored for hidden blocks as well, since the language step reads all 14 positions, and stored
    // before the picture look-up, which may raise.
    m_BlockImages[static_cast<size_t>(position)] = image;
    // 0 has no picture in the 1-based list, so the look-up below would raise for it.
    if (image == oabim_None) {
        block->SetVisible(false);
        return;
    }
    block->SetVisible(true);
    block->SetPicture(ListPicture(*Get<widgets::ImageList>("ListImgBlocks"), image));
}

std::string ctlOrientationArea::GetBlockToolTip(int32_t image) const {
    RequireContext()->Dictionary();  // fetched before the value is examined
    // Values without a key give an empty text, which clears the tool tip of a hidden block. Value
    // 14, for example, passes and gives the text of kCurrent.
    if (image < 1 || image > kOrientationBlockPictureCount) return "";
    return KeyText(kBlockToolTipKeys[image]);
}

std::string ctlOrientationArea::GetLabelText(int32_t value) const {
    // A value outside 1 to 8 gives an empty text, so ApplyLabelTexts blanks that caption and does
    // not fail.
    if (value < slt_HART || value > slt_FF) return "";
    return KeyText(kLabelKeys[value]);
}

// Text i belongs to kLabels[i]: left top to lblProcInput, right top to lblIO, right bottom to
// lblDevice. slt_Standard leaves the caption as it is.
void ctlOrientationArea::ApplyLabelTexts() {
    for (size_t i = 0; i < m_LabelTexts.size(); ++i) {
        if (m_LabelTexts[i] != slt_Standard) {
            Item(kLabels[i])->SetCaption(GetLabelText(m_LabelTexts[i]));
        }
    }
}

// Draws nothing; the diagram appears with Configure.
void ctlOrientationArea::InitControls() {
    Trace("InitControls", "");
    FrameControl::InitControls();
}

void ctlOrientationArea::InitLanguageDependedControls(int32_t LanguageId) {
    Trace("InitLanguageDependedControls", "");
    // The base step comes first, so that a caption it may set gives way to the specific one
    // applied next. Before Configure has run both arrays hold zeros: no caption is replaced and
    // the tool tips become empty.
    FrameControl::InitLanguageDependedControls(LanguageId);
    ApplyLabelTexts();
    for (int position = 0; position < kOrientationBlockCount; ++position) {
        try {
            Item("ImgBlock", position)
                ->SetToolTipText(GetBlockToolTip(m_BlockImages[static_cast<size_t>(position)]));
        } catch (const std::exception&) {
            // This block keeps its tool tip; the others are still done.
        }
    }
}

bool ctlOrientationArea::ExitControls() {
    Trace("ExitControls", "");
    return FrameControl::ExitControls();
}

}  // namespace ui
