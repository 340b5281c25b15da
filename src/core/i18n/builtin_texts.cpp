/*
 * Holds the English text of each string-table entry this edition shows and folds it, together with
 * Added_Texts, into one array indexed by entry number, built entirely at compile time. buildTable
 * starts every slot as a single blank. It then writes the built-in list and the added list through
 * one checker, so a number outside 0 to String_Count - 1, or an entry given twice within or across
 * the lists, stops compilation. builtInText is the only name this file offers outside: it reads
 * that array and answers an empty string for numbers outside it.
 */
#include "core/i18n/added_texts.hpp"
#include "core/i18n/string_table.hpp"

#include <array>

namespace uc::i18n {

namespace {

// Pairs an entry number with its text. The list may skip numbers (15, and 22 to 37, for instance),
// and a skipped entry stays a single blank in the table unless Added_Texts gives it.
struct BuiltInText {
    int entry;
    const char* text;
};

// The English texts of every entry a window of this edition shows, in entry order. Blanks at the
// ends are part of the texts: many entries are pieces of composed messages.
constexpr BuiltInText Built_In_Texts[] = {
    // Main window
    {0, "Begin"},
    {1, "Step 1"},
    {2, "Step 2"},
    {3, "Step 3"},
    {4, "Step 4"},
    {5, "Step 5"},
    {6, "Step 6"},
    {7, "Step 7"},
    {8, "Step 8"},
    {9, "None Configuration Opened "},
    {10, "Use Step1 to open or create new configuration"},
    {11, "Opened Configuration of the Converter : "},
    {12, "Information"},
    {13, "Options"},
    {14, "Close Configurator"},
    {16, "New Version Available. Click Here for more Details"},
    {17, "New Configuration"},
    {18, "Open Configuration"},
    {19, "Set Communication"},
    {20, "Update Device"},
    {21, "PROFINET XML"},
    // New and open configuration dialogs
    {38, "Create New Configuration"},
    {39, "Create New Configuration"},
    {40, "Name of the new Configuration"},
    {41, "OK"},
    {42, "Cancel"},
    {43, "Error! Name project is not valid"},
    {44, "Error! Name project is not valid because directory already exists"},
    {45, "Error! Name Project is not valid"},
    {46, "Open Configuration"},
    {47, "Open an Existing Configuration"},
    {48, "List of Avaliable Configurations"},
    {49, "OK"},
    {50, "Cancel"},
    // Software Options window
    {51, "Software Options"},
    {52, "Software Options"},
    {53, "Language"},
    {54, "Connection Options"},
    {55, "Selected Language : "},
    {56, "Page "},
    {57, " / "},
    {58, "Previous"},
    {59, "Next"},
    {60, "Enable Internet Connection"},
    {61, "Check Software Update at Start of Program"},
    {62, "Check Available Update"},
    {63, "OK"},
    {64, "Cancel"},
    {65, "New Version Available. Click Here for more Details"},
    {66, "No Update Available"},
    {67, "Do you want to change the Language from "},
    {68, " to "},
    {69, "?"},
    // Ethernet update window
    {70, "Update Firmware from Etherner (UDP)"},
    {71, "Insert the IP Address of "},
    {72, "Check the Connection the device"},
    {73, "Ping"},
    {74, "Cancel"},
    {75, "Next"},
    {76, "Update Device Options"},
    {77, "Firmware"},
    {78, "Read Firmware when finish"},
    {79, "Project"},
    {80, "Read Project when finish"},
    {81, "Execute update firmware"},
    {82, "Device Found!"},
    {83, "Device Not Found!"},
    {84, "Error!!! Check the Ip Address"},
    {85, "Device not found in network"},
    // Communication settings window
    {86, "Set Communication"},
    {87, "Set Communication Setting"},
    {88, " PROFINET "},
    {89, "IP ADDRESS"},
    {90, "SUBNET Mask"},
    {91, "GATEWAY"},
    {92, "Port"},
    {93, "PROFINET Name of Station"},
    {97, "Number Byte IN"},
    {98, "Number Byte Out"},
    {149, "OK"},
    {150, "Cancel"},
    {152, "Error PROFINET!! IP Address 1 must be between 0 and 255"},
    {153, "Error PROFINET!! IP Address 2 must be between 0 and 255"},
    {154, "Error PROFINET!! IP Address 3 must be between 0 and 255"},
    {155, "Error PROFINET!! IP Address 4 must be between 0 and 255"},
    {156, "Error PROFINET!! SUBNET Mask 1 must be between 0 and 255"},
    {157, "Error PROFINET!! SUBNET Mask 2 must be between 0 and 255"},
    {158, "Error PROFINET!! SUBNET Mask 3 must be between 0 and 255"},
    {159, "Error PROFINET!! SUBNET Mask 4 must be between 0 and 255"},
    {160, "Error PROFINET!! GATEWAY IP 1 must be between 0 and 255"},
    {161, "Error PROFINET!! GATEWAY IP 2 must be between 0 and 255"},
    {162, "Error PROFINET!! GATEWAY IP 3 must be between 0 and 255"},
    {163, "Error PROFINET!! GATEWAY IP 4 must be between 0 and 255"},
    {165, "Error PROFINET!! PORT must be equal to 34964"},
    {187, "Do you want to exit without saving changes?"},
    // PROFINET XML file-name dialog and GSDML writer
    {188, "PROFINET XML File Name"},
    {189, "Create the PROFINET XML GSD File"},
    {190, "Select the PROFINET XML File Name"},
    {191, "Fixed Part"},
    {192, "User Part"},
    {193, "Fixed Part"},
    {194, "OK"},
    {195, "Cancel"},
    {196, "File already exists! Do you want to overwrite the file?"},
    // Communication settings window (continued), main window and options window
    {855, "Advanced Functions"},
    {856, "Open Advance Functions Page"},
    {864, "SNMP Name of Station"},
    {917, " SNMP "},
    {918, "IP ADDRESS"},
    {919, "SUBNET Mask"},
    {920, "GATEWAY"},
    {922, "Error PROFINET!! Number Byte IN must be between 1 and 1023"},
    {923, "Error PROFINET!! Number Byte OUT must be between 1 and 1023"},
    {924, "Error SNMP!! IP Address 1 must be between 0 and 255"},
    {925, "Error SNMP!! IP Address 2 must be between 0 and 255"},
    {926, "Error SNMP!! IP Address 3 must be between 0 and 255"},
    {927, "Error SNMP!! IP Address 4 must be between 0 and 255"},
    {928, "Error SNMP!! SUBNET Mask 1 must be between 0 and 255"},
    {929, "Error SNMP!! SUBNET Mask 2 must be between 0 and 255"},
    {930, "Error SNMP!! SUBNET Mask 3 must be between 0 and 255"},
    {931, "Error SNMP!! SUBNET Mask 4 must be between 0 and 255"},
    {932, "Error SNMP!! GATEWAY IP 1 must be between 0 and 255"},
    {933, "Error SNMP!! GATEWAY IP 2 must be between 0 and 255"},
    {934, "Error SNMP!! GATEWAY IP 3 must be between 0 and 255"},
    {935, "Error SNMP!! GATEWAY IP 4 must be between 0 and 255"},
    {961, "Set SNMP Access"},
    {962, "SNMP MIB"},
    {964, "Contact"},
    {965, "Location"},
    {978, "Collapse"},
    {979, "Expand"},
    {980, "Version"},
    {981, "1"},
    {982, "2"},
    {983, "3"},
    {984, "User"},
    {985, "Security Level"},
    {986, "Authority"},
    {987, "Authority Mode"},
    {988, "Privacy"},
    {989, "Privacy Mode"},
    // SNMP access window
    {1000, "Set SNMP Trap Access"},
    {1001, "Set SNMP Trap Access"},
    {1002, "OK"},
    {1003, "Cancel"},
    {1004, "Delete Row"},
    {1005, "Insert Row"},
    {1006, "Copy Row"},
    {1007, "Paste Row"},
    {1008, "SNMP Read"},
    {1009, "SNMP Write"},
    {1010, "Confirm and save the SNMP Trap List"},
    {1011, "Exit without save the SNMP Trap List"},
    {1012, "Delete the selected Row in the table"},
    {1013, "Insert a Row in the Table"},
    {1014, "Copy all Fields of the Selected Row"},
    {1015, "Paste the Copied Fields in the Selected Row"},
    {1016, "N"},
    {1017, "Enable"},
    {1018, "Community Name"},
    {1019, "Type"},
    {1020, "On Change"},
    {1021, "On CMD"},
    {1022, "On Timer"},
    {1023, "Time (ms)"},
    {1024, "Position"},
    {1025, "Start Bit"},
    {1026, "Num Bits/Bytes"},
    {1027, "Description"},
    {1028, "IP Address"},
    {1029, "Mnemonic"},
    {1030, "N"},
    {1031, "Enable"},
    {1032, "Community Name"},
    {1033, "Type"},
    {1034, "Position"},
    {1035, "Start Bit"},
    {1036, "Num Bits/Bytes"},
    {1037, "Description"},
    {1038, "Mnemonic"},
    {1039, "Enable/Disable the Row with the SNMP Trap Request"},
    {1040, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {1041, "Insert the Type of SNMP Trap (Int or String)"},
    {1042, "Enable/Disable the possibility to Send the SNMP Trap when a Data Change Value"},
    {1044, "Enable/Disable the possibility to Send the SNMP Trap cyclically on Timer"},
    {1045, "Insert the Time in Milliseconds between two SNMP Trap"},
    {1046, "Insert the Position of Array where to Read the data"},
    {1047, "Insert the Start Bit of Array where to Read the data"},
    {1048, "Insert the Number of Bits of SNMP Trap"},
    {1049, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {1050, "Insert the IP Address destination of SNMP Trap"},
    {1051, "Insert a Description of SNMP Trap"},
    {1052, "Enable/Disable the Row with the SNMP Trap Request"},
    {1053, "Insert the Community Name for the SNMP Trap (Max 15 characters)"},
    {1054, "Insert the Type of SNMP Trap (Int or String)"},
    {1055, "Insert the Position of Array where to Write the data"},
    {1056, "Insert the Start Bit of Array where to Write the data"},
    {1057, "Insert the Number of Bits of SNMP Trap"},
    {1058, "Insert the Description for the SNMP Trap (Max 15 characters)"},
    {1059, "Insert a Description of SNMP Trap"},
    {1060, "Error row "},
    {1061, "!! [SNMP Read] Type must be selected"},
    {1062, "!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
    {1063, "!! [SNMP Read] Position must be selected"},
    {1064, "!! [SNMP Read] Start Bit must be selected"},
    {1065, "!! [SNMP Read] Start Bit must be 0 if Type is String"},
    {1066, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 64 bits"},
    {1067, "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
    {1068, "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {1069, "!! [SNMP Write] Type must be selected"},
    {1070, "!! [SNMP Write] Position must be selected"},
    {1071, "!! [SNMP Write] Start Bit must be selected"},
    {1072, "!! [SNMP Write] Start Bit must be 0 if Type is String"},
    {1073, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 64 bits"},
    {1074, "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
    {1075, "Are you sure to delete the Row number "},
    {1076, "!! [SNMP Read] Community Name is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\")"},
    {1077, "!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
    {1078, "!! [SNMP Write] Community Name is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\")"},
    {1079, "!! [SNMP Write] Descrtiption is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase"},
    {1080, "Error!! The Descriptions must be all differents"},
    {1081, "Conversion"},
    {1082, "Conversion"},
    {1100, "Row Already used. Do you want to overwrite the values?"},
    {1101, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1102, "Error!!! Copy a valid row before Paste it"},
    // MIB generator
    {1103, "File already exists. Do you want to overwrite?"},
    // Communication settings window (SNMPv3 checks)
    {1803, "Error SNMP!! Privacy Password must have at max 15 characters"},
};

using TextTable = std::array<const char*, String_Count>;

// Every entry not listed above (other converter families, reserved entries) is a single blank.
consteval TextTable buildTable() {
    // Value-initialised, then filled with the blank, so that put can recognise a slot nobody has
    // set yet.
    TextTable table{};
    // Every slot points at a blank literal. put tells that a slot is unset by reading its
    // characters (a blank followed by the terminator), not by comparing pointers.
    for (const char*& text : table)
        text = " ";
    // Both lists go through this one lambda, so they share the range and duplicate rules. A throw
    // reached during a consteval evaluation means the call is not a constant expression, so either
    // throw becomes a compile error rather than a run-time exception.
    auto put = [&table](int entry, const char* text) {
        // A bad entry number or a second text for one entry stops the build.
        if (entry < 0 || entry >= String_Count)
            throw "entry out of range";
        // A slot counts as taken when its text is anything but exactly one blank. For example, if
        // entry 41 ("OK") came again from Added_Texts, 'O' would be read here and the build would
        // stop. A text that is itself a single blank leaves its slot looking unset.
        if (table[static_cast<size_t>(entry)][0] != ' ' || table[static_cast<size_t>(entry)][1] != '\0')
            throw "entry given twice";
        // Stores the pointer to the string literal itself; literals have static storage, so these
        // pointers stay valid for the whole run.
        table[static_cast<size_t>(entry)] = text;
    };
    for (const BuiltInText& t : Built_In_Texts)
        put(t.entry, t.text);
    // The added list can only fill entries the built-in list leaves blank; giving one of the
    // built-in entries again stops the build instead of overriding it.
    for (const AddedText& t : Added_Texts)
        put(t.entry, t.text);
    return table;
}

// Being constexpr forces buildTable to finish during compilation, so no filling or checking runs
// when the program starts.
constexpr TextTable Table = buildTable();

} // namespace

// A negative number, or one at least String_Count, gives an empty string. A number in range that
// neither list gives returns the single blank: entry 15 gives " " unless Added_Texts supplies it,
// while entry 16 gives the update notice.
const char* builtInText(int entry) {
    if (entry < 0 || entry >= String_Count)
        return "";
    return Table[static_cast<size_t>(entry)];
}

} // namespace uc::i18n
