#include "core/editors/table_history.h"

namespace mosaicor {

Table_History::Table_History(std::vector<CellTable*> tables, std::size_t max_steps)
    : tables_(std::move(tables)), max_steps_(max_steps == 0 ? 1 : max_steps) {
  reset();
}

Table_History::State Table_History::snapshot() const {
  State state;
  state.reserve(tables_.size());
  for (const CellTable* t : tables_) state.push_back(t->data_snapshot());
  return state;
}

void Table_History::restore(const State& state) {
  for (std::size_t k = 0; k < tables_.size() && k < state.size(); ++k) tables_[k]->restore_data(state[k]);
}

void Table_History::reset() {
  current_ = snapshot();
  undo_.clear();
  redo_.clear();
}

bool Table_History::note_change() {
  State now = snapshot();
  if (now == current_) return false;
  undo_.push_back(std::move(current_));
  if (undo_.size() > max_steps_) undo_.pop_front();
  current_ = std::move(now);
  redo_.clear();
  return true;
}

bool Table_History::undo() {
  // An action not noted yet (an editor's text stored a moment ago) is a step of its own.
  note_change();
  if (undo_.empty()) return false;
  redo_.push_back(std::move(current_));
  current_ = std::move(undo_.back());
  undo_.pop_back();
  restore(current_);
  return true;
}

bool Table_History::redo() {
  if (note_change() || redo_.empty()) return false;  // a new action ends what could be redone
  undo_.push_back(std::move(current_));
  if (undo_.size() > max_steps_) undo_.pop_front();
  current_ = std::move(redo_.back());
  redo_.pop_back();
  restore(current_);
  return true;
}

}  // namespace mosaicor
