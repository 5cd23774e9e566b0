// clsNavigation: the navigation object of a DTM instance (DTMState::Navigation). It keeps the
// tree file "NavTree.xml" of the XML data folder and hands out the current tree: the tree of
// the file with the nodes of FDT functions shown or hidden by the current function list, then
// the nodes that the device's configuration does not have hidden (the tree-visibility hook).
// Nothing is cached: every request builds the current tree afresh.
//
// Tree file: root "treeview" with nested "node" elements carrying "key" ("Node0", ...),
// "functionId", "ctl" (ProgID of the node's page), "caption" and "invisibleStatus" ("true"
// hides the node, "false" or an empty value shows it).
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

    clsNavigation();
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
    // The current tree, computed from the stored tree, the function list of the context's
    // function manager and the tree-visibility hook; the stored tree stays as it is. A stored
    // tree that does not parse shows its parse-error text in a message box and gives ""; a
    // function list that does not parse is reported to the frame (DTMContext::ErrorMessage)
    // and gives "". An error of the computation (the visibility rules without a data model)
    // is traced and gives "". Without an attached context the stored tree as it is.
    std::string CurTreeStructure() const;

    // Computes the current tree (also while no user interface receives it) and hands it to
    // every registered user interface that receives trees (INavigTreeReceiver), in
    // registration order. Nothing reaches the caller: a failing
    // computation or receiver is traced, and the other receivers still get the tree.
    void UpdateCurTreeStructure() override;

  private:
    std::string ComputeCurrentTree(framework::DTMContext& context) const;

    clsHiddenRef m_DTMContext;
    // The tree texts are shared by the instances of the process until one stores another tree.
    std::shared_ptr<const std::string> m_InitialTree;
    std::shared_ptr<const std::string> m_StoredTree;
};

}  // namespace dtm
