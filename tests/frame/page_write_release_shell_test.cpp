// A parameter page whose write or read is on the line keeps its release until the exchange has
// ended: another node, closing the navigation or the instance are refused with the busy
// message, or, when the tree drops the page's node, the page goes once its write has ended.
// Every record the page writes reaches the converter and the data set records what it took; a
// read cut off all the same (the program's end) puts back every value it stored.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "commands.h"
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
    // A new session on a converter whose hardware the new, saved data set does not hold, with
    // the hardware page open; the page's read is started and runs until the converter has been
    // asked for hardware B, half-way through the page.
    // before: the hardware rows ahead of the read.
    void StartHardwareRead(const std::string& project, std::string* before = nullptr) {
        session_.reset();
        options_.Project = (folder_ / project).string();
        options_.OrderCode = "QH520114CC";
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nsave\nconnect\nnav\nnode Hardware\n")) << err_.str();
        if (before) *before = HardwareRows();
        const auto hosted = demo::NavigationPage(*session_);
        const auto transfer =
            std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(hosted);
        ASSERT_NE(transfer, nullptr);
        auto& device = session_->Converter()->Device;
        device.ClearRequests();
        const auto asked = [&device](int object, int sub) {
            for (const auto& r : device.Requests()) {
                if (r.Command == 128 && r.Data.size() >= 5 &&
                    (r.Data[0] << 8 | r.Data[1]) == object && r.Data[2] == sub) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(transfer->IPrivateGUIReadWriteSaveLoad_ReadParameter());
        ASSERT_TRUE(session_->Loop().RunUntil([&] { return asked(42097, 33); }, 60000));
        ASSERT_TRUE(
            std::dynamic_pointer_cast<ui::pages::PageTemplate>(hosted)->ReadWriteBar()->IsBusy());
    }
    // The value and state lines `show` gives for each of the hardware rows.
    std::string HardwareRows() {
        out_.str("");
        std::string script;
        for (const char* path : {"p42096_32_hardware_a/p42096_32_hardware_a",
                                 "p42097_32_hardware_b/p42097_32_hardware_b",
                                 "p42098_32_hardware_c/p42098_32_hardware_c"}) {
            script += std::string("show ") + path + "\n";
        }
        EXPECT_TRUE(Run(script)) << err_.str();
        std::istringstream lines(out_.str());
        std::string line;
        std::string rows;
        while (std::getline(lines, line)) {
            if (std::regex_match(line, std::regex("  (value|state) .*"))) rows += line + "\n";
        }
        return rows;
    }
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

// A read is held as a write is: while it is on the line, every way to leave the page is refused,
// and once it has ended the whole hardware is read and the way goes through.
TEST_F(PageWriteReleaseTest, APageThatReadsIsReleasedOnlyOnceTheReadHasEnded) {
    const char* const ways[] = {"node Information\n", "nav close\n", "close-ui 10\n", "close\n"};
    const std::string busy = "GUI cannot be closed or changed because it is busy!";
    int index = 0;
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        StartHardwareRead("read" + std::to_string(index++));
        out_.str("");
        err_.str("");
        EXPECT_FALSE(Run(way));
        EXPECT_NE(out_.str().find(busy), std::string::npos) << out_.str();
        session_->Loop().AdvanceTime(20000);
        EXPECT_FALSE(
            std::dynamic_pointer_cast<ui::pages::PageTemplate>(demo::NavigationPage(*session_))
                ->ReadWriteBar()
                ->IsBusy());
        const std::string read = HardwareRows();
        EXPECT_NE(read.find("Pulse output"), std::string::npos) << read;
        EXPECT_EQ(read.find("input error"), std::string::npos) << read;
        out_.str("");
        EXPECT_TRUE(Run(way)) << err_.str();
        EXPECT_EQ(out_.str().find(busy), std::string::npos) << out_.str();
    }
}

// The program ends while the page reads: the page is dropped, the read stops half-way and puts
// back every value it stored, so the project keeps the hardware it held, saved.
TEST_F(PageWriteReleaseTest, AReadCutOffByTheProgramsEndPutsBackWhatItStored) {
    std::string before;
    StartHardwareRead("end", &before);
    ASSERT_EQ(before.find("Pulse output"), std::string::npos) << before;
    err_.str("");
    EXPECT_EQ(demo::EndRun(*session_, true), 1);
    EXPECT_NE(err_.str().find("its data set needed no save"), std::string::npos) << err_.str();
    session_.reset();
    session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    ASSERT_TRUE(Run("open\n")) << err_.str();
    EXPECT_EQ(HardwareRows(), before);
}

// A read that fails half-way (its answers lost after the retries) puts back what it stored, as
// one cut off does: the project keeps the hardware it held, also after close and open.
TEST_F(PageWriteReleaseTest, AReadThatFailsPutsBackWhatItStored) {
    session_.reset();
    options_.Project = (folder_ / "failed").string();
    options_.OrderCode = "QH520114CC";
    session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    ASSERT_TRUE(Run("new\nconnect\nsave\nnav\nnode Hardware\n")) << err_.str();
    const std::string before = HardwareRows();
    ASSERT_EQ(before.find("Pulse output"), std::string::npos) << before;
    // The answers from the fifth on carry a communication error and no data.
    auto count = std::make_shared<int>(0);
    session_->Converter()->Device.RewriteAnswers(
        device::Target::Command(128),
        [count](device::SimulatedDevice::Answer& a) {
            if (++*count >= 5 && *count <= 12) {
                a.Code = 136;
                a.Data.clear();
            }
        },
        1000);
    err_.str("");
    EXPECT_FALSE(Run("read\n"));
    EXPECT_NE(err_.str().find("the page's read failed"), std::string::npos) << err_.str();
    EXPECT_EQ(HardwareRows(), before);
    ASSERT_TRUE(Run("close\nopen\n")) << err_.str();
    EXPECT_EQ(HardwareRows(), before);
}

}  // namespace
