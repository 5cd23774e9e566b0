#pragma once
// Calib_Zero: the zero-flow calibration. Step 1 (state 0) chooses in "Zero_Calib_Mode" where
// the new offset comes from: 0 the converter measures it (the delayed zero-flow function),
// 1 its factory offset, 2 its present offset (editable), 3 the data set's offset. Step 2
// (state 1) waits for the measuring function with the pages locked; step 3 (state 2) shows
// the new value; Next writes the working record "s53200_32_zero_calib_value_t/" and, once the
// write has succeeded, copies it into the data set (value and device value) and shows the
// closing step 4 (state 3). A write that succeeds after a Cancel still updates the data set;
// a new run begins only once a read or write of an earlier run has completed (their answers
// land in the working record), and the page is not released while such a write is under way
// (after a Cancel, Next is off and the hourglass shows until it has ended).
//
// Once the converter accepts the measuring function, the data set's offset and temperature no
// longer claim a device value: the converter stores what it measures when the function ends,
// also after a Cancel, so only the next read or the run's write tells it again. The user's
// Cancel says so in a box: while the function runs, that the converter goes on with it; once it
// has ended, the offset it stored and the data set's, unless the run's write told the data set.
//
// The running flag is checked before the function is started and claimed when the converter
// accepts it; only the measuring run holds it. Whatever ends a run without result gives Next
// (step 1) or Cancel (step 2) back. The validity of the data set's offset, which the steps
// use to choose the row shown on step 3, is put back when the method returns to step 1 and
// when it is released.

#include <cstdint>
#include <string>

#include "ui/methods/delayed_function_method.h"

namespace ui::methods {

class Calib_Zero final : public DelayedFunctionMethod {
  public:
    Calib_Zero();

    bool Cancelled() const { return m_bCancelled; }

    // --- IDelayedFunctionHost
    void OnFunctionAccepted() override;
    void OnFunctionFinished() override;
    void OnFunctionFailed() override;

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void OnEnterState(int16_t NewState) override;
    void AddTemporaryParameters() override;
    void RemoveTemporaryParameters() override;
    void ArrangeAlternativeRows() override;
    // The offset the function measured in this run and the data set's, once it has ended.
    std::string StoredResultText() const override;

  private:
    enum Requests { WriteValue = 0, ReadValues };

    // Next on step 1: the run with the source chosen, once no earlier exchange on the working
    // record is under way.
    void BeginRun();
    void BeginRun(int32_t mode);
    void WriteZeroCalibValue();
    // The working record as the write sends it (for the source "data set", filled from the data
    // set at that moment).
    ExchangeItem WrittenRecord();
    void ReadZeroCalibValues();
    void Cancel();
    // Sets the element's validity and announces it (also when nothing changed).
    void SetElementValidity(const std::string& name, bool Validity);
    // Copies one element's value into another and announces it.
    void CopyValue(const std::string& from, const std::string& to);
    // The data set's offset gets back the validity it had before the run began (its notes).
    void RestoreDataSetValidity();

    bool m_bCancelled = false;
    bool m_bWriting = false;
    // The offset the function of this run measured, in its own digits; "" before it ended.
    std::string m_MeasuredOffset;
};

}  // namespace ui::methods
