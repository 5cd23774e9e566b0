// The observation and simulation user interfaces in the terminal session: opened and kept
// open while time passes, the trend's CSV log and picture written, a simulation run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/i_private_process.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "platform/vb_string.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// Drives the trend, the live list and the simulation by script and checks the printed text, the
// files written and the values held by the simulated converter. The tests work through the
// fixture's streams, options and folder. Where a test runs several cases, it changes the project
// path, releases the old session and only then runs the next script, so that each case starts in a
// session of its own.
class DemoObserveTest : public demo::testing::DemoSessionTest {
  protected:
    // Binary mode keeps the \r\n pairs that the log checks look for. A file that cannot be opened
    // gives an empty string, so a log or picture that was never written fails the checks on its
    // content.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DemoObserveTest, FunctionsStayOpenWhileTimePassesAndTheTrendWritesItsLogAndPicture) {
    const fs::path csv = folder_ / "trend.csv";
    const fs::path svg = folder_ / "trend.svg";
    // The order matters: the CSV file is named before the trend starts, the simulated value is set
    // before the 15 seconds pass, and the picture is written while function 40, the trend, is
    // still open.
    const std::string script =
        "new\n"
        "open-ui 40\n"
        "open-ui 41\n"
        "open-ui 60\n"
        "trend csv " +
        csv.string() +
        "\n"
        "trend start\n"
        "simulate mass 1.5\n"
        "wait 15s\n"
        "live --filter mass\n"
        "simulate stop\n"
        "trend stop\n"
        "trend svg " +
        svg.string() +
        "\n"
        "close-ui 60\n"
        "close-ui 41\n"
        "close-ui 40\n";
    EXPECT_TRUE(Run(script));
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
    EXPECT_NE(out.find("user interface of function 41 open"), std::string::npos);
    EXPECT_NE(out.find("simulating"), std::string::npos);
    EXPECT_NE(out.find("live list: reading"), std::string::npos);
    EXPECT_NE(out.find("user interface of function 40 closed"), std::string::npos);

    const std::string log = Read(csv);
    // rfind at position 0 tests for a prefix, so the header must open the file. A mismatch ends
    // the test here, because the line count below relies on this header.
    ASSERT_EQ(log.rfind("Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n", 0), 0u) << log;
    // 15 seconds of the converter's clock give several samples.
    size_t lines = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2)) {
        ++lines;
    }
    // The header and the blank line after it account for two line ends, so a total of seven means
    // at least five lines of samples.
    EXPECT_GE(lines, 2u + 5u);
    EXPECT_NE(log.find("\tm/s\t"), std::string::npos);
    const std::string picture = Read(svg);
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    EXPECT_NE(picture.find("stroke-width=\"20\""), std::string::npos);  // a curve
}

