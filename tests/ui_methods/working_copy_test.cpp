// What the density's and the zero point's writes of their working copies leave in the data
// set when the line is bad: each record the converter took is recorded with that device value,
// one whose answer was lost gets an unknown device value, a refused or unsent one keeps its
// own; and a calibration function the converter may have started unseen leaves its result's
// device values unknown.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "method_fixture.h"
#include "ui/methods/calibration/calib_density_elements.h"

namespace ui_methods_test {
namespace {

using Answer = device::SimulatedDevice::Answer;
using device::Target;
using ui::methods::MethodTemplate;
namespace density = ui::methods::density;

constexpr const char* kZeroMode = "Zero_Calib_Mode";
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kZeroTemperature =
    "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat";
constexpr int kZeroWorkingRow = 3;
constexpr int kDensityPoint1Row = 10;
constexpr int kDensityPoint2Row = 14;

// The data set's "_r" value of density point i (0 to 7).
std::string ReadBack(size_t i) {
    const std::string record = density::kPoints[i].ReadBack;
    return record + record.substr(0, record.size() - 1);
}

// What a data-set element holds after the run: the written value as value and device value,
// its value with an unknown device value, or both as before.
enum class After { Written, Unknown, Kept };
struct Expected {
    std::string Path;
    After What;
    double Written = 0;
};

class WorkingCopyTest : public MethodTest {
  protected:
    void SetUp() override {
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
        ASSERT_TRUE(Upload("up"));
    }
    const datamodel::clsDataElement& Data(const std::string& path) {
        return *datamodel::AsDataElement(Params().Item(path));
    }
    // `before`: the element's value and device value before the run.
    void Check(const Expected& e, std::pair<double, double> before) {
        SCOPED_TRACE(e.Path);
        const auto& element = Data(e.Path);
        const double value = e.What == After::Written ? e.Written : before.first;
        EXPECT_NEAR(platform::CDbl(element.TransientValue), value, 1e-3);
        if (e.What == After::Unknown) {
            EXPECT_TRUE(element.DeviceValue.IsEmpty()) << platform::CStr(element.DeviceValue);
            return;
        }
        ASSERT_FALSE(element.DeviceValue.IsEmpty());
        EXPECT_NEAR(platform::CDbl(element.DeviceValue),
                    e.What == After::Written ? e.Written : before.second, 1e-3);
    }
};

// The density's nine records and the zero point's one, written while one record's answer is
// lost or refused, then Cancel.
TEST_F(WorkingCopyTest, EachWrittenRecordReachesTheDataSetByItsOwnOutcome) {
    struct Case {
        const char* Name;
        bool Density;
        std::function<void()> Spoil;  // before Next writes
        std::vector<Expected> After;
    };
    const auto lost = [](Answer& a) { a = {0x88, {}}; };
    const Case cases[] = {
        // Taken before it; unknown; never sent after it.
        {"density, the 4th record's answer lost",
         true,
         [&] { device->RewriteAnswers(Target::Object(53210, 33), lost, 4); },
         {{ReadBack(1), After::Written, 1002},
          {ReadBack(3), After::Unknown},
          {ReadBack(5), After::Kept}}},
        {"density, the 6th record refused",
         true,
         [&] { device->SetResponseCode(Target::Object(53216, 33), 16); },
         {{ReadBack(1), After::Written, 1002}, {ReadBack(5), After::Kept}}},
        {"zero point, the answer lost",
         false,
         [&] { device->RewriteAnswers(Target::Object(53200, 33), lost, 4); },
         {{kZeroOffset, After::Unknown}, {kZeroTemperature, After::Unknown}}},
        {"zero point, refused",
         false,
         [&] { device->SetResponseCode(Target::Object(53200, 33), 16); },
         {{kZeroOffset, After::Kept}, {kZeroTemperature, After::Kept}}},
        {"zero point, taken", false, [] {}, {{kZeroOffset, After::Written, 1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Upload(std::string("before ") + c.Name));
        std::map<std::string, std::pair<double, double>> before;
        for (const Expected& e : c.After) {
            before[e.Path] = {platform::CDbl(Data(e.Path).TransientValue),
                              platform::CDbl(Data(e.Path).DeviceValue)};
        }
        const auto method = OpenMethod(c.Density ? "Calib_Density" : "Calib_Zero", "nav.copy$");
        ASSERT_NE(method, nullptr);
        if (c.Density) {
            SetValue(density::kMode, platform::Variant(int16_t(3)));
            ASSERT_TRUE(NextUntilStep(*method, 1));
            Enter(*method, kDensityPoint1Row, "1002");
            Enter(*method, kDensityPoint2Row, "1.5");
        } else {
            SetValue(kZeroMode, platform::Variant(int16_t(2)));
            ASSERT_TRUE(NextUntilStep(*method, 2));
            Enter(*method, kZeroWorkingRow, "1.5");
        }
        c.Spoil();
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return !method->ExchangeUnderWay(); }));
        if (method->ProgBar()->CmdCancelEnabled()) Press(*method, "cmdCancel");
        loop.AdvanceTime(10000);
        for (const Expected& e : c.After) Check(e, before[e.Path]);
        for (const uint16_t object : {53200, 53210, 53216}) {
            device->ClearResponseCode(Target::Object(object, 33));
            device->RewriteAnswers(Target::Object(object, 33), nullptr, 0);
        }
        if (method->IDDMethod_MethodState() != 0) Press(*method, "cmdNext");
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
}

// A calibration function the converter may run without the DTM having seen it accept: its
// result's device values are unknown until the next read.
TEST_F(WorkingCopyTest, AnAcceptanceTheDtmCouldNotSeeLeavesTheResultUnknown) {
    struct Case {
        const char* Name;
        bool Density;
        std::function<void(MethodTemplate&)> Run;
        std::vector<const char*> Unknown;
    };
    const auto densityPoints = [] {
        std::vector<std::string> points;
        for (size_t i = 0; i < 8; ++i) points.push_back(ReadBack(i));
        return points;
    }();
    const Case cases[] = {
        {"density, Cancel while the start is on the line",
         true,
         [&](MethodTemplate& method) {
             SetValue(density::kMode, platform::Variant(int16_t(1)));
             ASSERT_TRUE(NextUntilStep(method, 3));
             const int starts = ObjectRequests(1741, 13, false);
             Press(method, "cmdNext");
             ASSERT_TRUE(RunUntil([&] { return ObjectRequests(1741, 13, false) > starts; }));
             Press(method, "cmdCancel");
         },
         {}},
        {"zero point, the start answered for another object, then every poll lost",
         false,
         [&](MethodTemplate& method) {
             device->RewriteAnswers(Target::Object(1691, 13), [](Answer& a) { a.Data[1] ^= 1; });
             device->RewriteAnswers(
                 Target::Command(131),
                 [](Answer& a) {
                     a = {0x88, {}};
                 },
                 5);
             SetValue(kZeroMode, platform::Variant(int16_t(0)));
             Press(method, "cmdNext");
             ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
             EXPECT_EQ(Messages().back(), Text("device_busy"));
         },
         {kZeroOffset, kZeroTemperature}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        device->SetFunctionDurationMs(3000);
        ASSERT_TRUE(Upload(std::string("before ") + c.Name));
        const auto method = OpenMethod(c.Density ? "Calib_Density" : "Calib_Zero", "nav.unseen$");
        ASSERT_NE(method, nullptr);
        c.Run(*method);
        std::vector<std::string> unknown(c.Unknown.begin(), c.Unknown.end());
        if (c.Density) unknown = densityPoints;
        loop.AdvanceTime(20000);
        for (const std::string& path : unknown) {
            EXPECT_TRUE(Data(path).DeviceValue.IsEmpty()) << path;
        }
        device->RewriteAnswers(Target::Object(1691, 13), nullptr, 0);
        device->RewriteAnswers(Target::Command(131), nullptr, 0);
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
}

}  // namespace
}  // namespace ui_methods_test
