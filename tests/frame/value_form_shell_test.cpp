// Every store of a value takes the one form, the device values a method's written working copy
// leaves included: a value that is the element's own for the converter does not differ from
// it, an integer given back the value the file holds leaves the file as it was, and a value
// given where the project held no valid value is a change that the next save writes, also where
// the load gives it (a record's copy of the value it copies).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "demo_session_fixture.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// The saved data set of the instance, which the cases spoil between two sessions and read back.
constexpr const char* kBagFile = "FT-101.bag.xml";
constexpr const char* kRange =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kRate =
    "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate";
constexpr const char* kType = "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type";
constexpr const char* kSize =
    "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union";
constexpr const char* kPulseUnitCopy =
    "s42455_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls";
constexpr const char* kZeroTemperature =
    "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat";
// Printed when a load refuses stored values, so its absence shows that a reopen took them all.
constexpr const char* kLoadReport =
    "Values of the project that their parameters cannot hold were not loaded";

// The helpers are public because the table's lambdas are written in a class that TEST_F derives
// from this one, and C++ gives such a class no protected access through a plain ValueFormShellTest
// reference.
class ValueFormShellTest : public demo::testing::DemoSessionTest {
  public:
    // The table's checks below use these.
    using DemoSessionTest::out_;
    using DemoSessionTest::Script;
    // Reads the file itself rather than the session's state, byte for byte. A file that cannot be
    // opened gives an empty string.
    std::string File() {
        std::ifstream in(fs::path(options_.Project) / kBagFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Trace() { return out_.str() + "\n--- errors:\n" + err_.str(); }
    // A missing path records a failure and returns an empty detail, so the caller's checks go on
    // without reading an empty optional.
    frame::ParameterDetail Detail(const std::string& path) {
        const auto detail = session_->Frame().Detail(session_->Tag(), path);
        EXPECT_TRUE(detail.has_value()) << path;
        return detail.value_or(frame::ParameterDetail{});
    }
    // After the session's end and a new load, path loads without a refusal and shows shown.
    void ExpectReopenedShows(const std::string& path, const std::string& shown) {
        // Clearing first limits the searches to what the reopen prints. A caller must therefore
        // look at earlier output before calling this.
        out_.str("");
        ASSERT_TRUE(Script("close\nopen\nshow " + path + "\n")) << Trace();
        EXPECT_EQ(out_.str().find(kLoadReport), std::string::npos) << Trace();
        // The expected text is a regular expression: in "value +200" the plus stands for one or
        // more spaces, not for a sign.
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(shown))) << Trace();
    }
    // The data-set part of the last status bar the output shows ("" none).
    std::string LastDataSetStatus() {
        // From "status bar: a | b" this gives "b": the last separator is found and its three
        // characters are skipped. A line without a separator comes back whole.
        const std::string out = out_.str();
        const size_t bar = out.rfind("status bar:");
        if (bar == std::string::npos) return {};
        const std::string line = out.substr(bar, out.find('\n', bar) - bar);
        const size_t part = line.rfind(" | ");
        return part == std::string::npos ? line : line.substr(part + 3);
    }
};

constexpr const char* kSaved = "The data set is saved";
constexpr const char* kNotSaved = "The data set has changes that are not saved";

