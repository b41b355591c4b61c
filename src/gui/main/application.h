#pragma once
#include <memory>
#include <string>

#include "core/app/workspace_place.h"
#include "gui/common/services.h"

namespace mosaicor::gui {

class TFMosaicoreFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFBootTCP;
class TFImportEDEFile;
class TFBACnetAccess;
class TFSNMP_Trap_Access;
class TFByteMap;
class TFCheckout;

// Program start: the main window only (its FormCreate loads the settings and the language).
// Every dialog is built the first time something asks for it, so it applies the texts of
// that moment in its own Set_Lang, and is kept for the rest of the run (what it shows
// between showings stays as before). The dialogs are children of the main window and die
// with it. Everything that reaches a dialog goes through these accessors.
class Application {
 public:
  Application(const Workspace_Place& place, Services services);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  TFMosaicoreFirmWare& main_window() { return *main_; }
  TFNew_Project& new_project();
  TFOpenConf& open_conf();
  TFAbout& about();
  TFSoftOptions& options();
  TFParGen& par_gen();
  TFBootTCP& boot_tcp();
  TFImportEDEFile& ede_import();
  TFBACnetAccess& bacnet_access();
  TFSNMP_Trap_Access& snmp_access();
  TFByteMap& byte_map();
  TFCheckout& checkout();

 private:
  std::unique_ptr<TFMosaicoreFirmWare> main_;
  Services services_;
  TFNew_Project* new_project_ = nullptr;
  TFOpenConf* open_conf_ = nullptr;
  TFAbout* about_ = nullptr;
  TFSoftOptions* options_ = nullptr;
  TFParGen* par_gen_ = nullptr;
  TFBootTCP* boot_tcp_ = nullptr;
  TFImportEDEFile* ede_import_ = nullptr;
  TFBACnetAccess* bacnet_access_ = nullptr;
  TFSNMP_Trap_Access* snmp_access_ = nullptr;
  TFByteMap* byte_map_ = nullptr;
  TFCheckout* checkout_ = nullptr;
};

}  // namespace mosaicor::gui
