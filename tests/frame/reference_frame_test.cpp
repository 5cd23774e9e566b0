#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/property_bag.h"
#include "platform/scripted_host.h"
#include "platform/variant.h"

namespace {

using frame::ReferenceFrame;
using frame::SimulatedConverter;

constexpr const char* kTag = "FT-101";
// Value at 100 % of terminal A (mass flow): object 42410/33, position 9, downloadable.
constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr uint16_t kRangeObject = 42410;
constexpr uint8_t kRangeSub = 33;
constexpr int kRangePosition = 9;
constexpr const char* kOrderCodePath = "TC_C_Number_Detected/C_NUMBER_DETECTED";

// The Yes/No questions among the message boxes the DTM showed.
std::vector<platform::ScriptedHost::MsgBoxCall> Questions(const platform::ScriptedHost& host) {
    std::vector<platform::ScriptedHost::MsgBoxCall> questions;
    for (const auto& box : host.MsgBoxes()) {
        if ((box.buttons & 7) == platform::vbYesNo) questions.push_back(box);
    }
    return questions;
}

double Number(const std::string& text) {
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return -1e300;
    }
}

// A project folder of its own, the loop on a manual clock (the line's wire time costs no real
// time) and a scripted host for the DTM's message boxes.
class ReferenceFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("reference_frame_" + platform::NewGuidString(false));
        platform::SetHost(host_);
    }
    void TearDown() override {
        platform::SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A project with one new instance whose data set was uploaded from the converter.
    void NewUploadedInstance(ReferenceFrame& frame, SimulatedConverter& converter) {
        ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
        ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
        ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    }

    // Without the rules library every data set counts as fitting: nothing is asked.
    static bool HasOrderCodeRules(const ReferenceFrame& frame) {
        const auto dtm = frame.Dtm(kTag);
        return dtm && !dynamic_cast<const datamodel::NoDeviceRules*>(
                          &datamodel::DeviceRulesOf(*dtm->DTMContext()));
    }

    double DeviceRange(const SimulatedConverter& converter) const {
        return platform::CDbl(converter.Device.Value(kRangeObject, kRangeSub, kRangePosition));
    }

    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    std::shared_ptr<platform::ScriptedHost> host_ = std::make_shared<platform::ScriptedHost>();
    std::filesystem::path folder_;
};

