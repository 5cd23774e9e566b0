#pragma once
// The parameter row most page forms repeat: a member of the control array ctlParameter with
// its tag, design-time label, control type, place and label width, no unit column, upper-case
// input, white back, window-text values, Arial 9. A macro, because a form row's property
// list must live in the constant table itself.

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "ui/controls/ctl_orientation_area.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

// clang-format off
// The row with its own unit column (negative: a share of the row's width) and upper-case
// setting.
#define DTM_PAGE_ROW_EX(index, left, top, width, tag, label, type, labelWidth, unitWidth,     \
                        valueFormat, upperCase)                                              \
    {widgets::New<framework::ctlParameter>, "ctlParameter", index, "", left, top, width, 315, \
     "",                                                                                     \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", type},                     \
      {"LabelWidth", labelWidth}, {"UnitWidth", unitWidth}, {"ValueFormat", valueFormat},     \
      {"ValueUpperCase", upperCase}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},\
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
// The common row: no unit column, upper-case input.
#define DTM_PAGE_ROW(index, left, top, width, tag, label, type, labelWidth, valueFormat)     \
    DTM_PAGE_ROW_EX(index, left, top, width, tag, label, type, labelWidth, 0, valueFormat, true)
// The common row with a unit column.
#define DTM_PAGE_ROW_UNIT(index, left, top, width, tag, label, type, labelWidth, unitWidth,   \
                          valueFormat)                                                      \
    DTM_PAGE_ROW_EX(index, left, top, width, tag, label, type, labelWidth, unitWidth,         \
                    valueFormat, true)

// The rows of the page's frame, shared by most page forms.
// The form itself: its size and the page's back colour.
#define DTM_PAGE_FORM(width, height)                                                          \
    {nullptr, "", -1, "", 0, 0, width, height, "", {{"BackColor", 0x00F1E1CBu}}}
// The hidden read/write bar.
#define DTM_PAGE_BAR(left, top)                                                                \
    {widgets::New<framework::ctlReadWrite>, "ctlReadWrite1", -1, "", left, top, 2295, 375, "", \
     {{"Visible", false}}}
// The hidden help pane, MS Sans Serif 8.25.
#define DTM_PAGE_HELP(name, left, top)                                                        \
    {widgets::New<framework::ctlParamHelp>, name, -1, "", left, top, 2415, 375, "",           \
     {{"Visible", false}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}}}
// The hidden help pane in its default font.
#define DTM_PAGE_HELP_PLAIN(name, left, top)                                                  \
    {widgets::New<framework::ctlParamHelp>, name, -1, "", left, top, 2415, 375, "",           \
     {{"Visible", false}}}
// The hidden help pane that places itself (AutoPosition 15).
#define DTM_PAGE_HELP_AUTO(name, left, top)                                                   \
    {widgets::New<framework::ctlParamHelp>, name, -1, "", left, top, 2415, 375, "",           \
     {{"Visible", false}, {"AutoPosition", 15}, {"FontName", "MS Sans Serif"},                \
      {"FontSize", 8.25}}}
// A white panel, member of the control array Shape.
#define DTM_PAGE_PANEL(index, left, top, width, height)                                       \
    {widgets::New<widgets::Shape>, "Shape", index, "", left, top, width, height, "",          \
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}}
// The parameter site.
#define DTM_PAGE_SITE                                                                         \
    {widgets::New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""}
// The orientation diagram.
#define DTM_PAGE_DIAGRAM(left, top, width, height)                                            \
    {widgets::New<ui::ctlOrientationArea>, "ctlOrientationArea", -1, "", left, top, width,    \
     height, ""}
// clang-format on
