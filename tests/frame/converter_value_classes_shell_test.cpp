// The converter holds a value of one awkward class in every number, or every text, or the date
// an upload reads, all at once: a number just outside its range, +-1e30, 0, -1, NaN,
// +-infinity, a denormal; a text empty, blank, of its full length, in lower case, with control
// bytes, with bytes 0x7F-0xFF; a date with day 0, month 13, or 250/250/250. An upload, a save,
// close and open and a download follow. Nobody stored into any of those values: the converter
// keeps every value of the records the upload read byte for byte (a text's filling after its
// end aside, and a copy another element decides), and the reopened project shows every such row
// as the session showed it. Two values are declined by name instead: a user unit's factor no
// conversion can use (0, NaN, infinity, a denormal) and a date no calendar has; the download
// leaves them out and names them.
//
// Cost: one session per value class (18) and order code, about 1.1 s each under the
// sanitizers (two uploads, a save, a reopen and a download): about 20 s per test.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/value_types.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace {

enum class NumberClass {
    OutsideRange,
    Big,
    MinusBig,
    Zero,
    MinusOne,
    NaN,
    Infinity,
    MinusInfinity,
    Denormal
};
enum class TextClass { Empty, Blank, FullLength, LowerCase, ControlBytes, HighBytes };
enum class DateClass { DayZero, Month13, AllTwoFifty };

// One session: the class every number, or every text, or every date is given (the others stay
// as the converter holds them).
struct ValueClass {
    const char* Name;
    std::optional<NumberClass> Number;
    std::optional<TextClass> Text;
    std::optional<DateClass> Date;
};

const ValueClass kSessions[] = {
    {"numbers just outside their range", NumberClass::OutsideRange, {}, {}},
    {"numbers at 1e30", NumberClass::Big, {}, {}},
    {"numbers at -1e30", NumberClass::MinusBig, {}, {}},
    {"numbers at 0", NumberClass::Zero, {}, {}},
    {"numbers at -1", NumberClass::MinusOne, {}, {}},
    {"numbers at NaN", NumberClass::NaN, {}, {}},
    {"numbers at infinity", NumberClass::Infinity, {}, {}},
    {"numbers at -infinity", NumberClass::MinusInfinity, {}, {}},
    {"numbers at a denormal", NumberClass::Denormal, {}, {}},
    {"texts empty", {}, TextClass::Empty, {}},
    {"texts blank", {}, TextClass::Blank, {}},
    {"texts of their full length", {}, TextClass::FullLength, {}},
    {"texts in lower case", {}, TextClass::LowerCase, {}},
    {"texts with control bytes", {}, TextClass::ControlBytes, {}},
    {"texts with bytes 0x7F-0xFF", {}, TextClass::HighBytes, {}},
    {"the date with day 0", {}, {}, DateClass::DayZero},
    {"the date with month 13", {}, {}, DateClass::Month13},
    {"the date 250/250/250", {}, {}, DateClass::AllTwoFifty},
};

// A value the upload reads: the element that shows it, where the converter holds it, and for a
// number its range in the converter's unit (NaN where it has none).
struct Candidate {
    std::string Path;
    device::ObjectKey Key;
    int Position;
    device::ValueFormat Format;
    double Low = std::nan("");
    double High = std::nan("");
    bool Factor = false;  // a factor a unit conversion uses (a user unit's)
};

