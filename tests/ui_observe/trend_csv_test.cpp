// The trend recorder's CSV log: the file byte for byte, and where the log may write.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "device/standard_objects.h"
#include "observe_fixture.h"
#include "ui/observe/page_measured_values.h"

namespace ui_observe_test {
namespace {

using platform::Variant;
using ui::observe::measured_values;

constexpr const char* kHeaderLines = "Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n";

class TrendCsvTest : public ObserveTest {
  protected:
    std::shared_ptr<measured_values> OpenTrend(const std::string& id = "frame-1") {
        return Open<measured_values>("measured_values", id);
    }
    // Ticks the log box and chooses the file with the dialog.
    void ChooseFile(measured_values& page, const fs::path& file) {
        if (page.Get<widgets::CheckBox>("chkAddValuesToFile")->Value() == 0) {
            ASSERT_TRUE(Click(page, "chkAddValuesToFile"));
        }
        host->QueueOpenFileName(file.string());
        ASSERT_TRUE(Click(page, "cmdSelectFile"));
    }
    void Run(measured_values& page, size_t samples) {
        ASSERT_TRUE(Click(page, "cmdStartStop"));
        const auto trend = page.Trend();
        const size_t before = trend->Points(0).size();
        ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= before + samples; }));
        ASSERT_TRUE(Click(page, "cmdStartStop"));
    }
    static std::string TimeOf(double seconds) {
        const auto s = static_cast<long long>(std::llround(seconds)) % 86400;
        char text[16];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
        return text;
    }
    std::string PathValue() { return platform::CStr(Value("PathToMeasuredValueFile")); }
};

TEST_F(TrendCsvTest, ARunWritesTheHeaderAndOneLinePerSampleByteForByte) {
    device->SetMeasuredValue(device::objects::kFlowVelocity, 1.5);
    device->SetMeasuredValue(device::objects::kVolumeFlow, 0.00125);  // m3/s: 4.5 m3/h
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    // The path row and "..." appear with the box.
    EXPECT_FALSE(page->Item("cmdSelectFile")->Visible());
    const fs::path file = Scratch() / "trend.csv";
    ChooseFile(*page, file);
    EXPECT_TRUE(page->Item("cmdSelectFile")->Visible());
    EXPECT_EQ(PathValue(), file.string());
    ASSERT_EQ(host->OpenFileDialogs().size(), 1u);
    EXPECT_EQ(host->OpenFileDialogs()[0].filter, ".csv Files (*.csv)|*.csv|");
    EXPECT_EQ(host->OpenFileDialogs()[0].initialFile, "C:\\datafile.csv");

    Run(*page, 3);
    std::string expected = "Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n";
    for (const auto& point : page->Trend()->Points(0)) {
        expected += TimeOf(point.Time) + "\t1.5000\tm/s\t4.5000\tm3/h\r\n";
    }
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_TRUE(MessageTexts().empty());

    // The next start empties the file: only the new run's lines remain.
    const size_t first = page->Trend()->Points(0).size();
    Run(*page, 1);
    const auto& points = page->Trend()->Points(0);
    expected = "Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n";
    for (size_t i = first; i < points.size(); ++i) {
        expected += TimeOf(points[i].Time) + "\t1.5000\tm/s\t4.5000\tm3/h\r\n";
    }
    EXPECT_EQ(ReadFile(file), expected);

    // A cancelled dialog leaves the path as it was.
    host->QueueOpenFileName(std::nullopt);
    ASSERT_TRUE(Click(*page, "cmdSelectFile"));
    EXPECT_EQ(PathValue(), file.string());
}

