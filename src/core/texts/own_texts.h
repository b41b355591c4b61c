#pragma once

// Indexes of the texts that Mosaicor's own features show, beyond the gateway's windows.
// They sit in blocks of the table that no gateway window uses, so language files translate
// them like every other text; their English is in english_texts.cpp under "Mosaicor's own
// features". Each feature keeps to its block:
//   2730-2759  byte map, table windows' notices (safety questions, "left out" notices)
//   2760-2799  window behaviour: row limits, discard question, ping fallback, language page
//   2800-2849  BACnet discovery and live read
//   2850-2889  as-built report
//   2406-2499  gateway twin and packaging
namespace mosaicor::texts::own {

// Window behaviour (2760-2799).
inline constexpr int kDiscardTableChanges = 2760;  // Cancel, Escape or close after an edit
inline constexpr int kPasteRowsLeftOut = 2761;     // after the number of rows that did not fit
inline constexpr int kTableFull = 2762;            // Insert Row with the last row in use
inline constexpr int kPingNotPossible = 2763;      // neither ICMP socket nor ping program
inline constexpr int kNoLanguageFiles = 2764;      // the Language page without language files
inline constexpr int kNotAnEdeFile = 2765;         // after the file's path

}  // namespace mosaicor::texts::own
