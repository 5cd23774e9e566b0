// The trend recorder against the simulated converter: runs, samples and curves, scaling,
// failures, the help picture and the chart's picture.

#include <string>
#include <vector>

#include "device/standard_objects.h"
#include "observe_fixture.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"
#include "platform/vb_format.h"
#include "ui/frame/control_pictures.h"
#include "ui/observe/page_measured_values.h"

namespace ui_observe_test {
namespace {

using platform::Variant;
using ui::observe::ctlTrend;
using ui::observe::measured_values;

class TrendTest : public ObserveTest {
  protected:
    std::shared_ptr<measured_values> OpenTrend(const std::string& id = "frame-1") {
        return Open<measured_values>("measured_values", id);
    }
    // The selection codes as a user leaves them in the lists.
    void Select(int curve0, int curve1) {
        Params().Item("GRAF_SELECTION_1")->IPrivateDataElement_SetTransientValue(Variant(curve0));
        Params().Item("GRAF_SELECTION_2")->IPrivateDataElement_SetTransientValue(Variant(curve1));
    }
    bool Samples(const measured_values& page, size_t n) {
        const auto trend = page.Trend();
        return RunUntil(
            [&] { return trend->Points(0).size() >= n || trend->Points(1).size() >= n; });
    }
};

TEST_F(TrendTest, StartSamplesAtTheExchangeRateAndStopEndsTheReading) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Caption(*page, "cmdStartStop"), "Start");
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_TRUE(page->Running());
    EXPECT_EQ(Caption(*page, "cmdStartStop"), "Stop");
    EXPECT_FALSE(page->Item("chkAddValuesToFile")->Enabled());
    EXPECT_EQ(page->ReadRecords(),
              (std::vector<std::string>{"TC_flow_velocity/", "TC_volume_flow/"}));

    ASSERT_TRUE(Samples(*page, 6));
    const auto trend = page->Trend();
    const auto& points = trend->Points(0);
    // One read of each record per sample: the next exchange starts from each completion.
    EXPECT_LE(RequestsFor(1547) - points.size(), 1u);
    EXPECT_LE(RequestsFor(1549) - trend->Points(1).size(), 1u);
    // The curves carry the value elements' values; the labels their text and unit.
    const Variant velocity = Value("TC_flow_velocity/observe_flow_velocity");
    EXPECT_DOUBLE_EQ(points.back().Value, platform::CDbl(velocity));
    EXPECT_DOUBLE_EQ(trend->Points(1).back().Value,
                     platform::CDbl(Value("TC_volume_flow/observe_volume_flow")));
    EXPECT_EQ(Caption(*page, "Value", 0), platform::Format(velocity, "#0.0000"));
    EXPECT_EQ(Caption(*page, "Unit", 0), "m/s");
    EXPECT_EQ(Caption(*page, "lblUnit1"), "[m/s]");
    EXPECT_EQ(Caption(*page, "Unit", 1), "m3/h");
    // The values move and time goes on from sample to sample.
    EXPECT_NE(points.front().Value, points.back().Value);
    for (size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i].Time, points[i - 1].Time);
    EXPECT_GT(points.back().Time, points.front().Time);
    // Only the first sample of the run centres the axis (autoscale is off).
    EXPECT_DOUBLE_EQ(trend->CurveMax(0), points.front().Value + 10);
    EXPECT_DOUBLE_EQ(trend->CurveMin(0), points.front().Value - 10);

    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_FALSE(page->Running());
    EXPECT_EQ(Caption(*page, "cmdStartStop"), "Start");
    EXPECT_EQ(Caption(*page, "Value", 0), "");
    EXPECT_EQ(Caption(*page, "Unit", 1), "");
    EXPECT_TRUE(page->Item("chkAddValuesToFile")->Enabled());
    const size_t samples = points.size();
    Pass(1000);  // a request already on the line still arrives
    const size_t requests = device->Requests().size();
    Pass(20000);
    EXPECT_EQ(device->Requests().size(), requests);
    EXPECT_EQ(points.size(), samples);

    // A new run continues the curve on a new line; only clearing removes points.
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    ASSERT_TRUE(Samples(*page, samples + 1));
    EXPECT_TRUE(points[samples].NewLine);
    ASSERT_TRUE(Click(*page, "cmdDeleteTrend"));
    EXPECT_TRUE(points.empty());
    EXPECT_DOUBLE_EQ(trend->ViewEnd() - trend->ViewStart(), 120.0);
    EXPECT_TRUE(page->Running());
}