// A selection changed during a run: until an exchange of the run has read the new code's
// record, its curve gets no point and its log fields stay empty (the data set's density is the
// default 1 kg/L, never read); the restart after that sample reads the record, and the lines
// after it carry the density the converter gave.
TEST_F(TrendCsvTest, ASelectionChangedDuringARunLogsOnlyWhatTheRunRead) {
    device->SetMeasuredValue(device::objects::kFlowVelocity, 1.5);
    device->SetMeasuredValue(device::objects::kVolumeFlow, 0.00125);  // m3/s: 4.5 m3/h
    device->SetMeasuredValue(device::objects::kDensity, 850.0);       // kg/m3: 0.85 kg/L
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    const fs::path file = Scratch() / "trend.csv";
    ChooseFile(*page, file);
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    const auto trend = page->Trend();
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 2; }));
    SetValue("GRAF_SELECTION_2", Variant(8));  // while the next exchange is on the line
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 3; }));
    EXPECT_EQ(trend->Points(1).size(), 2u);
    EXPECT_EQ(Caption(*page, "Value", 1), "");
    EXPECT_EQ(Caption(*page, "lblUnit2"), "");
    EXPECT_EQ(page->ReadRecords(), (std::vector<std::string>{"TC_flow_velocity/", "TC_density/"}));
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 5; }));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_NEAR(trend->Points(1).back().Value, 0.85, 1e-6);

    const auto& points = trend->Points(0);
    std::string expected = "Time\tMeasured_Value_1\t\tMeasured_Value_2\r\n\r\n";
    for (size_t i = 0; i < points.size(); ++i) {
        expected += TimeOf(points[i].Time) + "\t1.5000\tm/s\t" +
                    (i < 2    ? "4.5000\tm3/h"
                     : i == 2 ? "\t"
                              : "0.8500\tkg/L") +
                    "\r\n";
    }
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(TrendCsvTest, WithoutTheBoxNothingIsWritten) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    const fs::path file = Scratch() / "off.csv";
    ChooseFile(*page, file);
    ASSERT_TRUE(Click(*page, "chkAddValuesToFile"));  // cleared again
    Run(*page, 2);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(MessageTexts().empty());
}

// The dialog takes a name the path element holds (200 characters) in a folder that is there; any
// other name is refused with a message naming the reason, and the path, the log and the data
// set stay as after a cancelled dialog.
TEST_F(TrendCsvTest, AFileNameLongerThanThePathHoldsIsRefusedByTheDialog) {
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    const std::string folder = Scratch().string() + "/";
    ASSERT_LT(folder.size(), 190u);
    const auto named = [&](size_t length) {
        return fs::path(folder + std::string(length - folder.size() - 4, 'a') + ".csv");
    };
    const fs::path longest = named(200);
    ChooseFile(*page, longest);
    EXPECT_EQ(PathValue(), longest.string());
    EXPECT_EQ(Params().Item("PathToMeasuredValueFile")->IPrivateDataElement_StatusFlags() & 0xF000,
              0);

    std::ofstream(Scratch() / "plain.txt") << "keep";
    const auto noFolder = [](const fs::path& file) {
        return "The folder of the file " + file.string() +
               " does not exist. Choose a file in an existing folder.";
    };
    struct Case {
        const char* Name;
        fs::path File;
        std::string Message;
    };
    const Case cases[] = {
        {"longer than the path holds", named(201),
         "The file name is longer than 200 characters. Choose a shorter one."},
        {"folder missing", Scratch() / "none" / "t.csv", noFolder(Scratch() / "none" / "t.csv")},
        {"relative folder missing", "nodir/t.csv", noFolder("nodir/t.csv")},
        {"folder a file", Scratch() / "plain.txt" / "t.csv",
         noFolder(Scratch() / "plain.txt" / "t.csv")},
    };
    const int32_t modified = Params().DataSetModified();
    const Variant status = Value("DataStatus");
    const size_t messages = host->MsgBoxes().size();
    size_t shown = messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ChooseFile(*page, c.File);
        ASSERT_EQ(host->MsgBoxes().size(), ++shown);
        EXPECT_EQ(host->MsgBoxes().back().prompt, c.Message);
        EXPECT_EQ(PathValue(), longest.string());
        EXPECT_EQ(page->ChosenCsvFile(), longest.string());
        EXPECT_EQ(Params().DataSetModified(), modified);
        EXPECT_TRUE(platform::StrictEquals(Value("DataStatus"), status));
        EXPECT_FALSE(fs::exists(c.File));
    }
    // The log goes on into the file chosen before.
    Run(*page, 2);
    EXPECT_EQ(host->MsgBoxes().size(), shown);
    EXPECT_TRUE(fs::is_regular_file(longest));
}

