// The simulated converter on a HART line, driven by a master as the frame's channel drives
// it: identity, command-128 records coded least significant byte first, access levels,
// knobs, delayed functions on a manual clock and the universal commands.

#include "device/simulated_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/standard_objects.h"
#include "hart/hart_test_util.h"
#include "hart/master.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

namespace {

using device::ObjectKey;
using device::SimulatedDevice;
using device::Target;
using hart::TransactResult;
using hart::TransactStatus;
using hart_test::Bytes;
using hart_test::Hex;

// Command-128 headers: object high and low byte, sub-number, control byte, length.
constexpr const char* kRefTemperature = "D0 16 21";  // 53270/33: Single at 5, unit byte at 9
constexpr uint8_t kRead = 0x40;
constexpr uint8_t kWrite = 0x41;
constexpr uint8_t kServiceRead = 0xC0;
constexpr uint8_t kServiceWrite = 0xC1;

std::vector<uint8_t> Gdc(const char* objectAndSub, uint8_t control,
                         const std::vector<uint8_t>& values = {}) {
    std::vector<uint8_t> data = Bytes(objectAndSub);
    data.push_back(control);
    data.push_back(static_cast<uint8_t>(values.size()));
    data.insert(data.end(), values.begin(), values.end());
    return data;
}

class SimulatedDeviceTest : public ::testing::Test {
  protected:
    SimulatedDeviceTest() { master_.SetDeviceAddress(device_.Address()); }

    TransactResult Transact(uint8_t command, std::vector<uint8_t> data = {}) {
        std::optional<TransactResult> result;
        master_.Transact(command, std::move(data), [&](const TransactResult& r) { result = r; });
        loop_.RunUntil([&] { return result.has_value(); }, 5000);
        EXPECT_TRUE(result.has_value());
        return result.value_or(TransactResult{});
    }

