/*
 * Exercises the host through which message boxes, file dialogs, document opening and picture
 * loading are answered without a user. The console host picks the default button, cancels dialogs
 * and writes the message to stderr. The scripted host takes answers from queues filled beforehand,
 * falls back to the same defaults once a queue is empty, and records boxes, dialogs and opened
 * paths for later checks. Host() and SetHost work on one shared host, so a test that installs its
 * own has to put the console host back.
 */
#include "platform/host_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_host.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One part of the flags picks the button group and another the position in it, while icon flags
// must not change the result. For vbYesNoCancel | vbQuestion | vbDefaultButton2 the group is Yes,
// No, Cancel, so the answer is No.
TEST(HostServicesTest, DefaultAnswerIsTheDefaultButtonOfTheGroup) {
    struct Case {
        int buttons;
        int answer;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKOnly | vbInformation, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore, vbAbort},
        {vbAbortRetryIgnore | vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
        {vbYesNoCancel | vbQuestion, vbYes},
        {vbYesNoCancel | vbQuestion | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbYesNo | vbExclamation, vbYes},
        {vbYesNo | vbCritical | vbDefaultButton2, vbNo},
        {vbRetryCancel | vbDefaultButton2, vbCancel},
        {vbOKOnly | vbDefaultButton2, vbOK},  // no second button: the first one
        {vbYesNo | vbDefaultButton3, vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons));
        EXPECT_EQ(DefaultMsgBoxAnswer(c.buttons), c.answer);
        // The console host has to agree with the free function for the same flags.
        EXPECT_EQ(ConsoleHost().MsgBox("prompt", c.buttons, "title"), c.answer);
    }
}

// Gives each test a directory of its own. Process id and test name together keep parallel runs and
// neighbouring tests apart.
class TempDir : public ::testing::Test {
  protected:
    fs::path dir_ = fs::temp_directory_path() /
                    ("host_services_test_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    // A GIF header with the given logical screen size.
    fs::path WriteGif(const std::string& name, int w, int h) {
        const fs::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary);
        // Sizes go low byte first, as GIF stores them: a width of 513 is written as 01 02. Byte
        // returns char, so the stream writes raw bytes and not decimal digits.
        out << "GIF89a" << Byte(w) << Byte(w >> 8) << Byte(h) << Byte(h >> 8) << '\0';
        return file;
    }

  private:
    static char Byte(int v) { return static_cast<char>(v & 0xFF); }
};

using ConsoleHostTest = TempDir;

TEST_F(ConsoleHostTest, WritesMessageBoxesAndCancelsDialogs) {
    ConsoleHost host;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(host.MsgBox("Save changes?", vbYesNo | vbDefaultButton2, "Device"), vbNo);
    // Ends the capture, so output of the later calls goes to the real stderr again.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Save changes?"), std::string::npos);
    EXPECT_NE(err.find("Device"), std::string::npos);

    EXPECT_EQ(host.GetOpenFileName("Open", "All|*.*", ""), std::nullopt);
    EXPECT_EQ(host.GetSaveFileName("Save", "All|*.*", "x.txt"), std::nullopt);

    const fs::path doc = WriteGif("manual.gif", 3, 4);
    // The result follows whether the file exists: the GIF was just written, missing.pdf never was.
    EXPECT_TRUE(host.ShellOpen(doc.string()));
    EXPECT_FALSE(host.ShellOpen((dir_ / "missing.pdf").string()));
    EXPECT_FALSE(host.ShellOpen(""));

    const PictureInfo pic = host.LoadPicture(doc);
    EXPECT_TRUE(pic.ok);
    EXPECT_EQ(pic.width, 3);
    EXPECT_EQ(pic.height, 4);
}

TEST(HostTest, SetHostInstallsAndNullRestoresConsoleHost) {
    EXPECT_NE(dynamic_cast<ConsoleHost*>(&Host()), nullptr);
    auto scripted = std::make_shared<ScriptedHost>();
    // The test keeps its own shared_ptr, so the records can be read here whichever host is
    // installed.
    SetHost(scripted);
    EXPECT_EQ(&Host(), scripted.get());
    Host().MsgBox("hello", vbOKOnly, "t");
    EXPECT_EQ(scripted->MsgBoxes().size(), 1u);
    // Needed for the tests that run later in this process, which would otherwise talk to the
    // scripted host. The EXPECT checks above don't return on failure, so this line is still
    // reached.
    SetHost(nullptr);
    EXPECT_NE(dynamic_cast<ConsoleHost*>(&Host()), nullptr);
}

