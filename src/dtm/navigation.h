// clsNavigation: the navigation object of a DTM instance (DTMState::Navigation). It keeps the
// tree file "NavTree.xml" of the XML data folder and hands the navigation containers the
// current tree. The file is read once, when the context is attached; every instance of the
// process that reads the same unchanged file shares its text until it sets a tree of its own.
//
// Tree file: root "treeview" with nested "node" elements carrying "key" ("Node0", ...),
// "functionId", "ctl" (ProgID of the node's page), "caption" and "invisibleStatus".
#pragma once

#include <memory>
#include <string>

#include "dtm/hidden_ref.h"
#include "dtm/i_navigation.h"

namespace framework {
class DTMContext;
}

namespace dtm {

class clsNavigation : public INavigation {
  public:
    static constexpr const char* kTreeFileName = "NavTree.xml";

    std::string ClassName() const override { return "clsNavigation"; }

    // Keeps the context without owning it (the context owns DTMState, which owns this object)
    // and loads the tree file from the context's XML data folder. A file that is missing or
    // not well-formed leaves both trees empty; nothing is reported.
    void AttachDTMContext(framework::DTMContext& DTMContext);
    // The attached context; null before AttachDTMContext or once the context is gone.
    std::shared_ptr<framework::DTMContext> DTMContext() const;

    // The XML text of the tree file as loaded.
    const std::string& InitialTreeStructure() const { return *m_InitialTree; }
    // The tree from which the current tree is computed. A different text is stored and
    // handed to the open containers; an equal one changes nothing.
    void SetCurTreeStructure(const std::string& New_CurTreeStructure);
    // The current tree. For now the stored tree as it is: hiding withdrawn functions and the
    // nodes the device's configuration lacks comes with the navigation tree logic.
    std::string CurTreeStructure() const;

    // Hands the current tree to every open navigation container.
    void UpdateCurTreeStructure() override;

  private:
    clsHiddenRef m_DTMContext;
    std::shared_ptr<const std::string> m_InitialTree = std::make_shared<const std::string>();
    std::shared_ptr<const std::string> m_StoredTree = m_InitialTree;
};

}  // namespace dtm
