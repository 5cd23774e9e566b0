// A method or wizard step that shows the value it will write writes that value at its Next, with
// a door beside it that changed what the project holds after the converter changed its own value:
// an upload or a page read while the step shows, or a save, close and open before the run. The
// step writes what it shows at that moment, or refuses naming only rows it shows; where the
// converter's own value came back through the reopen, the step hands it back.
//
// Cost: one session per row, about 1 s each under the sanitizers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"

namespace {

constexpr const char* kZeroStep =
    "nav\nnode \"Zero-point calibration\"\nenter \"Source of the zero offset\" 3\npress next\n";
constexpr const char* kZeroRow = "Zero calibration offset";
constexpr const char* kDensityStep =
    "set ServicePassword 5190\nnav\nnode \"Density calibration\"\n"
    "enter \"Density calibration\" 5\npress next\n";
constexpr const char* kDensityRow = "Density point 1 value";
constexpr const char* kUpload = "upload\n";
// The Information page reads the zero offset; the navigation then shows the run again.
constexpr const char* kPageRead =
    "nav\nnode Information\nread\nnav\nnode \"Zero-point calibration\"\n";
constexpr const char* kReopen = "upload\nsave\nclose\nopen\n";

class StepBesideADoorShellTest : public demo::testing::DemoSessionTest {
  protected:
    device::SimulatedDevice& Device() { return session_->EnsureConverter().Device; }

    struct Row {
        const char* Name;
        uint16_t Object;         // the Single the step writes (sub-number 33, position 5)
        float Converter;         // the converter's own value, set after the project was saved
        std::string Before;      // after that, before the run ("" none)
        std::string Step;        // opens the run and reaches the step that shows the value
        std::string Door;        // while the step shows ("" none)
        const char* Label;       // the row of the step that shows the value
        bool MustWrite = false;  // the converter's own value, handed back: no refusal
    };

    // The number a form's row shows (NaN for a NaN, infinity for an infinity), and half a unit
    // of its last digit.
    static std::pair<double, double> ShownNumber(const std::string& form,
                                                 const std::string& label) {
        std::smatch m;
        if (!std::regex_search(form, m, std::regex("\n    " + label + R"( +([^ \n]+))"))) {
            ADD_FAILURE() << "no row " << label << "\n" << form;
            return {0, 0};
        }
        const std::string text = m[1].str();
        if (text.find("NAN") != std::string::npos) return {std::nan(""), 0};
        if (text.find("INF") != std::string::npos) {
            const double inf = std::numeric_limits<double>::infinity();
            return {text[0] == '-' ? -inf : inf, 0};
        }
        const size_t point = text.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        return {std::stod(text), 0.5 * std::pow(10.0, -decimals)};
    }

    static std::string StepOf(const std::string& out) {
        static const std::regex step(R"(step \d+ of \d+)");
        std::string last;
        for (auto it = std::sregex_iterator(out.begin(), out.end(), step);
             it != std::sregex_iterator(); ++it) {
            last = it->str();
        }
        return last;
    }

    void CheckAll(const std::vector<Row>& rows) {
        int index = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Name);
            options_ = {};
            options_.OrderCode = "QH520114CC";
            Start("s" + std::to_string(index++));
            ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
            ASSERT_TRUE(Device().SetValue({row.Object, 33}, 5, platform::Variant(row.Converter)));
            Script(row.Before + row.Step + row.Door + "form\n");
            const std::string out = out_.str();
            const size_t at = out.rfind("> form");
            ASSERT_NE(at, std::string::npos) << out << err_.str();
            const std::string form = out.substr(at);
            const auto [shown, rounding] = ShownNumber(form, row.Label);
            const double held = platform::CDbl(Device().Value(row.Object, 33, 5));

