#pragma once
// The simulated TQZ410 mass-flow converter: a HART slave on the slave end of a BytePipe. It
// takes each block that arrives as one request, answers requests to its own address (short
// frames with its polling address for command 0, long frames with its long address for every
// command) and sends the answer back through the pipe, which delivers it from the event loop.
//
// Commands: the universal and common-practice commands 0, 1, 2, 3, 6, 12, 13, 16, 17, 18, 19,
// 38, 40, 42, 45, 46, 48 and 59; command 128 (read and write of the device's objects, the
// request's five-byte header echoed, values least significant byte first), 129 (system
// commands), 131 (state of a delayed function) and 171 (identification structures). Any
// other command is answered "command not implemented" (64).
//
// Command 128: header bytes 0 and 1 are the object number, byte 2 the sub-number, byte 3 the
// control byte (bit 0 set for a write; bits 6 and 7 the access level: 64 normal, 192
// service) and byte 4 the number of bytes after the header. Response codes: 2 unknown
// object, 5 too few bytes (or a length byte that does not match), 7 write protected, 16 an
// access level other than 64 or 192, a service object below the service level, or a write
// of an object without writable values (a read of one without readable values). A read of
// a delayed function's record (objects 1691 and 1740 to 1742, sub-number 13) starts the
// function; command 131 then reports it (see delayed_functions.h). A finished zero-flow
// calibration becomes the stored zero-point value, a finished density calibration changes the
// stored density points (density_calibration.h).
// Writes and reads of the counters' records run the counters (see counters.h).
//
// The objects, their values and their initial values come from the DTM's parameter
// catalogue (constants only), coded by the simulator's own encoder. Time is the loop clock
// of the pipe's event loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "counters.h"
#include "delayed_functions.h"
#include "device_options.h"
#include "hart/address.h"
#include "hart/byte_pipe.h"
#include "identification.h"
#include "object_store.h"
#include "output_simulation.h"
#include "platform/variant.h"

namespace device {

class SimulatedDevice {
  public:
    // An answer as the device sends it: the first status byte (response code) and the data
    // field; the field-device status and the framing are added when it is sent.
    struct Answer {
        uint8_t Code = 0;
        std::vector<uint8_t> Data;
    };
    using AnswerRewrite = std::function<void(Answer& answer)>;

    // Takes over the receiver of the end; the pipe must outlive the device.
    explicit SimulatedDevice(hart::BytePipe::End& slaveEnd, DeviceOptions options = {});
    // Gives the end's receiver up: blocks still on the line are dropped.
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const DeviceOptions& Options() const { return options_; }
    // The long address requests must carry (master and burst bits as a primary master's).
    hart::LongAddress Address() const;
    uint8_t PollingAddress() const { return pollingAddress_; }

