#include "framework/communication_manager.h"

// Everything is inline for now; the device-transfer work adds the connection handling here.
