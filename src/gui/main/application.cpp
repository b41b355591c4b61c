#include "gui/main/application.h"

#include "gui/about/about_window.h"
#include "gui/bacnet/bacnet_access_window.h"
#include "gui/checkout/checkout_window.h"
#include "gui/communication/par_gen_window.h"
#include "gui/ede/ede_import_window.h"
#include "gui/main/main_window.h"
#include "gui/mapping/byte_map_window.h"
#include "gui/mib/save_mib.h"
#include "gui/options/soft_options_window.h"
#include "gui/project/new_project_window.h"
#include "gui/project/open_conf_window.h"
#include "gui/monitoring/save_monitoring.h"
#include "gui/report/save_report.h"
#include "gui/snmp/snmp_access_window.h"
#include "gui/update/boot_tcp_window.h"

namespace mosaicor::gui {

Application::Application(const Workspace_Place& place, Services services)
    : main_(std::make_unique<TFMosaicoreFirmWare>(place, services)) {
  TFMosaicoreFirmWare* main = main_.get();
  Workspace& ws = main->workspace();

  // Creation order: new configuration, open configuration, About, software options,
  // communication settings, device update, BACnet access, EDE import, SNMP access.
  new_project_ = new TFNew_Project(ws, main);
  open_conf_ = new TFOpenConf(ws, main);
  about_ = new TFAbout(services, main);
  options_ = new TFSoftOptions(ws, services, [main] { main->Change_Language(); }, main);
  main->attach({new_project_, open_conf_, about_, options_});

  // Change_Language refreshes these after the main window (About takes no table texts).
  main->register_localized(new_project_);
  main->register_localized(open_conf_);
  main->register_localized(options_);

  // The step windows plug in here: create the window with `main` as parent, register it
  // for Change_Language when it shows table texts, and set its hook.
  StepWindows steps;
  auto* par_gen = new TFParGen(ws, main);
  main->register_localized(par_gen);
  steps.communication = [par_gen] { par_gen->Show_Modal(); };
  auto* boot_tcp = new TFBootTCP(ws, main);
  main->register_localized(boot_tcp);
  steps.device_update = [boot_tcp](int bank_type) {
    boot_tcp->Bank_Type_Update = bank_type;
    boot_tcp->exec();
  };
  // The EDE import window keeps the language it was created with: not registered.
  auto* ede_import = new TFImportEDEFile(main);
  auto* bacnet_access = new TFBACnetAccess(ws, *ede_import, main);
  main->register_localized(bacnet_access);
  steps.bacnet_access = [bacnet_access] { bacnet_access->exec(); };
  auto* snmp_access = new TFSNMP_Trap_Access(ws, main->copied_row(), main);
  main->register_localized(snmp_access);
  steps.snmp_access = [snmp_access] { snmp_access->exec(); };
  steps.snmp_mib = [main, &ws] { Save_MIB(main, ws); };
  main->set_step_windows(std::move(steps));

  // The byte map beside the steps reads the saved documents and edits nothing; a finding
  // opens the table window on its row.
  auto* byte_map = new TFByteMap(ws, main);
  byte_map->set_open_row([bacnet_access, snmp_access](MapTable table, int row) {
    switch (table) {
      case MapTable::Read: bacnet_access->Show_Row(false, row); break;
      case MapTable::Write: bacnet_access->Show_Row(true, row); break;
      case MapTable::SnmpRead: snmp_access->Show_Row(SnmpTable::Read, row); break;
      case MapTable::SnmpWrite: snmp_access->Show_Row(SnmpTable::Write, row); break;
    }
  });
  main->set_byte_map_window([byte_map] { byte_map->Show_Modal(); });

  // The as-built report of the saved documents, opened in the browser when the user wants.
  main->set_report_action([main, &ws, open_url = services.open_url] { Save_Report(main, ws, open_url); });
  main->set_monitoring_action([main, &ws] { Save_Monitoring(main, ws); });
  main->set_checkout_action([main, &ws] {
    auto* window = main->findChild<TFCheckout*>();
    if (!window) window = new TFCheckout(ws, main);
    window->show();
    window->raise();
  });
}

Application::~Application() = default;

}  // namespace mosaicor::gui