    // --- Knobs ---------------------------------------------------------------------------
    // No answer at all, to every request or to the target's.
    void SetSilent(bool silent) { silent_ = silent; }
    void SetSilent(const Target& target, bool silent);
    // The next n requests of the target are answered "device busy" (32).
    void SetBusyCount(const Target& target, int n);
    // Every request of the target is answered with the code until cleared. Warnings (8 to
    // 15) are carried out and answered with their data; any other code is answered without
    // data and nothing is done. An object target wins over a command target.
    void SetResponseCode(const Target& target, uint8_t code);
    void ClearResponseCode(const Target& target);
    // The next n answers to the target's requests (silence sends none) are changed by rewrite
    // after the device has handled the request as it does otherwise, and then framed with a
    // valid check byte: what a faulty device or a line error the check byte misses delivers
    // (another echoed header, data under an error code, a communication-error byte). An object
    // target wins over a command target; a new rewrite of a target replaces the old one.
    void RewriteAnswers(const Target& target, AnswerRewrite rewrite, int n = 1);
    // Writes (commands 6, 17, 18, 19, 38, 45, 46, 59 and command-128 writes) are refused with
    // "in write-protect mode" (7).
    void SetWriteProtected(bool on) { writeProtected_ = on; }
    bool WriteProtected() const { return writeProtected_; }
    // The device's order code (both order-code records), cut or filled up to 10 characters.
    void SetOrderCode(std::string_view orderCode);
    std::string OrderCode() const;
    void SetIoHardware(const IoHardware& hardware);
    IoHardware GetIoHardware() const;
    // Sets the hardware records to what the order code names; false (nothing changed) for a
    // code that names no hardware.
    bool FitIoHardwareToOrderCode();
    // A measured value (position 5 of its object, in the device's base unit): a constant, or
    // a function of the loop clock's milliseconds, evaluated at every read.
    void SetMeasuredValue(ObjectKey key, double value);
    void SetMeasuredValue(ObjectKey key, std::function<double(int64_t nowMs)> value);
    // Plausible live values for flow, density, temperature, outputs, counters and hours.
    void EnableLiveMeasuredValues();
    // The live values above and moving values for every other measured value the
    // observation pages read (simulated_device_observe.cpp).
    void EnableLiveObservedValues();
    // Test writes of outputs and process values (output_simulation.h): the hold time and the
    // state of a test record's simulation (nullopt before its first write).
    void SetSimulationHoldMs(int64_t ms) { simulation_.SetHoldMs(ms); }
    std::optional<OutputSimulation::State> SimulationState(ObjectKey testRecord) const;
    // Delayed functions: how long a started one runs (rounded up to tenths of a second when
    // announced), whether functions started from now on never finish, how many starts are
    // answered busy, and the results they report.
    void SetFunctionDurationMs(int ms) { functions_.SetDurationMs(ms); }
    void SetFunctionNeverEnds(bool never) { functions_.SetNeverEnds(never); }
    void SetFunctionBusyCount(int n) { functions_.SetBusyCount(n); }
    void SetZeroCalibrationResult(float offsetPercent, float temperatureKelvin);
    void SetDensityCalibrationResult(uint8_t result) { functions_.SetDensityResult(result); }
    // The control byte of a start that is not busy, and the command-131 status while running
    // and once finished (see delayed_functions.h).
    void SetFunctionStartControlByte(uint8_t c) { functions_.SetStartControlByte(c); }
    void SetDelayedStatus(uint8_t running, uint8_t finished) {
        functions_.SetDelayedStatus(running, finished);
    }
    // Objects that need the service access level (192) for reads and writes. By default the
    // parameter-copy commands (object 32767).
    void SetServiceObject(uint16_t object, bool service);
    // The additional device status of command 48 (25 bytes; shorter is filled with 0). The
    // service-interface view (object 32765/29) follows it.
    void SetAdditionalStatus(std::vector<uint8_t> status);
    const std::vector<uint8_t>& AdditionalStatus() const { return additionalStatus_; }
    // Field-device status bits added to every answer (device malfunction and the like).
    void SetDeviceStatusBits(uint8_t bits) { extraStatus_ = bits; }
    void SetIdentStructure(uint16_t number, const IdentStructure& structure);
    // A module that is not fitted: command 171 and the command-128 read of its structure
    // (object number, sub-number 29) answer "invalid selection" (2) until it is set again.
    void RemoveIdentStructure(uint16_t number);
    // Counters A to D (counters.h): a counter's value and rate per second from now on.
    void SetCounter(Counters::CounterId counter, double value, double ratePerSecond);

    // --- Inspection ------------------------------------------------------------------------
    bool HasObject(ObjectKey key) const { return objects_.Find(key) != nullptr; }
    // Every object the device holds, with its record bytes.
    const std::map<ObjectKey, DeviceObject>& Objects() const { return objects_.Objects(); }
    // The record bytes from position 5 on; nullopt for an unknown object.
    std::optional<std::vector<uint8_t>> ObjectBytes(ObjectKey key) const;
    // The value at a data position (5 is the first), decoded as the device holds it: whole
    // numbers as Long, Single, Double, texts without trailing blanks, dates, byte arrays.
    platform::Variant Value(ObjectKey key, int position = kFirstValuePosition) const;
    platform::Variant Value(uint16_t object, uint8_t sub,
                            int position = kFirstValuePosition) const {
        return Value(ObjectKey{object, sub}, position);
    }
    // Presets a value; false when the object has no value at that position.
    bool SetValue(ObjectKey key, int position, const platform::Variant& value);
    // Presets the bytes from a data position on, as the device holds them (a text with the
    // code-0 filling or the control bytes a real device may keep); bytes beyond the record
    // are dropped. False when the object has no value at that position.
    bool SetValueBytes(ObjectKey key, int position, std::span<const uint8_t> bytes);
    std::string Message() const { return message_; }
    std::string Tag() const;
    std::string Descriptor() const;
    bool ConfigurationChanged() const { return configChanged_; }
    std::optional<float> FixedCurrentMa() const { return fixedCurrentMa_; }
    bool Measuring() const { return measuring_; }
    double CounterValue(Counters::CounterId counter) const;
    bool CounterRunning(Counters::CounterId counter) const { return counters_.Running(counter); }
    // The requests received for this device, in order; the oldest half is dropped whenever
    // 10,000 have gathered.
    const std::vector<ReceivedRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // The system command codes carried out (command 129), in order.
    const std::vector<uint8_t>& SystemCommands() const { return systemCommands_; }
    // Blocks that could not be decoded or were addressed to another station.
    uint64_t IgnoredBlocks() const { return ignoredBlocks_; }

