// Texts as a person types them in the terminal session and as the converter holds them: a
// user-unit text is counted and cut by characters, comes back from the converter as it went,
// refuses what it cannot hold by naming the character, and a text holding a control character
// travels through the parameter document in characters XML 1.0 allows and comes back whole.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/variant.h"
#include "platform/xml10_check.h"

namespace {

constexpr const char* kVolumeFlowText =
    "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";

class TypedTextsShellTest : public demo::testing::DemoKeptSessionTest {
  protected:
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(
            session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters()->Item(path));
    }
    // The text as the converter holds it, without its filling.
    std::string ConverterText(uint16_t object) {
        const auto bytes = session_->Converter()->Device.ObjectBytes({object, 33});
        if (!bytes) return "?";
        std::string text(bytes->begin(), bytes->end());
        return platform::Windows1252ToUtf8(platform::TextBeforePadding(text));
    }
    std::string Held(const std::string& path) {
        return std::string(
            platform::TextBeforePadding(platform::CStr(Element(path)->TransientValue)));
    }
};

// A text of as many characters as its field takes goes whole, however many bytes its
// characters take in UTF-8, and comes back from the converter as it went. A refused input
// afterwards leaves the row's text whole, and the next write sends it unchanged.
TEST_F(TypedTextsShellTest, AUserUnitTextGoesAndComesBackInWholeCharacters) {
    ASSERT_TRUE(Run("new\nupload\nnode Units\nenter \"Volume flow unit\" 245\n")) << err_.str();
    for (const std::string text : {"Nm\u00B3/min", "\u00E4\u00E4\u00E4\u00E4\u00E4\u00E4a",
                                   "\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC", "kg/m\u00B3"}) {
        SCOPED_TRACE(text);
        out_.str("");
        ASSERT_TRUE(Run("enter \"User unit text, volume flow\" \"" + text + "\"\n")) << err_.str();
        EXPECT_NE(out_.str().find("= " + text + "\n"), std::string::npos) << out_.str();
        EXPECT_EQ(Held(kVolumeFlowText), text);
        ASSERT_TRUE(Run("write\nupload\n")) << err_.str();
        EXPECT_EQ(ConverterText(32391), text);
        EXPECT_EQ(Held(kVolumeFlowText), text);
    }

    err_.str("");
    EXPECT_FALSE(Run("enter \"User unit text, volume flow\" \"\u03A9m\"\n"));
    EXPECT_NE(err_.str().find("\"\u03A9\" (U+03A9) is not in the converter's character set"),
              std::string::npos)
        << err_.str();
    ASSERT_TRUE(Run("write\n")) << err_.str();
    EXPECT_EQ(Held(kVolumeFlowText), "kg/m\u00B3");
    EXPECT_EQ(ConverterText(32391), "kg/m\u00B3");
}

// A control character would reach the converter's display and every document unseen: each of
// the five user-unit texts refuses it where it is typed and names it.
TEST_F(TypedTextsShellTest, TheUserUnitTextsRefuseControlCharacters) {
    // Each text row shows while its unit selection holds the user unit.
    ASSERT_TRUE(Run(
        "new\nupload\nnode Units\nenter \"Volume flow unit\" 245\nenter \"Mass flow unit\" 247\n"
        "enter \"Volume unit\" 242\nenter \"Mass unit\" 244\nenter \"Density unit\" 248\n"))
        << err_.str();
    const std::vector<std::string> labels = {"User unit text, volume flow",
                                             "User unit text, mass flow", "User unit text, volume",
                                             "User unit text, mass", "User unit text, density"};
    const struct {
        std::string typed;
        const char* named;
    } cases[] = {
        {"kg\x1F/s", "the control character of code 31"},
        {"\x01kg", "the control character of code 1"},
        {"kg\x7F", "the control character of code 127"},
    };
    for (const std::string& label : labels) {
        for (const auto& c : cases) {
            SCOPED_TRACE(label + " " + c.named);
            err_.str("");
            EXPECT_FALSE(Run("enter \"" + label + "\" \"" + c.typed + "\"\n"));
            EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
        }
    }
}

// A converter text holding a control character (here code 31) goes into the printed page and
// the parameter document in characters XML 1.0 allows, and the parameter document goes back in
// with True and leaves the text as it was.
TEST_F(TypedTextsShellTest, AControlCharacterTravelsThroughTheDocumentsWhole) {
    ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
    const std::vector<uint8_t> held = {'k', 'g', 0x1F, '/', 's', 0, 0};
    ASSERT_TRUE(session_->Converter()->Device.SetValueBytes({32391, 33}, 5, held));
    out_.str("");
    ASSERT_TRUE(Run("upload\nnode Units\nprint current --xml\n")) << err_.str();
    const platform::Variant uploaded = Element(kVolumeFlowText)->TransientValue;
    ASSERT_EQ(platform::CStr(uploaded).substr(0, 5), "kg\x1F/s");
    // What the converter holds is no input: not marked, so downloads go.
    EXPECT_EQ(Element(kVolumeFlowText)->StatusFlags() & datamodel::sfInputErrorMask, 0);

    const std::string printed = out_.str();
    const size_t start = printed.find('<');
    ASSERT_NE(start, std::string::npos) << printed;
    EXPECT_EQ(testing_xml::Xml10CharacterFault(printed.substr(start)), "");
    EXPECT_NE(printed.find("kg\u241F/s"), std::string::npos);

    const auto dtm = session_->Frame().Dtm(session_->Tag());
    const std::string document = dtm->IDtmParameter_GetParameters("FDT");
    EXPECT_EQ(testing_xml::Xml10CharacterFault(document), "");
    pugi::xml_document parsed;
    EXPECT_TRUE(parsed.load_string(document.c_str())) << document.substr(0, 200);
    EXPECT_NE(document.find("string=\"kg\u241F/s\""), std::string::npos);

    EXPECT_TRUE(dtm->IDtmParameter_SetParameters("FDT", document));
    EXPECT_TRUE(platform::StrictEquals(Element(kVolumeFlowText)->TransientValue, uploaded));
}

}  // namespace
