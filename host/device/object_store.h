#pragma once
// The device's objects as command 128 reads and writes them: one record per object number
// and sub-number, its members at their data positions (position 5 is the first byte after
// the five header bytes), and the record bytes that hold the members' values.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "value_coding.h"

namespace device {

// The first data position after the five-byte header of a command-128 record.
constexpr int kFirstValuePosition = 5;

struct ObjectKey {
    uint16_t Object = 0;
    uint8_t Sub = 0;

    auto operator<=>(const ObjectKey&) const = default;
};

struct MemberLayout {
    int Position = kFirstValuePosition;
    ValueFormat Format;
    bool Readable = true;
    bool Writable = true;

    size_t Width() const { return RecordWidth(Format); }
    int End() const { return Position + static_cast<int>(Width()); }
};

struct DeviceObject {
    std::vector<MemberLayout> Members;  // in the order they were defined
    std::vector<uint8_t> Bytes;         // Bytes[0] is data position 5

    bool Readable() const;
    bool Writable() const;
    // Record bytes a write must carry: up to the end of the last writable member.
    size_t WriteLength() const;
    // The member at exactly this position (the first defined one), or nullptr.
    const MemberLayout* MemberAt(int position) const;
    // Takes the bytes of every writable member from data (data[0] is position 5).
    void Write(std::span<const uint8_t> data);
};

class ObjectStore {
  public:
    // Adds a member with its initial value. A member that overlaps one defined earlier is
    // merged into it when it has the same position and width (the object is then readable or
    // writable through either), and dropped otherwise: the first definition keeps its bytes.
    void AddMember(ObjectKey key, const MemberLayout& member, const platform::Variant& initial);

    DeviceObject* Find(ObjectKey key);
    const DeviceObject* Find(ObjectKey key) const;
    size_t Count() const { return objects_.size(); }
    const std::map<ObjectKey, DeviceObject>& Objects() const { return objects_; }

    // The value of the member at the position, decoded; Empty when there is none.
    platform::Variant Value(ObjectKey key, int position) const;
    // Codes the value into the member at the position; false when there is none.
    bool SetValue(ObjectKey key, int position, const platform::Variant& value);
    // Replaces the bytes from the position on (cut to the record's length); false when the
    // object does not exist.
    bool SetBytes(ObjectKey key, int position, std::span<const uint8_t> bytes);

  private:
    std::map<ObjectKey, DeviceObject> objects_;
};

}  // namespace device
