#pragma once
// DTMState: the per-instance objects of a DTM instance that the framework does not know by
// type. The DTM object creates it, hands it to the context (DTMContext::SetDTMState) and calls
// Init; everything else reaches it late-bound through DTMContext::DTMState() and casts it.
//
// This layer lies below the data model, so the unit collection holds the unit elements as
// framework pointers; the model building refills it at the end of every build.

#include <memory>
#include <string>

#include "dtm/dtm_options.h"
#include "dtm/persist_man.h"
#include "framework/dtm_archive.h"
#include "framework/i_private_data_element.h"
#include "framework/op_phase.h"
#include "platform/collection.h"
#include "platform/variant.h"

namespace framework {
class DTMContext;
}

namespace dtm {

class DTMState : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "DTMState"; }

    std::shared_ptr<framework::OpPhase> LastOpPhase;
    // Registered with the context as a persistable part under its class name.
    std::shared_ptr<framework::DTMArchive> Archive;
    // The navigation object (tree of the user interface); null until the frame layer exists.
    platform::ObjectPtr Navigation;
    // Registered with the context as a persistable part under "clsPersistMan".
    std::shared_ptr<clsPersistMan> PersistMan;
    std::shared_ptr<clsDTMOptions> DTMOptions;
    // Every unit element of the parameter container (IsUnit True), in container order, without
    // keys. Filled by the model building; request coding walks it in this order.
    platform::Collection<framework::DataElementPtr> UnitCollection;
    // Device values changed what the tree shows while the change tracking was masked; the end
    // of the transfer recomputes the tree (UpdatePendingNavigationTree).
    bool NavigationTreePending = false;

    // Creates the members in the order operation phase, archive, options, navigation,
    // persistence manager, unit collection (empty) and registers the two persistable parts,
    // archive first. Errors of the context reach the caller.
    void Init(framework::DTMContext& DTMContext);
};

// The DTMState of a context; nullptr when the context holds none (or another object).
std::shared_ptr<DTMState> DTMStateOf(const framework::DTMContext& context);

// Has the instance's navigation object recompute the tree and hand it to the open navigation
// containers; nothing without a navigation object. A pending recomputation is done with it.
void UpdateNavigationTree(const framework::DTMContext& context);

// Device values (stored with the change tracking masked) changed what the tree shows: the tree
// is recomputed once the transfer that brought them has ended, not for every value.
void NoteNavigationTreeChange(const framework::DTMContext& context);
// The end of a transfer: recomputes the tree when device values changed it.
void UpdatePendingNavigationTree(const framework::DTMContext& context);

}  // namespace dtm
