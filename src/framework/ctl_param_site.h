#pragma once
// ctlParamSite: the invisible parameter site of a page or method form. Init binds every
// parameter row (ctlParameter) of the user control the site sits on, in form order, each
// through a link of its own made from the prototype link the page passes; from then on the
// site hands the page's refresh, language, validation and enable requests on to the links.
//
// A row whose binding fails (its tag names no element) is reported through the context's
// error report, locked and left unbound; the other rows are bound all the same. A link that
// fails while the site passes a request on does not keep the later links from their turn;
// the first error reaches the caller afterwards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "framework/i_private_data_element.h"
#include "framework/i_private_param_link.h"
#include "widgets/control.h"

namespace framework {

class DTMContext;

class ctlParamSite : public widgets::Control {
  public:
    ctlParamSite();
    ~ctlParamSite() override;

    // Binds the rows of the site's user control (Parent); a site on no user control raises
    // 91. A site that is bound already is released first. ParamLink is the unbound prototype;
    // a null one raises 91.
    void Init(const std::shared_ptr<DTMContext>& DTMContext, const std::string& InvokeId,
              const ParamLinkPtr& ParamLink);
    // Every link's InitLanguageDependent.
    void SetLanguage(int32_t LanguageId);
    // UpdateParameter of the links bound to that element (same object or same name).
    void ParameterChanged(const DataElementPtr& element);
    // Every link's UpdateParameter.
    void ParameterSetChanged();
    // Every link's ValidateParameter: pending edits are committed.
    void ValidateParameters();
    // Rows accept input only while enabled; rows bound later follow the setting too.
    void SetEnabled(bool bEnabled);
    bool Enabled() const { return m_Enabled; }
    // The link of a row; null for a row this site has not bound.
    ParamLinkPtr GetParamLink(const widgets::Control& ctl) const;
    // Every link's TerminateLink; the site is unbound afterwards (also when a link failed).
    void Release();

    size_t LinkCount() const { return m_Links.size(); }
    const std::vector<ParamLinkPtr>& Links() const { return m_Links; }

  private:
    struct Binding {
        std::weak_ptr<ctlParameter> Control;
        ParamLinkPtr Link;
    };

    // Calls f for every bound link; the first error is raised again after all had their turn.
    template <class F>
    void ForEachLink(F&& f);

    std::vector<Binding> m_Bindings;
    std::vector<ParamLinkPtr> m_Links;
    bool m_Enabled = true;
};

using ctlParamSitePtr = std::shared_ptr<ctlParamSite>;

}  // namespace framework
