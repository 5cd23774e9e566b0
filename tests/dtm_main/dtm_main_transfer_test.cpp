// Upload and download through the DTM object: the order-code read that guards every download,
// its refusals, and the answer the frame gets for every accepted download request.

#include <gtest/gtest.h>

#include "datamodel/data_element.h"
#include "datamodel/opt_par_list.h"
#include "dtm_main_fixture.h"
#include "framework/fdt_hart_documents.h"
#include "framework/online_process_manager.h"
#include "platform/property_bag.h"
#include "platform/vb_date.h"
#include "rules/device_rules.h"

namespace dtm_main_test {
namespace {

using platform::Variant;

constexpr const char* kScale = "p14403_32_skalierung_zeit/p14403_32_skalierung_zeit";
constexpr const char* kTimeConstant =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
constexpr const char* kHartDate = "p14008_32_hart_date/p14008_32_hart_date";
constexpr uint16_t kOrderCodeObject = 32521;
constexpr uint8_t kOrderCodeSub = 29;

class DownloadTest : public DtmMainTest {
  protected:
    // A connected instance whose data set came from the device (order code QH52011234) and
    // was then changed.
    void SetUp() override {
        StartDevice();
        device->SetOrderCode("QH52011234");
        NewInstance();
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Upload("UP"));
        SetValue(kScale, Variant(30));  // minutes, inside the 60-6000 s range
        ASSERT_EQ(DataStatus(), 2);
        device->ClearRequests();
    }

    bool DeviceWasWritten() const {
        for (const auto& request : device->Requests()) {
            // Command 128 with the write bit in the control byte.
            if (request.Command == 128 && request.Data.size() > 3 && (request.Data[3] & 1)) {
                return true;
            }
        }
        return false;
    }

    void RunUntilDownloads(size_t count) {
        RunUntil([&] {
            return frame->Downloads.size() >= count && !dtm->DownloadWaitsForOrderCode() &&
                   Ctx().OnlineProcessManager()->ActiveProcess() == 0;
        });
    }
};

TEST_F(DownloadTest, FittingOrderCodeDownloadsTheDataSet) {
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D1", "FDT"));
    EXPECT_TRUE(frame->Downloads.empty());  // only the read has started
    RunUntilDownloads(1);
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_EQ(frame->Downloads[0].InvokeId, "D1");
    EXPECT_TRUE(frame->Downloads[0].Success);
    EXPECT_EQ(rules->FitChecks, 1);
    EXPECT_TRUE(DeviceWasWritten());
    EXPECT_EQ(DataStatus(), 1);
}

TEST_F(DownloadTest, WithoutRulesLibraryEveryOrderCodeFits) {
    dtm->DataModel()->SetDeviceRules(nullptr);
    device->SetOrderCode("QH52011999");
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D1", "FDT"));
    RunUntilDownloads(1);
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_TRUE(frame->Downloads[0].Success);
    EXPECT_TRUE(DeviceWasWritten());
}

TEST_F(DownloadTest, RefusedDownloadsWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(device::SimulatedDevice&)> arrange;
        int fitChecks;  // whether the rules were asked
    };
    const std::vector<Case> cases = {
        {"misfitting order code", [](device::SimulatedDevice& d) { d.SetOrderCode("QH52011999"); },
         1},
        {"order code read refused",
         [](device::SimulatedDevice& d) {
             d.SetResponseCode(device::Target::Object(kOrderCodeObject, kOrderCodeSub), 2);
         },
         0},
        {"order code read unanswered",
         [](device::SimulatedDevice& d) {
             d.SetSilent(device::Target::Object(kOrderCodeObject, kOrderCodeSub), true);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*device);
        rules->FitChecks = 0;
        const size_t before = frame->Downloads.size();
        ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest(c.name, "FDT"));
        RunUntilDownloads(before + 1);
        ASSERT_EQ(frame->Downloads.size(), before + 1);
        EXPECT_EQ(frame->Downloads.back().InvokeId, c.name);
        EXPECT_FALSE(frame->Downloads.back().Success);
        EXPECT_EQ(rules->FitChecks, c.fitChecks);
        EXPECT_FALSE(DeviceWasWritten());
        EXPECT_EQ(DataStatus(), 2);
        device->ClearResponseCode(device::Target::Object(kOrderCodeObject, kOrderCodeSub));
        device->SetSilent(device::Target::Object(kOrderCodeObject, kOrderCodeSub), false);
        device->SetOrderCode("QH52011234");
        device->ClearRequests();
    }
}

