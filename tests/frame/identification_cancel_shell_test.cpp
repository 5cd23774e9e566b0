// The identification's Cancel after the cancelled code's hardware reached the converter (a
// page write, a download) or the user's hands: the hardware rows agree with the order code the
// data set holds again. A terminal whose function the old code's module cannot hold takes the
// old code's mapping, not yet downloaded while the converter holds another; one the user set
// to a function the old module offers keeps it; the status bar does not claim the set equals
// the device; and the project the next session opens downloads without a refusal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "demo_session_fixture.h"

namespace {

constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";

class IdentificationCancelShellTest : public demo::testing::DemoSessionTest {
  protected:
    // The lines `show path` printed last in the output, up to the next command.
    static std::string Shown(const std::string& out, const std::string& path) {
        const size_t show = out.rfind("\n> show " + path + "\n");
        if (show == std::string::npos) return {};
        const size_t next = out.find("\n> ", show + 1);
        return out.substr(show, next == std::string::npos ? std::string::npos : next - show);
    }
    static std::string ValueIn(const std::string& shown) {
        std::smatch value;
        return std::regex_search(shown, value, std::regex(R"(\n  value +([^\n]*))"))
                   ? value[1].str()
                   : "";
    }
};

// The converter holds QH520114CC (pulse outputs on A and B, a current output on C); the
// project, saved with the default QH52011100, holds a current output on A and status outputs
// on B and C. The identification reads the converter's code; its Cancel brings the old one
// back.
TEST_F(IdentificationCancelShellTest, TheHardwareAgreesWithTheCodeItGivesBack) {
    const std::string read = "new\nconnect\nsave\nidentify open\npress next\npress next\nnav\n";
    const std::string cancel =
        "identify open\npress cancel\nnav\nshow " + std::string(kHardwareA) + "\n";
    struct Row {
        const char* Name;
        std::string Script;
        const char* A;  // terminal A's function after the Cancel and once reopened
        bool Ends;      // the script ends with the run at work: the program's end cancels it
    };
    const Row rows[] = {
        {"page write, then Cancel", read + "node Hardware\nwrite\n" + cancel, "Current output",
         false},
        {"download, then Cancel", read + "download --accept-misfit\n" + cancel, "Current output",
         false},
        {"page write, then the program's end", read + "node Hardware\nwrite\n", "Current output",
         true},
        {"page write, A set to a function the old module offers, then Cancel",
         read + "node Hardware\nwrite\nset " + kHardwareA + " \"No function\"\n" + cancel,
         "No function", false},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = "QH520114CC";
        const std::string project = "p" + std::to_string(index++);
        ASSERT_TRUE(RunIn(project, row.Script) || row.Ends) << err_.str() << out_.str();
        if (!row.Ends) {
            const std::string out = out_.str();
            const std::string shown = Shown(out, kHardwareA);
            EXPECT_EQ(ValueIn(shown), row.A) << out;
            // The converter holds a pulse output on A.
            EXPECT_TRUE(std::regex_search(shown, std::regex(R"(not yet downloaded +yes)")))
                << shown;
            EXPECT_NE(LastDataSetStatus(out), "The data set equals the device") << out;
        }

        ASSERT_TRUE(RunIn(project, std::string("open\nshow ") + kHardwareA + "\nshow " +
                                       kHardwareB + "\nshow " + kHardwareC +
                                       "\ndownload --accept-misfit\n"))
            << err_.str() << out_.str();
        const std::string out = out_.str();
        EXPECT_EQ(ValueIn(Shown(out, kHardwareA)), row.A) << out;
        EXPECT_EQ(ValueIn(Shown(out, kHardwareB)), "Status output") << out;
        EXPECT_EQ(ValueIn(Shown(out, kHardwareC)), "Status output") << out;
        EXPECT_NE(out.find("download finished"), std::string::npos) << out << err_.str();
    }
}

}  // namespace
