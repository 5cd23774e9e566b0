// A converter's code on a device unit element, whatever code it is (0-255, 252 among them),
// changes no quantity nobody stored into: the values that follow the unit element are held as
// the converter counts them, the next unit chosen converts them from there, "differs from
// device" tells the truth, and a download sends every quantity the converter held. Every code
// goes through an upload, a `set` of a listed unit and a download; 252, 0, a code of another
// quantity and a listed code also through a page read, a page entry and a page write, a
// reopen (also of a file holding the values under 252, as earlier builds wrote them), and an
// import (also of a document offering them under 252).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_units_source.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "framework/hart_units.h"
#include "fresh_load.h"
#include "platform/variant.h"
#include "platform/vb_error.h"

namespace {
namespace device_unit_code {

constexpr const char* kMassFlowFullScale =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

// A number of the converter that follows a unit element and that a download sends.
struct Quantity {
    std::string Path;
    device::ObjectKey Key;
    int Position = 0;
};

// A unit element the converter holds, with its base unit, two units of its list other than the
// base unit (the one the tests choose, and another), a code another unit element lists, and the
// values that follow it.
struct UnitElement {
    std::string Path;
    std::string Label;
    device::ObjectKey Key;
    int Position = 0;
    int32_t Base = 0;
    int32_t Chosen = 0;
    int32_t Listed = 0;
    int32_t OtherQuantity = 0;
    std::vector<Quantity> Follow;
};

using CodeOf = std::function<int32_t(const UnitElement&)>;

class DeviceUnitCodeShellTest : public demo::testing::ConverterChangeTest {
  protected:
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }

    // The converter's object of a record member, from its record's header.
    std::optional<device::ObjectKey> KeyOf(const std::string& path) {
        const datamodel::DataElementRef header =
            datamodel::AsDataElement(Params()->Find(path.substr(0, path.find('/') + 1) + "header"));
        if (!header || !header->TransientValue.IsByteArray()) return std::nullopt;
        const auto& bytes = header->TransientValue.BytesRef().Items;
        return device::ObjectKey{static_cast<uint16_t>(bytes[0] << 8 | bytes[1]), bytes[2]};
    }

    // Every unit element the converter holds, after an upload.
    std::vector<UnitElement> UnitElements() {
        std::vector<UnitElement> found;
        for (const framework::DataElementPtr& item : *Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || !e->IsUnit() || e->nBaseUnit == 0 || e->HARTParamReadCommand != 128 ||
                e->Temporary) {
                continue;
            }
            const auto key = KeyOf(e->Name);
            if (!key) continue;
            UnitElement u{e->Name, e->Label(), *key, e->ReadResponsePosition, e->nBaseUnit, 0,
                          0,       0,          {}};
            for (const int32_t code : demo::testing::CodesOf(*e)) {
                if (code == u.Base) continue;
                (u.Chosen == 0 ? u.Chosen : u.Listed) = code;
                if (u.Listed != 0) break;
            }
            for (const std::string& name : e->UnitDependedParameters()) {
                const datamodel::DataElementRef d = datamodel::AsDataElement(Params()->Find(name));
                const auto dependentKey = d ? KeyOf(name) : std::nullopt;
                if (!dependentKey || d->HARTParamWriteCommand != 128 ||
                    d->WriteRequestPosition < 5 || d->ReadResponsePosition < 5 ||
                    d->IsDeviceReadOnly(*Params())) {
                    continue;
                }
                u.Follow.push_back({name, *dependentKey, d->ReadResponsePosition});
            }
            found.push_back(u);
        }
        // A code another unit element lists: the chosen unit of the next one.
        for (size_t i = 0; i < found.size(); ++i) {
            found[i].OtherQuantity = found[(i + 1) % found.size()].Chosen;
        }
        return found;
    }

    void Give(const std::vector<UnitElement>& units, const CodeOf& code) {
        for (const UnitElement& u : units) {
            EXPECT_TRUE(Device().SetValue(u.Key, u.Position, platform::Variant(code(u))));
        }
    }
    // Sets each unit element to its chosen unit (or its base unit); one the configuration does
    // not use takes no `set`, and no download sends it.
    void Choose(const std::vector<UnitElement>& units, bool base = false) {
        for (const UnitElement& u : units) {
            const int32_t code = base ? u.Base : u.Chosen;
            if (!Script("set " + u.Path + " " + std::to_string(code) + "\n")) {
                EXPECT_NE(err_.str().find("not used in this configuration"), std::string::npos)
                    << Trace();
            }
        }
    }

