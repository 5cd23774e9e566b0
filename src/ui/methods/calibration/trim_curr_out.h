#pragma once
// Trim_Curr_Out_A, _B, _C: the customer trim of current output A, B or C at 4 mA and 20 mA.
//
// Next on step 1 claims the running flag and reads both trim points from the converter (what
// Cancel writes back); a failed read resets nothing and leaves step 1 with the message. Then it
// sets both points back to their initial values (4 mA and 20 mA in the unit selected for
// currents), writes them and warm-starts the converter (retry count 0 while the warm start
// runs). Step 2 (state 1) follows: the output drives the test current 4 mA, written again from
// each completion; the user enters the current measured into trim point 1. Next switches the
// test current to 20 mA and shows step 3 (state 2). Next there writes both entered points and
// warm-starts again; step 4 (state 3) follows, and Next ends the method. While the trim runs,
// its points are its own: a transfer from outside gives them only the converter's value, so
// Next writes what the rows hold. Cancel writes back the points the converter held before the
// start, again followed by a warm start (a chain of its own, which waits for a write of the
// points still under way); its request carries those points itself, whatever the rows hold, so
// a point the project holds no valid value for, or one outside its row's range, goes back all
// the same. The data set's points then get back the values they had before the start (a value
// given from outside meanwhile stays, also one given while the restore was on the line), their
// device values being the converter's, marked not yet sent where those differ. The page is not
// released while that chain is under way. The saved points keep the unit they were saved in:
// after a change of "Current_Unit" meanwhile they go back as the same currents, converted into
// the points' unit of the moment.
//
// A start that fails once the converter may hold the reset points (the reset write's answer
// lost or damaged, the warm start failed) ends as Cancel does, with "trim_not_started"; a reset
// write the converter refused for both points changed nothing there, and only the data set's
// points get their values back. A restore write that fails names the points the converter held
// before ("trim_not_restored"). A warm start after written points that fails (answer lost or
// damaged, or after a restore at all) leaves the written points standing and says that the
// restart was not confirmed; a refused one after step 3 gives Back, Next and Cancel back. A
// restore that fails, and one a forced release drops (the data set's points then get their
// values of before the start at once), note the points the converter held as what it may now
// hold instead.
//
// The test currents are expressed in the unit of "Current_Unit" before they are stored, so the
// converter receives 4 mA and 20 mA whatever unit is selected. The test current follows the
// template's rule of repeated requests: a lost answer ends no write, a refusal ends them until
// Next; a failed write of the trim points or a refused warm start after it leaves step 3
// driving 20 mA again. A failed exchange shows its message and gives Next or Cancel and the
// default pointer back.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "platform/variant.h"
#include "ui/methods/method_template.h"

namespace ui::methods {

struct TrimOutput {
    const char* TrimPoint1;  // record names
    const char* TrimPoint2;
    const char* TestCurrent;
};

class TrimCurrOut : public PrintedMethod {
  public:
    const TrimOutput& Output() const { return m_Output; }
    // The points the converter held before the start (what Cancel writes back), in the points'
    // unit of the moment.
    float SavedTrimPoint1() const { return SavedDevicePoint(0); }
    float SavedTrimPoint2() const { return SavedDevicePoint(1); }

  protected:
    TrimCurrOut(const MethodDesign& design, const TrimOutput& output);

    void InitControls() override;
    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    // Tells the run's notes what the program's end would leave on this step.
    void OnEnterState(int16_t NewState) override;

  private:
    enum Requests {
        TestCurrentRequest = 0,
        TrimPointsRequest,
        WarmstartRequest,
        ReadPointsRequest
    };

