// A record none of whose members the configuration uses (the HART twin of current output C
// while the output runs without HART) carries no change of the user: what its members hold
// refuses nothing (no write takes it while one of them holds no valid value), so what the
// shown row accepts is written and downloaded. A record the configuration uses is weighed as
// before, and the twin keeps its own range.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// Without HART on current output C (communication selection 1).
constexpr const char* kOrderCode = "QH520114CC";
constexpr const char* kHartMaximum =
    "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom";
constexpr uint16_t kNonHartLimits = 42468;  // the maximum current is its Single at byte 9
constexpr int kMaximumAt = 9;

class UnusedRecordShellTest : public demo::testing::DemoSessionTest {
  public:  // for the table's steps
    using DemoSessionTest::Script;
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
    // The non-HART maximum current the converter holds, in mA.
    double ConverterMaximum() {
        return platform::CDbl(Device().Value(kNonHartLimits, 33, kMaximumAt)) * 1000.0;
    }
    void Open(const std::string& project, const std::string& orderCode, int interface) {
        options_.OrderCode = orderCode;
        options_.Interface = interface;
        Start(project);
    }
    fs::path Project() const { return options_.Project; }
};

TEST_F(UnusedRecordShellTest, ARecordTheConfigurationDoesNotUseHoldsNoWriteBack) {
    const std::string page = "node \"Current output C\"\n";
    const std::string entry = std::string("<Property name=\"") + kHartMaximum + "\" type=\"";
    const struct {
        const char* name;
        std::string orderCode;
        int interface;
        std::string prepare;  // a first session, saved at its end ("" none)
        bool spoil;           // the saved entry of the HART twin's maximum made unreadable
        std::function<void(UnusedRecordShellTest&)> between;
        std::string script;
        bool ok;
        std::vector<std::string> out, err;
        double converterMaximum;  // mA, 0 not checked
    } cases[] = {
        {"the row's value goes with the page's write and the download",
         kOrderCode,
         1,
         "",
         false,
         nullptr,
         "new\nupload\n" + page +
             "enter \"Current output C maximum current\" 12\nwrite\ndownload\n",
         true,
         {"page written to the converter", "download finished"},
         {},
         12.0},
        {"a converter that holds it already",
         kOrderCode,
         1,
         "",
         false,
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(t.Script("new\nconnect\n")) << t.Trace();
             ASSERT_TRUE(
                 t.Device().SetValue({kNonHartLimits, 33}, kMaximumAt, platform::Variant(0.012f)));
         },
         "upload\n" + page + "write\ndownload\n",
         true,
         {"page written to the converter", "download finished"},
         {},
         12.0},
        {"a refused stored value in the unused twin",
         kOrderCode,
         1,
         "new\nupload\n",
         true,
         nullptr,
         "open\ndownload\n",
         true,
         {"download finished"},
         {},
         0},
        {"the same twin used (HART on output C) is refused as before",
         "",
         2,
         "new\nupload\n",
         true,
         nullptr,
         "open\ndownload\n",
         false,
         {"nothing was sent:\n[^\n]*\\| s42451_32_uexbereich_strom_c/: set " +
          demo::testing::NamedPattern(kHartMaximum, "Current output C maximum current") + "\n"},
         {"the download was not carried out"},
         0},
        {"the twin keeps its own range",
         kOrderCode,
         1,
         "",
         false,
         nullptr,
         "new\nupload\n" + page + "enter \"Current output C maximum current\" 12\nset " +
             kHartMaximum + " 12\n",
         false,
         {},
         {"out of range: allowed 15 \\.\\. 21\\.5 mA"},
         0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = "case" + std::to_string(++n);
        Open(project, c.orderCode, c.interface);
        if (!c.prepare.empty()) {
            ASSERT_TRUE(Script(c.prepare + "close\n")) << Trace();
            if (c.spoil) {
                demo::testing::Edit(
                    Project() / "FT-101.bag.xml",
                    std::regex_replace(entry, std::regex(R"([.|/])"), R"(\$&)") + "[0-9]+\">[^<]*<",
                    entry + "8\">abc<");
            }
            Open(project, c.orderCode, c.interface);
        }
        if (c.between) c.between(*this);
        EXPECT_EQ(Script(c.script), c.ok);
        SCOPED_TRACE(Trace());
        demo::testing::ExpectStreams(out_.str(), err_.str(), c.out, {}, c.err);
        if (c.ok) {
            EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        }
        if (c.converterMaximum != 0) {
            EXPECT_NEAR(ConverterMaximum(), c.converterMaximum, 1e-4);
        }
    }
}

}  // namespace
