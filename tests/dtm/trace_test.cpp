/*
 * Checks the text of a trace line, the switch in DTM.ini that turns tracing on, and what happens
 * when the file cannot be written. A line holds the time, the DTM name, the tag, the system tag,
 * the place and the message, and ends with CRLF. The time comes from the current event loop's
 * clock, which the fixture holds still so that whole lines can be compared. The switch value, the
 * DTM name and the component folder are shared by the whole process, so the fixture saves or
 * resets them around each of its tests.
 */
#include "dtm/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/dtm_context.h"
#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "platform/clock.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/vb_date.h"

namespace dtm {
namespace {

namespace fs = std::filesystem;

// A data element that only has a name and a transient value.
class TagElement : public framework::IPrivateDataElement {
  public:
    TagElement(std::string name, platform::Variant value)
        : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& IPrivateDataElement_Name() const override { return name_; }
    void IPrivateDataElement_SetName(const std::string& value) override { name_ = value; }
    int32_t IPrivateDataElement_ValueType() const override { return 0; }
    void IPrivateDataElement_SetValueType(int32_t) override {}
    int32_t IPrivateDataElement_ValueTypeLength() const override { return 0; }
    void IPrivateDataElement_SetValueTypeLength(int32_t) override {}
    int32_t IPrivateDataElement_StatusFlags() const override { return 0; }
    void IPrivateDataElement_SetStatusFlags(int32_t) override {}
    int32_t IPrivateDataElement_ElementMode() const override { return 0; }
    void IPrivateDataElement_SetElementMode(int32_t) override {}
    platform::Variant IPrivateDataElement_TransientValue() const override { return value_; }
    void IPrivateDataElement_SetTransientValue(const platform::Variant& v) override { value_ = v; }
    platform::Variant IPrivateDataElement_PersistentValue() const override { return {}; }
    void IPrivateDataElement_SetPersistentValue(const platform::Variant&) override {}
    platform::Variant IPrivateDataElement_DeviceValue() const override { return {}; }
    void IPrivateDataElement_SetDeviceValue(const platform::Variant&) override {}
    // From here on the load and save calls report success without doing anything; no value of this
    // element ever reaches a bag or an XML node.
    bool IPrivateDataElement_InitNew(bool, framework::DTMContext&) override { return true; }
    bool IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag&,
                                             framework::DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_WriteToPropBag(platform::PropertyBag&,
                                            framework::DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode,
                                                 framework::DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_WriteToDtmVariable(platform::XmlNode,
                                                framework::DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_WriteToDocVariable(platform::XmlNode,
                                                framework::DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_IsUploadParam(framework::DTMContext&) override { return false; }
    bool IPrivateDataElement_IsDownloadParam(framework::DTMContext&) override { return false; }
    bool IPrivateDataElement_IsDeviceCommand(framework::DTMContext&) override { return false; }
    int32_t IPrivateDataElement_NestProcessLevel() const override { return 0; }
    void IPrivateDataElement_SetNestProcessLevel(int32_t) override {}

  private:
    std::string name_;
    platform::Variant value_;
};

// Both constants name the same moment and must be changed together. The month, day, hour, minute
// and second are 3, 4, 5, 6 and 7, so two swapped fields would show in the text.
const double kMorning = platform::DateSerialTime(2026, 3, 4, 5, 6, 7);
constexpr const char* kStamp = "2026-03-04 05:06:07";

// A component folder of its own with Resources/DTM.ini, a manual clock and a known DTM name;
// the process-wide trace state is reset before and after.
class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/dtm_trace_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        fs::create_directories(folder_ / "Resources");
        oldFolder_ = platform::App().Path;
        platform::SetComponentFolder(folder_);
        oldName_ = DTMName();
        SetDTMName("TQZ410 HART DTM");
        // Resetting before the INI file is written is fine, because the switch is read at the
        // first report and not at the reset.
        ResetTraceSwitchForTests();
        WriteIni("[TimeCritical]\nTrace=ExternalFile\n");
    }

    void TearDown() override {
        // The reset keeps a switch value read from this folder from reaching the next test, which
        // may use another one.
        ResetTraceSwitchForTests();
        SetDTMName(oldName_);
        platform::SetComponentFolder(oldFolder_);
        std::error_code ec;
        // One test leaves the trace file read-only, so the rights are given back before the
        // removal. The error code covers the tests that leave no trace file at all.
        fs::permissions(TraceFile(), fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }

    void WriteIni(const std::string& text) {
        std::ofstream(folder_ / "Resources" / "DTM.ini", std::ios::binary) << text;
    }

    fs::path TraceFile() const { return folder_ / "TraceInfoFile.txt"; }

    std::string ReadTrace() const {
        std::ifstream in(TraceFile(), std::ios::binary);
        std::ostringstream text;
        // If the file does not exist, nothing is copied and the result is an empty string, so a
        // missing trace fails a comparison instead of throwing.
        text << in.rdbuf();
        return text.str();
    }

    void ClearTrace() {
        std::error_code ec;
        fs::remove(TraceFile(), ec);
    }

    // The order of these three members matters. Members are built from top to bottom and destroyed
    // in reverse, so the loop gets a finished clock, and current_ ends while loop_ still exists.
    std::shared_ptr<platform::ManualClock> clock_ =
        std::make_shared<platform::ManualClock>(kMorning);
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    fs::path folder_;
    fs::path oldFolder_;
    std::string oldName_;
};

TEST_F(TraceTest, NothingContextMarksTagAndSystemTagUnavailable) {
    WriteTrace("DTMMain-Class_Initialize", "Begin", nullptr);
    EXPECT_EQ(ReadTrace(), std::string(kStamp) +
                               " TQZ410 HART DTM: TAG N.A.: SYST. N.A.: "
                               "DTMMain-Class_Initialize: Begin\r\n");
}

TEST_F(TraceTest, TagAndSystemTagPartsFollowTheContext) {
    struct Case {
        const char* name;
        bool modelCreated;
        bool hasTagElement;
        platform::Variant tag;
        std::string systemTag;
        std::string expectedParts;
    };
    // A tag shorter than eight characters is filled up with blanks: "ABCDE" gets three and "42"
    // gets six. A longer one is not cut. Without a built model the tag is not used even though the
    // element is there, and a context without a system tag gives EMPTY SYSTAG, which differs from
    // the SYST. N.A. of a null context.
    const Case cases[] = {
        {"model not built", false, true, platform::Variant("FT-101"), "",
         "TAG N.A.: EMPTY SYSTAG: "},
        {"model not built, system tag", false, true, platform::Variant("FT-101"), "Sys1",
         "TAG N.A.: Sys1: "},
        {"five characters padded", true, true, platform::Variant("ABCDE"), "Sys1",
         "ABCDE   : Sys1: "},
        {"eight characters as they are", true, true, platform::Variant("ABCDEFGH"), "Sys1",
         "ABCDEFGH: Sys1: "},
        {"twelve characters whole", true, true, platform::Variant("ABCDEFGHIJKL"), "Sys1",
         "ABCDEFGHIJKL: Sys1: "},
        {"empty tag", true, true, platform::Variant(""), "Sys1", "EMPTYTAG: Sys1: "},
        {"numeric tag as text", true, true, platform::Variant(int32_t{42}), "",
         "42      : EMPTY SYSTAG: "},
        {"Null tag", true, true, platform::Variant::Null(), "Sys1", "EMPTYTAG: Sys1: "},
        {"no tag element", true, false, platform::Variant(), "Sys1", "EMPTYTAG: Sys1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports are appended, so without this the comparison would also see the lines of the
        // earlier rows.
        ClearTrace();
        const framework::DTMContextPtr context = framework::DTMContext::Create();
        context->SetSystemTag(c.systemTag);
        context->Parameters()->SetModelCreated(c.modelCreated);
        if (c.hasTagElement) {
            context->Parameters()->Add(std::make_shared<TagElement>("~/Tag", c.tag));
        }
        WriteTrace("DTMMain-IDtm_Config", "End", context.get());
        EXPECT_EQ(ReadTrace(), std::string(kStamp) + " TQZ410 HART DTM: " + c.expectedParts +
                                   "DTMMain-IDtm_Config: End\r\n");
    }
}

TEST_F(TraceTest, EmptyDtmNameLeavesBlankThenSeparator) {
    // An empty name is not skipped together with its separator: the line reads "05:06:07 : TAG
    // N.A.", so the number of fields stays the same.
    SetDTMName("");
    WriteTrace("-Mapping_CNr_To_HardwareA", "RetValue = FALSE", nullptr);
    EXPECT_EQ(ReadTrace(), std::string(kStamp) +
                               " : TAG N.A.: SYST. N.A.: -Mapping_CNr_To_HardwareA: "
                               "RetValue = FALSE\r\n");
}

TEST_F(TraceTest, MidnightShowsTheDateAlone) {
    // At midnight the date value has no fraction, and the general date format then leaves out the
    // time. The stamp is ten characters long here instead of nineteen.
    clock_->SetOleDate(platform::DateSerialTime(2026, 3, 4));
    WriteTrace("A", "B", nullptr);
    EXPECT_EQ(ReadTrace(), "2026-03-04 TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: B\r\n");
}

// A loop's own manual clock starts at the machine's local time: the lines of separate runs
// carry the day they were written.
TEST_F(TraceTest, AFreshLoopClockDatesTheLineToday) {
    // floor() drops the time of day, which leaves the ten-character date that is cut from the line
    // below. The day is taken before and after the report, so a run across midnight still passes.
    const auto today = [] {
        return platform::FormatGeneralDate(std::floor(platform::SystemClock().NowOleDate()));
    };
    const std::string before = today();
    platform::EventLoop fresh{std::make_shared<platform::ManualClock>()};
    // Takes over from the fixture's loop until the end of the test. It is declared after fresh, so
    // it is destroyed first and does not outlive its loop.
    platform::EventLoop::ScopedCurrent current(fresh);
    WriteTrace("A", "B", nullptr);
    const std::string day = ReadTrace().substr(0, 10);
    EXPECT_TRUE(day == before || day == today()) << ReadTrace();
}

TEST_F(TraceTest, EachReportAppendsOneLine) {
    WriteTrace("A", "first", nullptr);
    // The step is in milliseconds: 1000 moves the stamp from 05:06:07 to 05:06:08.
    clock_->Advance(1000);
    WriteTrace("A", "second", nullptr);
    EXPECT_EQ(ReadTrace(), std::string(kStamp) +
                               " TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: first\r\n"
                               "2026-03-04 05:06:08 TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: "
                               "second\r\n");
}

TEST_F(TraceTest, AnyOtherSwitchValueTurnsTracingOffForGood) {
    // The value must match ExternalFile exactly, including its letter case. Any other non-empty
    // value is remembered at the first report, so correcting the file afterwards has no effect
    // until the switch is reset, as happens at the start of each round.
    for (const char* value : {"externalfile", "Off", "EXTERNALFILE"}) {
        SCOPED_TRACE(value);
        ResetTraceSwitchForTests();
        WriteIni(std::string("[TimeCritical]\nTrace=") + value + "\n");
        WriteTrace("A", "off", nullptr);
        WriteIni("[TimeCritical]\nTrace=ExternalFile\n");  // corrected too late
        WriteTrace("A", "still off", nullptr);
        EXPECT_FALSE(fs::exists(TraceFile()));
    }
}

TEST_F(TraceTest, MissingKeyIsReadAgainAtEveryReport) {
    // A missing file, a missing key and an empty value all leave the switch undecided. Nothing is
    // remembered, so the next report reads the file again, and the last one finds ExternalFile
    // without a reset in between.
    fs::remove(folder_ / "Resources" / "DTM.ini");
    WriteTrace("A", "no file", nullptr);
    WriteIni("[TimeCritical]\nTraceFileSizeInMB=1\n");
    WriteTrace("A", "no key", nullptr);
    WriteIni("[TimeCritical]\nTrace=\n");
    WriteTrace("A", "empty value", nullptr);
    EXPECT_FALSE(fs::exists(TraceFile()));

    WriteIni("[TimeCritical]\nTrace=ExternalFile\n");
    WriteTrace("A", "on", nullptr);
    EXPECT_EQ(ReadTrace(),
              std::string(kStamp) + " TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: on\r\n");
}

TEST_F(TraceTest, UnwritableTraceFileLosesTheLineSilently) {
    // A folder where the file should be: opening fails for every user.
    fs::create_directory(TraceFile());
    EXPECT_FALSE(AppendTraceFile("x"));
    WriteTrace("A", "lost", nullptr);
    // Still being empty shows that the lost line was not written to some other file inside the
    // folder.
    EXPECT_TRUE(fs::is_empty(TraceFile()));
    fs::remove(TraceFile());
    // Only that line is lost: the trace goes on once the file can be written.
    WriteTrace("A", "kept", nullptr);
    EXPECT_EQ(ReadTrace(),
              std::string(kStamp) + " TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: kept\r\n");
    fs::remove(TraceFile());

    // A read-only file (only effective when the tests do not run with root rights).
    std::ofstream(TraceFile(), std::ios::binary) << "old\r\n";
    fs::permissions(TraceFile(), fs::perms::owner_read | fs::perms::group_read);
    // Asks the system instead of looking at the mode bits, because root may write in spite of
    // them. The answer decides which outcome is expected below.
    const bool writable = ::access(TraceFile().c_str(), W_OK) == 0;
    WriteTrace("A", "lost", nullptr);
    if (!writable) {
        EXPECT_FALSE(AppendTraceFile("x"));
        EXPECT_EQ(ReadTrace(), "old\r\n");
    } else {
        // Root may write any file: the line is appended after what was there.
        EXPECT_EQ(ReadTrace(), std::string("old\r\n") + kStamp +
                                   " TQZ410 HART DTM: TAG N.A.: SYST. N.A.: A: lost\r\n");
    }
}

TEST_F(TraceTest, AppendTraceFileReportsAMissingFolder) {
    // The missing folder is not created for the trace; the call returns false. The same call
    // succeeds once the folder exists, and it adds the CRLF itself.
    platform::SetComponentFolder(folder_ / "missing");
    EXPECT_FALSE(AppendTraceFile("x"));
    platform::SetComponentFolder(folder_);
    EXPECT_TRUE(AppendTraceFile("x"));
    EXPECT_EQ(ReadTrace(), "x\r\n");
}

TEST(TraceSecrets, PasswordElementsAreSecret) {
    EXPECT_TRUE(IsSecretElement("ServicePassword"));
    EXPECT_TRUE(IsSecretElement("servicepassword"));
    EXPECT_FALSE(IsSecretElement("AccessProtection"));
    // The match covers the whole name, though not its letter case: one extra character at the end
    // makes it an ordinary element.
    EXPECT_FALSE(IsSecretElement("ServicePassword2"));
    EXPECT_FALSE(IsSecretElement(""));
    // Names with a slash are recognised both with the name repeated after it and, in the next
    // line, with nothing after it.
    EXPECT_TRUE(IsSecretElement("p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup"));
    EXPECT_TRUE(IsSecretElement("p43161_32_passwort_setup/"));
    EXPECT_TRUE(IsSecretElement(
        "p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password"));
}

}  // namespace
}  // namespace dtm