    float SavedDevicePoint(int i) const;
    // Whether the first point, which step 1 shows, holds an input error; if so it says so.
    bool RefusesShownPoint() const;
    void StartTrim();
    // After the read of the converter's points: saves them, resets and writes the points.
    void ResetTrimPoints();
    // The run gives back what it stored (once): the data set's points get back the values
    // they had before the start, unless stored from outside since; what the points hold then
    // is kept (PointsGivenBack).
    void RestoreDataSetValues();
    void CancelSequence();
    // The converter's points of before the start go out, carried by the restore's request
    // itself (not read from the rows, which it leaves alone): they are the converter's own, and
    // the write gate does not weigh the project's state of the points for them.
    void RestoreTrimPoints();
    // The restore has ended (`answered` false: it went out without an answer, or not at all).
    // Both points are stored as final, weighed as one with the write's answer: a value given
    // from outside the run (before the give-back, or while the restore was on the line) keeps
    // it, marked not yet sent; any other point holds its value of before the start, marked not
    // yet sent where the converter holds another. Where the converter did not take a point's
    // restore and holds another value, the data set is marked: it no longer equals the device.
    void SettleRestoredPoints(bool answered);
    // Point i, given back, holds a value other than the one given back, not yet sent: given
    // from outside while the restore was on the line.
    bool GivenWhileRestoring(int i, const datamodel::clsDataElement& element) const;
    // What the converter holds once the restore the program's end would make now has been
    // answered, and each point's mark of a change not yet sent then, as SettleRestoredPoints
    // leaves them (RunNotes::SetConverterAfterEnd): none where no restore is owed.
    std::vector<datamodel::RunNotes::ConverterLeft> ConverterAfterRestore() const;
    // The test current in milliamperes, stored in the unit of the test-current element.
    void WriteTestCurrent(double milliamperes);
    void StopTestCurrent() { StopExchange(TestCurrentRequest); }
    // The test current is the method's to set while it runs: Cancel gives the data set the
    // value (and device value) it held at the start back.
    void SaveTestCurrent();
    void RestoreTestCurrent();
    // The test current of the step shown (4 mA on step 2, 20 mA on step 3), written again
    // from each completion.
    void ResumeTestCurrent();
    void RestartRepeatedRequests() override { ResumeTestCurrent(); }
    // False when the write could not be started (message shown). The trim's writes send what
    // the rows hold; the restore (`restore`) carries the converter's points of before the start.
    bool WriteTrimPoints(bool restore = false);
    void WriteWarmstart();
    void TrimPointsFailed();
    // `answerLost`: the warm start went out, and the converter may have restarted.
    void WarmstartFailed(bool answerLost);
    // A start that failed once the converter may hold the reset points ends as Cancel does.
    void GiveUpStart();
    // Both points' writes were answered with a refusal: the converter took neither.
    bool ConverterRefusedTheReset() const;
    // Names the points the converter held before the start (and notes them as what the
    // converter may now hold instead).
    void ShowNotRestored();
    std::string NotRestoredText() const;
    void OnOwedDropped() override;
    // After a failure: Next (and Cancel where the state has it) on, default pointer; a start
    // that did not get through gives the running flag back.
    void GiveControlBack();

    // A value of a trim point with the unit it counted in when it was saved.
    struct SavedPoint {
        platform::Variant Value;
        int32_t Unit = 0;
    };
    // The saved value in the unit trim point `i` counts in now.
    platform::Variant InPointUnit(int i, const SavedPoint& saved) const;
    // What the restore writes back: the converter's point before the start (the data set's
    // when it was not read).
    const SavedPoint& ConverterPoint(int i) const {
        return m_SavedDevice[i].Value.IsEmpty() ? m_SavedValue[i] : m_SavedDevice[i];
    }

    const TrimOutput& m_Output;
    bool m_bCancelled = false;
    // The way out writes the converter's points of before the start back: from the start on
    // (but on the done step, whose end keeps the written points) until the restore has ended
    // or the converter is known to have taken nothing of the reset.
    bool m_RestoreOwed = false;
    // Per trim point: the data set's value and the converter's value before the start.
    SavedPoint m_SavedValue[2];
    SavedPoint m_SavedDevice[2];
    // Per trim point: a save before the start noted its value as the converter's own (outside
    // its row's range, held unmarked). A restore that does not go through ends that: a save
    // then drops the note.
    bool m_NotedAsConverters[2] = {};
    // Per trim point, what it held once the run gave back, which the restore leaves it, and
    // whether that was given by a `set` or a page entry from outside the run (not noted by it,
    // not yet sent).
    struct GivenBackPoint {
        SavedPoint Value;
        bool Outside = false;
    };
    GivenBackPoint m_PointsGivenBack[2];
    // The restore's final stores: the settling after its write.
    datamodel::FinalStores m_Restore;
    // The test current's value and device value at the start (Saved: not yet given back).
    struct SavedTestCurrent {
        SavedPoint Value;
        SavedPoint Device;
        bool Saved = false;
    } m_SavedTestCurrent;
};

class Trim_Curr_Out_A final : public TrimCurrOut {
  public:
    Trim_Curr_Out_A();
};
class Trim_Curr_Out_B final : public TrimCurrOut {
  public:
    Trim_Curr_Out_B();
};
class Trim_Curr_Out_C final : public TrimCurrOut {
  public:
    Trim_Curr_Out_C();
};

}  // namespace ui::methods
