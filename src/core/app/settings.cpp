/*
 * Reads and writes the settings document in the workspace. readSettings resets every setting to
 * its default before loading, so values absent from a missing, unreadable or partial file keep
 * their defaults. Save_Setting checks the texts, builds the document with settingsDocument and
 * writes it. When readSettings flagged the old file as unreadable, the write keeps that file aside
 * first. The group and element names read must match those written, including the spelling of
 * Double_Click_Auto_Size.
 */
#include "core/app/settings.hpp"

#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"

namespace uc::app {

namespace {

// Gives nothing when the group is missing, otherwise what childText gives for the element, so a
// value is found only under its own group.
std::optional<std::string> valueOf(const pugi::xml_node& root, const char* group, const char* element) {
    const pugi::xml_node g = root.child(group);
    if (!g)
        return std::nullopt;
    return platform::childText(g, element);
}

} // namespace

SettingsRead readSettings(AppState& state) {
    SettingsRead result;
    // Resetting first means no value from an earlier read survives when this file lacks it.
    state.Project_Name.clear();
    state.Last_IP_Address = Default_IP_Address;
    state.Language = Default_Language;
    state.Enable_Internet = state.Enable_Update = false;
    state.Enable_Jump_Field_Tables = state.Enable_Double_Click_Auto_Size = false;
    state.Settings_Unreadable = false;

    pugi::xml_document doc;
    const auto path = state.settingsFile();
    const platform::XmlLoad load = platform::loadXmlFile(path, doc, 1024 * 1024);
    result.existed = load.exists;
    if (!load.exists)
        return result;
    // A file that exists but cannot be loaded keeps every default, including an empty
    // Project_Name, so no project is remembered.
    if (!load.ok) {
        result.error = load.error;
        // The next save keeps the unreadable file as Travio.xml.bad before it replaces it.
        state.Settings_Unreadable = true;
        return result;
    }
    const pugi::xml_node root = platform::documentRoot(doc);
    if (auto v = valueOf(root, "lastproj", "projectname"))
        state.Project_Name = *v;
    if (auto v = valueOf(root, "lastipadd", "ipaddress"))
        state.Last_IP_Address = *v;
    if (auto v = valueOf(root, "lastlang", "language"))
        state.Language = *v;
    auto flag = [&](const char* name) {
        const auto v = valueOf(root, "lastinternet", name);
        // A missing flag element reads as false; otherwise isFlagSet decides.
        return v && platform::isFlagSet(*v);
    };
    state.Enable_Internet = flag("enable_internet");
    state.Enable_Update = flag("enable_update");
    state.Enable_Jump_Field_Tables = flag("enable_jump_field_tables");
    state.Enable_Double_Click_Auto_Size = flag("Double_Click_Auto_Size");
    return result;
}

std::string settingsDocument(const AppState& state) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("Conf_Settings");
    // group is a pugixml node handle, so the copy appends to the same node in the document.
    auto value = [](pugi::xml_node group, const char* name, const std::string& text) {
        group.append_child(name).text().set(text.c_str());
    };
    value(root.append_child("lastproj"), "projectname", state.Project_Name);
    value(root.append_child("lastipadd"), "ipaddress", state.Last_IP_Address);
    value(root.append_child("lastlang"), "language", state.Language);
    auto internet = root.append_child("lastinternet");
    value(internet, "enable_internet", state.Enable_Internet ? "1" : "0");
    value(internet, "enable_update", state.Enable_Update ? "1" : "0");
    value(internet, "enable_jump_field_tables", state.Enable_Jump_Field_Tables ? "1" : "0");
    value(internet, "Double_Click_Auto_Size", state.Enable_Double_Click_Auto_Size ? "1" : "0");
    return platform::xmlToString(doc, true, true);
}

platform::Status checkSettingsText(const AppState& state) {
    // Only the three free texts are checked; the flags are always written as "1" or "0".
    for (const auto& [element, text] :
         {std::pair{"projectname", &state.Project_Name}, std::pair{"ipaddress", &state.Last_IP_Address},
          std::pair{"language", &state.Language}})
        if (const platform::Status checked = platform::checkXmlText(*text); !checked.ok())
            return std::string("Travio.xml: the ") + element + " " + checked.error();
    return {};
}

platform::Status Save_Setting(AppState& state) {
    if (platform::Status text = checkSettingsText(state); !text.ok())
        return text;
    const platform::KeepOld keep =
        state.Settings_Unreadable ? platform::KeepOld::AsBad : platform::KeepOld::No;
    platform::Status written = platform::writeDocument(state.settingsFile(), settingsDocument(state), keep);
    // The flag is cleared only after a successful write, so after a failed save the next save sets
    // the old file aside again.
    if (written.ok())
        state.Settings_Unreadable = false;
    return written;
}

} // namespace uc::app