TEST_F(ReferenceFrameTest, WholeLifeWithTheSimulatedConverter) {
    SimulatedConverter converter;
    ASSERT_TRUE(converter.Device.SetValue({kRangeObject, kRangeSub}, kRangePosition,
                                          platform::Variant(180.0f)));
    ReferenceFrame frame;

    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    const auto container = frame.Container(kTag);
    EXPECT_EQ(container->Count("OnConfigApplied"), 1u);
    EXPECT_TRUE(std::filesystem::exists(frame.InstanceFile(kTag)));
    EXPECT_FALSE(frame.Functions(kTag).empty());
    EXPECT_NE(Number(frame.Parameter(kTag, kRangePath)->Value), 180.0);

    ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
    ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    EXPECT_TRUE(frame.IsConnected(kTag));
    EXPECT_DOUBLE_EQ(Number(frame.Parameter(kTag, kRangePath)->Value), 180.0);
    EXPECT_EQ(frame.Parameter(kTag, kOrderCodePath)->Value, converter.Device.OrderCode());

    // Edit and download: the converter holds the new value afterwards.
    ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "250")) << frame.LastError();
    EXPECT_DOUBLE_EQ(Number(frame.Parameter(kTag, kRangePath)->Value), 250.0);
    ASSERT_TRUE(frame.Download(kTag)) << frame.LastError();
    EXPECT_DOUBLE_EQ(DeviceRange(converter), 250.0);
    EXPECT_TRUE(Questions(*host_).empty()) << Questions(*host_).front().prompt;

    ASSERT_TRUE(frame.SaveInstance(kTag)) << frame.LastError();
    const std::vector<frame::ParameterRow> saved = frame.Parameters(kTag);
    ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
    EXPECT_EQ(container->Count("OnPreparedToReleaseCommunication"), 1u);
    EXPECT_EQ(container->Count("OnPreparedToRelease"), 1u);
    EXPECT_FALSE(frame.IsOpen(kTag));

    // A second frame opens the project: every value stored in the bag comes back (session
    // state such as the communication status is not stored).
    const auto bag = platform::PropertyBag::LoadFromFile(frame.InstanceFile(kTag));
    ASSERT_TRUE(bag.has_value());
    ReferenceFrame reopened;
    ASSERT_TRUE(reopened.OpenProject(folder_)) << reopened.LastError();
    EXPECT_EQ(reopened.InstanceTags(), std::vector<std::string>{kTag});
    ASSERT_TRUE(reopened.OpenInstance(kTag)) << reopened.LastError();
    const std::vector<frame::ParameterRow> loaded = reopened.Parameters(kTag);
    ASSERT_EQ(loaded.size(), saved.size());
    size_t stored = 0;
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i].Path);
        EXPECT_EQ(loaded[i].Path, saved[i].Path);
        // The communication status is stored but belongs to the session: a load resets it.
        if (!bag->Contains(saved[i].Path) || saved[i].Path == "CommStatus") continue;
        ++stored;
        EXPECT_EQ(loaded[i].Value, saved[i].Value);
        EXPECT_EQ(loaded[i].Unit, saved[i].Unit);
    }
    EXPECT_GT(stored, 500u);
    EXPECT_DOUBLE_EQ(Number(reopened.Parameter(kTag, kRangePath)->Value), 250.0);
}

// The DTM asks the frame to save after taking a parameter document; the frame saves at once,
// so the value is in the project without an explicit save.
TEST_F(ReferenceFrameTest, SaveRequestOfTheDtmStoresTheInstance) {
    {
        ReferenceFrame frame;
        ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
        ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "321")) << frame.LastError();
        const auto requests = frame.Container(kTag)->Calls("SaveRequest");
        ASSERT_FALSE(requests.empty());
        EXPECT_TRUE(requests.back().Success);
        EXPECT_EQ(requests.back().SystemTag, kTag);
    }
    const auto bag = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(bag.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kRangePath)), 321.0);
}

// The order codes of data set and device differ in the I/O part: the DTM asks, and only Yes
// lets the download run.
TEST_F(ReferenceFrameTest, OrderCodeMisfitAsksBeforeTheDownload) {
    struct Case {
        const char* name;
        int answer;
        bool downloaded;
    };
    const Case cases[] = {{"yes", platform::vbYes, true}, {"no", platform::vbNo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        host_ = std::make_shared<platform::ScriptedHost>();
        platform::SetHost(host_);
        SimulatedConverter converter;
        ReferenceFrame frame;
        NewUploadedInstance(frame, converter);
        if (!HasOrderCodeRules(frame)) GTEST_SKIP() << "the DTM has no order-code rules yet";
        const double before = DeviceRange(converter);

        ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "275")) << frame.LastError();
        std::string code = converter.Device.OrderCode();
        ASSERT_EQ(code.size(), 10u);
        code[7] = code[7] == '4' ? '1' : '4';  // position 8: another I/O group
        converter.Device.SetOrderCode(code);
        host_->QueueMsgBoxAnswer(c.answer);

        EXPECT_EQ(frame.Download(kTag), c.downloaded) << frame.LastError();
        const auto questions = Questions(*host_);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].prompt.find(code), std::string::npos) << questions[0].prompt;
        EXPECT_DOUBLE_EQ(DeviceRange(converter), c.downloaded ? 275.0 : before);
        const auto ends = frame.Container(kTag)->Calls("OnDownloadFinished");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].Success, c.downloaded);
    }
}

