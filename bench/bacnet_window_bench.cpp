// The BACnet access window on a full document (512 read rows, 512 write rows, all enabled
// and valid): opening it (the Show steps, both grids filled and painted) and OK (validation
// of both tables and saving the document). Runs offscreen unless QT_QPA_PLATFORM says else.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "core/app/workspace.h"
#include "gui/bacnet/bacnet_access_window.h"
#include "gui/ede/ede_import_window.h"

namespace mosaicor {
namespace {

std::string full_document() {
  std::string xml = "<BACnet_Master_Access><BACnet_Read>";
  for (int i = 0; i < 512; ++i)
    xml += "<row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.1." + std::to_string(i % 250 + 1) +
           "\" Object_Type=\"Analog Input\" Instance=\"" + std::to_string(i) +
           "\" Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"\" "
           "Destination_Length=\"\" Destination_Address=\"\" PollTime=\"1000\" MaxError=\"0\" Position=\"" +
           std::to_string(i * 2 % 1024) + "\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"Input point " +
           std::to_string(i) + "\"/>";
  xml += "</BACnet_Read><BACnet_Write>";
  for (int i = 0; i < 512; ++i)
    xml += "<row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.1." + std::to_string(i % 250 + 1) +
           "\" Object_Type=\"Analog Value\" Data_Type=\"Real\" Instance=\"" + std::to_string(i) +
           "\" Property=\"Present Value (85)\" Priority=\"8\" NumByte=\"4\" Enable_Destination=\"N\" "
           "Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" OnChange=\"Y\" OnTimer=\"Y\" "
           "PollTime=\"1000\" MaxError=\"0\" Position=\"" + std::to_string(i * 2 % 1024) +
           "\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"Output point " + std::to_string(i) + "\"/>";
  return xml + "</BACnet_Write></BACnet_Master_Access>";
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "bacnet_window_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// A project folder of its own with ParGen.xml (BACnet/IP, fixed map: the conversion columns
// shown) and the full document; removed at the end.
struct Project {
  Project() : dir(std::filesystem::temp_directory_path() / ("mosaicor-bacnet-window-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ParGen.xml", std::ios::binary)
        << "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType></ParGen>";
    std::ofstream(dir / "BACnet_Master_Access.xml", std::ios::binary) << full_document();
    ws.project_folder = dir.string();
  }
  ~Project() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  Workspace ws;
};

// Show: the document loaded into both grids, the window laid out and painted.
void BM_BACnetWindowOpen(benchmark::State& s) {
  application();
  Project p;
  gui::TFImportEDEFile import_window;
  gui::TFBACnetAccess window(p.ws, import_window);
  for (auto _ : s) {
    window.show();
    window.repaint();
    QApplication::processEvents();
    s.PauseTiming();
    if (window.tables().read.cell(512, 2).empty()) s.SkipWithError("document not loaded");
    window.hide();
    QApplication::processEvents();
    s.ResumeTiming();
  }
}
BENCHMARK(BM_BACnetWindowOpen)->Unit(benchmark::kMillisecond);

// OK: Controllo_dati over 1024 rows, then the document written (temporary file + rename).
void BM_BACnetWindowOk(benchmark::State& s) {
  application();
  Project p;
  gui::TFImportEDEFile import_window;
  gui::TFBACnetAccess window(p.ws, import_window);
  window.show();
  QApplication::processEvents();
  for (auto _ : s) {
    window.Btn_OKClick();
    s.PauseTiming();
    if (window.result() != QDialog::Accepted) s.SkipWithError("OK did not save");
    window.setResult(0);
    s.ResumeTiming();
  }
}
BENCHMARK(BM_BACnetWindowOk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mosaicor
