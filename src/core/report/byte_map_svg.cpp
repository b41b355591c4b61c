/*
 * Draws the byte map of the shared array, and the swatches of its legend, as SVG text ready to
 * stand inside an HTML page. byte_map_svg writes the labels, then one large rectangle in the grid
 * line colour, then a smaller square per byte on top, so the order of writing decides what stays
 * visible. Map and swatches share add_cell and add_corner, which keeps a swatch looking like the
 * cell it explains. Nothing is kept between calls; the two helpers append to the string they are
 * given.
 */
#include "core/report/byte_map_svg.h"

#include <cstdio>
#include <string_view>

#include "core/mapping/byte_map_text.h"
#include "core/common/html_text.h"

namespace mosaicor {
namespace {

constexpr int kCell = 14;          // cell pitch; one pixel of it is the grid line
constexpr int kLabelWidth = 34;    // the byte numbers on the left
constexpr int kHeaderHeight = 14;  // the column numbers on top
constexpr int kLines = kSharedArrayBytes / kMapColumns;

// The white corner of a byte used in part, in the top right of the cell at (x, y).
void add_corner(std::string& out, int x, int y, int size) {
  // Starts at the top right, goes 6 left, then 6 right and 6 down, and closes: for the first cell
  // (x 34, y 14, size 13) the triangle is (47,14), (41,14), (47,20).
  out += "<path d=\"M" + std::to_string(x + size) + " " + std::to_string(y) + "h-6l6 6z\" fill=\"#fff\"/>";
}

void add_cell(std::string& out, int x, int y, int size, std::uint32_t rgb, std::string_view title = {}) {
  out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(size) +
         "\" height=\"" + std::to_string(size) + "\" fill=\"" + css_colour(rgb) + "\"";
  if (title.empty()) {
    out += "/>";
    return;
  }
  out += "><title>";
  // A "<" or "&" in the title would otherwise be read as markup.
  append_html_escaped(out, title);
  out += "</title></rect>";
}

}  // namespace

std::string css_colour(std::uint32_t rgb) {
  char text[8];
  // The mask leaves six hex digits, so the "#", the digits and the terminator fill the 8 bytes
  // exactly.
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

std::string byte_map_svg(const ByteMap& map) {
  const int width = kLabelWidth + kMapColumns * kCell + 1;
  const int height = kHeaderHeight + kLines * kCell + 1;
  std::string out;
  out.reserve(80 * kSharedArrayBytes);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" role=\"img\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"8\" fill=\"" +
         css_colour(kMapLabelRgb) + "\">";
  for (int c = 0; c < kMapColumns; c += 4)
    out += "<text x=\"" + std::to_string(kLabelWidth + c * kCell) + "\" y=\"" + std::to_string(kHeaderHeight - 3) +
           "\">" + std::to_string(c) + "</text>";
  for (int line = 0; line < kLines; ++line)
    out += "<text x=\"" + std::to_string(kLabelWidth - 4) + "\" y=\"" +
           std::to_string(kHeaderHeight + line * kCell + kCell - 4) + "\" text-anchor=\"end\">" +
           std::to_string(line * kMapColumns) + "</text>";
  // The gaps between the cells show this as grid lines.
  out += "<rect x=\"" + std::to_string(kLabelWidth - 1) + "\" y=\"" + std::to_string(kHeaderHeight - 1) +
         "\" width=\"" + std::to_string(kMapColumns * kCell + 1) + "\" height=\"" + std::to_string(kLines * kCell + 1) +
         "\" fill=\"" + css_colour(kMapGridLineRgb) + "\"/>";
  for (int b = 0; b < kSharedArrayBytes; ++b) {
    const ByteState s = byte_state(map, b);
    const int x = kLabelWidth + b % kMapColumns * kCell;
    const int y = kHeaderHeight + b / kMapColumns * kCell;
    // On screen the cell names its rows, as the window's tooltip does.
    const std::string title = s.cover == ByteCover::Free ? std::string() : byte_tooltip(map, b);
    add_cell(out, x, y, kCell - 1, cover_rgb(s.cover), title);
    if (s.partial) add_corner(out, x, y, kCell - 1);
  }
  return out + "</svg>";
}

std::string legend_swatch_svg(const LegendEntry& entry) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"swatch\" viewBox=\"0 0 14 14\" width=\"14\" "
                    "height=\"14\" aria-hidden=\"true\">";
  add_cell(out, 0, 0, 14, kMapGridLineRgb);
  // Inset by 1 on each side, so the square beneath shows as a thin border.
  add_cell(out, 1, 1, 12, cover_rgb(entry.cover));
  if (entry.corner) add_corner(out, 1, 1, 12);
  return out + "</svg>";
}

}  // namespace mosaicor
