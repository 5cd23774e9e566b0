// The closing stretch of the second catalogue builder: passwords, user units, IO-HART mirrors
// and HART variables; sensor and factory records; counter commands, identification, status-byte
// and trend-log elements.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue2_units_sensor_commands.h"
#include "catalogue/catalogue_walker.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

using datamodel::DataElementRef;
using platform::Variant;

// What one span added to the container, sorted into the record families.
struct SpanCensus {
    // The families don't overlap, so a span in which each record has its header obeys elements = 2
    // * records + members + singles. For the first span that is 67 = 2 * 20 + 20 + 7.
    size_t elements = 0;
    int records = 0;  // elements with a header member
    // The three mode counters are subsets of records. A record with another mode, such as the mode
    // 3 of the password records, adds to records alone.
    int readOnlyRecords = 0;
    int writeRecords = 0;        // record element mode 4 (device command)
    int raisedWriteRecords = 0;  // record element mode &H14
    // Records whose third header byte is 29. It is counted independently of the mode, so one
    // record can appear both here and in a mode counter.
    int headerByte29 = 0;
    int headers = 0;
    int members = 0;
    // Also takes names that end in '/' but have no header member, which is how the seven IO-HART
    // mirrors land here and not in records.
    int singles = 0;  // no record
};

// Builds one context for the whole suite and lets the tests look at it. The container and the
// per-span lists are shared, so a test that changed an element would affect the tests that run
// after it. A test that needs elements in another state has to build its own context, as the nUnit
// test does.
class Catalogue2Part2Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        context_ = framework::DTMContext::Create();
        auto& params = *context_->Parameters();
        // The order matters twice: it is the creation order in the container, and it fixes the
        // meaning of spans_[0], spans_[1] and spans_[2], which the tests index directly and the
        // census table lists in the same order.
        const std::span<const catalogue::CatalogueRow> spans[] = {
            catalogue::Catalogue2PasswordsUnitsHart(), catalogue::Catalogue2SensorFactory(),
            catalogue::Catalogue2CommandsWizard()};
        for (const auto& span : spans) {
            // Taken before the rows are applied, so that the elements of earlier spans can be
            // skipped below. This relies on the container iterating in creation order.
            const size_t before = params.Count();
            catalogue::ApplyCatalogueRows(params, span);
            std::vector<DataElementRef> added;
            size_t index = 0;
            for (const auto& element : params) {
                // The index advances for skipped elements too, so it stays the position in the
                // whole container. If the container starts empty, the second span begins with
                // before = 67 and collects positions 67 to 298, its 232 elements.
                if (index++ >= before) added.push_back(datamodel::AsDataElement(element));
            }
            spans_.push_back(added);
        }
        // A new data set: initial values become the transient values, nInitUnit the unit.
        for (const auto& element : params) {
            // Runs once after the last span, so it reaches the elements of all three. The checks
            // on TransientValue and the "0000" display of an untouched password depend on it. It
            // also sets the unit, which would hide what the builder itself wrote there.
            element->IPrivateDataElement_InitNew(true, *context_);
        }
    }
    static void TearDownTestSuite() {
        // Goes before the context, so that the static lists don't keep references to elements
        // whose container is being torn down.
        spans_.clear();
        context_.reset();
    }

    // Takes the full element name. A record's name ends in '/', its member is the record name
    // followed by the member's own name, and a single element without a slash goes by its plain
    // name. Use Exists first where an element may be absent.
    static DataElementRef Get(const std::string& path) {
        return datamodel::AsDataElement(context_->Parameters()->Item(path));
    }
    static bool Exists(const std::string& path) { return context_->Parameters()->Exists(path); }
    // Expects the record name with its trailing '/', since "header" is appended directly. It reads
    // the initial value, so the bytes are the ones the builder wrote. They are returned by value
    // and stay valid after the temporary element reference is gone.
    static std::vector<uint8_t> Header(const std::string& record) {
        return Get(record + "header")->InitialValue.BytesRef().Items;
    }

    // Sorts by name and mode, and looks headers up in the shared container. The list passed in
    // must therefore come from context_; elements of another context would be judged by the wrong
    // container.
    static SpanCensus Census(const std::vector<DataElementRef>& added) {
        SpanCensus c;
        c.elements = added.size();
        for (const auto& e : added) {
            const std::string& name = e->Name;
            // The order of the tests matters. A header's name contains a '/' and doesn't end in
            // one, so without this first branch it would be counted as a member.
            if (e->IsRecordHeader()) {
                ++c.headers;
            } else if (!name.empty() && name.back() == '/' && Exists(name + "header")) {
                // The trailing '/' alone doesn't make a record, because the mirrors have it too.
                // The header lookup tells the two apart.
                ++c.records;
                if (e->ElementMode == 1) ++c.readOnlyRecords;
                // Modes are compared as whole numbers, not as bit masks. &H14 contains the bit of
                // 4, yet such a record counts only as raised, so writeRecords and
                // raisedWriteRecords can be added up: 12 + 8 gives the 20 counter commands.
                if (e->ElementMode == 4) ++c.writeRecords;
                if (e->ElementMode == 0x14) ++c.raisedWriteRecords;
                // Index 2 is the third byte. at() throws on a header shorter than three bytes, so
                // a malformed header fails the test instead of reading past the end.
                if (Header(name).at(2) == 29) ++c.headerByte29;
            } else if (name.find('/') != std::string::npos && name.back() != '/') {
                // An empty name can't reach back() here, because find() has already failed for it.
                ++c.members;
            } else {
                ++c.singles;
            }
        }
        return c;
    }

    // Static because SetUpTestSuite runs before a fixture object exists; gtest creates a new
    // object for each test, and these two members outlive them.
    static std::shared_ptr<framework::DTMContext> context_;
    static std::vector<std::vector<DataElementRef>> spans_;
};

