#pragma once
#include <filesystem>

#include "core/app/workspace.h"
#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"

namespace mosaicor::gui::test {

// Both table windows (the BACnet one with its import window), as the program creates them,
// over a workspace whose configuration "P" (a BACnet/IP project, SNMP map type 1) is active.
class TableWindowsFixture : public WorkspaceFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PROJECTS" / "P");
    activate_project(ws, "P");
    write("PROJECTS/P/ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>1</SNMP_MapType></ParGen>");
  }

  TFImportEDEFile import_window;
  TFBACnetAccess bacnet_window{ws, import_window};
  CopiedRow copied_row;
  TFSNMP_Trap_Access snmp_window{ws, copied_row};
};

}  // namespace mosaicor::gui::test
