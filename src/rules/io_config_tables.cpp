/*
 * Translates positions 8, 9 and 10 of a ten-character order code into hardware and counter
 * settings by table lookup. A Fill function expands constant rows into a clsIOConfigTables, the
 * first row that fits all three positions wins, and its result texts are converted to the types of
 * the target elements. MapOrderCode stores and announces those values, while the MappedValues
 * overload at the end only computes them; both go through the same inner lookup. The Mapping_
 * functions and OrderCodeMappings name tables and targets separately, so the two must be kept in
 * step.
 */
#include "rules/io_config_tables.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "dtm/trace.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"

namespace rules {

namespace {

// A row as constant data: each position is a string of accepted characters, "x" for any.
struct TableRow {
    // Each character is an accepted value of its own: "23" accepts 2 or 3, not the text 23. An
    // empty string would accept nothing, since PosMatches refuses an empty list.
    std::string_view Pos8;
    std::string_view Pos9;
    std::string_view Pos10;
    // Must not be empty, because MappedValues takes an empty first result for a missing row.
    std::string_view Result1;
    std::string_view Result2 = {};
};

// The elements the mappings set.
constexpr std::string_view kPlatformPath =
    "p39100_32_hardware_platform/p39100_32_hardware_platform";
// In the slot mappings the detected-module element takes the first result and the slot's
// hardware-function element the second.
constexpr std::string_view kDetectedA = "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a";
constexpr std::string_view kDetectedB = "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b";
constexpr std::string_view kDetectedC = "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c";
constexpr std::string_view kDetectedD = "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d";
constexpr std::string_view kCounter2Selection =
    "p43331_32_zaehler_2_auswahl/p43331_32_zaehler_2_auswahl";

// Characters of position 9 and 10 shared by several platform rows.
constexpr std::string_view kModules = "8CDEFGHIJKL";

// No two rows overlap, so their order does not affect the result. Position 8 as 4 with A and C
// behind it gives 7, and with C and A gives 9. For F, position 10 does not count: F with C gives 6
// whatever follows. A combination without a row, such as F with 1, maps to nothing.
constexpr TableRow kPlatformRows[] = {
    {"1", "x", "x", "1"},
    {"23", "0", "x", "2"},
    {"23", "12", "x", "3"},
    {"456789ABC", kModules, kModules, "5"},
    {"456789ABC", "AB", kModules, "7"},
    {"456789ABC", kModules, "AB", "9"},
    {"456789ABC", "AB", "AB", "11"},
    {"DEF", "0", "x", "4"},
    {"DE", "12", "x", "13"},
    {"DE", kModules, kModules, "6"},
    {"F", kModules, "x", "6"},
    {"DE", "AB", kModules, "8"},
    {"F", "AB", "x", "8"},
    {"DE", kModules, "AB", "10"},
    {"DE", "AB", "AB", "12"},
};

// The row for 1 has to stay ahead of the rows that leave position 8 open: 1 with G gives 1 and 1,
// where the GHIJKL row would give 4 and 6. The other rows exclude one another.
constexpr TableRow kSlotARows[] = {
    {"1", "x", "x", "1", "1"},      {"x", "12", "x", "1", "1"},  {"x", "AB", "x", "1", "1"},
    {"x", "GHIJKL", "x", "4", "6"}, {"x", "8", "x", "5", "7"},   {"23", "0", "x", "5", "7"},
    {"x", "CDEF", "x", "6", "3"},   {"DEF", "0", "x", "5", "7"},
};

// Order matters here. Position 10 as A or B wins even over position 8 as 1, and the rows for
// position 10 come before the one for position 9 as 1 or 2: 2, 1, 8 gives 5 and 7, not 7 and 3. In
// turn D, 1, 0 gives 7 and 3, because the DEF row comes last.
constexpr TableRow kSlotBRows[] = {
    {"x", "x", "AB", "1", "1"}, {"1", "x", "x", "3", "4"},   {"x", "x", "GHIJKL", "4", "6"},
    {"x", "x", "8", "5", "7"},  {"23", "0", "0", "5", "7"},  {"x", "x", "CDEF", "6", "3"},
    {"x", "12", "x", "7", "3"}, {"DEF", "x", "0", "5", "7"},
};

// Position 8 alone decides slot C, and each of its listed characters stands in one row only.
constexpr TableRow kSlotCRows[] = {
    {"23456789ABC", "x", "x", "1", "1"},
    {"1", "x", "x", "2", "4"},
    {"DEF", "x", "x", "5", "7"},
};

// As for slot C, only position 8 counts, here with 1 in the same group as 2 to C.
constexpr TableRow kSlotDRows[] = {
    {"123456789ABC", "x", "x", "6", "3"},
    {"DEF", "x", "x", "5", "7"},
};

// Position 9 matters only where position 8 is 2 to 9 or A to C: 2 with 1 gives 1, but 2 with 0
// gives 2. A pair such as 2 with 8 has no row and leaves the selection unmapped.
constexpr TableRow kCounter1Rows[] = {
    {"456789ABC", "89ABCDEFGHIJKL", "x", "1"},
    {"23", "12", "x", "1"},
    {"1", "x", "x", "2"},
    {"23", "0", "x", "2"},
    {"DEF", "x", "x", "3"},
};

// Result 2 does not occur in this table, unlike in the one for counter 1.
constexpr TableRow kCounter2Rows[] = {
    {"123456789ABC", "x", "x", "1"},
    {"DEF", "x", "x", "3"},
};

// "23" -> {"2", "3"}.
std::vector<std::string> Entries(std::string_view characters) {
    // Entries are single bytes, which suits the ASCII characters of the tables. A character of
    // several bytes in a code can therefore match only an "x" position.
    std::vector<std::string> entries;
    entries.reserve(characters.size());
    for (const char c : characters) entries.emplace_back(1, c);
    return entries;
}

// Rows are appended in array order, which becomes the search order. Nothing is cleared first, so
// the table should be empty when it is filled.
void AddRows(clsIOConfigTables& Table, std::span<const TableRow> rows) {
    for (const TableRow& row : rows) {
        Table.AddTableLines(Entries(row.Pos8), Entries(row.Pos9), Entries(row.Pos10),
                            std::string(row.Result1), std::string(row.Result2));
    }
}

// One mapping procedure: its table, the elements it sets and its trace source.
struct Mapping {
    std::string_view TraceSource;
    // Runs on a new, empty table at each lookup.
    void (*Fill)(clsIOConfigTables&);
    std::string_view Target1;
    std::string_view Target2;  // empty for tables with one result
};

// The values a mapping's table gives its targets for the code CNumberElement holds, each typed
// as its target takes it (the second empty where the mapping has one target); none where the
// code is not ten characters or the table has no row for it, traced where a context is given
// (a mapping that stores).
std::optional<std::pair<platform::Variant, platform::Variant>> MappedValues(
    std::string_view traceSource, void (*fill)(clsIOConfigTables&),
    const datamodel::DataElementRef& first, const datamodel::DataElementRef& second,
    const datamodel::DataElementRef& CNumberElement, framework::DTMContext* DTMContext) {
    const auto trace = [&](const char* message) {
        if (DTMContext != nullptr) dtm::WriteTrace(std::string(traceSource), message, DTMContext);
    };
    if (!CNumberElement) {
        trace("Method failed, C Number is nothing");
        return std::nullopt;
    }
    // The text stays in a named string because the character views taken from it are used until
    // the last lookup below.
    const std::string code = OrderCodeText(CNumberElement->TransientValue);
    // Positions count characters, whatever bytes a character takes.
    const std::vector<std::string_view> characters = platform::Utf8Characters(code);
    // Guards the fixed indices below. It also stops a value that is neither text nor number, which
    // OrderCodeText turns into an empty string.
    if (characters.size() != kOrderCodeLength) {
        trace("C Number length <> 10");
        return std::nullopt;
    }
    // Indices count from 0, so index 7 is position 8; the first seven characters have no
    // influence. With 4, C and 8 at the end of the code, the platform table gives 5, slot A gives
    // 6 and 3, and slot B gives 5 and 7.
    const std::string_view pos8 = characters[7];
    const std::string_view pos9 = characters[8];
    const std::string_view pos10 = characters[9];

    clsIOConfigTables table;
    fill(table);
    // An empty result is the only sign that no row fits, so this one check covers the second
    // result too: both come from the same row.
    const std::string result1 = table.GetResultParamForCNumber(1, pos8, pos9, pos10);
    if (result1.empty()) {
        trace("Unknown Mapping of C-Number");
        return std::nullopt;
    }
    // The tables give codes as text: an element takes them in its own type (a text it cannot
    // type stays text), so a code equal to the device's reads as equal.
    const auto typed = [](const datamodel::clsDataElement& element, const std::string& text) {
        platform::Variant value = element.GetTypedValue(platform::Variant(text), 0);
        return value.IsNull() ? platform::Variant(text) : value;
    };
    std::pair<platform::Variant, platform::Variant> values{typed(*first, result1), {}};
    if (second) {
        values.second = typed(*second, table.GetResultParamForCNumber(2, pos8, pos9, pos10));
    }
    return values;
}

// Computes both values before it touches an element, so a code that cannot be mapped returns false
// with the targets neither changed nor announced. On success it stores and announces without
// comparing with the values already there.
bool MapOrderCode(const Mapping& mapping, framework::DTMContext& DTMContext,
                  const datamodel::DataElementRef& CNumberElement) {
    framework::Parameters& params = ParametersOf(DTMContext);
    const datamodel::DataElementRef first = ElementAt(params, mapping.Target1);
    const datamodel::DataElementRef second =
        mapping.Target2.empty() ? nullptr : ElementAt(params, mapping.Target2);
    const auto values =
        MappedValues(mapping.TraceSource, mapping.Fill, first, second, CNumberElement, &DTMContext);
    if (!values) return false;
    // Both values are in place before the first notice runs the rules of either.
    first->StoreValue(nullptr, values->first);
    if (second) second->StoreValue(nullptr, values->second);
    // For a slot, the detected module is announced ahead of the hardware function.
    Announce(params, first);
    if (second) Announce(params, second);
    return true;
}

}  // namespace

// A number becomes its decimal text, so a code kept as a number has no leading zeros and may fall
// short of ten characters. Null, Empty or any other type that is neither text nor numeric gives an
// empty string.
std::string OrderCodeText(const platform::Variant& value) {
    if (value.IsString()) return value.StringRef();
    if (value.IsNumericType()) return platform::CStr(value);
    return {};
}

// --- clsIOConfigTables -----------------------------------------------------------------------

void clsIOConfigTables::AddTableLines(std::vector<std::string> Pos8, std::vector<std::string> Pos9,
                                      std::vector<std::string> Pos10, std::string ResultForParam1,
                                      std::string ResultForParam2) {
    // Rows are taken unchecked. One that an earlier row fully covers is accepted but never found.
    m_TableLines.push_back({std::move(Pos8), std::move(Pos9), std::move(Pos10),
                            std::move(ResultForParam1), std::move(ResultForParam2)});
}

// ResultNr 1 gives the first result and any other number the second. An empty return means either
// no matching row or a row whose result is empty, which is normal for the second result of a table
// with one target.
std::string clsIOConfigTables::GetResultParamForCNumber(int16_t ResultNr, std::string_view Pos8,
                                                        std::string_view Pos9,
                                                        std::string_view Pos10) const {
    const int line = MatchingLine(Pos8, Pos9, Pos10);
    if (line < 0) return {};
    const tTableLine& row = m_TableLines[static_cast<size_t>(line)];
    return ResultNr == 1 ? row.ResultForParam1 : row.ResultForParam2;
}

// Searches from the top and stops at the first row where all three positions fit, so a special row
// must be added before a more general one. Returns -1 where none fits, also for an empty table.
int clsIOConfigTables::MatchingLine(std::string_view Pos8, std::string_view Pos9,
                                    std::string_view Pos10) const {
    for (size_t i = 0; i < m_TableLines.size(); ++i) {
        const tTableLine& row = m_TableLines[i];
        if (PosMatches(Pos8, row.Pos8) && PosMatches(Pos9, row.Pos9) &&
            PosMatches(Pos10, row.Pos10)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The comparison is exact and case-sensitive: "c" does not match "C". Only a leading "x" accepts
// any character; further back in the list it would match just the letter itself.
bool clsIOConfigTables::PosMatches(std::string_view Char, const std::vector<std::string>& Pos) {
    if (Pos.empty()) return false;
    if (Pos.front() == "x") return true;
    for (const std::string& entry : Pos) {
        if (entry == Char) return true;
    }
    return false;
}

// --- Tables --------------------------------------------------------------------------------------

void FillIOConfigTablePlatform(clsIOConfigTables& Table) {
    AddRows(Table, kPlatformRows);
}
void FillIOConfigTableA(clsIOConfigTables& Table) {
    AddRows(Table, kSlotARows);
}
void FillIOConfigTableB(clsIOConfigTables& Table) {
    AddRows(Table, kSlotBRows);
}
void FillIOConfigTableC(clsIOConfigTables& Table) {
    AddRows(Table, kSlotCRows);
}
void FillIOConfigTableD(clsIOConfigTables& Table) {
    AddRows(Table, kSlotDRows);
}
void FillIOConfigTableCounter1(clsIOConfigTables& Table) {
    AddRows(Table, kCounter1Rows);
}
void FillIOConfigTableCounter2(clsIOConfigTables& Table) {
    AddRows(Table, kCounter2Rows);
}

// --- Mappings ------------------------------------------------------------------------------------

bool Mapping_CNr_To_HardwarePlattform(framework::DTMContext& DTMContext,
                                      const datamodel::DataElementRef& CNumberElement) {
    // The empty second path tells MapOrderCode that there is no second element to store or
    // announce.
    static constexpr Mapping kMapping{
        "-Mapping_CNr_To_HardwarePlattform", FillIOConfigTablePlatform, kPlatformPath, {}};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_HardwareA(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement) {
    static constexpr Mapping kMapping{"-Mapping_CNr_To_HardwareA", FillIOConfigTableA, kDetectedA,
                                      paths::kHardwareA};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_HardwareB(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement) {
    static constexpr Mapping kMapping{"-Mapping_CNr_To_HardwareB", FillIOConfigTableB, kDetectedB,
                                      paths::kHardwareB};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_HardwareC(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement) {
    static constexpr Mapping kMapping{"-Mapping_CNr_To_HardwareC", FillIOConfigTableC, kDetectedC,
                                      paths::kHardwareC};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_HardwareD(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement) {
    static constexpr Mapping kMapping{"-Mapping_CNr_To_HardwareD", FillIOConfigTableD, kDetectedD,
                                      paths::kHardwareD};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_Counter1_Selection(framework::DTMContext& DTMContext,
                                       const datamodel::DataElementRef& CNumberElement) {
    // The stored selection is also an input of the HART variable rows: under communication select
    // 2, result 1 leads to the io2 form and 2 or 3 to the display form.
    static constexpr Mapping kMapping{"-Mapping_CNr_To_Counter1_Selection",
                                      FillIOConfigTableCounter1,
                                      paths::kCounter1Selection,
                                      {}};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

bool Mapping_CNr_To_Counter2_Selection(framework::DTMContext& DTMContext,
                                       const datamodel::DataElementRef& CNumberElement) {
    static constexpr Mapping kMapping{
        "-Mapping_CNr_To_Counter2_Selection", FillIOConfigTableCounter2, kCounter2Selection, {}};
    return MapOrderCode(kMapping, DTMContext, CNumberElement);
}

std::span<const OrderCodeMapping> OrderCodeMappings() {
    // Static storage keeps the returned span valid after the call. Targets and Fill in each entry
    // have to equal those in the kMapping of its function; otherwise the values computed from this
    // list would differ from the ones the function stores.
    static constexpr OrderCodeMapping kMappings[] = {
        {Mapping_CNr_To_HardwarePlattform, kPlatformPath, {}, FillIOConfigTablePlatform},
        {Mapping_CNr_To_HardwareA, kDetectedA, paths::kHardwareA, FillIOConfigTableA},
        {Mapping_CNr_To_HardwareB, kDetectedB, paths::kHardwareB, FillIOConfigTableB},
        {Mapping_CNr_To_HardwareC, kDetectedC, paths::kHardwareC, FillIOConfigTableC},
        {Mapping_CNr_To_HardwareD, kDetectedD, paths::kHardwareD, FillIOConfigTableD},
        {Mapping_CNr_To_Counter1_Selection,
         paths::kCounter1Selection,
         {},
         FillIOConfigTableCounter1},
        {Mapping_CNr_To_Counter2_Selection, kCounter2Selection, {}, FillIOConfigTableCounter2},
    };
    return kMappings;
}

// Gives the values a mapping would store for this code, typed in the same way, but stores,
// announces and traces nothing.
std::optional<std::pair<platform::Variant, platform::Variant>> MappedValues(
    const OrderCodeMapping& mapping, const framework::Parameters& params,
    const datamodel::DataElementRef& CNumberElement) {
    const datamodel::DataElementRef first = ElementAt(params, mapping.Target1);
    const datamodel::DataElementRef second =
        mapping.Target2.empty() ? nullptr : ElementAt(params, mapping.Target2);
    // A second target that is named but absent must be caught here: the inner lookup reads a null
    // second element as a mapping with one target and would return the first value alone.
    if (!first || (!mapping.Target2.empty() && !second)) return std::nullopt;
    // Six arguments pick the inner overload. The trace source can be empty because the null
    // context turns tracing off.
    return MappedValues({}, mapping.Fill, first, second, CNumberElement, nullptr);
}

}  // namespace rules