  private:
    struct Knob {
        bool Silent = false;
        int Busy = 0;
        std::optional<uint8_t> Code;
        int Rewrites = 0;
        // Shared, so that one rewrite keeps its own state (a counter it captures) from answer
        // to answer and survives a new rewrite it sets while it runs.
        std::shared_ptr<AnswerRewrite> Rewrite;
    };

    void OnBlock(const std::vector<uint8_t>& block);
    bool IsOwnAddress(const hart::Address& address, uint8_t command) const;
    // The knobs that apply to a request, most specific first.
    std::vector<Knob*> KnobsFor(uint8_t command, std::span<const uint8_t> data);
    uint8_t DeviceStatus();
    int64_t NowMs() const;

    Answer Dispatch(uint8_t command, std::span<const uint8_t> data);
    // universal_commands.cpp
    Answer Identity() const;
    Answer ProcessVariables(uint8_t command);
    Answer WritePollingAddress(std::span<const uint8_t> data);
    Answer ReadTagDescriptorDate() const;
    Answer WriteMessage(std::span<const uint8_t> data);
    Answer WriteTagDescriptorDate(std::span<const uint8_t> data);
    Answer FinalAssemblyNumber() const;
    Answer WriteFinalAssemblyNumber(std::span<const uint8_t> data);
    Answer FixedCurrent(std::span<const uint8_t> data);
    Answer TrimCurrent(uint8_t command, std::span<const uint8_t> data);
    Answer WriteResponsePreambles(std::span<const uint8_t> data);
    // device_commands.cpp
    Answer ReadWriteObject(std::span<const uint8_t> data);
    Answer SystemCommand(std::span<const uint8_t> data);
    Answer DelayedResponse();
    // A delayed function whose run has ended stores its results (checked as each request
    // arrives: the device's clock is the loop's).
    void StoreEndedFunction();
    Answer IdentStructureAnswer(std::span<const uint8_t> data) const;
    void RefreshMeasuredValue(ObjectKey key);
    // simulated_device_observe.cpp: a test write becomes a simulation; a read reports a held
    // simulated value instead of the record's own.
    void NoteTestWrite(ObjectKey key);
    std::vector<uint8_t> ReportedBytes(ObjectKey key, const DeviceObject& object) const;

    hart::BytePipe::End& end_;
    DeviceOptions options_;
    ObjectStore objects_;
    std::set<uint8_t> systemCommandCodes_;
    std::set<uint16_t> serviceObjects_;
    DelayedFunctions functions_;
    Counters counters_;
    std::map<uint16_t, IdentStructure> identStructures_;
    std::set<uint16_t> missingIdentStructures_;
    std::map<ObjectKey, std::function<double(int64_t)>> measured_;
    std::map<Target, Knob> knobs_;
    OutputSimulation simulation_;

    uint8_t pollingAddress_ = 0;
    uint8_t responsePreambles_ = 5;
    std::string message_;
    std::vector<uint8_t> additionalStatus_;
    std::optional<float> fixedCurrentMa_;
    float trimZeroMa_ = 0;
    float trimGainMa_ = 0;
    bool silent_ = false;
    bool writeProtected_ = false;
    bool configChanged_ = false;
    bool coldStart_ = false;       // reported in the next answer, then cleared
    bool restartPending_ = false;  // a reset or cold start follows the answer in hand
    bool measuring_ = true;
    uint8_t extraStatus_ = 0;

    std::vector<ReceivedRequest> requests_;
    std::vector<uint8_t> systemCommands_;
    uint64_t ignoredBlocks_ = 0;
};

}  // namespace device
