#pragma once
// The parameter row most page forms repeat: a member of the control array ctlParameter with
// its tag, design-time label, control type, place and label width, no unit column, upper-case
// input, white back, window-text values, Arial 9. A macro, because a form row's property
// list must live in the constant table itself.

#include "framework/ctl_parameter.h"
#include "widgets/form.h"

// clang-format off
#define DTM_PAGE_ROW(index, left, top, width, tag, label, type, labelWidth, valueFormat)     \
    {widgets::New<framework::ctlParameter>, "ctlParameter", index, "", left, top, width, 315, \
     "",                                                                                     \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", type},                     \
      {"LabelWidth", labelWidth}, {"UnitWidth", 0}, {"ValueFormat", valueFormat},             \
      {"ValueUpperCase", true}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},     \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
// clang-format on

// The same row with a unit column of unitWidth (negative: a share of the row's width).
// clang-format off
#define DTM_PAGE_ROW_UNIT(index, left, top, width, tag, label, type, labelWidth, unitWidth,   \
                          valueFormat)                                                      \
    {widgets::New<framework::ctlParameter>, "ctlParameter", index, "", left, top, width, 315, \
     "",                                                                                     \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", type},                     \
      {"LabelWidth", labelWidth}, {"UnitWidth", unitWidth}, {"ValueFormat", valueFormat},     \
      {"ValueUpperCase", true}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},     \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
// clang-format on
