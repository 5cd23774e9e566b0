#pragma once
// Calib_Curr_out_A, _B, _C: the factory calibration of current output A, B or C at its two
// calibration points (4 mA and 20 mA).
//
// Step 1 (state 0): Next reads the point-1 calibration current; its completion shows step 2.
// Step 2 (state 1): while it shows, the calibration-function loop reads the point-1 binary
// calibration value and writes it into the calibration function, each exchange started from
// the completion of the other. Next writes the entered point-1 current (retry count 0), then
// reads the point-2 current and shows step 3 (state 2), where the loop runs with point 2. Next
// there writes the point-2 current and shows the closing step 4 (state 3); Next ends the
// method. Cancel on steps 2 and 3 ends it without writing. Next on step 3 stays off until the
// point-2 read has completed (after a failed read it reads again), so point 2 is never
// written from an element no read has filled. A new run waits for a point-2 read a Cancel left
// on the line; after a Cancel during a current write, Next stays off until that write ends.
// While Next waits for a current's write or read the hourglass shows, whatever loop passes
// complete meanwhile.
//
// The five records the method works on are temporary elements of its own (one table column
// per output). A failed exchange shows its message and leaves the method where it was, with
// Next or Cancel and the default pointer. The loop follows the template's rule of repeated
// requests: a lost or damaged answer ends no pass (a binary read without answer is read
// again), a refusal ends the loop until Next. A step on which the loop does not run (the
// point-2 read failed, or Back after it) takes no value; its Next writes no current but drives
// the output again, reading point 2 first where that read failed.

#include <cstdint>

#include "ui/methods/method_template.h"
#include "ui/methods/temporary_records.h"

namespace ui::methods {

// The element names of one output.
struct CalibOutput {
    const char* Point1Current;  // record names
    const char* Point2Current;
    const char* Point1Binary;
    const char* Point2Binary;
    const char* CalFunction;
    std::span<const TemporaryRecord> Records;
};

class CalibCurrOut : public PrintedMethod {
  public:
    const CalibOutput& Output() const { return m_Output; }
    // The calibration-function loop has an exchange under way.
    bool LoopRunning() const { return m_bLoopRunning; }

  protected:
    CalibCurrOut(const MethodDesign& design, const CalibOutput& output);

    void OnStepButton(int16_t Index) override;
    void OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) override;
    void AddTemporaryParameters() override;
    void RemoveTemporaryParameters() override;

  private:
    enum Requests { ReadCurrent = 0, WriteCurrent, ReadBinary, WriteCalFunction };

    void ReadCalibrationCurrent();
    void WriteCalibrationCurrent();
    // Starts or continues the loop with the point of the current state.
    void StartCalLoop();
    void ReadCalibrationBinary();
    void WriteCalFunctionRecord();
    void EndLoop() { m_bLoopRunning = false; }
    void RestartRepeatedRequests() override;

    const CalibOutput& m_Output;
    bool m_bStopCalLoop = false;
    bool m_bLoopRunning = false;
    uint64_t m_LoopRun = 0;
    // The current read under way is that of point 2; point 2 has been read in this run.
    bool m_bReadingPoint2 = false;
    bool m_bPoint2Read = false;
};

class Calib_Curr_out_A final : public CalibCurrOut {
  public:
    Calib_Curr_out_A();
};
class Calib_Curr_out_B final : public CalibCurrOut {
  public:
    Calib_Curr_out_B();
};
class Calib_Curr_out_C final : public CalibCurrOut {
  public:
    Calib_Curr_out_C();
};

}  // namespace ui::methods