TEST(ScriptedHostTest, MessageBoxesAreRecordedAndAnsweredFromTheQueue) {
    ScriptedHost host;
    host.QueueMsgBoxAnswer(vbNo);
    host.QueueMsgBoxAnswer(vbCancel);
    EXPECT_EQ(host.MsgBox("first", vbYesNoCancel, "A"), vbNo);
    EXPECT_EQ(host.MsgBox("second", vbYesNoCancel, "B"), vbCancel);
    EXPECT_EQ(host.PendingMsgBoxAnswers(), 0u);
    // Queue empty: the default button.
    EXPECT_EQ(host.MsgBox("third", vbOKCancel | vbDefaultButton2, "C"), vbCancel);

    const auto& calls = host.MsgBoxes();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].prompt, "first");
    EXPECT_EQ(calls[0].buttons, vbYesNoCancel);
    EXPECT_EQ(calls[0].title, "A");
    EXPECT_EQ(calls[0].answer, vbNo);
    EXPECT_EQ(calls[2].prompt, "third");
    EXPECT_EQ(calls[2].answer, vbCancel);
}

TEST(ScriptedHostTest, FileDialogsAnswerFromSeparateQueuesThenCancel) {
    ScriptedHost host;
    host.QueueOpenFileName("/data/in.xml");
    // A queued nullopt is an answer of its own, a cancelled dialog, and uses up one entry. The
    // third open call gets the same result from the empty queue.
    host.QueueOpenFileName(std::nullopt);
    host.QueueSaveFileName("/data/out.xml");

    // The save call comes first although its answer was queued last; this works only with one
    // queue per kind of dialog.
    EXPECT_EQ(host.GetSaveFileName("Save", "XML|*.xml", "dev.xml"), "/data/out.xml");
    EXPECT_EQ(host.GetOpenFileName("Open", "XML|*.xml", ""), "/data/in.xml");
    EXPECT_EQ(host.GetOpenFileName("Open again", "XML|*.xml", ""), std::nullopt);
    EXPECT_EQ(host.GetOpenFileName("Open once more", "XML|*.xml", ""), std::nullopt);
    EXPECT_EQ(host.GetSaveFileName("Save again", "", ""), std::nullopt);

    ASSERT_EQ(host.OpenFileDialogs().size(), 3u);
    EXPECT_EQ(host.OpenFileDialogs()[1].title, "Open again");
    ASSERT_EQ(host.SaveFileDialogs().size(), 2u);
    EXPECT_EQ(host.SaveFileDialogs()[0].filter, "XML|*.xml");
    EXPECT_EQ(host.SaveFileDialogs()[0].initialFile, "dev.xml");
}

using ScriptedHostFileTest = TempDir;

TEST_F(ScriptedHostFileTest, ShellOpenIsRecordedWithExistenceOrFixedResult) {
    ScriptedHost host;
    const fs::path doc = WriteGif("doc.gif", 1, 1);
    const std::string missing = (dir_ / "missing.pdf").string();
    EXPECT_TRUE(host.ShellOpen(doc.string()));
    EXPECT_FALSE(host.ShellOpen(missing));
    // From here the fixed result overrides the existence check both ways: true for a missing file,
    // then false for an existing one.
    host.SetShellOpenResult(true);
    EXPECT_TRUE(host.ShellOpen(missing));
    host.SetShellOpenResult(false);
    EXPECT_FALSE(host.ShellOpen(doc.string()));
    // Paths are recorded in call order, with refused calls and repeats included.
    EXPECT_EQ(host.ShellOpens(),
              (std::vector<std::string>{doc.string(), missing, missing, doc.string()}));
}

TEST_F(ScriptedHostFileTest, LoadPictureReadsFilesUnlessOverridden) {
    ScriptedHost host;
    const fs::path real = WriteGif("real.gif", 20, 10);
    const fs::path fake = dir_ / "not_there.bmp";
    // The override is keyed by path and needs no file on disk; paths without one are read as
    // usual, so other.gif still fails.
    host.SetPicture(fake, {true, 640, 480});

    const PictureInfo a = host.LoadPicture(real);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.width, 20);
    EXPECT_EQ(a.height, 10);
    const PictureInfo b = host.LoadPicture(fake);
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.width, 640);
    EXPECT_EQ(b.height, 480);
    EXPECT_FALSE(host.LoadPicture(dir_ / "other.gif").ok);
}

}  // namespace
}  // namespace platform
