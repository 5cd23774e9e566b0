#pragma once
// Display_Method: the language of the converter's local display. Step 1 (state 0) introduces;
// Next creates the temporary record of the display's language codes
// "p14510_32_language_codes/" and reads it with the language index
// "p14336_32_auswahlindex_sprache/". Its completion claims the running flag and shows step 2
// (state 1): the index row lists the device's languages by their English names. Next writes the
// chosen index; its completion shows the closing step 3 (state 2) and removes the code record.
//
// A failed read shows "error_during_communication", puts back what it stored (the index as it
// was, datamodel::ReadCheckpoint), removes the code record and stays on step 1; a failed write
// shows it and stays on step 2. A write that completes after Cancel is stale and changes nothing.
// The write is owed: while it is on the line the page is not released, and the program's end waits
// for its answer, which ends the run as Finish does (or, refused, as Cancel does); a write without
// an answer is named for the program's end, as the converter may hold the language. Next on step 2
// writes only when the user level reaches the index's required level ("user_level_too_low"
// otherwise).

#include <cstdint>
#include <string>

#include "datamodel/read_checkpoint.h"
#include "platform/variant.h"
#include "ui/methods/method_template.h"

namespace ui::methods {

class Display_Method final : public PrintedMethod {
  public:
    Display_Method();

  protected:
    void InitControls() override;
    bool HoldsProgramEnd() const override;
    void OnStepButton(int16_t Index) override;
    // Tells the run's notes what the program's end would leave on this step.
    void OnEnterState(int16_t NewState) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void AddTemporaryParameters() override;
    void RemoveTemporaryParameters() override;

  private:
    enum Requests { ReadRequest = 0, WriteRequest };

    void ReadDisplayLanguages();
    void WriteDisplayLanguage();
    void Cancel();
    // Puts back what the read stored (it failed or was cut off).
    void PutBackRead();
    // The device's language codes become the index element's value list.
    void ShowDeviceLanguages();
    // What the converter may hold after a write of the chosen language got no answer.
    std::string LanguageUnansweredText() const;

    bool m_bSettingUp = false;
    // The read stores as a page's read does: final once it succeeds, undone where it fails.
    datamodel::ReadCheckpoint m_BeforeRead;
};

}  // namespace ui::methods
