// The byte map window: its cells in the colours of the map, its findings, the main
// window's button, and its picture for docs/screenshots.
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "gui/bacnet/bacnet_access_window.h"
#include "gui/common/qt_text.h"
#include "gui/grid/cell_grid.h"
#include "gui/main/main_window.h"
#include "gui/mapping/byte_grid_widget.h"
#include "gui/mapping/byte_map_window.h"
#include "gui/snmp/snmp_access_window.h"
#include "tests/gui/gui_fixture.h"
#include "core/texts/text_table.h"

namespace mosaicor::gui::test {
namespace {

// Drives the byte map window with small project documents built in the tests. The row helpers
// produce XML text, start_with() writes it into the two access documents of "Plant A", starts the
// program and activates that project, and Load_Map() then turns the saved files into cells and
// findings. Tests either construct the window directly on the workspace or click the main window's
// button. In the second case the click blocks while the dialog is open, so on_next_modal() has to
// be set up before it.
std::string bacnet_row(int position, int start_bit, int nbyte, const std::string& mnemonic) {
  return "<row Enable='Y' IP_Address_Slave_ID='192.168.0.20' Object_Type='Analog Input' Instance='1' "
         "Property='Present Value (85)' NumByte='" + std::to_string(nbyte) + "' Position='" + std::to_string(position) +
         "' StartBit='" + std::to_string(start_bit) + "' Mnemonic='" + mnemonic + "'/>";
}

// The unit of num_bits depends on the type: "Int" with 16 at position 40 covers bytes 40-41, while
// "String" with 5 at position 10 covers bytes 10-14. The description goes into a single-quoted
// attribute without escaping, so it must not contain an apostrophe or XML markup.
std::string snmp_row(const std::string& type, int position, int bit, int num_bits, const std::string& description) {
  return "<row Enable='Y' Community_Name='Public' Type='" + type + "' Position='" + std::to_string(position) +
         "' Bit='" + std::to_string(bit) + "' NumBits='" + std::to_string(num_bits) + "' Description='" +
         description + "'/>";
}

// The four tables saved in the configuration "Plant A" of the program folder `dir`.
template <typename Fixture>
class ByteMapTables : public Fixture {
 protected:
  void write_tables(const std::string& read, const std::string& write, const std::string& snmp_read,
                    const std::string& snmp_write) {
    write_file("BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>" + read + "</BACnet_Read><BACnet_Write>" +
                                               write + "</BACnet_Write></BACnet_Master_Access>");
    write_file("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + snmp_read + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                    snmp_write + "</SNMP_Trap_Write></SNMP_Trap>");
  }
  void write_file(const std::string& name, const std::string& text) { this->write("PROJECTS/Plant A/" + name, text); }
  // Two BACnet read rows that both fill byte 13; an SNMP read row takes bytes 10-14 out.
  void write_conflict() {
    write_tables(bacnet_row(10, 0, 4, "AI 1") + bacnet_row(13, 0, 2, "AI 2"), "", snmp_row("String", 10, 0, 5, "all"), "");
  }
};

// The window over a workspace with "Plant A" active.
class ByteMapWindowTest : public ByteMapTables<WorkspaceFixture> {
 protected:
  // "Plant A" active again with these tables saved in it.
  Workspace& start_with(const std::string& read, const std::string& write, const std::string& snmp_read,
                        const std::string& snmp_write) {
    write_tables(read, write, snmp_read, snmp_write);
    activate_project(ws, "Plant A");
    return ws;
  }
  Workspace& start_with_conflict() {
    write_conflict();
    activate_project(ws, "Plant A");
    return ws;
  }
};

// The window as the main window opens it.
class ByteMapFromMainWindow : public ByteMapTables<ShellFixture> {
 protected:
  // Starts the program with "Plant A" active and these tables saved in it.
  void start_with(const std::string& read, const std::string& write, const std::string& snmp_read,
                  const std::string& snmp_write) {
    write_tables(read, write, snmp_read, snmp_write);
    start();
    activate_project(app->main_window().workspace(), "Plant A");
  }
  void start_with_conflict() {
    write_conflict();
    start();
    activate_project(app->main_window().workspace(), "Plant A");
  }
};

TEST_F(ByteMapWindowTest, PaintsTheConflictCellRedAndListsTheConflict) {
  TFByteMap window(start_with_conflict());
  ASSERT_TRUE(window.Load_Map());
  const QImage image = window.grid().grab().toImage();
  // Samples the middle of a cell, which must therefore show the plain cover colour. cell_rect()
  // gives widget coordinates, and these match image pixels only at a device pixel ratio of 1.
  auto colour_of = [&](int byte) { return image.pixelColor(window.grid().cell_rect(byte).center()); };
  EXPECT_EQ(colour_of(13), cover_colour(ByteCover::Conflict));
  EXPECT_EQ(colour_of(12), cover_colour(ByteCover::BothSides));
  EXPECT_EQ(colour_of(15), cover_colour(ByteCover::Free));

  ASSERT_EQ(window.findings_list().count(), 1);
  EXPECT_EQ(window.findings_list().item(0)->text(),
            "Conflict at byte 13: Read row 1 \"AI 1\" and Read row 2 \"AI 2\" both fill it");
  // The same finding, in the same words, as `mosaicor-cli map` lists it.
  EXPECT_NE(byte_map_listing(window.map()).find(window.findings_list().item(0)->text().toStdString()),
            std::string::npos);
}

// A BACnet read row feeding a BACnet write row is a finding of its own kind, the fed row
// first to open; the summary counts it.
TEST_F(ByteMapWindowTest, RowsMeetingTheirOwnSideAreFindingsOfTheirOwnKind) {
  // AI 1 fills 10-13 and AO 1 reads 12-13, so they meet on 12-13. With no SNMP rows other findings
  // can stand beside this one, which is why the test searches the lines instead of expecting a
  // count.
  TFByteMap window(start_with(bacnet_row(10, 0, 4, "AI 1"), bacnet_row(12, 0, 2, "AO 1"), "", ""));
  ASSERT_TRUE(window.Load_Map());
  QStringList lines;
  for (int i = 0; i < window.findings_list().count(); ++i) lines << window.findings_list().item(i)->text();
  EXPECT_TRUE(lines.contains("Own side: Read row 1 \"AI 1\" fills bytes 12-13, which Write row 1 \"AO 1\" reads"))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(window.findChild<QLabel*>("L_Summary")->text().endsWith("1 own-side meeting"));
}

// A finding of long Mnemonics keeps both names whole: the line wraps within the list and
// its tooltip holds the whole text.
TEST_F(ByteMapWindowTest, AFindingOfLongMnemonicsShowsItsWholeTextAsATooltip) {
  const std::string name = "Boiler return temperature of the north wing plant room, lower level, primary circuit";
  TFByteMap window(start_with(bacnet_row(10, 0, 4, name + " 1") + bacnet_row(13, 0, 2, name + " 2"), "", "", ""));
  ASSERT_TRUE(window.Load_Map());
  window.show();
  QListWidget& list = window.findings_list();
  ASSERT_GE(list.count(), 1);
  QListWidgetItem* conflict = list.item(0);
  EXPECT_TRUE(conflict->text().contains(QString::fromStdString(name + " 2"))) << conflict->text().toStdString();
  EXPECT_EQ(conflict->toolTip(), conflict->text());
  EXPECT_GT(list.visualItemRect(conflict).height(), 2 * list.fontMetrics().height());  // wrapped, not cut
  EXPECT_LE(list.visualItemRect(conflict).right(), list.viewport()->width());
}

// Every kind of finding at once makes the longest summary: it wraps inside the panel.
TEST_F(ByteMapWindowTest, ASummaryOfEveryKindStaysInsideTheWindow) {
  // AI 1 and AI 2 collide on byte 13, AI 3 runs over 1022-1025, AO 1 reads bytes 12-13 that AI 1
  // fills, AO 2 reads 40-41 that nobody fills, and the SNMP row fills byte 100 that nobody reads.
  TFByteMap window(start_with(bacnet_row(10, 0, 4, "AI 1") + bacnet_row(13, 0, 2, "AI 2") + bacnet_row(1022, 0, 4, "AI 3"),
                              bacnet_row(12, 0, 2, "AO 1") + bacnet_row(40, 0, 2, "AO 2"), "",
                              snmp_row("Int", 100, 0, 8, "unused")));
  ASSERT_TRUE(window.Load_Map());
  auto* summary = window.findChild<QLabel*>("L_Summary");
  // Four commas separate five parts, one for each kind of finding.
  EXPECT_EQ(summary->text().count(','), 4) << summary->text().toStdString();
  EXPECT_LE(summary->geometry().right(), window.width());
  // heightForWidth() is the height the wrapped text needs at the label's present width; a larger
  // value than the label's height would mean cut-off lines.
  EXPECT_LE(summary->heightForWidth(summary->width()), summary->height());
  EXPECT_GT(window.findings_list().geometry().top(), summary->geometry().bottom());
}

TEST_F(ByteMapWindowTest, DoubleClickingAFindingOpensItsRowAndReadsTheMapAgain) {
  Workspace& ws = start_with("", bacnet_row(40, 0, 2, "AO 1"), "", snmp_row("Int", 40, 0, 8, "half"));
  TFByteMap window(ws);
  ASSERT_TRUE(window.Load_Map());
  ASSERT_EQ(window.findings_list().count(), 1);  // the write row reads byte 41, which nobody fills
  std::vector<std::pair<MapTable, int>> opened;
  // Stands in for the table window: it records the request and, before returning, widens the SNMP
  // row from 8 to 16 bits. Bytes 40-41 are then both filled, so the finding disappears only if the
  // map is read again after this callback.
  window.set_open_row([&](MapTable table, int row) {
    opened.emplace_back(table, row);
    write_file("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>" + snmp_row("Int", 40, 0, 16, "whole") +
                                    "</SNMP_Trap_Write></SNMP_Trap>");
  });
  QListWidget& list = window.findings_list();
  // The signal is emitted directly, so its handler has finished when this line returns. The reload
  // empties the list, so the old item must not be used afterwards.
  emit list.itemActivated(list.item(0));
  // Rows are counted from 1, as in the texts of the findings.
  EXPECT_EQ(opened, (std::vector<std::pair<MapTable, int>>{{MapTable::Write, 1}}));
  EXPECT_EQ(list.count(), 0);
}

TEST_F(ByteMapFromMainWindow, MainWindowButtonNeedsAConfigurationAndOpensTheMap) {
  start();
  TFMosaicoreFirmWare& main = app->main_window();
  auto* button = control<QPushButton>(main, "Btn_Byte_Map");
  button->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, qtr(18));

