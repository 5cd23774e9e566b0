// The first stretch of the second catalogue builder: terminal C/D outputs, counters, identity
// and local display. Counts, creation order, record layout and sample rows of every group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "catalogue/catalogue2_outputs_counters_identity.h"
#include "catalogue/catalogue_walker.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"

namespace catalogue {
namespace {

using datamodel::AsDataElement;
using datamodel::DataElementRef;
using platform::Variant;

using SpanFn = std::span<const CatalogueRow> (*)();

// The three spans in the order the builder applies them.
const SpanFn kSpans[] = {Catalogue2TerminalCD, Catalogue2Counters, Catalogue2IdentityDisplay};

// Common fixture. googletest builds a new instance for each TEST_F, so every test starts with its
// own Context, and the rows a test applies do not carry over into the next one.
class Catalogue2Part1Test : public ::testing::Test {
  protected:
    // Calls the span function and builds its rows into the parameters of the current Context.
    // Repeated calls add to the same collection, which is how ApplyAll accumulates all groups.
    void Apply(SpanFn rows) { ApplyCatalogueRows(Params(), rows()); }
    // Runs the spans in kSpans order. The order test compares one continuous sequence across all
    // three, so swapping entries in kSpans breaks it even if each span is unchanged.
    void ApplyAll() {
        for (SpanFn rows : kSpans) Apply(rows);
    }
    // Goes through Context on each call, so it follows a test that replaces Context. A reference
    // kept from before the replacement would still belong to the previous context.
    framework::Parameters& Params() { return *Context->Parameters(); }
    // Looks an element up by its full path, record name plus member name, such as
    // "s4551_32_limit_c_diag2/p4393_32_unit_diag_2". The member name alone is not enough, because
    // several records share the same one.
    DataElementRef Get(const std::string& path) { return AsDataElement(Params().Item(path)); }
    // Takes a snapshot of the collection in iteration order, which the tests below treat as
    // creation order. Elements created after the call are not in the returned vector.
    std::vector<DataElementRef> Elements() {
        std::vector<DataElementRef> all;
        for (const auto& e : Params()) all.push_back(AsDataElement(e));
        return all;
    }

    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
};

// A record is recognised purely by the trailing slash, as in "s4549_32_limit_c_conc2/". The empty
// check has to come first, since back() on an empty string is undefined.
bool IsRecord(const std::string& name) {
    return !name.empty() && name.back() == '/';
}
// Matches names such as "s4549_32_limit_c_conc2/header". The size test must stay in front: size()
// is unsigned, so for a shorter name the subtraction would wrap round and compare() would throw.
// Being strict, it also turns down a bare "/header" with no record before it.
bool IsHeader(const std::string& name) {
    return name.size() > 7 && name.compare(name.size() - 7, 7, "/header") == 0;
}

TEST_F(Catalogue2Part1Test, EachSpanCreatesItsRecordsAndMembers) {
    // Together the cases give 53 + 31 + 62 = 146 records and 104 + 57 + 106 = 267 members. With
    // one header per record that makes 2 * 146 + 267 = 559, the total the order test expects, so a
    // row added to a span changes the figures in both tests.
    const struct {
        SpanFn rows;
        const char* name;
        int records;
        int readOnlyRecords;
        int members;
    } cases[] = {
        {Catalogue2TerminalCD, "terminal C/D", 53, 0, 104},
        {Catalogue2Counters, "counters", 31, 0, 57},
        {Catalogue2IdentityDisplay, "identity and display", 62, 3, 106},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context per case keeps the counts separate. Without it the counters case would
        // also see the 210 elements of terminal C/D.
        Context = framework::DTMContext::Create();
        Apply(c.rows);
        int records = 0, readOnly = 0, headers = 0, members = 0;
        for (const auto& e : Elements()) {
            if (IsRecord(e->Name)) {
                ++records;
                // Mode 1 marks the read-only records; the record layout test expects 3 for the
                // others.
                if (e->ElementMode == 1) ++readOnly;
            } else if (IsHeader(e->Name)) {
                ++headers;
            } else {
                ++members;
            }
        }
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(headers, c.records);
        EXPECT_EQ(readOnly, c.readOnlyRecords);
        EXPECT_EQ(members, c.members);
        // Cross-checks the collection's own count against the three kinds: each record brings
        // itself and its header, hence the factor of two. For terminal C/D this is 2 * 53 + 104 =
        // 210.
        EXPECT_EQ(Params().Count(), static_cast<size_t>(2 * c.records + c.members));
    }
}

TEST_F(Catalogue2Part1Test, RecordsAreCreatedInBuilderOrder) {
    ApplyAll();
    std::vector<int> numbers;
    for (const auto& e : Elements()) {
        // One header per record is enough to recover the record order, and the header is the
        // element that holds the number in its value.
        if (!IsHeader(e->Name)) continue;
        const auto& bytes = e->InitialValue.BytesRef().Items;
        // The number is stored high byte first. Record 4549 has the bytes 17 and 197, and 17 * 256
        // + 197 = 4549.
        numbers.push_back(bytes[0] * 256 + bytes[1]);
    }
    // Grouped like the spans: 53 numbers up to 38402, then 31 counters, then 62 for identity and
    // display. The numbers are not ascending, for instance 4580, 4584, 4581, so the list must not
    // be sorted.
    const std::vector<int> expected = {
        // Terminal C limits, status output C, limit switch C, pulse/frequency output D.
        4549, 4550, 4551, 39042, 38352, 38828, 38826, 38829, 38833, 38845,
        // Terminal D measured value, ranges and concentration/diagnosis ranges.
        42133, 42424, 42425, 42426, 42427, 42428, 4580, 4584, 4581, 4582, 4583,
        // Pulse output D.
        38791, 42429, 42430, 38779, 38830, 38843, 38844, 42433, 42434,
        // Status output D function and source selectors.
        42498, 42907, 42700, 42701, 42915, 42909, 42702, 42703, 42917, 42911, 42704, 42919,
        // Terminal D limits, concentration/diagnosis limits, limit switch D.
        42435, 42436, 42437, 42438, 42439, 4598, 4602, 4599, 4600, 4601, 38402,
        // Counters.
        43330, 39002, 42143, 43300, 43303, 38954, 43307, 43309, 42794, 42795, 42788, 42789, 43331,
        39027, 38202, 42153, 42154, 43320, 43340, 43323, 43343, 38979, 38154, 43327, 43347, 43329,
        43349, 42782, 42814, 42783, 42815,
        // Identity, trim points A and C, local display.
        14003, 23557, 24069, 23558, 24070, 32518, 32515, 32516, 43162, 42325, 42300, 43110, 43111,
        43112, 43113, 43114, 4660, 4664, 4661, 4662, 4663, 43115, 43116, 42304, 43117, 43118, 43119,
        42745, 42329, 42850, 42331, 42746, 42332, 42858, 42334, 42375, 23023, 23024, 23025, 42350,
        43150, 43151, 43152, 43153, 4680, 4684, 4681, 4682, 4683, 43154, 43155, 43156, 42354, 43157,
        43158, 43159, 42747, 42379, 42381, 42748, 42382, 42384};
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(Params().Count(), 559u);
    // Pins both ends of the collection by name as well. The first element is a record, while the
    // last one is a member, because a record's members follow its header.
    EXPECT_EQ(Elements().front()->Name, "s4549_32_limit_c_conc2/");
    EXPECT_EQ(Elements().back()->Name,
              "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3");
}

// Every record: element, header with the number of its path and the sub-number of its kind,
// then members of that record at 5, 9, 13 in creation order.
TEST_F(Catalogue2Part1Test, EveryRecordHasHeaderAndMembersInPositionOrder) {
    ApplyAll();
    const std::vector<DataElementRef> all = Elements();
    // These records are expected with mode 1. The list concerns the record element only: the
    // member of p32515_32_seriennummer_sensor carries flag 1 in the sample table too, yet its
    // record is not listed here and is expected with mode 3.
    const std::vector<std::string> readOnlyRecords = {"p14003_32_hart_polling_address/",
                                                      "p32518_28_cxnummer_produktion/",
                                                      "p32516_28_seriennummer_elektronik/"};
    // Each pass consumes one whole group of record, header and members, then jumps to the next
    // record, which is why the loop header has no increment.
    for (size_t i = 0; i < all.size();) {
        const DataElementRef& record = all[i];
        SCOPED_TRACE(record->Name);
        // A fatal check, since everything after it relies on i standing on a record. If the
        // grouping is lost, the remaining comparisons would only produce follow-on failures.
        ASSERT_TRUE(IsRecord(record->Name));
        const bool readOnly = std::find(readOnlyRecords.begin(), readOnlyRecords.end(),
                                        record->Name) != readOnlyRecords.end();
        EXPECT_EQ(record->ValueType, 0);
        EXPECT_EQ(record->ElementMode, readOnly ? 1 : 3);

        // Guards the access to all[i + 1] in case the collection ends with a bare record.
        ASSERT_LT(i + 1, all.size());
        const DataElementRef& header = all[i + 1];
        ASSERT_EQ(header->Name, record->Name + "header");
        EXPECT_EQ(header->ElementMode, 16);
        // Skips the leading letter; stoi then stops at the first underscore, so
        // "s4549_32_limit_c_conc2/" gives 4549.
        const int number = std::stoi(record->Name.substr(1));
        // The sub-number is one above the middle number of the name: 28 gives 29, 32 gives 33. It
        // does not depend on the record being read-only, as p14003_32 is read-only and still has
        // 33.
        const uint8_t sub = record->Name.find("_28_") != std::string::npos ? 29 : 33;
        // Number high byte first, sub-number, two zero bytes. Record 4549 gives {17, 197, 33, 0,
        // 0} and p32518_28 gives {127, 6, 29, 0, 0}.
        EXPECT_EQ(header->InitialValue.BytesRef().Items,
                  (std::vector<uint8_t>{static_cast<uint8_t>(number / 256),
                                        static_cast<uint8_t>(number % 256), sub, 0, 0}));

        // Positions advance by a fixed 4 whatever the member's own length, so a one-byte unit in
        // third place still sits at 13. They restart at 5 for each record.
        int expectedPosition = 5;
        size_t j = i + 2;
        // Runs to the next record or the end of the collection. A second header inside the group
        // would be taken for a member and fail on its mode, 16 instead of 144.
        for (; j < all.size() && !IsRecord(all[j]->Name); ++j) {
            const DataElementRef& member = all[j];
            SCOPED_TRACE(member->Name);
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: the member must carry the name of the record it follows.
            EXPECT_EQ(member->Name.rfind(record->Name, 0), 0u);
            EXPECT_EQ(member->ElementMode, 144);
            EXPECT_EQ(member->HARTParamReadCommand, 128);
            EXPECT_EQ(member->ReadResponsePosition, expectedPosition);
            expectedPosition += 4;
        }
        // The first member would be at i + 2, so j still standing there means the group had only a
        // record and a header.
        EXPECT_GT(j, i + 2) << "record without members";
        i = j;
    }
}

// A member name shared by several records stands for a separate element in each of them.
TEST_F(Catalogue2Part1Test, SharedMemberNamesOccurOncePerRecord) {
    ApplyAll();
    std::map<std::string, int> count;
    for (const auto& e : Elements()) {
        const size_t slash = e->Name.find('/');
        // Counts by the part after the first slash. Records end in the slash and add to an empty
        // key, and headers add to "header"; neither key is looked up below.
        if (slash != std::string::npos) ++count[e->Name.substr(slash + 1)];
    }
    const std::map<std::string, int> expected = {
        {"p42202_32_einheitxgeschwindigkeit", 4},
        {"p42206_32_einheitxvolumendurchfluss", 8},
        {"p42210_32_einheitxmassendurchfluss", 8},
        {"p42214_32_einheitxtemperatur", 4},
        {"p42197_32_einheitxdichte", 4},
        {"p42198_32_einheitxvolumen", 7},
        {"p42199_32_einheitxmasse", 7},
        {"p4390_32_unit_conc_1", 4},
        {"p4391_32_unit_conc_2", 5},
        {"p4392_32_unit_diag_1", 5},
        {"p4393_32_unit_diag_2", 5},
        {"p4394_32_unit_diag_3", 4},
    };
    for (const auto& [name, n] : expected) {
        SCOPED_TRACE(name);
        // A name that occurs nowhere is inserted with 0 by operator[], so it shows up as a failed
        // comparison instead of an exception.
        EXPECT_EQ(count[name], n);
    }
    // The names use two spellings, so both are searched. The status output D group has 12 records,
    // but p42498_32_funktion_statusausgang_d contains neither spelling, which leaves 11.
    int statusDSources = 0;
    for (const auto& e : Elements()) {
        if (IsRecord(e->Name) && (e->Name.find("_32_status_d_") != std::string::npos ||
                                  e->Name.find("_32_stat_d_") != std::string::npos)) {
            ++statusDSources;
        }
    }
    EXPECT_EQ(statusDSources, 11);
}

// Expected settings of one member. The rows of kSamples are filled by position, so inserting or
// moving a field here shifts the meaning of the values in every row.
struct Sample {
    const char* path;
    int32_t type;
    // Compared with ValueTypeLength. In the samples type 2 goes with 1, type 3 with 2, type 8 with
    // 4, and the type 14 texts with 10 or 16.
    int32_t length;
    int initialType;  // VarType of the initial value
    double initial;   // number, or ignored for texts
    // -1 stands for no write command; the write positions are then expected to be -1 as well.
    int16_t writeCommand;
    int16_t position;  // read response position
    int32_t control;
    int32_t level;
    int unit;
    // When false, the bounds and their types below are not looked at and the rows hold zeros
    // there.
    bool hasRange;
    double rangeMin;
    double rangeMax;
    // The two bounds have separate types because they can differ within one range: p38826 runs
    // from 0.00005 as a double to 2 as an integer.
    int rangeMinType;
    int rangeMaxType;
    const char* format;
    // Holds the low 16 bits of the status flags only.
    int32_t flags;
    // False in the samples only for the two type 14 texts.
    bool packed;
};

// Short names for the variant types, used for initial values and range bounds alike, so that the
// table rows stay compact.
constexpr int I = platform::vbInteger;
constexpr int D = platform::vbDouble;
constexpr int S = platform::vbString;

const Sample kSamples[] = {
    // Terminal C concentration/diagnosis limits: values level 2, own unit member a value field.
    {"s4549_32_limit_c_conc2/p4540_32_limit_value_conc_c", 8, 4, I, 50, 128, 5, 1, 2, 0, false, 0,
     0, 0, 0, "", 0, true},
    {"s4551_32_limit_c_diag2/p4393_32_unit_diag_2", 2, 1, I, 246, 128, 13, 1, 1, 0, false, 0, 0, 0,
     0, "", 0, true},
    {"p39042_32_statusausgang_c__zeitkonstante/p39042_32_statusausgang_c__zeitkonstante", 8, 4, I,
     0, 128, 5, 1, 2, 51, true, 0, 100, I, I, "", 0, true},
    {"p38352_32_grenzwertschalter_c_signal/p38352_32_grenzwertschalter_c_signal", 2, 1, I, 1, 128,
     5, 3, 2, 0, false, 0, 0, 0, 0, "", 0, true},
    // Pulse and frequency output D.
    {"p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge", 8, 4, D, 0.001, 128,
     5, 1, 2, 51, true, 0.00005, 2, D, I, "", 0, true},
    {"p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers", 8, 4,
     I, 100, 128, 5, 1, 2, 38, true, 0.01, 5000, D, I, "", 0, true},
    {"p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d", 3, 2, I, 21, 128, 5, 3, 2, 0, false,
     0, 0, 0, 0, "", 0, true},
    // Terminal D ranges.
    {"s42427_32_messbereich_d_spulentemperatur/p42233_32_0xxwert_spulentemperatur_d", 8, 4, D,
     273.15, 128, 5, 1, 2, 35, true, 73.15, 773.15, D, D, "#0.00", 0, true},
    {"s42428_32_messbereich_d_dichte/p42236_32_100xxwert_dichte_d", 8, 4, I, 1500, 128, 9, 1, 2, 92,
     true, 0.08, 5000, D, I, "", 0, true},
    {"s42428_32_messbereich_d_dichte/p42197_32_einheitxdichte", 2, 1, I, 96, 128, 13, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d", 8, 4, I, 10, 128, 9, 1, 2, 0, false,
     0, 0, 0, 0, "", 0, true},
    // Pulse output D.
    {"p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen", 2, 1, I, 3,
     128, 5, 3, 1, 0, false, 0, 0, 0, 0, "", 0, true},
    {"s42429_32_puls_d_begrenzung/p38778_32_pulsausgang_d_untere_grenze", 8, 4, I, -120, 128, 5, 1,
     2, 57, true, -150, 150, I, I, "", 0, true},
    {"s42434_32_puls_d_schleichmenge_masse/p42210_32_einheitxmassendurchfluss", 2, 1, I, 73, 128,
     13, 3, 2, 0, false, 0, 0, 0, 0, "", 0, true},
    // Status output D.
    {"p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d", 2, 1, I, 3, 128, 5, 3,
     1, 0, false, 0, 0, 0, 0, "", 0, true},
    {"p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_", 2, 1, I, 1, 128, 5, 3,
     1, 0, false, 0, 0, 0, 0, "", 0, true},
    // Terminal D limits: the temperature unit at 9; density threshold and unit at level 1.
    {"s42435_32_grenzwert_d_durchflussgeschwindi/p42284_32_hysterese_geschwindigkeit_d", 8, 4, D,
     0.025, 128, 9, 1, 2, 21, true, -12, 12, I, I, "", 0, true},
    {"s42438_32_grenzwert_d_spulentemperatur/p42214_32_einheitxtemperatur", 2, 1, I, 32, 128, 9, 3,
     2, 0, false, 0, 0, 0, 0, "", 0, true},
    {"s42439_32_grenzwert_d_dichte/p42283_32_schwelle_dichte_d", 8, 4, I, 1000, 128, 5, 1, 1, 92,
     true, 0.08, 5000, D, I, "", 0, true},
    {"s42439_32_grenzwert_d_dichte/p42288_32_hysterese_dichte_d", 8, 4, I, 1, 128, 9, 1, 2, 92,
     true, 0, 5000, I, I, "", 0, true},
    {"s4602_32_limit_d_diag3/p4394_32_unit_diag_3", 2, 1, I, 246, 128, 13, 1, 1, 0, false, 0, 0, 0,
     0, "", 0, true},
    {"p38402_32_grenzwertschalter_d_signal/p38402_32_grenzwertschalter_d_signal", 2, 1, I, 1, 128,
     5, 3, 2, 0, false, 0, 0, 0, 0, "", 0, true},
    // Counters.
    {"p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl", 2, 1, I, 2, 128, 5, 3, 2, 0, false,
     0, 0, 0, 0, "", 0, true},
    {"p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung", 2, 1, I, 2, 128, 5, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a", 3, 2, I, 22, 128, 5, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl", 8, 4, I, 0, 128,
     9, 1, 2, 73, false, 0, 0, 0, 0, "", 0, true},
    {"p38954_32_zaehler_c_zeitkonstante/p38954_32_zaehler_c_zeitkonstante", 8, 4, I, 0, 128, 5, 1,
     1, 51, true, 0, 100, I, I, "", 0, true},
    {"p38979_32_zaehler_d_zeitkonstante/p38979_32_zaehler_d_zeitkonstante", 8, 4, I, 0, 128, 5, 1,
     2, 51, true, 0, 100, I, I, "", 0, true},
    {"s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen", 8, 4, D,
     0.001, 128, 5, 1, 2, 43, true, 0, 1e15, I, D, "", 0, true},
    {"s43307_32_zaehler_c_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen", 2, 1, I, 43, 128, 9,
     3, 1, 0, false, 0, 0, 0, 0, "", 0, true},
    {"s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse", 8, 4, I, 0,
     128, 5, 1, 2, 61, false, 0, 0, 0, 0, "", 0, true},
    // Identity: read-only members; the polling address and order code are never written.
    {"p14003_32_hart_polling_address/p14003_32_hart_polling_address", 2, 1, I, 0, -1, 5, 3, 2, 0,
     true, 0, 15, I, I, "", 1, true},
    {"p32518_28_cxnummer_produktion/p32518_28_cxnummer_produktion", 14, 10, S, 0, -1, 5, 1, 2, 0,
     true, 32, 95, I, I, "", 1, false},
    {"p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor", 14, 16, S, 0, 128, 5, 1, 2, 0,
     true, 32, 95, I, I, "", 1, false},
    {"p32516_28_seriennummer_elektronik/p32516_28_seriennummer_elektronik", 16, 4, I, 0, 128, 5, 1,
     2, 0, false, 0, 0, 0, 0, "", 1, true},
    // Trim points: level 1, amperes.
    {"p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2", 8, 4, D, 0.02,
     128, 5, 1, 1, 180, true, 0.0185, 0.0215, D, D, "", 0, true},
    // Local display.
    {"p43162_32_standardanzeige/p43162_32_standardanzeige", 2, 1, I, 0, 128, 5, 3, 2, 0, false, 0,
     0, 0, 0, "", 0, true},
    {"p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer", 3, 2, I, 22, 128, 5,
     3, 1, 0, false, 0, 0, 0, 0, "", 0, true},
    {"s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1", 8, 4,
     D, 373.15, 128, 9, 1, 2, 35, true, 73.15, 773.15, D, D, "#0.00", 0, true},
    {"s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1", 8, 4, I, 0, 128, 5, 1,
     2, 0, true, 0, 1e15, I, D, "", 0, true},
    {"s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1", 8, 4, I, 0, 128, 5, 1,
     2, 0, false, 0, 0, 0, 0, "", 0, true},
    {"s4683_32_range_disp2_line1__diag_2/p4393_32_unit_diag_2", 2, 1, I, 246, 128, 13, 1, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2", 8, 4, I, 500, 128, 5, 1,
     2, 92, true, 0, 5000, I, I, "", 0, true},
    {"p42304_32_display_1_zeitkonstante/p42304_32_display_1_zeitkonstante", 8, 4, I, 3, 128, 5, 1,
     2, 51, true, 0.1, 100, D, I, "", 0, true},
    {"p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3", 3, 2, I, 258, 128, 5, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2", 2, 1, I, 13, 128, 5, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
    {"p42384_32_display_2_format_l3/p42384_32_display_2_format_l3", 2, 1, I, 3, 128, 5, 3, 1, 0,
     false, 0, 0, 0, 0, "", 0, true},
};

TEST_F(Catalogue2Part1Test, SampleRowsCarryTheirSettings) {
    ApplyAll();
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.path);
        DataElementRef e = Get(s.path);
        EXPECT_EQ(e->ValueType, s.type);
        EXPECT_EQ(e->ValueTypeLength, s.length);
        // Checked apart from the value, because CDbl turns an integer 50 and a double 50 into the
        // same number and would hide a change of type.
        EXPECT_EQ(e->InitialValue.VarType(), s.initialType);
        // For texts the number in the row is a filler; their contents are checked in
        // InitialTextsOfTheIdentityRecords.
        if (s.initialType != S) {
            EXPECT_DOUBLE_EQ(platform::CDbl(e->InitialValue), s.initial);
        }
        EXPECT_EQ(e->HARTParamReadCommand, 128);
        EXPECT_EQ(e->ReadResponsePosition, s.position);
        EXPECT_EQ(e->HARTParamWriteCommand, s.writeCommand);
        // A writable member uses the same position for reading and for both write directions.
        // p14003 has write command -1, so it is read at 5 while both write positions are -1.
        EXPECT_EQ(e->WriteRequestPosition, s.writeCommand < 0 ? -1 : s.position);
        EXPECT_EQ(e->WriteResponsePosition, s.writeCommand < 0 ? -1 : s.position);
        EXPECT_EQ(e->ControlType(), s.control);
        EXPECT_EQ(e->RequiredUserLevel, s.level);
        EXPECT_EQ(e->nInitUnit, s.unit);
        EXPECT_EQ(e->ElementMode, 144);
        // Bits above the low 16 are masked out, so this test makes no statement about them.
        EXPECT_EQ(e->StatusFlags() & 0xFFFF, s.flags);
        EXPECT_EQ(e->bPackedCoding, s.packed);
        EXPECT_EQ(e->ValueFormat(), s.format);
        Variant lo, hi;
        // Fatal on a mismatch, so lo and hi are not compared with bounds the row does not have. It
        // ends the whole test, leaving later samples unchecked.
        ASSERT_EQ(e->GetRange(0, lo, hi), s.hasRange);
        if (s.hasRange) {
            EXPECT_EQ(lo.VarType(), s.rangeMinType);
            EXPECT_EQ(hi.VarType(), s.rangeMaxType);
            EXPECT_DOUBLE_EQ(platform::CDbl(lo), s.rangeMin);
            EXPECT_DOUBLE_EQ(platform::CDbl(hi), s.rangeMax);
        }
    }
}

TEST_F(Catalogue2Part1Test, InitialTextsOfTheIdentityRecords) {
    ApplyAll();
    // The sample table compares only type and length for texts. This one has 10 characters and so
    // fills its length of 10 exactly.
    EXPECT_EQ(platform::CStr(
                  Get("p32518_28_cxnummer_produktion/p32518_28_cxnummer_produktion")->InitialValue),
              "QH50011100");
    EXPECT_EQ(platform::CStr(
                  Get("p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor")->InitialValue),
              "");
}

// Range checks as an edit sees them: bounds included, the type of each bound as built.
TEST_F(Catalogue2Part1Test, RangesAcceptAndRejectAtTheirBounds) {
    ApplyAll();
    // Many values sit on a bound or just past it: 0.0215 is the maximum of p24070 and passes,
    // 0.0216 does not. Others pin differences between similar records: -1 is rejected for display
    // 1 (s4661) but accepted for display 2 (s4681), matching the sample rows where display 1 has a
    // range and display 2 has none.
    const struct {
        const char* path;
        double value;
        bool accepted;
    } cases[] = {
        {"p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1", 0.0036,
         true},
        {"p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1", 0.0055,
         true},
        {"p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1", 0.0035,
         false},
        {"p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1", 0.0056,
         false},
        {"p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2", 0.0185,
         true},
        {"p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2", 0.0215,
         true},
        {"p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2", 0.0216,
         false},
        {"s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
         73.0, false},
        {"s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
         773.15, true},
        {"s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1", 0.07, false},
        {"s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1", 0, true},
        {"s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1", -1, false},
        {"s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1", -1, true},
        {"s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse", 1e15,
         true},
        {"s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse", -1,
         false},
        {"s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse", -1e20,
         true},
        {"p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge", 0.00005, true},
        {"p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge", 2.1, false},
        {"p38833_32_frequenzausgang_d_100x_pulsrate/p38833_32_frequenzausgang_d_100x_pulsrate",
         10000, true},
        {"p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers",
         5001, false},
        {"p14003_32_hart_polling_address/p14003_32_hart_polling_address", 16, false},
    };
    for (const auto& c : cases) {
        // The value is part of the trace because several paths occur more than once.
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
        DataElementRef e = Get(c.path);
        e->nUnit = e->nInitUnit;  // as a new data set holds it
        const auto flags = e->CalcParamErrorFlags(*Context, Variant(c.value));
        // Only zero or non-zero matters here; which flag a rejected value raises is printed on
        // failure but not fixed by the test.
        EXPECT_EQ(flags == 0, c.accepted) << "flags " << flags;
    }
}

TEST_F(Catalogue2Part1Test, IdentityTextsCheckLengthAndCharacters) {
    ApplyAll();
    DataElementRef serial = Get("p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor");
    // Exactly 16 characters, the full length of the element, so the upper length limit is
    // included. The next check goes one character over.
    EXPECT_EQ(serial->CalcParamErrorFlags(*Context, Variant(std::string("ABC-0123456789_Z"))), 0);
    EXPECT_NE(serial->CalcParamErrorFlags(*Context, Variant(std::string(17, 'A'))), 0);
    // Read-only: its characters are the converter's own (lower case, control bytes); only its
    // length and the code page it travels in bound it.
    EXPECT_EQ(serial->CalcParamErrorFlags(*Context, Variant(std::string("sn-abc\x01"))), 0);
    // A single character, far below the 16 allowed, so it is the code page and not the length that
    // rejects it.
    EXPECT_NE(serial->CalcParamErrorFlags(*Context, Variant(std::string("\u03A9"))), 0);
}

}  // namespace
}  // namespace catalogue