// A converter of another device type: the DTM asks whether to cancel the connection; No keeps
// it and the upload runs, any other answer ends it and the upload fails.
TEST_F(ReferenceFrameTest, DeviceOfAnotherTypeAsksWhetherToCancel) {
    struct Case {
        const char* name;
        int answer;
        bool uploaded;
    };
    const Case cases[] = {{"no keeps the connection", platform::vbNo, true},
                          {"yes cancels it", platform::vbYes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        host_ = std::make_shared<platform::ScriptedHost>();
        platform::SetHost(host_);
        device::DeviceOptions options;
        options.DeviceType = 66;
        SimulatedConverter converter(options);
        ReferenceFrame frame;
        ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
        ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
        host_->QueueMsgBoxAnswer(c.answer);

        EXPECT_EQ(frame.Upload(kTag), c.uploaded) << frame.LastError();
        const auto questions = Questions(*host_);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].prompt.find("device type 66"), std::string::npos)
            << questions[0].prompt;
        const auto ends = frame.Container(kTag)->Calls("OnUploadFinished");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].Success, c.uploaded);
    }
}

TEST_F(ReferenceFrameTest, ProjectAndInstanceErrors) {
    ReferenceFrame frame;
    EXPECT_FALSE(frame.NewInstance(kTag));  // no project
    EXPECT_FALSE(frame.OpenProject(folder_));
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    EXPECT_FALSE(frame.NewProject(folder_)) << "a project exists there";
    for (const char* tag : {"", "../evil", "a b", ".hidden", "x23456789012345678901234567890123"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(frame.NewInstance(tag));
    }
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    EXPECT_FALSE(frame.NewInstance("ft-101")) << "tags differ only in letter case";
    EXPECT_FALSE(frame.OpenInstance("FT-102"));
    EXPECT_FALSE(frame.SetParameter(kTag, "no/such_parameter", "1"));
    EXPECT_FALSE(frame.SetParameter(kTag, "s42410_32_messbereich_a_massedurchfluss/", "1"));
    EXPECT_FALSE(frame.Upload(kTag)) << "no channel";
    EXPECT_FALSE(frame.Upload("FT-102")) << "not open";

    // A damaged bag is refused, and the instance stays closed.
    ASSERT_TRUE(frame.CloseInstance(kTag));
    { std::ofstream(frame.InstanceFile(kTag)) << "<PropertyBag><Broken"; }
    EXPECT_FALSE(frame.OpenInstance(kTag));
    EXPECT_FALSE(frame.IsOpen(kTag));
}

// A project saved by the first version of the project files (a new instance after a full
// upload): the instance opens with the uploaded values, and saved again its file holds the same
// entries with the same values. Not compared: the data and communication status (session
// state) and the request headers of device records, which a project file never sets.
TEST_F(ReferenceFrameTest, ProjectOfTheFirstVersionOpensAndSavesAlike) {
    const std::filesystem::path stored = std::filesystem::path(DTM_TEST_DATA_DIR) / "project-v1";
    std::filesystem::copy(stored, folder_);
    const auto before = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(before);
    {
        ReferenceFrame frame;
        ASSERT_TRUE(frame.OpenProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.OpenInstance(kTag)) << frame.LastError();
        const auto range = frame.Parameter(kTag, kRangePath);
        ASSERT_TRUE(range);
        const double stored = platform::CDbl(before->ReadProperty(kRangePath));
        EXPECT_NEAR(Number(range->Value), stored, 1e-4 * std::abs(stored));
        ASSERT_TRUE(frame.SaveInstance(kTag)) << frame.LastError();
    }
    const auto after = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->Names(), before->Names());
    for (const std::string& name : before->Names()) {
        if (name == "DataStatus" || name == "CommStatus" || name.ends_with("/header")) continue;
        SCOPED_TRACE(name);
        const platform::Variant was = before->ReadProperty(name);
        const platform::Variant is = after->ReadProperty(name);
        EXPECT_EQ(is.VarType(), was.VarType());
        EXPECT_TRUE(platform::StrictEquals(is, was));
    }
}

}  // namespace
