#pragma once
// The first fifteen groups of the first catalogue builder, as row tables in creation order.
// The builder applies the four spans one after the other; together they create 140 records
// (114 command-128 records, 20 write-only command records, 6 command-129 records) and 213
// further elements, 493 data elements in all.

#include <span>

#include "catalogue/catalogue_row.h"

namespace catalogue {

// Groups 1 to 7: trend page settings, simulation values, backup function and parameter-copy
// commands, service elements, order-code records, hardware records, HART operating mode and
// the scaling of the local display's graphic page.
std::span<const CatalogueRow> Catalogue1Groups01To07();

// Group 8: the twelve unit elements, each followed by its coupled and unit-dependent links.
std::span<const CatalogueRow> Catalogue1Group08Units();

// Groups 9 to 11: measured values, command-129 system commands and write-only test values.
std::span<const CatalogueRow> Catalogue1Groups09To11();

// Groups 12 to 15: display language, measured values of terminals A and C, concentration
// enables, measuring ranges of terminals A and C with the diagnosis selections, and the
// concentration coefficients.
std::span<const CatalogueRow> Catalogue1Groups12To15();

}  // namespace catalogue
