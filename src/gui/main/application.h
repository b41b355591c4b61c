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

// Program start: every window created once, the main window first (its FormCreate loads
// the settings and the language before any other window exists), then the dialogs, which
// apply the loaded texts in their own Set_Lang. The dialogs are children of the main
// window and die with it.
class Application {
 public:
  Application(const Workspace_Place& place, Services services);
  ~Application();

  TFMosaicoreFirmWare& main_window() { return *main_; }
  TFNew_Project& new_project() { return *new_project_; }
  TFOpenConf& open_conf() { return *open_conf_; }
  TFAbout& about() { return *about_; }
  TFSoftOptions& options() { return *options_; }

 private:
  std::unique_ptr<TFMosaicoreFirmWare> main_;
  TFNew_Project* new_project_;
  TFOpenConf* open_conf_;
  TFAbout* about_;
  TFSoftOptions* options_;
};

}  // namespace mosaicor::gui