// A value that its coding cannot carry keeps the whole download from starting: nothing is
// written, the element shows the coding error and the report names it.
TEST_F(DownloadTest, AValueThatCannotBeCodedStopsTheDownloadBeforeTheFirstWrite) {
    const struct {
        const char* name;
        const char* path;
        Variant value;
    } cases[] = {
        {"a Double beyond a Single", kTimeConstant, Variant(1e308)},
        {"a year beyond the HART years", kHartDate,
         Variant::FromDate(platform::DateSerialTime(2201, 1, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant before = Value(c.path);
        SetValue(c.path, c.value);  // past the input validation, as a rule or method could
        const size_t downloads = frame->Downloads.size();
        const size_t messages = Ctx().ErrorMessages().size();
        ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest(c.name, "FDT"));
        RunUntilDownloads(downloads + 1);
        ASSERT_EQ(frame->Downloads.size(), downloads + 1);
        EXPECT_FALSE(frame->Downloads.back().Success);
        EXPECT_FALSE(DeviceWasWritten());
        // The value's own mark says why: it is derived from the value the coding refuses.
        EXPECT_NE(
            Params().Item(c.path)->IPrivateDataElement_StatusFlags() & datamodel::sfInputErrorMask,
            0);
        // The report names the record that travels for the element.
        const std::string record = std::string(c.path).substr(0, std::string(c.path).find('/') + 1);
        ASSERT_EQ(Ctx().ErrorMessages().size(), messages + 1);
        EXPECT_NE(Ctx().ErrorMessages().back().find("\r\n" + record), std::string::npos)
            << Ctx().ErrorMessages().back();
        EXPECT_EQ(DataStatus(), 2);

        // The value given back ends the mark: nothing else holds it.
        SetValue(c.path, before);
        EXPECT_EQ(
            Params().Item(c.path)->IPrivateDataElement_StatusFlags() & datamodel::sfInputErrorMask,
            0);
        device->ClearRequests();
    }
    // With sendable values the download goes through.
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D", "FDT"));
    RunUntilDownloads(frame->Downloads.size() + 1);
    EXPECT_TRUE(frame->Downloads.back().Success);
    EXPECT_TRUE(DeviceWasWritten());
}

TEST_F(DownloadTest, AMisfitTheUserAcceptsIsDownloaded) {
    // The real fit check: a misfit asks, Yes downloads, No refuses.
    dtm->DataModel()->SetDeviceRules(std::make_shared<rules::DeviceRules>());
    device->SetOrderCode("QH52011999");
    for (const int answer : {platform::vbNo, platform::vbYes}) {
        SCOPED_TRACE(answer);
        host->QueueMsgBoxAnswer(answer);
        const size_t boxes = host->MsgBoxes().size();
        const size_t before = frame->Downloads.size();
        ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D", "FDT"));
        RunUntilDownloads(before + 1);
        ASSERT_EQ(host->MsgBoxes().size(), boxes + 1);
        EXPECT_EQ(host->MsgBoxes().back().buttons & platform::vbYesNo, platform::vbYesNo);
        ASSERT_EQ(frame->Downloads.size(), before + 1);
        EXPECT_EQ(frame->Downloads.back().Success, answer == platform::vbYes);
        EXPECT_EQ(DeviceWasWritten(), answer == platform::vbYes);
        // Downloaded or not, a misfit leaves the data status as it was: the set does not
        // equal a converter of another order code.
        EXPECT_EQ(DataStatus(), 2);
        device->ClearRequests();
    }
}

TEST_F(DownloadTest, ASecondRequestAnswersTheFirstAsFailed) {
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("FIRST", "FDT"));
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("SECOND", "FDT"));
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_EQ(frame->Downloads[0].InvokeId, "FIRST");
    EXPECT_FALSE(frame->Downloads[0].Success);

    RunUntilDownloads(2);
    ASSERT_EQ(frame->Downloads.size(), 2u);
    EXPECT_EQ(frame->Downloads[1].InvokeId, "SECOND");
    EXPECT_TRUE(frame->Downloads[1].Success);
    EXPECT_EQ(rules->FitChecks, 1);
}

