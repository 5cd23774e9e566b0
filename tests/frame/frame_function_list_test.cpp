// What the reference frame shows of the DTM's state as it is now: the function list follows an
// automatic connection, and the terminal session's clock gives a new data set today's date.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "frame/reference_frame_fixture.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/clock.h"
#include "session.h"

namespace frame_test {
namespace {

bool Enabled(ReferenceFrame& frame, const std::string& label) {
    for (const frame::FunctionEntry& f : frame.Functions(kTag)) {
        if (f.Label == label) return f.Enabled;
    }
    ADD_FAILURE() << "no function " << label;
    return false;
}

// With AutoConnect the DTM connects itself when it gets the channel; the list the frame shows
// follows that connection and its end, not the moment the channel was handed over.
TEST_F(ReferenceFrameTest, FunctionListFollowsTheAutomaticConnection) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    dtm::DTMStateOf(*frame.Dtm(kTag)->DTMContext())->DTMOptions->SetAutoConnect(true);
    EXPECT_FALSE(Enabled(frame, "Observe"));

    ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
    ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    EXPECT_TRUE(frame.IsConnected(kTag));
    for (const char* label : {"Observe", "Simulation", "Diagnosis"}) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(Enabled(frame, label));
    }
    ASSERT_TRUE(frame.Disconnect(kTag)) << frame.LastError();
    EXPECT_FALSE(Enabled(frame, "Observe"));
}

class SessionClockTest : public demo::testing::DemoSessionTest {};

// The session's clock starts at the machine's local time: a new data set carries today's date.
TEST_F(SessionClockTest, ANewDataSetIsDatedToday) {
    const double before = std::floor(platform::SystemClock().NowOleDate());
    ASSERT_TRUE(Run("new\n"));
    const double after = std::floor(platform::SystemClock().NowOleDate());
    const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(
        session_->Frame()
            .Dtm(session_->Tag())
            ->DTMContext()
            ->Parameters()
            ->Find("p14008_32_hart_date/p14008_32_hart_date"));
    ASSERT_NE(element, nullptr);
    const double date = platform::CDbl(element->TransientValue);
    EXPECT_TRUE(date == before || date == after) << date;
}

}  // namespace
}  // namespace frame_test