    // "code: data" of an answer, or the status name when there was none.
    std::string Answer(uint8_t command, std::vector<uint8_t> data = {}) {
        const TransactResult r = Transact(command, std::move(data));
        if (!r.Ok()) return hart::TransactStatusName(r.Status);
        return std::to_string(r.Response.ResponseCode) + ": " + Hex(r.Response.Data);
    }

    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    hart::BytePipe pipe_;
    SimulatedDevice device_{pipe_.SlaveEnd()};
    hart::Master master_{pipe_.MasterEnd()};
};

TEST_F(SimulatedDeviceTest, Command0AnswersTheIdentityOfTheDtmsDeviceType) {
    const auto identify = [&](uint8_t pollingAddress) {
        std::optional<TransactResult> result;
        master_.Identify(pollingAddress, [&](const TransactResult& r) { result = r; });
        loop_.RunUntil([&] { return result.has_value(); }, 1000);
        return result.value_or(TransactResult{});
    };
    const TransactResult result = identify(0);
    ASSERT_TRUE(result.Ok());
    // 254, manufacturer 106, device type 65, 5 preambles, revisions 5/1/1, hardware 1 << 3,
    // flags 0, device id.
    EXPECT_EQ(Hex(result.Response.Data), "FE 6A 41 05 05 01 01 08 00 00 A4 10");
    EXPECT_EQ(master_.DeviceAddress(), device_.Address());
    EXPECT_EQ(device_.Address().ManufacturerId, 106 & 0x3F);

    // Another polling address, and a long frame to another device id, get no answer.
    EXPECT_EQ(identify(3).Status, TransactStatus::Timeout);
    hart::LongAddress other = device_.Address();
    other.DeviceId ^= 1;
    master_.SetDeviceAddress(other);
    EXPECT_EQ(Answer(0), "Timeout");
    EXPECT_EQ(device_.IgnoredBlocks(), 2u);
}

TEST_F(SimulatedDeviceTest, Command128ReadsCatalogueInitialValuesLeastSignificantByteFirst) {
    struct Case {
        const char* record;
        const char* object;
        const char* answer;  // after the echoed header
    };
    const Case cases[] = {
        // 293.15 K as a Single, then the temperature unit code 32.
        {"reference temperature", kRefTemperature, "33 93 92 43 20"},
        // Unsigned 16-bit 22.
        {"measured value of terminal A", "A4 77 21", "16 00"},
        // Unsigned 32-bit 19200.
        {"RS485 baud rate", "60 29 21", "00 4B 00 00"},
        // A plain 10-character text.
        {"order code", "7F 09 1D", "51 48 35 30 30 31 31 31 30 30"},
        // 5000 ms in the catalogue, kept in the unit element's base unit: 5.0 s.
        {"start-up message suppression", "D2 36 21", "00 00 A0 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string header = std::string(c.object) + " 40 00";
        EXPECT_EQ(Answer(128, Gdc(c.object, kRead)), "0: " + header + " " + c.answer);
    }
}

TEST_F(SimulatedDeviceTest, Command128WriteStoresTheValuesAndReadsThemBack) {
    // 300.0 K and unit 35 (K).
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kWrite, Bytes("00 00 96 43 23"))),
              "0: D0 16 21 41 05 00 00 96 43 23");
    EXPECT_EQ(device_.Value(53270, 33).NumericValue(), 300.0);
    EXPECT_EQ(device_.Value(53270, 33, 9).NumericValue(), 35);
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kRead)), "0: D0 16 21 40 00 00 00 96 43 23");
    EXPECT_TRUE(device_.ConfigurationChanged());

    struct Refusal {
        const char* what;
        std::vector<uint8_t> request;
        int code;
    };
    std::vector<uint8_t> lengthMismatch = Gdc(kRefTemperature, kWrite, Bytes("00 00 96 43 23"));
    lengthMismatch[4] = 4;
    const Refusal refusals[] = {
        {"fewer bytes than the writable values", Gdc(kRefTemperature, kWrite, Bytes("00 00")), 5},
        {"length byte not matching", lengthMismatch, 5},
        {"header cut short", Bytes("D0 16 21 41"), 5},
        {"read-only measured value", Gdc("06 7E 0D", kWrite, Bytes("00 00 00 00")), 16},
        {"unknown object", Gdc("FF F0 21", kRead), 2},
        {"known object, unknown sub-number", Gdc("D0 16 05", kRead), 2},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const TransactResult result = Transact(128, r.request);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.Response.ResponseCode, r.code);
        EXPECT_TRUE(result.Response.Data.empty());
    }
    EXPECT_EQ(device_.Value(53270, 33).NumericValue(), 300.0);
}

TEST_F(SimulatedDeviceTest, ServiceObjectsNeedTheServiceAccessLevel) {
    // The parameter-copy command (32767/29) is a service object; the reference temperature is not.
    const char* copy = "7F FF 1D";
    EXPECT_EQ(Answer(128, Gdc(copy, kWrite, Bytes("01 00"))), "16: ");
    EXPECT_EQ(Answer(128, Gdc(copy, kServiceWrite, Bytes("01 00"))), "0: 7F FF 1D C1 02 01 00");
    EXPECT_EQ(device_.Value(32767, 29).NumericValue(), 1);

    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kServiceRead)).substr(0, 17), "0: D0 16 21 C0 00");
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, 0x00)), "16: ");  // no access level at all
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, 0x80)), "16: ");

    device_.SetServiceObject(53270, true);
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kRead)), "16: ");
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kServiceRead)).substr(0, 2), "0:");
}

TEST_F(SimulatedDeviceTest, BusyCountAnswersBusyThenServesTheRequest) {
    device_.SetBusyCount(Target::Object(53270), 2);
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kRead)), "32: ");
    EXPECT_EQ(Answer(128, Gdc("A4 77 21", kRead)).substr(0, 2), "0:");  // other objects served
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kRead)), "32: ");
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kRead)), "0: D0 16 21 40 00 33 93 92 43 20");

    device_.SetBusyCount(Target::Command(13), 1);
    EXPECT_EQ(Answer(13), "32: ");
    EXPECT_EQ(Answer(13).substr(0, 2), "0:");
}

