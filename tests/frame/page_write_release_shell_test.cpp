// A parameter page whose write is on the line keeps its release until the exchange has ended:
// another node, closing the navigation or the instance are refused with the busy message, or,
// when the tree drops the page's node, the page goes once its write has ended. Every record
// the page writes reaches the converter and the data set records what it took.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands_nav.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "platform/variant.h"
#include "session.h"
#include "ui/pages/page_template.h"

namespace {

class PageWriteReleaseTest : public demo::testing::DemoKeptSessionTest {
  protected:
    // A new session on a converter of its own, its data set uploaded and the navigation open.
    void Restart() {
        options_.Tag = "FT-" + std::to_string(++m_Sessions);
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nupload\nnav\n")) << err_.str();
    }

  private:
    int m_Sessions = 0;
};

TEST_F(PageWriteReleaseTest, APageThatWritesIsReleasedOnlyOnceTheWriteHasEnded) {
    struct Page {
        const char* Name;
        const char* Open;   // selects the page and types values
        const char* Shown;  // the path of the first value typed
        const char* Taken;  // its row's device value once written
        const char* Drop;   // makes the tree drop the page's node (null: nothing does)
    };
    const Page pages[] = {
        {"diagram page", "node Configuration\nenter \"Tube amplitude\" 65\nenter \"CF5 error\" 3\n",
         "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude", "65", nullptr},
        {"single-panel page", "node \"Device information\"\nenter \"HART tag\" NEWTAG\n",
         "p14004_32_hart_tag/p14004_32_hart_tag", "NEWTAG", nullptr},
        {"service diagram page",
         "set ServicePassword 5190\nnode \"Factory calibration\"\n"
         "enter \"Calibration factor cf5\" 1.5\n",
         "p53762_32_f_cf5/p53762_32_f_cf5", "1.5", "set ServicePassword 0000\n"},
    };
    struct Way {
        const char* Name;
        const char* Leave;  // refused while the write is on the line, goes through afterwards;
                            // null: the tree drops the node, and the page goes once written
    };
    const Way ways[] = {
        {"another node", "node Filter\n"},    {"nav close", "nav close\n"},
        {"close-ui", "close-ui 10\n"},        {"close", "close\n"},
        {"the tree drops the node", nullptr},
    };
    const std::string busy = "GUI cannot be closed or changed because it is busy!";
    for (const Page& page : pages) {
        for (const Way& way : ways) {
            if (!way.Leave && !page.Drop) continue;
            SCOPED_TRACE(std::string(page.Name) + ", " + way.Name);
            Restart();
            ASSERT_TRUE(Run(page.Open)) << err_.str();
            // The navigation's Write without the terminal's wait for its end.
            const auto hosted = demo::NavigationPage(*session_);
            const auto transfer =
                std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(hosted);
            ASSERT_NE(transfer, nullptr);
            std::optional<platform::Variant> done;
            const auto bar =
                std::dynamic_pointer_cast<ui::pages::PageTemplate>(hosted)->ReadWriteBar();
            bar->Subscribe("TransferDone", [&](widgets::EventParams& p) { done = p.at(1); });
            auto& device = session_->Converter()->Device;
            device.ClearRequests();
            ASSERT_TRUE(transfer->IPrivateGUIReadWriteSaveLoad_WriteParameter());
            ASSERT_TRUE(
                session_->Loop().RunUntil([&] { return !device.Requests().empty(); }, 5000));

            out_.str("");
            err_.str("");
            EXPECT_EQ(Run(way.Leave ? way.Leave : page.Drop), !way.Leave) << err_.str();
            EXPECT_NE(out_.str().find(busy), std::string::npos) << out_.str();
            session_->Loop().AdvanceTime(20000);
            // The whole write went out and was answered.
            EXPECT_EQ(done.has_value() ? platform::CLng(*done) : -1, 0);
            out_.str("");
            ASSERT_TRUE(Run(std::string("show ") + page.Shown + "\n")) << err_.str();
            EXPECT_NE(out_.str().find(std::string("device value           ") + page.Taken),
                      std::string::npos)
                << out_.str();
            EXPECT_NE(out_.str().find("differs from device    no"), std::string::npos)
                << out_.str();
            out_.str("");
            if (way.Leave) {
                EXPECT_TRUE(Run(way.Leave)) << err_.str();
                EXPECT_EQ(out_.str().find(busy), std::string::npos) << out_.str();
            } else {
                // The page went by itself, and the start page is selected.
                ASSERT_TRUE(Run("nav\n")) << err_.str();
                EXPECT_NE(out_.str().find("  node Start page (Node0)\n"), std::string::npos)
                    << out_.str();
            }
        }
    }
}

// The hold ends with the write whatever its outcome: a converter that falls silent or refuses
// the page's records ends the write with its error, and the page goes at the next choice.
TEST_F(PageWriteReleaseTest, AFailedWriteEndsTheHoldToo) {
    struct Failure {
        const char* Name;
        std::function<void(device::SimulatedDevice&)> Spoil;
    };
    const Failure failures[] = {
        {"silent", [](device::SimulatedDevice& d) { d.SetSilent(true); }},
        {"write protected", [](device::SimulatedDevice& d) { d.SetWriteProtected(true); }},
        {"damaged answers",
         [](device::SimulatedDevice& d) {
             d.RewriteAnswers(
                 device::Target::Command(128),
                 [](device::SimulatedDevice::Answer& a) { a.Data.resize(a.Data.size() / 2); },
                 1000);
         }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.Name);
        Restart();
        ASSERT_TRUE(Run("node Configuration\nenter \"Tube amplitude\" 65\n")) << err_.str();
        const auto hosted = demo::NavigationPage(*session_);
        const auto bar = std::dynamic_pointer_cast<ui::pages::PageTemplate>(hosted)->ReadWriteBar();
        auto& device = session_->Converter()->Device;
        failure.Spoil(device);
        ASSERT_TRUE(std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(hosted)
                        ->IPrivateGUIReadWriteSaveLoad_WriteParameter());
        session_->Loop().AdvanceTime(50);
        ASSERT_TRUE(bar->IsWriting());
        err_.str("");
        EXPECT_FALSE(Run("node Filter\n"));
        session_->Loop().AdvanceTime(60000);
        EXPECT_FALSE(bar->IsBusy());
        device.SetSilent(false);
        EXPECT_TRUE(Run("node Filter\n")) << err_.str();
    }
}

}  // namespace
