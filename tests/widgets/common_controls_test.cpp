/*
 * Drives a progress bar, a rich text box, a save dialog and picture objects through typed setters
 * and by-name properties, and checks the values, error numbers and events that result. The rich
 * text box is tested with short literal text and then against a plain string and a colour vector
 * that receive the same edits. The dialog and picture tests use a scripted host that their fixture
 * installs first, so its answers must be set up before the call that needs them.
 */
#include "widgets/common_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_host.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"
#include "widgets_test_util.h"

namespace widgets {
namespace {

using platform::Variant;
using testing::ErrorNumber;

TEST(ProgressBarTest, ValueStaysWithinMinAndMax) {
    ProgressBar bar;
    // Max may equal Min: with both at 0 the only Value left is 0, so setting 1 raises 380.
    bar.SetProperty("Max", Variant(0.0f));  // an announced delay of 0 seconds
    EXPECT_EQ(bar.Max(), 0.0f);
    EXPECT_EQ(ErrorNumber([&] { bar.SetValue(1); }), 380);
    bar.SetMax(25);
    bar.SetValue(12.5f);
    EXPECT_EQ(bar.GetProperty("Value").VarType(), platform::vbSingle);
    // A Min above Max is refused and changes nothing (the dump below still has min=0), while
    // lowering Max under Value is accepted.
    EXPECT_EQ(ErrorNumber([&] { bar.SetMin(30); }), 380);
    EXPECT_EQ(ErrorNumber([&] { bar.SetValue(-1); }), 380);
    bar.SetMax(10);  // a bound moved past Value takes it along
    EXPECT_EQ(bar.Value(), 10.0f);
    EXPECT_EQ(bar.DumpDetails(), "value=10 min=0 max=10");
}

TEST(RichTextBoxTest, ColouredInsertionAtTheEndAndTheLengthLimit) {
    RichTextBox box;
    int changes = 0;
    box.Subscribe("Change", [&] { ++changes; });
    // Appends as a log would: the insertion point goes to the end, and the colour is set before
    // the text because inserted characters take the colour current at that moment.
    const auto append = [&](const std::string& line, OleColor color) {
        box.SetSelStart(static_cast<int>(box.Text().size()));
        box.SetSelColor(color);
        box.SetSelText(line + "\r\n");
    };
    append("IDtm_Config()", RGB(0, 150, 0));
    append(" CmdNr = 3", vbBlack);
    EXPECT_EQ(box.Text(), "IDtm_Config()\r\n CmdNr = 3\r\n");
    EXPECT_EQ(box.ColorAt(0), RGB(0, 150, 0));
    // The first line is 13 characters plus CR and LF, so 14 is its LF and 15 starts the second
    // line. The whole text is 15 + 12 = 27 long, so index 27 is past the end and gives -1.
    EXPECT_EQ(box.ColorAt(14), RGB(0, 150, 0));
    EXPECT_EQ(box.ColorAt(15), vbBlack);
    EXPECT_EQ(box.ColorAt(27), -1);
    EXPECT_EQ(box.SelStart(), 27);
    EXPECT_EQ(changes, 2);

    // Cutting the first line keeps the colours of the rest.
    box.SetSelStart(0);
    box.SetSelLength(15);
    EXPECT_EQ(box.SelText(), "IDtm_Config()\r\n");
    box.SetSelText("");
    EXPECT_EQ(box.Text(), " CmdNr = 3\r\n");
    EXPECT_EQ(box.ColorAt(0), vbBlack);

    // 12 characters remain, so a limit of 14 lets in just the first two of the eight that append
    // inserts.
    box.SetProperty("MaxLength", Variant(14));
    append("abcdef", vbWhite);
    EXPECT_EQ(box.Text(), " CmdNr = 3\r\nab");
    EXPECT_EQ(box.ColorAt(13), vbWhite);

    box.SetText("");
    EXPECT_EQ(box.ColorAt(0), -1);
    // Two appends, the cut, the shortened append and SetText make five; setting the selection,
    // colour or MaxLength raises no Change.
    EXPECT_EQ(changes, 5);
}

// The box drops a leading range by moving its start and compacts later: whatever it keeps
// ahead of the text, Text, SelText, SelStart, SelLength and the colours are those of a plain
// string edited in place.
TEST(RichTextBoxTest, LeadingCutsAndAppendsMatchAPlainString) {
    RichTextBox box;
    std::string text;  // the model
    std::vector<OleColor> colors;
    // Makes one edit in both the box and the model, comparing the selected text before it and the
    // insertion point after it. Inserted characters get the given colour in both.
    const auto apply = [&](int start, int length, const std::string& inserted, OleColor color) {
        box.SetSelStart(start);
        box.SetSelLength(length);
        EXPECT_EQ(box.SelText(),
                  text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        box.SetSelColor(color);
        box.SetSelText(inserted);
        text.replace(static_cast<size_t>(start), static_cast<size_t>(length), inserted);
        colors.erase(colors.begin() + start, colors.begin() + start + length);
        colors.insert(colors.begin() + start, inserted.size(), color);
        EXPECT_EQ(box.SelStart(), start + static_cast<int>(inserted.size()));
        EXPECT_EQ(box.SelLength(), 0);
    };
    // Reads through TextView, which leaves the removed part in place, so these checks don't
    // disturb the RemovedAhead values tested after them.
    const auto same = [&](const char* step) {
        ASSERT_EQ(box.TextView(), text) << step;
        ASSERT_EQ(box.TextLength(), static_cast<int>(text.size())) << step;
        for (size_t i = 0; i < colors.size(); ++i) ASSERT_EQ(box.ColorAt(int(i)), colors[i]) << i;
        EXPECT_EQ(box.ColorAt(static_cast<int>(text.size())), -1) << step;
    };
    // Numbers run from 1000 to 2000, so a line is 11 characters long throughout and a cut of 20
    // lines removes 220.
    const auto line = [](int n) { return "line " + std::to_string(1000 + n) + "\r\n"; };
    const int lineLength = static_cast<int>(line(0).size());
    for (int n = 0; n < 1000; ++n) {
        apply(static_cast<int>(text.size()), 0, line(n), n % 2 == 0 ? vbBlack : vbWhite);
    }
    same("appended");

    // The oldest 20 lines go: the start moves, nothing is copied yet.
    apply(0, 20 * lineLength, "", vbBlack);
    same("first cut");
    EXPECT_EQ(box.RemovedAhead(), static_cast<size_t>(20 * lineLength));
    EXPECT_EQ(box.TextView().substr(0, lineLength), line(20));
    // Selection and the insertion point count from the new start.
    box.SetSelStart(lineLength);
    box.SetSelLength(lineLength);
    EXPECT_EQ(box.SelText(), line(21));
    box.SetSelStart(1 << 30);
    EXPECT_EQ(box.SelStart(), static_cast<int>(text.size()));
    apply(static_cast<int>(text.size()), 0, line(1000), 255);
    apply(3, 4, "XY", RGB(0, 150, 0));  // an edit inside the text after a cut
    same("edited after a cut");

    // Cuts until the removed part outgrows the text: the buffer is compacted.
    int cuts = 1;
    // The count starts at 1 for the cut made above. After 25 cuts 5,500 characters are removed
    // against 5,509 left, so the buffer stays as it is; cut 26 makes it 5,720 against 5,289,
    // RemovedAhead falls to 0 and the loop ends. The bound of 40 stops it if compaction never
    // comes.
    for (; cuts < 40 && box.RemovedAhead() > 0; ++cuts) apply(0, 20 * lineLength, "", vbBlack);
    same("many cuts");
    EXPECT_EQ(box.RemovedAhead(), 0u);
    EXPECT_EQ(cuts, 26);  // once the removed 26 * 220 characters outweigh the 5,289 left
    apply(0, 20 * lineLength, "", vbBlack);
    EXPECT_GT(box.RemovedAhead(), 0u);
    // Text hands out one string: it compacts.
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.RemovedAhead(), 0u);
    same("after Text");

    // The whole text cut, then new text; Text replaces everything in black.
    apply(0, static_cast<int>(text.size()), "", vbBlack);
    same("all cut");
    apply(0, 0, line(7), 255);
    same("after all cut");
    box.SetProperty("Text", Variant("a\r\nb"));
    EXPECT_EQ(box.TextView(), "a\r\nb");
    EXPECT_EQ(box.ColorAt(3), vbBlack);
    EXPECT_EQ(box.RemovedAhead(), 0u);
    EXPECT_EQ(box.SelStart(), 0);
}

// Gives each test its own scripted host, since GoogleTest builds a new fixture per test, and
// unsets it afterwards so that queued answers don't reach other tests.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetHost(host); }
    void TearDown() override { platform::SetHost(nullptr); }
    std::shared_ptr<platform::ScriptedHost> host = std::make_shared<platform::ScriptedHost>();
};

TEST_F(DialogTest, CommonDialogAsksTheHostAndReportsCancel) {
    CommonDialog dialog;
    dialog.SetProperty("DialogTitle", Variant("Save log"));
    dialog.SetProperty("Flags", Variant(cdlOFNOverwritePrompt | cdlOFNHideReadOnly));
    dialog.SetProperty("FileName", Variant("old.txt"));
    // Answers are used up in order, one per ShowSave: a path first, then two cancels.
    host->QueueSaveFileName("/tmp/log.txt");
    host->QueueSaveFileName(std::nullopt);
    host->QueueSaveFileName(std::nullopt);

    dialog.ShowSave();
    EXPECT_EQ(platform::CStr(dialog.GetProperty("FileName")), "/tmp/log.txt");
    ASSERT_EQ(host->SaveFileDialogs().size(), 1u);
    EXPECT_EQ(host->SaveFileDialogs()[0].title, "Save log");
    EXPECT_EQ(host->SaveFileDialogs()[0].initialFile, "old.txt");

    dialog.CallMethod("ShowSave");  // cancelled without CancelError: FileName stays
    EXPECT_EQ(platform::CStr(dialog.GetProperty("FileName")), "/tmp/log.txt");
    dialog.SetProperty("CancelError", Variant(true));
    EXPECT_EQ(ErrorNumber([&] { dialog.ShowSave(); }), cdlCancel);
}

TEST_F(DialogTest, PicturesAreSharedObjects) {
    const auto file = std::filesystem::temp_directory_path() / "widgets_test_logo.gif";
    // LoadPicture raises 53 for a file that doesn't exist, so a real one is written here. The size
    // comes from the host's 32 by 16 entry, not from these six bytes.
    std::ofstream(file) << "GIF89a";
    host->SetPicture(file, platform::PictureInfo{true, 32, 16});

    const PicturePtr logo = LoadPicture(file);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->Width(), 32);
    EXPECT_EQ(LoadPicture(""), nullptr);
    EXPECT_EQ(ErrorNumber([&] { LoadPicture(file.string() + ".missing"); }), 53);

    ImageList images;
    images.ListImages().Add(logo, "Logo");
    Image image;
    // Key lookup ignores case, so "logo" finds the picture added as "Logo"; the image then refers
    // to that same object, not a copy.
    image.SetProperty("Picture", Variant(images.ListImages().Item("logo")));
    EXPECT_EQ(image.Picture(), logo);
    EXPECT_EQ(image.GetProperty("Picture").ObjectRef(), platform::ObjectPtr(logo));
    EXPECT_EQ(ErrorNumber([&] { image.SetProperty("Picture", Variant("logo.gif")); }), 13);
    image.SetProperty("Picture", Variant::Nothing());
    EXPECT_EQ(image.Picture(), nullptr);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace widgets
