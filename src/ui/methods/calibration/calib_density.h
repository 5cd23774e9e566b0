#pragma once
// Calib_Density: the density calibration. Step 1 (state 0) chooses the mode in
// "p53246_32_dens_cal_start/...": 1 single-point and 2 two-point calibration by the converter
// (a delayed device function), 3 edit the stored points, 4 reset them to the factory set,
// 5 write the data set's read-back copy back. The mode decides the path:
//   1: 0, 3 (first reference density), 5 (progress), 6
//   2: 0, 3 or 4 (point selector and both reference densities), 5, 6; 4 only where the
//      converter's calibration state counts calibrated points (1 or 2), 3 with 0 or a code
//      outside the list
//   3 and 5: 0, 1 (the eight point values), 6;  4: 0, 2 (reset), 6
// A calibration writes both reference densities, starts the function the mode, the
// calibration state and the point selector choose, reads the resulting points back into the
// data set and warm-starts the converter. The other modes write the working copy once and
// copy it into the data set after the write has succeeded. What a step shows no row for goes
// back as read, a code the project marks too: the factory set (4), the data set's points the
// converter holds (5), a reference medium the step hides (the second on the first point's
// step, the first on the second point's).
//
// Only the edit and restore modes hold the running flag (state 1). Cancel ends a run at once;
// the exchanges then still under way only clean up when they complete (a write of the points
// the converter took still reaches the data set, as the points' device values too). A new run
// begins only once a write or read of the points left under way has completed, and the page
// is not released while a write or the warm start is under way (after a Cancel, Next is off and
// the hourglass shows until it has ended). A refused read-back or warm start
// ends a calibration on step 6 with Cancel; a warm start whose answer was lost or damaged
// leaves the calibration standing (step 7) and says that the restart was not confirmed. Once
// the converter accepts a calibration function, the read-back copy no longer claims device
// values: the converter stores the new points when the function ends, also after a Cancel, and
// only the read-back read tells them. The validity of the data set's point rows, which step 2
// switches, is put back when the method returns to step 1 and when it is released.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/methods/delayed_function_method.h"

namespace ui::methods {

class Calib_Density final : public DelayedFunctionMethod {
  public:
    Calib_Density();

    bool Cancelled() const { return m_bCancelled; }

    // The device function a calibration run starts for the mode, calibration state and point
    // selector, or "" when they select none.
    static std::string SelectFunction(const platform::Variant& Mode,
                                      const platform::Variant& CalibState,
                                      const platform::Variant& PointSelector);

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

  private:
    enum Requests {
        ReadPointsRequest = 0,
        ReadBackPointsRequest,
        ReadFactoryRequest,
        WritePointsRequest,
        WriteReferenceRequest,
        ReadCalibStateRequest,
        WarmstartRequest,
        RequestCount
    };

    // Next on step 1: the run of the mode chosen, once no earlier exchange on the copies of the
    // points is under way.
    void StartByMode();
    void StartByMode(int32_t mode);
    void CancelSequence();
    // Starts one of the six exchanges: Next off (and Back for the write) and the hourglass
    // once it runs.
    bool RunExchange(Requests request);
    void WriteDensityPoints();
    // The items with the values named carried as their elements hold them now, not judged again
    // by the write.
    std::vector<ExchangeItem> HandedBack(std::span<const ExchangeItem> items,
                                         const std::vector<std::string>& values) const;
    // The values whose rows the rules hide.
    std::vector<std::string> HiddenOf(const std::vector<std::string>& values) const;
    void WriteWarmstart();
    // A read-back or warm start that failed: records removed, pages unlocked, default pointer;
    // step 6 stays with Cancel.
    void EndRunOnStepSix();
    void HideFailedLabel();
    // A completion that ended in failure: one message (none after a refusal before anything
    // was sent, whose message named the values to set), the state's buttons with Next.
    void ExchangeFailedOnStep(const platform::Variant& ExtraData);

    enum class PointCopy { Working, ReadBack, Factory };
    // Copies the eight point values (Variants unchanged) and announces each target.
    void CopyPoints(PointCopy from, PointCopy to);
    void SetCalibValuesValidity(int16_t Mode);
    void SetElementValidity(const std::string& name, bool Validity);
    // The data set's point rows get back the validity they had before the run began (its
    // notes).
    void RestoreReadBackValidity();
    int32_t ValueOf(const char* name) const;

    bool m_bCancelled = false;
    // The mode the run began with. Its steps show what this mode writes and its Next acts on it,
    // whatever the data set's mode holds later (an upload, a page, an import or a `set` beside
    // the open step may change that).
    int32_t m_RunMode = 0;
};

}  // namespace ui::methods
