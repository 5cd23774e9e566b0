/*
 * Lets a test play the frame against one DTM instance. StartDevice puts the simulated converter on
 * the pipe, NewInstance creates and configures the DTM, and Connect and Upload start an online
 * operation and then pump the event loop until its outcome shows. The DTM answers through calls on
 * FakeFrame, whose lists and counters the tests read and the waits watch. StartDevice has to come
 * before Connect, which hands over the channel made there. Teardown runs the other way: instance,
 * channel, device.
 */
#pragma once
// A DTM object driven as a frame drives it: a recording frame container, a recording monitor,
// device rules that compare the order codes, and the simulated converter behind the frame's
// HART channel, all on a manual-clock event loop with a scripted host for message boxes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "device/device_options.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "dtm/main/monitor_sink.h"
#include "frame/hart_channel.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/parameters.h"
#include "hart/byte_pipe.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"
#include "platform/variant.h"

namespace dtm_main_test {

// Type 65 matches the default simulated converter; a test that wants a foreign device sets
// DeviceOptions::DeviceType to another number.
inline constexpr const char* kDeviceTypeXml =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
    R"(<fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65" deviceRevision="1"/></FDT>)";
inline constexpr const char* kMaintenanceUser =
    R"(<FDT><FDTUserInformation userLevel="maintenance" userName="tester"/></FDT>)";
inline constexpr const char* kSystemTag = "FT-101";

// The frame side of the instance: records every notification.
class FakeFrame : public fdt::IFdtContainer,
                  public fdt::IDtmEvents,
                  public fdt::FrameActiveXRequests {
  public:
    struct End {
        std::string InvokeId;
        bool Success = false;
    };
    // Ends are appended and never cleared here, so a wait for a new one has to compare with the
    // size before the request.
    std::vector<End> Uploads, Downloads;
    int SaveRequests = 0;
    int ConfigApplied = 0;
    int PreparedToRelease = 0;
    // The frame object outlives a released instance, so the counters run on when a test creates
    // the next one, unless the test resets them.
    int PreparedToReleaseCommunication = 0;
    // Runs inside IDtmEvents_OnConfigApplied (a test may throw from it).
    std::function<void()> OnConfigApplied;
    // Runs inside IDtmEvents_OnUploadFinished, after the end is recorded.
    std::function<void()> OnUploadFinished;

    // Grants the save but stores nothing; a test that needs stored data writes a property bag
    // itself.
    bool IFdtContainer_SaveRequest(const std::string&) override {
        ++SaveRequests;
        return true;
    }
    void IDtmEvents_OnUploadFinished(const std::string& id, bool success) override {
        Uploads.push_back({id, success});
        if (OnUploadFinished) OnUploadFinished();
    }
    void IDtmEvents_OnDownloadFinished(const std::string& id, bool success) override {
        Downloads.push_back({id, success});
    }
    void IDtmEvents_OnPreparedToRelease(const std::string&) override { ++PreparedToRelease; }
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string&) override {
        ++PreparedToReleaseCommunication;
    }
    void IDtmEvents_OnConfigApplied(const std::string&) override {
        // Counted before the hook, so a notification whose hook throws is still counted.
        ++ConfigApplied;
        if (OnConfigApplied) OnConfigApplied();
    }
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string&, bool) override {}
    bool IDtmEvents_PrintRequest(const std::string&, const std::string&) override { return true; }
    bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string&) override {
        return true;
    }
};

// Receives lines only once a test passes it to SetCtlMonitorPointer; a new DTM has no monitor.
class RecordingMonitor : public dtm::IMonitorSink {
  public:
    struct Line {
        std::string Text;
        int32_t Color = 0;
        bool IsInterfaceMsg = false;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> Lines;

    void MessageLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) override {
        Lines.push_back({Textline, Color, IsInterfaceMsg});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : Lines) texts.push_back(line.Text);
        return texts;
    }
};

// Order-code check as the rules make it, without the question: both codes 10 characters
// and characters 8 to 10 equal.
class OrderCodeRules : public datamodel::IDeviceRules {
  public:
    int FitChecks = 0;
    int HardwareListSelections = 0;

    // Neither dependents nor twins are derived under these rules. Tests that need twin parameters
    // to follow each other install rules::DeviceRules instead.
    void EvaluateParamDependencies(const datamodel::DataElementRef&, framework::DTMContext&,
                                   int32_t) override {}
    void SyncTwinParameters(const datamodel::DataElementRef&, framework::DTMContext&,
                            int32_t) override {}
    void SelectHardwareValueLists(framework::DTMContext&) override { ++HardwareListSelections; }
    // Compares the code read from the converter (a device value) with the one in the data set (a
    // transient value). substr(7) keeps characters 8 to 10: "QH52011234" gives "234", so
    // "AB00000234" would fit it and "QH52011235" would not. The length tests come first because
    // substr(7) throws on a string shorter than seven characters.
    bool CheckCNumbersFit(framework::DTMContext& context) override {
        ++FitChecks;
        const std::string device =
            platform::CStr(context.Parameters()
                               ->Item("TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED")
                               ->IPrivateDataElement_DeviceValue());
        const std::string dataSet = Code(context, "TC_C_Number_Detected/C_NUMBER_DETECTED");
        return device.size() == 10 && dataSet.size() == 10 && device.substr(7) == dataSet.substr(7);
    }

