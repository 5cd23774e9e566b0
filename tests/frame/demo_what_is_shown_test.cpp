// What a new user meets in the terminal session: a command acts on the user interface opened
// last; the pictures show the units and labels the form shows, every label telling its row
// apart, values and units inside their columns, and whole captions; the step header counts the step
// the bar marks; a document printed with --xml stands alone on standard output; the navigation's
// picture tells that its tree goes on. Each case is one session (after an optional earlier run);
// pictures are read as XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "drawn_rows.h"
#include "platform/component_info.h"
#include "session.h"
#include "ui_frame/cut_label_reading.h"
#include "widgets/text_metrics.h"

namespace {

namespace fs = std::filesystem;

using testing_pictures::DrawnRow;
using testing_pictures::Number;
using testing_pictures::RowsOf;

// The byte ranges of the words (parts between spaces) of a label.
std::vector<std::pair<size_t, size_t>> WordsOf(const std::string& text) {
    std::vector<std::pair<size_t, size_t>> words;
    for (size_t at = text.find_first_not_of(' '); at != std::string::npos;
         at = text.find_first_not_of(' ', at)) {
        const size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(at, end);
        at = end;
    }
    return words;
}

// Whether a label showing pieces of title (the whole title: one piece) keeps a whole word of
// those in which its title differs from another label (the words between what both have alike
// at their beginnings and at their ends).
bool KeepsADifferingWord(const std::string& title, const std::vector<std::string>& pieces,
                         const std::string& other) {
    const auto mine = WordsOf(title);
    const auto theirs = WordsOf(other);
    const auto word = [](const std::string& t, std::pair<size_t, size_t> w) {
        return t.substr(w.first, w.second - w.first);
    };
    size_t same = 0;
    while (same < mine.size() && same < theirs.size() &&
           word(title, mine[same]) == word(other, theirs[same])) {
        ++same;
    }
    size_t sameEnd = 0;
    while (sameEnd < mine.size() - same && sameEnd < theirs.size() - same &&
           word(title, mine[mine.size() - 1 - sameEnd]) ==
               word(other, theirs[theirs.size() - 1 - sameEnd])) {
        ++sameEnd;
    }
    const std::vector<size_t> places =
        pieces.size() == 1 ? std::vector<size_t>{0} : testing_cuts::CutPlacesIn(title, pieces);
    for (size_t i = same; i + sameEnd < mine.size(); ++i) {
        for (size_t p = 0; p < places.size(); ++p) {
            if (places[p] <= mine[i].first && mine[i].second <= places[p] + pieces[p].size()) {
                return true;
            }
        }
    }
    return false;
}

// Every label lies inside its column, shows its whole label or a cut of it (pieces of it in
// their order joined by "…"), and differs from every other label of the picture; a cut label
// is no cut of another row's label, and of a cut label and another, one keeps a whole word in
// which they differ, so the two do not read alike.
void ExpectLabelsTellRowsApart(const std::vector<DrawnRow>& rows) {
    std::set<std::string> seen;
    for (const DrawnRow& row : rows) {
        if (row.Label.empty()) continue;
        SCOPED_TRACE(row.Title);
        EXPECT_LE(row.LabelRight, row.ValueLeft) << row.Label;
        EXPECT_TRUE(seen.insert(row.Label).second) << "drawn twice: " << row.Label;
        if (row.Label == row.Title) continue;
        const std::vector<std::string> pieces = testing_cuts::CutSegments(row.Label);
        ASSERT_GE(pieces.size(), 2u) << row.Label;
        size_t shown = 0;
        for (const std::string& piece : pieces) shown += piece.size();
        EXPECT_TRUE(!testing_cuts::CutPlacesIn(row.Title, pieces).empty() &&
                    shown < row.Title.size())
            << row.Label;
        for (const DrawnRow& other : rows) {
            if (&other == &row || other.Label.empty() || other.Title == row.Title) continue;
            // Nor is it a cut of the other's label: a reader could take it for that one.
            EXPECT_TRUE(testing_cuts::CutPlacesIn(other.Title, pieces).empty())
                << row.Label << " is a cut of " << other.Title;
            // A command whose caption shows its whole label is told apart by its caption where
            // its label column is too narrow for a whole word (the service parameters' 20 %).
            if (row.Value == row.Title) continue;
            EXPECT_TRUE(KeepsADifferingWord(row.Title, pieces, other.Title) ||
                        (other.Label != other.Title &&
                         KeepsADifferingWord(other.Title, testing_cuts::CutSegments(other.Label),
                                             row.Title)))
                << row.Label << " reads like " << other.Label;
        }
    }
}

// The value (or caption) of every row is seen inside its box; the unit is seen whole inside its
// row.
void ExpectTextsInsideTheirColumns(const std::vector<DrawnRow>& rows) {
    for (const DrawnRow& row : rows) {
        SCOPED_TRACE(row.Title);
        EXPECT_LE(row.TextRight, row.ValueRight);
        if (!row.Unit.empty()) {
            EXPECT_LE(row.UnitRight, row.RowRight) << row.Unit;
            EXPECT_TRUE(row.UnitClipLeft <= row.UnitLeft && row.UnitEnd <= row.UnitClipRight)
                << row.Unit << " from " << row.UnitLeft << " to " << row.UnitEnd
                << " in a clip from " << row.UnitClipLeft << " to " << row.UnitClipRight;
        }
    }
}

// The unit a picture draws on the row with the whole label title.
std::string UnitOf(const pugi::xml_document& picture, const std::string& title) {
    for (const DrawnRow& row : RowsOf(picture)) {
        if (row.Title == title) return row.Unit;
    }
    ADD_FAILURE() << "no row " << title;
    return {};
}

// The navigation's hosted page larger than its area: seen from its top left corner, a scroll
// bar along its right side and one along its bottom, none of it drawn past them.
void ExpectHostedPageScrolls(const pugi::xml_document& picture) {
    const pugi::xml_node page = picture.select_node("/svg/svg").node();
    ASSERT_TRUE(page) << "no hosted page";
    const int x = Number(page, "x");
    const int y = Number(page, "y");
    const int width = Number(page, "width");
    const int height = Number(page, "height");
    EXPECT_EQ(std::string(page.attribute("viewBox").value()),
              "0 0 " + std::to_string(width) + " " + std::to_string(height));
    const auto bar = [&](int bx, int by, int bw, int bh) {
        const std::string path = "/svg/rect[@x='" + std::to_string(bx) + "'][@y='" +
                                 std::to_string(by) + "'][@width='" + std::to_string(bw) +
                                 "'][@height='" + std::to_string(bh) + "']";
        return static_cast<bool>(picture.select_node(path.c_str()));
    };
    EXPECT_TRUE(bar(x + width, y, 255, height)) << "no vertical scroll bar";
    EXPECT_TRUE(bar(x, y + height, width, 255)) << "no horizontal scroll bar";
    EXPECT_LE(x + width + 255, Number(picture.child("svg"), "width") * 15);
}

std::vector<std::string> TextsOf(const pugi::xml_document& picture) {
    std::vector<std::string> texts;
    for (const pugi::xpath_node& text : picture.select_nodes("//text")) {
        texts.emplace_back(text.node().child_value());
    }
    return texts;
}

// A picture the case writes, and what it must (not) show besides labels that tell rows apart.
struct Picture {
    std::string File;
    std::vector<std::string> Texts;    // drawn as whole texts
    std::vector<std::string> NoTexts;  // drawn nowhere
    int Units = -1;                    // rows that draw a unit; -1 not counted
    std::function<void(const pugi::xml_document&)> Check;
};

struct ShownCase {
    const char* Name;
    std::vector<std::string> Options;  // --order-code CODE, --interface N
    std::string Before;                // an earlier run of the program in the same project
    std::function<void(const fs::path& project)> Prepare;  // between the runs
    std::string Script;  // {project} stands for the project folder
    bool Ok;
    std::vector<std::string> Out;     // patterns the result stream holds
    std::vector<std::string> NotOut;  // patterns it must not hold
    std::vector<std::string> Err;     // patterns the error stream holds
    std::vector<Picture> Pictures;
};

std::string Replace(std::string text, const std::string& what, const std::string& by) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.replace(at, what.size(), by);
        at += by.size();
    }
    return text;
}

