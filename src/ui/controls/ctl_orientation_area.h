#pragma once
// ctlOrientationArea: the small block diagram of the converter's signal path across the top of
// a device page. An input row of four blocks, a vertical bus, one or two output rows of five
// blocks, arrows at the open ends, an optional branch line from the upper to the lower output
// row and three captions; every block shows a light picture, or a dark one for the block the
// page belongs to, and carries a tool tip.
//
// A page starts it as a nested DTM control and calls Configure once from its own set-up;
// Configure hides everything, lays out the one-row (style 1) or two-row (any other style)
// variant, draws the branch line, the bus and the blocks and then applies captions and tool
// tips in the dictionary's current language. Language changes re-read captions and tool tips;
// the pictures stay. No parameters, no events, no mouse input, no persisted properties.
//
// Pictures and layout are constant tables (the pictures are files in
// "\Resources\OrientationArea\" beside the component, named after their enumeration member).
// A block value outside 0..38 is the caller's error: the bounds-checked picture look-up
// raises 5 at that position; the earlier positions stay drawn, the later ones hidden.

#include <array>
#include <cstdint>
#include <string>

#include "ui/frame/frame_control.h"

namespace ui {

// OrientationAreaStyle
inline constexpr int32_t oast_Size125 = 1;
inline constexpr int32_t oast_Size150 = 2;
// OrientationAreaBranchPos
inline constexpr int32_t oabrp_None = 1;
inline constexpr int32_t oabrp_AfterBlockImage4 = 2;
inline constexpr int32_t oabrp_AfterBlockImage5 = 3;
inline constexpr int32_t oabrp_AfterBlockImage6 = 4;
inline constexpr int32_t oabrp_AfterBlockImage7 = 5;
// SpecificLabelText
inline constexpr int32_t slt_Standard = 0;
inline constexpr int32_t slt_HART = 1;
inline constexpr int32_t slt_ProfiBus = 2;
inline constexpr int32_t slt_PhysBlock = 3;
inline constexpr int32_t slt_TransdBlock = 4;
inline constexpr int32_t slt_FuncBlock = 5;
inline constexpr int32_t slt_AIBlock = 6;
inline constexpr int32_t slt_TOTBlock = 7;
inline constexpr int32_t slt_FF = 8;
// OrientationAreaGDCBus, OrientationAreaArrow, OrientationAreaLine (picture indexes)
inline constexpr int32_t oabus_Size125 = 1;
inline constexpr int32_t oabus_Size150 = 2;
inline constexpr int32_t oaar_RightArrow = 1;
inline constexpr int32_t oabrs_TopToRight_90_Deg = 1;

// OrientationAreaBlockImage: value n shows picture n; 0 hides the block.
enum OrientationAreaBlockImage : int32_t {
    oabim_None = 0,
    oabim_Calib_H,
    oabim_Calib_N,
    oabim_Filter_H,
    oabim_Filter_N,
    oabim_Pulse_Freq_A_H,
    oabim_Pulse_Freq_A_N,
    oabim_Pulse_Freq_B_H,
    oabim_Pulse_Freq_B_N,
    oabim_Pulse_Freq_C_H,
    oabim_Pulse_Freq_C_N,
    oabim_Pulse_Freq_D_H,
    oabim_Pulse_Freq_D_N,
    oabim_Current_Out_A_H,
    oabim_Current_Out_A_N,
    oabim_Current_Out_B_H,
    oabim_Current_Out_B_N,
    oabim_Current_Out_C_H,
    oabim_Current_Out_C_N,
    oabim_Current_Out_D_H,
    oabim_Current_Out_D_N,
    oabim_Digital_Status_Out_a_H,
    oabim_Digital_Status_Out_A_N,
    oabim_Digital_Status_Out_b_H,
    oabim_Digital_Status_Out_B_N,
    oabim_Digital_Status_Out_C_H,
    oabim_Digital_Status_Out_C_N,
    oabim_Digital_Status_Out_d_H,
    oabim_Digital_Status_Out_D_N,
    oabim_Scaling_H,
    oabim_Scaling_N,
    oabim_Selection_H,
    oabim_Selection_N,
    oabim_Selftest_H,
    oabim_Selftest_N,
    oabim_Sensor_H,
    oabim_Sensor_N,
    oabim_Sum_H,
    oabim_Sum_N,
};

inline constexpr int kOrientationBlockCount = 14;
inline constexpr int kOrientationBlockPictureCount = 38;

// A picture of the diagram: its member name (also its file name without ".bmp") and size.
struct OrientationPicture {
    const char* Name;
    int Width;
    int Height;
};
// The block pictures 1..38 (index 0 is the empty block), the bus, arrow and line pictures.
const std::array<OrientationPicture, kOrientationBlockPictureCount + 1>& OrientationBlockPictures();
const std::array<OrientationPicture, 2>& OrientationBusPictures();
const OrientationPicture& OrientationArrowPicture();
const OrientationPicture& OrientationLinePicture();

class ctlOrientationArea final : public FrameControl {
  public:
    ctlOrientationArea();

    // The block values of positions 0 to 13; positions not given are 0.
    using BlockImages = std::array<int32_t, kOrientationBlockCount>;
    void Configure(int32_t GeneralStyle, int32_t BranchPosition, int32_t LeftTopText = 0,
                   int32_t RightTopText = 0, int32_t RightBottomText = 0,
                   const BlockImages& blockImages = {});

    int32_t BlockImage(int position) const { return m_BlockImages.at(position); }
    int32_t LabelText(int label) const { return m_LabelTexts.at(label); }

    // The control has no look of its own to apply and no Resize layout.
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t LanguageId) override;
    bool ExitControls() override;

  private:
    void SetBlockImage(int position, int32_t image);
    std::string GetBlockToolTip(int32_t image) const;
    std::string GetLabelText(int32_t value) const;
    void ApplyLabelTexts();
    void PlaceBranchLine(int32_t BranchPosition);
    std::string KeyText(const char* key) const;

    std::array<int32_t, kOrientationBlockCount> m_BlockImages{};
    std::array<int32_t, 3> m_LabelTexts{};
};

}  // namespace ui