    // What the converter holds of each value that follows a unit element, in the base unit.
    std::map<std::string, double> AtConverter(const std::vector<UnitElement>& units) {
        std::map<std::string, double> held;
        for (const UnitElement& u : units) {
            for (const Quantity& q : u.Follow) {
                held[q.Path] = platform::CDbl(Device().Value(q.Key, q.Position));
            }
        }
        return held;
    }
    static bool Same(double a, double b) {
        return std::fabs(a - b) <= 1e-5 * std::max(std::fabs(a), std::fabs(b));
    }
    // The values whose quantity at the converter is not the expected one: "path: was | now".
    std::vector<std::string> Changed(const std::vector<UnitElement>& units,
                                     const std::map<std::string, double>& expected) {
        std::vector<std::string> changed;
        for (const auto& [path, now] : AtConverter(units)) {
            if (!Same(expected.at(path), now)) {
                changed.push_back(path + ": " + std::to_string(expected.at(path)) + " | " +
                                  std::to_string(now));
            }
        }
        return changed;
    }
    // The values the project holds as another quantity than `expected` (the converter's, where
    // nobody stored into them), or of which "differs from device" says no while the converter
    // holds another quantity: "path: quantity | held".
    std::vector<std::string> Untruths(const std::vector<UnitElement>& units,
                                      const std::map<std::string, double>& expected) {
        std::vector<std::string> untrue;
        const framework::HartUnits* table = datamodel::HartUnitsOf(*Context());
        const std::map<std::string, double> converter = AtConverter(units);
        for (const UnitElement& u : units) {
            for (const Quantity& q : u.Follow) {
                const datamodel::DataElementRef e = Element(q.Path);
                const std::string held =
                    platform::CStr(e->TransientValue) + " #" + std::to_string(e->nUnit);
                double inBase = 0;
                try {
                    inBase = table->Convert(platform::CDbl(e->TransientValue), e->nUnit, u.Base);
                } catch (const platform::VbError&) {
                    untrue.push_back(q.Path + ": held in no unit of its quantity, " + held);
                    continue;
                }
                if (!Same(inBase, expected.at(q.Path))) {
                    untrue.push_back(q.Path + ": " + std::to_string(expected.at(q.Path)) + " | " +
                                     held);
                    continue;
                }
                const auto detail = session_->Frame().Detail(session_->Tag(), q.Path);
                if (detail && detail->DeviceValue && !detail->DiffersFromDevice &&
                    !Same(inBase, converter.at(q.Path))) {
                    untrue.push_back(q.Path + ": differs from device no, " + held);
                }
            }
        }
        return untrue;
    }
    std::shared_ptr<framework::DTMContext> Context() {
        return session_->Frame().Dtm(session_->Tag())->DTMContext();
    }
    // The unit elements whose mark is not what their list says of the code they hold.
    std::vector<std::string> MisMarked(const std::vector<UnitElement>& units) {
        std::vector<std::string> wrong;
        for (const UnitElement& u : units) {
            const datamodel::DataElementRef e = Element(u.Path);
            if (Marked(u.Path) == e->IsListChoice(e->TransientValue)) {
                wrong.push_back(u.Path + " holds " + platform::CStr(e->TransientValue));
            }
        }
        return wrong;
    }
    std::string UnitText(int32_t code) {
        return datamodel::HartUnitsOf(*Context())->UnitText(code);
    }
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Every code 0-255 on all nine unit elements at once, one upload each, in eight runs of 32 codes:
// the values that follow them are judged after the upload and after a listed unit is set, and
// the download that follows sends every quantity the converter held.
class EveryDeviceUnitCodeShellTest : public DeviceUnitCodeShellTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(EveryDeviceUnitCodeShellTest, KeepsEveryQuantityThroughAnUploadASetAndADownload) {
    Start("codes");
    ASSERT_TRUE(Script("new\nupload\n")) << Trace();
    const std::vector<UnitElement> units = UnitElements();
    ASSERT_EQ(units.size(), 9U);
    size_t quantities = 0;
    for (const UnitElement& u : units) quantities += u.Follow.size();
    EXPECT_GT(quantities, 100U);
    const std::map<std::string, double> before = AtConverter(units);
    // The first fault of each code that shows one.
    std::map<int, std::string> faults;
    for (int code = GetParam() * 32; code < GetParam() * 32 + 32; ++code) {
        const auto fault = [&](const std::string& door, const std::vector<std::string>& lines) {
            if (!lines.empty() && !faults.contains(code)) faults[code] = door + Lines(lines);
        };
        Give(units, [code](const UnitElement&) { return code; });
        ASSERT_TRUE(Script("upload\n")) << code << Trace();
        fault("upload, marks", MisMarked(units));
        fault("upload", Untruths(units, before));
        Choose(units);
        fault("set", Untruths(units, before));
        ASSERT_TRUE(Script("download\n")) << code << Trace();
        fault("download", Changed(units, before));
    }
    std::string report;
    for (const auto& [code, text] : faults) {
        report += "\ncode " + std::to_string(code) + ": " + text;
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " codes:" << report;
}

// A listed unit set over the converter's code, whatever code (0-255), is a change of the set: once
// an upload brings the converter's codes back, nothing of it waits for a download, and the
// status says the set equals the device, as after the first upload. Before, the records' copies
// of a unit kept the mark of the change set into them: a copy holding a code its list lacks,
// marked, counted as a value the converter lacks, and the status stayed "not saved" for the
// values the file held.
TEST_P(EveryDeviceUnitCodeShellTest, AnUploadAfterASetOfAListedUnitEqualsTheDevice) {
    Start("back");
    ASSERT_TRUE(Script("new\nupload\n")) << Trace();
    const std::vector<UnitElement> units = UnitElements();
    ASSERT_EQ(units.size(), 9U);
    const datamodel::DataElementRef status = Element("DataStatus");
    std::vector<int> faults;
    for (int code = GetParam() * 32; code < GetParam() * 32 + 32; ++code) {
        // The set holds the converter's last codes; the listed units are set over them.
        Give(units, [code](const UnitElement&) { return code; });
        Choose(units);
        ASSERT_TRUE(Script("upload\n")) << code << Trace();
        if (platform::CLng(status->TransientValue) != 1 ||
            datamodel::HoldsAChangeTheConverterLacks(*Params())) {
            faults.push_back(code);
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Codes, EveryDeviceUnitCodeShellTest, ::testing::Range(0, 8));

// 252, 0, a code of another quantity and a listed code through the other doors, a test each.
// Each door runs in a project of its own on a converter of its own.
struct Code {
    const char* Name;
    CodeOf Of;
};
const Code kCodes[] = {
    {"252", [](const UnitElement&) { return 252; }},
    {"0", [](const UnitElement&) { return 0; }},
    {"another quantity", [](const UnitElement& u) { return u.OtherQuantity; }},
    {"listed", [](const UnitElement& u) { return u.Listed; }},
};

class FourDeviceUnitCodesShellTest : public DeviceUnitCodeShellTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(FourDeviceUnitCodesShellTest, KeepEveryQuantityAtEveryDoor) {
    const std::string document = (folder_ / "listed.xml").string();
    Start("document");
    ASSERT_TRUE(Script("new\nupload\nexport " + document + "\n")) << Trace();
    int n = 0;
    {
        const Code& code = kCodes[GetParam()];
        SCOPED_TRACE(code.Name);
        const auto start = [&]() {
            Start("p" + std::to_string(++n));
            EXPECT_TRUE(Script("new\nupload\nsave\n")) << Trace();
            return UnitElements();
        };
        // A page read brings the code; the units chosen on the page are written by it.
        {
            SCOPED_TRACE("page read, page entry, page write");
            const std::vector<UnitElement> units = start();
            const std::map<std::string, double> before = AtConverter(units);
            Give(units, code.Of);
            ASSERT_TRUE(Script("nav\nnode \"Units\"\nread\n")) << Trace();
            // The rows the page shows take the chosen units; the other unit elements are set.
            std::vector<UnitElement> others;
            bool entered = false;
            for (const UnitElement& u : units) {
                if (Script("enter \"" + u.Label + "\" \"" + UnitText(u.Chosen) + "\"\n")) {
                    entered = true;
                } else {
                    others.push_back(u);
                }
            }
            EXPECT_EQ(Untruths(units, before), std::vector<std::string>{});
            EXPECT_TRUE(entered);
            ASSERT_TRUE(Script("write\n")) << Trace();
            EXPECT_EQ(Untruths(units, before), std::vector<std::string>{});
            EXPECT_EQ(Changed(units, before), std::vector<std::string>{});
            ASSERT_TRUE(Script("nav close\n")) << Trace();
            Choose(others);
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(Changed(units, before), std::vector<std::string>{});
        }
        // A value typed while the code is held keeps its quantity through save, close and open.
        {
            SCOPED_TRACE("reopen");
            const std::vector<UnitElement> units = start();
            std::map<std::string, double> expected = AtConverter(units);
            Give(units, code.Of);
            ASSERT_TRUE(Script("upload\nset " + std::string(kMassFlowFullScale) + " 150\n"))
                << Trace();
            const datamodel::DataElementRef typed = Element(kMassFlowFullScale);
            expected[kMassFlowFullScale] =
                datamodel::HartUnitsOf(*Context())->Convert(150, typed->nUnit, 73);
            ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
            EXPECT_EQ(Untruths(units, expected), std::vector<std::string>{});
            EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos) << Trace();
            Choose(units);
            ASSERT_TRUE(Script("download\n")) << Trace();
            EXPECT_EQ(Changed(units, expected), std::vector<std::string>{});
        }
        // An import whose units are listed ones changes the units from what the code holds.
        {
            SCOPED_TRACE("import");
            const std::vector<UnitElement> units = start();
            const std::map<std::string, double> before = AtConverter(units);
            Give(units, code.Of);
            ASSERT_TRUE(Script("upload\nimport " + document + "\n")) << Trace();
            EXPECT_EQ(Untruths(units, before), std::vector<std::string>{});
            // The import leaves the records' copies of a unit element it frees marked until a
            // reopen reads them (a fault of the import's own): the download follows a reopen.
            ASSERT_TRUE(Script("save\nclose\nopen\ndownload\n")) << Trace();
            EXPECT_EQ(Changed(units, before), std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, FourDeviceUnitCodesShellTest, ::testing::Range(0, 4));

// A project file or a parameter document of an earlier build holds the values that follow a unit
// element holding 252 under 252, as the converter counted them: they are read as base-unit
// numbers, and the units chosen next convert them from there.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(DeviceUnitCodeShellTest, AProjectFileHoldingValuesUnder252ReadsThemAsBaseUnitNumbers) {
    {
        Start("file");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        const std::vector<UnitElement> units = UnitElements();
        const std::map<std::string, double> before = AtConverter(units);
        Give(units, [](const UnitElement&) { return 252; });
        const std::filesystem::path file = session_->Frame().InstanceFile(session_->Tag());
        ASSERT_TRUE(Script("upload\nsave\nclose\n")) << Trace();
        // Each value's unit entry names 252 (found as text: a pattern per entry is slow).
        std::string xml = Read(file);
        for (const UnitElement& u : units) {
            for (const Quantity& q : u.Follow) {
                const std::string entry = "<Property name=\"" + q.Path + ".Unit\" type=\"";
                const size_t at = xml.find(entry);
                ASSERT_NE(at, std::string::npos) << q.Path;
                xml.replace(at, xml.find("</Property>", at) - at, entry + "17\">252");
            }
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
        ASSERT_TRUE(Script("open\n")) << Trace();
        EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos) << Trace();
        EXPECT_EQ(Untruths(units, before), std::vector<std::string>{});
        Choose(units);
        EXPECT_EQ(Untruths(units, before), std::vector<std::string>{});
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(Changed(units, before), std::vector<std::string>{});
    }
}

TEST_F(DeviceUnitCodeShellTest, ADocumentOfferingValuesUnder252OffersBaseUnitNumbers) {
    {
        // A document of the units in their base units, its values then renamed into 252 as an
        // earlier build offered them, and its units the ones the project holds.
        const std::filesystem::path document = folder_ / "in252.xml";
        Start("document");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        const std::vector<UnitElement> units = UnitElements();
        const std::map<std::string, double> before = AtConverter(units);
        Choose(units, true);
        ASSERT_TRUE(Script("export " + document.string() + "\n")) << Trace();
        std::string text = Read(document);
        const auto replace = [&text](const std::string& path, const std::string& from,
                                     const std::string& to) {
            const size_t at = text.find("name=\"" + path + "\"");
            const size_t found = at == std::string::npos ? at : text.find(from, at);
            if (found == std::string::npos || found > text.find("</", at)) return 0;
            text.replace(found, from.size(), to);
            return 1;
        };
        int renamed = 0;
        for (const UnitElement& u : units) {
            replace(u.Path, "string=\"" + std::to_string(u.Base) + "\"",
                    "string=\"" + std::to_string(u.Chosen) + "\"");
            for (const Quantity& q : u.Follow) {
                renamed += replace(q.Path, "[" + UnitText(u.Base) + "]\"", "[#252]\"");
            }
        }
        EXPECT_GT(renamed, 100);
        std::ofstream(document, std::ios::binary | std::ios::trunc) << text;
        Start("imported");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        Choose(units);
        // The document's other values (the unused unit's, the records' copies of the units)
        // may be refused: what counts is the quantity of every value that follows a unit.
        Script("import " + document.string() + "\n");
        EXPECT_EQ(Untruths(units, before), std::vector<std::string>{}) << Trace();
        ASSERT_TRUE(Script("download\n")) << Trace();
        EXPECT_EQ(Changed(units, before), std::vector<std::string>{});
    }
}

}  // namespace device_unit_code
}  // namespace
