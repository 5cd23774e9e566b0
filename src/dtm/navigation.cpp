#include "dtm/navigation.h"

#include <exception>

#include "dtm/trace.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/xml_helpers.h"
#include "platform/xml.h"

namespace dtm {

void clsNavigation::AttachDTMContext(framework::DTMContext& DTMContext) {
    m_DTMContext.SetItem(DTMContext.shared_from_this());
    m_InitialTree.clear();
    try {
        const auto doc = platform::XmlDocument::Create();
        if (DTMContext.XMLHelpers() &&
            doc->Load(DTMContext.XMLHelpers()->XMLDataPath() / kTreeFileName)) {
            m_InitialTree = doc->Xml();
        }
    } catch (const std::exception&) {
        m_InitialTree.clear();
    }
    m_StoredTree = m_InitialTree;
}

std::shared_ptr<framework::DTMContext> clsNavigation::DTMContext() const {
    return m_DTMContext.ItemAs<framework::DTMContext>();
}

void clsNavigation::SetCurTreeStructure(const std::string& New_CurTreeStructure) {
    if (New_CurTreeStructure == m_StoredTree) return;
    m_StoredTree = New_CurTreeStructure;
    UpdateCurTreeStructure();
}

std::string clsNavigation::CurTreeStructure() const {
    return m_StoredTree;
}

void clsNavigation::UpdateCurTreeStructure() {
    const std::string source = "clsNavigation-UpdateCurTreeStructure";
    const auto context = DTMContext();
    WriteTrace(source, "Begin", context.get());
    // The navigation containers come with the user-interface frame; until then no open user
    // interface takes a tree.
    WriteTrace(source, "End", context.get());
}

}  // namespace dtm
