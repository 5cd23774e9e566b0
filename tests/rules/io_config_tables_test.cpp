// Order-code I/O tables: every row of the seven tables against their documented form, the
// first-match search, and the mapping procedures on the real model with their traces.
#include "rules/io_config_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dtm/trace.h"
#include "platform/component_info.h"
#include "platform/vb_string.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;
using rules::clsIOConfigTables;

// --- The tables as documented ------------------------------------------------------------

// A row as the documentation writes it: accepted characters separated by blanks, "any".
struct DocRow {
    // Positions count from 1 in the ten-character order code: QH52011100 has "1" at position 8 and
    // "0" at positions 9 and 10.
    const char* Pos8;
    const char* Pos9;
    const char* Pos10;
    // Results are kept as text, the way the table returns them; the mapping procedures turn them
    // into numbers.
    const char* Result1;
    // Empty in the tables that give a single result: platform, counter 1 and counter 2.
    const char* Result2;
};

struct DocTable {
    const char* Name;
    // Appends the rows of one table to the object passed in, so the test hands it a newly created
    // one.
    void (*Fill)(clsIOConfigTables&);
    std::vector<DocRow> Rows;
};

// Built once on first use. The order of the rows is part of the data, because several rows can
// accept the same code and the first one wins: in slot B the code characters 1, 0, A fit rows 1
// and 2, and row 1 decides.
const std::vector<DocTable>& DocTables() {
    // Shorthand for a set that the platform rows repeat. It leaves out 0, 1, 2, A and B, which
    // those rows treat separately.
    static const char* kM = "8 C D E F G H I J K L";
    static const std::vector<DocTable> tables{
        {"platform",
         rules::FillIOConfigTablePlatform,
         {{"1", "any", "any", "1", ""},
          {"2 3", "0", "any", "2", ""},
          {"2 3", "1 2", "any", "3", ""},
          {"4 5 6 7 8 9 A B C", kM, kM, "5", ""},
          {"4 5 6 7 8 9 A B C", "A B", kM, "7", ""},
          {"4 5 6 7 8 9 A B C", kM, "A B", "9", ""},
          {"4 5 6 7 8 9 A B C", "A B", "A B", "11", ""},
          {"D E F", "0", "any", "4", ""},
          {"D E", "1 2", "any", "13", ""},
          {"D E", kM, kM, "6", ""},
          {"F", kM, "any", "6", ""},
          {"D E", "A B", kM, "8", ""},
          {"F", "A B", "any", "8", ""},
          {"D E", kM, "A B", "10", ""},
          {"D E", "A B", "A B", "12", ""}}},
        {"slot A",
         rules::FillIOConfigTableA,
         {{"1", "any", "any", "1", "1"},
          {"any", "1 2", "any", "1", "1"},
          {"any", "A B", "any", "1", "1"},
          {"any", "G H I J K L", "any", "4", "6"},
          {"any", "8", "any", "5", "7"},
          {"2 3", "0", "any", "5", "7"},
          {"any", "C D E F", "any", "6", "3"},
          {"D E F", "0", "any", "5", "7"}}},
        {"slot B",
         rules::FillIOConfigTableB,
         {{"any", "any", "A B", "1", "1"},
          {"1", "any", "any", "3", "4"},
          {"any", "any", "G H I J K L", "4", "6"},
          {"any", "any", "8", "5", "7"},
          {"2 3", "0", "0", "5", "7"},
          {"any", "any", "C D E F", "6", "3"},
          {"any", "1 2", "any", "7", "3"},
          {"D E F", "any", "0", "5", "7"}}},
        {"slot C",
         rules::FillIOConfigTableC,
         {{"2 3 4 5 6 7 8 9 A B C", "any", "any", "1", "1"},
          {"1", "any", "any", "2", "4"},
          {"D E F", "any", "any", "5", "7"}}},
        {"slot D",
         rules::FillIOConfigTableD,
         {{"1 2 3 4 5 6 7 8 9 A B C", "any", "any", "6", "3"}, {"D E F", "any", "any", "5", "7"}}},
        {"counter 1",
         rules::FillIOConfigTableCounter1,
         {{"4 5 6 7 8 9 A B C", "8 9 A B C D E F G H I J K L", "any", "1", ""},
          {"2 3", "1 2", "any", "1", ""},
          {"1", "any", "any", "2", ""},
          {"2 3", "0", "any", "2", ""},
          {"D E F", "any", "any", "3", ""}}},
        {"counter 2",
         rules::FillIOConfigTableCounter2,
         {{"1 2 3 4 5 6 7 8 9 A B C", "any", "any", "1", ""}, {"D E F", "any", "any", "3", ""}}},
    };
    return tables;
}

