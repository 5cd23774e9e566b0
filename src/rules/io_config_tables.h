#pragma once
// The converter's I/O hardware from its order code. Positions 8, 9 and 10 of the 10-character
// order code (the C number) name the hardware platform, the module and hardware function of
// each terminal slot A to D and the selections of the two counters. Seven fixed tables map
// those three characters to the codes of eleven device parameters; the first row whose three
// position lists accept the characters wins.
//
// The device identification method calls the seven Mapping_CNr_To_* procedures, in the order
// declared here, with the element that holds the order code. Each sets its target elements to
// the table's results as texts ("5", not 5; every reader compares them as numbers), announces
// them so that the device rules follow, and returns True; a missing element, a code that is
// not ten characters long or characters that no row accepts are traced and change nothing.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace rules {

// The order code of the data set, and the one just read from the device before a download.
inline constexpr std::string_view kOrderCodePath = "TC_C_Number_Detected/C_NUMBER_DETECTED";
inline constexpr std::string_view kDeviceOrderCodePath =
    "TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED";
// Length of a complete order code.
inline constexpr size_t kOrderCodeLength = 10;

// An element value as order-code text: a text as it is, a number as CStr gives it, Empty,
// Null and anything else that has no text as "" (never an error).
std::string OrderCodeText(const platform::Variant& value);

// One row: the characters accepted at positions 8, 9 and 10 and the row's results. A position
// list whose first entry is "x" accepts any character; otherwise a character must equal one
// entry exactly (case-sensitive).
struct tTableLine {
    std::vector<std::string> Pos8;
    std::vector<std::string> Pos9;
    std::vector<std::string> Pos10;
    std::string ResultForParam1;
    std::string ResultForParam2;  // empty for tables with one result
};

// An ordered list of rows, searched in the order they were added.
class clsIOConfigTables {
  public:
    // Appends a row; ResultForParam2 may be left out.
    void AddTableLines(std::vector<std::string> Pos8, std::vector<std::string> Pos9,
                       std::vector<std::string> Pos10, std::string ResultForParam1,
                       std::string ResultForParam2 = "");
    // The result of the first row that accepts the three characters: ResultForParam1 for
    // ResultNr 1, ResultForParam2 for any other number; "" when no row accepts them.
    std::string GetResultParamForCNumber(int16_t ResultNr, std::string_view Pos8,
                                         std::string_view Pos9, std::string_view Pos10) const;
    // Index of the first row that accepts the three characters, -1 for none.
    int MatchingLine(std::string_view Pos8, std::string_view Pos9, std::string_view Pos10) const;

    const std::vector<tTableLine>& Lines() const { return m_TableLines; }

  private:
    static bool PosMatches(std::string_view Char, const std::vector<std::string>& Pos);

    std::vector<tTableLine> m_TableLines;
};

// The seven tables (43 rows). Each appends its rows, in search order, to `Table`.
void FillIOConfigTablePlatform(clsIOConfigTables& Table);  // 15 rows, platform
void FillIOConfigTableA(clsIOConfigTables& Table);         // 8 rows, module / function
void FillIOConfigTableB(clsIOConfigTables& Table);         // 8 rows, module / function
void FillIOConfigTableC(clsIOConfigTables& Table);         // 3 rows, module / function
void FillIOConfigTableD(clsIOConfigTables& Table);         // 2 rows, module / function
void FillIOConfigTableCounter1(clsIOConfigTables& Table);  // 5 rows, selection
void FillIOConfigTableCounter2(clsIOConfigTables& Table);  // 2 rows, selection

// The mappings. CNumberElement holds the order code in its TransientValue; null traces
// "Method failed, C Number is nothing". The target elements are looked up first: a path that
// the container does not hold raises error 5.
bool Mapping_CNr_To_HardwarePlattform(framework::DTMContext& DTMContext,
                                      const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_HardwareA(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_HardwareB(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_HardwareC(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_HardwareD(framework::DTMContext& DTMContext,
                              const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_Counter1_Selection(framework::DTMContext& DTMContext,
                                       const datamodel::DataElementRef& CNumberElement);
bool Mapping_CNr_To_Counter2_Selection(framework::DTMContext& DTMContext,
                                       const datamodel::DataElementRef& CNumberElement);

// One mapping procedure and the elements it sets (Target2 empty for a table with one result).
struct OrderCodeMapping {
    bool (*Map)(framework::DTMContext&, const datamodel::DataElementRef&);
    std::string_view Target1;
    std::string_view Target2;
    void (*Fill)(clsIOConfigTables&);  // its table
};
// The seven mappings, in the order declared above.
std::span<const OrderCodeMapping> OrderCodeMappings();
// What the mapping would store into Target1 and Target2 (empty where it has none) for the order
// code CNumberElement holds, storing nothing; none where it would store nothing.
std::optional<std::pair<platform::Variant, platform::Variant>> MappedValues(
    const OrderCodeMapping& mapping, const framework::Parameters& params,
    const datamodel::DataElementRef& CNumberElement);

}  // namespace rules