std::shared_ptr<framework::DTMContext> Catalogue2Part2Test::context_;
std::vector<std::vector<DataElementRef>> Catalogue2Part2Test::spans_;

// Guards the size and make-up of each span. Adding, dropping or moving a row changes at least the
// element count here, and the other columns show which family it belonged to.
TEST_F(Catalogue2Part2Test, EachSpanCreatesExactlyItsRecordsMembersAndSingles) {
    const struct {
        const char* span;
        size_t elements;
        // The columns agree with each other: 232 = 2 * 73 + 85 + 1 and 94 = 2 * 20 + 20 + 34. The
        // sensor span has 85 members for 73 records because some records hold more than one, such
        // as a value with its unit.
        int records, readOnly, write, raisedWrite, byte29, members, singles;
    } cases[] = {
        // 20 single-member records and the 7 mirrors.
        {"passwords, units, HART", 67, 20, 0, 0, 0, 0, 20, 7},
        // 73 records (9 read-only, 7 with header byte 29), 85 members, the old transducer type.
        {"sensor and factory", 232, 73, 9, 0, 0, 7, 85, 1},
        // 20 counter commands (8 set commands raised to &H14), 34 single elements.
        {"commands and wizard", 94, 20, 0, 12, 8, 20, 20, 34},
    };
    // Has to be fatal, since the loop uses the span index to read the table and would run past its
    // end if there were more spans than rows.
    ASSERT_EQ(spans_.size(), std::size(cases));
    for (size_t i = 0; i < spans_.size(); ++i) {
        const auto& want = cases[i];
        SCOPED_TRACE(want.span);
        const SpanCensus got = Census(spans_[i]);
        EXPECT_EQ(got.elements, want.elements);
        EXPECT_EQ(got.records, want.records);
        // Compared with the record count on purpose. A header whose record is absent would leave
        // the record count unchanged but raise this one.
        EXPECT_EQ(got.headers, want.records);
        EXPECT_EQ(got.readOnlyRecords, want.readOnly);
        EXPECT_EQ(got.writeRecords, want.write);
        EXPECT_EQ(got.raisedWriteRecords, want.raisedWrite);
        EXPECT_EQ(got.headerByte29, want.byte29);
        EXPECT_EQ(got.members, want.members);
        EXPECT_EQ(got.singles, want.singles);
    }
    // Every one of the 42 single elements of the second builder is created here.
    int singles = 0;
    for (const auto& span : spans_) singles += Census(span).singles;
    EXPECT_EQ(singles, 42);
}

