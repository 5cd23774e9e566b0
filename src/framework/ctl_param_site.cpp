/*
 * Binds the parameter rows on the parent control to links and fans later requests out to those
 * links. Init makes one link per row and records it twice: m_Links drives the fan-out and Release,
 * m_Bindings leads from a row to its link. Both lists grow together in Init and are emptied
 * together in Release. Bindings hold rows weakly and links strongly, so a binding does not keep
 * its row alive.
 */
#include "framework/ctl_param_site.h"

#include <exception>
#include <optional>

#include "framework/dtm_context.h"
#include "framework/status_icons.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "widgets/user_control.h"

namespace framework {

namespace {

std::string RowName(const ctlParameter& row) {
    std::string name = row.Name();
    if (row.IsArrayMember()) name += "(" + std::to_string(row.Index()) + ")";
    return name;
}

}  // namespace

ctlParamSite::ctlParamSite() : Control("ctlParamSite", widgets::kPosition) {}

// A site dropped without Release lets go of its links; a link that nobody else holds stops
// listening to its row when it goes.
ctlParamSite::~ctlParamSite() = default;

template <class F>
void ctlParamSite::ForEachLink(F&& f) {
    // Just a VbError is held back; an exception of another type leaves at once and the later links
    // get no turn.
    std::exception_ptr first;
    const std::vector<ParamLinkPtr> links = m_Links;  // a request may release the site
    for (const ParamLinkPtr& link : links) {
        try {
            f(*link);
        } catch (const platform::VbError&) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void ctlParamSite::Init(const std::shared_ptr<DTMContext>& DTMContext, const std::string& InvokeId,
                        const ParamLinkPtr& ParamLink) {
    if (!DTMContext || !ParamLink || Parent() == nullptr) {
        platform::RaiseError(platform::vbErrObjectNotSet);
    }
    // The arguments are checked before this, so a bad call leaves the existing bindings alone. An
    // error from Release leaves Init too, with the old links dropped and no row bound yet.
    if (!m_Links.empty()) Release();
    const std::shared_ptr<const StatusImages> images = StatusIcons();
    const std::vector<widgets::ControlPtr> controls = Parent()->Controls();
    for (const widgets::ControlPtr& control : controls) {
        auto row = std::dynamic_pointer_cast<ctlParameter>(control);
        if (!row) continue;
        ParamLinkPtr link = ParamLink->IPrivateParamLink_GetNewParamLink();
        try {
            link->IPrivateParamLink_InitLink(DTMContext, row, images, InvokeId);
        } catch (const platform::VbError& error) {
            // InitLink may have got part of the way, so the link is terminated. An error from that
            // is dropped so that the report below carries the reason the binding failed.
            try {
                link->IPrivateParamLink_TerminateLink();
            } catch (const platform::VbError&) {
            }
            row->SetLocked(true);
            DTMContext->ErrorMessage("Parameter control " + RowName(*row) + " (\"" +
                                     row->ParameterTag() + "\") not bound: #" +
                                     std::to_string(error.Number()) + ": " + error.Description());
            continue;
        }
        // An enabled site leaves the row's own setting as it is; just the disabled state is passed
        // on here.
        if (!m_Enabled) row->SetEnabled(false);
        m_Bindings.push_back({row, link});
        m_Links.push_back(std::move(link));
    }
}

void ctlParamSite::SetLanguage(int32_t LanguageId) {
    ForEachLink(
        [&](IPrivateParamLink& link) { link.IPrivateParamLink_InitLanguageDependent(LanguageId); });
}

void ctlParamSite::ParameterChanged(const DataElementPtr& element) {
    if (!element) return;
    const std::string name = element->IPrivateDataElement_Name();
    ForEachLink([&](IPrivateParamLink& link) {
        const DataElementPtr bound = link.IPrivateParamLink_DataElement();
        if (!bound) return;
        if (bound == element || platform::SameText(bound->IPrivateDataElement_Name(), name)) {
            link.IPrivateParamLink_UpdateParameter();
        }
    });
}

void ctlParamSite::ParameterSetChanged() {
    ForEachLink([](IPrivateParamLink& link) { link.IPrivateParamLink_UpdateParameter(); });
}

void ctlParamSite::ValidateParameters() {
    ForEachLink([](IPrivateParamLink& link) { link.IPrivateParamLink_ValidateParameter(); });
}

void ctlParamSite::SetEnabled(bool bEnabled) {
    m_Enabled = bEnabled;
    for (const Binding& binding : m_Bindings) {
        if (auto row = binding.Control.lock()) row->SetEnabled(bEnabled);
    }
}

ParamLinkPtr ctlParamSite::GetParamLink(const widgets::Control& ctl) const {
    for (const Binding& binding : m_Bindings) {
        // Without the lock, a new control at the address of a destroyed row could match by chance.
        const auto row = binding.Control.lock();
        if (row && row.get() == &ctl) return binding.Link;
    }
    return nullptr;
}

void ctlParamSite::Release() {
    std::optional<platform::VbError> first;
    // The lists are emptied before the first TerminateLink, so a call that comes back into the
    // site finds it unbound and a failing link cannot leave it half bound.
    const std::vector<ParamLinkPtr> links = std::move(m_Links);
    m_Links.clear();
    m_Bindings.clear();
    for (const ParamLinkPtr& link : links) {
        try {
            link->IPrivateParamLink_TerminateLink();
        } catch (const platform::VbError& error) {
            if (!first) first = error;
        }
    }
    if (first) throw *first;
}

}  // namespace framework
