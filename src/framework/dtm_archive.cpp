/*
 * Supplies empty bodies for the persistence interface, so new, load and save calls change nothing.
 */
#include "framework/dtm_archive.h"

namespace framework {

void DTMArchive::IPrivatePersist_InitNew(bool) {}

void DTMArchive::IPrivatePersist_ReadFromPropBag(const platform::PropertyBag&) {}

void DTMArchive::IPrivatePersist_WriteToPropBag(platform::PropertyBag&) {}

}  // namespace framework
