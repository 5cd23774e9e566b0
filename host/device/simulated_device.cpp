/*
 * Runs a HART slave whose state lives partly in an object store and partly in plain members such
 * as the message and the polling address. Each block from the pipe enters OnBlock, which decodes
 * and logs it, lets the test knobs set for its target intervene, and otherwise hands it to
 * Dispatch for the command's handler. The answer returns to OnBlock, where a rewrite may change it
 * before it is framed with the device status and sent. The setters change the same state directly,
 * without a request, so a test can prepare what the next answer reports.
 */
#include "simulated_device.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "catalogue_objects.h"
#include "hart/frame.h"
#include "order_code_hardware.h"
#include "platform/code_page.h"
#include "standard_objects.h"
#include "value_coding.h"

namespace device {
namespace {

constexpr uint8_t kBusy = 32;
constexpr uint8_t kCommandNotImplemented = 64;
constexpr uint8_t kGdcCommand = 128;
constexpr size_t kAdditionalStatusBytes = 25;
constexpr size_t kGdcStatusBytes = 15;
constexpr size_t kOrderCodeLength = 10;
constexpr uint16_t kCopyCommands = 32767;
constexpr size_t kMaxLoggedRequests = 10000;

// Field-device status bits the device keeps itself.
constexpr uint8_t kStatusConfigChanged = 0x40;
constexpr uint8_t kStatusColdStart = 0x20;
constexpr uint8_t kStatusMoreStatus = 0x10;
constexpr uint8_t kStatusCurrentFixed = 0x08;

// Codes 8 to 15 keep the answer's data, while OnBlock clears it for others such as 7 or 16. Code 0
// is outside the range too, so callers test for success separately.
bool IsWarning(uint8_t code) {
    return code >= 8 && code <= 15;
}

}  // namespace

// The initialisers read options_ rather than the moved-from parameter. This works because options_
// is declared before the members that copy from it; moving its declaration below them would make
// them read an unconstructed object.
SimulatedDevice::SimulatedDevice(hart::BytePipe::End& slaveEnd, DeviceOptions options)
    : end_(slaveEnd),
      options_(std::move(options)),
      pollingAddress_(options_.PollingAddress),
      responsePreambles_(options_.ResponsePreambles),
      message_(options_.Message),
      additionalStatus_(kAdditionalStatusBytes, 0) {
    // The catalogue must fill the store before the values below are preset, because SetValue
    // changes existing objects and does not create them. The assignment to objects_ also replaces
    // the whole store, so anything added earlier would be lost.
    CatalogueObjects catalogue = ObjectsFromCatalogue();
    objects_ = std::move(catalogue.Objects);
    systemCommandCodes_ = std::move(catalogue.SystemCommands);
    AddStandardObjects(objects_, end_.Loop().clock().NowOleDate());
    identStructures_ = DefaultIdentStructures();
    // Each identification structure is held twice, as a structure in the map and as encoded bytes
    // in the store. SetIdentStructure keeps both in step.
    for (const auto& [number, structure] : identStructures_) {
        objects_.AddMember({number, kIdentStructureSub},
                           {kFirstValuePosition, {kTypeBytes, kIdentGdcBytes, false}, true, false},
                           platform::Variant::FromBytes(EncodeIdentGdc(structure)));
    }
    serviceObjects_.insert(kCopyCommands);
    // The record is a copy for object reads; IsOwnAddress compares against pollingAddress_. Both
    // start from the same option.
    objects_.SetValue(objects::kPollingAddress, kFirstValuePosition,
                      platform::Variant(static_cast<int32_t>(pollingAddress_)));
    objects_.SetValue(objects::kTag, kFirstValuePosition, platform::Variant(options_.Tag));
    // An empty option leaves the catalogue's order code and hardware records as they are. A code
    // that names no hardware is still stored, with the hardware records unchanged.
    if (!options_.OrderCode.empty()) {
        SetOrderCode(options_.OrderCode);
        FitIoHardwareToOrderCode();
    }
    if (options_.Concentration) {
        objects_.SetValue(objects::kConcentrationEnable, kFirstValuePosition,
                          platform::Variant(int32_t{1}));
    }
    objects_.SetValue(objects::kCommunicationSelect, kFirstValuePosition,
                      platform::Variant(static_cast<int32_t>(options_.CommunicationSelect)));
    // Set last, so that a block finds a completely built device. The callback holds this, which is
    // why the destructor has to withdraw it.
    end_.SetReceiver([this](const std::vector<uint8_t>& block) { OnBlock(block); });
}

SimulatedDevice::~SimulatedDevice() {
    end_.SetReceiver(nullptr);
}

// The manufacturer is cut to its low 6 bits and the device number to 24 bits, the widths the long
// address has room for. IsOwnAddress applies the same masks to a request before comparing.
hart::LongAddress SimulatedDevice::Address() const {
    return hart::LongAddress{true, false, static_cast<uint8_t>(options_.ManufacturerId & 0x3F),
                             options_.DeviceType, options_.DeviceId & 0xFFFFFF};
}

int64_t SimulatedDevice::NowMs() const {
    return end_.Loop().clock().NowMs();
}

// --- Knobs -------------------------------------------------------------------------------------

void SimulatedDevice::SetSilent(const Target& target, bool silent) {
    knobs_[target].Silent = silent;
}

void SimulatedDevice::SetBusyCount(const Target& target, int n) {
    knobs_[target].Busy = std::max(n, 0);
}

void SimulatedDevice::SetResponseCode(const Target& target, uint8_t code) {
    knobs_[target].Code = code;
}

// Looks the target up instead of indexing, so clearing an unknown target creates no entry.
// Silence, busy count and rewrites of the target stay in force.
void SimulatedDevice::ClearResponseCode(const Target& target) {
    auto it = knobs_.find(target);
    if (it != knobs_.end()) it->second.Code.reset();
}

// An empty rewrite sets the count to 0 as well as the pointer to null. OnBlock calls the rewrite
// whenever the count is above 0, so a positive count must go with a callable function.
void SimulatedDevice::RewriteAnswers(const Target& target, AnswerRewrite rewrite, int n) {
    Knob& knob = knobs_[target];
    knob.Rewrites = rewrite ? std::max(n, 0) : 0;
    knob.Rewrite = rewrite ? std::make_shared<AnswerRewrite>(std::move(rewrite)) : nullptr;
}

// Changes the two text records only. FitIoHardwareToOrderCode has to follow if the hardware
// records should match the new code.
void SimulatedDevice::SetOrderCode(std::string_view orderCode) {
    // Ten characters, however many bytes each takes.
    const std::string text = platform::Utf8Left(orderCode, kOrderCodeLength);
    for (ObjectKey key : {objects::kOrderCode, objects::kProductionOrderCode}) {
        objects_.SetValue(key, kFirstValuePosition, platform::Variant(text));
    }
}

std::string SimulatedDevice::OrderCode() const {
    const platform::Variant value = objects_.Value(objects::kOrderCode, kFirstValuePosition);
    return value.IsString() ? value.StringRef() : std::string();
}

void SimulatedDevice::SetIoHardware(const IoHardware& hardware) {
    const auto set = [this](ObjectKey key, uint8_t code) {
        objects_.SetValue(key, kFirstValuePosition, platform::Variant(static_cast<int32_t>(code)));
    };
    set(objects::kHardwarePlatform, hardware.Platform);
    // Index 0 to 3 stands for terminals A to D. The module goes into the detected record and the
    // function into the configured one, so the two can differ.
    for (size_t i = 0; i < 4; ++i) {
        set(objects::kDetectedHardware[i], hardware.Modules[i]);
        set(objects::kConfiguredHardware[i], hardware.Functions[i]);
    }
    for (size_t i = 0; i < 2; ++i)
        set(objects::kCounterSelection[i], hardware.CounterSelections[i]);
}

bool SimulatedDevice::FitIoHardwareToOrderCode() {
    const auto hardware = IoHardwareForOrderCode(OrderCode());
    if (!hardware) return false;
    SetIoHardware(*hardware);
    return true;
}

// Reads the records back from the store rather than a kept copy, so values changed there by other
// means show up. A record without a numeric value gives 0.
IoHardware SimulatedDevice::GetIoHardware() const {
    const auto get = [this](ObjectKey key) {
        const platform::Variant value = objects_.Value(key, kFirstValuePosition);
        return static_cast<uint8_t>(value.IsNumericType() ? value.NumericValue() : 0);
    };
    IoHardware hardware;
    hardware.Platform = get(objects::kHardwarePlatform);
    for (size_t i = 0; i < 4; ++i) {
        hardware.Modules[i] = get(objects::kDetectedHardware[i]);
        hardware.Functions[i] = get(objects::kConfiguredHardware[i]);
    }
    for (size_t i = 0; i < 2; ++i)
        hardware.CounterSelections[i] = get(objects::kCounterSelection[i]);
    return hardware;
}

void SimulatedDevice::SetMeasuredValue(ObjectKey key, double value) {
    SetMeasuredValue(key, [value](int64_t) { return value; });
}

void SimulatedDevice::SetMeasuredValue(ObjectKey key, std::function<double(int64_t)> value) {
    measured_[key] = std::move(value);
}

// The values are derived from one another so that they agree at any moment. At 5,000 ms the mass
// flow peaks at 1.2 + 0.3 = 1.5 kg/s, and each current output then gives 0.004 + 0.016 * 1.5 / 2 =
// 0.016 A.
void SimulatedDevice::EnableLiveMeasuredValues() {
    static constexpr double kTwoPi = 2 * std::numbers::pi;
    const auto massFlow = [](int64_t ms) {  // kg/s, a 20 s swing around 1.2
        return 1.2 + 0.3 * std::sin(kTwoPi * static_cast<double>(ms) / 20000.0);
    };
    const auto density = [](int64_t ms) {  // kg/m3
        return 998.2 + 0.8 * std::sin(kTwoPi * static_cast<double>(ms) / 45000.0);
    };
    const auto temperature = [](int64_t ms) {  // K
        return 293.15 + 1.5 * std::sin(kTwoPi * static_cast<double>(ms) / 120000.0);
    };
    // Captures by copy because the functions are kept in measured_ and run long after this method
    // has returned.
    const auto volumeFlow = [=](int64_t ms) { return massFlow(ms) / density(ms); };  // m3/s
    constexpr double kPipeArea = 0.000491;  // m2, 25 mm bore
    SetMeasuredValue(objects::kMassFlow, massFlow);
    SetMeasuredValue(objects::kDensity, density);
    SetMeasuredValue(objects::kTemperature, temperature);
    SetMeasuredValue(objects::kVolumeFlow, volumeFlow);
    SetMeasuredValue(objects::kFlowVelocity,
                     [=](int64_t ms) { return volumeFlow(ms) / kPipeArea; });  // m/s
    // Current outputs in A: 4 to 20 mA over 0 to 2 kg/s.
    const auto current = [=](int64_t ms) { return 0.004 + 0.016 * massFlow(ms) / 2.0; };
    for (ObjectKey key :
         {objects::kCurrentOutputA, objects::kCurrentOutputB, objects::kCurrentOutputC}) {
        SetMeasuredValue(key, current);
    }
    // Counters and operating hours run on from their values at the start.
    const double hours = 3600.0 * 1234;
    // Held in seconds: 1234 hours are 4,442,400 s, and at a loop clock of 10,000 ms the value is
    // 4,442,410 s.
    SetMeasuredValue(objects::kOperatingHours,
                     [hours](int64_t ms) { return hours + static_cast<double>(ms) / 1000.0; });
    // The rates match the mean flows above: 1.2 kg/s, and 1.2 / 998.2, about 0.0012 m3/s.
    SetCounter(Counters::A, 5000.0, 1.2);
    SetCounter(Counters::B, 5.0, 0.0012);
}

void SimulatedDevice::SetCounter(Counters::CounterId counter, double value, double ratePerSecond) {
    counters_.Set(counter, value, ratePerSecond, NowMs());
}

double SimulatedDevice::CounterValue(Counters::CounterId counter) const {
    return counters_.Value(counter, NowMs());
}

void SimulatedDevice::SetZeroCalibrationResult(float offsetPercent, float temperatureKelvin) {
    functions_.SetZeroResult(offsetPercent, temperatureKelvin);
}

void SimulatedDevice::SetServiceObject(uint16_t object, bool service) {
    if (service) {
        serviceObjects_.insert(object);
    } else {
        serviceObjects_.erase(object);
    }
}

void SimulatedDevice::SetAdditionalStatus(std::vector<uint8_t> status) {
    // Also cuts a longer status to 25 bytes. The copies below read up to byte 21, so the size must
    // be fixed first.
    status.resize(kAdditionalStatusBytes, 0);
    additionalStatus_ = std::move(status);
    // The service interface's view: bytes 0 to 5, then bytes 14 to 21.
    std::vector<uint8_t> gdc(kGdcStatusBytes, 0);
    std::copy_n(additionalStatus_.begin(), 6, gdc.begin());
    // Bytes 14 to 21 land in bytes 6 to 13 of the view, whose last byte, 14, stays 0. Bytes 6 to
    // 13 and 22 to 24 of the full status do not appear in it.
    std::copy_n(additionalStatus_.begin() + 14, 8, gdc.begin() + 6);
    objects_.SetBytes(objects::kAdditionalStatus, kFirstValuePosition, gdc);
}

void SimulatedDevice::SetIdentStructure(uint16_t number, const IdentStructure& structure) {
    identStructures_[number] = structure;
    missingIdentStructures_.erase(number);
    const ObjectKey key{number, kIdentStructureSub};
    const auto bytes = EncodeIdentGdc(structure);
    // SetBytes fails for a number the store does not hold yet; the object is then created with the
    // same layout as in the constructor.
    if (!objects_.SetBytes(key, kFirstValuePosition, bytes)) {
        objects_.AddMember(key,
                           {kFirstValuePosition, {kTypeBytes, kIdentGdcBytes, false}, true, false},
                           platform::Variant::FromBytes(bytes));
    }
}

// The encoded record stays in the store, so HasObject still finds it; the entry in
// missingIdentStructures_ is what marks the module as absent.
void SimulatedDevice::RemoveIdentStructure(uint16_t number) {
    identStructures_.erase(number);
    missingIdentStructures_.insert(number);
}

// --- Inspection --------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> SimulatedDevice::ObjectBytes(ObjectKey key) const {
    // Gives the stored bytes as they are: no measured-value function is evaluated and no held
    // simulation is applied.
    const DeviceObject* object = objects_.Find(key);
    if (!object) return std::nullopt;
    return object->Bytes;
}

