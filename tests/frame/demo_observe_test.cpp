// The observation and simulation user interfaces in the terminal session: opened and kept
// open while time passes, the trend's CSV log and picture written, a simulation run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands.h"
#include "demo_session_fixture.h"
#include "platform/guid.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

class DemoObserveTest : public demo::testing::DemoSessionTest {
  protected:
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
    ASSERT_EQ(log.rfind("Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n", 0), 0u) << log;
    // 15 seconds of the converter's clock give several samples.
    size_t lines = 0;
    for (size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_GE(lines, 2u + 5u);
    EXPECT_NE(log.find("\tm/s\t"), std::string::npos);
    const std::string picture = Read(svg);
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    EXPECT_NE(picture.find("stroke-width=\"20\""), std::string::npos);  // a curve
}

TEST_F(DemoObserveTest, CommandsOnAUserInterfaceThatIsNotOpenAreRefused) {
    EXPECT_FALSE(Run("new\ntrend start\nopen-ui 4711\nclose-ui 40\n"));
    const std::string err = err_.str();
    EXPECT_NE(err.find("the trend is not open (open-ui 40)"), std::string::npos) << err;
    EXPECT_NE(err.find("function 4711 has no user interface"), std::string::npos) << err;
    EXPECT_NE(err.find("function 40 is not open"), std::string::npos) << err;
}

}  // namespace
