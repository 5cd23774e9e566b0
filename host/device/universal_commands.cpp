// The universal and common-practice commands of the simulated converter, coded as the HART
// standard codes them (most significant byte first, packed ASCII, day/month/year dates).

#include "simulated_device.h"
#include "standard_objects.h"
#include "value_coding.h"

namespace device {
namespace {

constexpr uint8_t kExpansion = 254;
// This and the response codes below it are the first member of an Answer, and 0 there means
// success. The write commands test the length first, then write protection, then the value, so a
// request that fails on several counts reports the earliest of these.
constexpr uint8_t kInvalidSelection = 2;
constexpr uint8_t kTooLarge = 3;
constexpr uint8_t kTooSmall = 4;
constexpr uint8_t kTooFewBytes = 5;
constexpr uint8_t kWriteProtected = 7;
constexpr uint8_t kWrongCurrentMode = 9;
constexpr uint8_t kMaxPollingAddress = 15;

constexpr size_t kMessageBytes = 24;     // 32 packed characters
constexpr size_t kTagBytes = 6;          // 8
constexpr size_t kDescriptorBytes = 12;  // 16

// Units of the dynamic variables: kg/s, m3/s, kg/m3, K.
constexpr uint8_t kMassFlowUnit = 73;
constexpr uint8_t kVolumeFlowUnit = 28;
constexpr uint8_t kDensityUnit = 92;
constexpr uint8_t kTemperatureUnit = 35;

// Packed fields have a fixed size and come filled up with spaces, so the padding is removed before
// a text is stored. A field of nothing but spaces becomes an empty text.
std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

SimulatedDevice::Answer SimulatedDevice::Identity() const {
    Answer answer;
    auto& d = answer.Data;
    d.push_back(kExpansion);
    d.push_back(options_.ManufacturerId);
    d.push_back(options_.DeviceType);
    d.push_back(options_.RequestPreambles);
    d.push_back(options_.UniversalRevision);
    d.push_back(options_.DeviceRevision);
    d.push_back(options_.SoftwareRevision);
    // The hardware revision takes the upper five bits of its byte and leaves the lower three at 0:
    // revision 3 goes out as 18 hex.
    d.push_back(static_cast<uint8_t>((options_.HardwareRevision & 0x1F) << 3));
    d.push_back(options_.Flags);
    // Only the low 24 bits of the device id are sent, as three bytes.
    AppendBigEndian(d, options_.DeviceId & 0xFFFFFF, 3);
    return answer;
}

// Answers command 1 (mass flow), command 2 (current and percent of range) and, for any other
// number, the current followed by four variables. Each variable is refreshed before it is read
// from its object, which is why this method is not const. A value that is not numeric is sent as
// 0.
SimulatedDevice::Answer SimulatedDevice::ProcessVariables(uint8_t command) {
    const auto measured = [this](ObjectKey key) {
        RefreshMeasuredValue(key);
        const platform::Variant value = objects_.Value(key, kFirstValuePosition);
        return static_cast<float>(value.IsNumericType() ? value.NumericValue() : 0);
    };
    // A current fixed by FixedCurrent takes the place of the live one. The live value is held in A
    // and sent in mA, so 0.012 becomes 12.
    const float currentMa =
        fixedCurrentMa_ ? *fixedCurrentMa_ : measured(objects::kCurrentOutputC) * 1000.0f;
    Answer answer;
    auto& d = answer.Data;
    if (command == 1) {
        d.push_back(kMassFlowUnit);
        AppendFloatBigEndian(d, measured(objects::kMassFlow));
    } else if (command == 2) {
        AppendFloatBigEndian(d, currentMa);
        // The percentage counts from 4 mA over a span of 16 mA: 12 mA gives 50 %, and a current
        // below 4 mA gives a negative value.
        AppendFloatBigEndian(d, (currentMa - 4.0f) / 16.0f * 100.0f);
    } else {
        AppendFloatBigEndian(d, currentMa);
        d.push_back(kMassFlowUnit);
        AppendFloatBigEndian(d, measured(objects::kMassFlow));
        d.push_back(kVolumeFlowUnit);
        AppendFloatBigEndian(d, measured(objects::kVolumeFlow));
        d.push_back(kDensityUnit);
        AppendFloatBigEndian(d, measured(objects::kDensity));
        d.push_back(kTemperatureUnit);
        AppendFloatBigEndian(d, measured(objects::kTemperature));
    }
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::WritePollingAddress(std::span<const uint8_t> data) {
    if (data.empty()) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    if (data[0] > kMaxPollingAddress) return {kInvalidSelection, {}};
    pollingAddress_ = data[0];
    // The address is kept twice, in pollingAddress_ and in its object record. Both must change
    // together, or a reader of the record would see the old address.
    objects_.SetValue(objects::kPollingAddress, kFirstValuePosition,
                      platform::Variant(static_cast<int32_t>(pollingAddress_)));
    configChanged_ = true;
    return {0, {data[0]}};
}

SimulatedDevice::Answer SimulatedDevice::ReadTagDescriptorDate() const {
    Answer answer;
    auto& d = answer.Data;
    const auto tag = PackAscii(Tag(), kTagBytes);
    const auto descriptor = PackAscii(Descriptor(), kDescriptorBytes);
    d.insert(d.end(), tag.begin(), tag.end());
    d.insert(d.end(), descriptor.begin(), descriptor.end());
    // The date record holds day, month and year - 1900, as the command does.
    const auto date = ObjectBytes(objects::kDate).value_or(std::vector<uint8_t>(3, 0));
    d.insert(d.end(), date.begin(), date.begin() + 3);
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::WriteMessage(std::span<const uint8_t> data) {
    if (data.size() < kMessageBytes) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    // Bytes after the 24th are ignored. The stored message is the trimmed text, while the answer
    // repeats the received bytes with their padding.
    message_ = TrimRight(UnpackAscii(data.first(kMessageBytes)));
    configChanged_ = true;
    return {0, {data.begin(), data.begin() + kMessageBytes}};
}

// The request holds the tag in bytes 0 to 5, the descriptor in bytes 6 to 17 and the date in bytes
// 18 to 20, 21 bytes in all. Length and write protection are checked before the first record is
// written, so a refused request changes none of the three.
SimulatedDevice::Answer SimulatedDevice::WriteTagDescriptorDate(std::span<const uint8_t> data) {
    constexpr size_t kLength = kTagBytes + kDescriptorBytes + 3;
    if (data.size() < kLength) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    objects_.SetValue(objects::kTag, kFirstValuePosition,
                      platform::Variant(TrimRight(UnpackAscii(data.first(kTagBytes)))));
    objects_.SetValue(
        objects::kDescriptor, kFirstValuePosition,
        platform::Variant(TrimRight(UnpackAscii(data.subspan(kTagBytes, kDescriptorBytes)))));
    // The date is copied as raw bytes, with no conversion, because the record has the same day,
    // month and year layout as the command.
    objects_.SetBytes(objects::kDate, kFirstValuePosition,
                      data.subspan(kTagBytes + kDescriptorBytes, 3));
    configChanged_ = true;
    return {0, {data.begin(), data.begin() + kLength}};
}

SimulatedDevice::Answer SimulatedDevice::FinalAssemblyNumber() const {
    const platform::Variant value =
        objects_.Value(objects::kFinalAssemblyNumber, kFirstValuePosition);
    Answer answer;
    AppendBigEndian(answer.Data,
                    value.IsNumericType() ? static_cast<uint32_t>(value.NumericValue()) : 0, 3);
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::WriteFinalAssemblyNumber(std::span<const uint8_t> data) {
    if (data.size() < 3) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    // Three bytes give at most 16777215, which fits an int32_t without touching the sign.
    const auto number = static_cast<int32_t>(ReadBigEndian(data, 0, 3));
    objects_.SetValue(objects::kFinalAssemblyNumber, kFirstValuePosition,
                      platform::Variant(number));
    configChanged_ = true;
    return {0, {data.begin(), data.begin() + 3}};
}

// Exactly 0 mA ends the fixed-current mode, and 3.6 to 22.0 mA, both limits included, sets it. A
// value refused as too small or too large leaves the earlier mode as it was.
SimulatedDevice::Answer SimulatedDevice::FixedCurrent(std::span<const uint8_t> data) {
    if (data.size() < 4) return {kTooFewBytes, {}};
    const float ma = ReadFloatBigEndian(data, 0);
    if (ma == 0) {
        fixedCurrentMa_.reset();
    } else if (ma < 3.6f) {
        return {kTooSmall, {}};
    } else if (ma > 22.0f) {
        return {kTooLarge, {}};
    } else {
        fixedCurrentMa_ = ma;
    }
    Answer answer;
    AppendFloatBigEndian(answer.Data, ma);
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::TrimCurrent(uint8_t command,
                                                     std::span<const uint8_t> data) {
    if (data.size() < 4) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    // A trim compares a measured current with the fixed one, so FixedCurrent must have set a
    // current first.
    if (!fixedCurrentMa_) return {kWrongCurrentMode, {}};
    const float measuredMa = ReadFloatBigEndian(data, 0);
    (command == 45 ? trimZeroMa_ : trimGainMa_) = measuredMa - *fixedCurrentMa_;
    configChanged_ = true;
    Answer answer;
    AppendFloatBigEndian(answer.Data, measuredMa);
    return answer;
}

SimulatedDevice::Answer SimulatedDevice::WriteResponsePreambles(std::span<const uint8_t> data) {
    if (data.empty()) return {kTooFewBytes, {}};
    if (writeProtected_) return {kWriteProtected, {}};
    // The count may be 2 to 20, both included; outside that range the old count stays.
    if (data[0] < 2) return {kTooSmall, {}};
    if (data[0] > 20) return {kTooLarge, {}};
    responsePreambles_ = data[0];
    configChanged_ = true;
    return {0, {data[0]}};
}

}  // namespace device
