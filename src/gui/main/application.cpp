#include "gui/main/application.h"

#include <type_traits>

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

namespace {

// The dialog in `slot`, built by `build` the first time; a window that refreshes its table
// texts (a LocalizedWindow) is registered then, so that later language changes reach it.
// About, the EDE import window and the byte map keep the texts they were built with.
template <typename T, typename Build>
T& on_first_use(T*& slot, TFMosaicoreFirmWare& main, Build build) {
  if (!slot) {
    slot = build();
    if constexpr (std::is_base_of_v<LocalizedWindow, T>) main.register_localized(slot);
  }
  return *slot;
}

}  // namespace

Application::Application(const Workspace_Place& place, Services services)
    : main_(std::make_unique<TFMosaicoreFirmWare>(place, services)), services_(std::move(services)) {
  TFMosaicoreFirmWare* main = main_.get();
  Workspace& ws = main->workspace();

  main->attach({[this]() -> TFNew_Project& { return new_project(); },
                [this]() -> TFOpenConf& { return open_conf(); }, [this]() -> TFAbout& { return about(); },
                [this]() -> TFSoftOptions& { return options(); }});

  // The step windows plug in here: a hook that shows the window built on first use.
  StepWindows steps;
  steps.communication = [this] { par_gen().Show_Modal(); };
  steps.device_update = [this](int bank_type) {
    TFBootTCP& boot_tcp = this->boot_tcp();
    boot_tcp.Bank_Type_Update = bank_type;
    boot_tcp.exec();
  };
  steps.bacnet_access = [this] { bacnet_access().exec(); };
  steps.snmp_access = [this] { snmp_access().exec(); };
  steps.snmp_mib = [main, &ws] { Save_MIB(main, ws); };
  main->set_step_windows(std::move(steps));

  // The byte map beside the steps reads the saved documents and edits nothing.
  main->set_byte_map_window([this] { byte_map().Show_Modal(); });

  // The as-built report of the saved documents, opened in the browser when the user wants.
  main->set_report_action([main, &ws, open_url = services_.open_url] { Save_Report(main, ws, open_url); });
  main->set_monitoring_action([main, &ws] { Save_Monitoring(main, ws); });
  main->set_checkout_action([this] {
    TFCheckout& window = checkout();
    window.show();
    window.raise();
  });
}

Application::~Application() = default;

TFNew_Project& Application::new_project() {
  return on_first_use(new_project_, *main_, [this] { return new TFNew_Project(main_->workspace(), main_.get()); });
}

TFOpenConf& Application::open_conf() {
  return on_first_use(open_conf_, *main_, [this] { return new TFOpenConf(main_->workspace(), main_.get()); });
}

TFAbout& Application::about() {
  return on_first_use(about_, *main_, [this] { return new TFAbout(services_, main_.get()); });
}

TFSoftOptions& Application::options() {
  return on_first_use(options_, *main_, [this] {
    TFMosaicoreFirmWare* main = main_.get();
    return new TFSoftOptions(main->workspace(), services_, [main] { main->Change_Language(); }, main);
  });
}

TFParGen& Application::par_gen() {
  return on_first_use(par_gen_, *main_, [this] { return new TFParGen(main_->workspace(), main_.get()); });
}

TFBootTCP& Application::boot_tcp() {
  return on_first_use(boot_tcp_, *main_, [this] { return new TFBootTCP(main_->workspace(), main_.get()); });
}

TFImportEDEFile& Application::ede_import() {
  return on_first_use(ede_import_, *main_, [this] { return new TFImportEDEFile(main_.get()); });
}

TFBACnetAccess& Application::bacnet_access() {
  return on_first_use(bacnet_access_, *main_,
                      [this] { return new TFBACnetAccess(main_->workspace(), ede_import(), main_.get()); });
}

TFSNMP_Trap_Access& Application::snmp_access() {
  return on_first_use(snmp_access_, *main_, [this] {
    return new TFSNMP_Trap_Access(main_->workspace(), main_->copied_row(), main_.get());
  });
}

TFCheckout& Application::checkout() {
  return on_first_use(checkout_, *main_, [this] { return new TFCheckout(main_->workspace(), main_.get()); });
}

// A finding of the byte map opens the table window on its row.
TFByteMap& Application::byte_map() {
  return on_first_use(byte_map_, *main_, [this] {
    auto* window = new TFByteMap(main_->workspace(), main_.get());
    window->set_open_row([this](MapTable table, int row) {
      switch (table) {
        case MapTable::Read: bacnet_access().Show_Row(false, row); break;
        case MapTable::Write: bacnet_access().Show_Row(true, row); break;
        case MapTable::SnmpRead: snmp_access().Show_Row(SnmpTable::Read, row); break;
        case MapTable::SnmpWrite: snmp_access().Show_Row(SnmpTable::Write, row); break;
      }
    });
    return window;
  });
}

}  // namespace mosaicor::gui
