// The transducer type given as its row already holds it is no change of type: the size and
// material the user or the converter gave stay, on the factory calibration page, with `set`
// and after the project was saved and opened again; a page write sends them as they are.
#include <gtest/gtest.h>

#include <string>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"
#include "session.h"

namespace {

// Runs shell scripts that give a transducer size and material and then a transducer type, and
// checks which size and material remain. Each case starts afresh, has two show commands appended
// to its script and is judged by the printed values; where the script ends with a page write, the
// converter's own values are compared too. Size and material come before the last type entry,
// because the effect of that entry is what is measured.
constexpr const char* kType = "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type";
constexpr const char* kSize =
    "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union";
constexpr const char* kMaterial =
    "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union";
constexpr uint16_t kSizeObject = 53843;
constexpr uint16_t kMaterialObject = 53844;

class TransducerTypeShellTest : public demo::testing::DemoSessionTest {
  protected:
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }
    // Reads from the converter's device rather than from the shell's output, so it tells what a
    // write really delivered.
    int32_t Converter(uint16_t object) {
        return platform::CLng(session_->Converter()->Device.Value(object, 33));
    }
};

TEST_F(TransducerTypeShellTest, TheTypeTheRowHoldsResetsNeitherSizeNorMaterial) {
    // Ends in a space so that a case only appends the number and a line break, as in setType +
    // "3\n".
    const std::string setType = std::string("set ") + kType + " ";
    const std::string setSizeAndMaterial =
        std::string("set ") + kSize + " 2\nset " + kMaterial + " 1\n";
    const std::string page =
        "set ServicePassword 5190\nnav\nnode \"Factory calibration\"\n"
        "enter \"Transducer size\" 2\nenter \"Transducer material\" 1\n";
    // Every script gives size 2 and material 1. A repeated type leaves 2 and 1, another type
    // leaves 0 and 1, so the size alone tells the two outcomes apart.
    const struct {
        const char* name;
        std::string script;
        int size;
        int material;
        bool written;  // the script ends with the page's write
    } cases[] = {
        {"the page's row, the type the converter holds",
         "new\nupload\nsave\n" + page + "enter \"Transducer type\" 0\nform\nwrite\n", 2, 1, true},
        {"set, the type the converter holds",
         "new\nupload\nset ServicePassword 5190\n" + setSizeAndMaterial + setType + "0\n", 2, 1,
         false},
        {"set, after save, close and open",
         "new\nset ServicePassword 5190\n" + setType + "3\n" + setSizeAndMaterial +
             "save\nclose\nopen\nset ServicePassword 5190\n" + setType + "3\n",
         2, 1, false},
        {"another type still resets them",
         "new\nupload\nsave\n" + page + "enter \"Transducer type\" 1\nform\nwrite\n", 0, 1, true},
        {"and so does one the rule has not seen since the open",
         "new\nset ServicePassword 5190\n" + setType + "3\n" + setSizeAndMaterial +
             "save\nclose\nopen\nset ServicePassword 5190\n" + setType + "4\n",
         0, 1, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("case" + std::to_string(++n));
        EXPECT_TRUE(Script(c.script + "show " + kSize + "\nshow " + kMaterial + "\n")) << Trace();
        // Taken after the script has run, since the text is fixed here; the checks below then
        // report the full output.
        SCOPED_TRACE(Trace());
        demo::testing::ExpectStreams(out_.str(), err_.str(),
                                     {"\n  value +Size " + std::to_string(c.size) + "\n",
                                      "\n  value +Material " + std::to_string(c.material) + "\n"},
                                     {}, {});
        // The set cases never write to the converter, so only the shown values count for them.
        if (c.written) {
            EXPECT_EQ(Converter(kSizeObject), c.size);
            EXPECT_EQ(Converter(kMaterialObject), c.material);
        }
    }
}

}  // namespace
