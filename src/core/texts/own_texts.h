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

// As-built report (2850-2889): the page and the main window's button.
inline constexpr int kReportButton = 2850;
inline constexpr int kReportButtonHint = 2851;
inline constexpr int kReportTitle = 2852;
inline constexpr int kReportConfiguration = 2853;
inline constexpr int kReportDate = 2854;
inline constexpr int kReportProgramVersion = 2855;
inline constexpr int kReportBankType = 2856;
inline constexpr int kReportBankFiles = 2857;
inline constexpr int kReportFile = 2858;
inline constexpr int kReportFileCrc = 2859;
inline constexpr int kReportCompiledCrc = 2860;
inline constexpr int kReportBankMatches = 2861;
inline constexpr int kReportBankDiffers = 2862;
inline constexpr int kReportBankMissing = 2863;
inline constexpr int kReportSettings = 2864;
inline constexpr int kReportSet = 2865;
inline constexpr int kReportNotSet = 2866;
inline constexpr int kReportNone = 2867;
inline constexpr int kReportPointList = 2868;
inline constexpr int kReportDirection = 2869;
inline constexpr int kReportBACnetToSnmp = 2870;
inline constexpr int kReportSnmpToBACnet = 2871;
inline constexpr int kReportMeetsAt = 2872;
inline constexpr int kReportMibName = 2873;
inline constexpr int kReportOid = 2874;
inline constexpr int kReportTraps = 2875;
inline constexpr int kReportNoPoints = 2876;
inline constexpr int kReportOwnSide = 2877;
inline constexpr int kReportAlone = 2878;
inline constexpr int kReportByteMap = 2879;
inline constexpr int kReportValidation = 2880;
inline constexpr int kReportDocument = 2881;
inline constexpr int kReportResult = 2882;
inline constexpr int kReportValid = 2883;
inline constexpr int kReportSaveTitle = 2884;
inline constexpr int kReportOpenQuestion = 2885;
inline constexpr int kReportSource = 2886;
inline constexpr int kReportFileType = 2887;
inline constexpr int kReportTrapObject = 2888;
inline constexpr int kReportRow = 2889;

}  // namespace mosaicor::texts::own