// The characters a documented position list accepts, out of `alphabet`.
std::string Accepted(const std::string& list, const std::string& alphabet) {
    // "any" becomes the whole test alphabet, so the search in docMatch needs no special case for
    // it.
    if (list == "any") return alphabet;
    std::string accepted;
    // Each entry is a single character, so the joined text works as a set: "2 3" becomes "23".
    for (const std::string& entry : platform::Split(list, " ")) accepted += entry;
    return accepted;
}

// Compares each table with its documented rows for every combination of the test characters, 27 x
// 27 x 27 = 19683 codes per table. The first pass checks which row is chosen, the second what that
// row returns.
TEST(IOConfigTablesTest, EveryRowOfTheSevenTablesMatchesItsDocumentedForm) {
    // Every listed character, letters past "L" (M, Z), lower case and the letter "x".
    const std::string alphabet = "0123456789ABCDEFGHIJKLMZadx";
    size_t rows = 0;
    for (const DocTable& doc : DocTables()) {
        SCOPED_TRACE(doc.Name);
        clsIOConfigTables table;
        doc.Fill(table);
        // An ASSERT, because row numbers from the documentation and from the table are compared
        // directly below and mean the same only if both have equally many rows.
        ASSERT_EQ(table.Lines().size(), doc.Rows.size());
        rows += doc.Rows.size();
        struct Row {
            std::string Pos8, Pos9, Pos10;
        };
        // The accepted characters are worked out once per row here, which keeps the string
        // splitting out of the triple loop.
        std::vector<Row> accepted;
        for (const DocRow& row : doc.Rows) {
            accepted.push_back({Accepted(row.Pos8, alphabet), Accepted(row.Pos9, alphabet),
                                Accepted(row.Pos10, alphabet)});
        }
        // A second, independent first-match search over the documented rows. It returns a
        // zero-based row number or -1 for no match, the same convention as MatchingLine.
        const auto docMatch = [&](char p8, char p9, char p10) {
            for (size_t i = 0; i < accepted.size(); ++i) {
                const Row& r = accepted[i];
                if (r.Pos8.find(p8) != std::string::npos && r.Pos9.find(p9) != std::string::npos &&
                    r.Pos10.find(p10) != std::string::npos) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        std::vector<bool> used(doc.Rows.size(), false);
        for (const char p8 : alphabet) {
            for (const char p9 : alphabet) {
                for (const char p10 : alphabet) {
                    const std::string c8(1, p8), c9(1, p9), c10(1, p10);
                    const int expected = docMatch(p8, p9, p10);
                    ASSERT_EQ(table.MatchingLine(c8, c9, c10), expected) << c8 << c9 << c10;
                    // Reached only after the ASSERT has passed, so expected is also the row the
                    // table itself chose.
                    if (expected >= 0) used[static_cast<size_t>(expected)] = true;
                }
            }
        }
        // No row is shadowed by the rows before it.
        for (size_t i = 0; i < used.size(); ++i) EXPECT_TRUE(used[i]) << "row " << i + 1;
        // Each row's results, asked for by the characters the row is first to accept.
        for (size_t i = 0; i < doc.Rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            bool found = false;
            for (const char p8 : accepted[i].Pos8) {
                for (const char p9 : accepted[i].Pos9) {
                    for (const char p10 : accepted[i].Pos10) {
                        // Skips codes that an earlier row takes: for slot B row 7, position 9 =
                        // "1" with position 10 = "8" belongs to row 4. Once found is set, the
                        // remaining combinations fall through, so each row is queried with a
                        // single code.
                        if (found || docMatch(p8, p9, p10) != static_cast<int>(i)) continue;
                        found = true;
                        const std::string c8(1, p8), c9(1, p9), c10(1, p10);
                        EXPECT_EQ(table.GetResultParamForCNumber(1, c8, c9, c10),
                                  doc.Rows[i].Result1);
                        EXPECT_EQ(table.GetResultParamForCNumber(2, c8, c9, c10),
                                  doc.Rows[i].Result2);
                    }
                }
            }
            // Guards against a silent pass: without a code that reaches this row, the two result
            // checks above would never have run.
            EXPECT_TRUE(found);
        }
    }
    // 15 + 8 + 8 + 3 + 2 + 5 + 2 rows. The total catches a table dropped from DocTables, which the
    // loop alone would not notice.
    EXPECT_EQ(rows, 43u);
}

TEST(IOConfigTablesTest, SearchTakesTheFirstRowAndTheResultByNumber) {
    clsIOConfigTables table;
    // A search without a match, here in a table that has no rows yet, gives an empty text.
    EXPECT_EQ(table.GetResultParamForCNumber(1, "1", "1", "1"), "");
    // Here "x" comes second in the position 8 list, so the row takes "1" and the letter x and
    // nothing else there. In the other two lists it comes first and accepts every character.
    table.AddTableLines({"1", "x"}, {"x"}, {"x"}, "first");
    table.AddTableLines({"x"}, {"x"}, {"x"}, "second", "two");
    // "x" accepts any character only as the first entry; later it is the letter.
    EXPECT_EQ(table.GetResultParamForCNumber(1, "1", "Q", "Q"), "first");
    EXPECT_EQ(table.GetResultParamForCNumber(2, "1", "Q", "Q"), "");  // added without one
    // The letter x is matched literally by the first row, so the search stops before the second
    // row, which would accept it too.
    EXPECT_EQ(table.GetResultParamForCNumber(1, "x", "Q", "Q"), "first");
    EXPECT_EQ(table.GetResultParamForCNumber(1, "2", "Q", "Q"), "second");
    // Number 1 asks for the first result; every other number tried here, including 0 and -1, gives
    // the second.
    for (const int16_t other : {int16_t{0}, int16_t{2}, int16_t{3}, int16_t{-1}}) {
        EXPECT_EQ(table.GetResultParamForCNumber(other, "2", "Q", "Q"), "two");
    }
}

// --- Mapping procedures on the real model -------------------------------------------------

// Turns the trace on for the component folder of the model and reads what was written.
class TraceCapture {
  public:
    // Keeps the current ini text in memory before overwriting it, because the destructor writes it
    // back. The file is read and written in binary mode so that line ends survive unchanged.
    TraceCapture() : m_Ini(platform::ComponentPath("\\Resources\\DTM.ini")) {
        std::ifstream in(m_Ini, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        m_SavedIni = saved.str();
        // The stream is a temporary that closes at the end of this statement, so the new setting
        // is on disk before the trace switch is reset below.
        std::ofstream(m_Ini, std::ios::binary) << "[TimeCritical]\nTrace=ExternalFile\n";
        // An earlier trace file would add its lines to the counts; if there is none, remove simply
        // returns false.
        std::filesystem::remove(File());
        dtm::ResetTraceSwitchForTests();
    }
    // Undoes the constructor in the same order: settings first, then the trace file, then the
    // switch, so that the next use goes by the restored ini.
    ~TraceCapture() {
        std::ofstream(m_Ini, std::ios::binary) << m_SavedIni;
        std::error_code ec;
        // The overload with an error code is used so that a failed delete cannot throw out of the
        // destructor.
        std::filesystem::remove(File(), ec);
        dtm::ResetTraceSwitchForTests();
    }
    // A copy would restore the ini and delete the trace file a second time, possibly while the
    // other object is still capturing.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The lines that end with "<source>: <message>".
    int Count(const std::string& source, const std::string& message) const {
        std::ifstream in(File(), std::ios::binary);
        // The carriage return belongs to the pattern: the file is opened in binary mode and
        // getline removes just the line feed, so a line ending in CR LF still carries the "\r".
        const std::string tail = source + ": " + message + "\r";
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            // The length is tested first because the sizes are unsigned: for a line shorter than
            // the tail the subtraction would wrap to a huge position and compare would throw.
            count += line.size() >= tail.size() &&
                             line.compare(line.size() - tail.size(), tail.size(), tail) == 0
                         ? 1
                         : 0;
        }
        return count;
    }

  private:
    static std::filesystem::path File() { return platform::ComponentPath("\\TraceInfoFile.txt"); }

    std::filesystem::path m_Ini;
    std::string m_SavedIni;
};

using MappingProcedure =
    std::function<bool(framework::DTMContext&, const datamodel::DataElementRef&)>;

// One mapping procedure with the source name it writes to the trace and the value members it
// fills.
struct MappingTarget {
    const char* Name;
    MappingProcedure Map;
    std::string Trace;
    std::string First;
    std::string Second;  // "" for one result
};

// The order is a contract with CodeCase: entry i of its Results belongs to entry i here. The test
// on repeated calls also relies on counter 2 being last.
const std::vector<MappingTarget>& Mappings() {
    static const std::vector<MappingTarget> mappings{
        {"platform", rules::Mapping_CNr_To_HardwarePlattform, "-Mapping_CNr_To_HardwarePlattform",
         ValueMember("p39100_32_hardware_platform"), ""},
        {"A", rules::Mapping_CNr_To_HardwareA, "-Mapping_CNr_To_HardwareA",
         ValueMember("p42070_32_hardware_detekt_a"), ValueMember("p42096_32_hardware_a")},
        {"B", rules::Mapping_CNr_To_HardwareB, "-Mapping_CNr_To_HardwareB",
         ValueMember("p42060_32_hardware_detekt_b"), ValueMember("p42097_32_hardware_b")},
        {"C", rules::Mapping_CNr_To_HardwareC, "-Mapping_CNr_To_HardwareC",
         ValueMember("p42080_32_hardware_detekt_c"), ValueMember("p42098_32_hardware_c")},
        {"D", rules::Mapping_CNr_To_HardwareD, "-Mapping_CNr_To_HardwareD",
         ValueMember("p42050_32_hardware_detekt_d"), ValueMember("p42099_32_hardware_d")},
        {"counter 1", rules::Mapping_CNr_To_Counter1_Selection,
         "-Mapping_CNr_To_Counter1_Selection", ValueMember("p43330_32_zaehler_1_auswahl"), ""},
        {"counter 2", rules::Mapping_CNr_To_Counter2_Selection,
         "-Mapping_CNr_To_Counter2_Selection", ValueMember("p43331_32_zaehler_2_auswahl"), ""},
    };
    return mappings;
}

class MappingTest : public RealModelTest {
  protected:
    // Stores the code and returns the element itself, because the mappings take the order-code
    // element as an argument rather than its value.
    static datamodel::DataElementRef OrderCode(const Variant& code) {
        M().Set(rules::kOrderCodePath, code);
        return M().Element(rules::kOrderCodePath);
    }
};

// Results per mapping in the order of Mappings(): "first/second", "first", or a trace message
// for a mapping that refuses the code.
struct CodeCase {
    const char* Why;
    // A Variant, so that a number and Null can be passed as well as text.
    Variant Code;
    std::vector<std::string> Results;
};

// Both texts serve twice: in the case table they mark a refusal, and they are also the exact
// message looked up in the trace, so they must match its wording.
constexpr const char* kUnknown = "Unknown Mapping of C-Number";
constexpr const char* kLength = "C Number length <> 10";

// The tables' codes are set in the element's own type (a Byte), as an upload gives them.
TEST_F(MappingTest, CodesSetTheTablesResultsInTheElementsTypeOrAreRefusedWithATrace) {
    // For the first code the characters are 1, 0, 0: platform row 1 gives 1, slot B row 2 gives
    // 3/4 and counter 1 row 3 gives 2. The numeric case has 8, 9, 0 at these positions: slots C
    // and D and both counters accept the 8, while platform, A and B find no row.
    const std::vector<CodeCase> cases{
        {"initial order code", Variant("QH52011100"), {"1", "1/1", "3/4", "2/4", "6/3", "2", "1"}},
        {"first match: slot B row 1 before row 2",
         Variant("QH5201111A"),
         {"1", "1/1", "1/1", "2/4", "6/3", "2", "1"}},
        {"slot B row 7 before row 8",
         Variant("QH52011D10"),
         {"13", "1/1", "7/3", "5/7", "5/7", "3", "3"}},
        {"platform F with A reads no position 10",
         Variant("QH52011FAZ"),
         {"8", "1/1", kUnknown, "5/7", "5/7", "3", "3"}},
        {"position 8 '0' matches nothing",
         Variant("QH52011000"),
         {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown}},
        {"lower case matches only 'any'",
         Variant("QH52011d10"),
         {kUnknown, "1/1", "7/3", kUnknown, kUnknown, kUnknown, kUnknown}},
        {"nine characters",
         Variant("QH5201110"),
         {kLength, kLength, kLength, kLength, kLength, kLength, kLength}},
        {"eleven characters",
         Variant("QH520111000"),
         {kLength, kLength, kLength, kLength, kLength, kLength, kLength}},
        // "\xC3\x84" is one character of two bytes: positions count characters.
        {"a character of two bytes counts once",
         Variant("QH52\xC3\x84"
                 "11100"),
         {"1", "1/1", "3/4", "2/4", "6/3", "2", "1"}},
        {"nine characters in ten bytes",
         Variant("QH52\xC3\x84"
                 "1110"),
         {kLength, kLength, kLength, kLength, kLength, kLength, kLength}},
        {"a number is read as its text",
         Variant(int32_t{1234567890}),
         {kUnknown, kUnknown, kUnknown, "1/1", "6/3", "1", "1"}},
        {"Null", Variant::Null(), {kLength, kLength, kLength, kLength, kLength, kLength, kLength}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.Why);
        for (size_t i = 0; i < Mappings().size(); ++i) {
            const MappingTarget& m = Mappings()[i];
            SCOPED_TRACE(m.Name);
            // Each mapping starts from a fresh model, so neither the values of the mapping before
            // it nor the rules those values started can influence the result.
            M().Reset();
            // Sentinels show what the mapping left alone.
            M().Set(m.First, Variant("sentinel"));
            if (!m.Second.empty()) M().Set(m.Second, Variant("sentinel"));
            // Created anew for each mapping, so the trace file starts empty and a count of exactly
            // 1 is meaningful. The destructor also runs when the refusal branch leaves by
            // continue.
            const TraceCapture trace;
            const bool mapped = m.Map(M().Ctx(), OrderCode(c.Code));
            const std::string& expected = c.Results[i];
            if (expected == kUnknown || expected == kLength) {
                EXPECT_FALSE(mapped);
                EXPECT_EQ(trace.Count(m.Trace, expected), 1);
                EXPECT_EQ(platform::CStr(M().Element(m.First)->TransientValue), "sentinel");
                if (!m.Second.empty()) {
                    EXPECT_EQ(platform::CStr(M().Element(m.Second)->TransientValue), "sentinel");
                }
                // A refused code must be silent towards the rest of the model: the trace line is
                // its one effect, and no rule gets a reason to run.
                EXPECT_TRUE(M().Recorder->Notices.empty());
                continue;
            }
            EXPECT_TRUE(mapped);
            const Variant& first = M().Element(m.First)->TransientValue;
            // Checked before the conversion to text, because a text "3" copied straight from the
            // table and a numeric 3 would look the same in the comparison below.
            ASSERT_TRUE(first.IsNumericType());
            std::string got = platform::CStr(first);
            if (!m.Second.empty()) {
                const Variant& second = M().Element(m.Second)->TransientValue;
                ASSERT_TRUE(second.IsNumericType());
                // Joined in the notation of the case table, so results 3 and 4 read "3/4".
                got += "/" + platform::CStr(second);
            }
            EXPECT_EQ(got, expected);
            const std::vector<std::string> order = M().Order({m.First, m.Second});
            ASSERT_FALSE(order.empty());
            // The first result must be announced before the second, since rules that react to the
            // notices see the elements in that order.
            EXPECT_EQ(order.front(), m.First);
            if (!m.Second.empty()) {
                // At least one rather than exactly one, because rules started by the results may
                // announce the element again.
                EXPECT_GE(M().Count(m.Second), 1);
            }
        }
    }
}

TEST_F(MappingTest, WithoutAnOrderCodeElementEveryMappingTracesAndChangesNothing) {
    // One capture is enough for the whole loop here: each mapping writes under its own source
    // name, so the counts stay separate.
    const TraceCapture trace;
    for (const MappingTarget& m : Mappings()) {
        SCOPED_TRACE(m.Name);
        // A null element has to be reported by a return value of false and a trace line, before
        // anything is read from it.
        EXPECT_FALSE(m.Map(M().Ctx(), nullptr));
        EXPECT_EQ(trace.Count(m.Trace, "Method failed, C Number is nothing"), 1);
    }
    EXPECT_TRUE(M().Recorder->Notices.empty());
}

TEST_F(MappingTest, EveryCallSetsAndAnnouncesAgain) {
    for (const MappingTarget& m : Mappings()) {
        SCOPED_TRACE(m.Name);
        M().Reset();
        ASSERT_TRUE(m.Map(M().Ctx(), OrderCode(Variant("QH52011100"))));
        // Taken as a baseline instead of a fixed number, because how many notices one call causes
        // depends on the rules attached to the target.
        const int once = M().Count(m.First) + M().Count(m.Second);
        ASSERT_TRUE(m.Map(M().Ctx(), OrderCode(Variant("QH52011100"))));
        // The second call stores the same values, yet the count must double: a mapping does not
        // skip the announcement because nothing changed.
        EXPECT_EQ(M().Count(m.First) + M().Count(m.Second), 2 * once);
    }
    // The platform and counter 2 have no rule of their own: one notice per call.
    EXPECT_EQ(M().Count(ValueMember("p43331_32_zaehler_2_auswahl")), 2);
}

}  // namespace
}  // namespace rules_test