// simulate types its value as enter does (a list row takes its entry's text), starts nothing
// from a refused value, and prints what the started row sends.
TEST_F(DemoObserveTest, SimulateTypesAsEnterDoesAndPrintsWhatItSends) {
    struct Case {
        const char* Name;
        std::string Script;  // after "new", "connect" and "open-ui 60"
        bool Ok;
        std::vector<std::string> Out;
        std::vector<std::string> NotOut;
        std::vector<std::string> Err;
        uint16_t Record;             // the test record written
        std::optional<double> Held;  // what the converter simulates; nullopt: nothing written
    };
    const Case cases[] = {
        {"a refused first value sends nothing",
         "simulate a 25\n",
         false,
         {},
         {"simulating"},
         {"\\(25 refused: out of range: allowed 0 \\.\\. 22 mA\\)",
          "error: the simulation of Simulated current, output A did not start"},
         5140,
         std::nullopt},
        {"a refused value after a run starts nothing",
         "simulate a 7\nwait 2s\nsimulate stop\nsimulate a 25\n",
         false,
         {"simulating Simulated current, output A: 7 mA\n"},
         {"simulating .*25"},
         {"error: the simulation of Simulated current, output A did not start"},
         5140,
         0.007},
        {"a list row takes its entry's text",
         "simulate b Active\nwait 2s\n",
         true,
         {"simulating Simulated state, status output B: Active\n"},
         {},
         {},
         6932,
         1.0},
        {"the value sent in the row's unit",
         "simulate density 0.9\nwait 2s\n",
         true,
         {"simulating Simulated density: 0\\.9 kg/L\n"},
         {},
         {},
         1660,
         900.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.Project = (folder_ / std::to_string(++n)).string();
        session_.reset();  // the earlier session gives its event loop back first
        out_.str("");
        err_.str("");
        EXPECT_EQ(Run("new\nconnect\nopen-ui 60\n" + c.Script), c.Ok);
        const std::string out = out_.str();
        const std::string err = err_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(out, err, c.Out, c.NotOut, c.Err);
        // The state outlasts simulate stop: the second case stops at 7 mA, has 25 refused and
        // still expects 0.007, which shows that the refused value did not replace it. The first
        // case gets no value through and expects no state.
        const auto state = session_->EnsureConverter().Device.SimulationState({c.Record, 17});
        ASSERT_EQ(state.has_value(), c.Held.has_value());
        if (c.Held) {
            // The converter holds the value in another scale than the one typed: 0.9 kg/L is
            // expected as 900 and 7 mA as 0.007. The tolerance is relative, 0.009 for 900 and
            // 0.00000007 for 0.007, so one factor suits both sizes.
            EXPECT_NEAR(state->Value, *c.Held, std::abs(*c.Held) * 1e-5);
        }
    }
}

// A node of the trend, the live list or the simulation moves the converter's values as open-ui
// of its function does: the flow velocity read afterwards is the converter's, not 0.
TEST_F(DemoObserveTest, NodesOfTheObservationFunctionsWorkAsTheFunctionsDo) {
    // Turns the finish callback of a data exchange into a flag the event loop can poll. Progress
    // is ignored, and Done is set whatever result is passed, so it says that the read ended, not
    // that it succeeded.
    class Reader : public framework::IPrivateProcess {
      public:
        bool Done = false;
        void IPrivateProcess_OnProcessProgress(const std::string&, int32_t,
                                               const platform::Variant&) override {}
        void IPrivateProcess_OnProcessFinished(const std::string&,
                                               const platform::Variant&) override {
            Done = true;
        }
    };
    int n = 0;
    for (const char* node : {"Trend", "\"Measured values\"", "Simulation"}) {
        SCOPED_TRACE(node);
        options_.Project = (folder_ / std::to_string(++n)).string();
        session_.reset();  // the earlier session gives its event loop back first
        ASSERT_TRUE(Run(std::string("new\nconnect\nnav\nnode ") + node + "\nwait 10s\n"))
            << err_.str();
        const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
        framework::DataExchangeRequest request;
        request.Init(context);
        request.AddRequest(context->Parameters()->Item("TC_flow_velocity/"), false);
        const auto reader = std::make_shared<Reader>();
        ASSERT_EQ(request.ExecuteDataExchangeRequests(reader, true, false), 0);
        // Runs the session's event loop until the reader reports the end or the limit is reached.
        // The parameter is looked at only afterwards, since before that it may not yet hold the
        // value read.
        ASSERT_TRUE(session_->Loop().RunUntil([&] { return reader->Done; }, 60000));
        const double velocity = platform::CDbl(context->Parameters()
                                                   ->Item("TC_flow_velocity/observe_flow_velocity")
                                                   ->IPrivateDataElement_TransientValue());
        // The magnitude is compared, so flow in either direction passes, while a value left at 0
        // fails.
        EXPECT_GT(std::abs(velocity), 0.5);
    }
}

// The run goes on after each refusal, so one script yields all three messages; the single false
// result could not tell which commands were refused.
TEST_F(DemoObserveTest, CommandsOnAUserInterfaceThatIsNotOpenAreRefused) {
    EXPECT_FALSE(Run("new\ntrend start\nopen-ui 4711\nclose-ui 40\n"));
    const std::string err = err_.str();
    EXPECT_NE(err.find("the trend is not open (open-ui 40)"), std::string::npos) << err;
    EXPECT_NE(err.find("function 4711 has no user interface"), std::string::npos) << err;
    EXPECT_NE(err.find("function 40 is not open"), std::string::npos) << err;
}

}  // namespace
