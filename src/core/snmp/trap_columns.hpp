#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// Everything the program knows about the columns of the two SNMP access tables, in one place: the
// document reads and writes the attributes from here, the check walks the check order from here,
// and the editor's model, cell editors, grid and window take their lists, limits, hidden columns,
// headers and hints from here. A cell's index is its grid column less one, and also the position of
// its attribute in a written row.
namespace uc::snmp {

enum class TrapKind { Read, Write };

enum class ReadColumn : size_t {
    Enable,
    Community_Name,
    Type,
    On_Change,
    On_Command, // hidden column
    On_Timer,
    Time,
    Position,
    Bit,
    NumBits,
    Description,
    IP_Address,
    Conversion, // hidden column
    Mnemonic,
};

enum class WriteColumn : size_t {
    Enable,
    Community_Name,
    Type,
    Position,
    Bit,
    NumBits,
    Description,
    Conversion, // hidden column
    Mnemonic,
};

// The index of a column's cell in a row of its table.
constexpr size_t cellOf(ReadColumn column) {
    return static_cast<size_t>(column);
}
constexpr size_t cellOf(WriteColumn column) {
    return static_cast<size_t>(column);
}

// How the editor edits a cell.
enum class CellEditor {
    Text,         // free text
    CheckBox,     // "Y" or "N"
    List,         // one of the column's items
    EditableList, // free text with the column's items as suggestions
    PositionList, // the byte positions 0 to the data area's size less one
};

struct ColumnFact {
    std::string_view attribute;      // the attribute of a row in the document
    std::string_view missingDefault; // the text of a cell whose attribute the row does not carry
    CellEditor editor = CellEditor::Text;
    std::span<const std::string_view> items; // the list of a List or EditableList column
    int maxLength = 0;                       // the typed-length limit; 0 for none
    bool hidden = false;                     // kept and written, never shown
    bool wide = false;                       // shown with room for 15 characters
    int headerEntry = 0;                     // string-table entries of the header and its hint (0: none)
    int hintEntry = 0;
};

// The rules of the check, each on one cell of an enabled row.
enum class CheckRule {
    CommunityName,  // letters a..z, A..Z and digits only
    NotBlank,       // not blank after trimming
    TimerPeriod,    // when the `other` cell (On_Timer) is ticked: a number from 1 to 1000000000
    StringStartBit, // a String row (Type in the `other` cell) starts at bit 0
    IntegerBits,    // an Int row (Type in the `other` cell) has 1 to 64 bits
    StringBytes,    // a String row (Type in the `other` cell) has 1 to 16 bytes
    Description,    // empty, or a lower-case letter followed by letters and digits
    IpAddress,      // a dotted IPv4 address
};

struct CheckStep {
    CheckRule rule;
    size_t cell;  // the cell the rule is about, and the one a failure names
    size_t other; // the cell the rule depends on, where it depends on one
    int entry;    // the string-table entry of the failure's message
};

// A row without a community name ends the table when it is saved; these refuse one that has rows
// holding text below it, which would otherwise be dropped.
inline constexpr int Entry_Read_Rows_Below_End = 1132;
inline constexpr int Entry_Write_Rows_Below_End = 1133;

struct TrapTableFacts {
    TrapKind kind;
    std::string_view section; // the document's section of the table
    std::string_view name;    // the table in messages: "read", "write"
    std::span<const ColumnFact> columns;
    std::span<const CheckStep> checks; // in the order the check applies them to a row
    size_t enable;                     // the cell whose tick numbers the row
    size_t community;                  // the cell whose blank ends the table when it is saved
    size_t description;                // the cell whose texts must differ across the checked rows
    int numberHeaderEntry;             // the header of column N, the row's number
    int rowsBelowEndEntry;             // text below the end of the table
};

namespace trap_columns {

inline constexpr std::array<std::string_view, 2> Community_Items = {"Harbor", "Tangelo"};
inline constexpr std::array<std::string_view, 2> Type_Items = {"Int", "String"};
inline constexpr std::array<std::string_view, 8> Bit_Items = {"0", "1", "2", "3", "4", "5", "6", "7"};
inline constexpr std::array<std::string_view, 9> Conversion_Items = {
    "None",       "Float",       "Float * 10",   "Float * 100", "Float * 1000",
    "Float / 10", "Float / 100", "Float / 1000", "Int * 1000"};

inline constexpr int Max_Name_Length = 15;

} // namespace trap_columns

// The columns of the read table, in cell order.
inline constexpr std::array<ColumnFact, 14> Read_Columns = {{
    // attribute, missing default, editor, items, length, hidden, wide, header, hint
    {"Enable", "Y", CellEditor::CheckBox, {}, 0, false, false, 1017, 1039},
    {"Community_Name", "", CellEditor::EditableList, trap_columns::Community_Items,
     trap_columns::Max_Name_Length, false, true, 1018, 1040},
    {"Type", "", CellEditor::List, trap_columns::Type_Items, 0, false, false, 1019, 1041},
    {"On_Change", "N", CellEditor::CheckBox, {}, 0, false, false, 1020, 1042},
    {"On_Command", "N", CellEditor::CheckBox, {}, 0, true, false, 1021, 0},
    {"On_Timer", "N", CellEditor::CheckBox, {}, 0, false, false, 1022, 1044},
    {"Time", "", CellEditor::Text, {}, 0, false, false, 1023, 1045},
    {"Position", "", CellEditor::PositionList, {}, 0, false, false, 1024, 1046},
    {"Bit", "", CellEditor::List, trap_columns::Bit_Items, 0, false, false, 1025, 1047},
    {"NumBits", "", CellEditor::Text, {}, 0, false, false, 1026, 1048},
    {"Description", "", CellEditor::Text, {}, trap_columns::Max_Name_Length, false, true, 1027, 1049},
    {"IP_Address", "", CellEditor::Text, {}, 0, false, true, 1028, 1050},
    {"Conversion", "None", CellEditor::List, trap_columns::Conversion_Items, 0, true, false, 1081, 0},
    {"Mnemonic", "", CellEditor::Text, {}, 0, false, true, 1029, 1051},
}};

// The columns of the write table, in cell order.
inline constexpr std::array<ColumnFact, 9> Write_Columns = {{
    {"Enable", "Y", CellEditor::CheckBox, {}, 0, false, false, 1031, 1052},
    {"Community_Name", "", CellEditor::EditableList, trap_columns::Community_Items,
     trap_columns::Max_Name_Length, false, true, 1032, 1053},
    {"Type", "", CellEditor::List, trap_columns::Type_Items, 0, false, false, 1033, 1054},
    {"Position", "", CellEditor::PositionList, {}, 0, false, false, 1034, 1055},
    {"Bit", "", CellEditor::List, trap_columns::Bit_Items, 0, false, false, 1035, 1056},
    {"NumBits", "", CellEditor::Text, {}, 0, false, false, 1036, 1057},
    {"Description", "", CellEditor::Text, {}, trap_columns::Max_Name_Length, false, true, 1037, 1058},
    {"Conversion", "None", CellEditor::List, trap_columns::Conversion_Items, 0, true, false, 1082, 0},
    {"Mnemonic", "", CellEditor::Text, {}, 0, false, true, 1038, 1059},
}};

constexpr const ColumnFact& factOf(ReadColumn column) {
    return Read_Columns[cellOf(column)];
}
constexpr const ColumnFact& factOf(WriteColumn column) {
    return Write_Columns[cellOf(column)];
}
// The document's attribute of a column.
constexpr std::string_view attributeOf(ReadColumn column) {
    return factOf(column).attribute;
}
constexpr std::string_view attributeOf(WriteColumn column) {
    return factOf(column).attribute;
}

// The check of an enabled row of the read table, rule by rule; the first that fails is reported.
inline constexpr std::array<CheckStep, 10> Read_Check_Order = {{
    {CheckRule::CommunityName, cellOf(ReadColumn::Community_Name), 0, 1076},
    {CheckRule::NotBlank, cellOf(ReadColumn::Type), 0, 1061},
    {CheckRule::TimerPeriod, cellOf(ReadColumn::Time), cellOf(ReadColumn::On_Timer), 1062},
    {CheckRule::NotBlank, cellOf(ReadColumn::Position), 0, 1063},
    {CheckRule::NotBlank, cellOf(ReadColumn::Bit), 0, 1064},
    {CheckRule::StringStartBit, cellOf(ReadColumn::Bit), cellOf(ReadColumn::Type), 1065},
    {CheckRule::IntegerBits, cellOf(ReadColumn::NumBits), cellOf(ReadColumn::Type), 1066},
    {CheckRule::StringBytes, cellOf(ReadColumn::NumBits), cellOf(ReadColumn::Type), 1067},
    {CheckRule::Description, cellOf(ReadColumn::Description), 0, 1077},
    {CheckRule::IpAddress, cellOf(ReadColumn::IP_Address), 0, 1068},
}};

// The same for the write table, which has no timer and no trap destination.
inline constexpr std::array<CheckStep, 8> Write_Check_Order = {{
    {CheckRule::CommunityName, cellOf(WriteColumn::Community_Name), 0, 1078},
    {CheckRule::NotBlank, cellOf(WriteColumn::Type), 0, 1069},
    {CheckRule::NotBlank, cellOf(WriteColumn::Position), 0, 1070},
    {CheckRule::NotBlank, cellOf(WriteColumn::Bit), 0, 1071},
    {CheckRule::StringStartBit, cellOf(WriteColumn::Bit), cellOf(WriteColumn::Type), 1072},
    {CheckRule::IntegerBits, cellOf(WriteColumn::NumBits), cellOf(WriteColumn::Type), 1073},
    {CheckRule::StringBytes, cellOf(WriteColumn::NumBits), cellOf(WriteColumn::Type), 1074},
    {CheckRule::Description, cellOf(WriteColumn::Description), 0, 1079},
}};

inline constexpr TrapTableFacts Read_Table = {TrapKind::Read,
                                              "SNMP_Trap_Read",
                                              "read",
                                              Read_Columns,
                                              Read_Check_Order,
                                              cellOf(ReadColumn::Enable),
                                              cellOf(ReadColumn::Community_Name),
                                              cellOf(ReadColumn::Description),
                                              1016,
                                              Entry_Read_Rows_Below_End};
inline constexpr TrapTableFacts Write_Table = {TrapKind::Write,
                                               "SNMP_Trap_Write",
                                               "write",
                                               Write_Columns,
                                               Write_Check_Order,
                                               cellOf(WriteColumn::Enable),
                                               cellOf(WriteColumn::Community_Name),
                                               cellOf(WriteColumn::Description),
                                               1030,
                                               Entry_Write_Rows_Below_End};

constexpr const TrapTableFacts& trapTableFacts(TrapKind kind) {
    return kind == TrapKind::Read ? Read_Table : Write_Table;
}

// A column common to both tables has one attribute name in both.
static_assert(attributeOf(ReadColumn::Enable) == attributeOf(WriteColumn::Enable) &&
              attributeOf(ReadColumn::Community_Name) == attributeOf(WriteColumn::Community_Name) &&
              attributeOf(ReadColumn::Type) == attributeOf(WriteColumn::Type) &&
              attributeOf(ReadColumn::Position) == attributeOf(WriteColumn::Position) &&
              attributeOf(ReadColumn::Bit) == attributeOf(WriteColumn::Bit) &&
              attributeOf(ReadColumn::NumBits) == attributeOf(WriteColumn::NumBits) &&
              attributeOf(ReadColumn::Description) == attributeOf(WriteColumn::Description) &&
              attributeOf(ReadColumn::Conversion) == attributeOf(WriteColumn::Conversion) &&
              attributeOf(ReadColumn::Mnemonic) == attributeOf(WriteColumn::Mnemonic));

} // namespace uc::snmp