TEST_F(SimulatedDeviceTest, ResponseCodeSilenceAndWriteProtectionKnobs) {
    device_.SetResponseCode(Target::Command(12), 6);
    EXPECT_EQ(Answer(12), "6: ");
    device_.ClearResponseCode(Target::Command(12));
    EXPECT_EQ(Answer(12).substr(0, 2), "0:");

    // A warning is carried out and keeps its data; an object knob wins over the command's.
    device_.SetResponseCode(Target::Command(128), 64);
    device_.SetResponseCode(Target::Object(53270, 33), 8);
    EXPECT_EQ(Answer(128, Gdc(kRefTemperature, kWrite, Bytes("00 00 96 43 23"))),
              "8: D0 16 21 41 05 00 00 96 43 23");
    EXPECT_EQ(Answer(128, Gdc("A4 77 21", kRead)), "64: ");
    device_.ClearResponseCode(Target::Command(128));

    device_.SetSilent(Target::Command(48), true);
    EXPECT_EQ(Answer(48), "Timeout");
    EXPECT_EQ(Answer(13).substr(0, 2), "0:");
    device_.SetSilent(true);
    EXPECT_EQ(Answer(13), "Timeout");
    device_.SetSilent(false);

    EXPECT_EQ(Answer(38), "0: ");
    device_.SetWriteProtected(true);
    EXPECT_EQ(Answer(128, Gdc("A4 77 21", kWrite, Bytes("14 00"))), "7: ");
    EXPECT_EQ(Answer(19, Bytes("00 00 07")), "7: ");
    EXPECT_EQ(Answer(128, Gdc("A4 77 21", kRead)), "0: A4 77 21 40 00 16 00");
    EXPECT_FALSE(device_.ConfigurationChanged());
}

// A rewrite keeps what it captured from answer to answer: a counter picks the 2nd answer.
TEST_F(SimulatedDeviceTest, ARewriteKeepsItsStateFromAnswerToAnswer) {
    device_.RewriteAnswers(
        Target::Command(13),
        [n = 0](SimulatedDevice::Answer& a) mutable {
            if (++n == 2) a.Code = 0x88;
        },
        3);
    EXPECT_EQ(Answer(13).substr(0, 2), "0:");
    EXPECT_EQ(Answer(13).substr(0, 4), "136:");
    EXPECT_EQ(Answer(13).substr(0, 2), "0:");
}

// The zero-point calibration: function record 1691/13, delayed-response command 131.
class DelayedFunctionTest : public SimulatedDeviceTest {
  protected:
    std::string Start() { return Answer(128, Gdc("06 9B 0D", kRead)); }
    uint8_t DelayedStatus() {
        const TransactResult r = Transact(131);
        EXPECT_TRUE(r.Ok() && r.Response.Data.size() == 16u);
        return r.Ok() && !r.Response.Data.empty() ? r.Response.Data[0] : 0;
    }
};

TEST_F(DelayedFunctionTest, StartedFunctionRunsUntilItsTimeHasPassed) {
    device_.SetFunctionDurationMs(2500);
    device_.SetZeroCalibrationResult(0.0125f, 293.15f);
    EXPECT_EQ(DelayedStatus(), 0);  // nothing started yet

    // Accepted (control byte 1) with 25 tenths of a second.
    EXPECT_EQ(Start(), "0: 06 9B 0D 01 00 19 00 00 00 00 00 00 00");
    EXPECT_EQ(DelayedStatus(), 128);
    EXPECT_EQ(Start(), "0: 06 9B 0D 84 00 00 00 00 00 00 00 00 00");  // busy while it runs
    clock_->Advance(2499);
    EXPECT_EQ(DelayedStatus(), 128);
    clock_->Advance(1);
    // Finished: object, sub, control, length, status word, offset and temperature (Singles).
    EXPECT_EQ(Answer(131), "0: 40 06 9B 0D 01 08 00 00 CD CC 4C 3C 33 93 92 43");
    EXPECT_FLOAT_EQ(static_cast<float>(device_.Value(53200, 33).NumericValue()), 0.0125f);

    // A finished function lets the next one start.
    EXPECT_EQ(Start().substr(0, 14), "0: 06 9B 0D 01");
}

