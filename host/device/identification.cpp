/*
 * Builds the default identification records and codes them for the two ways of reading them. Both
 * encoders share one field sequence and pass in the routine that appends a multi-byte number, so
 * the views differ in byte order, in the leading structure number and in the padding. A change to
 * the field sequence therefore affects both.
 */
#include "identification.h"

#include "value_coding.h"

namespace device {
namespace {

void AppendLittleEndian(std::vector<uint8_t>& out, uint64_t value, int byteCount) {
    // Lowest byte first: 0x1234 with a count of 2 appends 0x34, then 0x12.
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The fields after the leading structure number, multi-byte numbers in the given order.
template <class Append>
void AppendFields(std::vector<uint8_t>& out, const IdentStructure& s, Append append) {
    // The fields add up to 22 bytes; with the two-byte number in front this gives the 24 of the
    // HART view.
    append(out, s.PartNumber, 4);
    out.push_back(s.PartSuffix);
    out.push_back(s.Variant);
    out.insert(out.end(), s.Version.begin(), s.Version.end());
    out.push_back(s.VersionSuffix);
    append(out, static_cast<uint16_t>(s.FirstYear), 2);
    out.push_back(s.FirstMonth);
    out.push_back(s.FirstDay);
    append(out, static_cast<uint16_t>(s.SecondYear), 2);
    out.push_back(s.SecondMonth);
    out.push_back(s.SecondDay);
    append(out, s.SerialNumber, 4);
}

}  // namespace

std::map<uint16_t, IdentStructure> DefaultIdentStructures() {
    constexpr uint16_t kNumbers[] = {1544,  1545,  15232, 32421, 32640,
                                     32641, 23554, 23810, 24066, 4992};
    std::map<uint16_t, IdentStructure> structures;
    uint8_t index = 0;
    for (uint16_t number : kNumbers) {
        IdentStructure s;
        // Contents derive from the number and its index, so modules can be told apart: 1544 at
        // index 0 gets part number 4101544, suffix A and serial number 72544. The second day is 20
        // plus the index, which stays a valid January day for at most twelve entries.
        s.PartNumber = 4100000u + number;
        s.PartSuffix = static_cast<uint8_t>('A' + index % 3);
        s.Variant = static_cast<uint8_t>(1 + index);
        s.Version = {1, static_cast<uint8_t>(2 + index / 5), static_cast<uint8_t>(index)};
        s.VersionSuffix = 0;
        s.FirstYear = 2005;
        s.FirstMonth = 6;
        s.FirstDay = static_cast<uint8_t>(10 + index);
        s.SecondYear = 2006;
        s.SecondMonth = 1;
        s.SecondDay = static_cast<uint8_t>(20 + index);
        s.SerialNumber = 71000u + number;
        structures.emplace(number, s);
        ++index;
    }
    return structures;
}

std::vector<uint8_t> EncodeIdentHart(uint16_t number, const IdentStructure& structure) {
    std::vector<uint8_t> out;
    AppendBigEndian(out, number, 2);
    AppendFields(out, structure, [](auto& o, uint64_t v, int n) { AppendBigEndian(o, v, n); });
    return out;
}

std::vector<uint8_t> EncodeIdentGdc(const IdentStructure& structure) {
    std::vector<uint8_t> out;
    AppendFields(out, structure, [](auto& o, uint64_t v, int n) { AppendLittleEndian(o, v, n); });
    // Fills the 22 field bytes with zeros up to the fixed record size of 30.
    out.resize(kIdentGdcBytes, 0);
    return out;
}

}  // namespace device