TEST_F(TrendCsvTest, TheLogWritesOnlyARegularFileTheUserChoseAndSaysOncePerRunWhenItCannot) {
    const fs::path target = Scratch() / "target.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, Scratch() / "link.csv");
    fs::create_directories(Scratch() / "folder.csv");
    struct Case {
        const char* Name;
        fs::path File;
        bool Chosen;  // through the dialog, else only held by the data set
        // The message names the folder that has gone as the file dialog does.
        bool FolderGone = false;
    };
    const Case cases[] = {
        {"path from the data set, not confirmed", Scratch() / "loaded.csv", false},
        {"symbolic link", Scratch() / "link.csv", true},
        {"folder", Scratch() / "folder.csv", true},
        // The dialog takes only a name in a folder that is there: this one goes after the choice.
        {"missing folder", Scratch() / "gone" / "x.csv", true, true},
        {"path from the data set in a missing folder", Scratch() / "went" / "x.csv", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto page = OpenTrend("frame-" + std::to_string(++n));
        ASSERT_NE(page, nullptr);
        if (c.Chosen) {
            const bool folderGoes = !fs::exists(c.File.parent_path());
            fs::create_directories(c.File.parent_path());
            ChooseFile(*page, c.File);
            if (folderGoes) fs::remove_all(c.File.parent_path());
        } else {
            ASSERT_TRUE(Click(*page, "chkAddValuesToFile"));
            Params()
                .Item("PathToMeasuredValueFile")
                ->IPrivateDataElement_SetTransientValue(Variant(c.File.string()));
        }
        const size_t messages = host->MsgBoxes().size();
        Run(*page, 3);  // the run goes on
        ASSERT_EQ(host->MsgBoxes().size(), messages + 1);
        const std::string& prompt = host->MsgBoxes().back().prompt;
        if (c.FolderGone) {
            EXPECT_EQ(prompt, "The folder of the file " + c.File.string() +
                                  " does not exist. Choose a file in an existing folder.");
        } else {
            EXPECT_EQ(prompt.rfind("The measured values cannot be written to the file " +
                                       c.File.string() + ".",
                                   0),
                      0u)
                << prompt;
        }
        EXPECT_EQ(ReadFile(target), "keep");
        EXPECT_TRUE(!fs::exists(c.File) || !fs::is_regular_file(fs::symlink_status(c.File)));
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// The log is written in place, but only into the file its run made: a name that is a hard link
// of another file gets a file of its own at the start, and a name linked to another file
// during the run is refused (said once); the other file keeps its content either way.
TEST_F(TrendCsvTest, TheLogNeverWritesIntoAFileItDidNotMake) {
    const fs::path other = Scratch() / "instance.xml";
    std::ofstream(other) << "keep";
    const fs::path file = Scratch() / "linked.csv";
    fs::create_hard_link(other, file);
    const auto page = OpenTrend();
    ASSERT_NE(page, nullptr);
    ChooseFile(*page, file);
    const size_t messages = host->MsgBoxes().size();
    Run(*page, 2);
    EXPECT_EQ(ReadFile(other), "keep");
    EXPECT_EQ(ReadFile(file).rfind(kHeaderLines, 0), 0u) << ReadFile(file);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
    EXPECT_EQ(host->MsgBoxes().size(), messages);

    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    const auto trend = page->Trend();
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= 1; }));
    fs::remove(file);
    fs::create_hard_link(other, file);
    const size_t points = trend->Points(0).size();
    ASSERT_TRUE(RunUntil([&] { return trend->Points(0).size() >= points + 2; }));
    ASSERT_TRUE(Click(*page, "cmdStartStop"));
    EXPECT_EQ(ReadFile(other), "keep");
    ASSERT_EQ(host->MsgBoxes().size(), messages + 1);
    EXPECT_NE(host->MsgBoxes().back().prompt.find(file.string()), std::string::npos);
}

}  // namespace
}  // namespace ui_observe_test