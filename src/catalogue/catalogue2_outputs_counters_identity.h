#pragma once
// The first stretch of the second catalogue builder, as constant rows in creation order. The
// builder applies them one after the other, first to last, before the password and user-unit
// records:
//   Catalogue2TerminalCD()      terminal C limits, terminal C/D outputs, ranges and limits of D
//   Catalogue2Counters()        counter selections and counter settings
//   Catalogue2IdentityDisplay() identity, trim points of outputs A and C, local display

#include <span>

#include "catalogue/catalogue_row.h"

namespace catalogue {

std::span<const CatalogueRow> Catalogue2TerminalCD();
std::span<const CatalogueRow> Catalogue2Counters();
std::span<const CatalogueRow> Catalogue2IdentityDisplay();

}  // namespace catalogue
