/*
 * Sorts the rows in use by one column: it reads a key per row, sorts row indexes instead of rows,
 * then writes the cells back in the new order. Column 0 is left out of the move, so the N cells
 * stay where they are.
 */
#include "core/editors/table_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/common/integer_text.h"
#include "core/common/strings.h"

namespace mosaicor {

int Sort_Rows(CellTable& table, int col, int key_col, bool descending) {
  int rows = 0;
  while (rows + 1 < table.row_count() && !is_blank(table.cell(rows + 1, key_col))) ++rows;
  if (rows < 2) return rows;

  struct Key {
    std::optional<std::int64_t> number;
    std::string text;
  };
  std::vector<Key> keys(static_cast<std::size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    const std::string_view cell = trim(table.cell(r, col));
    Key& k = keys[static_cast<std::size_t>(r - 1)];
    // The text is kept for numbers too, but it decides only between two cells that are not
    // numbers.
    if (const auto n = read_integer64(cell)) k.number = *n;
    k.text = lower_ascii(cell);
  }
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  // Cells "10", "b", "9" give 9, 10, b; as plain texts "10" would come before "9".
  const auto less = [&](int a, int b) {
    const Key& x = keys[static_cast<std::size_t>(a)];
    const Key& y = keys[static_cast<std::size_t>(b)];
    if (x.number && y.number) return *x.number < *y.number;
    if (x.number.has_value() != y.number.has_value()) return x.number.has_value();  // numbers first
    return x.text < y.text;
  };
  // Descending swaps the arguments instead of reversing the result, so equal rows still keep their
  // order. It also puts texts before numbers.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });

  // All cells are copied out first, since writing in place would overwrite rows still to be read.
  std::vector<std::vector<std::string>> moved(static_cast<std::size_t>(rows));
  for (int k = 0; k < rows; ++k)
    for (int c = 1; c < table.column_count(); ++c)
      moved[static_cast<std::size_t>(k)].push_back(table.cell(order[static_cast<std::size_t>(k)] + 1, c));
  for (int k = 0; k < rows; ++k)
    for (int c = 1; c < table.column_count(); ++c)
      table.set_cell(k + 1, c, std::move(moved[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)]));
  return rows;
}

}  // namespace mosaicor