TEST_F(DelayedFunctionTest, FunctionThatNeverEndsKeepsRunningAndTheDeviceBusy) {
    device_.SetFunctionNeverEnds(true);
    EXPECT_EQ(Start().substr(0, 14), "0: 06 9B 0D 01");
    clock_->Advance(600000);
    EXPECT_EQ(DelayedStatus(), 128);
    EXPECT_EQ(Answer(128, Gdc("06 CD 0D", kRead)).substr(0, 14), "0: 06 CD 0D 84");

    device_.SetFunctionBusyCount(1);  // knob: busy even when idle
    device_.SetFunctionNeverEnds(false);
    EXPECT_EQ(Answer(128, Gdc("06 CD 0D", kRead)).substr(0, 14), "0: 06 CD 0D 84");
}

TEST_F(DelayedFunctionTest, KnobsSetTheStartsControlByteAndTheDelayedStatus) {
    struct Case {
        uint8_t Control;
        bool Runs;
    };
    for (const Case c : {Case{3, true}, Case{65, false}, Case{129, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Control));
        clock_->Advance(600000);  // whatever ran before has finished
        device_.SetFunctionStartControlByte(c.Control);
        EXPECT_EQ(Start().substr(12, 2), Hex(std::vector<uint8_t>{c.Control}));
        device_.SetFunctionBusyCount(0);
        EXPECT_EQ(Answer(128, Gdc("06 CD 0D", kRead)).substr(12, 2),
                  c.Runs ? "84" : Hex(std::vector<uint8_t>{c.Control}));
    }
    clock_->Advance(600000);
    device_.SetFunctionStartControlByte(1);
    device_.SetDelayedStatus(160, 96);
    device_.SetFunctionDurationMs(1000);
    Start();
    EXPECT_EQ(DelayedStatus(), 160);
    clock_->Advance(1000);
    EXPECT_EQ(DelayedStatus(), 96);
    device_.SetDelayedStatus(0, 0);
    EXPECT_EQ(DelayedStatus(), 0);
}

