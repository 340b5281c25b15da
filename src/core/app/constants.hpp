#pragma once

#include <cstdint>

// Built-in constants of the configurator and of its maker.
namespace uc::app {

inline constexpr const char* SW_Code = "UC51820";
inline constexpr const char* SW_Desc = "PROFINET Slave / SNMP - Converter";
inline constexpr const char* SW_Version = "1.200";
inline constexpr const char* Model_Code = "UX51820";
inline constexpr const char* Manual_Code = "UM51820";

// The maker. Placeholders until the maker's own are known: the host is a reserved example
// domain, the enterprise number is the one reserved for documentation, and the PROFINET
// vendor identifier is not an assigned one.
inline constexpr const char* Maker_Name = "Korvan";
inline constexpr const char* Maker_Host = "www.korvan.example";
inline constexpr uint16_t Maker_Vendor_ID = 0x1234;
inline constexpr uint32_t Maker_Enterprise_Number = 32473;
// The maker's postal address and e-mail contact, one line each (the MIB module's CONTACT-INFO),
// placeholders like the above.
inline constexpr const char* Maker_Contact_Lines[] = {"Korvan Gateways", "Industrial Street 1",
                                                      "00000 Town, Country", "support@korvan.example"};

// Caption of the main window: the maker's web domain, then a fixed text ending in a blank.
inline constexpr const char* Main_Window_Title =
    "www.korvan.example - Travio UC51820 - PROFINET Slave / SNMP ";

// Links opened in the browser.
inline constexpr const char* Maker_Home_Url = "http://www.korvan.example/HOME/default.asp?frompg=UC51820";
inline constexpr const char* Maker_Download_Url =
    "http://www.korvan.example/Home/download/download.asp#UX51820";
inline constexpr const char* Version_Query_Path = "/home/download/GetversionSW.asp";

// Comment written after the root element of every project document.
inline constexpr const char* Document_Version_Comment = "SW_VERSION = 1.200";

} // namespace uc::app