// Checks the layout rule that a record is followed at once by its header and then by its first
// member, and then pins single positions. Moving rows can break this test while the census still
// passes.
TEST_F(Catalogue2Part2Test, CreationOrderPutsHeaderAndMembersRightAfterTheirRecord) {
    for (const auto& span : spans_) {
        for (size_t i = 0; i < span.size(); ++i) {
            const std::string& name = span[i]->Name;
            // Passes over headers, members and plain singles by the last character, and over the
            // mirrors by the header lookup.
            if (name.back() != '/' || !Exists(name + "header")) continue;
            SCOPED_TRACE(name);
            // A record needs two followers within its own span. The assertion is fatal because the
            // next lines read both positions.
            ASSERT_LT(i + 2, span.size());
            EXPECT_EQ(span[i + 1]->Name, name + "header");
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: the second follower must carry the record's name in front of its own.
            EXPECT_EQ(span[i + 2]->Name.rfind(name, 0), 0u) << span[i + 2]->Name;
        }
    }
    // Lists the names of a stretch for comparison in one step. It doesn't check bounds, so from +
    // count must not exceed the span's size; the call below reads 42 to 48 of 67.
    const auto names = [](const std::vector<DataElementRef>& span, size_t from, size_t count) {
        std::vector<std::string> out;
        for (size_t i = from; i < from + count; ++i) out.push_back(span[i]->Name);
        return out;
    };
    // Span edges and the stretches whose order differs from the obvious one.
    EXPECT_EQ(spans_[0].front()->Name, "p43160_32_passwort_quick_setup/");
    // Each single-member record takes three positions, so index 36 means that twelve records come
    // before this one. One more record fills 39 to 41, the mirrors take 42 to 48, and the
    // remaining 18 positions hold six records.
    EXPECT_EQ(spans_[0][36]->Name, "p23813_32_customer_calibration_point_1/");
    // The mirrors of c and d stand between those of a and b, so sorting these rows by letter or by
    // number would break the expected order.
    EXPECT_EQ(names(spans_[0], 42, 7),
              (std::vector<std::string>{"p42103_32_messwert_klemme_io_hart_a/",
                                        "p42103_32_messwert_klemme_io_hart_a_curr/",
                                        "p42103_32_messwert_klemme_io_hart_a_freq/",
                                        "p42123_32_messwert_klemme_io_hart_c_curr/",
                                        "p42133_32_messwert_klemme_io_hart_d_freq/",
                                        "p42113_32_messwert_klemme_io_hart_b_curr/",
                                        "p42113_32_messwert_klemme_io_hart_b_freq/"}));
    EXPECT_EQ(spans_[0].back()->Name,
              "p14122_32_hartvarfreeqvin_io2/p14122_32_hartvarfreeqvin_io2");
    EXPECT_EQ(spans_[1].front()->Name, "s53198_32_f_zero_flow_add_offset_s520/");
    EXPECT_EQ(spans_[1].back()->Name, "p53637_32_density_available/p53637_32_density_available");
    EXPECT_EQ(spans_[2].front()->Name, "p6146_28_Zaehler_A/");
    EXPECT_EQ(spans_[2].back()->Name, "ADW_ZERO_EDITOR");

    // The old transducer type follows the type's member directly.
    const auto& sensor = spans_[1];
    // Stops one short of the end, because the body looks at the following element.
    for (size_t i = 0; i + 1 < sensor.size(); ++i) {
        if (sensor[i]->Name == "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type") {
            EXPECT_EQ(sensor[i + 1]->Name, "Old_p53636_32_transducer_type");
        }
    }
    // Status bytes 14 and 15 come before 8 and 11.
    std::vector<std::string> statusBytes;
    for (const auto& e : spans_[2]) {
        // "Cmd48_Byte" is ten characters long, so substr(10) leaves the two digits. The list
        // compared below also shows which numbers have no element: 06, 07, 09, 10, 12 and 13.
        if (e->Name.rfind("Cmd48_Byte", 0) == 0) statusBytes.push_back(e->Name.substr(10));
    }
    EXPECT_EQ(statusBytes,
              (std::vector<std::string>{"00", "01", "02", "03", "04", "05", "14", "15", "08", "11",
                                        "16", "17", "18", "19", "20", "21"}));
}

