#pragma once
// Second half of the first catalogue builder, in creation order: operation mode, output damping,
// RS485 Modbus and the pulse-value units, then the settings of terminals A, B and C. Every
// record is a command-128 record of kind 32 (sub-number 33), created writable; its members are
// read and written at positions 5, 9 and 13. Apply the spans in the order declared here.

#include <span>

#include "catalogue/catalogue_row.h"

namespace catalogue {

// Operation mode, time constants and low-flow cut-off of current outputs A and C, RS485 Modbus,
// pulse output D with the volume- and mass-per-pulse unit elements and their links.
std::span<const CatalogueRow> Catalogue1Groups16To19();
// Current, pulse/frequency and status output, limit switch and control input of terminal A.
std::span<const CatalogueRow> Catalogue1TerminalA();
// Current output with measuring ranges, pulse/frequency and status output, limit switch and
// control input of terminal B.
std::span<const CatalogueRow> Catalogue1TerminalB();
// Current output, status output and the first seven limit-switch variants of terminal C.
std::span<const CatalogueRow> Catalogue1TerminalC();

}  // namespace catalogue
