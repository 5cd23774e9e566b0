// Two instances in one process: a run on one holds, notes and gives back only its own
// instance's elements. What another instance's transfer or `set` stores into its own elements
// of the same path is that instance's, whatever runs beside it.
#include <gtest/gtest.h>

#include <string>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"
#include "two_sessions_fixture.h"

namespace {

constexpr const char* kTrimPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";

class TwoInstancesShellTest : public ::testing::Test {
  protected:
    demo::testing::TwoSessions sessions_;
};

// Instance A's trim stands on its 4 mA step (its points reset on A's converter); instance B,
// whose converter holds a customer trim of its own, uploads, sets and downloads its points.
TEST_F(TwoInstancesShellTest, ATrimOnOneInstanceLeavesTheOthersPointsAlone) {
    struct Row {
        const char* Name;
        std::string Script;  // on B, after its converter got 4.3/20.2 mA
        const char* Shown;   // B's point 1 at the end
        double Device1;      // what B's converter holds at the end
        double Device2;
    };
    const Row rows[] = {
        {"upload, save and download", "upload\nsave\ndownload\n",
         R"(\n  value +4\.3 mA[^]*device value +4\.3 mA[^]*not yet downloaded +no)", 0.0043,
         0.0202},
        {"set and download", "upload\nset " + std::string(kTrimPoint1) + " 4.25\ndownload\n",
         R"(\n  value +4\.25 mA[^]*device value +4\.25 mA[^]*not yet downloaded +no)", 0.00425,
         0.0202},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        sessions_.Start();
        ASSERT_TRUE(sessions_.Script(0,
                                     "new\nupload\nsave\nset ServicePassword 5190\nnav\n"
                                     "node \"Current output A trim\"\npress next\n"))
            << sessions_.Out(0) << sessions_.Err(0);
        ASSERT_TRUE(sessions_.Script(1, "new\nconnect\n")) << sessions_.Err(1);
        device::SimulatedDevice& device = sessions_[1].Converter()->Device;
        ASSERT_TRUE(device.SetValue({23557, 33}, 5, platform::Variant(0.0043f)));
        ASSERT_TRUE(device.SetValue({23558, 33}, 5, platform::Variant(0.0202f)));

        EXPECT_TRUE(sessions_.Script(1, row.Script + "show " + kTrimPoint1 + "\n"))
            << sessions_.Out(1) << sessions_.Err(1);
        demo::testing::ExpectStreams(sessions_.Out(1), "", {row.Shown}, {}, {});
        EXPECT_NEAR(device.Value(23557, 33).NumericValue(), row.Device1, 1e-7);
        EXPECT_NEAR(device.Value(23558, 33).NumericValue(), row.Device2, 1e-7);
    }
}

}  // namespace