using demo::testing::Edit;

class WhatIsShownTest : public demo::testing::DemoSessionTest {
  protected:
    void TearDown() override {
        platform::SetComponentFolder({});
        DemoSessionTest::TearDown();
    }
    // The lines of script, each a command as on the program's command line (no echo).
    bool RunLines(const std::string& script) {
        bool ok = true;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            std::string error;
            const auto words = demo::SplitCommandLine(line, error);
            if (!words || words->empty()) continue;
            ok = demo::RunCommandWords(*session_, *words) && ok;
        }
        return ok;
    }
};

// The step bar's numbers (Arial 9.75 bold): the marked ones and those still to come are told
// apart by their colour.
void ExpectStepBarMarks(const pugi::xml_document& picture, int marked, int shown) {
    std::vector<std::string> numbers;
    for (const pugi::xpath_node& found :
         picture.select_nodes("//text[@font-size='195'][@font-weight='bold']")) {
        const pugi::xml_node text = found.node();
        const std::string number = text.child_value();
        numbers.push_back(number);
        const bool toCome = std::string(text.attribute("fill").value()) == "#b9b9b9";
        EXPECT_EQ(toCome, std::stoi(number) > marked) << number;
    }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(shown));
}

TEST_F(WhatIsShownTest, EachSessionEndsAsTheUserExpects) {
    const std::string kUnitCode =
        "set p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss 78\n";
    const ShownCase cases[] = {
        // --- the current user interface -------------------------------------------------
        {"identify open after the HART units node acts on the identification",
         {},
         "",
         nullptr,
         "new\nconnect\n" + kUnitCode +
             "nav\nnode \"HART units\"\nidentify open\npress next\npress next\nform\n"
             "press cancel\n",
         true,
         {"device identification open \\(function 101, invoke id [^)]+\\)\n"
          "  device_detect  step 0 of 9  \\(state 0\\)\n",
          "device_detect  step 1 of 9  \\(state 1\\)\n"},
         {"GDC_Unit_to_HART  step [0-9]+ of 1  \\(state [1-9]", "have been written"},
         {},
         {}},
        {"identify open after the display language node: press goes to the identification",
         {},
         "",
         nullptr,
         "new\nconnect\nnav\nnode \"Display language\"\nidentify open\npress next\n"
         "press cancel\n",
         true,
         {"device_detect  step 1 of 9  \\(state 1\\)"},
         {"Display_Method  step 1 of 2"},
         {},
         {}},
        {"open-ui makes its user interface current",
         {},
         "",
         nullptr,
         "new\nconnect\nidentify open\nopen-ui 102\nform\n",
         true,
         {"user interface of function 102 open[^\n]*\n  page ctlMonitor: 0 parameters\n"},
         {},
         {},
         {}},
        {"method makes its method current",
         {},
         "",
         nullptr,
         "new\nconnect\nopen-ui 102\nmethod Calib_Zero\nform\n",
         true,
         {"Calib_Zero  step 0 of 3  \\(state 0\\)\n[\\s\\S]*Calib_Zero  step 0 of 3  \\(state "
          "0\\)"},
         {},
         {},
         {}},
        {"identify open makes the identification current for form and svg",
         {},
         "",
         nullptr,
         "new\nconnect\nopen-ui 102\nidentify open\nform\nsvg {project}/ident.svg\n",
         true,
         {"device_detect  step 0 of 9  \\(state 0\\)\n[\\s\\S]*device_detect  step 0 of 9  "
          "\\(state 0\\)\n",
          "picture of device_detect written"},
         {"page ctlMonitor"},
         {},
         {}},
        {"nav makes the navigation current",
         {},
         "",
         nullptr,
         "new\nconnect\nopen-ui 102\nnav\nform\n",
         true,
         {"navigation of FT-101 open[^\n]*\n  node Start page \\(Node0\\)\n[\\s\\S]*"
          "status bar: [^\n]*\n  page tqz410: 0 parameters\n"},
         {"page ctlMonitor"},
         {},
         {}},
        {"node makes the navigation's page current",
         {},
         "",
         nullptr,
         "new\nconnect\nopen-ui 102\nnode \"Current output A\"\nform\n",
         true,
         {"page current_out_a: [0-9]+ parameters\n[\\s\\S]*page current_out_a: "},
         {"page ctlMonitor"},
         {},
         {}},

        // --- pictures: units, labels, captions ----------------------------------------
        {"a page's picture draws its units and tells its rows apart",
         {},
         "",
         nullptr,
         "new\nupload\nnode \"Current output A\" --svg {project}/a.svg\n",
         true,
         {},
         {},
         {},
         {
             {"a.svg", {"Inputs/outputs", "mA", "kg/s", "%", "s"}, {"Inputs and"}, 9, nullptr},
         }},
        {"current output C's picture too",
         {"--order-code", "QH520114CC"},
         "",
         nullptr,
         "new\nupload\nnode \"Current output C\" --svg {project}/c.svg\n",
         true,
         {},
         {},
         {},
         {{"c.svg", {"Inputs/outputs", "mA", "%"}, {"Inputs and"}, -1, nullptr}}},
        {"the pictures of functions 41 and 60 draw their units",
         {},
         "",
         nullptr,
         "new\nupload\nopen-ui 41\nwait 40s\nsvg {project}/live.svg\nopen-ui 60\n"
         "svg {project}/sim.svg\n",
         true,
         {},
         {},
         {},
         {{"live.svg", {"kg/s", "mA"}, {}, 18, nullptr},
          {"sim.svg", {"kg/s", "mA"}, {}, 4, nullptr}}},

        // --- status lists and readings ---------------------------------------------------
        {"a healthy converter's status steps mark every entry of their lists",
         {},
         "",
         nullptr,
         "new\nupload\nnav\nnode Diagnosis\npress next\nform\nsvg {project}/s1.svg\n"
         "press next\nform\nsvg {project}/s2.svg\npress cancel\n",
         true,
         {"\n    Device status +\\[ \\] Primary variable out of limits, \\[ \\] Non-primary",
          "\n    Additional device status byte 0 +\\[ \\] Byte 0, bit 0, [^\n]*\\[ \\] Byte 0, "
          "bit 7\n"},
         {"Additional device status byte [0-9]+\n"},
         {},
         {{"s1.svg",
           {"[ ] Primary variable out of limits", "[ ] Device malfunction"},
           {},
           -1,
           nullptr},
          {"s2.svg",
           {"[ ] Byte 0, bit 0", "[ ] Byte 0, bit 7", "[ ] Byte 3, bit 7"},
           {},
           -1,
           nullptr}}},
        {"the live list shows no value it has not read",
         {},
         "",
         nullptr,
         "new\nconnect\nopen-ui 60\nsimulate a 12\nopen-ui 41\nwait 5s\nlive\nwait 30s\n"
         "live\nwait 30s\nlive\n",
         true,
         {"\n  Temperature +degC\n[\\s\\S]*\n  Temperature +[0-9.]+ degC\n",
          "\n  Current output A +mA\n[\\s\\S]*\n  Current output A +12.000 mA\n"},
         {"-273.15", "Current output A +0.000 mA"},
         {},
         {}},
        {"the measured values node shows no value before its first read; its picture scrolls",
         {},
         "",
         nullptr,
         "new\nconnect\nnav\nnode \"Measured values\"\nform\nnav --svg {project}/n.svg\n"
         "node Diagnosis\nnav --svg {project}/d.svg\n",
         true,
         {"\n  Temperature +degC +ok\n"},
         {"-273.15"},
         {},
         {{"n.svg", {}, {}, -1, ExpectHostedPageScrolls},
          {"d.svg", {}, {}, -1, ExpectHostedPageScrolls}}},
        {"a Single converted from the unit it is held in shows the digits it carried",
         {},
         "",
         nullptr,
         "new\nupload\nnode \"Process control\"\nenter \"System control minimum temperature\" "
         "5\nwrite\nupload\nform\nsvg {project}/pc.svg\n",
         true,
         {"\n  System control minimum temperature +5 +degC +ok\n"},
         {"4\\.99999"},
         {},
         {{"pc.svg",
           {"5", "degC"},
           {"4.999994"},
           -1,
           [](const pugi::xml_document& p) {
               for (const DrawnRow& row : RowsOf(p)) {
                   if (row.Title.find("imum temperature") == std::string::npos) continue;
                   const std::string word = row.Title.substr(row.Title.find("imum") - 2);
                   EXPECT_TRUE(row.Label.ends_with(word)) << row.Label;
               }
           }}}},
        {"the pulse and counter pages' pictures draw the units their forms show",
         {},
         "",
         nullptr,
         "new\nupload\nnode \"Pulse output D\"\nsvg {project}/d.svg\nnode \"Counter 3\"\n"
         "svg {project}/k.svg\nnode \"Current output A\"\nsvg {project}/a.svg\n"
         "node \"Measuring page 2\"\nsvg {project}/m2.svg\n",
         true,
         {},
         {},
         {},
         {{"d.svg",
           {},
           {},
           -1,
           [](const pugi::xml_document& p) {
               EXPECT_EQ(UnitOf(p, "Pulse output D maximum pulse rate"), "Hz");
               EXPECT_EQ(UnitOf(p, "Pulse output D pulse value (volume)"), "L");
               EXPECT_EQ(UnitOf(p, "Pulse output D time constant"), "s");
           }},
          {"k.svg",
           {},
           {},
           -1,
           [](const pugi::xml_document& p) {
               EXPECT_EQ(UnitOf(p, "Counter A time constant"), "s");
               EXPECT_EQ(UnitOf(p, "Counter A preset value (mass)"), "kg");
               EXPECT_EQ(UnitOf(p, "Counter A set value (mass)"), "kg");
           }},
          {"a.svg", {}, {}, -1, nullptr},
          {"m2.svg", {}, {}, -1, nullptr}}},

        {"every row of the HART page draws its label; values and units stay in their columns",
         {},
         "",
         nullptr,
         "new\nupload\nset ServicePassword 5190\nnode HART --svg {project}/h.svg\n"
         "node \"Counter 1\" --svg {project}/k1.svg\nnode Information --svg {project}/i.svg\n"
         "node \"Service parameters\" --svg {project}/s.svg\n",
         true,
         {},
         {},
         {},
         {{"h.svg",
           {"Polling address", "HART message", "Device ID", "Number of response preambles"},
           {},
           -1,
           [](const pugi::xml_document& p) {
               const std::vector<DrawnRow> rows = RowsOf(p);
               EXPECT_EQ(rows.size(), 16u);
               for (const DrawnRow& row : rows) EXPECT_FALSE(row.Label.empty()) << row.Title;
           }},
          {"k1.svg", {}, {}, -1, nullptr},
          {"i.svg", {}, {}, -1, nullptr},
          {"s.svg", {}, {}, -1, nullptr}}},

        // --- the step header -------------------------------------------------------------
        {"the step header counts the step the bar marks",
         {},
         "",
         nullptr,
         "new\nidentify open\npress next\nsvg {project}/s1.svg\nidentify option 2\n"
         "identify code QH520114CC\npress next\nsvg {project}/s8.svg\npress cancel\n",
         true,
         {"device_detect  step 0 of 9  \\(state 0\\)", "device_detect  step 1 of 9  \\(state 1\\)",
          "device_detect  step 8 of 9  \\(state 8\\)"},
         {"of 10"},
         {},
         {{"s1.svg",
           {},
           {"10"},
           -1,
           [](const pugi::xml_document& p) { ExpectStepBarMarks(p, 1, 9); }},
          {"s8.svg",
           {},
           {"10"},
           -1,
           [](const pugi::xml_document& p) { ExpectStepBarMarks(p, 8, 9); }}}},

        // --- small departures ------------------------------------------------------------
        {"pulse output B with an empty selector shows no unit row",
         {"--order-code", "QH52011D10"},
         "new\nupload\nsave\n",
         [](const fs::path& project) {
             // The selector stored with no value.
             Edit(project / "FT-101.bag.xml",
                  "(p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung\") "
                  "type=\"[0-9]+\">0</Property>",
                  "$1 type=\"0\" />");
         },
         "open\nnode \"Pulse output B\"\n",
         true,
         {"page pulse_output_b: "},
         {"per pulse unit"},
         {},
         {}},
        {"a broken tree file is reported with no navigation open",
         {},
         "",
         [](const fs::path& project) {
             const fs::path component = project.parent_path() / "component";
             fs::create_directories(project.parent_path());
             fs::copy(platform::ComponentPath(""), component, fs::copy_options::recursive);
             std::ofstream(component / "XMLData" / "NavTree.xml", std::ios::trunc)
                 << "<treeview><node key=\"Node0\"></treeview>";
             platform::SetComponentFolder(component);
         },
         "new\nupload\nset ServicePassword 5190\n",
         true,
         {"message box[\\s\\S]*Your XML Document failed to load"},
         {},
         {},
         {}},

        // --- output a user redirects or reads ------------------------------------------
        {"a document printed with --xml stands alone on standard output",
         {},
         "new\nsave\n",
         nullptr,
         "print all --xml\n",
         true,
         {},
         {},
         {"\\(instance FT-101 opened from ", "\\(navigation of FT-101 open"},
         {}},
        {"the navigation's picture shows that its tree goes on",
         {},
         "",
         nullptr,
         "new\nnav --svg {project}/nav.svg\nnode \"Pulse output D\"\nnav --svg {project}/d.svg\n",
         true,
         {},
         {},
         {},
         {{"nav.svg",
           {"Current output A"},
           {},
           -1,
           [](const pugi::xml_document& p) {
               // The scroll bar along the tree's right edge.
               EXPECT_TRUE(p.select_node("//rect[@x='3045'][@width='255']")) << "no scroll bar";
           }},
          {"d.svg",
           {},
           {},
           -1,
           [](const pugi::xml_document& p) {
               // Scrolled so that the selected node is seen inside the tree's clip.
               const pugi::xml_node clip = p.select_node("//clipPath[1]/rect").node();
               const pugi::xml_node node =
                   p.select_node("//text[@font-weight='bold'][.='Pulse output D']").node();
               ASSERT_TRUE(node);
               const int y = Number(node, "y");
               EXPECT_GT(y, Number(clip, "y"));
               EXPECT_LT(y, Number(clip, "y") + Number(clip, "height"));
           }}}},
    };
    int n = 0;
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path project = folder_ / ("case" + std::to_string(++n)) / "project";
        options_.Project = project.string();
        options_.OrderCode.clear();
        options_.Interface = 1;
        for (size_t i = 0; i + 1 < c.Options.size(); i += 2) {
            if (c.Options[i] == "--order-code") options_.OrderCode = c.Options[i + 1];
            if (c.Options[i] == "--interface") options_.Interface = std::stoi(c.Options[i + 1]);
        }
        if (!c.Before.empty()) {
            session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
            ASSERT_TRUE(RunLines(c.Before)) << err_.str();
            session_.reset();  // the run ends: the instance is released
        }
        if (c.Prepare) c.Prepare(project);
        out_.str("");
        err_.str("");
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        EXPECT_EQ(RunLines(Replace(c.Script, "{project}", project.string())), c.Ok);
        const std::string out = out_.str();
        const std::string err = err_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(out, err, c.Out, c.NotOut, c.Err);
        if (c.Ok) {
            EXPECT_EQ(err.find("error:"), std::string::npos);
        }
        if (c.Script.find("--xml") != std::string::npos) {
            pugi::xml_document document;
            const pugi::xml_parse_result parsed = document.load_string(out.c_str());
            EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        }
        session_.reset();
        for (const Picture& p : c.Pictures) {
            SCOPED_TRACE(p.File);
            pugi::xml_document picture;
            const pugi::xml_parse_result parsed = picture.load_file((project / p.File).c_str());
            ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
            const std::vector<DrawnRow> rows = RowsOf(picture);
            ExpectLabelsTellRowsApart(rows);
            ExpectTextsInsideTheirColumns(rows);
            const std::vector<std::string> texts = TextsOf(picture);
            for (const std::string& text : p.Texts) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
            }
            for (const std::string& text : p.NoTexts) {
                EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
            }
            if (p.Units >= 0) {
                EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                        [](const DrawnRow& r) { return !r.Unit.empty(); }),
                          p.Units);
            }
            if (p.Check) p.Check(picture);
        }
        platform::SetComponentFolder({});
    }
}

