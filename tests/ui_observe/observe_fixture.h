#pragma once
// The observation and simulation pages on a DTM with the real device rules against the
// simulated converter (moving values on), connected, on the manual clock that each exchange
// moves by its wire time: pages are created
// by ProgID through the control registry and started with a top-level invoke id, as the frame
// starts the user interface of a function, and released with PrepareToRelease.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/simulated_device.h"
#include "framework/ctl_parameter.h"
#include "framework/data_exchange_request.h"
#include "ui/frame/control_registry.h"
#include "ui_pages/page_fixture.h"
#include "widgets/standard_controls.h"

namespace ui_observe_test {

namespace fs = std::filesystem;

class ObserveTest : public ui_pages_test::PageTest {
  protected:
    void SetUp() override {
        // Every exchange takes its wire time on the manual clock.
        pipe.SetDelayByWireTime(true);
        StartDevice();
        device->EnableLiveObservedValues();
        NewRealInstance();
        ASSERT_TRUE(Connect());
    }
    ~ObserveTest() override {
        for (const auto& control : m_Controls) {
            if (auto activeX = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control)) {
                activeX->IDtmActiveXControl_PrepareToRelease();
            }
            control->Terminate();
        }
    }

    // A control by its registered name, started as the frame starts a function's control.
    template <class T>
    std::shared_ptr<T> Open(const std::string& name, const std::string& invokeId = "frame-1") {
        auto control = ui::CreateControl(std::string(ui::kProjectName) + "." + name);
        auto page = std::dynamic_pointer_cast<T>(control);
        if (!page) return nullptr;
        page->RaiseEvent("Resize");
        if (!page->IDtmActiveXControl_Init(invokeId, "<FunctionCall/>", dtm)) return nullptr;
        m_Controls.push_back(control);
        return page;
    }

    static widgets::ControlPtr Control(const widgets::UserControl& page, const std::string& name,
                                       int index) {
        return index < 0 ? page.Item(name) : page.Item(name, index);
    }
    static bool Click(const widgets::UserControl& page, const std::string& name, int index = -1) {
        return Control(page, name, index)->Click();
    }
    static std::string Caption(const widgets::UserControl& page, const std::string& name,
                               int index = -1) {
        return Control(page, name, index)->Caption();
    }
    // Command-128 requests the converter received for an object number.
    size_t RequestsFor(uint16_t object) const {
        size_t n = 0;
        for (const auto& r : device->Requests()) {
            if (r.Command == 128 && r.Data.size() >= 2 && (r.Data[0] << 8 | r.Data[1]) == object) {
                ++n;
            }
        }
        return n;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : host->MsgBoxes()) texts.push_back(call.prompt);
        return texts;
    }
    // Lets time pass on the loop's clock.
    void Pass(int64_t ms) { loop.AdvanceTime(ms); }

    // A folder of the test's own, removed at the end.
    fs::path Scratch() {
        if (m_Scratch.empty()) {
            m_Scratch = fs::temp_directory_path() /
                        ("tqz410-observe-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(m_Scratch);
            fs::create_directories(m_Scratch);
        }
        return m_Scratch;
    }
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void TearDown() override {
        if (!m_Scratch.empty()) {
            std::error_code ec;
            fs::remove_all(m_Scratch, ec);
        }
    }

  private:
    std::vector<widgets::UserControlPtr> m_Controls;
    fs::path m_Scratch;
};

}  // namespace ui_observe_test
