// An upload after a change of a unit leaves the values a new project's upload leaves: the export
// of the session, imported into a new project that uploaded a converter as the session's was,
// is taken whole and changes no value.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "demo_session_fixture.h"

namespace {

constexpr const char* kTemperature = "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
constexpr const char* kDensity = "p42197_32_einheitxdichte/p42197_32_einheitxdichte";
constexpr const char* kMassFlow =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";

class UnitChangeUploadShellTest : public demo::testing::DemoSessionTest {};

TEST_F(UnitChangeUploadShellTest, AnUploadLeavesWhatANewProjectsUploadLeaves) {
    const auto set = [](const char* unit, int code, bool download) {
        return std::string("set ") + unit + " " + std::to_string(code) + "\n" +
               (download ? "download\n" : "") + "upload\n";
    };
    struct Case {
        const char* Name;
        std::string Script;  // after "new" and "upload"
        // The converter keeps its settings: the new project's upload brings what the
        // session's first upload brought, so the import changes no value.
        bool ConverterAsNew;
    };
    const Case cases[] = {
        {"temperature in K", set(kTemperature, 35, false), true},
        {"temperature in degF", set(kTemperature, 33, false), true},
        {"temperature in degR", set(kTemperature, 34, false), true},
        {"temperature in degF, degR and K, each downloaded",
         set(kTemperature, 33, true) + set(kTemperature, 34, true) + set(kTemperature, 35, true),
         false},
        {"density in lb/ft3", set(kDensity, 94, false), true},
        {"mass flow in lb/min", set(kMassFlow, 81, false), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string document = (folder_ / ("d" + std::to_string(++n) + ".xml")).string();
        ASSERT_TRUE(RunIn("s" + std::to_string(n),
                          "new\nupload\n" + c.Script + "save\nexport " + document + "\n"))
            << err_.str();
        RunIn("n" + std::to_string(n), "new\nupload\nimport " + document + "\n");
        const std::string out = out_.str();
        EXPECT_NE(out.find("import of " + document + ": True\n"), std::string::npos)
            << out << err_.str();
        if (c.ConverterAsNew) {
            EXPECT_TRUE(
                std::regex_search(out, std::regex("\n  1 element changed\n    DataStatus\n")))
                << out;
        }
    }
}

}  // namespace
