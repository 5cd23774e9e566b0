#pragma once
// simulation: the simulation page (FDT function 60). Seven rows put one output (terminals A
// to D, the simulation value that fits the hardware of the terminal) or one process value
// (mass flow, density, temperature) into simulation: a start copies the simulation value
// into the value member of the row's test record, writes the record to the device and writes
// it again from each completion until the row's stop button; a pulse row writes once and
// stops by itself. The page takes no data-set lock and no running flag; it never reads the
// device.
//
// Start buttons are offered from user level 2 and by the terminal's hardware, status
// function and pulse-B phase shift. Beyond the plain rules: a start needs user level 2; the
// test record carries the simulation value's state, so a value the project holds no valid
// value for (refused at the load, typed with an input error) is refused by the write's gate,
// whose one message names it, and nothing is sent; each start empties the request list
// first, so that every write carries only its own row's record; the running row's stop button
// stays shown and working whatever changes meanwhile; a completion that reports an error or a
// refused restart stops the row (message, then the stop action; a refusal before anything was
// sent adds no message of its own) instead of leaving it shown as running; after the page is
// released nothing more is written.

#include <string>

#include "framework/data_exchange_request.h"
#include "framework/i_private_process.h"
#include "ui/pages/page_template.h"

namespace ui::observe {

class simulation final : public pages::StyledPage, public framework::IPrivateProcess {
  public:
    simulation();
    ~simulation() override;

    // --- IPrivateGUI ---------------------------------------------------------------------------
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override;

    // --- IPrivateProcess --------------------------------------------------------------------
    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const platform::Variant& ExtraData) override;
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- IPrivateGUIStyleGuide ----------------------------------------------------------------
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    // The row whose writes run (0 to 6), -1 while none does.
    int RunningRow() const { return m_RunningRow; }
    // The test record the running row writes ("" while none runs).
    const std::string& RunningRecord() const { return m_RunningRecord; }
    bool RepeatWrite() const { return m_bRepeatWrite; }
    const framework::DataExchangeRequestPtr& Request() const { return m_DataExchangeRequest; }

  protected:
    void InitControls() override;
    bool ExitControls() override;
    void ArrangeAlternativeRows() override;

  private:
    void CmdStartSimulation_Click(int Index);
    void CmdStopSimulation_Click(int Index);
    // Runs the write request; when it cannot start: the connection message, then the stop.
    void ExecuteWrite(int Row);
    void UpdateSimulationVisibility();
    void SimulationParameterChanged(const framework::DataElementPtr& pda);
    void UpdateSimulationRowByHardware(int Row, int HardwareCode,
                                       const std::string& FunctionElement);
    void UpdateSimulationRowByFunction(int Row, int FunctionValue);
    // Start button 1 by the pulse-B phase shift (0 shows it, 1 hides it, others leave it).
    void ShowPulseBByPhaseShift(int PhaseShift);
    void SetStartButtonsEnabled(bool enabled);
    void ShowStopButton(int Row, bool shown);
    void ShowStartButton(int Row, bool shown);
    int ElementCode(const std::string& path) const;

    framework::DataExchangeRequestPtr m_DataExchangeRequest;
    bool m_bRepeatWrite = false;
    int m_RunningRow = -1;
    std::string m_RunningRecord;
};

}  // namespace ui::observe
