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
//   2640-2679  table safety (gaps, list values, rows past the end, own-side meetings) and
//              warnings on OK
//   2590-2629  Connect to SNMP and the monitoring side
//   1300-1349  handing the gateway to monitoring systems (point list, exporter files)
//   2680-2699  BACnet discovery through a BBMD (foreign-device registration)
//   2890-2899  places in the byte map: bytes, bits and rows as the findings name them
//   1350-1379  the main window's steps
//   1000-1039  the program on the user's system: file dialogs, opening links and files,
//              a start from a temporary folder
//   1120-1159  saves of a project: concurrent saves refused
//   1200-1299  the table windows' trust and editing: own-side warnings, Connect's overlaps,
//              imports placed on free bytes, paste notices, project names, undo, find
namespace mosaicor::texts::own {

// The main window's steps (1350-1379).
inline constexpr int kBanksWrittenTo = 1350;  // %1 the bank folder: Update Device without the update window

// 1120-1159: saves of a project (project/document_saving.h); each follows a file's or
// folder's path and ": ".
inline constexpr int kChangedSinceOpened = 1120;  // the document was replaced since it was read
inline constexpr int kProjectBeingSaved = 1121;   // another program held the project's lock too long

// The table windows' trust and editing (1200-1299). %1, %2...: put in when shown.
inline constexpr int kOwnSideWarning = 1200;        // on OK, before the meeting lines
inline constexpr int kOwnSideMore = 1201;           // %1 meetings not listed
inline constexpr int kConnectWhyOverlaps = 1202;    // %1 the row connected before it
inline constexpr int kReportWarnings = 1203;        // the report's Validation section
inline constexpr int kImportOnReadBytes = 1204;     // %1 new write rows on bytes read rows fill
inline constexpr int kImportNoFreeBytes = 1205;     // %1 of them found no free bytes
inline constexpr int kImportRowsAddedFor = 1206;    // %1 read, %2 write rows, %3 the device
inline constexpr int kImportRoutedDevice = 1207;    // %1 router's address, %2 network, %3 MAC
inline constexpr int kProjectNameRule = 1208;       // after "Name project is not valid"
inline constexpr int kPasteTextsCut = 1209;         // %1 texts cut to their column's length
inline constexpr int kPasteColumnsLeftOut = 1210;   // %1 values past the last column
inline constexpr int kPasteCell = 1211;             // %1 row, %2 column header
inline constexpr int kPastePastColumn = 1212;       // %1 row, %2 values, %3 the last column
inline constexpr int kPasteMore = 1213;             // %1 cells not named
inline constexpr int kFindPlaceholder = 1214;       // the find box of the table windows
inline constexpr int kFilterRows = 1215;            // its filter box
inline constexpr int kFindNothing = 1216;           // %1 the text looked for
inline constexpr int kSortRowsBy = 1217;            // a header's menu, %1 its column
inline constexpr int kSortedPositionsStay = 1218;   // %1 rows, %2 the column
inline constexpr int kShowPassPhrase = 1219;        // the eye at the end of a pass phrase box
inline constexpr int kBoxTitleError = 1220;         // the message boxes' titles
inline constexpr int kBoxTitleInformation = 1221;
inline constexpr int kBoxTitleConfirm = 1222;
inline constexpr int kSnmpStepsNeedDynamicMap = 1223;  // tooltip of the greyed SNMP steps of the main window
// The I-Am's segmentation in the Discover list: both, transmit, receive, none (the command
// line keeps the protocol's English words).
inline constexpr int kSegmentationBoth = 1224;
inline constexpr int kSegmentationTransmit = 1225;
inline constexpr int kSegmentationReceive = 1226;
inline constexpr int kSegmentationNone = 1227;
// The entries of Set Communication's Map Type list (the documents keep the index).
inline constexpr int kMapTypeFixed = 1228;
inline constexpr int kMapTypeDynamic = 1229;
inline constexpr int kMibWritten = 1230;  // %1 the MIB file: the confirmation after its save
// Set Communication's OK when an SNMPv3 pass phrase changed: the phrase asked once more.
inline constexpr int kConfirmPassTitle = 1231;
inline constexpr int kConfirmPassPrompt = 1232;    // %1 the box's label (Authority, Privacy)
inline constexpr int kPassPhrasesDoNotMatch = 1233;  // %1 the box's label
// The Open window's Browse...: a project folder from anywhere (its button and dialog title).
inline constexpr int kBrowseProject = 1234;
inline constexpr int kNoProjectInFolder = 1235;  // %1 the chosen folder

// 2730-2759: the byte map and the table windows' notices. %1, %2: numbers put in when shown.
inline constexpr int kByteMap = 2730;                 // "Byte Map": button, window title
inline constexpr int kByteMapHint = 2731;             // the button's tooltip
inline constexpr int kByteMapDescription = 2732;      // the window's title line
inline constexpr int kByteMapFindingsHint = 2733;     // the findings list's tooltip
inline constexpr int kByteMapClose = 2734;            // the Close button
inline constexpr int kLegendBACnet = 2735;            // the legend, one text per colour
inline constexpr int kLegendSNMP = 2736;
inline constexpr int kLegendBothSides = 2737;
inline constexpr int kLegendConflict = 2738;
inline constexpr int kLegendOrphan = 2739;
inline constexpr int kLegendFree = 2740;
inline constexpr int kLegendPartial = 2741;
inline constexpr int kOneConflict = 2742;             // the summary line: "%1 conflict"...
inline constexpr int kConflicts = 2743;
inline constexpr int kOneOrphanRead = 2744;
inline constexpr int kOrphanReads = 2745;
inline constexpr int kOneUnusedWrite = 2746;
inline constexpr int kUnusedWrites = 2747;
inline constexpr int kOneRowPastEnd = 2748;
inline constexpr int kRowsPastEnd = 2749;
inline constexpr int kBACnetRowsLeftOut = 2750;       // BACnet window: rows beyond 512 not shown
inline constexpr int kReplaceUnreadableBACnet = 2751; // safety question: replace a document not read
inline constexpr int kSaveWithoutRowsLeftOut = 2752;  // safety question: save without those rows
inline constexpr int kEdeObjectsLeftOut = 2753;       // EDE import: objects beyond the list
inline constexpr int kImportRowsLeftOut = 2754;       // EDE import: rows the full tables refused

// Window behaviour (2760-2799).
inline constexpr int kDiscardTableChanges = 2760;  // Cancel, Escape or close after an edit
inline constexpr int kPasteRowsLeftOut = 2761;     // after the number of rows that did not fit
inline constexpr int kTableFull = 2762;            // Insert Row with the last row in use
inline constexpr int kPingNotPossible = 2763;      // neither ICMP socket nor ping program
inline constexpr int kNoLanguageFiles = 2764;      // the Language page without language files
inline constexpr int kNotAnEdeFile = 2765;         // after the file's path

// BACnet discovery and live read (2800-2849).
inline constexpr int kDiscoverButton = 2800;
inline constexpr int kReadNowButton = 2801;
inline constexpr int kDiscoverTitle = 2802;
inline constexpr int kDiscoverAddress = 2803;
inline constexpr int kDiscoverWhoIs = 2804;
inline constexpr int kDiscoverReadObjects = 2805;
inline constexpr int kDiscoverCancel = 2806;
inline constexpr int kDiscoverClose = 2807;
inline constexpr int kDiscoverColumnAddress = 2808;
inline constexpr int kDiscoverColumnDevice = 2809;
inline constexpr int kDiscoverColumnVendor = 2810;
inline constexpr int kDiscoverColumnMaxApdu = 2811;
inline constexpr int kDiscoverColumnSegmentation = 2812;
inline constexpr int kDiscoverColumnName = 2813;
inline constexpr int kDiscoverNoDevice = 2814;
inline constexpr int kDiscoverDevicesFound = 2815;   // %1 count
inline constexpr int kDiscoverWaiting = 2816;
inline constexpr int kDiscoverReadingList = 2817;    // %1 device instance
inline constexpr int kDiscoverReadingObjects = 2818; // %1 done, %2 of
inline constexpr int kDiscoverListFailed = 2819;     // %1 why
inline constexpr int kDiscoverCancelled = 2820;
inline constexpr int kDiscoverBadAddress = 2821;     // %1 the text
inline constexpr int kBacnetPortFailed = 2822;       // %1 why
inline constexpr int kReadNowValue = 2823;           // %1 what, %2 value, %3 data type
inline constexpr int kReadNowError = 2824;           // %1 what, %2 class, %3 code
inline constexpr int kReadNowNoAnswer = 2825;        // %1 what
inline constexpr int kReadNowReading = 2826;
inline constexpr int kReadNowRowUnreadable = 2827;   // %1 why
inline constexpr int kReadNowRefused = 2828;         // %1 what, %2 Reject/Abort and reason
inline constexpr int kDiscoverNoKnownObjects = 2829;
inline constexpr int kDiscoverBroadcast = 2830;
inline constexpr int kDiscoverPort = 2831;
inline constexpr int kDiscoverClear = 2832;          // empties the list of devices
inline constexpr int kDiscoverRowsAdded = 2833;      // %1 read rows, %2 write rows
inline constexpr int kDiscoverReadingNames = 2834;   // %1 done, %2 of
inline constexpr int kDiscoverNamesUnread = 2835;    // %1 devices, %2 all: time for names ran out
// Who-Is for a range of instances (devices behind routers are listed with network and MAC).
inline constexpr int kDiscoverInstances = 2836;      // label before the lowest instance
inline constexpr int kDiscoverInstancesTo = 2837;    // between the lowest and the highest
inline constexpr int kDiscoverBadRange = 2838;

// BACnet discovery through a BBMD (2680-2699). %1: the BBMD's address.
inline constexpr int kDiscoverBbmd = 2680;           // the field's label
inline constexpr int kDiscoverBbmdHint = 2681;       // the field's tooltip
inline constexpr int kDiscoverBadBbmd = 2682;        // %1 the text
inline constexpr int kDiscoverRegistering = 2683;
inline constexpr int kDiscoverBbmdRefused = 2684;
inline constexpr int kDiscoverBbmdNoAnswer = 2685;

// The program on the user's system (1000-1039). %1: a path or web address, as the user
// knows it (native separators).
inline constexpr int kMibSaveTitle = 1000;
inline constexpr int kOpenFailed = 1001;
inline constexpr int kStartedFromTemporaryFolder = 1002;
// Discover over an MS/TP trunk on a serial port (1450-1499).
inline constexpr int kDiscoverLinkIp = 1450;  // the choice of link: BACnet/IP
inline constexpr int kDiscoverLinkMstp = 1451;  // the choice of link: an MS/TP trunk on a serial port
inline constexpr int kDiscoverSerialPort = 1452;  // label of the serial port's list
inline constexpr int kDiscoverBaud = 1453;  // label of the baud rate
inline constexpr int kDiscoverOwnMac = 1454;  // label of this station's MAC
inline constexpr int kDiscoverOwnMacHint = 1455;  // its tooltip
inline constexpr int kDiscoverBadMstp = 1456;
inline constexpr int kDiscoverJoining = 1457;  // %1 the port
inline constexpr int kDiscoverNoToken = 1458;  // %1 own MAC, %2 the port
inline constexpr int kDiscoverSerialFailed = 1459;  // %1 why
inline constexpr int kReadNowNoSerialPort = 1460;  // Read now of an MS/TP project before a port is chosen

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

// Table safety and warnings on OK (2640-2679). %1, %2...: put in when shown.
inline constexpr int kRowsBelowGap = 2640;         // %1 row with data, %2 the gap row, %3 key header
inline constexpr int kPasteValuesRefused = 2641;   // %1 values not among their list's items
inline constexpr int kImportRowsPastEnd = 2642;    // %1 read rows, %2 write rows left out
inline constexpr int kRowPastEnd = 2643;           // %1 the first row, %2 how many in all
inline constexpr int kSaveAllTheSame = 2644;       // after a warning on OK: go on (Yes) or back
inline constexpr int kImportOwnSide = 2645;        // %1 new rows meeting a row of their own side
inline constexpr int kFindingOwnSide = 2646;       // %1 writer, %2 bits, %3 reader
inline constexpr int kOneOwnSide = 2647;           // the byte map's summary line
inline constexpr int kOwnSides = 2648;
inline constexpr int kSnmpV3NoUser = 2649;         // Auth Priv with an empty user
inline constexpr int kSnmpV3ShortPass = 2650;      // %1 the pass phrase's name
// The byte map's finding lines: %1, %2... rows ("Read row 3") and bits ("bytes 4-7").
inline constexpr int kFindingConflictTwo = 2651;
inline constexpr int kFindingConflictMany = 2652;
inline constexpr int kFindingOrphan = 2653;
inline constexpr int kFindingUnused = 2654;
inline constexpr int kFindingPastEnd = 2655;
inline constexpr int kFindingAnd = 2656;           // between the last two names of a list
inline constexpr int kSaveAnyway = 2657;           // after a warning on OK: go on (Yes) or back
// The About box.
inline constexpr int kAboutTitle = 2658;
inline constexpr int kAboutSoftwareCode = 2659;
inline constexpr int kAboutVersion = 2660;
inline constexpr int kAboutDocumentCode = 2661;
inline constexpr int kUpdaterStillRunning = 2662;  // %1 the updater's name, %2 seconds
// Connect to SNMP and the monitoring side (2590-2629). The reasons a row is not connected
// follow the order of Not_Connected (connect/connect_rows.h).
inline constexpr int kConnectButton = 2590;
inline constexpr int kConnectButtonHint = 2591;
inline constexpr int kConnectTitle = 2592;
inline constexpr int kConnectScale = 2593;
inline constexpr int kConnectScaleNone = 2594;
inline constexpr int kConnectScale10 = 2595;
inline constexpr int kConnectScale100 = 2596;
inline constexpr int kConnectReadCommunity = 2597;
inline constexpr int kConnectWriteCommunity = 2598;
inline constexpr int kConnectTrapsTo = 2599;
inline constexpr int kConnectRowsChosen = 2600;
inline constexpr int kConnectSavesTables = 2601;
inline constexpr int kConnectOk = 2602;
inline constexpr int kConnectCancel = 2603;
inline constexpr int kConnectSummaryTitle = 2604;
inline constexpr int kConnectReadRowsAdded = 2605;
inline constexpr int kConnectWriteRowsAdded = 2606;
inline constexpr int kConnectMoved = 2607;
inline constexpr int kConnectReadRowLeft = 2608;
inline constexpr int kConnectWriteRowLeft = 2609;
inline constexpr int kConnectWhyNotARow = 2610;
inline constexpr int kConnectWhyConnected = 2611;
inline constexpr int kConnectWhyPastEnd = 2612;
inline constexpr int kConnectWhyTooLong = 2613;
inline constexpr int kConnectWhyNoFreeBytes = 2614;
inline constexpr int kConnectWhyTableFull = 2615;
inline constexpr int kConnectClose = 2616;
inline constexpr int kConnectBadCommunity = 2617;
inline constexpr int kConnectBadTrapAddress = 2618;
inline constexpr int kConnectNotValid = 2619;
inline constexpr int kMonitoringButton = 2620;
inline constexpr int kMonitoringButtonHint = 2621;
inline constexpr int kMonitoringSaveTitle = 2622;
inline constexpr int kMonitoringWritten = 2623;
inline constexpr int kMonitoringNoObjects = 2624;

// 1300-1349: handing the gateway to monitoring systems.
inline constexpr int kCsvListSeparator = 1300;  // the list separator of the language's spreadsheets: "," or ";"
inline constexpr int kEdeReadAsWindows1252 = 1301;  // EDE import: no byte-order mark, but valid UTF-8
inline constexpr int kMonitoringOptionsTitle = 1302;  // "Monitoring...": the options dialog
inline constexpr int kMonitoringModuleName = 1303;
inline constexpr int kMonitoringLayout = 1304;
inline constexpr int kMonitoringLayoutNewer = 1305;
inline constexpr int kMonitoringLayoutDebian = 1306;
// Connect's heartbeats (connect --heartbeat): %1 a read row's number, %2 its device, %3 the MIB name.
inline constexpr int kHeartbeatMarked = 1307;
inline constexpr int kHeartbeatNotARow = 1308;
inline constexpr int kHeartbeatNotRead = 1309;
inline constexpr int kConnectHeartbeatRows = 1310;  // the Connect dialog's field: read rows such as r5,r12

// Places in the byte map (2890-2899): the findings and warnings name bytes, bits and rows
// in the language loaded; files (JSON, the report's places) keep the English.
inline constexpr int kPlaceByte = 2890;       // %1 byte
inline constexpr int kPlaceBytes = 2891;      // %1 first, %2 last byte
inline constexpr int kPlaceBit = 2892;        // %1 byte, %2 bit
inline constexpr int kPlaceBits = 2893;       // %1 byte, %2 first, %3 last bit
inline constexpr int kPlaceBitToBit = 2894;   // %1 byte, %2 bit, %3 byte, %4 bit
inline constexpr int kPlaceRow = 2895;        // %1 table, %2 row number
inline constexpr int kPlaceReadTable = 2896;  // the four tables, as kPlaceRow names them
inline constexpr int kPlaceWriteTable = 2897;
inline constexpr int kPlaceSnmpReadTable = 2898;
inline constexpr int kPlaceSnmpWriteTable = 2899;

// The point-to-point checkout (1400-1449). The verdicts follow the order of
// checkout::Verdict from Pass on.
inline constexpr int kCheckoutButton = 1400;
inline constexpr int kCheckoutButtonHint = 1401;
inline constexpr int kCheckoutTitle = 1402;
inline constexpr int kCheckoutGateway = 1403;
inline constexpr int kCheckoutStart = 1404;
inline constexpr int kCheckoutCancel = 1405;
inline constexpr int kCheckoutSave = 1406;
inline constexpr int kCheckoutClose = 1407;
inline constexpr int kCheckoutColWriteTest = 1408;
inline constexpr int kCheckoutColPoint = 1409;
inline constexpr int kCheckoutColObject = 1410;
inline constexpr int kCheckoutColBacnet = 1411;
inline constexpr int kCheckoutColDevice = 1412;
inline constexpr int kCheckoutColResult = 1413;
inline constexpr int kCheckoutColExpected = 1414;
inline constexpr int kCheckoutColGot = 1415;
inline constexpr int kCheckoutColTime = 1416;
inline constexpr int kCheckoutColNote = 1417;
inline constexpr int kCheckoutBadGateway = 1418;
inline constexpr int kCheckoutSummary = 1419;
inline constexpr int kCheckoutNotCheckable = 1420;
inline constexpr int kCheckoutPass = 1421;
inline constexpr int kCheckoutMismatch = 1422;
inline constexpr int kCheckoutDeviceSilent = 1423;
inline constexpr int kCheckoutGatewaySilent = 1424;
inline constexpr int kCheckoutNotComparable = 1425;
inline constexpr int kCheckoutSkipped = 1426;
inline constexpr int kCheckoutCancelled = 1427;
inline constexpr int kCheckoutRunning = 1428;
inline constexpr int kCheckoutSaveFilter = 1429;
// The report's section of the last checkout; its columns are the window's.
inline constexpr int kReportCheckout = 1430;
inline constexpr int kReportNoCheckout = 1431;
inline constexpr int kReportCheckoutGateway = 1432;
inline constexpr int kReportCheckoutUnreadable = 1433;  // followed by the reader's message
inline constexpr int kReportSignOff = 1434;
inline constexpr int kReportEngineer = 1435;
inline constexpr int kReportCustomer = 1436;
inline constexpr int kReportSignName = 1437;
inline constexpr int kReportSignature = 1438;
inline constexpr int kReportCheckoutPassed = 1439;      // "points passed", after "12 / 13"

}  // namespace mosaicor::texts::own
