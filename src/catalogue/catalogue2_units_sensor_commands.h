#pragma once
// The closing stretch of the second catalogue builder, in creation order: the display
// passwords, user-defined units, trim points of current output B, IO-HART mirrors and free
// HART variables; the sensor and factory records; the counter commands and the
// identification, status-byte and trend-log elements. The unit collection is filled after the
// last of these spans.

#include <span>

#include "catalogue/catalogue_row.h"

namespace catalogue {

// Passwords, user units, trim points of output B, IO-HART mirrors, free HART variables:
// 20 records with one member each and 7 single elements (67 elements).
std::span<const CatalogueRow> Catalogue2PasswordsUnitsHart();

// Flow sensor, density, filter, system control, transducer and calibration factors, read-back
// calibration records and sensor-drive settings: 73 records, 85 members and one single
// element (232 elements).
std::span<const CatalogueRow> Catalogue2SensorFactory();

// Counter command records, order-code identification, command-48 status bytes, trend-log path
// and zero editor: 20 write-only records with one member each and 34 single elements
// (94 elements).
std::span<const CatalogueRow> Catalogue2CommandsWizard();

}  // namespace catalogue
