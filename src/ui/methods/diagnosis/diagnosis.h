#pragma once
// diagnosis: the diagnosis wizard (FDT function 50). Step 1 (state 0) chooses in
// "ReadOverGDCOrHART" how the converter is read: over HART (0) with command 171 for the ten
// identification structures of its electronic modules, then "CC048/" (additional status) and
// "UC000/"; over the service interface (any other value) with command 128 for the ten
// structures (object n, sub-number 29) and "CC048_Over_GDC/". The device rules split the
// status into the status-byte elements "Cmd48_Byte..", which steps 2 to 7 (states 1 to 6)
// show as bit lists; step 8 (state 7) offers the two reset commands, step 9 (state 8) the
// identification list. Over HART the read ends on step 2, over the service interface on
// step 3 (state 2): the service interface sends neither the device status nor bytes 8 and 11.
//
// The identification elements are temporary: created for one read (leftovers of an earlier
// start removed first), removed again by its completion, Cancel or the release.
//
// A run keeps the transport chosen when its read started, for the completion and for Back.
// The running flag is claimed by the first running state a read reaches (state 1 over HART,
// state 2 over the service interface); a refused claim shows "unable_to_start_method" and
// leaves the wizard on step 1. A completion with ExtraData not 0 shows
// "error_during_communication". Each read first empties and hides the status bytes its
// transport delivers, and its completion shows again only those the read filled, so a
// failed or partial read never shows an earlier status as the device's current one.
// Completions of a read that Cancel abandoned change nothing.

#include <cstdint>
#include <span>
#include <string>

#include "ui/methods/method_template.h"

namespace ui::methods {

// One identification structure: its element (the structure number after "UC171_") and the
// title the list shows.
struct IdentStructureRow {
    const char* Element;
    int32_t Number;
    const char* Title;
};

class diagnosis final : public MethodTemplate {
  public:
    diagnosis();

    void IDDMethod_ChangeState(int16_t NewState) override;
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    // A read started by Next on step 1 has not completed.
    bool Reading() const { return m_bReading; }
    // The transport of the latest read: true over the service interface.
    bool RunOverGdc() const { return m_bRunOverGdc; }
    // The text of the identification list (step 9).
    std::string IdentStructuresText() const;

    static std::span<const IdentStructureRow> IdentStructures();

  protected:
    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void RemoveTemporaryParameters() override;

  private:
    void cmdNext_Click();
    void Cancel();
    void AddIdentElementHart();
    void AddIdentElementGdc();
    void RemoveIdentElementsHart();
    void RemoveIdentElementsGdc();
    void ShowIdentStructuresHart() { ShowIdentStructures(false); }
    void ShowIdentStructuresGdc() { ShowIdentStructures(true); }
    void ShowIdentStructures(bool overGdc);
    // The choice of step 1: true for the service interface.
    bool ChosenOverGdc() const;
    // Empties and hides the status bytes the transport delivers.
    void ForgetStatusBytes(bool overGdc);
    // Shows the status bytes of the transport that hold a value again.
    void ShowReadStatusBytes(bool overGdc);

    bool m_bReading = false;
    bool m_bRunOverGdc = false;
};

}  // namespace ui::methods
