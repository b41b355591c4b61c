#pragma once
#include <functional>

namespace mosaicor::gui {

// The windows behind the steps of the main window that live in their own folders.
// Each hook shows its window modally (or runs its operation) over the active project;
// the main window has already refused the step when no configuration is active.
// An empty hook makes its step do nothing.
struct StepWindows {
  std::function<void()> communication;  // Step 2, "Set Communication"; Select_Type runs afterwards
  std::function<void()> bacnet_access;  // Step 3, "Set BACnet Access"
  std::function<void()> snmp_access;    // Step 4, "Set SNMP Access"
  std::function<void()> snmp_mib;       // Step 5, "SNMP MIB": the MIB generator
  // Step 6: the device update window, shown with its Bank_Type_Update set. Called after the
  // banks were compiled and written and the bank type is 0 to 2.
  std::function<void(int bank_type)> device_update;
};

}  // namespace mosaicor::gui
