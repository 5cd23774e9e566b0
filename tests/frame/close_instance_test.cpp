// Closing an instance in the terminal session: its user interfaces close first, then the
// channel, then the DTM. User interfaces at work end their exchanges quietly; one that refuses
// (a running method) keeps the instance open with its channel and user interfaces, and after a
// close that succeeded the next navigation is a new one. A close whose save fails keeps the
// instance with its values, and the next close saves before it lets the instance go; so does
// every other save that fails, and nothing shows the data set saved meanwhile. At the program's
// end an instance whose close was refused is released all the same, and the line says how.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "platform/xml.h"
#include "session.h"

namespace {

class CloseInstanceShellTest : public demo::testing::DemoSessionTest {};

// The instance is closed (close, or quit and the program's end) while the live list reads and
// the simulation runs: no user interface reports a failed communication.
TEST_F(CloseInstanceShellTest, ClosingWithObservationAtWorkReportsNoError) {
    const char* const endings[] = {"close\n", "quit\n"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        out_.str("");
        err_.str("");
        const std::string script = std::string() +
                                   "new\n"
                                   "upload\n"
                                   "open-ui 60\n"
                                   "simulate a 0.012\n"
                                   "open-ui 41\n"
                                   "wait 5s\n" +
                                   ending;
        EXPECT_TRUE(Run(script));
        EXPECT_TRUE(session_->Close());  // as the program does when the session ends
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find("simulating"), std::string::npos);
        EXPECT_NE(out.find("waited 5.000 s"), std::string::npos);
        EXPECT_EQ(out.find("message box"), std::string::npos);
        EXPECT_EQ(err_.str().find("error"), std::string::npos);
        EXPECT_NE(err_.str().find("(instance FT-101 released)"), std::string::npos);
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
}

class CloseInstanceKeptShellTest : public demo::testing::DemoKeptSessionTest {};

TEST_F(CloseInstanceKeptShellTest, RefusedCloseKeepsTheInstanceAndALaterOneStartsAfresh) {
    ASSERT_TRUE(Run("new\nupload\nnav\nnode \"Current output A calibration\"\npress next\n"))
        << err_.str();
    demo::Session& s = *session_;
    const std::string navigation = s.NavigationId;
    ASSERT_FALSE(navigation.empty());
    const auto dtm = s.Frame().Dtm(s.Tag());

    // The running method refuses: the close fails and nothing was taken from the instance.
    err_.str("");
    EXPECT_FALSE(Run("close\n"));
    EXPECT_NE(err_.str().find("stays open"), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find("released"), std::string::npos) << err_.str();
    EXPECT_TRUE(s.Frame().IsOpen(s.Tag()));
    EXPECT_EQ(s.Frame().Dtm(s.Tag()), dtm);
    EXPECT_TRUE(s.Frame().IsConnected(s.Tag()));
    EXPECT_TRUE(s.Interfaces().IsOpen(navigation));
    EXPECT_EQ(s.Frame().Container(s.Tag())->Count("OnPreparedToRelease"), 0u);
    out_.str("");
    EXPECT_TRUE(Run("step\n"));
    EXPECT_NE(out_.str().find("(state 1)"), std::string::npos) << out_.str();

    // Once the method is back in its first step the close goes through, with every user
    // interface of the instance; open and nav then build a new navigation on the new DTM,
    // which takes a value.
    err_.str("");
    ASSERT_TRUE(Run("press cancel\nclose\n")) << err_.str();
    EXPECT_FALSE(s.Frame().IsOpen(s.Tag()));
    EXPECT_TRUE(s.Interfaces().OpenIds().empty());
    ASSERT_TRUE(
        Run("open\nnav\nnode \"Pulse output D\"\n"
            "enter \"Pulse output D maximum pulse rate\" 50\n"))
        << err_.str();
    EXPECT_FALSE(s.NavigationId.empty());
    EXPECT_NE(s.NavigationId, navigation);
    EXPECT_NE(s.Frame().Dtm(s.Tag()), dtm);
    EXPECT_NE(out_.str().find("Pulse output D maximum pulse rate = 50 Hz"), std::string::npos)
        << out_.str();
}

// The save a close needs fails (a folder stands where the file goes): the instance stays open
// with the value it holds beyond the file. The DTM asks for that save only once; the frame
// saves at every later close itself until a save succeeds, and only then lets the instance go.
TEST_F(CloseInstanceKeptShellTest, AFailedSaveOnCloseKeepsTheInstanceUntilASaveSucceeds) {
    constexpr const char* kPath =
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
    demo::Session& s = *session_;
    ASSERT_TRUE(Run(std::string("new\nnav\nset ") + kPath + " 250\n")) << err_.str();
    const auto dtm = s.Frame().Dtm(s.Tag());
    const std::filesystem::path file = s.Frame().InstanceFile(s.Tag());
    const auto value = [&] { return s.Frame().Parameter(s.Tag(), kPath)->Value; };
    const auto blockTheFile = [&] {
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
    };
    blockTheFile();

    // Twice: first the DTM's save request fails, then the frame's own save.
    for (const int attempt : {1, 2}) {
        SCOPED_TRACE(attempt);
        err_.str("");
        EXPECT_FALSE(Run("close\n"));
        EXPECT_NE(err_.str().find("error: the instance FT-101 stays open: its data set was not "
                                  "saved: "),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(err_.str().find("released"), std::string::npos) << err_.str();
        ASSERT_TRUE(s.Frame().IsOpen(s.Tag()));
        EXPECT_EQ(s.Frame().Dtm(s.Tag()), dtm);
        EXPECT_EQ(value(), "250");
        // The navigation closed with the close; the session does not hold it any more.
        EXPECT_TRUE(s.NavigationId.empty());
        EXPECT_TRUE(s.Interfaces().OpenIds().empty());
    }
    EXPECT_EQ(s.Frame().Container(s.Tag())->Count("SaveRequest"), 1u);

    // The instance goes on as it was: it takes another value, shows its pages again.
    ASSERT_TRUE(Run(std::string("nav\nset ") + kPath + " 260\n")) << err_.str();

    // With the folder gone, the close saves and lets the instance go; open brings the value.
    std::filesystem::remove(file);
    err_.str("");
    ASSERT_TRUE(Run("close\n")) << err_.str();
    EXPECT_NE(err_.str().find("(instance FT-101 released)"), std::string::npos) << err_.str();
    ASSERT_TRUE(Run("open\n")) << err_.str();
    EXPECT_NE(s.Frame().Dtm(s.Tag()), dtm);
    EXPECT_EQ(value(), "260");

    // A save of its own in between settles what a failed close left: the next close, which the
    // DTM asks no save of, lets the instance go without trying one (the file's place is
    // blocked again, and the close succeeds).
    ASSERT_TRUE(Run(std::string("set ") + kPath + " 270\n")) << err_.str();
    blockTheFile();
    EXPECT_FALSE(Run("close\n"));
    std::filesystem::remove(file);
    ASSERT_TRUE(Run("save\n")) << err_.str();
    const std::filesystem::path kept = folder_ / "kept.xml";
    std::filesystem::copy_file(file, kept);
    blockTheFile();
    ASSERT_TRUE(Run("close\n")) << err_.str();
    std::filesystem::remove(file);
    std::filesystem::rename(kept, file);
    ASSERT_TRUE(Run("open\n")) << err_.str();
    EXPECT_EQ(value(), "270");
}

// Value at 100 % of terminal A (mass flow), 200 kg/s in a new data set.
constexpr const char* kFullMassA =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

// Every way a save comes about fails while a folder stands where the file goes: the data set
// still shows its change (status bar, row), the first close keeps the instance, and once the
// place is free the next close saves the value before it lets the instance go.
TEST_F(CloseInstanceKeptShellTest, EverySaveThatFailsIsOwedToTheNextClose) {
    constexpr const char* kUnsaved = "The data set has changes that are not saved";
    const struct {
        const char* name;
        const char* value;
        // The row shows the change, an imported one too: it waits for a download.
        const char* state;
        // Changes the value and has it saved; true when the save it asked for was refused.
        std::function<bool(demo::Session&, const std::function<bool(const std::string&)>&)> change;
    } cases[] = {
        {"the save command", "250", "changed",
         [](demo::Session&, const std::function<bool(const std::string&)>& run) {
             return !run(std::string("set ") + kFullMassA + " 250\nsave\n");
         }},
        {"an import, which asks for a save", "260", "changed",
         [](demo::Session& s, const std::function<bool(const std::string&)>&) {
             const auto dtm = s.Frame().Dtm(s.Tag());
             auto doc = platform::XmlDocument::Create();
             EXPECT_TRUE(doc->LoadXml(dtm->IDtmParameter_GetParameters("FDT")));
             for (auto& variable : doc->SelectNodes("//fdt:DtmVariable")) {
                 if (variable.GetAttribute("name") != kFullMassA) continue;
                 variable.SelectSingleNode("fdt:Value/fdt:Display")
                     .SetAttribute("string", "260[kg/s]");
             }
             EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", doc->Xml()));
             const auto container = s.Frame().Container(s.Tag());
             const auto requests = container->Calls("SaveRequest");
             return !requests.empty() && !requests.back().Success;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.reset();  // one session at a time: each has its own loop
        std::filesystem::remove_all(folder_);
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        demo::Session& s = *session_;
        ASSERT_TRUE(Run("new\n")) << err_.str();
        const std::filesystem::path file = s.Frame().InstanceFile(s.Tag());
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);

        err_.str("");
        EXPECT_TRUE(c.change(s, [&](const std::string& script) { return Run(script); }))
            << err_.str();
        const auto row = [&] { return *s.Frame().Parameter(s.Tag(), kFullMassA); };
        EXPECT_EQ(row().Value, c.value);
        EXPECT_EQ(row().State, c.state);
        out_.str("");
        ASSERT_TRUE(Run("nav\n")) << err_.str();
        EXPECT_NE(out_.str().find(kUnsaved), std::string::npos) << out_.str();

        // The close owes the save; after it failed the data set still shows as not saved.
        EXPECT_FALSE(Run("close\n"));
        EXPECT_NE(err_.str().find("its data set was not saved"), std::string::npos) << err_.str();
        out_.str("");
        ASSERT_TRUE(Run("nav\n")) << err_.str();
        EXPECT_NE(out_.str().find(kUnsaved), std::string::npos) << out_.str();

        std::filesystem::remove(file);
        ASSERT_TRUE(Run("close\nopen\n")) << err_.str();
        EXPECT_EQ(row().Value, c.value);
        EXPECT_EQ(row().State, "ok");
        ASSERT_TRUE(Run("close\n")) << err_.str();
    }
}

// The program ends while a method at work refused the close: the instance is released all the
// same and the line says whether its data set reached the file; the file holds what it says.
TEST_F(CloseInstanceKeptShellTest, TheProgramsEndTellsWhatBecameOfTheInstance) {
    const struct {
        const char* name;
        bool blocked;  // a folder stands where the file goes
        const char* line;
        const char* stored;
    } cases[] = {
        {"the file takes the save", false,
         "error: the program ends: FT-101 was released all the same, its user interfaces "
         "dropped; its data set is saved to ",
         "250"},
        {"the file's place is blocked", true, "what it holds beyond its last save is lost", "200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.reset();  // one session at a time: each has its own loop
        std::filesystem::remove_all(folder_);
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nclose\nopen\nconnect\nset " + std::string(kFullMassA) +
                        " 250\nnode \"Zero-point calibration\"\npress next\n"))
            << err_.str();
        const std::filesystem::path file = session_->Frame().InstanceFile(session_->Tag());
        const std::filesystem::path kept = folder_ / "kept.xml";
        if (c.blocked) {
            std::filesystem::rename(file, kept);
            std::filesystem::create_directory(file);
        }
        Run("quit\n");
        EXPECT_FALSE(session_->Close());  // as the program does when the session ends
        err_.str("");
        session_->EndWithInstanceOpen();
        EXPECT_NE(err_.str().find(c.line), std::string::npos) << err_.str();
        session_.reset();
        if (c.blocked) {
            std::filesystem::remove(file);
            std::filesystem::rename(kept, file);
        }
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("open\n")) << err_.str();
        EXPECT_EQ(session_->Frame().Parameter(session_->Tag(), kFullMassA)->Value, c.stored);
    }
}

}  // namespace
