#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/editors/cell_table.h"

namespace mosaicor {

// Undo and redo over the tables of one window: after every action (an edit, a paste, a row
// inserted or deleted, an import) the window calls note_change(), and the tables as they were
// before it become one step. Steps are snapshots of the whole tables, so undo restores them
// cell for cell, whatever the action did; at most `max_steps` are kept, the oldest go first.
class Table_History {
 public:
  static constexpr std::size_t kDefaultSteps = 100;
  explicit Table_History(std::vector<CellTable*> tables, std::size_t max_steps = kDefaultSteps);

  // Forgets every step: the tables as they are now are the start (a window loaded them).
  void reset();
  // After an action: one step when it changed any cell since the last note; true then.
  bool note_change();
  // Back one step, or forward again; false (and nothing changed) when there is none.
  bool undo();
  bool redo();
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  std::size_t undo_steps() const { return undo_.size(); }

 private:
  using State = std::vector<std::string>;  // one snapshot per table
  State snapshot() const;
  void restore(const State& state);

  std::vector<CellTable*> tables_;
  std::size_t max_steps_;
  State current_;  // the tables after the last noted action
  std::deque<State> undo_;
  std::vector<State> redo_;
};

}  // namespace mosaicor
