#pragma once
// A small DTM user control on the shared life cycle for the tests: a label, one parameter row
// bound to "UsedStyleGuide", the parameter site and the help pane. It records its colour and
// layout calls and can be made to fail while it sets up its controls.

#include <memory>
#include <string>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "platform/vb_error.h"
#include "ui/frame/frame_control.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

namespace ui_frame_test {

class TestControl : public ui::FrameControl {
  public:
    explicit TestControl(ui::LifeCycleKind kind = ui::LifeCycleKind::TopLevel,
                         ui::NestedStart nested = ui::NestedStart::None)
        : FrameControl("ctlTest", kind, nested) {
        static const widgets::FormRow kForm[] = {
            {nullptr, "", -1, "", 0, 0, 3000, 2000, ""},
            {widgets::New<widgets::Label>, "lblHeader", -1, "", 120, 120, 2000, 255, "Design"},
            {widgets::New<framework::ctlParameter>,
             "ctlParameter",
             1,
             "",
             120,
             600,
             2500,
             315,
             "",
             {{"ParameterTag", "UsedStyleGuide"}}},
            {widgets::New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
            {widgets::New<framework::ctlParamHelp>, "ctlParamHelp1", -1, "", 0, 0, 900, 300, ""},
        };
        widgets::BuildForm(*this, kForm);
    }

    std::shared_ptr<framework::ctlParameter> Row() const {
        return Get<framework::ctlParameter>("ctlParameter", 1);
    }

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {
        ++ColorCalls;
        if (FailInColors) platform::RaiseError(5, "colours failed");
    }
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override { ++LayoutCalls; }

    int ColorCalls = 0;
    int LayoutCalls = 0;
    bool FailInColors = false;
};

// A host of nested DTM controls: two test controls in picture boxes of its form are started
// with the host's id, ".", their number and "$".
class TestHost : public ui::FrameControl {
  public:
    TestHost()
        : FrameControl("ctlTestHost", ui::LifeCycleKind::TopLevel,
                       ui::NestedStart::BeforeInitControls) {
        static const widgets::FormRow kForm[] = {
            {nullptr, "", -1, "", 0, 0, 6000, 4000, ""},
            {widgets::New<widgets::Label>, "lblTitle", -1, "", 0, 0, 2000, 255, ""},
            {NewNested, "ctlFirst", -1, "", 0, 300, 3000, 2000, ""},
            {NewNested, "ctlSecond", -1, "", 3000, 300, 3000, 2000, ""},
        };
        widgets::BuildForm(*this, kForm);
    }
    std::shared_ptr<TestControl> Nested(const char* name) const { return Get<TestControl>(name); }
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

  private:
    static widgets::ControlPtr NewNested() {
        return std::make_shared<TestControl>(ui::LifeCycleKind::Nested);
    }
};

}  // namespace ui_frame_test
