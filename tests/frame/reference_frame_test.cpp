#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "datamodel/value_types.h"
#include "frame/reference_frame_fixture.h"

namespace frame_test {
namespace {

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

// A changed data set that was not saved: the DTM asks the frame to save it when the instance is
// released, and the frame stores it; a save that fails then is reported, the old file stays and
// so does the instance, until a later close saves it.
TEST_F(ReferenceFrameTest, SaveTheDtmAsksForOnReleaseIsStoredOrReported) {
    {
        ReferenceFrame frame;
        ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
        ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
        ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "321")) << frame.LastError();
        const auto container = frame.Container(kTag);
        ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
        const auto requests = container->Calls("SaveRequest");
        ASSERT_FALSE(requests.empty());
        EXPECT_TRUE(requests.back().Success);
        EXPECT_EQ(requests.back().SystemTag, kTag);
    }
    const auto bag = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(bag.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kRangePath)), 321.0);

    const std::string before = ReadFile(folder_ / "FT-101.bag.xml");
    ReferenceFrame frame;
    ASSERT_TRUE(frame.OpenProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.OpenInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "432")) << frame.LastError();
    frame.InjectWriteFailure(platform::WriteStep::Flush);
    EXPECT_FALSE(frame.CloseInstance(kTag));
    EXPECT_NE(frame.LastError().find("stays open: its data set was not saved"), std::string::npos)
        << frame.LastError();
    EXPECT_TRUE(frame.IsOpen(kTag));
    EXPECT_EQ(ReadFile(folder_ / "FT-101.bag.xml"), before);
    // Once files can be written again, the next close stores the value and lets it go.
    frame.InjectWriteFailure(std::nullopt);
    ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
    EXPECT_FALSE(frame.IsOpen(kTag));
    const auto stored = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(stored.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(stored->ReadProperty(kRangePath)), 432.0);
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

// Entries of the first version's project that the device rules derive anew when the loaded data
// set is brought into agreement with itself: the copy command follows the backup function shown,
// the test and simulation currents are held in the unit "Current_Unit" selects (mA, the file has
// A), the limit's density unit is the coupled copy of the density unit, and the rules choose the
// lists of the terminals' modules, the order-code questions and the status-output functions.
const std::set<std::string>& DerivedOnLoad() {
    static const std::set<std::string> names = [] {
        std::set<std::string> derived = {
            "p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock",
            "s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte",
            "cbCNumberDetectPos9.m_CurValueListIndex",
            "cbCNumberDetectPos10.m_CurValueListIndex",
            "device_detect_cb_Question7.m_CurValueListIndex",
        };
        for (const std::string list :
             {"p42096_32_hardware_a", "p42097_32_hardware_b", "p42098_32_hardware_c",
              "p42099_32_hardware_d", "p42497_32_funktion_statusausgang_c",
              "p42498_32_funktion_statusausgang_d", "p42499_32_funktion_statusausgang_a",
              "p42500_32_funktion_statusausgang_b"}) {
            derived.insert(list + "/" + list + ".m_CurValueListIndex");
        }
        for (const std::string current :
             {"simulation_current_a", "simulation_current_b", "simulation_current_c"}) {
            derived.insert(current);
            derived.insert(current + ".Unit");
        }
        // The test currents hold 0, the same in either unit.
        for (const std::string current :
             {"p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware",
              "p5396_16_stromausgang_b_test_harware/p5396_16_stromausgang_b_test_harware",
              "p9236_16_stromausgang_c_test_harware/p9236_16_stromausgang_c_test_harware"}) {
            derived.insert(current + ".Unit");
        }
        return derived;
    }();
    return names;
}

// Equal values; a number also equal to the same number of another type (a rule that writes a
// Byte's value as an Integer changes nothing).
bool SameStoredValue(const platform::Variant& a, const platform::Variant& b) {
    if (platform::StrictEquals(a, b)) return true;
    return a.IsNumericType() && b.IsNumericType() && platform::CDbl(a) == platform::CDbl(b);
}

// A project saved by the first version of the project files (a new instance after a full
// upload): the instance opens with the uploaded values, and saved again its file holds the same
// entries with the same values, but for those the rules derive, and gains the instance's device
// type (taken from the DTM information, as the first version stored none). Not compared: the
// data and communication status (session state) and the request headers of device records,
// which a project file never sets.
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
    std::vector<std::string> afterNames = after->Names();
    const auto deviceType = std::stable_partition(
        afterNames.begin(), afterNames.end(),
        [](const std::string& name) { return name.starts_with("DTMContext.DeviceType."); });
    EXPECT_NE(after->ReadProperty("DTMContext.DeviceType.DeviceTypeId").VarType(), 0);
    afterNames.erase(afterNames.begin(), deviceType);
    ASSERT_EQ(afterNames, before->Names());
    std::set<std::string> differing;
    for (const std::string& name : before->Names()) {
        if (name == "DataStatus" || name == "CommStatus" || name.ends_with("/header")) continue;
        if (name.ends_with(".Flags")) {
            // The file keeps only a page's kept use; the use the rules derive is written as
            // used, as a load takes it.
            const auto kept = [&](const platform::PropertyBag& bag) {
                const int32_t flags = platform::CLng(bag.ReadProperty(name));
                return (flags & datamodel::sfKept) != 0 ? flags : flags | datamodel::sfValidity;
            };
            if (kept(*after) != kept(*before)) differing.insert(name);
            continue;
        }
        if (!SameStoredValue(after->ReadProperty(name), before->ReadProperty(name))) {
            differing.insert(name);
        }
    }
    EXPECT_EQ(differing, DerivedOnLoad());
    // A current the rules converted is the same current.
    const std::string current = "simulation_current_a";
    EXPECT_NEAR(platform::CDbl(after->ReadProperty(current)),
                1000.0 * platform::CDbl(before->ReadProperty(current)), 1e-3);
    EXPECT_EQ(platform::CLng(after->ReadProperty(current + ".Unit")), 39);  // mA
}

}  // namespace
}  // namespace frame_test
