#include "ui/methods/ident_structure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::methods::clsIdentStructure;

// Records are written with blanks between the fields for reading; the blanks are dropped.
std::string Record(std::string spaced) {
    std::erase(spaced, ' ');
    return spaced;
}

enum class View { Hart, Gdc };

std::string Line(View view, const std::string& text) {
    clsIdentStructure record;
    record.Init(text);
    return view == View::Hart ? record.Get_IdentStructureFromHARTCmd()
                              : record.Get_IdentStructureFromGDCCmd();
}

// The fields, worked out by hand: 00BC614E = 12345678, 41 = "A", 62 = "b", 07D4 = 2004,
// 07D5 = 2005, 00003039 = 12345. The GDC view holds the same values with the multi-byte numbers
// least significant byte first and without the two leading bytes.
constexpr const char* kHart = "0608 00BC614E 41 03 010203 62 07D4 05 06 07D5 0C 1F 00003039";
constexpr const char* kGdc = "4E61BC00 41 03 010203 62 D407 05 06 D507 0C 1F 39300000";
constexpr const char* kLine = "12345678A, 3, 1.2.3b, 2004-5-6, 2005-12-31, 12345";

TEST(IdentStructureTest, FormatsBothViews) {
    struct Case {
        const char* Name;
        View Of;
        std::string Text;
        std::string Expected;
    };
    const std::string hart = Record(kHart);
    const std::string gdc = Record(kGdc);
    const Case cases[] = {
        {"HART record", View::Hart, hart, kLine},
        {"GDC record", View::Gdc, gdc, kLine},
        {"HART leading bytes are never shown", View::Hart,
         Record("FFFF 00BC614E 41 03 010203 62 07D4 05 06 07D5 0C 1F 00003039"), kLine},
        {"character code 00 appends nothing", View::Hart,
         Record("0608 00BC614E 00 03 010203 62 07D4 05 06 07D5 0C 1F 00003039"),
         "12345678, 3, 1.2.3b, 2004-5-6, 2005-12-31, 12345"},
        {"character code 1F appends nothing", View::Gdc,
         Record("4E61BC00 41 03 010203 1F D407 05 06 D507 0C 1F 39300000"),
         "12345678A, 3, 1.2.3, 2004-5-6, 2005-12-31, 12345"},
        {"character code 20 appends a blank", View::Hart,
         Record("0608 00BC614E 20 03 010203 62 07D4 05 06 07D5 0C 1F 00003039"),
         "12345678 , 3, 1.2.3b, 2004-5-6, 2005-12-31, 12345"},
        {"character codes from 128 are of the code page", View::Hart,
         Record("0608 00BC614E C4 03 010203 E4 07D4 05 06 07D5 0C 1F 00003039"),
         "12345678\xC3\x84, 3, 1.2.3\xC3\xA4, 2004-5-6, 2005-12-31, 12345"},
        {"unsigned 32-bit numbers and bytes at their top (HART)", View::Hart,
         Record("0608 FFFFFFFF 41 FF FFFEFD 62 FFFF FF 00 8000 00 FF FFFFFFFF"),
         "4294967295A, 255, 255.254.253b, -1-255-0, -32768-0-255, 4294967295"},
        {"unsigned 32-bit numbers and bytes at their top (GDC)", View::Gdc,
         Record("FFFFFFFF 41 FF FFFEFD 62 FFFF FF 00 0080 00 FF FFFFFFFF"),
         "4294967295A, 255, 255.254.253b, -1-255-0, -32768-0-255, 4294967295"},
        {"lower-case digits", View::Gdc,
         Record("4e61bc00 41 03 010203 62 d407 05 06 d507 0c 1f 39300000"), kLine},
        {"GDC record of the diagnosis wizard: bytes after the last field ignored", View::Gdc,
         gdc + "0102030405060708", kLine},
        {"empty text", View::Hart, "", ", , , , , "},
        {"13 characters: all fields empty", View::Gdc, gdc.substr(0, 13), ", , , , , "},
        {"14 characters: field 1 only", View::Hart, hart.substr(0, 14), "12345678A, , , , , "},
        {"HART text of 44 characters: field 6 is 0", View::Hart, hart.substr(0, 44),
         "12345678A, 3, 1.2.3b, 2004-5-6, 2005-12-31, 0"},
        {"HART text of 47 characters: field 6 is 0", View::Hart, hart.substr(0, 47),
         "12345678A, 3, 1.2.3b, 2004-5-6, 2005-12-31, 0"},
        {"GDC text of 43 characters: field 6 empty", View::Gdc, gdc.substr(0, 43),
         "12345678A, 3, 1.2.3b, 2004-5-6, 2005-12-31, "},
        // A text that ends inside field 3, 4 or 5 shows that field empty instead of failing.
        {"HART text ending inside field 3", View::Hart, hart.substr(0, 21), "12345678A, 3, , , , "},
        {"HART text ending inside field 4", View::Hart, hart.substr(0, 31),
         "12345678A, 3, 1.2.3b, , , "},
        {"GDC text ending inside field 3", View::Gdc, gdc.substr(0, 19), "12345678A, 3, , , , "},
        {"GDC text ending inside field 5", View::Gdc, gdc.substr(0, 35),
         "12345678A, 3, 1.2.3b, 2004-5-6, , "},
        // A character that is not a hex digit empties the field it stands in, and only that one.
        {"non-hex digit in field 1", View::Hart,
         Record("0608 00BC6X4E 41 03 010203 62 07D4 05 06 07D5 0C 1F 00003039"),
         ", 3, 1.2.3b, 2004-5-6, 2005-12-31, 12345"},
        {"non-hex digit in field 4's bytes", View::Gdc,
         Record("4E61BC00 41 03 010203 62 D407 0G 06 D507 0C 1F 39300000"),
         "12345678A, 3, 1.2.3b, , 2005-12-31, 12345"},
        {"non-hex digit in field 6", View::Gdc,
         Record("4E61BC00 41 03 010203 62 D407 05 06 D507 0C 1F 393000-0"),
         "12345678A, 3, 1.2.3b, 2004-5-6, 2005-12-31, "},
        {"non-hex HART leading bytes are not read", View::Hart,
         Record("xy08 00BC614E 41 03 010203 62 07D4 05 06 07D5 0C 1F 00003039"), kLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Line(c.Of, c.Text), c.Expected);
    }
}

TEST(IdentStructureTest, LengthRoundsHalfBytesToEven) {
    const std::pair<std::string, int> cases[] = {
        {"", 0}, {"ABCDE", 2}, {"ABCDEFA", 4}, {Record(kHart), 24}};
    clsIdentStructure record;
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        record.Init(text);
        EXPECT_EQ(record.Get_Length(), bytes);
    }
}

}  // namespace