platform::Variant SimulatedDevice::Value(ObjectKey key, int position) const {
    return objects_.Value(key, position);
}

bool SimulatedDevice::SetValue(ObjectKey key, int position, const platform::Variant& value) {
    // Goes straight to the store, so write protection does not stop it and the
    // configuration-changed flag stays as it was.
    return objects_.SetValue(key, position, value);
}

bool SimulatedDevice::SetValueBytes(ObjectKey key, int position, std::span<const uint8_t> bytes) {
    const DeviceObject* object = objects_.Find(key);
    if (object == nullptr || object->MemberAt(position) == nullptr) return false;
    return objects_.SetBytes(key, position, bytes);
}

std::string SimulatedDevice::Tag() const {
    const platform::Variant value = objects_.Value(objects::kTag, kFirstValuePosition);
    return value.IsString() ? value.StringRef() : std::string();
}

std::string SimulatedDevice::Descriptor() const {
    const platform::Variant value = objects_.Value(objects::kDescriptor, kFirstValuePosition);
    return value.IsString() ? value.StringRef() : std::string();
}

// --- Requests ------------------------------------------------------------------------------

bool SimulatedDevice::IsOwnAddress(const hart::Address& address, uint8_t command) const {
    if (const auto* shortAddress = std::get_if<hart::ShortAddress>(&address)) {
        // Short frames serve command 0 only, to find the long address.
        return command == 0 && shortAddress->PollingAddress == pollingAddress_;
    }
    const auto& longAddress = std::get<hart::LongAddress>(address);
    const hart::LongAddress own = Address();
    // The master and burst bits are left out of the comparison, so they do not decide whether a
    // request is for this device.
    return (longAddress.ManufacturerId & 0x3F) == own.ManufacturerId &&
           longAddress.DeviceType == own.DeviceType &&
           (longAddress.DeviceId & 0xFFFFFF) == own.DeviceId;
}

