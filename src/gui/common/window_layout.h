#pragma once
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace mosaicor::gui {

// The windows are placed in pixels, as the program has always drawn them; these helpers
// create a control with its name (tests find controls by it) at its place.
QLabel* place_label(QWidget* parent, const char* name, int left, int top);
QPushButton* place_button(QWidget* parent, const char* name, int left, int top, int width, int height);

// Labels size themselves to their caption; call after a caption changes.
void fit_label(QLabel* label);

// A fixed-size window with the given client area, a close box and no maximise box.
void make_fixed_window(QWidget* window, int client_width, int client_height);
void center_on_screen(QWidget* window);

// Grey captions of the windows' headings (software code, step labels).
void make_grey(QLabel* label, bool bold, int pixel_size = 0);

// The title panel at the top of every dialog: software code and the window's description.
struct TitlePanel {
  QLabel* L_SW_Code;
  QLabel* L_SW_Desc;
};
inline constexpr int kTitlePanelHeight = 56;

// Measures the dialogs share: their buttons, and the table windows (BACnet access, SNMP
// access, EDE import) with their row of buttons at the bottom.
inline constexpr int kDialogButtonWidth = 110;
inline constexpr int kDialogButtonHeight = 28;
inline constexpr int kTableWindowHeight = 337;
inline constexpr int kTableButtonTop = 302;
TitlePanel make_title_panel(QWidget* window, int width);

}  // namespace mosaicor::gui
