#pragma once
// clsIdentStructure: one identification structure of an electronic module of the converter
// (front end, interfaces, display, power supply, outputs ...), held as hexadecimal text (two
// upper-case digits per byte, no separators) and formatted as one line of six fields joined
// by ", ":
//   1 serial number and its letter, 2 one byte, 3 version a.b.c and its letter,
//   4 and 5 a signed 16-bit number and two bytes joined by "-", 6 an unsigned 32-bit number.
// The record arrives in two layouts. The HART view (command 171) starts with two bytes that
// are not shown and sends numbers most significant byte first; the GDC view (command 128 of
// the service interface) has no leading bytes and sends numbers least significant byte first.
//
// Formatting never raises: a field the text is too short for, a field the text ends inside,
// and a field with a character that is not a hex digit all show as empty text; the separators
// stay. One exception keeps the device's behaviour: a HART text of 44 to 47 characters shows
// its last field as 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::methods {

class clsIdentStructure {
  public:
    // Stores the text as it is; nothing is checked here.
    void Init(const std::string& IdentStructHexStr) { m_IdentStructHexStr = IdentStructHexStr; }
    // The text's length divided by two, a half rounded to the even neighbour (7 gives 4, 5
    // gives 2).
    int32_t Get_Length() const;
    std::string Get_IdentStructureFromHARTCmd() const { return Format(true); }
    std::string Get_IdentStructureFromGDCCmd() const { return Format(false); }

  private:
    std::string Format(bool bFromHARTCmd) const;
    std::string Get_Field1(bool bFromHARTCmd) const;
    std::string Get_Field2(bool bFromHARTCmd) const;
    std::string Get_Field3(bool bFromHARTCmd) const;
    std::string Get_Field4(bool bFromHARTCmd) const;
    std::string Get_Field5(bool bFromHARTCmd) const;
    std::string Get_Field6(bool bFromHARTCmd) const;

    std::string m_IdentStructHexStr;
};

// The bytes of the input in reverse order.
std::vector<uint8_t> ReverseBytes(const std::vector<uint8_t>& bytes);
// The unsigned value (0 to 4294967295) of exactly eight hex digits, 0 for text of any other
// length; nullopt when one of the eight is not a hex digit.
std::optional<double> HexToUnsigned32(std::string_view text);

}  // namespace ui::methods
