#include "framework/parameter_xml.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

constexpr int32_t kElementModeDeviceCommand = 0x4;

std::string Tail(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void WriteDeviceType(platform::XmlNode root, const DtmDeviceType& type) {
    platform::XmlNode node = XMLHelpers::appendElement(root, "fdt:DtmDeviceType");
    if (!type.ManufacturerId().IsEmpty())
        XMLHelpers::setAttribute(node, "manufacturerId", type.ManufacturerId());
    if (!type.DeviceTypeId().IsEmpty())
        XMLHelpers::setAttribute(node, "deviceTypeId", type.DeviceTypeId());
    if (!type.DeviceRevision().IsEmpty())
        XMLHelpers::setAttribute(node, "deviceRevision", type.DeviceRevision());
    platform::XmlNode version = XMLHelpers::appendElement(node, "fdt:VersionInformation");
    version.SetAttribute("name", type.Name());
    version.SetAttribute("vendor", type.Vendor());
}

// The device tag: the value of "~/Tag" as text, "" when there is none or it has no text form.
std::string DeviceTag(const Parameters& parameters) {
    DataElementPtr tag = parameters.Find("~/Tag");
    if (!tag) return "";
    try {
        return platform::CStr(tag->IPrivateDataElement_TransientValue());
    } catch (const platform::VbError&) {
        return "";
    }
}

// The fdt:Value/fdt:Display child of a variable; Nothing when it has none.
platform::XmlNode DisplayNode(const platform::XmlNode& variable) {
    const platform::XmlNode value = XMLHelpers::FindChild(variable, "Value");
    return value ? XMLHelpers::FindChild(value, "Display") : platform::XmlNode();
}

// The display text the element writes into a parameter variable now; nullopt when it writes
// none (an element that never goes into a document).
std::optional<std::string> DisplayText(IPrivateDataElement& element, platform::XmlNode scratch,
                                       DTMContext& context) {
    platform::XmlNode variable = XMLHelpers::appendElement(scratch, "fdt:DtmVariable");
    std::optional<std::string> text;
    if (element.IPrivateDataElement_WriteToDtmVariable(variable, context)) {
        if (const platform::XmlNode display = DisplayNode(variable)) {
            text = display.GetAttribute("string");
        }
    }
    if (variable.ParentNode()) scratch.RemoveChild(variable);
    return text;
}

// One variable offered to one element it names.
struct Offer {
    platform::XmlNode Variable;
    DataElementPtr Element;
    // The variable offers a value to an element that may take one: only such offers are
    // settled after the first pass.
    bool Settles = false;
    // The variable offers the display text the element showed before the import.
    bool AsBefore = false;
    // What the element showed once it took the document's value (for AsBefore: that text).
    std::optional<std::string> Held;
    bool Refused = false;
    // The count of values taken when the element's rules last put its value back; none since:
    // offered again, the rules would put it back again (and tell the user again).
    std::optional<size_t> PutBackAt;
    // An unchanged value that gives way to a value the document changed (a twin of it).
    bool Yielded = false;
};

// Takes a document's variables over so that the data set ends as the document says, whatever
// the order of its variables. First every variable that changes its element is offered, in
// document order; one that offers what its element showed before is offered without its value
// once that element has moved, so that a twin the document leaves as it was does not undo the
// other's new value (while it still shows it, its value is given: the element's own). Then, while
// anything moves: a changed value that a later one's rules altered is offered again, so is every
// value refused so far (judged now under the units and ranges the later values set), and an
// unchanged value that a rule altered during the import (a type resetting its size) is offered
// again, unless taking it alters a value the document changed, or it shows what its twin (the
// same member of another record) the document changed shows: it then gives way. A value its
// element does not hold at the end counts as refused.
// The elements the document being taken over gives a value of their own, by name.
struct OwnValues {
    const Parameters* Owner = nullptr;
    std::unordered_set<std::string> Names;
};
thread_local const OwnValues* tOwnValues = nullptr;

class Import {
  public:
    explicit Import(DTMContext& context) : m_Context(context) {
        m_Scratch = platform::XmlDocument::Create();
        m_ScratchRoot = XMLHelpers::appendElement(m_Scratch->AsNode(), "FDT");
        m_ScratchRoot.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    }

    void Run(std::vector<Offer>& offers) {
        // What each element shows before any value is taken.
        std::vector<std::optional<std::string>> before;
        before.reserve(offers.size());
        for (const Offer& offer : offers) before.push_back(Shown(offer));
        // Twins the document gives values of their own keep them: a copy from one goes to a
        // twin the document leaves as it was only.
        OwnValues own{m_Context.Parameters().get(), {}};
        for (size_t i = 0; i < offers.size(); ++i) {
            const std::optional<std::string> offered = OfferedText(offers[i]);
            if (offered && offered != before[i]) {
                own.Names.insert(offers[i].Element->IPrivateDataElement_Name());
            }
        }
        const OwnValues* const outer = tOwnValues;
        tOwnValues = &own;
        struct Restore {
            const OwnValues* Outer;
            ~Restore() { tOwnValues = Outer; }
        } const restore{outer};
        for (size_t i = 0; i < offers.size(); ++i) {
            Offer& offer = offers[i];
            const std::optional<std::string> offered = OfferedText(offer);
            offer.AsBefore = offered && before[i] && *offered == *before[i];
            // A value offered as the element shows it is given too (it ends the state "holds
            // no valid value"); one a rule has moved meanwhile waits for the rounds below.
            const bool movedMeanwhile = offer.AsBefore && Shown(offer) != before[i];
            const DtmVariableImport outcome = Take(offer, !movedMeanwhile);
            offer.Settles = offered && outcome != DtmVariableImport::Skipped &&
                            outcome != DtmVariableImport::Locked;
            offer.Held = offer.AsBefore ? before[i] : Shown(offer);
        }
        for (int round = 0; round < kRounds; ++round) {
            bool moved = RestoreChanged(offers);
            moved = OfferRefusedAgain(offers) || moved;
            for (Offer& offer : offers) {
                if (!offer.Settles || !offer.AsBefore || offer.Refused || offer.Yielded ||
                    !Moved(offer)) {
                    continue;
                }
                if (FollowsAChangedTwin(offer, offers)) {
                    offer.Yielded = true;
                    continue;
                }
                moved = true;
                Take(offer, true);
                if (offer.Refused) continue;
                offer.Held = Shown(offer);
                if (RestoreChanged(offers)) offer.Yielded = true;
            }
            if (!moved) break;
        }
        for (Offer& offer : offers) {
            if (offer.Settles && !offer.Refused && !offer.Yielded && Moved(offer)) {
                offer.Refused = true;
            }
        }
    }

  private:
    // Changes that undo each other (two twins given different values) stop after this many.
    static constexpr int kRounds = 4;

    static platform::XmlNode Display(const Offer& offer) { return DisplayNode(offer.Variable); }

    static std::optional<std::string> OfferedText(const Offer& offer) {
        const platform::XmlNode display = Display(offer);
        return display ? display.GetAttribute("string") : std::nullopt;
    }

    std::optional<std::string> Shown(const Offer& offer) {
        return DisplayText(*offer.Element, m_ScratchRoot, m_Context);
    }

    bool Moved(const Offer& offer) { return Shown(offer) != offer.Held; }

    // The unchanged offer's element shows what the element of a value the document changed
    // shows, the same member of another record (its twin): it follows that change, and offering
    // it again would undo the twin's copy where the copy goes one way only.
    bool FollowsAChangedTwin(const Offer& offer, const std::vector<Offer>& offers) {
        const std::string member = Tail(offer.Element->IPrivateDataElement_Name());
        const std::optional<std::string> shown = Shown(offer);
        return std::any_of(offers.begin(), offers.end(), [&](const Offer& other) {
            return &other != &offer && other.Settles && !other.AsBefore && !other.Refused &&
                   other.Element != offer.Element &&
                   Tail(other.Element->IPrivateDataElement_Name()) == member &&
                   DisplayText(*other.Element, m_ScratchRoot, m_Context) == shown;
        });
    }

    // Offers the variable to its element, without its value unless withValue; an element that
    // takes the value over is announced, so the model's change handling and the rules run
    // (inside BeginUpdate/EndUpdate the pages are told once, at the end).
    DtmVariableImport Take(Offer& offer, bool withValue) {
        platform::XmlNode display = Display(offer);
        const std::optional<std::string> offered =
            display ? display.GetAttribute("string") : std::nullopt;
        const bool hide = offered && !withValue;
        if (hide) display.RemoveAttribute("string");
        DtmVariableImport outcome = DtmVariableImport::Skipped;
        const std::optional<std::string> shownBefore = Shown(offer);
        try {
            outcome =
                offer.Element->IPrivateDataElement_ImportDtmVariable(offer.Variable, m_Context);
        } catch (...) {
            if (hide) display.SetAttribute("string", *offered);
            throw;
        }
        if (hide) display.SetAttribute("string", *offered);
        if (outcome == DtmVariableImport::Taken) {
            m_Context.Parameters()->DataChanged(offer.Element, "");
            // A value its rules put back at once (a user unit's factor that would take a value
            // held in the unit beyond its range) is refused, not taken. Only an element that
            // shows its value in a document can be seen to put it back.
            if (shownBefore && Shown(offer) == shownBefore) {
                if (offer.AsBefore) {
                    // Offered as it showed before the import, it follows a value the document
                    // changed (a counter's command its set value): it gives way.
                    offer.Yielded = true;
                    outcome = DtmVariableImport::Unchanged;
                } else {
                    outcome = DtmVariableImport::Refused;
                    offer.PutBackAt = m_Taken;
                }
            } else {
                ++m_Taken;
            }
        }
        if (outcome == DtmVariableImport::Freed) {
            // The value stays as it was: no rule answers it as the user's change (a transducer
            // type announced as chosen resets its size), while its copies take its state. The
            // import's save writes the state that ended.
            const TrackChangesOff untracked(*m_Context.Parameters());
            m_Context.Parameters()->DataChanged(offer.Element, "");
        } else if (outcome == DtmVariableImport::Refused) {
            offer.Refused = true;
        }
        return outcome;
    }

    // Offers again every value refused so far: the document's later values may have made it
    // one the element takes (a user unit's factor that a value in the unit was given for, a
    // range it lies in), or one the element holds by now. True when one was taken.
    bool OfferRefusedAgain(std::vector<Offer>& offers) {
        bool taken = false;
        for (Offer& offer : offers) {
            if (!offer.Settles || !offer.Refused || offer.PutBackAt == m_Taken) continue;
            offer.Refused = false;
            const DtmVariableImport outcome = Take(offer, true);
            if (offer.Refused) continue;
            offer.Held = Shown(offer);
            taken = taken || outcome == DtmVariableImport::Taken;
        }
        return taken;
    }

    // Offers again every value the document changed that its element no longer shows; True
    // when there was one.
    bool RestoreChanged(std::vector<Offer>& offers) {
        bool restored = false;
        for (Offer& offer : offers) {
            if (!offer.Settles || offer.AsBefore || offer.Refused || !Moved(offer)) continue;
            restored = true;
            Take(offer, true);
            offer.Held = Shown(offer);
        }
        return restored;
    }

    DTMContext& m_Context;
    std::shared_ptr<platform::XmlDocument> m_Scratch;
    platform::XmlNode m_ScratchRoot;
    // The values taken so far (Offer::PutBackAt).
    size_t m_Taken = 0;
};

}  // namespace

