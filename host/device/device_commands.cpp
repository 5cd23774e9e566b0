// The device-specific commands of the simulated converter: 128 (objects), 129 (system
// commands), 131 (delayed functions) and 171 (identification structures).

#include "density_calibration.h"
#include "simulated_device.h"
#include "standard_objects.h"
#include "value_coding.h"

namespace device {
namespace {

constexpr uint8_t kInvalidSelection = 2;
constexpr uint8_t kTooFewBytes = 5;
constexpr uint8_t kWriteProtected = 7;
constexpr uint8_t kAccessRestricted = 16;

constexpr size_t kHeaderBytes = 5;
constexpr uint8_t kWriteBit = 0x01;
constexpr uint8_t kLevelMask = 0xC0;
constexpr uint8_t kNormalLevel = 0x40;
constexpr uint8_t kServiceLevel = 0xC0;
constexpr uint8_t kSystemObjectBit = 0x80;

// System command codes.
constexpr uint8_t kColdStart = 1;
constexpr uint8_t kStopMeasuring = 5;
constexpr uint8_t kStartMeasuring = 6;
constexpr uint8_t kErrorReset = 7;

}  // namespace

void SimulatedDevice::RefreshMeasuredValue(ObjectKey key) {
    auto it = measured_.find(key);
    // While measuring is stopped the store is left alone, so reads repeat the last value that was
    // stored.
    if (it == measured_.end() || !measuring_) return;
    objects_.SetValue(key, kFirstValuePosition, platform::Variant(it->second(NowMs())));
}

SimulatedDevice::Answer SimulatedDevice::ReadWriteObject(std::span<const uint8_t> data) {
    // The size test comes first so that data[4] exists. That byte must equal the number of bytes
    // after the header: a plain read has 5 bytes and a 0 there, a write of four value bytes has 9
    // bytes and a 4.
    if (data.size() < kHeaderBytes || data[4] != data.size() - kHeaderBytes) {
        return {kTooFewBytes, {}};
    }
    // The object number travels high byte first: 0x06 0x9B is 1691.
    const ObjectKey key{static_cast<uint16_t>(data[0] << 8 | data[1]), data[2]};
    const uint8_t control = data[3];
    const uint8_t level = control & kLevelMask;
    const bool write = (control & kWriteBit) != 0;
    // The two top bits of the control byte must be 01 or 11. So 0x40 reads and 0x41 writes at the
    // normal level, 0xC0 and 0xC1 do so at the service level, and 0x00 or 0x80 is refused.
    if (level != kNormalLevel && level != kServiceLevel) return {kAccessRestricted, {}};
    // Checked before the object is looked up, so a protected device answers 7 to a write even when
    // the object does not exist.
    if (write && writeProtected_) return {kWriteProtected, {}};

    Answer answer;
    answer.Data.assign(data.begin(), data.begin() + kHeaderBytes);
    // Functions are handled before the store lookup and so need no record there. The read itself
    // starts the run, and the control byte of the start replaces the request's own in the echoed
    // header.
    if (DelayedFunctions::IsFunction(key)) {
        if (write) return {kAccessRestricted, {}};
        const DelayedFunctions::StartAnswer start = functions_.Start(key, NowMs());
        answer.Data[3] = start.ControlByte;
        answer.Data.insert(answer.Data.end(), start.Data.begin(), start.Data.end());
        return answer;
    }

    DeviceObject* object = objects_.Find(key);
    if (!object) return {kInvalidSelection, {}};
    if (key.Sub == kIdentStructureSub && missingIdentStructures_.contains(key.Object)) {
        return {kInvalidSelection, {}};
    }
    if (serviceObjects_.contains(key.Object) && level != kServiceLevel) {
        return {kAccessRestricted, {}};
    }
    if (write) {
        if (!object->Writable()) return {kAccessRestricted, {}};
        const auto values = data.subspan(kHeaderBytes);
        // Surplus bytes are accepted, but a short write is refused before Write runs, so it cannot
        // change part of the record.
        if (values.size() < object->WriteLength()) return {kTooFewBytes, {}};
        object->Write(values);
        configChanged_ = true;
        NoteTestWrite(key);
        // Runs after the store holds the new bytes, since the counters are handed the store along
        // with the key.
        counters_.AfterWrite(key, objects_, NowMs());
    } else {
        if (!object->Readable()) return {kAccessRestricted, {}};
        // Refreshing and the counter hook both have to precede ReportedBytes, otherwise the answer
        // would carry the values of an earlier read.
        RefreshMeasuredValue(key);
        counters_.BeforeRead(key, objects_, NowMs());
    }
    // Reached by writes as well: their answer reports the record as it stands after the write, not
    // the bytes that were sent.
    const std::vector<uint8_t> reported = ReportedBytes(key, *object);
    answer.Data.insert(answer.Data.end(), reported.begin(), reported.end());
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::SystemCommand(std::span<const uint8_t> data) {
    if (data.size() < kHeaderBytes) return {kTooFewBytes, {}};
    const bool systemObject = (data[0] & kSystemObjectBit) != 0;
    // The top bit of the first byte marks a system object and is masked out of the number, so 0x80
    // 0x00 addresses system object 0, the one accepted here.
    const auto object = static_cast<uint16_t>((data[0] & ~kSystemObjectBit) << 8 | data[1]);
    const uint8_t code = data[3];
    if (!systemObject || object != 0 || !systemCommandCodes_.contains(code)) {
        return {kInvalidSelection, {}};
    }
    // Only accepted codes are recorded; a refused command has already returned.
    systemCommands_.push_back(code);
    switch (code) {
        case kColdStart:
            fixedCurrentMa_.reset();
            // The restart is only marked as pending here, so this command still gets its normal
            // answer.
            restartPending_ = true;
            break;
        case kStopMeasuring:
            measuring_ = false;
            break;
        case kStartMeasuring:
            measuring_ = true;
            break;
        case kErrorReset:
            SetAdditionalStatus({});
            break;
        default:  // warm start and the information text change nothing here
            break;
    }
    return {0, {data.begin(), data.begin() + kHeaderBytes}};
}

SimulatedDevice::Answer SimulatedDevice::DelayedResponse() {
    return {0, std::move(functions_.Poll(NowMs()).Data)};
}

void SimulatedDevice::StoreEndedFunction() {
    // TakeEnded reports a run once, so the results are stored a single time and a later write to
    // the same objects is not overwritten by the old run.
    const std::optional<ObjectKey> ended = functions_.TakeEnded(NowMs());
    if (!ended) return;
    if (ended->Object == 1691) {
        // A finished zero calibration becomes the device's stored zero-point value.
        objects_.SetValue(objects::kZeroCalibrationValue, 5,
                          platform::Variant(functions_.ZeroOffsetPercent()));
        objects_.SetValue(objects::kZeroCalibrationValue, 9,
                          platform::Variant(functions_.ZeroTemperatureKelvin()));
    } else {
        // A finished density calibration changes the stored points and calibration state.
        ApplyDensityCalibration(objects_, ended->Object, functions_.DensityResult());
    }
}

SimulatedDevice::Answer SimulatedDevice::IdentStructureAnswer(std::span<const uint8_t> data) const {
    if (data.size() < 2) return {kTooFewBytes, {}};
    const auto number = static_cast<uint16_t>(ReadBigEndian(data, 0, 2));
    auto it = identStructures_.find(number);
    if (it == identStructures_.end()) return {kInvalidSelection, {}};
    return {0, EncodeIdentHart(number, it->second)};
}

}  // namespace device