// Ties a record's name to its header bytes, mode and commands. The numbers in the name and in the
// header are written separately, so one can be changed without the other.
TEST_F(Catalogue2Part2Test, RecordHeadersAndRecordModes) {
    const struct {
        const char* record;
        // The first two bytes are the number from the record's name, high byte first: 168 * 256 +
        // 152 = 43160. In these rows the third byte is one more than the second number in the
        // name, 33 for _32_ and 29 for _28_.
        std::vector<uint8_t> header;
        int mode;
        // -1 stands for no command. The counter commands have no read command, while the other
        // rows here use 128.
        int readCommand;
    } cases[] = {
        {"p43160_32_passwort_quick_setup/", {168, 152, 33, 0, 0}, 3, 128},
        {"p32403_32_user_unit_text_dichte/", {126, 147, 33, 0, 0}, 3, 128},
        {"p23814_32_customer_calibration_point_2/", {93, 6, 33, 0, 0}, 3, 128},
        {"p14122_32_hartvarfreeqvin_io2/", {55, 42, 33, 0, 0}, 3, 128},
        {"p53770_32_f_cf11/", {210, 10, 33, 0, 0}, 3, 128},
        {"p53206_32_uc_density_pt1_type_r/", {207, 214, 33, 0, 0}, 1, 128},
        {"s53200_32_zero_calib_value/", {207, 208, 33, 0, 0}, 1, 128},
        {"p1716_28_a_recorded_temperature_password/", {6, 180, 29, 0, 0}, 3, 128},
        {"p1875_28_f_tube_amplitude/", {7, 83, 29, 0, 0}, 3, 128},
        // Counter A's value and both set commands share 6146; only the set commands are &H14.
        {"p6146_28_Zaehler_A/", {24, 2, 29, 0, 0}, 4, -1},
        {"p6146_28_Set_Zaehler_A_volume/", {24, 2, 29, 0, 0}, 0x14, -1},
        {"p6146_28_Set_Zaehler_A_mass/", {24, 2, 29, 0, 0}, 0x14, -1},
        {"p10547_28_Stop_Zaehler_D/", {41, 51, 29, 0, 0}, 4, -1},
        {"p10290_28_Start_Zaehler_C/", {40, 50, 29, 0, 0}, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(Header(c.record), c.header);
        const auto record = Get(c.record);
        EXPECT_EQ(record->ElementMode, c.mode);
        EXPECT_EQ(record->HARTParamReadCommand, c.readCommand);
        // Holds for the mode 1 records in the table as well. What sets them apart from the mode 3
        // records is the mode, not a lacking write command.
        EXPECT_EQ(record->HARTParamWriteCommand, 128);
    }
}

// Checks where a member sits in the messages. Mirrors and other local elements must keep -1
// throughout, so that they have neither a command nor a position.
TEST_F(Catalogue2Part2Test, MemberAddressing) {
    // Names the four addressing patterns in the table, from which the loop derives five expected
    // fields. kReadPositionOnly is for an element that has a read position but no command of its
    // own.
    enum Access { kNone, kReadWrite, kWriteOnly, kReadPositionOnly };
    const struct {
        const char* path;
        Access access;
        // Position 5 equals the length of the five-byte header, so the first member starts right
        // behind it. Position 9 leaves four bytes for the member in front, the length that the
        // floating-point members have.
        int position;
    } cases[] = {
        {"p43161_32_passwort_setup/p43161_32_passwort_setup", kReadWrite, 5},
        {"p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
         kReadWrite, 5},
        {"s53198_32_f_zero_flow_add_offset_s520/p42210_32_einheitxmassendurchfluss", kReadWrite, 9},
        {"s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat", kReadWrite, 9},
        {"p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", kReadWrite, 5},
        {"p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password",
         kReadWrite, 5},
        {"p6402_28_Zaehler_B/p6402_28_Zaehler_B", kWriteOnly, 5},
        {"p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass", kWriteOnly, 5},
        {"p6194_28_Start_Zaehler_A/p6194_28_Start_Zaehler_A", kWriteOnly, 5},
        {"txtCurrentCNumber", kReadPositionOnly, 0},
        {"p42103_32_messwert_klemme_io_hart_a/", kNone, -1},
        {"Old_p53636_32_transducer_type", kNone, -1},
        {"cbCNumberDetectPos10", kNone, -1},
        {"Cmd48_Byte21", kNone, -1},
        {"PathToMeasuredValueFile", kNone, -1},
        {"ADW_ZERO_EDITOR", kNone, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto e = Get(c.path);
        const bool reads = c.access == kReadWrite;
        const bool writes = c.access == kReadWrite || c.access == kWriteOnly;
        EXPECT_EQ(e->HARTParamReadCommand, reads ? 128 : -1);
        EXPECT_EQ(e->HARTParamWriteCommand, writes ? 128 : -1);
        // The || binds tighter than the ?:, so both conditions choose the position. For
        // txtCurrentCNumber this gives 0 although its read command is -1.
        EXPECT_EQ(e->ReadResponsePosition,
                  reads || c.access == kReadPositionOnly ? c.position : -1);
        EXPECT_EQ(e->WriteRequestPosition, writes ? c.position : -1);
        // Follows reads and not writes: a write-only counter member has a request position of 5
        // but expects nothing back, so its response position stays -1.
        EXPECT_EQ(e->WriteResponsePosition, reads ? c.position : -1);
    }
}

// Checks the declared type and the Variant subtype separately, since they are independent: a
// factor of type 8 with length 4 starts as the Integer 10, and txtCurrentCNumber, a text of length
// 10, starts as the Integer 0.
TEST_F(Catalogue2Part2Test, InitialValuesKeepTheirSubtype) {
    const struct {
        const char* path;
        int valueType;
        int length;
        // The subtype follows the size and form of the literal. 30000 fits a 16-bit Integer, whose
        // limit is 32767, while 10000000 needs a Long and 0.01 a Double.
        int varType;
        Variant initial;
    } cases[] = {
        {"p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", 3, 2, platform::vbInteger,
         Variant(int16_t{0})},
        {"p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss", 14, 7,
         platform::vbString, Variant(std::string("hl/s"))},
        {"p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte", 14, 7,
         platform::vbString, Variant(std::string("kg/m\xC2\xB3"))},
        {"p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss", 8, 4,
         platform::vbInteger, Variant(int16_t{10})},
        {"p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1", 8, 4,
         platform::vbDouble, Variant(0.004)},
        {"p42103_32_messwert_klemme_io_hart_a/", 3, 2, platform::vbInteger, Variant(int16_t{22})},
        {"p42113_32_messwert_klemme_io_hart_b_freq/", 3, 2, platform::vbInteger,
         Variant(int16_t{20})},
        {"p14119_32_hartvarfreetvin_display_io/p14119_32_hartvarfreetvin_display_io", 3, 2,
         platform::vbInteger, Variant(int16_t{6})},
        {"p14120_32_hartvarfreetvin_io2/p14120_32_hartvarfreetvin_io2", 3, 2, platform::vbInteger,
         Variant(int16_t{13})},
        {"s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density", 8, 4, platform::vbDouble,
         Variant(998.2)},
        {"p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union", 2, 1,
         platform::vbEmpty, Variant()},
        {"p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union", 2, 1,
         platform::vbInteger, Variant(int16_t{0})},
        {"p53210_32_f_density_pt1_temp_corr_r/p53210_32_f_density_pt1_temp_corr_r", 8, 4,
         platform::vbLong, Variant(int32_t{10000000})},
        {"p53218_32_f_density_pt2_temp_corr_r/p53218_32_f_density_pt2_temp_corr_r", 8, 4,
         platform::vbDouble, Variant(0.01)},
        {"p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration", 8, 4,
         platform::vbInteger, Variant(int16_t{30000})},
        {"p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password", 3, 2,
         platform::vbInteger, Variant(int16_t{0})},
        {"p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume", 9, 8, platform::vbInteger,
         Variant(int16_t{100})},
        {"p6195_28_Stop_Zaehler_A/p6195_28_Stop_Zaehler_A", 2, 1, platform::vbInteger,
         Variant(int16_t{0})},
        {"txtCurrentCNumber", 14, 10, platform::vbInteger, Variant(int16_t{0})},
        {"device_detect_cb_Question6", 2, 1, platform::vbInteger, Variant(int16_t{0})},
        {"device_detect_cb_Question7", 2, 1, platform::vbInteger, Variant(int16_t{1})},
        {"PathToMeasuredValueFile", 14, 200, platform::vbString,
         Variant(std::string("C:\\datafile.csv"))},
        {"ADW_ZERO_EDITOR", 8, 4, platform::vbInteger, Variant(int16_t{0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto e = Get(c.path);
        EXPECT_EQ(e->ValueType, c.valueType);
        EXPECT_EQ(e->ValueTypeLength, c.length);
        EXPECT_EQ(e->InitialValue.VarType(), c.varType);
        // Initialisation must hand the value over without converting it to the declared type, so
        // the same subtype is expected on both sides.
        EXPECT_EQ(e->TransientValue.VarType(), c.varType);
        // An Empty initial value is fully described by its subtype, which was checked above, so
        // there is no text to compare.
        if (!c.initial.IsEmpty()) {
            // Compares the values as text, which alone would not tell an Integer 0 from a Double
            // 0. The subtype check above closes that gap.
            EXPECT_EQ(platform::CStr(e->InitialValue), platform::CStr(c.initial));
        }
    }
}

// Checks what the user interface gets from an element: control, access level, unit, format and
// coding. The rows are chosen to cover the variants, so a new combination in the builder needs a
// row of its own.
TEST_F(Catalogue2Part2Test, PresentationSettings) {
    const struct {
        const char* path;
        int control;
        int level;
        // The unit applied at initialisation. It belongs to the value and not to the counter:
        // setting counter A by mass has 61 and setting C by volume has 43, while the value of
        // counter D has 0.
        int initUnit;
        const char* format;
        // &H90 is &H80 plus &H10. The old transducer type and the log path have just &H10, and the
        // status byte has &H80 together with &H100000.
        int mode;
        int flags;  // visible status flags
        // False in this table for the text elements, namely the unit text, the identification text
        // and the log path, and true for the numeric ones.
        bool packed;
        bool bitCoded;
    } cases[] = {
        {"p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", 1, 2, 0, "####0000", 0x90,
         0, true, false},
        {"p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss", 1, 2, 0, "",
         0x90, 0, false, false},
        {"p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss", 1, 2, 0, "",
         0x90, 0, true, false},
        {"p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2", 1, 1, 180,
         "", 0x90, 0, true, false},
        {"p42133_32_messwert_klemme_io_hart_d_freq/", 3, 1, 0, "", 0x90, 0, true, false},
        {"p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io", 3, 2, 0, "",
         0x90, 0, true, false},
        // Value-and-unit records: value at user level 1, unit member level 2 for mass flow and
        // temperature, level 1 for density, a plain value field for the pipe diameter.
        {"s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset", 1, 1, 73, "",
         0x90, 0, true, false},
        {"s53198_32_f_zero_flow_add_offset_s520/p42210_32_einheitxmassendurchfluss", 3, 2, 0, "",
         0x90, 0, true, false},
        {"s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm", 1, 1, 0, "", 0x90, 0, true, false},
        {"s53382_32_f_sys_cntr_dens_min_s520/p42197_32_einheitxdichte", 3, 1, 0, "", 0x90, 0, true,
         false},
        {"s53751_32_f_maximum_instrument_temperature/p53750_32_f_maximum_instrument_temperature", 1,
         2, 35, "#0.0", 0x90, 0, true, false},
        {"s53753_32_f_minimum_instrument_temperature/p42214_32_einheitxtemperatur", 3, 2, 0, "",
         0x90, 0, true, false},
        {"Old_p53636_32_transducer_type", 1, 1, 0, "", 0x10, 0, true, false},
        {"p53754_32_f_cf1/p53754_32_f_cf1", 1, 2, 0, "#0.0", 0x90, 0, true, false},
        {"p53758_32_f_cf3/p53758_32_f_cf3", 1, 2, 0, "#0.00", 0x90, 0, true, false},
        {"p53798_32_c_cf25/p53798_32_c_cf25", 1, 2, 0, "#0", 0x90, 0, true, false},
        {"p53802_32_f_cf27/p53802_32_f_cf27", 1, 2, 0, "#0.000000", 0x90, 0, true, false},
        {"p53206_32_uc_density_pt1_type_r/p53206_32_uc_density_pt1_type_r", 1, 1, 0, "", 0x90, 0,
         true, false},
        {"p53217_32_f_density_pt2_dfc_r/p53217_32_f_density_pt2_dfc_r", 1, 2, 0, "", 0x90, 0, true,
         false},
        {"s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent", 1, 2, 57, "#0.000",
         0x90, 0, true, false},
        {"s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat", 1, 2, 35, "#0.0",
         0x90, 0, true, false},
        {"p53814_32_f_ignore_number_of_startup_messa/p53814_32_f_ignore_number_of_startup_messa", 1,
         2, 249, "", 0x90, 0, true, false},
        {"p53812_32_uc_pt_device/p53812_32_uc_pt_device", 3, 2, 0, "", 0x90, 0, true, false},
        {"p53637_32_density_available/p53637_32_density_available", 3, 2, 0, "", 0x90, 0, true,
         false},
        {"p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass", 5, 1, 61, "", 0x90, 0, true,
         false},
        {"p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume", 5, 1, 43, "", 0x90, 0,
         true, false},
        {"p10498_28_Zaehler_D/p10498_28_Zaehler_D", 5, 1, 0, "", 0x90, 0, true, false},
        {"txtCurrentCNumber", 0, 1, 0, "", 0x90, 1, false, false},
        {"cbCNumberDetectPos1", 3, 1, 0, "", 0x90, 1, true, false},
        {"device_detect_cb_Question8", 3, 1, 0, "", 0x90, 0, true, false},
        {"Cmd48_Byte08", 4, 1, 0, "", 0x100080, 1, true, true},
        {"PathToMeasuredValueFile", 1, 1, 0, "", 0x10, 1, false, false},
        {"ADW_ZERO_EDITOR", 0, 1, 0, "", 0x90, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto e = Get(c.path);
        EXPECT_EQ(e->ControlType(), c.control);
        EXPECT_EQ(e->RequiredUserLevel, c.level);
        EXPECT_EQ(e->nInitUnit, c.initUnit);
        EXPECT_EQ(e->ValueFormat(), c.format);
        EXPECT_EQ(e->ElementMode, c.mode);
        EXPECT_EQ(e->StatusFlags(), c.flags);
        EXPECT_EQ(e->bPackedCoding, c.packed);
        EXPECT_EQ(e->bBitEncoding, c.bitCoded);
        EXPECT_TRUE(e->Validity());
        // Expected even for the unit members of the value-and-unit records, such as
        // p42197_32_einheitxdichte: they are ordinary elements as far as this flag goes.
        EXPECT_FALSE(e->IsUnit());
    }
}

TEST_F(Catalogue2Part2Test, OnlyTheZeroOffsetPercentGetsItsUnitFromTheBuilder) {
    // Built without InitNew: nUnit is set only where the builder sets it.
    auto fresh = framework::DTMContext::Create();
    // The sensor span is enough, because the one element with a builder-set unit is in it. The
    // shared context can't be used, since its elements have already been initialised.
    catalogue::ApplyCatalogueRows(*fresh->Parameters(), catalogue::Catalogue2SensorFactory());
    for (const auto& element : *fresh->Parameters()) {
        const auto e = datamodel::AsDataElement(element);
        SCOPED_TRACE(e->Name);
        // An initial unit isn't enough to set nUnit. p53213_32_f_zero_flow_add_offset has
        // nInitUnit 73 but must still show 0 at this stage.
        EXPECT_EQ(
            e->nUnit,
            e->Name == "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent" ? 57 : 0);
    }
}

// Checks inputs on and around the limits. 0 means accepted; in these rows &H4000 answers a number
// out of range, &H5000 a text that is too long and &H6000 a character outside the permitted set.
// The limits include their end points: 0.05 and 5000 pass for the fixed density, 0.04 doesn't.
TEST_F(Catalogue2Part2Test, RangesDecideWhichInputsAreAccepted) {
    const auto& ctx = *context_;
    const struct {
        const char* path;
        Variant input;
        // "gal/min" has 7 characters and passes, "barrel/h" has 8 and gives &H5000. The lower-case
        // q lies above '_' in the character order and gives &H6000, whereas the log path accepts
        // both lower case and '~'.
        int32_t error;
    } cases[] = {
        {"p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", Variant(9999), 0},
        {"p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", Variant(10000), 0x4000},
        {"p43161_32_passwort_setup/p43161_32_passwort_setup", Variant(-1), 0x4000},
        // Unit texts: up to 7 characters, any character.
        {"p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte",
         Variant(std::string("kg/m\xC2\xB3")), 0},
        {"p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss",
         Variant(std::string("gal/min")), 0},
        {"p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss",
         Variant(std::string("barrel/h")), 0x5000},
        // Unit factors: no range, but only numbers above 0.
        {"p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass", Variant(1.0e30), 0},
        {"p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass", Variant(-1.0e30),
         0x4000},
        {"p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1",
         Variant(0.0036), 0},
        {"p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1",
         Variant(0.0056), 0x4000},
        {"s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density", Variant(0.05), 0},
        {"s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density", Variant(5000.0), 0},
        {"s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density", Variant(0.04), 0x4000},
        {"s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter", Variant(0.001), 0},
        {"s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter", Variant(0.6), 0x4000},
        {"s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature", Variant(1.0e6), 0},
        {"p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration",
         Variant(240000), 0},
        {"p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration",
         Variant(9999), 0x4000},
        {"p1882_28_f_minimum_frequency/p1882_28_f_minimum_frequency", Variant(50), 0},
        {"p1883_28_f_start_frequency/p1883_28_f_start_frequency", Variant(50), 0x4000},
        {"p1884_28_f_maximmum_frequency/p1884_28_f_maximmum_frequency", Variant(1000), 0},
        {"p53762_32_f_cf5/p53762_32_f_cf5", Variant(90000000), 0},
        {"p53762_32_f_cf5/p53762_32_f_cf5", Variant(0.00005), 0x4000},
        {"p53798_32_c_cf25/p53798_32_c_cf25", Variant(2), 0x4000},
        {"p53210_32_f_density_pt1_temp_corr_r/p53210_32_f_density_pt1_temp_corr_r",
         Variant(10000000), 0},
        // Identification text keeps " ".."_"; the log path takes anything up to 200 characters.
        {"txtCurrentCNumber", Variant(std::string("QH50011100")), 0},
        {"txtCurrentCNumber", Variant(std::string("qh50011100")), 0x6000},
        {"PathToMeasuredValueFile", Variant(std::string("d:\\logs\\trend~1.csv")), 0},
        {"PathToMeasuredValueFile", Variant(std::string(201, 'a')), 0x5000},
    };
    for (const auto& c : cases) {
        // The input is part of the trace because several rows share a path, and the path alone
        // wouldn't show which one failed.
        SCOPED_TRACE(std::string(c.path) + " <- " + platform::CStr(c.input));
        // The input is passed as an argument and not assigned to the element first, so a row
        // doesn't need the element to hold a particular value.
        EXPECT_EQ(Get(c.path)->CalcParamErrorFlags(ctx, c.input), c.error);
    }
}

TEST_F(Catalogue2Part2Test, PasswordsShowFourDigits) {
    const auto password = Get("p43161_32_passwort_setup/p43161_32_passwort_setup");
    // The format "####0000" has four fixed digits, so 7 is padded to "0007". The value to show is
    // passed in, and the element's own value isn't involved.
    EXPECT_EQ(password->GetDisplayValue(Variant(int16_t{7}), *context_), "0007");
    // The stored value is the Integer 0 left by initialisation, which the same format turns into
    // four zeros.
    EXPECT_EQ(password->GetDisplayValue(password->TransientValue, *context_), "0000");
}

// The factor numbers run up to 27 with 9 and 10 left out, which gives the 25 expected below.
TEST_F(Catalogue2Part2Test, CalibrationFactorsSkipNineAndTen) {
    int factors = 0;
    for (const auto& e : spans_[1]) {
        // The trailing '/' picks the record alone, so a factor isn't counted again for its header
        // and member. Names with "error" also contain "_cf" but aren't factors.
        if (e->Name.find("_cf") != std::string::npos && e->Name.back() == '/' &&
            e->Name.find("error") == std::string::npos) {
            ++factors;
        }
    }
    EXPECT_EQ(factors, 25);
    EXPECT_TRUE(Exists("p53768_32_f_cf8/p53768_32_f_cf8"));
    // Factor 11 carries the number 53770, which is also the number in the cf9 name tested below. A
    // lookup by number alone couldn't show that cf9 is absent.
    EXPECT_TRUE(Exists("p53770_32_f_cf11/p53770_32_f_cf11"));
    // Tries each name with and without the trailing '/', so neither a record nor a single element
    // of that name may exist.
    for (const char* missing :
         {"p53770_32_f_cf9/", "p53772_32_f_cf10/", "p53770_32_f_cf9", "p53772_32_f_cf10"}) {
        EXPECT_FALSE(Exists(missing)) << missing;
    }
}

}  // namespace