// The order of the result decides which knob wins, as OnBlock takes the first that fits. A
// command-128 request starting with bytes 20, 20, 17 looks up object 5140 (20 * 256 + 20) with
// sub-number 17, then object 5140 alone, then command 128. The pointers stay valid when a rewrite
// adds knobs, since map entries do not move.
std::vector<SimulatedDevice::Knob*> SimulatedDevice::KnobsFor(uint8_t command,
                                                              std::span<const uint8_t> data) {
    std::vector<Knob*> knobs;
    const auto add = [&](const Target& target) {
        auto it = knobs_.find(target);
        if (it != knobs_.end()) knobs.push_back(&it->second);
    };
    if (command == kGdcCommand && data.size() >= 3) {
        const auto object = static_cast<uint16_t>(data[0] << 8 | data[1]);
        add(Target::Object(object, data[2]));
        add(Target::Object(object));
    }
    add(Target::Command(command));
    return knobs;
}

// Call it once for each answer sent: it clears the cold-start flag, so a further call would lose
// the report.
uint8_t SimulatedDevice::DeviceStatus() {
    uint8_t status = extraStatus_;
    if (configChanged_) status |= kStatusConfigChanged;
    if (coldStart_) status |= kStatusColdStart;
    if (fixedCurrentMa_) status |= kStatusCurrentFixed;
    if (std::any_of(additionalStatus_.begin(), additionalStatus_.end(),
                    [](uint8_t b) { return b != 0; })) {
        status |= kStatusMoreStatus;
    }
    coldStart_ = false;  // reported once
    return status;
}

