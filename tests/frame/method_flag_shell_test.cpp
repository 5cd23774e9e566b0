// The running flag of a device method whose page goes while the method still reads, before its
// first change to the converter: whatever takes the page away, the flag is given back and the
// next method starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "commands_ui.h"
#include "demo_session_fixture.h"
#include "session.h"
#include "ui/methods/method_template.h"

namespace {

class MethodFlagShellTest : public demo::testing::DemoKeptSessionTest {
  protected:
    // A new session on a converter of its own, with current outputs A, B and C.
    void Restart() {
        options_.OrderCode = "QH5201AAAA";
        options_.Tag = "FT-" + std::to_string(++m_Sessions);
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    }

  private:
    int m_Sessions = 0;
};

TEST_F(MethodFlagShellTest, AMethodLeftDuringItsFirstReadGivesTheRunningFlagBack) {
    struct Trim {
        const char* Node;
        const char* Control;
        uint16_t Point1;  // object of trim point 1 (sub 33)
    };
    const Trim trims[] = {{"Current output A trim", "Trim_Curr_Out_A", 23557},
                          {"Current output B trim", "Trim_Curr_Out_B", 23813},
                          {"Current output C trim", "Trim_Curr_Out_C", 24069}};
    struct Way {
        const char* Name;
        bool OnNode;        // the trim is a node's page (else opened with method)
        const char* Leave;  // takes the page away while the trim reads its points
    };
    const Way ways[] = {
        {"another node", true, "node \"Current output A calibration\"\n"},
        {"close-method", false, "close-method\n"},
        {"nav close", true, "nav close\n"},
        {"a tree reload that drops the node", true, "set ServicePassword 0000\nnav\n"},
    };
    // Writes of trim point 1 the converter received.
    const auto pointWrites = [&](uint16_t object) {
        int n = 0;
        for (const auto& r : session_->Converter()->Device.Requests()) {
            n += r.Command == 128 && r.Data.size() >= 5 && (r.Data[0] << 8 | r.Data[1]) == object &&
                 r.Data[2] == 33 && (r.Data[3] & 1) != 0;
        }
        return n;
    };
    const std::string refused = "The method cannot be started while another method";
    for (const Trim& trim : trims) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(trim.Control) + ", " + way.Name);
            Restart();
            ASSERT_TRUE(Run("new\nupload\nset ServicePassword 5190\nnav\n" +
                            (way.OnNode ? "node \"" + std::string(trim.Node) + "\"\n"
                                        : "method " + std::string(trim.Control) + "\n")))
                << err_.str();
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                demo::CurrentControl(*session_));
            ASSERT_NE(method, nullptr);
            // Next without the terminal's wait: the trim claims the flag and reads its points.
            ASSERT_TRUE(method->ProgBar()->Button("cmdNext")->Click());
            session_->Loop().AdvanceTime(300);
            ASSERT_EQ(method->IDDMethod_MethodState(), 0);
            ASSERT_TRUE(method->HoldsRunningFlag());

            EXPECT_TRUE(Run(way.Leave)) << err_.str();
            session_->Loop().AdvanceTime(5000);
            // The read was the trim's last exchange: nothing was reset on the converter.
            EXPECT_EQ(pointWrites(trim.Point1), 0);
            out_.str("");
            ASSERT_TRUE(Run("show IsMethodRunning\n")) << err_.str();
            EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +False"))) << out_.str();
            out_.str("");
            EXPECT_TRUE(Run("node \"Current output A calibration\"\npress next\n")) << err_.str();
            EXPECT_EQ(out_.str().find(refused), std::string::npos) << out_.str();
            EXPECT_NE(out_.str().find("step 1 of"), std::string::npos) << out_.str();
            err_.str("");
        }
    }
}

// The running flag is the DTM's: `set` refuses it either way, as the import does, and methods
// keep to the one that holds it.
TEST_F(MethodFlagShellTest, SetRefusesTheRunningFlag) {
    const std::string refused = "The method cannot be started while another method";
    const struct {
        const char* Value;
        bool Held;  // the trim holds the flag when set is tried
    } cases[] = {{"False", true}, {"True", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Restart();
        ASSERT_TRUE(Run(std::string("new\nupload\nset ServicePassword 5190\n") +
                        (c.Held ? "method Trim_Curr_Out_A\npress next\n" : "")))
            << err_.str();
        err_.str("");
        EXPECT_FALSE(Run(std::string("set IsMethodRunning ") + c.Value + "\n"));
        EXPECT_NE(err_.str().find("IsMethodRunning: read-only: the DTM keeps it"),
                  std::string::npos)
            << err_.str();
        out_.str("");
        ASSERT_TRUE(Run("show IsMethodRunning\n")) << err_.str();
        EXPECT_TRUE(std::regex_search(
            out_.str(), std::regex(std::string("value +") + (c.Held ? "True" : "False"))))
            << out_.str();
        // A second method is refused while the trim runs and starts when none does.
        out_.str("");
        Run("open-ui 50\npress next\n");
        EXPECT_EQ(out_.str().find(refused) != std::string::npos, c.Held) << out_.str();
        err_.str("");
    }
}

}  // namespace
