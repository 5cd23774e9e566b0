/*
 * Draws two controls outside any page and returns each picture as SVG text. Both functions follow
 * the same order: create, Initialize, set up, render, Terminate. The SVG is taken before
 * Terminate, while the control is still set up.
 */
#include "ui/controls/control_samples.h"

#include <exception>
#include <memory>

#include "ui/controls/ctl_orientation_area.h"
#include "ui/controls/ctl_vm_scale.h"
#include "widgets/svg.h"

namespace ui {

std::string OrientationAreaSvg(const platform::ObjectPtr& dtm, bool twoRows) {
    auto diagram = std::make_shared<ctlOrientationArea>();
    diagram->Initialize();
    // Stays false without a DTM object, as && then skips the init call.
    const bool open = dtm && diagram->IDtmActiveXControl_Init("sample.1$", "", dtm);
    ctlOrientationArea::BlockImages blocks = {
        oabim_Sensor_N, oabim_Calib_N,   oabim_Filter_N,   oabim_Selftest_N,     oabim_Selection_N,
        oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_H};
    // The list above fills indexes 0 to 8, so the summing block at 11 is set separately.
    if (twoRows) blocks[11] = oabim_Sum_N;
    try {
        diagram->Configure(twoRows ? oast_Size150 : oast_Size125,
                           twoRows ? oabrp_AfterBlockImage6 : oabrp_None, slt_Standard, slt_HART,
                           slt_Standard, blocks);
    } catch (const std::exception&) {
        // Without a DTM object the captions stay as designed; the pictures are drawn.
    }
    std::string svg = widgets::RenderSvg(*diagram);
    // Undoes only an init that succeeded, and must come after rendering.
    if (open) diagram->IDtmActiveXControl_PrepareToRelease();
    diagram->Terminate();
    return svg;
}

std::string ScaleSvg(int16_t orientation) {
    auto scale = std::make_shared<ctlVmScale>();
    scale->Initialize();
    // No limits are set here, so the range 0 to 100 comes from the control's own defaults.
    scale->InitProperties();
    scale->SetUnit("kg/h");
    scale->SetOrientation(orientation);
    scale->SetTickNumber(8);
    scale->SetTickLength(8);
    if (orientation == 0) {
        scale->Move(0, 0, 1800, 3600);
    } else {
        scale->Move(0, 0, 4800, 900);
    }
    scale->SetActualValue(62.5f);
    std::string svg = widgets::RenderSvg(*scale);
    scale->Terminate();
    return svg;
}

}  // namespace ui