void SimulatedDevice::OnBlock(const std::vector<uint8_t>& block) {
    const hart::RequestDecodeResult request = hart::DecodeRequest(block);
    if (!request.Ok() || !IsOwnAddress(request.Addr, request.Command)) {
        ++ignoredBlocks_;
        return;
    }
    if (requests_.size() >= kMaxLoggedRequests) {
        requests_.erase(requests_.begin(), requests_.begin() + kMaxLoggedRequests / 2);
    }
    requests_.push_back({request.Command, request.Data, NowMs()});
    // Runs before the request is handled, so that its answer already sees the stored results, and
    // before the silence check, so that unanswered requests trigger it too.
    StoreEndedFunction();

    const std::vector<Knob*> knobs = KnobsFor(request.Command, request.Data);
    // A silenced request is logged but not carried out, and it uses up no busy count or rewrite.
    if (silent_ || std::any_of(knobs.begin(), knobs.end(), [](Knob* k) { return k->Silent; })) {
        return;
    }
    Answer answer;
    // Busy goes before a forced code, and only the most specific busy knob is counted down. With 2
    // set for an object and 1 for command 128, three requests for that object are answered busy.
    auto busy = std::find_if(knobs.begin(), knobs.end(), [](Knob* k) { return k->Busy > 0; });
    // A forced code of 0 counts as set, since the test is whether a code is present. Such a
    // request gets an empty answer and is not carried out.
    auto forced = std::find_if(knobs.begin(), knobs.end(), [](Knob* k) { return k->Code; });
    if (busy != knobs.end()) {
        --(*busy)->Busy;
        answer.Code = kBusy;
    } else if (forced != knobs.end() && !IsWarning(*(*forced)->Code)) {
        answer.Code = *(*forced)->Code;
    } else {
        answer = Dispatch(request.Command, request.Data);
        // A forced warning replaces success only; a code the handler itself returned stands.
        if (forced != knobs.end() && answer.Code == 0) answer.Code = *(*forced)->Code;
    }
    // Done before the rewrite, so that a rewrite can still put data under an error code.
    if (answer.Code != 0 && !IsWarning(answer.Code)) answer.Data.clear();
    auto rewrite =
        std::find_if(knobs.begin(), knobs.end(), [](Knob* k) { return k->Rewrites > 0; });
    if (rewrite != knobs.end()) {
        --(*rewrite)->Rewrites;
        const std::shared_ptr<AnswerRewrite> change = (*rewrite)->Rewrite;  // it may set another
        (*change)(answer);
    }
    // The status is gathered after the command has run, so the answer to a successful command 38
    // already lacks the configuration-changed bit.
    end_.Send(hart::EncodeResponse(request.Addr, request.Command, answer.Code, DeviceStatus(),
                                   answer.Data, responsePreambles_));
    // Raised only after sending, as DeviceStatus would otherwise report the cold start in this
    // answer and clear it. The next answer carries it instead.
    if (restartPending_) {
        restartPending_ = false;
        coldStart_ = true;
    }
}

