#pragma once
// ByteBuffer: a growing byte array with a current position and the typed reads and writes of
// the HART data field. Multi-byte numbers go most significant byte first, floating-point values
// as IEEE 754, texts as plain bytes or as packed ASCII (6 bits per character, four characters in
// three bytes, the characters " " to "_"), dates as day, month and year minus 1900.
//
// Every read and write starts at Position and moves it behind its bytes. A write beyond the end
// extends the array, filling any gap with 0; a read beyond the end raises error 9 and leaves the
// position where it was. A value outside the range of its coding raises error 6 and writes
// nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace framework {

class ByteBuffer : public virtual platform::Object {
  public:
    // Day and year byte of a HART date field that holds no date (250, 0, 250 or 250, 250, 250).
    static constexpr uint8_t kNoDateByte = 250;

    ByteBuffer() = default;
    std::string ClassName() const override { return "ByteBuffer"; }

    // Byte index of the next read or write; a negative index raises 5.
    int32_t Position() const { return m_Position; }
    void SetPosition(int32_t position);
    int32_t Length() const { return static_cast<int32_t>(m_Bytes.size()); }

    // The whole array as a Byte array from index 0. Setting it takes a Byte array (or an array
    // of numbers 0-255), Empty for no bytes; anything else raises 13. The position goes to 0.
    platform::Variant Data() const;
    void SetData(const platform::Variant& data);
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

    // --- Writes -----------------------------------------------------------------------------
    void WriteByte(int32_t value);    // 0 to 255
    void WriteUInt16(int32_t value);  // 0 to 65535
    void WriteUInt24(int32_t value);  // 0 to 16777215
    void WriteInt16(int32_t value);   // -32768 to 32767
    void WriteInt24(int32_t value);   // -8388608 to 8388607
    void WriteInt32(int32_t value);   // any Long
    void WriteUInt32(double value);   // 0 to 4294967295, rounded half to even
    void WriteSingle(float value);
    // A date (a Date, or anything CDate reads) as day, month, year - 1900; the Date 0 as the
    // no-date marker 250, 0, 250. Years outside 1900 to 2155 raise 6. Format 0 is the only one.
    void WriteDate(const platform::Variant& value, int32_t format = 0);
    // Exactly byteCount bytes. Plain: the text's bytes, cut or filled up with 0. Packed: as many
    // characters as the bytes hold (byteCount * 4 / 3, rounded down), cut or filled up with
    // spaces; lower-case letters are sent in upper case, other characters outside " " to "_"
    // as "?".
    void WriteString(std::string_view text, int32_t byteCount, bool plain);
    // byteCount bytes of a Byte array (or an array of numbers), -1 for the whole array. More
    // bytes than the array holds raise 9.
    void WriteBytes(const platform::Variant& bytes, int32_t byteCount = -1);

    // --- Reads ------------------------------------------------------------------------------
    uint8_t ReadByte();
    int32_t ReadUInt16();
    int32_t ReadUInt24();
    int16_t ReadInt16();
    int32_t ReadInt24();
    int32_t ReadInt32();
    double ReadUInt32();
    float ReadSingle();
    // A Date: both no-date markers (250, 0, 250 and 250, 250, 250) give the Date 0; other
    // bytes form the date as DateSerial does (months and days out of range roll over).
    platform::Variant ReadDate(int32_t format = 0);
    // byteCount bytes as text: plain as they are, packed as byteCount * 4 / 3 characters
    // (rounded down). Nothing is trimmed.
    std::string ReadString(int32_t byteCount, bool plain);
    // byteCount bytes as a Byte array from index 0.
    platform::Variant ReadBytes(int32_t byteCount);

    // Packed ASCII of a text in byteCount bytes, and back (also used by the tests).
    static std::vector<uint8_t> PackAscii(std::string_view text, int32_t byteCount);
    static std::string UnpackAscii(const std::vector<uint8_t>& bytes);

  private:
    void Put(const uint8_t* bytes, size_t count);
    void PutBigEndian(uint64_t value, int byteCount);
    // The next count bytes; raises 9 (position unchanged) when they are not all there.
    const uint8_t* Take(int32_t count);
    uint64_t TakeBigEndian(int byteCount);

    std::vector<uint8_t> m_Bytes;
    int32_t m_Position = 0;
};

}  // namespace framework