TEST_F(TrendTest, AThousandSamplesFollowTheExchangeRate) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    const auto& points = page->Trend()->Points(0);
    const int64_t start = clock->NowMs();
    ASSERT_TRUE(loop.RunUntil([&] { return points.size() >= 1000; }, 10 * 3600 * 1000));
    const double seconds = static_cast<double>(clock->NowMs() - start) / 1000.0;
    // Two reads per sample and no pause: a sample takes the wire time of its two exchanges.
    EXPECT_LE(RequestsFor(1547) - points.size(), 1u);
    EXPECT_LE(RequestsFor(1549) - points.size(), 1u);
    const double perSample = seconds / static_cast<double>(points.size());
    EXPECT_GT(perSample, 0.1);
    EXPECT_LT(perSample, 2.0);
    // The chart's time axis runs with the loop's clock.
    EXPECT_NEAR(points.back().Time - points.front().Time, seconds, 2.0 + perSample);
}

// A recorder left running for an hour of converter time holds a bounded number of points, and
// its picture draws as much after an hour as after half an hour, still the last two minutes.
TEST_F(TrendTest, AnHourOfRecordingKeepsThePointsAndThePictureBounded) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "lblVisibility_M2"));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    const auto trend = page->Trend();
    const auto runFor = [&](int64_t ms) {
        const int64_t until = clock->NowMs() + ms;
        return loop.RunUntil([&] { return clock->NowMs() >= until; }, ms + 60000);
    };
    const auto lines = [&] {
        const std::string svg = ui::ControlPicture(*page);
        size_t n = 0;
        for (size_t at = svg.find("<line"); at != std::string::npos;
             at = svg.find("<line", at + 1)) {
            ++n;
        }
        return n;
    };
    ASSERT_TRUE(runFor(1800 * 1000));
    const size_t linesAfterHalfAnHour = lines();
    ASSERT_TRUE(runFor(1800 * 1000));
    ASSERT_TRUE(page->Running());
    // More samples were taken than a curve keeps.
    EXPECT_GT(RequestsFor(1547), ctlTrend::kMaxPoints);
    for (int curve = 0; curve < 2; ++curve) {
        const auto& points = trend->Points(curve);
        EXPECT_LE(points.size(), ctlTrend::kMaxPoints);
        ASSERT_FALSE(points.empty());
        EXPECT_LE(points.front().Time, points.back().Time - 120.0);  // the shown window is whole
    }
    EXPECT_LE(lines(), linesAfterHalfAnHour + 4);
    EXPECT_GT(lines(), 20u);
}

TEST_F(TrendTest, SelectionsChooseTheRecordsReadAndTheValuesPlotted) {
    struct Case {
        const char* Name;
        int Curve0, Curve1;
        std::vector<std::string> Records;
        const char* Value0;  // nullptr: nothing for curve 0
        const char* Value1;
    };
    const Case cases[] = {
        {"initial selections",
         1,
         2,
         {"TC_flow_velocity/", "TC_volume_flow/"},
         "TC_flow_velocity/observe_flow_velocity",
         "TC_volume_flow/observe_volume_flow"},
        {"one code read once",
         3,
         3,
         {"TC_mass_flow/"},
         "TC_mass_flow/observe_mass_flow",
         "TC_mass_flow/observe_mass_flow"},
        {"ascending codes",
         8,
         4,
         {"TC_temperature/", "TC_density/"},
         "TC_density/TC_density",
         "TC_temperature/observe_temperature"},
        {"a code outside 1 to 8",
         9,
         2,
         {"TC_volume_flow/"},
         nullptr,
         "TC_volume_flow/observe_volume_flow"},
    };
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    const auto trend = page->Trend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(c.Curve0, c.Curve1);
        ASSERT_TRUE(Click(*page, "cmdDeleteTrend"));
        ASSERT_TRUE(Click(*page, "cmdStartStop"));
        EXPECT_EQ(page->ReadRecords(), c.Records);
        ASSERT_TRUE(Samples(*page, 2));
        if (c.Value0) {
            EXPECT_DOUBLE_EQ(trend->Points(0).back().Value, platform::CDbl(Value(c.Value0)));
        } else {
            EXPECT_TRUE(trend->Points(0).empty());
            EXPECT_EQ(Caption(*page, "Value", 0), "");
            EXPECT_EQ(Caption(*page, "lblUnit1"), "");
        }
        EXPECT_DOUBLE_EQ(trend->Points(1).back().Value, platform::CDbl(Value(c.Value1)));
        ASSERT_TRUE(Click(*page, "cmdStartStop"));
    }
}

