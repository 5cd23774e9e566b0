#include "framework/online_process_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/exchange_fakes.h"

namespace framework {
namespace {

using testing::ExchangeSetup;
using testing::Reply;
using testing::SentRequest;
using Log = std::vector<std::string>;

class OnlineProcessManagerTest : public ::testing::Test {
  protected:
    OnlineProcessManagerTest() {
        s.Connect();
        // Container order; which elements travel in which direction.
        s.Add("A", true, false);
        s.Add("REC/", true, true);
        s.Add("REC/header", true, true);  // travels with its record
        s.Add("REC/value", false, false);
        s.Add("B", false, true);
        s.Add("Calib/X", true, false);  // "Calib/" is no element: X is its own unit
        s.Add("C", true, true);
        s.Add("CMD", false, false, true);
        // The running process as the model and the caller's end see it.
        s.Model->OnRead = [this](const DataElementPtr& e) {
            s.Log->push_back("active:" + std::to_string(Processes().ActiveProcess()) + ":" +
                             e->IPrivateDataElement_Name());
        };
        s.Recorder->OnFinished = [this](const std::string&, const platform::Variant&) {
            s.Log->push_back("active:" + std::to_string(Processes().ActiveProcess()));
        };
    }

    OnlineProcessManager& Processes() { return *s.Context->OnlineProcessManager(); }

    // The model's reads and writes, without the other log lines.
    Log Transfers() const {
        Log built;
        for (const auto& line : *s.Log) {
            if (line.rfind("build:", 0) == 0) built.push_back(line.substr(6));
        }
        return built;
    }

