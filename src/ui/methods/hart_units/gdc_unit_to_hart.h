#pragma once
// GDC_Unit_to_HART: assigns the seventeen HART unit parameters of the converter. Step 1
// (state 0) chooses the source in "HART_Unit_Mode": 0 the device's unit settings of the data
// set, 1 the unit set the converter stores under its "_37" records, which is read first. Next
// copies the source into the "_32" records and writes them; the write's completion claims the
// running flag and shows the closing step 2 (state 1), whose Next returns to step 1.
//
// The 34 unit records and the choice live as temporary elements while the page is open. A
// failed or partial read writes nothing; a unit code that was never read or set is never
// written; choice 1 writes each code as read, one this project's list lacks too (no row shows
// it); a failed write stays on step 1; completions after Cancel change nothing. Next
// writes only when the user level reaches the highest required level of the unit records
// ("user_level_too_low" otherwise). Cancel leaves the pages' lock state as it is. The write is
// owed: while it is on the line, also after Cancel, the page is not released (another node, a
// close, the program's end wait for its answer), so the converter never keeps half a set.

#include <cstdint>
#include <span>

#include "ui/methods/method_template.h"

namespace ui::methods {

// One HART unit parameter: its "_32" record (its "_37" twin has "_37" in place of "_32"), the
// device unit setting that choice 0 copies, its default and base unit codes and user level.
struct HartUnitRow {
    const char* Record;
    int32_t Number;
    const char* DeviceUnit;
    uint8_t DefaultCode;
    uint8_t BaseCode;
    int32_t UserLevel;
};

// The seventeen rows in the order of every loop.
std::span<const HartUnitRow> HartUnitRows();

class GDC_Unit_to_HART final : public PrintedMethod {
  public:
    GDC_Unit_to_HART();

  protected:
    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void AddTemporaryParameters() override;
    void RemoveTemporaryParameters() override;

  private:
    enum Requests { WriteRequest = 0, ReadRequest };

    // Copy a set of units into the "_32" value members; false (nothing written yet) when a
    // source holds no unit code.
    bool CopyDeviceUnitsToHartUnits();
    bool CopyStoredToHartUnits();
    bool CopyUnits(bool stored);
    void ReadStoredHartUnits();
    // Writes the "_32" set; stored: it carries the "_37" codes read, whatever the project holds
    // valid.
    void WriteHartUnits(bool stored);
    void Cancel();
    // The user may write every unit record.
    bool UserMayWrite();
    // Ends an exchange that failed or cannot go on: a message (none when the data model refused
    // to send anything: its own message named the values), step 1 with Next again.
    void EndWithMessage(const std::string& key, const platform::Variant& ExtraData);
};

}  // namespace ui::methods
