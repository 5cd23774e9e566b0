#pragma once
// Turns catalogue rows into element creations, in table order.

#include <span>

#include "catalogue/catalogue_row.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace catalogue {

// The Variant a constant value stands for (Empty for NoValue()).
platform::Variant ToVariant(const ConstValue& value);

// Creates every row's element or record in order. Errors of the container or of a setter (a
// path created twice, a link without a unit element) reach the caller.
void ApplyCatalogueRows(framework::Parameters& Parameters, std::span<const CatalogueRow> rows);

}  // namespace catalogue
