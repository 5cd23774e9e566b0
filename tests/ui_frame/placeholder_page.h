#pragma once
// A placeholder page for the navigation container's tests: a nested DTM user control with a
// title and one parameter row per tag of Tags (a tag written "-name" gives a row that never
// shows). It records every Init and can be made to refuse its release a number of times or
// to refuse its start. ScopedPlaceholder registers it under a ProgID for its lifetime.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/frame_control.h"
#include "widgets/standard_controls.h"

namespace ui_frame_test {

class PlaceholderPage : public ui::FrameControl {
  public:
    // The tags of the rows of pages made from now on.
    static inline std::vector<std::string> Tags = {"UsedStyleGuide"};
    // Every page made, in order (tests look at them through the browser or here).
    static inline std::vector<std::weak_ptr<PlaceholderPage>> Made;
    // Runs at the start of every Init of a placeholder page.
    static inline std::function<void()> OnStart;

    PlaceholderPage() : FrameControl("placeholder", ui::LifeCycleKind::Nested) {
        SetDesignBounds(0, 0, 6000, 3000);
        Add<widgets::Label>("lblTitle")->SetCaption("Placeholder");
        int index = 0;
        for (const std::string& tag : Tags) {
            auto row = Add<framework::ctlParameter>("ctlParameter", ++index);
            row->Move(120, 300 + 360 * index, 5000, 315);
            const bool hidden = !tag.empty() && tag.front() == '-';
            row->SetParameterTag(hidden ? tag.substr(1) : tag);
            row->SetLabelWidth(2500);
            row->SetUnitWidth(800);
            if (hidden) row->SetTabStop(false);
        }
        Add<framework::ctlParamSite>("ctlParamSite1");
        Add<framework::ctlParamHelp>("ctlParamHelp1");
    }

    static std::shared_ptr<widgets::UserControl> Create() {
        auto page = std::make_shared<PlaceholderPage>();
        Made.push_back(page);
        return page;
    }

    bool IDtmActiveXControl_Init(const std::string& InvokeId, const std::string& functionCall,
                                 platform::ObjectPtr dtm) override {
        Starts.emplace_back(InvokeId, functionCall);
        if (OnStart) OnStart();
        if (RefuseStart) return false;
        return FrameControl::IDtmActiveXControl_Init(InvokeId, functionCall, std::move(dtm));
    }

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

    // (invoke id, function call) of every Init, in order.
    std::vector<std::pair<std::string, std::string>> Starts;
    int Refusals = 0;  // the next this many release requests are refused
    int ReleaseRequests = 0;
    bool RefuseStart = false;

  protected:
    bool ExitControls() override {
        ++ReleaseRequests;
        if (Refusals > 0) {
            --Refusals;
            return false;
        }
        return FrameControl::ExitControls();
    }
};

// Makes the placeholder page the control of a ProgID's "project.name" for the test's lifetime.
class ScopedPlaceholder {
  public:
    explicit ScopedPlaceholder(const char* name)
        : m_Row{name, "0B7E4F12-5C3A-4D8E-9F61-2A7C5E9D3B40", PlaceholderPage::Create},
          m_Scope(m_Row) {
        PlaceholderPage::Made.clear();
    }
    ~ScopedPlaceholder() {
        PlaceholderPage::Tags = {"UsedStyleGuide"};
        PlaceholderPage::OnStart = nullptr;
    }

  private:
    ui::ControlClass m_Row;
    ui::ScopedControlClass m_Scope;
};

}  // namespace ui_frame_test