// A row a picture draws whole: its unit inside its unit column and its label and value inside
// their columns ("" where not looked at).
struct WholeRow {
    std::string Title;
    std::string Label;
    std::string Value;
    std::string Unit;
};

struct WholeCase {
    const char* Name;
    std::vector<std::string> Options;  // --order-code CODE, --interface N
    std::string Script;                // after new and the look; writes {svg}
    std::vector<WholeRow> Rows;
};

// The row layout gives every unit its whole width, out of the value box where its column is
// too narrow, and the value box of a row with no unit the room of the unit column its form does
// not give: in both looks, on pages, method steps and with the identification hosted in the
// navigation.
TEST_F(WhatIsShownTest, RowsDrawTheirUnitsAndValuesWholeInBothLooks) {
    const std::string kOrderCode = "Order code";
    const WholeCase cases[] = {
        {"current output A calibration, both points",
         {},
         "upload\nnode \"Current output A calibration\"\npress next\nsvg {svg}1\npress next\n"
         "wait 2s\nsvg {svg}2\npress cancel\n",
         {{"Measured current, point 1 (4 mA)", "", "", "mA"},
          {"Measured current, point 2 (20 mA)", "", "", "mA"}}},
        {"current output B calibration",
         {"--order-code", "QH520114AA"},
         "upload\nnode \"Current output B calibration\"\npress next\nsvg {svg}1\npress next\n"
         "wait 2s\nsvg {svg}2\npress cancel\n",
         {{"Measured current, point 1 (4 mA)", "", "", "mA"},
          {"Measured current, point 2 (20 mA)", "", "", "mA"}}},
        {"current output C calibration",
         {"--order-code", "QH520114AA"},
         "upload\nnode \"Current output C calibration\"\npress next\nsvg {svg}1\npress next\n"
         "wait 2s\nsvg {svg}2\npress cancel\n",
         {{"Measured current, point 1 (4 mA)", "", "", "mA"},
          {"Measured current, point 2 (20 mA)", "", "", "mA"}}},
        {"RS485 transmission delay",
         {"--interface", "6", "--order-code", "QH520114CC"},
         "upload\nnode \"RS485 Modbus\"\nsvg {svg}\n",
         {{"RS485 transmission delay", "", "", "s"}}},
        {"temperature at the zero calibration on Information",
         {},
         "upload\nnode Information\nsvg {svg}\n",
         {{"Temperature at zero calibration", "", "", "degC"}}},
        {"the identification's order code read from the converter",
         {"--order-code", "QH520114CC"},
         "connect\nidentify open\npress next\npress next\nwait 10s\nstep\nsvg {svg}\n"
         "press cancel\n",
         {{kOrderCode, kOrderCode, "QH520114CC", ""}}},
        {"the identification's order code typed, hosted in the navigation",
         {},
         "node \"Device identification\"\npress next\nidentify option 2\n"
         "identify code QH520114CC\npress next\nsvg {svg}\npress cancel\n",
         {{kOrderCode, kOrderCode, "QH520114CC", ""}}},
    };
    for (const char* look : {"0", "1"}) {
        int n = 0;
        for (const WholeCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", look " + look);
            const fs::path project =
                folder_ / ("look" + std::string(look) + "-" + std::to_string(++n)) / "project";
            options_.Project = project.string();
            options_.OrderCode.clear();
            options_.Interface = 1;
            for (size_t i = 0; i + 1 < c.Options.size(); i += 2) {
                if (c.Options[i] == "--order-code") options_.OrderCode = c.Options[i + 1];
                if (c.Options[i] == "--interface") options_.Interface = std::stoi(c.Options[i + 1]);
            }
            out_.str("");
            err_.str("");
            session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
            const std::string svg = (project / "p.svg").string();
            EXPECT_TRUE(RunLines("new\nset UsedStyleGuide " + std::string(look) + "\n" +
                                 Replace(c.Script, "{svg}", svg)));
            session_.reset();
            SCOPED_TRACE(out_.str() + "\n--- errors:\n" + err_.str());
            // The pictures of the case, read together.
            std::vector<DrawnRow> rows;
            for (const fs::path& file : fs::directory_iterator(project)) {
                if (!file.filename().string().starts_with("p.svg")) continue;
                pugi::xml_document picture;
                ASSERT_TRUE(picture.load_file(file.c_str())) << file;
                const std::vector<DrawnRow> drawn = RowsOf(picture);
                ExpectTextsInsideTheirColumns(drawn);
                rows.insert(rows.end(), drawn.begin(), drawn.end());
            }
            for (const WholeRow& want : c.Rows) {
                SCOPED_TRACE(want.Title);
                const auto row = std::find_if(rows.begin(), rows.end(), [&](const DrawnRow& r) {
                    return r.Title == want.Title;
                });
                ASSERT_NE(row, rows.end()) << "not drawn";
                if (!want.Label.empty()) {
                    EXPECT_EQ(row->Label, want.Label);
                    EXPECT_LE(row->LabelRight, row->ValueLeft);
                }
                if (!want.Value.empty()) {
                    EXPECT_EQ(row->Value, want.Value);
                    EXPECT_LE(row->ValueEnd, row->ValueRight) << "the value is cut";
                }
                if (!want.Unit.empty()) {
                    EXPECT_EQ(row->Unit, want.Unit);
                }
            }
        }
    }
}

}  // namespace
