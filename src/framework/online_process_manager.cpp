#include "framework/online_process_manager.h"

// Everything is inline for now; the device-transfer work adds the processes here.