// Reached only when no busy count or non-warning code has settled the answer, so a command's
// effects happen here or not at all.
SimulatedDevice::Answer SimulatedDevice::Dispatch(uint8_t command, std::span<const uint8_t> data) {
    switch (command) {
        case 0:
            return Identity();
        case 1:
        case 2:
        case 3:
            return ProcessVariables(command);
        case 6:
            return WritePollingAddress(data);
        case 12: {
            Answer answer;
            // 24 bytes hold 32 characters, as packed ASCII puts four 6-bit characters into three
            // bytes.
            answer.Data = PackAscii(message_, 24);
            return answer;
        }
        case 13:
            return ReadTagDescriptorDate();
        case 16:
            return FinalAssemblyNumber();
        case 17:
            return WriteMessage(data);
        case 18:
            return WriteTagDescriptorDate(data);
        case 19:
            return WriteFinalAssemblyNumber(data);
        case 38:
            // Refused before the flag is touched, so a protected device keeps reporting the
            // change.
            if (writeProtected_) return {7, {}};
            configChanged_ = false;
            return {};
        case 40:
            return FixedCurrent(data);
        case 42:
            // The answer goes out first; the restart leaves fixed-current mode.
            fixedCurrentMa_.reset();
            restartPending_ = true;
            return {};
        case 45:
        case 46:
            return TrimCurrent(command, data);
        case 48: {
            Answer answer;
            answer.Data = additionalStatus_;
            return answer;
        }
        case 59:
            return WriteResponsePreambles(data);
        case 128:
            return ReadWriteObject(data);
        case 129:
            return SystemCommand(data);
        case 131:
            return DelayedResponse();
        case 171:
            return IdentStructureAnswer(data);
        default:
            return {kCommandNotImplemented, {}};
    }
}

}  // namespace device
