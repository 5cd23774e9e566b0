#pragma once
// A DTM instance with the real device rules, connected to the simulated converter on the
// manual clock, and device methods opened on it as the navigation container opens them:
// created by ProgID through the control registry, started with a "...$" invoke id, released
// with PrepareToRelease. Buttons are pressed on the step bar and values typed into the rows,
// as a user does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dtm_main/dtm_main_fixture.h"
#include "framework/ctl_parameter.h"
#include "ui/frame/control_registry.h"
#include "ui/methods/method_template.h"

namespace ui_methods_test {

class MethodTest : public dtm_main_test::DtmMainTest {
  protected:
    ~MethodTest() override {
        for (const auto& method : m_Opened) {
            if (method->IDDMethod_MethodState() != 0) method->StepButtonClick(2);
        }
        // What Cancel still owes (a restore, a warm start, a late write) completes before a
        // page may go.
        loop.AdvanceTime(10000);
        for (const auto& method : m_Opened) method->IDtmActiveXControl_PrepareToRelease();
    }

    // A real instance (the DTM's own device rules) connected to a fresh converter.
    void ConnectedInstance(device::DeviceOptions options = {}) {
        StartDevice(options);
        ConnectNewInstance();
    }
    // A real instance connected to the converter already on the line.
    void ConnectNewInstance() {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->IDtm_InitNew(dtm_main_test::kDeviceTypeXml));
        ASSERT_TRUE(dtm->IDtm_Environment(dtm_main_test::kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(dtm_main_test::kMaintenanceUser));
        ASSERT_TRUE(Connect());
    }

    // A method by its registered name, started as the container starts it; null when its
    // Init fails.
    template <class T = ui::methods::MethodTemplate>
    std::shared_ptr<T> OpenMethod(const std::string& name, const std::string& invokeId = "nav.1$") {
        auto method = std::dynamic_pointer_cast<T>(
            ui::CreateControl(std::string(ui::kProjectName) + "." + name));
        if (!method) return nullptr;
        if (!method->IDtmActiveXControl_Init(invokeId, "<FunctionCall functionId=\"-1\"/>", dtm)) {
            return nullptr;
        }
        m_Opened.push_back(method);
        return method;
    }

    static void Press(ui::methods::MethodTemplate& method, const char* button) {
        method.ProgBar()->Button(button)->Click();
    }
    // Next, then the loop runs until the method shows the step with no exchange under way (what
    // the step drives answered once), or a minute has passed.
    bool NextUntilStep(ui::methods::MethodTemplate& method, int step) {
        Press(method, "cmdNext");
        return RunUntil([&] {
            return method.ShownStep() == step && method.MousePointer() == 0 &&
                   !method.ExchangeUnderWay();
        });
    }
    // Types a value into parameter row `index` and commits it.
    static void Enter(ui::methods::MethodTemplate& method, int index, const std::string& text) {
        const auto row = method.Get<framework::ctlParameter>("ctlParameter", index);
        ASSERT_TRUE(row->StartEdit());
        ASSERT_TRUE(row->Type(platform::Variant(text)));
        ASSERT_TRUE(row->EndEdit(true));
    }
    // Back, Next, Cancel enabled, as "BNC" with "-" for a disabled button.
    static std::string Buttons(const ui::methods::MethodTemplate& method) {
        const auto bar = method.ProgBar();
        return std::string(bar->CmdBackEnabled() ? "B" : "-") +
               (bar->CmdNextEnabled() ? "N" : "-") + (bar->CmdCancelEnabled() ? "C" : "-");
    }
    bool RunningFlag() { return platform::CBool(Value("IsMethodRunning")); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : host->MsgBoxes()) texts.push_back(box.prompt);
        return texts;
    }
    // The texts of the message boxes shown after the first `shown`.
    std::vector<std::string> MessagesSince(size_t shown) const {
        std::vector<std::string> texts = Messages();
        texts.erase(texts.begin(),
                    texts.begin() + static_cast<long>(std::min(shown, texts.size())));
        return texts;
    }
    std::string Text(const std::string& key) { return Ctx().GetText(key); }
    // Requests of a command-128 object (read or write) the converter received.
    int ObjectRequests(uint16_t object, uint8_t sub, bool write) const {
        int n = 0;
        for (const auto& r : device->Requests()) {
            if (r.Command == 128 && r.Data.size() >= 5 && (r.Data[0] << 8 | r.Data[1]) == object &&
                r.Data[2] == sub && ((r.Data[3] & 1) != 0) == write) {
                ++n;
            }
        }
        return n;
    }
    double DeviceNumber(uint16_t object, uint8_t sub) const {
        return device->Value(object, sub).NumericValue();
    }

  private:
    std::vector<std::shared_ptr<ui::methods::MethodTemplate>> m_Opened;
};

}  // namespace ui_methods_test
