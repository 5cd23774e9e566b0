/*
 * Keeps each object as one byte record plus a list of member layouts that say where values lie and
 * how they are coded. AddMember sets up the layout and grows the record; afterwards values pass
 * through the record coding functions, while Write and SetBytes place raw bytes. Members never
 * overlap, and the record reaches at least to the end of its last member, which the later accesses
 * rely on.
 */
#include "object_store.h"

#include <algorithm>

namespace device {
namespace {

// Positions must be 5 or more: 5 gives 0 and 9 gives 4, but a smaller one would wrap to a huge
// unsigned offset.
size_t Offset(int position) {
    return static_cast<size_t>(position - kFirstValuePosition);
}

bool Overlaps(const MemberLayout& a, const MemberLayout& b) {
    // End is exclusive, so four-byte members at 5 and 9 are neighbours and do not overlap.
    return a.Position < b.End() && b.Position < a.End();
}

}  // namespace

bool DeviceObject::Readable() const {
    return std::any_of(Members.begin(), Members.end(), [](const auto& m) { return m.Readable; });
}

bool DeviceObject::Writable() const {
    return std::any_of(Members.begin(), Members.end(), [](const auto& m) { return m.Writable; });
}

size_t DeviceObject::WriteLength() const {
    size_t length = 0;
    for (const auto& m : Members) {
        // Bytes in front of a writable member count too: a single writable four-byte member at
        // position 9 needs 8 bytes, although the first four are ignored.
        if (m.Writable) length = std::max(length, Offset(m.End()));
    }
    return length;
}

const MemberLayout* DeviceObject::MemberAt(int position) const {
    for (const auto& m : Members) {
        if (m.Position == position) return &m;
    }
    return nullptr;
}

void DeviceObject::Write(std::span<const uint8_t> data) {
    for (const auto& m : Members) {
        if (!m.Writable) continue;
        const size_t from = Offset(m.Position);
        // Clipped to both buffers, so a short input changes only the bytes it covers.
        const size_t to = std::min({Offset(m.End()), data.size(), Bytes.size()});
        for (size_t i = from; i < to; ++i) Bytes[i] = data[i];
    }
}

void ObjectStore::AddMember(ObjectKey key, const MemberLayout& member,
                            const platform::Variant& initial) {
    // Tested before objects_[key], which would otherwise create an empty record for a member that
    // is not added.
    if (member.Position < kFirstValuePosition || member.Width() == 0) return;
    DeviceObject& object = objects_[key];
    for (auto& existing : object.Members) {
        if (!Overlaps(existing, member)) continue;
        if (existing.Position == member.Position && existing.Width() == member.Width()) {
            // Merging only widens the access rights; the format and the bytes already stored stay,
            // and the new initial value is not used.
            existing.Readable = existing.Readable || member.Readable;
            existing.Writable = existing.Writable || member.Writable;
        }
        return;
    }
    object.Members.push_back(member);
    // The record only grows, and gaps between members read as zero. Members may be added in any
    // order of position.
    if (object.Bytes.size() < Offset(member.End())) object.Bytes.resize(Offset(member.End()), 0);
    const auto bytes = EncodeRecordValue(member.Format, initial);
    std::copy(bytes.begin(), bytes.end(), object.Bytes.begin() + Offset(member.Position));
}

DeviceObject* ObjectStore::Find(ObjectKey key) {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : &it->second;
}

const DeviceObject* ObjectStore::Find(ObjectKey key) const {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : &it->second;
}

platform::Variant ObjectStore::Value(ObjectKey key, int position) const {
    const DeviceObject* object = Find(key);
    const MemberLayout* member = object ? object->MemberAt(position) : nullptr;
    if (!member) return {};
    return DecodeRecordValue(member->Format,
                             std::span(object->Bytes).subspan(Offset(member->Position)));
}

bool ObjectStore::SetValue(ObjectKey key, int position, const platform::Variant& value) {
    DeviceObject* object = Find(key);
    const MemberLayout* member = object ? object->MemberAt(position) : nullptr;
    if (!member) return false;
    const auto bytes = EncodeRecordValue(member->Format, value);
    std::copy(bytes.begin(), bytes.end(), object->Bytes.begin() + Offset(position));
    return true;
}

bool ObjectStore::SetBytes(ObjectKey key, int position, std::span<const uint8_t> bytes) {
    DeviceObject* object = Find(key);
    if (!object || position < kFirstValuePosition) return false;
    // Works on the raw record without regard to members, so it can cross member borders and change
    // read-only values; bytes past the end are dropped.
    for (size_t i = 0; i < bytes.size() && Offset(position) + i < object->Bytes.size(); ++i) {
        object->Bytes[Offset(position) + i] = bytes[i];
    }
    return true;
}

}  // namespace device