// Neither selection names a record (a project edited to 9): nothing is read, the run is
// refused with a message instead of an exchange of nothing that restarts without end.
TEST_F(TrendTest, AStartWithoutARecordToReadIsRefused) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    for (const auto& [curve0, curve1] : {std::pair{9, 9}, std::pair{0, 200}}) {
        SCOPED_TRACE(curve0);
        Select(curve0, curve1);
        const size_t requests = device->Requests().size();
        const size_t messages = MessageTexts().size();
        ASSERT_TRUE(Click(*page, "cmdStartStop"));
        EXPECT_FALSE(page->Running());
        EXPECT_EQ(Caption(*page, "cmdStartStop"), "Start");
        EXPECT_TRUE(page->Item("chkAddValuesToFile")->Enabled());
        ASSERT_EQ(MessageTexts().size(), messages + 1);
        EXPECT_EQ(MessageTexts().back(),
                  "No measured value is selected. Choose one for curve 1 or curve 2.");
        Pass(20000);
        EXPECT_EQ(device->Requests().size(), requests);
        EXPECT_TRUE(page->Trend()->Points(0).empty());
        EXPECT_TRUE(page->Trend()->Points(1).empty());
    }
    // One usable selection is enough.
    Select(9, 2);
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_TRUE(page->Running());
    EXPECT_TRUE(Samples(*page, 2));
}

TEST_F(TrendTest, AutoscaleFollowsTheExtremesSinceOpeningOrClearing) {
    // The converter's flow velocity: 5, 7, 3, then -2, -5, then -5 on.
    const std::vector<double> values = {5, 7, 3, -2, -5};
    size_t reads = 0;
    device->SetMeasuredValue(device::objects::kFlowVelocity, [&](int64_t) {
        const double v = values[std::min(reads, values.size() - 1)];
        ++reads;
        return v;
    });
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "lblAuto_M1"));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    const auto trend = page->Trend();
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 3; }));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    // The running extremes start at 0, not at the first value.
    EXPECT_DOUBLE_EQ(trend->CurveMin(0), 0);
    EXPECT_DOUBLE_EQ(trend->CurveMax(0), 7);

    ASSERT_TRUE(Click(*page, "cmdDeleteTrend"));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 2; }));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_DOUBLE_EQ(trend->CurveMin(0), -5);
    EXPECT_DOUBLE_EQ(trend->CurveMax(0), 0);
}

TEST_F(TrendTest, ACompletionIsJudgedByTheRecordsItReadAndAFailureEndsTheRunVisibly) {
    // An error an earlier exchange left on a record this run does not read changes nothing.
    const auto velocity = Params().Item("TC_flow_velocity/");
    velocity->IPrivateDataElement_SetStatusFlags(velocity->IPrivateDataElement_StatusFlags() |
                                                 0x30000);
    Select(3, 4);
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    ASSERT_TRUE(Samples(*page, 3));
    EXPECT_TRUE(page->Running());
    EXPECT_TRUE(MessageTexts().empty());

    // The converter stops answering the temperature: the run ends and shows it.
    device->SetSilent(device::Target::Object(1552), true);
    ASSERT_TRUE(RunUntil([&] { return !page->Running(); }));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "An error occurred during the communication with the device."});
    EXPECT_EQ(Caption(*page, "cmdStartStop"), "Start");
    EXPECT_TRUE(page->Item("chkAddValuesToFile")->Enabled());
    const size_t requests = device->Requests().size();
    Pass(20000);
    EXPECT_EQ(device->Requests().size(), requests);
}

