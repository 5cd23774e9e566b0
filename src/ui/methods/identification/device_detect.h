#pragma once
// device_detect: the device identification wizard (FDT function 101). It establishes the
// converter's 10-character order code in "TC_C_Number_Detected/C_NUMBER_DETECTED" and from it
// the I/O hardware of the data set, by one of three options chosen in state 1:
//   1 read the order code and the hardware records from the converter (state 8 at once, the
//     step buttons off and a progress bar until the read completes);
//   2 type the order code (exactly 10 characters, upper case);
//   3 answer the order-code questions (states 2 to 7, rules::NextCNumberQuestion).
// State 8 shows the code and its positions (the device rules split it), state 9 the old and
// the new code side by side; Next there keeps the new code, Cancel in any state from 2 on
// brings the old code back and gives every value the project keeps (the hardware and counter
// selections the user chose included) the value it had when the user left state 1; the data
// set's mark is then as it was too, unless the set was saved or loaded since (the read of
// option 1 marked it). A slot that a write or download from outside left on the cancelled
// code, which the old code's modules cannot hold, takes the old code's mapping.
//
// A code is taken over only with exactly 10 characters: a typed code of another length, and
// a question route that leaves a position open (no module answer for terminal A), show
// "cnumber_must_have_10_char" (the question route then ends as Cancel does). A typed code
// with a character other than A to Z and 0 to 9 (after upper-casing) shows
// "cnumber_allowed_characters"; both refusals stay in state 1 with the data set unchanged. A read
// that fails (ExtraData not 0, or an error mark on the order-code record) shows
// "error_during_communication" and ends as Cancel does. Each run of option 1 has its own run
// number: a completion of an earlier run changes nothing, and Cancel stops the read so that
// no value arrives after the old code was restored. The progress bar never passes its
// maximum, however many progress reports arrive.
//
// The wizard also carries the hidden read/write bar "ctlReadWrite1" (the navigation browser's
// read and write reach it through IPrivateGUIReadWriteSaveLoad).

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ctl_read_write.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "ui/methods/method_template.h"

namespace ui::methods {

class device_detect final : public MethodTemplate, public framework::IPrivateGUIReadWriteSaveLoad {
  public:
    device_detect();

    // --- IPrivateGUI
    void IPrivateGUI_LockStateChanged(bool bLockState) override;

    // --- IPrivateGUIReadWriteSaveLoad (through the hidden bar)
    int32_t IPrivateGUIReadWriteSaveLoad_ReadWriteSaveLoadOption() const override { return 3; }
    bool IPrivateGUIReadWriteSaveLoad_ReadParameter() override;
    bool IPrivateGUIReadWriteSaveLoad_WriteParameter() override;

    // --- IPrivateGUIStyleGuide
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    // --- IPrivateProcess
    // Advances the progress bar by 10, up to its maximum.
    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const platform::Variant& ExtraData) override;

    std::shared_ptr<framework::ctlReadWrite> ReadWriteBar() const;
    // The code as it stood when the user left state 1, and the code the questions build.
    const std::string& OldCNumber() const { return m_OldCNumber; }
    const std::string& BuiltCNumber() const { return m_BuiltCNumber; }

    // The option buttons' and the text box's handlers.
    void lblOption1_Click() { SelectOption(false, false); }
    void lblOption2_Click() { SelectOption(true, true); }
    void lblOption3_Click() { SelectOption(false, true); }
    void txtEnteredCNumber_LostFocus();

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t LanguageId) override;
    bool ExitControls() override;
    void SetControlsEnabled(bool bEnabled) override;
    void AfterDataSetLock() override;
    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void OnEnterState(int16_t NewState) override;
    int PanelOfState(int16_t State) const override;
    void ArrangeAlternativeRows() override;

  private:
    void cmdNext_Click();
    void NextQuestion(int16_t state);
    void SelectOption(bool TextVisible, bool WarningVisible);
    int SelectedOption() const;
    void ShowQuestion(int Question);
    void MapCNumberToHardware();
    // After Cancel's give-back: each slot (platform, terminal, counter) holding a value its
    // list no longer offers takes the mapping of the order code the data set holds again, as
    // a final store (noted by no run); a slot the restored code can hold keeps its value. The
    // set is then weighed: marked not yet downloaded where the converter holds another value,
    // changed where the file holds another, and no longer equal to the device where the code
    // or the hardware differs from the converter's.
    void MapWhatTheCodeCannotHold();
    // Before Finish keeps what the run stored: where a door stored the order code beside the
    // run (an upload), each slot (platform, terminal, counter) the run still holds with other
    // values than that code maps gets back what it held before the run, as the Cancel gives it
    // back: an upload cut off, or answered with a failure, after the code leaves the typed
    // code's mapping in no slot, and no function beside a module the converter answered that
    // does not offer it.
    void GiveBackWhatTheKeptCodeDoesNotMap();
    // Sets the order-code element and announces it.
    void SetOrderCode(const std::string& code);
    std::string OrderCode() const;
    // Cancel from state 2 on: the old code and every kept value back, state 0.
    void Cancel();
    void ShowProgress(bool visible);
    void OnBarRequest(widgets::EventParams& params, bool bWrite);

    std::string m_OldCNumber;
    std::string m_BuiltCNumber;
    bool m_bReading = false;
};

}  // namespace ui::methods