  private:
    static std::string Code(framework::DTMContext& context, const char* path) {
        return platform::CStr(
            context.Parameters()->Item(path)->IPrivateDataElement_TransientValue());
    }
};

class DtmMainTest : public ::testing::Test {
  protected:
    // The member initialisers at the end of the class have run before this body, so host already
    // exists.
    DtmMainTest() { platform::SetHost(host); }
    // The instance goes while its channel, converter and loop still exist, since releasing it may
    // have to end a connection. The host is taken away last, so a message box raised on the way
    // still finds it.
    ~DtmMainTest() override {
        ReleaseInstance();
        channel.reset();
        device.reset();
        platform::SetHost(nullptr);
    }

    // As the frame lets an instance go: prepared for release first (which ends a connection;
    // an open connection's channel holds the DTM as its event sink), then dropped.
    void ReleaseInstance() {
        // Null when the test made no instance or has already released it, so calling this twice is
        // harmless.
        if (dtm) dtm->IDtm_PrepareToRelease();
        // Events still queued run here, before the fixture gives up its reference.
        loop.DoEvents();
        dtm.reset();
    }

    // This and the shorthands below dereference dtm unchecked: create an instance first.
    framework::DTMContext& Ctx() { return *dtm->DTMContext(); }
    framework::Parameters& Params() { return *dtm->DTMContext()->Parameters(); }
    framework::CommunicationManager& Comm() { return *dtm->DTMContext()->CommunicationManager(); }
    platform::Variant Value(const std::string& path) {
        return Params().Item(path)->IPrivateDataElement_TransientValue();
    }
    // Sets the value and then announces it, as an edit would; setting the transient value alone
    // skips the announcement.
    void SetValue(const std::string& path, const platform::Variant& value) {
        const auto element = Params().Item(path);
        element->IPrivateDataElement_SetTransientValue(value);
        Params().DataChanged(element, "");
    }
    // 0 after InitNew, a save or a load; 1 after an upload or download; 2 after an edit that
    // follows one.
    int32_t DataStatus() { return platform::CLng(Value("DataStatus")); }
    int32_t CommStatus() { return platform::CLng(Value("CommStatus")); }

    bool RunUntil(const std::function<bool()>& done) { return loop.RunUntil(done, 600000); }

    // The simulated converter on the line, and the frame's channel to it.
    void StartDevice(device::DeviceOptions options = {}) {
        // The new device is built before the old one is destroyed, so tests that call this again
        // reset channel and device first; otherwise two converters would briefly share the slave
        // end.
        device = std::make_unique<device::SimulatedDevice>(pipe.SlaveEnd(), options);
        channel = std::make_shared<frame::HartChannel>(pipe.MasterEnd());
    }

    // A new instance as the frame sets it up: device type, environment, language, user role.
    void NewInstance() {
        // A failed ASSERT leaves only this function; the calling test carries on.
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        dtm->DataModel()->SetDeviceRules(rules);
        ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
        // The frame has to be known before IDtm_Config, which reports to it through
        // OnConfigApplied.
        ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    }

    // Sets the channel and connects; true once the connection is validated.
    bool Connect() {
        if (!dtm->IDtm_SetCommunication(channel)) return false;
        if (!Comm().Connect()) return false;
        // A state beyond csValidConnected also ends the wait, but the comparison below then
        // returns false.
        RunUntil([&] { return Comm().ConnectionState() >= framework::csValidConnected; });
        return Comm().ConnectionState() == framework::csValidConnected;
    }

    bool Upload(const std::string& invokeId) {
        // The request only starts the upload. Exactly one new end must arrive, so a doubled
        // notification fails as well.
        const size_t before = frame->Uploads.size();
        if (!dtm->IDtmOnlineParameter_UploadRequest(invokeId, "FDT")) return false;
        RunUntil([&] { return frame->Uploads.size() > before; });
        return frame->Uploads.size() == before + 1 && frame->Uploads.back().Success;
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop{clock};
    // Declared after the loop it refers to, and therefore destroyed before it.
    platform::EventLoop::ScopedCurrent current{loop};
    std::shared_ptr<platform::ScriptedHost> host = std::make_shared<platform::ScriptedHost>();
    // Declared before the device and channel that hold its two ends, so it outlives both.
    hart::BytePipe pipe;
    std::unique_ptr<device::SimulatedDevice> device;
    std::shared_ptr<frame::HartChannel> channel;
    std::shared_ptr<FakeFrame> frame = std::make_shared<FakeFrame>();
    std::shared_ptr<OrderCodeRules> rules = std::make_shared<OrderCodeRules>();
    std::shared_ptr<RecordingMonitor> monitor = std::make_shared<RecordingMonitor>();
    std::shared_ptr<dtm::DTMMain> dtm;
};

}  // namespace dtm_main_test