    ExchangeSetup s;
};

TEST_F(OnlineProcessManagerTest, UploadReadsTheUploadElementsInContainerOrder) {
    ASSERT_TRUE(Processes().StartTransfer("UP", "FDT", false, 0, true, true, s.Recorder));
    EXPECT_EQ(Processes().ActiveProcess(), apUpload);
    EXPECT_EQ(Processes().TransferInvokeId(), "UP");
    EXPECT_FALSE(Processes().StartTransfer("UP2", "FDT", true, 0, true, true, s.Recorder));
    EXPECT_TRUE(s.Log->empty());
    s.Loop.DoEvents();

    EXPECT_EQ(Transfers(), (Log{"A:R", "REC/:R", "Calib/X:R", "C:R"}));
    // Values are stored as a device update while the upload runs; the bit stays set while the
    // caller's end runs and is clear afterwards.
    EXPECT_NE(std::find(s.Log->begin(), s.Log->end(), "read:Calib/X:0:update"), s.Log->end());
    EXPECT_NE(std::find(s.Log->begin(), s.Log->end(), "active:1:REC/"), s.Log->end());
    ASSERT_GE(s.Log->size(), 2u);
    EXPECT_EQ(s.Log->at(s.Log->size() - 2), "finished:True");
    EXPECT_EQ(s.Log->back(), "active:1");
    EXPECT_EQ(s.Recorder->FinishedIds, Log{"UP"});
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
    EXPECT_FALSE(s.Context->Parameters()->DeviceUpdate());
    EXPECT_EQ(std::count(s.Log->begin(), s.Log->end(), "progress:100"), 1);
}

TEST_F(OnlineProcessManagerTest, DownloadWritesTheDownloadElementsAndReportsFailure) {
    s.Channel->Device = [](const SentRequest& r) {
        return Reply{r.Data == std::vector<uint8_t>{1} ? 16 : 0, 0, {}};  // writes refused
    };
    ASSERT_TRUE(Processes().StartTransfer("DOWN", "FDT", true, 0, true, false, s.Recorder));
    EXPECT_EQ(Processes().ActiveProcess(), apDownload);
    // Every request is coded once before the first is sent.
    EXPECT_EQ(Transfers(), (Log{"REC/:W", "B:W", "C:W"}));
    EXPECT_TRUE(s.Channel->Requests.empty());
    s.Loop.DoEvents();
    // The exchange builds every write once more before its first goes out, then each as it
    // sends it.
    EXPECT_EQ(Transfers(),
              (Log{"REC/:W", "B:W", "C:W", "REC/:W", "B:W", "C:W", "REC/:W", "B:W", "C:W"}));
    EXPECT_EQ(s.Log->at(s.Log->size() - 2), "finished:False");
    EXPECT_EQ(s.Log->back(), "active:2");
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
}

// A value that cannot be coded keeps the download from starting: nothing is sent, and each
// such element shows the coding error.
TEST_F(OnlineProcessManagerTest, ADownloadWithAnUncodableValueSendsNothing) {
    s.Model->Uncodable = {"B", "C"};
    EXPECT_FALSE(Processes().StartTransfer("DOWN", "FDT", true, 0, true, false, s.Recorder));
    EXPECT_EQ(Processes().UncodableValues(), (Log{"B", "C"}));
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
    EXPECT_EQ(Processes().TransferInvokeId(), "");
    s.Loop.DoEvents();
    EXPECT_TRUE(s.Channel->Requests.empty());
    EXPECT_TRUE(s.Recorder->FinishedIds.empty());
    for (const char* name : {"B", "C"}) {
        const DataElementPtr element = s.Context->Parameters()->Item(name);
        EXPECT_EQ(element->IPrivateDataElement_StatusFlags() & 0xFF0000, ceCodingError << 16);
        EXPECT_NE(std::find(s.Log->begin(), s.Log->end(), std::string("changed:") + name),
                  s.Log->end());
    }
    EXPECT_FALSE(s.Context->Parameters()->DeviceUpdate());

    // An upload reads them all the same; a download with codable values starts again.
    ASSERT_TRUE(Processes().StartTransfer("UP", "FDT", false, 0, true, false, s.Recorder));
    s.Loop.DoEvents();
    s.Model->Uncodable.clear();
    ASSERT_TRUE(Processes().StartTransfer("DOWN", "FDT", true, 0, true, false, s.Recorder));
    EXPECT_TRUE(Processes().UncodableValues().empty());
    s.Loop.DoEvents();
    EXPECT_EQ(s.Recorder->FinishedIds, (Log{"UP", "DOWN"}));
}

TEST_F(OnlineProcessManagerTest, CancelActionEndsTheTransferWithFailure) {
    s.Channel->Hold = true;
    ASSERT_TRUE(Processes().StartTransfer("UP", "FDT", false, 0, true, true, s.Recorder));
    s.Loop.DoEvents();
    EXPECT_FALSE(Processes().CancelAction("other"));
    ASSERT_TRUE(Processes().CancelAction("up"));
    EXPECT_EQ(Processes().ActiveProcess(), apUpload);  // until the caller has been told
    s.Channel->ReleaseAnswers();
    s.Loop.DoEvents();
    EXPECT_EQ(Transfers(), Log{"A:R"});
    EXPECT_EQ(std::count(s.Log->begin(), s.Log->end(), "read:A:0:update"), 0);
    EXPECT_EQ(s.Log->at(s.Log->size() - 2), "finished:False");
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
    EXPECT_FALSE(Processes().CancelAction("UP"));
}

TEST_F(OnlineProcessManagerTest, TransferNeedsACallerAndACommunication) {
    EXPECT_FALSE(Processes().StartTransfer("UP", "FDT", false, 0, true, true, nullptr));
    s.Manager().SetCommunication(nullptr);
    EXPECT_FALSE(Processes().StartTransfer("UP", "FDT", false, 0, true, true, s.Recorder));
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
}

// A data set with nothing to transfer (none built yet) is no transfer that succeeds at once.
TEST(OnlineProcessManagerEmptyTest, TransferWithoutElementsDoesNotStart) {
    ExchangeSetup s;
    s.Connect();
    for (const bool download : {false, true}) {
        SCOPED_TRACE(download);
        EXPECT_FALSE(s.Context->OnlineProcessManager()->StartTransfer("T", "FDT", download, 0, true,
                                                                      true, s.Recorder));
        s.Loop.DoEvents();
        EXPECT_EQ(s.Context->OnlineProcessManager()->ActiveProcess(), apNone);
        EXPECT_TRUE(s.Recorder->FinishedIds.empty());
    }
}

TEST_F(OnlineProcessManagerTest, CommandWritesItsElement) {
    s.Model->Commands = {{"CMD", 38}};
    EXPECT_FALSE(Processes().StartCommand("X1", "A", s.Recorder));  // not a device command
    EXPECT_FALSE(Processes().StartCommand("X1", "missing", s.Recorder));
    ASSERT_TRUE(Processes().StartCommand("X1", "CMD", s.Recorder));
    EXPECT_FALSE(Processes().StartCommand("x1", "CMD", s.Recorder));  // that id runs
    ASSERT_TRUE(Processes().StartCommand("X2", "CMD", s.Recorder));
    EXPECT_TRUE(Processes().CancelCommand("X2"));
    EXPECT_FALSE(Processes().CancelCommand("X2"));
    EXPECT_EQ(Processes().ActiveProcess(), apNone);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Channel->Commands(), std::vector<int>{38});
    // Built before the first write goes out, then as it is sent.
    EXPECT_EQ(Transfers(), (Log{"CMD:W", "CMD:W"}));
    EXPECT_EQ(s.Recorder->FinishedIds, Log{"X1"});
    EXPECT_EQ(Processes().RunningCommands(), 0u);
}

}  // namespace
}  // namespace framework