bool DocumentGivesItsOwnValue(const Parameters& parameters, std::string_view name) {
    return tOwnValues != nullptr && tOwnValues->Owner == &parameters &&
           tOwnValues->Names.contains(std::string(name));
}

bool ParameterXml::IsPathAccepted(const std::string& parameterPath) {
    const std::string path = platform::Trim(parameterPath);
    return path.empty() || platform::SameText(path, "FDT") || platform::SameText(path, "/FDT");
}

bool ParameterXml::IsSelected(const IPrivateDataElement& element, int32_t flags) {
    if ((flags & kValuesOnly) == 0) return true;
    const std::string name = element.IPrivateDataElement_Name();
    if (name.empty() || EndsWith(name, "/")) return false;
    if (EndsWith(name, "/header")) return false;
    return (element.IPrivateDataElement_ElementMode() & kElementModeDeviceCommand) == 0;
}

std::string ParameterXml::GetParameters(DTMContext& context, const std::string& parameterPath,
                                        int32_t flags) const {
    if (!IsPathAccepted(parameterPath) || !context.Parameters()) return "";
    const Parameters& parameters = *context.Parameters();

    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kDtmParameterNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    if (context.DeviceType()) WriteDeviceType(root, *context.DeviceType());

    platform::XmlNode device = XMLHelpers::appendElement(root, "DtmDevice");
    device.SetAttribute("fdt:tag", DeviceTag(parameters));
    platform::XmlNode exported = XMLHelpers::appendElement(device, "ExportedVariables");
    platform::XmlNode variables = XMLHelpers::appendElement(exported, "fdt:DtmVariables");
    variables.SetAttribute("name", "Parameters");
    variables.SetAttribute("descriptor", "");

    for (const DataElementPtr& element : parameters.Snapshot()) {
        if (!element || !IsSelected(*element, flags)) continue;
        platform::XmlNode variable = XMLHelpers::appendElement(variables, "fdt:DtmVariable");
        variable.SetAttribute("name", element->IPrivateDataElement_Name());
        element->IPrivateDataElement_WriteToDtmVariable(variable, context);
    }
    return doc->Xml();
}

