/*
 * Expands to initialiser rows for a form table, each naming the control to create, its place and
 * its properties. MethodTemplate builds the form from such rows and then finds the controls again
 * by their names, so the fixed names in these macros must match the names searched for there.
 */
#pragma once
// Form rows the method forms repeat: a step panel, a label inside a panel, the step bar, the
// hidden help pane and the parameter site. Macros, because a form row's property list must
// live in the constant table itself.

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "ui/controls/ctl_vm_prog_bar.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

// clang-format off
#define DTM_METHOD_PANEL(name, left, top, backColor)                                          \
    {widgets::New<widgets::PictureBox>, name, -1, "", left, top, 5895, 2655, "",                \
     {{"BackColor", backColor}, {"BorderStyle", 0}}}
// The label keeps the same margin on both sides of a step panel: 240 left plus 5415 width leaves
// 240 of the panel's 5895.
#define DTM_METHOD_LABEL(name, panel, height)                                                 \
    {widgets::New<widgets::Label>, name, -1, panel, 240, 360, 5415, height, "",                 \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
#define DTM_METHOD_ROW(index, panel, width, tag, label, labelWidth, unitWidth, valueFormat)  \
    {widgets::New<framework::ctlParameter>, "ctlParameter", index, panel, 240, 2160, width, 315, \
     "",                                                                                       \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", 1},                          \
      {"LabelWidth", labelWidth}, {"UnitWidth", unitWidth}, {"ValueFormat", valueFormat},       \
      {"ValueUpperCase", true}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},       \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
// MaxValue is what the bar counts up to; entering a state sets the bar to the state's number.
#define DTM_METHOD_PROG_BAR(width, maxValue)                                                  \
    {widgets::New<ui::ctlVmProgBar>, "ctlVmProgBar", -1, "", 120, 4200, width, 315, "",         \
     {{"VmColorStyle", 1}, {"MaxValue", maxValue}}}
#define DTM_METHOD_HELP(left, top)                                                            \
    {widgets::New<framework::ctlParamHelp>, "ctlParamHelp1", -1, "", left, top, 1095, 495, "",  \
     {{"Visible", false}, {"AutoPosition", 15}}}
#define DTM_METHOD_SITE                                                                       \
    {widgets::New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""}
// Expands to two rows, so one use fills two table entries. MethodTemplate later moves both shapes
// to the form's own size; of the values given here only bandHeight survives that move.
#define DTM_METHOD_SHAPES(bgLeft, bgTop, bgWidth, bgHeight, bandHeight)                       \
    {widgets::New<widgets::Shape>, "ShapeBackground", -1, "", bgLeft, bgTop, bgWidth, bgHeight, \
     "", {{"BackStyle", 1}, {"BorderStyle", 0}}},                                             \
    {widgets::New<widgets::Shape>, "Shape", 0, "", 120, 120, 6735, bandHeight, "",              \
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}}
// clang-format on