// Each case runs two sessions on one project: the first saves a data set, the file is then spoiled
// where the case asks for it, and the second session's script is checked.
TEST_F(ValueFormShellTest, EveryStoreTakesTheOneFormAndEndingNoValidValueIsAChange) {
    // These beginnings of entries serve both in the pattern and in the replacement. This one stops
    // before the type number, so a case can spoil the type and the value together, while the Flags
    // ones leave only the number open.
    const std::string rangeEntry = std::string("<Property name=\"") + kRange + "\" type=\"";
    const std::string rateFlags = std::string("<Property name=\"") + kRate + ".Flags\" type=\"3\">";
    // Both cases that use this document export it in their first session, before the file is
    // spoiled, so it holds valid values.
    const std::string document = (folder_ / "document.xml").string();
    const std::string copyEntry = std::string("<Property name=\"") + kPulseUnitCopy + "\" type=\"";
    const std::string typeFlags = std::string("<Property name=\"") + kType + ".Flags\" type=\"3\">";
    // A document that offers the transducer type alone, as the row shows it.
    const std::string typeDocument = (folder_ / "type.xml").string();
    fs::create_directories(folder_);
    // The temporary stream is closed at the end of this statement, so the document is complete
    // before a session imports it.
    std::ofstream(typeDocument)
        << "<FDT xmlns=\"x-schema:DTMParameterSchema.xml\" "
           "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><DtmDevice "
           "fdt:tag=\"FT-410\"><ExportedVariables><fdt:DtmVariables name=\"Parameters\">"
           "<fdt:DtmVariable name=\""
        << kType
        << "\" statusFlag=\"ok\"><fdt:Value><fdt:Display string=\"1\"/></fdt:Value>"
           "</fdt:DtmVariable></fdt:DtmVariables></ExportedVariables></DtmDevice></FDT>";
    const struct {
        const char* name;
        std::string prepare;  // run in a first session, whose end saves
        std::string spoil;    // a pattern of the saved file replaced by spoiled ("" none)
        std::string spoiled;
        std::string script;  // the second session
        std::function<void(ValueFormShellTest&)> check;
    } cases[] = {
        {"the zero point's working copy written by a calibration", "new\nupload\n", "", "",
         "open\nupload\nset ServicePassword 5190\nnav\nnode \"Zero-point calibration\"\n"
         "press next\npress next\npress next\n",
         [](ValueFormShellTest& t) {
             // Without a device value there would be nothing to compare, so its presence is
             // checked as well as the missing difference.
             const frame::ParameterDetail detail = t.Detail(kZeroTemperature);
             EXPECT_TRUE(detail.DeviceValue.has_value());
             EXPECT_FALSE(detail.DiffersFromDevice) << detail.DeviceValue.value_or("none");
         }},
        {"an integer set away and back to the value the file holds", "new\nupload\n", "", "",
         "open\nset Zero_Calib_Mode 2\nset Zero_Calib_Mode 0\nclose\n",
         [](ValueFormShellTest& t) {
             // The type is part of the search, so an equal 0 stored under another type would fail.
             // The script's own close has already written the file.
             EXPECT_NE(t.File().find("<Property name=\"Zero_Calib_Mode\" type=\"2\">0<"),
                       std::string::npos);
         }},
        {"a refused value set to the default it shows", "new\n", rangeEntry + "[0-9]+\">[^<]*<",
         rangeEntry + "8\">abc<", std::string("open\nset ") + kRange + " 200\nnav\n",
         [](ValueFormShellTest& t) {
             // The value set equals the default on show, yet it must count as a change because the
             // file held "abc". The status is read first, as the reopen clears the output.
             EXPECT_EQ(t.LastDataSetStatus(), kNotSaved);
             t.ExpectReopenedShows(kRange, "value +200 kg/s\n");
         }},
        {"a value marked needed set to the value it holds", "new\n", rateFlags + "[0-9]+<",
         rateFlags + "83886088<", std::string("open\nset ") + kRate + " 100\nnav\n",
         [](ValueFormShellTest& t) {
             EXPECT_EQ(t.LastDataSetStatus(), kNotSaved);
             t.ExpectReopenedShows(kRate, "state +ok\n");
         }},
        {"an import of the default a refused value shows", "new\nexport " + document + "\n",
         rangeEntry + "[0-9]+\">[^<]*<", rangeEntry + "8\">abc<", "open\nimport " + document + "\n",
         [](ValueFormShellTest& t) { t.ExpectReopenedShows(kRange, "value +200 kg/s\n"); }},
        {"a transducer type marked needed, imported as it is shown, keeps its size",
         std::string("new\nset ") + kType + " 1\nset " + kSize + " 3\n", typeFlags + "[0-9]+<",
         typeFlags + "83886088<", "open\nimport " + typeDocument + "\n",
         [](ValueFormShellTest& t) {
             // The import's result has to be looked for here, before the first reopen clears the
             // output.
             EXPECT_TRUE(std::regex_search(t.out_.str(), std::regex("import of [^\n]*: True\n")))
                 << t.Trace();
             t.ExpectReopenedShows(kType, "state +ok\n");
             // Searches the output of the reopen just above, which showed the type's row.
             EXPECT_TRUE(std::regex_search(t.out_.str(), std::regex("value +Transducer type 1\n")));
             // The size was set to 3 in the first session. Importing type 1 over type 1 must end
             // the mark without resetting the size that depends on it.
             t.ExpectReopenedShows(kSize, "value +Size 3\n");
         }},
        {"a record's copy of a refused entry, given its value by the load", "new\nupload\n",
         copyEntry + "[0-9]+\">[^<]*<", copyEntry + "8\">abc<", "open\nnav\n",
         [](ValueFormShellTest& t) {
             // The script sets nothing, so the unsaved change can only come from the load.
             EXPECT_EQ(t.LastDataSetStatus(), kNotSaved);
             t.ExpectReopenedShows(kPulseUnitCopy, "state +ok\n");
         }},
        {"an import of the value a value marked needed holds", "new\nexport " + document + "\n",
         rateFlags + "[0-9]+<", rateFlags + "83886088<", "open\nimport " + document + "\n",
         [](ValueFormShellTest& t) { t.ExpectReopenedShows(kRate, "state +ok\n"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A project of its own for each case keeps one case's spoiled file from reaching the next.
        const std::string project = "case" + std::to_string(++n);
        Start(project);
        // The added close saves the file that the edit below changes. A failure here ends the
        // whole test, not just this case.
        ASSERT_TRUE(Script(c.prepare + "close\n")) << Trace();
        if (!c.spoil.empty()) {
            // Dots, bars and slashes are escaped so that paths match literally: "a/b" becomes
            // "a\/b", while "[0-9]+" keeps its meaning as a pattern.
            demo::testing::Edit(fs::path(options_.Project) / kBagFile,
                                std::regex_replace(c.spoil, std::regex(R"([.|/])"), R"(\$&)"),
                                c.spoiled);
        }
        // The same name again, so the second session opens the files the first one saved.
        Start(project);
        EXPECT_TRUE(Script(c.script)) << Trace();
        // The text is taken now, so a failure in the check still shows the script's output after a
        // reopen has cleared it.
        SCOPED_TRACE(Trace());
        c.check(*this);
    }
}

}  // namespace