bool ParameterXml::SetParameters(const std::string& FdtXmlDocument, DTMContext& context,
                                 const std::string& parameterPath, int32_t flags,
                                 std::vector<std::string>* refused) const {
    if (!IsPathAccepted(parameterPath) || !context.Parameters()) return false;
    auto doc = XMLHelpers::createDocFromXML(FdtXmlDocument);
    if (!doc) return false;
    platform::XmlNode root = doc->DocumentElement();
    if (root.BaseName() != "FDT") return false;

    // Elements by the last segment of their name: a variable can only match an element whose
    // name ends in its own last segment.
    std::unordered_map<std::string, std::vector<DataElementPtr>> byTail;
    for (const DataElementPtr& element : context.Parameters()->Snapshot()) {
        if (element && IsSelected(*element, flags)) {
            byTail[Tail(element->IPrivateDataElement_Name())].push_back(element);
        }
    }

    // Every variable with the elements it names, in document order.
    std::vector<Offer> offers;
    for (const auto& variable : XMLHelpers::FindElements(root, "DtmVariable")) {
        auto name = variable.GetAttribute("name");
        if (!name || name->empty()) continue;
        auto found = byTail.find(Tail(*name));
        if (found == byTail.end()) continue;
        for (const DataElementPtr& element : found->second) {
            const std::string& elementName = element->IPrivateDataElement_Name();
            if (elementName != *name && !EndsWith(elementName, "/" + *name)) continue;
            Offer offer;
            offer.Variable = variable;
            offer.Element = element;
            offers.push_back(std::move(offer));
        }
    }
    // A document that names no element takes nothing over.
    if (offers.empty()) return false;

    Import import(context);
    import.Run(offers);
    for (const Offer& offer : offers) {
        if (offer.Refused && refused) refused->push_back(offer.Element->IPrivateDataElement_Name());
    }
    return std::none_of(offers.begin(), offers.end(),
                        [](const Offer& offer) { return offer.Refused; });
}

}  // namespace framework
