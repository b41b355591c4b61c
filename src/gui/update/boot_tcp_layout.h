#pragma once

// Places of the update window's controls, in pixels of its client area.
namespace mosaicor::gui::boot_tcp_layout {

inline constexpr int kClientWidth = 350;
inline constexpr int kClientHeight = 233;
inline constexpr int kBottomHeight = 44;  // the bottom panel with the page's buttons
inline constexpr int kButtonHeight = 28;
inline constexpr int kBottomButtonWidth = 92;
inline constexpr int kUpdateWidth = 190;
inline constexpr int kPageLeft = 16;

// Page 1: address and ping.
inline constexpr int kAddressLabelTop = 68;
inline constexpr int kAddressTop = 88;
inline constexpr int kAddressWidth = 42;
inline constexpr int kAddressHeight = 22;
inline constexpr int kAddressStep = 54;  // box width plus the dot between two boxes
inline constexpr int kPingLabelTop = 122;
inline constexpr int kPingTop = 142;
inline constexpr int kPingWidth = 90;

// Page 2: the four check boxes, each read-back box indented under its write box.
inline constexpr int kOptionsTop = 90;
inline constexpr int kOptionStep = 20;
inline constexpr int kOptionGap = 4;
inline constexpr int kIndent = 20;

// The updater's output, between the options and the bottom panel once an update ran.
inline constexpr int kOutputLeft = 8;
inline constexpr int kOutputHeight = 136;
inline constexpr int kOutputLines = 2000;

}  // namespace mosaicor::gui::boot_tcp_layout
