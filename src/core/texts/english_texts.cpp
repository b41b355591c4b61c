/*
 * Holds the built-in English wording of the program's numbered texts and finds a text by its
 * index. The wording lies in two constant tables, one for the gateway's windows and one for the
 * program's own features, both sorted by index. Checks at compile time prove that each table is
 * sorted, free of duplicates and within range, and that the two share no index. The lookup relies
 * on that order, as it searches by halving. It asks the gateway table first, then the own table,
 * and answers with a single blank when neither has the index, so a caller always gets a text.
 */
#include "texts/english_texts.h"

#include <algorithm>
#include <array>

#include "texts/own_texts.h"

namespace mosaicor::texts {

namespace {

// One row of a table. The text is a view of a string literal, which lives as long as the program,
// so rows own nothing and a view handed out stays valid. Both members can be used in constant
// expressions, which lets the checks below run over whole tables while compiling; a std::string
// here would rule out such tables.
struct IndexedText {
    int index;
    std::string_view text;
};

// The entries that carry an English text, sorted by index. Every other index
// of the table is a free slot and reads as a single blank. Blanks at either end
// of a text belong to it: the windows glue these texts to names and numbers.
constexpr auto kEnglishTexts = std::to_array<IndexedText>({
    // Main window: step labels, buttons, hints and messages
    {0, "Begin"},
    {1, "Step 1"},
    {2, "Step 2"},
    {3, "Step 3"},
    {4, "Step 4"},
    {5, "Step 5"},
    {6, "Step 6"},
    // Labels of the two steps this product keeps hidden
    {7, "Step 7"},
    {8, "Step 8"},
    {9, "None Configuration Opened "},
    {10, "Use Step1 to open or create new configuration"},
    {11, "Opened Configuration of the Converter : "},
    {12, "Information"},
    {13, "Options"},
    {14, "Close Configurator"},
    {15, "New Configuration"},
    {16, "Open Configuration"},
    {17, "Update Device"},
    {18, "Error! Project not Valid"},
    {19, "New Version Available. Click Here for more Details"},
    {20, "Set Communication"},
    {21, "Set BACnet Access"},
    {42, "Set SNMP Access"},
    {43, "SNMP MIB"},
    {44, "Error with banks created!"},

    // New configuration window
    {100, "Create New Configuration"},
    {101, "Create New Configuration"},
    {102, "Name of the new Configuration"},
    {103, "OK"},
    {104, "Cancel"},
    {105, "Error! Name project is not valid"},
    {106, "Error! Name project is not valid because directory already exists"},
    {107, "Error! Name Project is not valid"},

    // Open configuration window
    {200, "Open Configuration"},
    {201, "Open an Existing Configuration"},
    {202, "List of Avaliable Configurations"},
    {203, "OK"},
    {204, "Cancel"},

    // Software options window
    {300, "Software Options"},
    {301, "Software Options"},
    {302, "Language"},
    {303, "Connection Options"},
    {304, "Selected Language : "},
    {305, "Page "},
    {306, " / "},
    {307, "Previous"},
    {308, "Next"},
    {309, "Enable Internet Connection"},
    {310, "Check Software Update at Start of Program"},
    {311, "Check Available Update"},
    {312, "OK"},
    {313, "Cancel"},
    {314, "New Version Available. Click Here for more Details"},
    {315, "No Update Available"},
    {316, "Do you want to change the Language from "},
    {317, " to "},
    {318, "?"},
    {319, "Software Settings"},
    {320, "Jump into next field in the tables by pressing the Enter Key"},
    {321, "Enable Auto Size of Table Columns by Double Click"},

    // Communication settings window: captions, BACnet fields, SNMP identity and
    // the validation messages of the BACnet side
    {400, "Set Communication"},
    {401, "Set Communication Setting"},
    {402, "OK"},
    {403, "Cancel"},
    {404, " BACnet Type "},
    {405, "Type"},
    {406, " BACnet "},
    {407, "IP ADDRESS"},
    {408, "SUBNET Mask"},
    {409, "GATEWAY"},
    {410, "Port"},
    {411, "BACnet Device Name"},
    {412, "Device Instance"},
    {413, " BACnet "},
    {414, "Baudrate"},
    {415, "Parity"},
    {416, "BACnet Device Name"},
    {417, "MAC Address"},
    {418, "Max Master"},
    {424, "Max Info Frames"},
    {425, "Error BACnet!! IP Address 1 must be between 0 and 255"},
    {426, "Error BACnet!! IP Address 2 must be between 0 and 255"},
    {427, "Error BACnet!! IP Address 3 must be between 0 and 255"},
    {428, "Error BACnet!! IP Address 4 must be between 0 and 255"},
    {429, "Error BACnet!! SUBNET Mask 1 must be between 0 and 255"},
    {430, "Error BACnet!! SUBNET Mask 2 must be between 0 and 255"},
    {431, "Error BACnet!! SUBNET Mask 3 must be between 0 and 255"},
    {432, "Error BACnet!! SUBNET Mask 4 must be between 0 and 255"},
    {433, "Error BACnet!! GATEWAY IP 1 must be between 0 and 255"},
    {434, "Error BACnet!! GATEWAY IP 2 must be between 0 and 255"},
    {435, "Error BACnet!! GATEWAY IP 3 must be between 0 and 255"},
    {436, "Error BACnet!! GATEWAY IP 4 must be between 0 and 255"},
    {437, "Error BACnet!! PORT must be between 0 and 65535 and different from 10000"},
    {438, "Error BACnet!! Device Instance must be between 0 and 4194303"},
    {439, "Error BACnet!! MAC Address must be between 0 and 127"},
    {440, "Error BACnet!! Max Master must be between 1 and 127"},
    {441, "Error BACnet!! Max Info Frames must be between 1 and 100"},
    {443, "Do you want to exit without saving changes?"},
    {445, "Collapse"},
    {446, "Expand"},
    {556, "Device Instance"},
    {557, "Error BACnet!! Device Instance must be between 0 and 4194303"},
    {558, " SNMP "},
    {559, "SNMP Name of Station"},
    {575, "TimeOut Polling (ms)"},
    {577, "Contact"},
    {578, "Location"},
    {586, "Error BACnet!! TimeOut must be between 0 and 1000000000 ms"},

    // BACnet access window: captions, column headers and validation messages
    {600, "Set BACnet Access"},
    {601, "Set BACnet Access"},
    {602, "OK"},
    {603, "Cancel"},
    {604, "Delete Row"},
    {605, "Insert Row"},
    {606, "BACnet Read"},
    {607, "BACnet Write"},
    {608, "N"},
    {609, "IP Address"},
    {610, "Slave ID"},
    {611, "Object Type"},
    {612, "Instance"},
    {613, "Property"},
    {614, "NByte"},
    {615, "Poll Time"},
    {616, "Max Err"},
    {617, "Position"},
    {618, "Start Bit"},
    {619, "Mnemonic"},
    {620, "N"},
    {621, "IP Address"},
    {622, "Slave ID"},
    {623, "Object Type"},
    {624, "Data Type"},
    {625, "Instance"},
    {626, "Property"},
    {627, "Priority"},
    {628, "NByte"},
    {629, "Change"},
    {630, "Timer"},
    {631, "Poll Time"},
    {632, "Max Err"},
    {633, "Position"},
    {634, "Start Bit"},
    {635, "Mnemonic"},
    {636, "Are you sure to delete the Row number "},
    {637, "Error in Read, row "},
    {638, "!! IP Address is not correct"},
    {639, "!! Slave ID must be between 0 and 254"},
    {640, "!! Object Type is not correct. Select one from the list"},
    {641, "!! Instance must be between 0 and 4294967295"},
    {642, "!! Property is not correct. Select one from the list"},
    {643, "!! NByte must be between 0 and 255"},
    {644, "!! Poll Time must be between 0 and 100000000 ms"},
    {645, "!! Max Err must be between 0 and 65535"},
    {646, "Error in Write, row "},
    {647, "!! IP Address is not correct"},
    {648, "!! Slave ID must be between 0 and 254"},
    {649, "!! Object Type is not correct. Select one from the list"},
    {650, "!! Instance must be between 0 and 4294967295"},
    {651, "!! Property is not correct. Select one from the list"},
    {652, "!! Data Type is not correct"},
    {653, "!! Priority must be between 0 and 16"},
    {654, "!! NByte must be between 0 and "},
    {655, "!! Poll Time must be between 0 and 100000000"},
    {656, "!! Max Err must be between 0 and 65535"},
    {657, "Select the BACnet Type in the \"Set Communication\" section"},
    {658, "!! Data Type is not correct. Aspected Data Type is "},
    {659, "Import EDE"},
    {660, "Swap"},
    {661, "Swap"},
    {662, "En Dest"},
    {663, "D Net"},
    {664, "D Len"},
    {665, "D Add"},
    {666, "En Dest"},
    {667, "D Net"},
    {668, "D Len"},
    {669, "D Add"},
    {670, "!! Destination Network must be between 1 and 65535"},
    {671, "!! Destination Lenght must be 1 or 2 or 6"},
    {672, "!! Destination Address must be between 0 and 255"},
    {673, "!! Destination Address must be between 1 and 65535"},
    {674,
     "!! Destination Address must be in correct form, IP Address plus "
     "Port (ex. 192.168.0.15:47808)"},
    {675, "!! Destination Network must be between 1 and 65535"},
    {676, "!! Destination Lenght must be 1 or 2 or 6"},
    {677, "!! Destination Address must be between 0 and 255"},
    {678, "!! Destination Address must be between 1 and 65535"},
    {679,
     "!! Destination Address must be in correct form, IP Address plus "
     "Port (ex. 192.168.0.15:47808)"},
    {680, "Convertion"},
    {681, "Convertion"},
    {682, "!! Bytes of Destination Address must be between 0 and 255"},
    {683, "!! Bytes of Destination Address must be between 0 and 255"},
    {684, "!! Destination Address has too many bytes"},
    {685, "!! Destination Address has too many bytes"},
    {686, "!! Destination Length is Wrong, choose one in List"},
    {687, "!! Destination Length is Wrong, choose one in List"},
    {688, "!! Destination Address has too few bytes"},
    {689, "!! Destination Address has too few bytes"},
    {690, "Enable"},
    {691, "Enable"},
    {694, "Float To Int"},
    {695, "Molt. Factor"},
    {696, "Int To Float"},
    {697, "Molt. Factor"},

    // EDE import window
    {700, "Import BACnet EDE File"},
    {701, "Import EDE File of a BACnet Slave"},
    {702, "OK"},
    {703, "Cancel"},
    {704, "N"},
    {705, "Import"},
    {706, "Read"},
    {707, "Write"},
    {708, "Name"},
    {709, "Object Type"},
    {710, "Instance"},
    {711, "Description"},
    {712, "Commandable"},
    {713, "Error line "},
    {714, "!! The Variable is only in read"},
    {715, "ID or IP address of the BACnet device"},
    {716, "Error!! IP Address is not correct"},
    {717, "Error!! Slave ID must be between 0 and 254"},
    {718, "Select All"},
    {719, "Unselect All"},
    {720, "Modbus Registers Integrity"},

    // Device update window
    {2300, "Update Firmware from Etherner (UDP)"},
    {2301, "Insert the IP Address of "},
    {2302, "Check the Connection the device"},
    {2303, "Ping"},
    {2304, "Cancel"},
    {2305, "Next"},
    {2306, "Update Device Options"},
    {2307, "Firmware"},
    {2308, "Read Firmware when finish"},
    {2309, "Configuration"},
    {2310, "Read Configuration when finish"},
    {2311, "Execute update firmware"},
    {2312, "Device Found!"},
    {2313, "Device Not Found!"},
    {2314, "Error!!! Check the Ip Address"},
    {2315, "Device not found in network"},

    // Row copy and paste, shared by the table windows
    {2400, "Row Already used. Do you want to overwrite the values?"},
    {2401, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {2402, "Error!!! Copy a valid row before Paste it"},

    // SNMP MIB generator: overwrite question
    {2405, "File already exists. Do you want to overwrite?"},

    // SNMP access window: captions, hints, column headers and validation messages
    {2500, "Set SNMP Trap Access"},
    {2501, "Set SNMP Trap Access"},
    {2502, "OK"},
    {2503, "Cancel"},
    {2504, "Delete Row"},
    {2505, "Insert Row"},
    {2506, "Copy Row"},
    {2507, "Paste Row"},
    {2508, "SNMP Read"},
    {2509, "SNMP Write"},
    {2510, "Confirm and save the SNMP Trap List"},
    {2511, "Exit without save the SNMP Trap List"},
    {2512, "Delete the selected Row in the table"},
    {2513, "Insert a Row in the Table"},
    {2514, "Copy all Fields of the Selected Row"},
    {2515, "Paste the Copied Fields in the Selected Row"},
    {2516, "N"},
    {2517, "Enable"},
    {2518, "Community Name"},
    {2519, "Type"},
    {2520, "On Change"},
    {2521, "On CMD"},
    {2522, "On Timer"},
    {2523, "Time (ms)"},
    {2524, "Position"},
    {2525, "Start Bit"},
    {2526, "Num Bits/Bytes"},
    {2527, "Description"},
    {2528, "IP Address"},
    {2529, "Mnemonic"},
    {2530, "N"},
    {2531, "Enable"},
    {2532, "Community Name"},
    {2533, "Type"},
    {2534, "Position"},
    {2535, "Start Bit"},
    {2536, "Num Bits/Bytes"},
    {2537, "Description"},
    {2538, "Mnemonic"},
    // Header hints of the read table
    {2539, "Enable/Disable the Row with the SNMP Trap Request"},
    {2540, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {2541, "Insert the Type of SNMP Trap (Int or String)"},
    {2542, "Enable/Disable the possibility to Send the SNMP Trap when a Data Change Value"},
    {2543, "Enable/Disable the possibility to Send the SNMP Trap when a Command Arrive"},
    {2544, "Enable/Disable the possibility to Send the SNMP Trap cyclically on Timer"},
    {2545, "Insert the Time in Milliseconds between two SNMP Trap"},
    {2546, "Insert the Position of Array where to Read the data"},
    {2547, "Insert the Start Bit of Array where to Read the data"},
    {2548, "Insert the Number of Bits of SNMP Trap"},
    {2549, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {2550, "Insert the IP Address destination of SNMP Trap"},
    {2551, "Insert a Description of SNMP Trap"},
    // Header hints of the write table
    {2552, "Enable/Disable the Row with the SNMP Trap Request"},
    {2553, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {2554, "Insert the Type of SNMP Trap (Int or String)"},
    {2555, "Insert the Position of Array where to Write the data"},
    {2556, "Insert the Start Bit of Array where to Write the data"},
    {2557, "Insert the Number of Bits of SNMP Trap"},
    {2558, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {2559, "Insert a Description of SNMP Trap"},
    // Validation messages and the delete question
    {2560, "Error row "},
    {2561, "!! [SNMP Read] Type must be selected"},
    {2562, "!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
    {2563, "!! [SNMP Read] Position must be selected"},
    {2564, "!! [SNMP Read] Start Bit must be selected"},
    {2565, "!! [SNMP Read] Start Bit must be 0 if Type is String"},
    {2566, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 32 bits"},
    {2567, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
    {2568, "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {2569, "!! [SNMP Write] Type must be selected"},
    {2570, "!! [SNMP Write] Position must be selected"},
    {2571, "!! [SNMP Write] Start Bit must be selected"},
    {2572, "!! [SNMP Write] Start Bit must be 0 if Type is String"},
    {2573, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 32 bits"},
    {2574, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
    {2575, "Are you sure to delete the Row number "},
    {2576,
     "!! [SNMP Read] Community Name is not correct (allowed characters "
     "are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
    {2577,
     "!! [SNMP Read] Description is not correct (allowed characters are "
     "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must "
     "be a letter and must be lowercase"},
    {2578,
     "!! [SNMP Write] Community Name is not correct (allowed characters "
     "are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
    {2579,
     "!! [SNMP Write] Descrtiption is not correct (allowed characters are "
     "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must "
     "be a letter and must be lowercase"},
    {2580, "Error!! The Descriptions must be all differents"},
    // Conversion column: headers, hints and messages
    {2581, "Conversion"},
    {2582, "Conversion"},
    {2583, "Select the Data Conversion from Float to Int"},
    {2584, "Select the Data Conversion from Int to Float"},
    {2585, "!! [SNMP Read] Conversion must be selected"},
    {2586, "!! [SNMP Write] Conversion must be selected"},

    // Communication settings window: SNMP fields and their validation messages
    {2700, "IP ADDRESS"},
    {2701, "SUBNET Mask"},
    {2702, "GATEWAY"},
    {2703, "Map Type"},
    {2704, "Version"},
    {2705, "User"},
    {2706, "Security Level"},
    {2707, "Authority"},
    {2708, "Authority Mode"},
    {2709, "Privacy"},
    {2710, "Hex"},
    {2711, "Privacy Mode"},
    {2712, "Error SNMP!! IP Address 1 must be between 0 and 255"},
    {2713, "Error SNMP!! IP Address 2 must be between 0 and 255"},
    {2714, "Error SNMP!! IP Address 3 must be between 0 and 255"},
    {2715, "Error SNMP!! IP Address 4 must be between 0 and 255"},
    {2716, "Error SNMP!! SUBNET Mask 1 must be between 0 and 255"},
    {2717, "Error SNMP!! SUBNET Mask 2 must be between 0 and 255"},
    {2718, "Error SNMP!! SUBNET Mask 3 must be between 0 and 255"},
    {2719, "Error SNMP!! SUBNET Mask 4 must be between 0 and 255"},
    {2720, "Error SNMP!! GATEWAY IP 1 must be between 0 and 255"},
    {2721, "Error SNMP!! GATEWAY IP 2 must be between 0 and 255"},
    {2722, "Error SNMP!! GATEWAY IP 3 must be between 0 and 255"},
    {2723, "Error SNMP!! GATEWAY IP 4 must be between 0 and 255"},
    {2724, "Error SNMP!! Privacy Password in Hex must have an even number of characters"},
    {2725,
     "Error SNMP!! Privacy Password in Hex must have only correct "
     "characters [0..9, A..F, a..f]"},
    {2726, "Error SNMP!! Privacy Password must have at max 15 characters"},
});

// Mosaicor's own features (texts/own_texts.h names them), sorted by index, in blocks that
// no gateway window uses.
constexpr auto kOwnFeatureTexts = std::to_array<IndexedText>({
    // Byte map and the table windows' notices
    {own::kByteMap, "Byte Map"},
    {own::kByteMapHint, "Who fills and who reads each byte of the shared array"},
    {own::kByteMapDescription, "Shared byte array: who fills and who reads each byte"},
    {own::kByteMapFindingsHint, "Double-click a finding to open its row in the table window"},
    {own::kByteMapClose, "Close"},
    {own::kLegendBACnet, "Only BACnet rows"},
    {own::kLegendSNMP, "Only SNMP rows"},
    {own::kLegendBothSides, "Both sides: BACnet and SNMP rows meet"},
    {own::kLegendConflict, "Conflict: two rows or more fill the same bits"},
    {own::kLegendOrphan, "Orphan read: read, but no row fills it"},
    {own::kLegendFree, "Free"},
    {own::kLegendPartial, "White corner: only some bits of the byte are used"},
    {own::kOneConflict, "%1 conflict"},
    {own::kConflicts, "%1 conflicts"},
    {own::kOneOrphanRead, "%1 orphan read"},
    {own::kOrphanReads, "%1 orphan reads"},
    {own::kOneUnusedWrite, "%1 unused write"},
    {own::kUnusedWrites, "%1 unused writes"},
    {own::kOneRowPastEnd, "%1 row past the end"},
    {own::kRowsPastEnd, "%1 rows past the end"},
    {own::kBACnetRowsLeftOut,
     "BACnet_Master_Access.xml holds %1 rows beyond the 512 of a table. They are not shown, and "
     "saving the tables drops them."},
    {own::kReplaceUnreadableBACnet,
     "BACnet_Master_Access.xml could not be read when the window opened. Replace it with the "
     "tables shown?"},
    {own::kSaveWithoutRowsLeftOut,
     "BACnet_Master_Access.xml holds %1 rows beyond the 512 of a table. Save the tables without "
     "them?"},
    {own::kEdeObjectsLeftOut, "Only the first %1 objects of the file are listed; %2 more were left out."},
    {own::kImportRowsLeftOut, "The tables are full: %1 read row(s) and %2 write row(s) were not imported."},
    // Window behaviour: row limits, discard question, ping fallback, language page
    {own::kDiscardTableChanges, "Do you want to close the tables without saving changes?"},
    {own::kPasteRowsLeftOut, " rows of the pasted block did not fit into the table and were left out."},
    {own::kTableFull, "The table is full: its last row holds data. Delete a row before inserting one."},
    {own::kPingNotPossible,
     "Ping is not possible for this user: the system allows no ICMP socket and has no ping "
     "program. Install the package iputils-ping, or allow the user's group ICMP sockets with "
     "sysctl net.ipv4.ping_group_range."},
    {own::kNoLanguageFiles, "No language files in LANGUAGE"},
    {own::kNotAnEdeFile, ": no \"mandatory\" line, so no objects: not an EDE file"},
    // BACnet discovery and live read
    {own::kDiscoverButton, "Discover..."},
    {own::kReadNowButton, "Read now"},
    {own::kDiscoverTitle, "Discover BACnet Devices"},
    {own::kDiscoverAddress, "Device or broadcast address:"},
    {own::kDiscoverWhoIs, "Who-Is"},
    {own::kDiscoverReadObjects, "Read Objects"},
    {own::kDiscoverCancel, "Cancel"},
    {own::kDiscoverClose, "Close"},
    {own::kDiscoverColumnAddress, "Address"},
    {own::kDiscoverColumnDevice, "Device"},
    {own::kDiscoverColumnVendor, "Vendor"},
    {own::kDiscoverColumnMaxApdu, "Max APDU"},
    {own::kDiscoverColumnSegmentation, "Segmentation"},
    {own::kDiscoverColumnName, "Name"},
    {own::kDiscoverNoDevice, "No device answered."},
    {own::kDiscoverDevicesFound, "Devices that answered: %1"},
    {own::kDiscoverWaiting, "Waiting for the devices' answers..."},
    {own::kDiscoverReadingList, "Reading the object list of device %1..."},
    {own::kDiscoverReadingObjects, "Reading objects: %1 of %2"},
    {own::kDiscoverListFailed, "The object list could not be read: %1"},
    {own::kDiscoverCancelled, "Cancelled."},
    {own::kDiscoverBadAddress, "Not an IP address: %1"},
    {own::kBacnetPortFailed, "The BACnet port cannot be opened: %1"},
    {own::kReadNowValue, "%1 = %2 (%3)"},
    {own::kReadNowError, "%1: BACnet error, class %2, code %3"},
    {own::kReadNowNoAnswer, "%1: no answer"},
    {own::kReadNowReading, "Reading..."},
    {own::kReadNowRowUnreadable, "This row cannot be read: %1"},
    {own::kReadNowRefused, "%1: the device refused the request (%2)"},
    {own::kDiscoverNoKnownObjects, "The device has no objects of the types the tables know."},
    {own::kDiscoverBroadcast, "Broadcast"},
    {own::kDiscoverPort, "Port:"},
});

// The answer for an index without an entry. Index 22, for example, falls in the gap between 21 and
// 42 of the gateway table and reads as this blank unless an own feature uses it. It is one
// character long, so a caller cannot detect a free slot by testing for an empty text; code that
// trims its captions, as the report page does, shows nothing for it.
constexpr std::string_view kFreeSlot = " ";

// Walks a table once and compares each row with the one before it. Strictly rising neighbours
// prove order and uniqueness together, so no second pass over pairs is needed: 21, 42, 43 passes,
// while 21, 42, 42 fails at the third row. The size N is deduced from the array, so adding a row
// needs no count to be changed, and the same function serves both tables.
template <std::size_t N>
constexpr bool sorted_unique_and_in_range(const std::array<IndexedText, N>& texts) {
    // Starts at the first row although it has no predecessor, because its range still has to be
    // checked.
    for (std::size_t i = 0; i < N; ++i) {
        // Valid indexes run from 0 to kTextCount - 1. Zero must pass, since "Begin" sits there,
        // and an index equal to kTextCount is already outside the table.
        if (texts[i].index < 0 || texts[i].index >= kTextCount) return false;
        // The test of i comes first because i is unsigned: at the first row i - 1 would wrap round
        // to a huge number and read outside the array. Using >= rather than > refuses a repeated
        // index as well as a falling one.
        if (i > 0 && texts[i - 1].index >= texts[i].index) return false;
    }
    // Reached only after each row has passed both tests; an empty table would pass too, as it has
    // nothing out of order.
    return true;
}
// Stops the build when a row is put in the wrong place. A new text belongs where its number falls,
// whatever heading stands above it: 42, "Set SNMP Access", follows 21 directly. Out of order, the
// halving search could skip a row that exists and show a blank in its place, with nothing at run
// time to point to the cause.
static_assert(sorted_unique_and_in_range(kEnglishTexts),
              "English texts must be sorted by index, unique and inside the table");
// The own rows are written with named constants, so their numbers cannot be seen in the table.
// Rows must follow the values of those constants, not their names or the order that reads best,
// and this check is what reveals a row in the wrong place. Changing the value of a constant can
// therefore mean moving its row as well.
static_assert(sorted_unique_and_in_range(kOwnFeatureTexts),
              "Own feature texts must be sorted by index, unique and inside the table");

// Compares each own index with each gateway index and fails at the first pair that is equal. A
// shared index would hide the own text, because the lookup asks the gateway table first: an own
// text placed on 558 would come out as " SNMP ".
constexpr bool own_texts_use_free_slots() {
    // Plain nested loops need neither table to be sorted, so this check holds independently of the
    // two above. The work is the product of the table sizes, but its use in the static_assert is
    // settled while compiling and costs nothing at run time.
    for (const IndexedText& own : kOwnFeatureTexts)
        for (const IndexedText& gateway : kEnglishTexts)
            if (own.index == gateway.index) return false;
    // Only a full pass over all pairs without a match gets here.
    return true;
}
// The two checks on the single tables cannot notice this case, as each table may be sorted and
// unique on its own while both hold the same number. When it fails, the own constant has to move
// to an index that neither table uses, and its row to the matching place.
static_assert(own_texts_use_free_slots(), "An own feature text sits on an index the gateway uses");

// Finds a row by binary search and returns a pointer into the table, or null when the index has no
// row. The tables have static lifetime, so the pointer never goes stale. Any int may be asked for
// without a check beforehand: a negative number lands on the first row and one beyond the last
// index lands on the end, and both are then turned down by the comparison that follows. The table
// must be sorted by index, which the checks above guarantee for both tables used here.
template <std::size_t N>
const IndexedText* find_text(const std::array<IndexedText, N>& texts, int index) {
    // Gives the first row whose index is not below the wanted one, which need not be an exact
    // match. In the gateway table, 42 stops at row 42, 22 stops at row 42 as well, and 2800 runs
    // past the last row, 2726, to the end. The comparison takes a row on the left and a bare
    // number on the right, the order in which lower_bound calls it, so no dummy row has to be
    // built for the search.
    const auto* found = std::lower_bound(texts.begin(), texts.end(), index,
                                         [](const IndexedText& entry, int wanted) { return entry.index < wanted; });
    // The end is tested first because it points past the last row and must not be read. The second
    // test turns away a near miss: a search for 22 that stopped at row 42 gives null, not the text
    // of 42.
    return found == texts.end() || found->index != index ? nullptr : found;
}

}  // namespace

// Gives the English wording whatever language is loaded, which is why the JSON report uses it for
// its fixed words. The text comes back untrimmed: 406 gives " BACnet " with a blank at each end,
// so a caller that wants the bare word trims it. The view points at a literal and can be kept
// without copying.
std::string_view built_in_english(int index) {
    // A pointer that is not null is the whole condition, and it exists only within this statement.
    // As the tables share no index, asking this one first decides the speed of a lookup but not
    // its result.
    if (const IndexedText* found = find_text(kEnglishTexts, index)) return found->text;
    // Reached only when the gateway table has no such row. Indexes of the own features, such as
    // own::kByteMap, are answered here.
    if (const IndexedText* found = find_text(kOwnFeatureTexts, index)) return found->text;
    // Also the answer for a negative index or one at or beyond kTextCount. A wrong index therefore
    // shows up as a blank caption and not as an error, which is worth remembering when a label
    // seems to be missing.
    return kFreeSlot;
}

// Counts only the gateway rows that carry a text, leaving out the free slots and the program's own
// features. It is not a limit for indexes: the numbering has gaps, so a loop from 0 up to this
// count would meet blanks and stop long before the last gateway index, 2726. The size is known
// while compiling and is far within the range of int, so the cast loses nothing.
int built_in_english_count() { return static_cast<int>(kEnglishTexts.size()); }

}  // namespace mosaicor::texts
