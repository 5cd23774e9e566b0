#pragma once
// Parameter rows of the input, counter and interface page forms: a member of the control
// array ctlParameter with its tag, design-time label, control type, place, label and unit
// widths and value format, upper-case input, white back, window-text values, Arial 9, and any
// further design-time properties (a locked row). A macro, because a form row's property list
// must live in the constant table itself.

#include "framework/ctl_parameter.h"
#include "widgets/form.h"

// clang-format off
#define DTM_INPUT_ROW(index, left, top, width, tag, label, type, labelWidth, unitWidth,         \
                      valueFormat, ...)                                                        \
    {widgets::New<framework::ctlParameter>, "ctlParameter", index, "", left, top, width, 315,  \
     "",                                                                                       \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", type},                       \
      {"LabelWidth", labelWidth}, {"UnitWidth", unitWidth}, {"ValueFormat", valueFormat},       \
      {"ValueUpperCase", true}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},       \
      {"FontName", "Arial"}, {"FontSize", 9.0} __VA_OPT__(,) __VA_ARGS__}}
// clang-format on
