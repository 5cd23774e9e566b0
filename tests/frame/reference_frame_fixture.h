#pragma once
// The reference frame on a manual clock: a project folder of its own (removed afterwards), the
// loop the frame and the simulated converter run on, and a scripted host for the DTM's message
// boxes. Helpers read what the converter and the files hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/property_bag.h"
#include "platform/scripted_host.h"
#include "platform/variant.h"

namespace frame_test {

using frame::ReferenceFrame;
using frame::SimulatedConverter;

inline constexpr const char* kTag = "FT-101";
// Value at 100 % of terminal A (mass flow): object 42410/33, position 9, downloadable.
inline constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
inline constexpr uint16_t kRangeObject = 42410;
inline constexpr uint8_t kRangeSub = 33;
inline constexpr int kRangePosition = 9;
inline constexpr const char* kOrderCodePath = "TC_C_Number_Detected/C_NUMBER_DETECTED";

// The Yes/No questions among the message boxes the DTM showed.
inline std::vector<platform::ScriptedHost::MsgBoxCall> Questions(
    const platform::ScriptedHost& host) {
    std::vector<platform::ScriptedHost::MsgBoxCall> questions;
    for (const auto& box : host.MsgBoxes()) {
        if ((box.buttons & 7) == platform::vbYesNo) questions.push_back(box);
    }
    return questions;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline double Number(const std::string& text) {
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return -1e300;
    }
}

// A project folder of its own, the loop on a manual clock (the line's wire time costs no real
// time) and a scripted host for the DTM's message boxes.
class ReferenceFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("reference_frame_" + platform::NewGuidString(false));
        platform::SetHost(host_);
    }
    void TearDown() override {
        platform::SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A project with one new instance whose data set was uploaded from the converter.
    void NewUploadedInstance(ReferenceFrame& frame, SimulatedConverter& converter) {
        ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
        ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
        ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    }

    // Without the rules library every data set counts as fitting: nothing is asked.
    static bool HasOrderCodeRules(const ReferenceFrame& frame) {
        const auto dtm = frame.Dtm(kTag);
        return dtm && !dynamic_cast<const datamodel::NoDeviceRules*>(
                          &datamodel::DeviceRulesOf(*dtm->DTMContext()));
    }

    double DeviceRange(const SimulatedConverter& converter) const {
        return platform::CDbl(converter.Device.Value(kRangeObject, kRangeSub, kRangePosition));
    }

    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    std::shared_ptr<platform::ScriptedHost> host_ = std::make_shared<platform::ScriptedHost>();
    std::filesystem::path folder_;
};

}  // namespace frame_test