// A finished density calibration stores the reference density as its point and counts the
// calibrated points in the calibration state; a failed one changes nothing.
TEST_F(DelayedFunctionTest, FinishedDensityCalibrationChangesThePointsAndTheState) {
    struct Case {
        const char* Name;
        const char* Function;  // object and sub-number of the function record
        int StateBefore;
        uint8_t Response;
        uint16_t Point;  // the point value that takes the reference (0: none)
        int StateAfter;
    };
    const Case cases[] = {
        {"single point", "06 CD 0D", 0, 0, 53208, 1},
        {"two points, first", "06 CC 0D", 0, 0, 53208, 1},
        {"first point again", "06 CC 0D", 2, 0, 53208, 2},
        {"second point", "06 CE 0D", 1, 0, 53216, 2},
        {"failed", "06 CE 0D", 1, 5, 0, 1},
    };
    device_.SetFunctionDurationMs(1000);
    device_.SetValue(ObjectKey{53224, 33}, 5, platform::Variant(3));
    device_.SetValue(ObjectKey{53224, 33}, 6, platform::Variant(1001.5f));
    device_.SetValue(ObjectKey{53251, 33}, 5, platform::Variant(2));
    device_.SetValue(ObjectKey{53251, 33}, 6, platform::Variant(1.25f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (uint16_t object : {53206, 53208, 53211, 53216}) {
            device_.SetValue(ObjectKey{object, 33}, 5, platform::Variant(0));
        }
        device_.SetValue(ObjectKey{53317, 33}, 5, platform::Variant(c.StateBefore));
        device_.SetDensityCalibrationResult(c.Response);
        EXPECT_EQ(Answer(128, Gdc(c.Function, kRead)).substr(12, 2), "01");
        clock_->Advance(1000);
        EXPECT_EQ(Answer(131).substr(0, 5), "0: 40");
        EXPECT_EQ(device_.Value(53317, 33).NumericValue(), c.StateAfter);
        EXPECT_EQ(device_.Value(53208, 33).NumericValue(), c.Point == 53208 ? 1001.5 : 0.0);
        EXPECT_EQ(device_.Value(53206, 33).NumericValue(), c.Point == 53208 ? 3 : 0);
        EXPECT_EQ(device_.Value(53216, 33).NumericValue(), c.Point == 53216 ? 1.25 : 0.0);
        EXPECT_EQ(device_.Value(53211, 33).NumericValue(), c.Point == 53216 ? 2 : 0);
    }
}

TEST_F(SimulatedDeviceTest, UniversalWritesShareTheDevicesIdentityRecords) {
    // Command 18: tag "FT-101" (6 packed bytes), descriptor, date 3 March 2005.
    std::vector<uint8_t> data = device::PackAscii("FT-101", 6);
    const auto descriptor = device::PackAscii("MASS FLOW LINE 2", 12);
    data.insert(data.end(), descriptor.begin(), descriptor.end());
    data.insert(data.end(), {3, 3, 105});
    EXPECT_EQ(Answer(18, data), "0: " + Hex(data));
    EXPECT_EQ(device_.Tag(), "FT-101");
    EXPECT_EQ(device_.Value(device::objects::kTag).StringRef(), "FT-101");
    EXPECT_EQ(Hex(*device_.ObjectBytes(device::objects::kDate)), "03 03 69");
    EXPECT_EQ(Answer(13), "0: " + Hex(data));
    // The same tag through command 128, one byte per character.
    EXPECT_EQ(Answer(128, Gdc("36 B4 21", kRead)), "0: 36 B4 21 40 00 46 54 2D 31 30 31 20 20");

    EXPECT_EQ(Answer(19, Bytes("01 E2 40")), "0: 01 E2 40");
    EXPECT_EQ(device_.Value(device::objects::kFinalAssemblyNumber).NumericValue(), 123456);
    EXPECT_EQ(Answer(16), "0: 01 E2 40");

    const auto message = device::PackAscii("CHECKED 2026", 24);
    EXPECT_EQ(Answer(17, message).substr(0, 2), "0:");
    EXPECT_EQ(device_.Message(), "CHECKED 2026");
    EXPECT_EQ(Answer(12), "0: " + Hex(message));

    // Writes set the configuration-changed bit (0x40) in the field-device status; 38 clears it.
    EXPECT_EQ(Transact(0).Response.DeviceStatus & 0x40, 0x40);
    EXPECT_EQ(Transact(38).Response.DeviceStatus & 0x40, 0);
    EXPECT_EQ(Answer(17, {1, 2}), "5: ");
    EXPECT_EQ(Answer(6, {16}), "2: ");
    EXPECT_EQ(Answer(59, {21}), "3: ");
    EXPECT_EQ(Answer(99), "64: ");
}

TEST_F(SimulatedDeviceTest, MeasuredValuesFollowTheLoopClock) {
    device_.SetMeasuredValue(device::objects::kMassFlow,
                             [](int64_t ms) { return static_cast<double>(ms) / 1000.0; });
    clock_->Advance(1500);
    EXPECT_EQ(Answer(128, Gdc("06 7E 0D", kRead)), "0: 06 7E 0D 40 00 00 00 C0 3F");  // 1.5
    clock_->Advance(3500);
    EXPECT_EQ(Answer(128, Gdc("06 7E 0D", kRead)), "0: 06 7E 0D 40 00 00 00 A0 40");  // 5.0
    EXPECT_EQ(Answer(1), "0: 49 40 A0 00 00");  // kg/s, most significant byte first

    // Stopped measuring freezes the values (system command 5), starting resumes them.
    EXPECT_EQ(Answer(129, Bytes("80 00 00 05 00")), "0: 80 00 00 05 00");
    clock_->Advance(1000);
    EXPECT_EQ(Answer(1), "0: 49 40 A0 00 00");
    EXPECT_EQ(Answer(129, Bytes("80 00 00 06 00")).substr(0, 2), "0:");
    EXPECT_EQ(Answer(1), "0: 49 40 C0 00 00");  // 6.0
    EXPECT_EQ(Answer(129, Bytes("80 00 00 63 00")), "2: ");
    EXPECT_EQ(device_.SystemCommands(), (std::vector<uint8_t>{5, 6}));
}

// While a current calibration writes a point's binary value into output A's calibration
// function (23561/5), output A (5140/13) reports that point's current, 4 or 20 mA; the flow's
// value again once the writes have stopped for the hold time.
TEST_F(SimulatedDeviceTest, AWrittenCalibrationPointDrivesItsOutputAtThePointsCurrent) {
    device_.SetMeasuredValue(device::objects::kCurrentOutputA, 0.012);
    const auto outputA = [this] { return Answer(128, Gdc("14 14 0D", kRead)); };
    const std::string flow = "0: 14 14 0D 40 00 A6 9B 44 3C";  // 0.012
    EXPECT_EQ(outputA(), flow);
    const struct {
        const char* Written;  // the binary value written, least significant byte first
        const char* Reported;
    } cases[] = {
        {"FF FF", "0: 14 14 0D 40 00 0A D7 A3 3C"},  // point 2 (65535): 0.020 A
        {"33 33", "0: 14 14 0D 40 00 6F 12 83 3B"},  // point 1 (13107): 0.004 A
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(Answer(128, Gdc("5C 09 05", kWrite, Bytes(c.Written))).substr(0, 2), "0:");
        clock_->Advance(2000);
        EXPECT_EQ(outputA(), c.Reported);
    }
    clock_->Advance(device::OutputSimulation::kDefaultHoldMs);
    EXPECT_EQ(outputA(), flow);
}

// Counter D's records: its value (10498/29, a Double), stop (10547/29) and start (10546/29).
TEST_F(SimulatedDeviceTest, CountersTakeWrittenValuesAndStopAndStartOnTheirCommands) {
    constexpr auto kCounterD = device::Counters::D;
    device_.SetCounter(kCounterD, 100.0, 0.0);
    EXPECT_EQ(Answer(128, Gdc("29 02 1D", kRead)), "0: 29 02 1D 40 00 00 00 00 00 00 00 59 40");
    // Set to 250.0, then reset to 0.
    EXPECT_EQ(Answer(128, Gdc("29 02 1D", kWrite, Bytes("00 00 00 00 00 40 6F 40"))).substr(0, 2),
              "0:");
    EXPECT_EQ(device_.CounterValue(kCounterD), 250.0);
    EXPECT_EQ(Answer(128, Gdc("29 02 1D", kWrite, Bytes("00 00 00 00 00 00 00 00"))).substr(0, 2),
              "0:");
    EXPECT_EQ(Answer(128, Gdc("29 02 1D", kRead)), "0: 29 02 1D 40 00 00 00 00 00 00 00 00 00");

    // Running at 2 per second: stop freezes what a read gives, start lets it run on.
    device_.SetCounter(kCounterD, 0.0, 2.0);
    clock_->Advance(1000);
    EXPECT_EQ(Answer(128, Gdc("29 33 1D", kWrite, Bytes("00"))).substr(0, 2), "0:");
    EXPECT_FALSE(device_.CounterRunning(kCounterD));
    const std::string stopped = Answer(128, Gdc("29 02 1D", kRead));
    clock_->Advance(5000);
    EXPECT_EQ(Answer(128, Gdc("29 02 1D", kRead)), stopped);
    const double frozen = device_.CounterValue(kCounterD);
    EXPECT_GE(frozen, 2.0);
    EXPECT_EQ(Answer(128, Gdc("29 32 1D", kWrite, Bytes("00"))).substr(0, 2), "0:");
    EXPECT_TRUE(device_.CounterRunning(kCounterD));
    const double started = device_.CounterValue(kCounterD);
    EXPECT_LT(started - frozen, 1.0);  // no time counted while stopped
    clock_->Advance(5000);
    EXPECT_DOUBLE_EQ(device_.CounterValue(kCounterD), started + 10.0);
}

TEST_F(SimulatedDeviceTest, OrderCodeAndIoHardwareKnobs) {
    device_.SetOrderCode("QH52D1C100");
    EXPECT_EQ(Answer(128, Gdc("7F 09 1D", kRead)),
              "0: 7F 09 1D 40 00 51 48 35 32 44 31 43 31 30 30");
    EXPECT_EQ(device_.Value(32518, 29).StringRef(), "QH52D1C100");

    device::IoHardware hardware;
    hardware.Platform = 6;
    hardware.Modules = {5, 5, 5, 5};
    hardware.Functions = {7, 7, 7, 7};
    device_.SetIoHardware(hardware);
    EXPECT_EQ(Answer(128, Gdc("A4 56 21", kRead)), "0: A4 56 21 40 00 05");  // detected A
    EXPECT_EQ(Answer(128, Gdc("98 BC 21", kRead)), "0: 98 BC 21 40 00 06");  // platform
    EXPECT_EQ(device_.GetIoHardware().Functions[3], 7);
}

TEST_F(SimulatedDeviceTest, IdentificationStructuresInBothViews) {
    device::IdentStructure s;
    s.PartNumber = 12345678;
    s.PartSuffix = 'A';
    s.Variant = 3;
    s.Version = {1, 2, 3};
    s.VersionSuffix = 'b';
    s.FirstYear = 2004;
    s.FirstMonth = 5;
    s.FirstDay = 6;
    s.SecondYear = 2005;
    s.SecondMonth = 12;
    s.SecondDay = 31;
    s.SerialNumber = 12345;
    device_.SetIdentStructure(1544, s);
    EXPECT_EQ(Answer(171, Bytes("06 08")),
              "0: 06 08 00 BC 61 4E 41 03 01 02 03 62 07 D4 05 06 07 D5 0C 1F 00 00 30 39");
    EXPECT_EQ(Answer(128, Gdc("06 08 1D", kRead)),
              "0: 06 08 1D 40 00 4E 61 BC 00 41 03 01 02 03 62 D4 07 05 06 D5 07 0C 1F 39 30 00 "
              "00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Answer(171, Bytes("3B 80")).size(), 3u + 24 * 3 - 1);  // a default structure
    EXPECT_EQ(Answer(171, Bytes("12 34")), "2: ");
    EXPECT_EQ(Answer(171, Bytes("06")), "5: ");
}

TEST_F(SimulatedDeviceTest, AdditionalStatusInCommand48AndThroughTheServiceInterface) {
    std::vector<uint8_t> status(25, 0);
    status[0] = 0x81;
    status[14] = 0x02;
    device_.SetAdditionalStatus(status);
    const TransactResult r = Transact(48);
    EXPECT_EQ(r.Response.Data, status);
    EXPECT_EQ(r.Response.DeviceStatus & 0x10, 0x10);  // more status available
    EXPECT_EQ(Answer(128, Gdc("7F FD 1D", kRead)),
              "0: 7F FD 1D 40 00 81 00 00 00 00 00 02 00 00 00 00 00 00 00 00");

    EXPECT_EQ(Answer(129, Bytes("80 00 00 07 00")).substr(0, 2), "0:");  // error reset
    EXPECT_EQ(Transact(48).Response.Data, std::vector<uint8_t>(25, 0));
    EXPECT_EQ(Transact(0).Response.DeviceStatus & 0x10, 0);
}

}  // namespace
