/*
 * Gives a set of controls their captions in the dictionary's current texts. Each control is
 * filtered by kind, its key is built from prefix, name and index, and the text found is expanded
 * and written back. A missing text travels as an empty optional, which leaves the caption as it
 * was.
 */
#include "ui/frame/localize_controls.h"

#include "datamodel/text_services.h"
#include "framework/ctl_parameter.h"
#include "framework/language_dictionary.h"
#include "platform/vb_error.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace ui {

namespace {

// The separator of the own controls is named by its class (it lies in a higher library).
constexpr const char* kSeparatorClass = "ctlSeparator";

// The casts also accept classes derived from these kinds. Tab strips are absent because the caller
// handles them before asking.
bool TakesCaption(const widgets::Control& control) {
    return dynamic_cast<const widgets::Frame*>(&control) != nullptr ||
           dynamic_cast<const widgets::CommandButton*>(&control) != nullptr ||
           dynamic_cast<const widgets::Label*>(&control) != nullptr ||
           dynamic_cast<const widgets::CheckBox*>(&control) != nullptr ||
           dynamic_cast<const widgets::OptionButton*>(&control) != nullptr ||
           dynamic_cast<const widgets::Menu*>(&control) != nullptr ||
           control.TypeName() == kSeparatorClass;
}

// Prefix, name and, for an array member, "_" and the index.
std::string CaptionKey(const std::string& prefix, const widgets::Control& control) {
    std::string key = prefix;
    // A nameless control yields the bare prefix, which callers recognise by its length and skip.
    if (control.Name().empty()) return key;
    key += control.Name();
    if (control.IsArrayMember()) {
        key += '_';
        key += std::to_string(control.Index());
    }
    return key;
}

// The expanded text of key, or nothing.
std::optional<std::string> CaptionText(framework::DTMContext& context,
                                       const platform::XmlNode& keys, const std::string& key) {
    const platform::Variant value = context.Dictionary()->Lookup(keys, key, "text");
    // Anything but a string counts as no entry, so it never blanks a caption.
    if (!value.IsString()) return std::nullopt;
    return datamodel::ExpandTextRefs(value.StringRef(), context, keys);
}

}  // namespace

void LocalizeControls(framework::DTMContext& DTMContext, const std::string& Prefix,
                      const std::vector<widgets::ControlPtr>& Controls) {
    // Fetched once and used for all lookups and text references of this call.
    const platform::XmlNode keys = DTMContext.Dictionary()->Section("keys");
    for (const widgets::ControlPtr& control : Controls) {
        if (!control || dynamic_cast<const framework::ctlParameter*>(control.get()) != nullptr) {
            continue;
        }
        if (auto* tabs = dynamic_cast<widgets::TabStrip*>(control.get())) {
            const std::string key = CaptionKey(Prefix, *tabs);
            // Without a name there is no key of its own, so nothing is looked up.
            if (key.size() <= Prefix.size()) continue;
            const size_t count = tabs->Tabs().size();
            for (size_t n = 1; n <= count; ++n) {
                // Keys count from 1, the collection from 0: with prefix "X_" and name "tabs",
                // "X_tabs.2" sets Tabs()[1].
                if (auto text = CaptionText(DTMContext, keys, key + "." + std::to_string(n))) {
                    tabs->Tabs()[n - 1].Caption = *text;
                }
            }
            continue;
        }
        if (!TakesCaption(*control)) continue;
        const std::string key = CaptionKey(Prefix, *control);
        if (key.size() <= Prefix.size()) continue;
        if (auto text = CaptionText(DTMContext, keys, key)) {
            if (control->Has(widgets::kCaption)) {
                control->SetCaption(*text);
            } else {
                // Kinds without the built-in caption member take the text through their named
                // property instead.
                control->SetProperty("Caption", platform::Variant(*text));
            }
        }
    }
}

}  // namespace ui