            Script("press next\n");
            const std::string next = out_.str() + err_.str();
            const double written = platform::CDbl(Device().Value(row.Object, 33, 5));
            const bool refused = StepOf(next) == StepOf(form) || StepOf(next).empty();
            if (refused && !row.MustWrite) {
                // A refusal leaves the converter as it was and names only rows the step shows.
                EXPECT_TRUE(std::isnan(held) ? std::isnan(written) : written == held) << next;
                EXPECT_NE(next.find("message box"), std::string::npos) << "refused unnamed\n"
                                                                       << next;
                const std::regex quoted(R"re(\("([^"]+)"\))re");
                for (auto it = std::sregex_iterator(next.begin(), next.end(), quoted);
                     it != std::sregex_iterator(); ++it) {
                    EXPECT_NE(form.find((*it)[1].str()), std::string::npos)
                        << "the refusal names a row the step does not show: " << (*it)[1].str()
                        << "\n"
                        << form << next;
                }
                continue;
            }
            EXPECT_FALSE(refused) << "refused\n" << form << next;
            if (std::isnan(shown)) {
                EXPECT_TRUE(std::isnan(written)) << written << "\n" << form << next;
            } else {
                EXPECT_NEAR(written, shown, rounding + std::fabs(shown) * 1e-6)
                    << "written otherwise than shown\n"
                    << form << next;
            }
            if (row.MustWrite) {
                EXPECT_NEAR(written, row.Converter, std::fabs(row.Converter) * 1e-6)
                    << "the converter's own value not handed back\n"
                    << form << next;
            }
        }
    }
};

TEST_F(StepBesideADoorShellTest, AStepWritesTheValueItShowsWithADoorBesideIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CheckAll({
        {"zero point, mode 3, an upload on the step", 53200, 0.5f, "", kZeroStep, kUpload,
         kZeroRow},
        {"zero point, mode 3, a page read on the step", 53200, 0.5f, "", kZeroStep, kPageRead,
         kZeroRow},
        {"zero point, mode 3, the converter's own 16 % through a reopen", 53200, 16.0f, kReopen,
         kZeroStep, "", kZeroRow, true},
        {"density, mode 5, an upload on the step", 53208, 1005.0f, "", kDensityStep, kUpload,
         kDensityRow},
        {"density, mode 5, the converter's own 7501 through a reopen", 53208, 7501.0f, kReopen,
         kDensityStep, "", kDensityRow, true},
        {"density, mode 5, the converter's NaN through a reopen, an upload on the step", 53208, nan,
         kReopen, kDensityStep, kUpload, kDensityRow},
    });
}

// A trim's point the run holds keeps its value through an upload from outside the run, which
// takes only the converter's: where the two differ the row's value is what the run's write
// (or a download) will send, a change not yet sent; where they agree, none.
TEST_F(StepBesideADoorShellTest, AnUploadBesideATrimStepLeavesAHeldPointNotYetSent) {
    constexpr const char* kPoint2 =
        "show p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2\n";
    const std::regex pending(R"(not yet downloaded +(\w+))");
    const auto notYetSent = [&](const std::string& out) {
        std::smatch m;
        const size_t at = out.rfind("> show");
        const std::string shown = at == std::string::npos ? "" : out.substr(at);
        return std::regex_search(shown, m, pending) ? m[1].str() : "(none)";
    };
    options_.OrderCode = "QH52011D10";  // current output A offers its trim
    Start("trim");
    ASSERT_TRUE(
        Script("new\nupload\nsave\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\n"
               "press next\n"))
        << err_.str();
    // 19 mA at the converter, the run's 20 mA in the row.
    ASSERT_TRUE(Device().SetValue({23558, 33}, 5, platform::Variant(0.019f)));
    Script(std::string(kUpload) + kPoint2);
    EXPECT_EQ(notYetSent(out_.str()), "yes") << out_.str();
    // The converter holds the run's value again.
    ASSERT_TRUE(Device().SetValue({23558, 33}, 5, platform::Variant(0.02f)));
    Script(std::string(kUpload) + kPoint2);
    EXPECT_EQ(notYetSent(out_.str()), "no") << out_.str();
    Script("press cancel\n");
}

}  // namespace
