// The main job of a plant engineer, driven through the terminal session against the simulated
// converter as one script: new instance, upload, the navigation to an output page, a value
// changed on the page and the page written, the trim of output A, a short trend with its CSV
// log, a simulated output started and stopped, the device identified by its order code,
// download, save, close and reopen. Then the converter and the project are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "commands.h"
#include "platform/guid.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPulseRate =
    "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate";
constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kTrimPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
constexpr const char* kTrimPoint2 =
    "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";

size_t LineCount(const std::string& text) {
    size_t lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ++lines;
    }
    return lines;
}

TEST(MainJobShellTest, WholeJobThroughTheTerminalSession) {
    const fs::path folder =
        fs::temp_directory_path() / ("main_job_" + platform::NewGuidString(false));
    const fs::path csv = folder / "trend.csv";
    demo::SessionOptions options;
    options.Project = folder.string();
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    std::string orderCode;
    {
        demo::Session session(options, out, err, in);
        const std::string script = std::string() +
                                   "new\n"
                                   "upload\n"
                                   "nav\n"
                                   "node \"Pulse output D\"\n"
                                   "enter \"Pulse output D maximum pulse rate\" 50\n"
                                   "write\n"
                                   "nav close\n"
                                   "set " +
                                   kRangePath +
                                   " 240\n"
                                   // The trim of output A, a service method.
                                   "set ServicePassword 5190\n"
                                   "method Trim_Curr_Out_A\n"
                                   "press next\n"
                                   "enter " +
                                   kTrimPoint1 +
                                   " 4.02\n"
                                   "press next\n"
                                   "enter " +
                                   kTrimPoint2 +
                                   " 19.95\n"
                                   "press next\n"
                                   "press next\n"
                                   "close-method\n"
                                   // A short trend with its CSV log.
                                   "open-ui 40\n"
                                   "trend csv " +
                                   csv.string() +
                                   "\n"
                                   "trend start\n"
                                   "wait 10s\n"
                                   "trend stop\n"
                                   "close-ui 40\n"
                                   // Output A simulated and stopped.
                                   "open-ui 60\n"
                                   "simulate a 12\n"
                                   "wait 2s\n"
                                   "simulate stop\n"
                                   "close-ui 60\n"
                                   // The device identified by the order code it reports.
                                   "identify open\n"
                                   "press next\n"
                                   "identify option 1\n"
                                   "press next\n"
                                   "wait 5\n"
                                   "press next\n"
                                   "press next\n"
                                   "close-method\n"
                                   "download\n"
                                   "save\n"
                                   "close\n"
                                   "open\n"
                                   "show " +
                                   kPulseRate +
                                   "\n"
                                   "nav\n"
                                   "node \"Pulse output D\"\n"
                                   "nav close\n";
        std::istringstream lines(script);
        const bool ok = demo::RunShell(session, lines, false);
        SCOPED_TRACE(out.str() + "\n--- errors:\n" + err.str());
        EXPECT_TRUE(ok);
        EXPECT_EQ(err.str().find("error:"), std::string::npos);

        // The converter holds what the page wrote, the trim points and the downloaded range;
        // the simulation of output A has ended.
        const auto& device = session.Converter()->Device;
        EXPECT_NEAR(device.Value(38843, 33).NumericValue(), 50.0, 1e-6);
        EXPECT_NEAR(device.Value(42410, 33, 9).NumericValue(), 240.0, 1e-4);
        EXPECT_NEAR(device.Value(23557, 33).NumericValue(), 0.00402, 1e-7);
        EXPECT_NEAR(device.Value(23558, 33).NumericValue(), 0.01995, 1e-7);
        orderCode = device.OrderCode();

        // The reopened instance shows the page's values.
        const std::string text = out.str();
        const size_t reopened = text.find("instance FT-101 opened from");
        ASSERT_NE(reopened, std::string::npos);
        EXPECT_TRUE(std::regex_search(text.substr(reopened), std::regex("value +50 Hz\n")));
        EXPECT_TRUE(std::regex_search(text.substr(reopened),
                                      std::regex("\n  Pulse output D maximum pulse rate +50 +Hz")));
        EXPECT_NE(text.find("simulation stopped"), std::string::npos);
    }

    // The project holds the values, the trend its log.
    const auto bag = platform::PropertyBag::LoadFromFile(folder / "FT-101.bag.xml");
    ASSERT_TRUE(bag.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kPulseRate)), 50.0);
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kRangePath)), 240.0);
    EXPECT_EQ(platform::CStr(bag->ReadProperty("TC_C_Number_Detected/C_NUMBER_DETECTED")),
              orderCode);
    std::ifstream log(csv, std::ios::binary);
    const std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_GE(LineCount(logText), 2u + 3u) << logText;

    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