TEST_F(DownloadTest, ConnectionLostDuringTheReadRefusesWithoutAsking) {
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D1", "FDT"));
    channel->LoseConnection();
    RunUntilDownloads(1);
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_FALSE(frame->Downloads[0].Success);
    EXPECT_EQ(rules->FitChecks, 0);
    EXPECT_EQ(CommStatus(), 7);
}

TEST_F(DownloadTest, ReleasingTheCommunicationAnswersAWaitingDownload) {
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("D1", "FDT"));
    ASSERT_TRUE(dtm->IDtm_PrepareToReleaseCommunication());
    RunUntil([&] { return frame->PreparedToReleaseCommunication == 1; });
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_EQ(frame->Downloads[0].InvokeId, "D1");
    EXPECT_FALSE(frame->Downloads[0].Success);
    EXPECT_FALSE(DeviceWasWritten());
}

TEST_F(DtmMainTest, UploadThatCannotStartShowsTheMessage) {
    NewInstance();  // no channel
    const size_t boxes = host->MsgBoxes().size();
    EXPECT_FALSE(dtm->IDtmOnlineParameter_UploadRequest("UP", "FDT"));
    ASSERT_EQ(host->MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host->MsgBoxes().back().buttons, 0);
    EXPECT_FALSE(dtm->IDtmOnlineParameter_DownloadRequest("D1", "FDT"));
    EXPECT_FALSE(dtm->DownloadWaitsForOrderCode());
    loop.DoEvents();
    EXPECT_TRUE(frame->Downloads.empty());  // a refused request gets no end
}

// Before IDtm_InitNew the instance has no data set and no channel: the upload does not start
// (the frame is told by the answer and the message) and no end is reported.
TEST_F(DtmMainTest, UploadBeforeInitNewFails) {
    dtm = dtm::CreateDTMMain();
    ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
    const size_t boxes = host->MsgBoxes().size();
    EXPECT_FALSE(dtm->IDtmOnlineParameter_UploadRequest("UP", "FDT"));
    EXPECT_EQ(host->MsgBoxes().size(), boxes + 1);
    loop.DoEvents();
    EXPECT_TRUE(frame->Uploads.empty());
}

TEST_F(DtmMainTest, TheOptionalParameterListIsRebuiltBeforeTheFrameLearnsOfTheUpload) {
    StartDevice();
    NewInstance();
    ASSERT_TRUE(Connect());
    const std::vector<uint8_t> stale(8, 0xA5);
    Params().Item("OptParList")->IPrivateDataElement_SetTransientValue(Variant::FromBytes(stale));
    Variant seen;
    frame->OnUploadFinished = [&] { seen = Value("OptParList"); };

    ASSERT_TRUE(Upload("UP"));

    ASSERT_TRUE(seen.IsByteArray());
    EXPECT_NE(seen.BytesRef().Items, stale);
    const auto list = datamodel::AsDataElement(Params().Item("OptParList"));
    datamodel::BuildOptParList(*list, Params());
    EXPECT_TRUE(platform::StrictEquals(seen, list->TransientValue));
}

TEST_F(DtmMainTest, FailedUploadTellsTheFrameButNeverSetsDataStatusOne) {
    StartDevice();
    NewInstance();
    ASSERT_TRUE(Connect());
    device->SetSilent(true);
    ASSERT_TRUE(dtm->IDtmOnlineParameter_UploadRequest("UP", "FDT"));
    RunUntil([&] { return !frame->Uploads.empty(); });
    ASSERT_EQ(frame->Uploads.size(), 1u);
    EXPECT_FALSE(frame->Uploads[0].Success);
    EXPECT_NE(DataStatus(), 1);
}

}  // namespace
}  // namespace dtm_main_test
