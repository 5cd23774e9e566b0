/*
 * Tests the monitor control, which logs the lines that the DTM object sends to it. Open creates it
 * through the control registry and runs Init, which attaches it to the MonitorDtm; MessageLine
 * then filters each line by two check boxes, shortens a log that has grown too long and appends
 * the line with "\r\n". Saving goes through queued answers: a test must queue the file name, and
 * the reply to the overwrite question, before it clicks the button. The remaining tests cover
 * attaching and detaching, layout, the pressed look of the save button and the sample forms.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dtm/main/monitor_sink.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/control_test_form.h"
#include "ui/frame/ctl_monitor.h"
#include "ui_frame_fixture.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"

namespace ui_frame_test {
namespace {

using ui::ctlMonitor;

// The DTM object keeping one monitor, as DTMMain does.
class MonitorDtm : public FakeDtm, public dtm::IMonitorHost {
  public:
    void SetCtlMonitorPointer(const std::shared_ptr<dtm::IMonitorSink>& vNewValue) override {
        Monitor = vNewValue;
    }
    std::shared_ptr<dtm::IMonitorSink> CtlMonitorPointer() const override { return Monitor.lock(); }
    // Weak, so the DTM object does not keep a monitor alive; CtlMonitorPointer returns null once
    // the monitor is detached or destroyed.
    std::weak_ptr<dtm::IMonitorSink> Monitor;
};

// Reads in binary mode so that "\r\n" arrives unchanged. A missing file gives "".
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Monitor : public UiFrameTest {
  protected:
    // MDtm is created by its member initialiser, which runs before this body. It has to share the
    // fixture's Context, since tests change settings there and expect the monitor to see them.
    Monitor() { MDtm->Context = Context; }

    // The caller must keep the returned pointer, because MDtm holds the monitor only weakly.
    std::shared_ptr<ctlMonitor> Open(const std::string& id = "mon-1") {
        auto monitor =
            std::dynamic_pointer_cast<ctlMonitor>(ui::CreateControl("kv83mt06_1_00.ctlMonitor"));
        EXPECT_NE(monitor, nullptr);
        EXPECT_TRUE(
            monitor->IDtmActiveXControl_Init(id, "<FunctionCall functionId=\"102\"/>", MDtm));
        return monitor;
    }
    // Sets a filter box by its name, as a user's tick would.
    static void Tick(ctlMonitor& monitor, const char* box, bool ticked) {
        monitor.Get<widgets::CheckBox>(box)->SetValue(ticked ? widgets::vbChecked
                                                             : widgets::vbUnchecked);
    }
    // Returns the dump line that begins at the first match of start, or "" when there is none.
    static std::string Line(const std::string& dump, const std::string& start) {
        const size_t at = dump.find(start);
        if (at == std::string::npos) return {};
        return dump.substr(at, dump.find('\n', at) - at);
    }

    std::shared_ptr<MonitorDtm> MDtm = std::make_shared<MonitorDtm>();
};

TEST_F(Monitor, FiltersDecideWhichLinesAreAdded) {
    auto monitor = Open();
    ASSERT_EQ(MDtm->CtlMonitorPointer().get(), monitor.get());
    const struct {
        bool fdt;
        bool gdc;
        const char* expected;
    } cases[] = {
        {true, true, "IDtm_Config()\r\n CmdNr = 128\r\n"},
        {false, true, " CmdNr = 128\r\n"},
        {true, false, "IDtm_Config()\r\n"},
        {false, false, ""},
    };
    for (const auto& c : cases) {
        monitor->Clear();
        Tick(*monitor, "chkFDTInterface", c.fdt);
        Tick(*monitor, "chkGDCProtocols", c.gdc);
        // The last argument chooses the filter: true puts the line under chkFDTInterface, false
        // under chkGDCProtocols.
        monitor->MessageLine("IDtm_Config()", dtm::kMonitorInterfaceColor, true);
        monitor->MessageLine(" CmdNr = 128", dtm::kMonitorDataColor, false);
        EXPECT_EQ(monitor->LogText(), c.expected) << c.fdt << c.gdc;
    }
    // A filtered line is lost.
    Tick(*monitor, "chkFDTInterface", true);
    Tick(*monitor, "chkGDCProtocols", true);
    // The last case had both boxes off. Ticking them now brings nothing back, because the filter
    // works when a line arrives and not when the log is shown.
    EXPECT_EQ(monitor->LogText(), "");
    // Each line keeps its colour; the insertion point stays at the end.
    monitor->MessageLine("IDtm_Config()", dtm::kMonitorInterfaceColor, true);
    monitor->MessageLine("x", dtm::kMonitorErrorColor, false);
    EXPECT_EQ(monitor->Log()->ColorAt(0), dtm::kMonitorInterfaceColor);
    // "IDtm_Config()" has 13 characters and its line break 2, so "x" stands at 15; with its own
    // line break the log ends at 18.
    EXPECT_EQ(monitor->Log()->ColorAt(15), dtm::kMonitorErrorColor);
    EXPECT_EQ(monitor->Log()->SelStart(), 18);
}

TEST_F(Monitor, LogIsCutByTwentyLinesOnlyPastItsLimit) {
    auto monitor = Open();
    EXPECT_EQ(monitor->Log()->MaxLength(), 5000000);
    for (int i = 0; i < 25; ++i) monitor->MessageLine("L" + std::to_string(i % 10), 0, false);
    // The 25 short lines take 4 characters each with their line breaks, 100 in all. The filler
    // with its own 2 brings the log to exactly kCutLength.
    const int filler = ctlMonitor::kCutLength - 25 * 4 - 2;
    monitor->MessageLine(std::string(static_cast<size_t>(filler), 'f'), 0, false);
    ASSERT_EQ(monitor->LogText().size(), 4999000u);
    // Exactly 4,999,000 characters: not cut before the next line.
    monitor->MessageLine("A", 0, false);
    // The length is tested before the line is added: 4,999,000 is not over the limit, so "A" goes
    // in uncut and makes it 4,999,003.
    EXPECT_EQ(monitor->LogText().substr(0, 4), "L0\r\n");
    EXPECT_EQ(monitor->LogText().size(), 4999003u);
    // Past it: the first 20 lines go, then the line is appended.
    monitor->MessageLine("B", 0, false);
    EXPECT_EQ(monitor->LogText().substr(0, 4), "L0\r\n");  // the 21st line held "L0"
    // The text at the start looks the same before and after the cut, as the digits repeat every
    // ten lines, so the size is the real proof: 4,999,003 - 80 + 3 = 4,998,926.
    EXPECT_EQ(monitor->LogText().size(), 4999003u - 20 * 4 + 3);
    const std::string& text = monitor->LogText();
    EXPECT_EQ(text.substr(text.size() - 6), "A\r\nB\r\n");
}

TEST_F(Monitor, LogNeverPassesItsMaximumWithFewLineBreaks) {
    auto monitor = Open();
    // One huge line over the cut length, then lines that cannot remove 20 line breaks.
    monitor->MessageLine(std::string(4999500, 'h'), 0, false);
    monitor->MessageLine(std::string(3000, 'k'), 0, false);
    EXPECT_LE(monitor->LogText().size(), 5000000u);
    // The log held 4,999,502 characters but a single line break. With fewer than 20 to cut by, the
    // old text goes completely and only the new line remains.
    EXPECT_EQ(monitor->LogText(), std::string(3000, 'k') + "\r\n");
    // A single line longer than the whole log is cut to fit with its line break.
    monitor->MessageLine(std::string(6000000, 'z'), 0, false);
    // 4,999,998 characters of the line are kept, which leaves room for its 2 characters of line
    // break within the 5,000,000.
    EXPECT_EQ(monitor->LogText().size(), 5000000u);
    EXPECT_EQ(monitor->LogText().substr(4999998), "\r\n");
    monitor->MessageLine("next", 0, false);
    EXPECT_LE(monitor->LogText().size(), 5000000u);
    // The full log again has just one line break, so it is emptied before the short line is added.
    EXPECT_EQ(monitor->LogText(), "next\r\n");
}

TEST_F(Monitor, SaveWritesTheLogAndOneMoreLineBreak) {
    auto monitor = Open();
    const std::filesystem::path file = Folder() / "log.txt";
    // Cancelled: nothing written, nothing asked.
    Host->QueueSaveFileName(std::nullopt);
    monitor->Item("btnSave")->Click();
    EXPECT_FALSE(std::filesystem::exists(file));

    // Empty log: the file holds the line break only.
    Host->QueueSaveFileName(file.string());
    monitor->Item("btnSave")->Click();
    EXPECT_EQ(ReadBytes(file), "\r\n");

    // Over an existing file only after the user agrees; text in the 8-bit code page.
    monitor->MessageLine("IDtm_Config()", dtm::kMonitorInterfaceColor, true);
    // The micro sign is two bytes in the UTF-8 log and must become the single byte B5 in the file.
    monitor->MessageLine(" Data  = 0102 \xC2\xB5", 0, false);
    Host->QueueSaveFileName(file.string());
    Host->QueueMsgBoxAnswer(platform::vbNo);
    monitor->Item("btnSave")->Click();
    // The answer No leaves the earlier content in place.
    EXPECT_EQ(ReadBytes(file), "\r\n");
    Host->QueueSaveFileName(file.string());
    Host->QueueMsgBoxAnswer(platform::vbYes);
    monitor->Item("btnSave")->Click();
    // The log already ends with a line break; saving adds one more, hence the two at the end.
    EXPECT_EQ(ReadBytes(file), "IDtm_Config()\r\n Data  = 0102 \xB5\r\n\r\n");
    // Only the two saves over the existing file asked; the cancelled one and the first real one
    // did not.
    ASSERT_EQ(Host->MsgBoxes().size(), 2u);
    // The low three bits hold the choice of buttons; the mask drops icon and default-button flags.
    EXPECT_EQ(Host->MsgBoxes()[0].buttons & 7, platform::vbYesNo);
    EXPECT_NE(Host->MsgBoxes()[0].prompt.find("log.txt"), std::string::npos);
    // Cancelled, empty log, answered No and answered Yes: each click opened one dialog.
    EXPECT_EQ(Host->SaveFileDialogs().size(), 4u);
    // No temporary file stays beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        // Counts regular files directly in the folder, so subfolders do not disturb the result;
        // log.txt is the one expected.
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1);

    // A file that cannot be created is reported and nothing is left.
    const std::filesystem::path missing = Folder() / "no such folder" / "log.txt";
    Host->QueueSaveFileName(missing.string());
    monitor->Item("btnSave")->Click();
    ASSERT_EQ(Host->MsgBoxes().size(), 3u);
    EXPECT_NE(Host->MsgBoxes()[2].prompt.find("could not be saved"), std::string::npos);
    // The missing folder must not be created by the attempt.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// A chosen file that is a FIFO (made in the test's folder) is not replaced: the save is
// reported as failed and the FIFO stays.
TEST_F(Monitor, SaveRefusesAFileThatIsNoRegularFile) {
    auto monitor = Open();
    monitor->MessageLine("IDtm_Config()", dtm::kMonitorInterfaceColor, true);
    const std::filesystem::path pipe = Folder() / "log.pipe";
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so the save
    // has to notice the kind of file without such an open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Host->QueueSaveFileName(pipe.string());
    Host->QueueMsgBoxAnswer(platform::vbYes);  // replace it
    monitor->Item("btnSave")->Click();
    // The first box is the question whether to replace the file, the second the report of the
    // failure. The user agreed, so the refusal comes from the kind of file alone.
    ASSERT_EQ(Host->MsgBoxes().size(), 2u);
    EXPECT_NE(Host->MsgBoxes()[1].prompt.find("could not be saved"), std::string::npos);
    EXPECT_NE(Host->MsgBoxes()[1].prompt.find("not a regular file"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    int named = 0;  // the FIFO, and no temporary file beside it
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        // Any name that contains "log.pipe" counts, so a leftover file named after the target
        // would raise the number to 2.
        named += entry.path().filename().string().find("log.pipe") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
}

TEST_F(Monitor, SaveButtonFollowsThePrivateDialogPermissionAtInit) {
    Context->SetPrivateDialogEnabled(false);
    auto monitor = Open();
    EXPECT_FALSE(monitor->Item("btnSave")->Enabled());
    Context->SetPrivateDialogEnabled(true);
    monitor->IPrivateGUI_SetLanguage(9);
    // The permission is read at Init only: neither the changed setting nor the language change
    // enables the button of a monitor that is already open.
    EXPECT_FALSE(monitor->Item("btnSave")->Enabled());
    auto second = Open("mon-2");
    EXPECT_TRUE(second->Item("btnSave")->Enabled());
}

TEST_F(Monitor, ReleaseDetachesOnlyTheAttachedMonitor) {
    auto first = Open("mon-1");
    auto second = Open("mon-2");
    // The monitor opened last takes over the pointer.
    ASSERT_EQ(MDtm->CtlMonitorPointer().get(), second.get());
    // The first monitor closes: the second keeps the lines.
    EXPECT_TRUE(first->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(MDtm->CtlMonitorPointer().get(), second.get());
    EXPECT_TRUE(second->IDtmActiveXControl_PrepareToRelease());
    // Both monitors are still held by this test, so the null comes from detaching and not from an
    // expired weak pointer.
    EXPECT_EQ(MDtm->CtlMonitorPointer(), nullptr);
}

TEST_F(Monitor, ButtonsFollowTheWidth) {
    auto monitor = Open();
    const struct {
        int width;
        const char* save;
        const char* clear;
    } cases[] = {
        {3000, "CommandButton btnSave 3165,315 1455x330", "CommandButton btnClear 4770,315"},
        {9000, "CommandButton btnSave 5385,315 1455x330", "CommandButton btnClear 6990,315"},
    };
    for (const auto& c : cases) {
        monitor->Move(0, 0, c.width, 5100);
        const std::string dump = widgets::DumpControlTree(*monitor);
        // Only as many characters as expected are compared, because the dump line goes on after
        // them.
        EXPECT_EQ(Line(dump, "CommandButton btnSave").substr(0, std::string(c.save).size()), c.save)
            << dump;
        EXPECT_EQ(Line(dump, "CommandButton btnClear").substr(0, std::string(c.clear).size()),
                  c.clear);
    }
    const std::string dump = widgets::DumpControlTree(*monitor);
    // The last width of 9000 still applies. The area leaves 120 at the left, right and bottom:
    // 9000 - 240 = 8760 and 435 + 4545 = 5100 - 120.
    EXPECT_EQ(Line(dump, "PictureBox ParameterFreeArea"),
              "PictureBox ParameterFreeArea 120,435 8760x4545");
    EXPECT_EQ(Line(dump, "CheckBox chkGDCProtocols").substr(0, 42),
              "CheckBox chkGDCProtocols 315,600 2535x255 ");
}

TEST_F(Monitor, SaveButtonLooksPressedWhileHeld) {
    auto monitor = Open();
    const auto save = monitor->Item("btnSave");
    const auto raise = [&](const char* event, int code) {
        // The first parameter is the mouse button or the key code; the second is 0 in each step.
        widgets::EventParams params{platform::Variant(int16_t(code)),
                                    platform::Variant(int16_t(0))};
        save->RaiseEvent(event, params);
    };
    const struct {
        const char* event;
        int code;
        widgets::OleColor color;
    } steps[] = {
        {"MouseDown", 1, widgets::RGB(75, 115, 188)},  {"MouseUp", 1, widgets::RGB(230, 241, 250)},
        {"MouseDown", 2, widgets::RGB(230, 241, 250)}, {"KeyDown", 32, widgets::RGB(75, 115, 188)},
        {"KeyUp", 65, widgets::RGB(230, 241, 250)},
    };
    for (const auto& step : steps) {
        raise(step.event, step.code);
        EXPECT_EQ(save->BackColor(), step.color) << step.event << step.code;
    }
}

TEST_F(Monitor, TestFormsShowTheControlsForPeople) {
    for (const std::string& name : ui::TestFormControls()) {
        const auto form = ui::TestForm(name);
        ASSERT_NE(form, nullptr) << name;
        EXPECT_EQ(form->Item(name)->Left(), 120);
        const std::string svg = ui::TestFormPicture(name);
        EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
    }
    EXPECT_NE(ui::TestFormPicture("ctlSeparator").find(">Separator</text>"), std::string::npos);
    // The monitor keeps its designed size on the form and is laid out all the same, as the
    // frame shows it: the panels below the headline, the check boxes at 315.
    const auto form = ui::TestForm("ctlMonitor");
    const auto sample = std::dynamic_pointer_cast<widgets::UserControl>(form->Item("ctlMonitor"));
    ASSERT_NE(sample, nullptr);
    const std::string dump = widgets::DumpControlTree(*sample);
    // By the same margins as above, a width of 8670 belongs to a control 8910 wide.
    EXPECT_EQ(Line(dump, "PictureBox ParameterFreeArea"),
              "PictureBox ParameterFreeArea 120,435 8670x4545")
        << dump;
    EXPECT_EQ(Line(dump, "CheckBox chkFDTInterface").substr(0, 42),
              "CheckBox chkFDTInterface 315,315 2535x255 ");
    // An unknown name gives no form and an empty picture rather than an error.
    EXPECT_EQ(ui::TestForm("ctlNoSuch"), nullptr);
    EXPECT_EQ(ui::TestFormPicture("ctlNoSuch"), "");
}

}  // namespace
}  // namespace ui_frame_test