  start_with_conflict();
  bool opened = false;
  on_next_modal([&](QDialog& dialog) {
    auto* map = qobject_cast<TFByteMap*>(&dialog);
    ASSERT_NE(map, nullptr);
    opened = map->map().conflicts.size() == 1;
    dialog.accept();
  });
  control<QPushButton>(app->main_window(), "Btn_Byte_Map")->click();
  EXPECT_TRUE(opened);
}

// Through the program: a finding opens the table window of its row, on its tab, with that
// row current.
TEST_F(ByteMapFromMainWindow, AFindingOpensTheTableWindowOnItsRow) {
  const std::string filler = bacnet_row(10, 0, 1, "src");
  const std::string reader = snmp_row("Int", 10, 0, 8, "src");
  struct Case {
    std::string read, write, snmp_read, snmp_write;
    bool bacnet;
    int tab;  // 0 read, 1 write
    int row;
  };
  const Case cases[] = {
      {"", filler + bacnet_row(50, 0, 1, "lost"), "", reader, true, 1, 2},
      {filler, "", reader + reader + snmp_row("Int", 60, 0, 8, "lost"), "", false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    start_with(c.read, c.write, c.snmp_read, c.snmp_write);
    int tab = -1, row = -1;
    on_next_modal([&](QDialog& dialog) {
      auto* map = qobject_cast<TFByteMap*>(&dialog);
      ASSERT_NE(map, nullptr);
      ASSERT_EQ(map->findings_list().count(), 1);
      on_next_modal([&](QDialog& table) {
        if (auto* bacnet = qobject_cast<TFBACnetAccess*>(&table); bacnet && c.bacnet) {
          tab = &bacnet->active_grid() == &bacnet->write_grid() ? 1 : 0;
          row = bacnet->active_grid().current_data_row();
        } else if (auto* snmp = qobject_cast<TFSNMP_Trap_Access*>(&table); snmp && !c.bacnet) {
          tab = snmp->visible_table() == SnmpTable::Write ? 1 : 0;
          row = snmp->grid(snmp->visible_table()).current_data_row();
        }
        table.reject();
      });
      emit map->findings_list().itemActivated(map->findings_list().item(0));
      dialog.accept();
    });
    control<QPushButton>(app->main_window(), "Btn_Byte_Map")->click();
    EXPECT_EQ(tab, c.tab);
    EXPECT_EQ(row, c.row);
  }
}

TEST_F(ByteMapWindowTest, ADocumentThatCannotBeReadShowsItsMessageAndNoWindow) {
  Workspace& ws = start_with("", "", "", "");
  write_file("SNMP_Trap.xml", "<SNMP_Trap>");
  TFByteMap window(ws);
  window.Show_Modal();  // returns at once: nothing to show
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith("SNMP_Trap.xml: ")) << boxes.shown[0].text.toStdString();
}

#ifdef MOSAICOR_SCREENSHOTS  // the picture producers of gui_screenshots
// docs/screenshots/byte-map.png (scripts/screenshots.sh sets MOSAICOR_SCREENSHOT_DIR).
class ByteMapScreenshots : public ByteMapWindowTest {};

TEST_F(ByteMapScreenshots, Window) {
  const std::string out = screenshot_folder();
  // A plant room: boilers, a chiller and 24 zones polled over BACnet and served over SNMP,
  // with the usual commissioning slips: two rows on the same bytes, a setpoint nobody
  // sends, a text nobody fills, zones nobody reads.
  std::string read = bacnet_row(0, 0, 4, "Boiler 1 supply temp") + bacnet_row(4, 0, 4, "Boiler 1 return temp") +
                     bacnet_row(8, 0, 0, "Boiler 1 running") + bacnet_row(8, 1, 0, "Boiler 1 alarm") +
                     bacnet_row(8, 2, 0, "Pump P1 status") + bacnet_row(12, 0, 4, "Outdoor temp") +
                     bacnet_row(16, 0, 4, "Chiller load") + bacnet_row(18, 0, 4, "Chiller power");
  std::string snmp_read = snmp_row("Int", 0, 0, 32, "boiler1Supply") + snmp_row("Int", 4, 0, 32, "boiler1Return") +
                          snmp_row("Int", 8, 0, 3, "boiler1Flags") + snmp_row("Int", 12, 0, 32, "outdoorTemp") +
                          snmp_row("Int", 16, 0, 32, "chillerLoad") + snmp_row("String", 500, 0, 16, "siteName");
  for (int zone = 1; zone <= 24; ++zone) {
    read += bacnet_row(32 + 4 * zone, 0, 4, "Zone " + std::to_string(zone) + " temp");
    if (zone <= 20) snmp_read += snmp_row("Int", 32 + 4 * zone, 0, 32, "zone" + std::to_string(zone) + "Temp");
  }
  std::string write = bacnet_row(200, 0, 4, "Boiler 1 setpoint") + bacnet_row(204, 0, 0, "Boiler 1 enable") +
                      bacnet_row(208, 0, 4, "Chiller setpoint");
  std::string snmp_write = snmp_row("Int", 200, 0, 32, "boiler1Sp") + snmp_row("Int", 204, 0, 1, "boiler1En") +
                           snmp_row("String", 600, 0, 8, "siteNote");
  for (int zone = 1; zone <= 12; ++zone) {
    write += bacnet_row(300 + 4 * zone, 0, 4, "Zone " + std::to_string(zone) + " setpoint");
    snmp_write += snmp_row("Int", 300 + 4 * zone, 0, 32, "zone" + std::to_string(zone) + "Sp");
  }
  TFByteMap window(start_with(read, write, snmp_read, snmp_write));
  ASSERT_TRUE(window.Load_Map());
  window.findings_list().setCurrentRow(0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  const auto file = std::filesystem::path(out) / "byte-map.png";
  ASSERT_TRUE(window.grab().save(QString::fromStdString(file.string())));
}
#endif

}  // namespace
}  // namespace mosaicor::gui::test