TEST_F(TrendTest, ReleaseDuringAnExchangeEndsItWithoutALateCompletion) {
    auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    ASSERT_TRUE(Samples(*page, 2));
    ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(page->Request(), nullptr);
    const size_t requests = device->Requests().size();
    const size_t samples = page->Trend()->Points(0).size();
    Pass(20000);
    EXPECT_LE(device->Requests().size(), requests + 1);  // at most the request on the line
    EXPECT_EQ(page->Trend()->Points(0).size(), samples);
}

TEST_F(TrendTest, CurveVisibilityPlacesTheChart) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    const auto trend = page->Trend();
    struct Step {
        const char* Name;
        const char* Box;  // clicked before the check; nullptr for the state after opening
        bool Shown;
        int Left, Width;
    };
    const Step steps[] = {
        {"after opening: curve 0 only", nullptr, true, 720, 9270},
        {"both curves", "lblVisibility_M2", true, 720, 10335},
        {"curve 1 only", "lblVisibility_M1", true, 1780, 9270},
        {"none", "lblVisibility_M2", false, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        if (s.Box) {
            ASSERT_TRUE(Click(*page, s.Box));
        }
        EXPECT_EQ(trend->Visible(), s.Shown);
        if (!s.Shown) continue;
        EXPECT_EQ(trend->Left(), s.Left);
        EXPECT_EQ(trend->Width(), s.Width);
        EXPECT_EQ(page->Item("Value", 1)->Visible(), trend->CurveVisible(1));
        EXPECT_EQ(page->Item("lblUnit2")->Visible(), trend->CurveVisible(1));
    }
}

TEST_F(TrendTest, HelpPictureIsEnglishForEveryEnglishLanguageId) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    // The two pictures in a component folder of the test's own.
    folder.emplace();
    folder->Write("Resources/TrendHelpEng.jpg", "jpeg");
    folder->Write("Resources/TrendHelpGer.jpg", "jpeg");
    const auto english = platform::ComponentPath("\\Resources\\TrendHelpEng.jpg");
    const auto german = platform::ComponentPath("\\Resources\\TrendHelpGer.jpg");
    host->SetPicture(english, {true, 400, 300});
    host->SetPicture(german, {true, 400, 300});
    const auto help = page->Get<widgets::PictureBox>("ImgHelp");
    struct Case {
        const char* Name;
        bool Ambient;
        int32_t Id;
        fs::path Expected;
    };
    const Case cases[] = {
        {"frame language German", false, 1031, german},
        {"frame language English", false, 1033, english},
        {"ambient German", true, 1031, german},
        {"ambient English (primary id 9)", true, 2057, english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Ambient) {
            page->SetAmbientLocaleID(c.Id);
        } else {
            page->IPrivateGUI_SetLanguage(c.Id);
        }
        ASSERT_NE(help->Picture(), nullptr);
        EXPECT_EQ(help->Picture()->File(), c.Expected);
    }
    EXPECT_FALSE(help->Visible());
    ASSERT_TRUE(Click(*page, "cmdTrendHelp"));
    EXPECT_TRUE(help->Visible());
    ASSERT_TRUE(Click(*page, "ImgHelp"));
    EXPECT_FALSE(help->Visible());
}

TEST_F(TrendTest, PictureShowsTheAxesAndBothCurves) {
    clock->SetOleDate(platform::DateSerialTime(2026, 1, 1));  // the time axis starts at 00:00
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Click(*page, "lblVisibility_M2"));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    ASSERT_TRUE(Samples(*page, 4));
    const std::string svg = ui::ControlPicture(*page);
    // Curve 1 in its colour, both axes' ends, and the time axis with its times.
    EXPECT_NE(svg.find("stroke=\"#92b3fc\" stroke-width=\"20\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#000000\" stroke-width=\"20\""), std::string::npos);
    EXPECT_NE(svg.find(">00:0"), std::string::npos) << svg.substr(0, 2000);
    EXPECT_NE(svg.find(platform::Format(Variant(page->Trend()->CurveMax(0)), "#0.00")),
              std::string::npos);
}

}  // namespace
}  // namespace ui_observe_test