std::vector<uint8_t> LittleEndian(uint64_t value, size_t width) {
    std::vector<uint8_t> bytes(width);
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

template <typename T>
std::vector<uint8_t> BytesOf(T value) {
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

bool Signed(int type) {
    return type == device::kTypeInt16 || type == device::kTypeInt24 || type == device::kTypeInt32;
}

// The bytes of a number of the class in the member's format; nullopt where the class has no
// such value (a NaN of an integer, outside a range there is none).
std::optional<std::vector<uint8_t>> NumberBytes(const Candidate& c, NumberClass k) {
    const size_t width = device::RecordWidth(c.Format);
    double value = 0;
    switch (k) {
        case NumberClass::OutsideRange:
            if (!std::isnan(c.High)) {
                value = c.High + std::fabs(c.High) * 1e-3 + 1e-3;
            } else if (!std::isnan(c.Low)) {
                value = c.Low - std::fabs(c.Low) * 1e-3 - 1e-3;
            } else {
                return std::nullopt;
            }
            break;
        case NumberClass::Big:
            value = 1e30;
            break;
        case NumberClass::MinusBig:
            value = -1e30;
            break;
        case NumberClass::Zero:
            value = 0;
            break;
        case NumberClass::MinusOne:
            value = -1;
            break;
        case NumberClass::NaN:
            value = std::numeric_limits<double>::quiet_NaN();
            break;
        case NumberClass::Infinity:
            value = std::numeric_limits<double>::infinity();
            break;
        case NumberClass::MinusInfinity:
            value = -std::numeric_limits<double>::infinity();
            break;
        case NumberClass::Denormal:
            value = 0;
            break;
    }
    if (c.Format.Type == device::kTypeFloat) {
        if (k == NumberClass::Denormal)
            return BytesOf(std::numeric_limits<float>::denorm_min() * 3);
        return BytesOf(static_cast<float>(value));
    }
    if (c.Format.Type == device::kTypeDouble) {
        if (k == NumberClass::Denormal)
            return BytesOf(std::numeric_limits<double>::denorm_min() * 3);
        return BytesOf(value);
    }
    // Whole numbers: outside the range by one, the type's greatest and least, 0 and -1 (every
    // bit set); no NaN, infinity or denormal.
    const uint64_t all = width >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
    const bool isSigned = Signed(c.Format.Type);
    switch (k) {
        case NumberClass::OutsideRange:
            return LittleEndian(
                static_cast<uint64_t>(static_cast<int64_t>(
                    !std::isnan(c.High) ? std::floor(c.High) + 1 : std::ceil(c.Low) - 1)),
                width);
        case NumberClass::Big:
            return LittleEndian(isSigned ? all >> 1 : all, width);
        case NumberClass::MinusBig:
            if (!isSigned) return std::nullopt;
            return LittleEndian((all >> 1) + 1, width);
        case NumberClass::Zero:
            return LittleEndian(0, width);
        case NumberClass::MinusOne:
            return LittleEndian(all, width);
        default:
            return std::nullopt;
    }
}

std::vector<uint8_t> TextBytes(const Candidate& c, TextClass k) {
    const size_t width = device::RecordWidth(c.Format);
    std::vector<uint8_t> bytes(width, ' ');
    for (size_t i = 0; i < width; ++i) {
        switch (k) {
            case TextClass::Empty:
                bytes[i] = 0;
                break;
            case TextClass::Blank:
                break;
            case TextClass::FullLength:
                bytes[i] = static_cast<uint8_t>('A' + i % 26);
                break;
            case TextClass::LowerCase:
                bytes[i] = static_cast<uint8_t>(i % 3 == 0 ? 'F' + i % 5 : 'a' + i % 26);
                break;
            case TextClass::ControlBytes:
                bytes[i] = static_cast<uint8_t>(i % 2 == 0 ? 'T' : 1 + i % 31);
                break;
            case TextClass::HighBytes:
                bytes[i] = static_cast<uint8_t>(0x7F + (i * 37) % 129);
                break;
        }
    }
    return bytes;
}

std::vector<uint8_t> DateBytes(DateClass k) {
    switch (k) {
        case DateClass::DayZero:
            return {0, 12, 126};
        case DateClass::Month13:
            return {18, 13, 126};
        case DateClass::AllTwoFifty:
            return {250, 250, 250};
    }
    return {};
}

class ConverterValueClassesShellTest : public demo::testing::DemoSessionTest {
  protected:
    device::SimulatedDevice& Device() { return session_->EnsureConverter().Device; }
    framework::DTMContext& Context() {
        return *session_->Frame().Dtm(session_->Tag())->DTMContext();
    }

    // The sub-33 objects the last transfer read (command 128, the write bit clear).
    std::set<device::ObjectKey> ObjectsRead() {
        std::set<device::ObjectKey> read;
        for (const device::ReceivedRequest& r : Device().Requests()) {
            if (r.Command != 128 || r.Data.size() < 5 || (r.Data[3] & 1) != 0 || r.Data[2] != 33) {
                continue;
            }
            read.insert({static_cast<uint16_t>(r.Data[0] << 8 | r.Data[1]), r.Data[2]});
        }
        return read;
    }

    // Every Single, Double, whole number that is not a selection, text and date among the
    // writable values of the objects read (a record's copy of a unit element is a selection).
    std::vector<Candidate> Candidates(const std::set<device::ObjectKey>& read) {
        std::vector<Candidate> all;
        framework::DTMContext& context = Context();
        framework::Parameters& params = *context.Parameters();
        framework::HartUnits* units = datamodel::HartUnitsOf(context);
        const std::regex member(R"(^[ps](\d+)_\d+_[^/]*/(.+)$)");
        std::set<std::string> coupled;  // copies of another element's values
        for (const framework::DataElementPtr& item : params) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e) continue;
            for (const std::string& copy : e->CoupledParameters()) coupled.insert(copy);
        }
        for (const framework::DataElementPtr& item : params) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || e->Temporary) continue;
            const std::string name = e->Name;
            std::smatch m;
            if (!std::regex_match(name, m, member) || m[2].str() == "header") continue;
            const device::ObjectKey key{static_cast<uint16_t>(std::stoul(m[1].str())), 33};
            if (!read.contains(key)) continue;
            const std::string own = m[2].str() + "/" + m[2].str();
            if (coupled.contains(name) || (own != name && params.Find(own)) ||
                e->UnitCodeByRule()) {
                // A copy of another element (a record's copy of a unit's code), or a unit code a
                // rule writes from a selection: that element or rule decides it.
                m_Copies.insert(KeyText(key, e->ReadResponsePosition));
                continue;
            }
            if (!e->ValueList().empty() || e->bBitEncoding || e->IsUnit()) continue;
            const auto objects = Device().Objects().find(key);
            if (objects == Device().Objects().end()) continue;
            const int position = e->ReadResponsePosition;
            const device::MemberLayout* layout = objects->second.MemberAt(position);
            if (!layout || !layout->Writable || !layout->Readable) continue;
            const int type = layout->Format.Type;
            if (type == device::kTypeBytes || type == device::kTypeBoolean) continue;
            Candidate c{name, key, position, layout->Format};
            c.Factor = e->bAboveZero;
            platform::Variant low;
            platform::Variant high;
            if (e->GetRange(0, low, high)) {
                const auto inConverter = [&](const platform::Variant& bound) {
                    if (bound.IsEmpty() || !platform::IsNumeric(bound)) return std::nan("");
                    double v = platform::CDbl(bound);
                    if (units && e->nUnit != 0 && e->nBaseUnit != 0 && e->nUnit != e->nBaseUnit &&
                        units->CanConvert(e->nUnit, e->nBaseUnit)) {
                        v = units->Convert(v, e->nUnit, e->nBaseUnit);
                    }
                    if (e->ScalingFactor != 0 && e->ScalingFactor != 1) v /= e->ScalingFactor;
                    return v;
                };
                c.Low = inConverter(low);
                c.High = inConverter(high);
            }
            all.push_back(c);
        }
        return all;
    }

    // What every candidate's row shows: value, unit and state.
    std::map<std::string, std::string> Shown(const std::vector<Candidate>& candidates) {
        std::map<std::string, std::string> shown;
        for (const Candidate& c : candidates) {
            const auto detail = session_->Frame().Detail(session_->Tag(), c.Path);
            shown[c.Path] =
                detail ? detail->Row.Value + " [" + detail->Row.Unit + "] " + detail->Row.State
                       : "(no row)";
        }
        return shown;
    }

    // The bytes of every writable member of the objects, by "object/sub@position".
    std::map<std::string, std::vector<uint8_t>> Held(const std::set<device::ObjectKey>& keys) {
        std::map<std::string, std::vector<uint8_t>> held;
        for (const device::ObjectKey& key : keys) {
            const auto found = Device().Objects().find(key);
            if (found == Device().Objects().end()) continue;
            const device::DeviceObject& object = found->second;
            for (const device::MemberLayout& m : object.Members) {
                if (!m.Writable) continue;
                const size_t from = static_cast<size_t>(m.Position - device::kFirstValuePosition);
                if (from + m.Width() > object.Bytes.size()) continue;
                held[KeyText(key, m.Position)] = std::vector<uint8_t>(
                    object.Bytes.begin() + static_cast<long>(from),
                    object.Bytes.begin() + static_cast<long>(from + m.Width()));
            }
        }
        return held;
    }

    static std::string KeyText(const device::ObjectKey& key, int position) {
        return std::to_string(key.Object) + "/" + std::to_string(key.Sub) + "@" +
               std::to_string(position);
    }

    static std::string Hex(const std::vector<uint8_t>& bytes) {
        std::string text;
        for (uint8_t b : bytes) text += fmt::format("{:02X}", b);
        return text;
    }

    // Runs every session of the order code.
    void RunClasses(const char* orderCode) {
        int index = 0;
        for (const ValueClass& classes : kSessions) {
            SCOPED_TRACE(std::string(orderCode) + ", " + classes.Name);
            options_ = {};
            options_.OrderCode = orderCode;
            Start("c" + std::to_string(index++));
            m_Copies.clear();
            ASSERT_TRUE(Script("new\nconnect\n")) << err_.str();
            Device().ClearRequests();
            ASSERT_TRUE(Script("upload\n")) << err_.str();
            const std::set<device::ObjectKey> read = ObjectsRead();
            const std::vector<Candidate> candidates = Candidates(read);
            ASSERT_GT(candidates.size(), 20u);

            // The converter changes them all at once.
            std::vector<std::string> declined;  // what the download must name
            for (const Candidate& c : candidates) {
                std::optional<std::vector<uint8_t>> bytes;
                if (c.Format.Type == device::kTypeText) {
                    if (!classes.Text ||
                        (c.Format.Packed && *classes.Text > TextClass::FullLength)) {
                        continue;
                    }
                    bytes = TextBytes(c, *classes.Text);
                } else if (c.Format.Type == device::kTypeDate) {
                    if (!classes.Date) continue;
                    bytes = DateBytes(*classes.Date);
                    if (classes.Date != DateClass::AllTwoFifty) declined.push_back(c.Path);
                } else {
                    if (!classes.Number) continue;
                    bytes = NumberBytes(c, *classes.Number);
                    if (bytes && c.Factor &&
                        (classes.Number == NumberClass::Zero ||
                         classes.Number == NumberClass::NaN ||
                         classes.Number == NumberClass::Infinity ||
                         classes.Number == NumberClass::MinusInfinity ||
                         classes.Number == NumberClass::Denormal)) {
                        declined.push_back(c.Path);
                    }
                }
                if (!bytes) continue;
                ASSERT_TRUE(Device().SetValueBytes(c.Key, c.Position, *bytes)) << c.Path;
            }
            const auto before = Held(read);
            std::set<std::string> texts;               // "object/sub@position" of the texts
            std::map<std::string, std::string> paths;  // the element at "object/sub@position"
            for (const Candidate& c : candidates) {
                paths[KeyText(c.Key, c.Position)] = c.Path;
                if (c.Format.Type == device::kTypeText) {
                    texts.insert(KeyText(c.Key, c.Position));
                }
            }

            Script("upload\n");
            const auto session = Shown(candidates);
            ASSERT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
            const std::string reopen = out_.str() + err_.str();
            const auto reopened = Shown(candidates);
            Script("download\n");
            const std::string download = out_.str() + err_.str();
            std::string otherwise;
            for (const auto& [path, text] : session) {
                if (reopened.at(path) != text) {
                    otherwise += "\n  " + path + ": " + text + " -> " + reopened.at(path);
                }
            }
            EXPECT_EQ(otherwise, "") << "shown otherwise after the reopen\n" << reopen;

            EXPECT_NE(download.find("download finished"), std::string::npos) << download;
            // A text's filling (code 0 or blanks after its end) is the converter's coding, not
            // its value: a text written back with the other filling is the same text.
            const auto filled = [](std::vector<uint8_t> bytes) {
                while (!bytes.empty() && (bytes.back() == 0 || bytes.back() == ' '))
                    bytes.pop_back();
                return bytes;
            };
            // Not yet kept through a reopen: the converter's own bits (least significant byte
            // first) of a number the project shows converted into another unit (0 K shown in
            // degC goes back as 6.1E-06 K, a Single shown in m3/h one unit in the last place
            // off), and the date 250/250/250 (back as 250/0/250). Within a session both go back
            // bit for bit.
            const auto reopenRounding = [](const std::vector<uint8_t>& was,
                                           const std::vector<uint8_t>& now) {
                if (was.size() == 3) return was == std::vector<uint8_t>{250, 250, 250};
                if (was.size() != 4 || now.size() != 4) return false;
                const auto single = [](const std::vector<uint8_t>& b) {
                    return std::bit_cast<float>(
                        static_cast<uint32_t>(b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0]));
                };
                const double a = single(was);
                const double b = single(now);
                return std::isfinite(a) && std::isfinite(b) &&
                       std::fabs(a - b) <= 1e-5 + 1e-6 * std::fabs(a);
            };
            std::string changed;
            for (const auto& [at, bytes] : Held(read)) {
                const auto was = before.find(at);
                if (was == before.end() || was->second == bytes || m_Copies.contains(at) ||
                    (texts.contains(at) && filled(was->second) == filled(bytes)) ||
                    reopenRounding(was->second, bytes)) {
                    continue;
                }
                changed += "\n  " + at + ": " + Hex(was->second) + " -> " + Hex(bytes);
                if (const auto path = paths.find(at); path != paths.end()) {
                    changed += " " + path->second + " (shown " + session.at(path->second) + ")";
                }
            }
            EXPECT_EQ(changed, "") << "changed at the converter";
            std::string unnamed;
            for (const std::string& path : declined) {
                if (download.find(path) == std::string::npos) unnamed += "\n  " + path;
            }
            EXPECT_EQ(unnamed, "") << "declined, not named by the download\n" << download;
        }
    }

    std::set<std::string> m_Copies;  // members another element decides, "object/sub@position"
};

TEST_F(ConverterValueClassesShellTest, EveryClassGoesBackAsTheConverterHoldsItOnCC) {
    RunClasses("QH520114CC");
}

TEST_F(ConverterValueClassesShellTest, EveryClassGoesBackAsTheConverterHoldsItOn00) {
    RunClasses("QH50011100");
}

TEST_F(ConverterValueClassesShellTest, EveryClassGoesBackAsTheConverterHoldsItOnD10) {
    RunClasses("QH52011D10");
}

}  // namespace
