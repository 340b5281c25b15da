// The well-formedness check on its own: the places where XML 1.0 (as xmllint reads it) is easy to
// get wrong, and the position a refusal names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/platform/xml_check.hpp"

namespace {

using Kind = uc::platform::XmlFault::Kind;

// Builds depth opening tags followed by as many closing ones; nested(2) is "<e><e></e></e>".
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<e>";
    for (int i = 0; i < depth; ++i)
        s += "</e>";
    return s;
}

// Names the attributes a0 … a(count−1), each with an empty value. repeatTheFirst appends a0 once
// more, so manyAttributes(2, true) is "<row a0='' a1='' a0=''/>".
std::string manyAttributes(int count, bool repeatTheFirst) {
    std::string s = "<row";
    for (int i = 0; i < count; ++i)
        s += " a" + std::to_string(i) + "=''";
    return s + (repeatTheFirst ? " a0=''/>" : "/>");
}

struct CheckCase {
    const char* what;
    std::string text;
    bool accepted;
    // Matched as a substring of the fault's reason, so an empty reason matches any refusal.
    const char* reason = ""; // a piece of the reason when refused
};

// Each case gives a document text, whether the check accepts it, and for refusals a phrase the
// reason must contain.
TEST(XmlCheck, FollowsXmlOneAsXmllintReadsIt) {
    const CheckCase cases[] = {
        {"smallest document", "<a/>", true},
        {"everything around the root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='no' ?>\n<!-- c -->"
         "<?pi x?>\n<a>t<![CDATA[<&]]><?p?><!----></a>\n<!--SW_VERSION = 1.200-->\n",
         true},
        {"version 1.1 is read as 1.0", "<?xml version='1.1'?><a/>", true},
        {"version 2.0", "<?xml version='2.0'?><a/>", false, "version"},
        {"declaration without version", "<?xml encoding='UTF-8'?><a/>", false, "version"},
        {"declaration in another letter case", "<?XML version='1.0'?><a/>", false, "declaration"},
        {"instruction named like a stylesheet", "<?xml-stylesheet href='s'?><a/>", true},
        {"prefixed names", "<p:a xmlns:p='u' p:b='1'/>", true},
        {"prefix with a digit after it", "<a:1/>", true},
        {"second colon not followed by a name", "<p:a:-/>", false, "attribute name"},
        {"C1 controls and DEL are characters", "<a>\xC2\x85\xC2\x9F\x7F</a>", true},
        {"U+FFFE", "<a>\xEF\xBF\xBE</a>", false, "U+FFFE"},
        {"surrogate written in UTF-8", "<a>\xED\xA0\x80</a>", false, "U+D800"},
        {"overlong UTF-8", "<a>\xC0\xBC</a>", false, "UTF-8"},
        {"character references", "<a b='&#x10FFFF;&#9;'>&#65;&#x41;&lt;&apos;</a>", true},
        {"reference to a surrogate", "<a>&#xD800;</a>", false, "&#xD800;"},
        {"hexadecimal reference with capital X", "<a>&#X41;</a>", false, "character reference"},
        {"reference without ';'", "<a>&amp</a>", false, "';'"},
        {"']]' without '>' in text", "<a>]]</a>", true},
        {"blanks in the end tag", "<a>x</a \n>", true},
        {"no blank between attributes", "<a x='1'y='2'/>", false, "blank"},
        {"'>' in an attribute value", "<a x='>'/>", true},
        {"comment ending in '--->'", "<a><!-- a ---></a>", false, "--"},
        {"end tag alone", "</a>", false, "name of an element"},
        {"element inside CDATA stays text", "<a><![CDATA[<b>]]></a>", true},
        {"unclosed CDATA", "<a><![CDATA[x</a>", false, "CDATA"},
        {"257 levels", nested(257), true},
        {"258 levels", nested(258), false, "257"},
        {"2000 attributes", manyAttributes(2000, false), true},
        {"2000 attributes and the first again", manyAttributes(2000, true), false, "a0 is given twice"},
        {"NUL after the root", std::string("<a/>\0", 5), false, "NUL"},
    };
    // An absent fault means the document was accepted. An unexpected refusal prints its reason in
    // the failure message.
    for (const CheckCase& c : cases) {
        const auto fault = uc::platform::checkXmlDocument(c.text);
        EXPECT_EQ(!fault, c.accepted) << c.what << (fault ? ": " + fault->reason : "");
        // The reason is checked only for cases expected to be refused; an accepted case has no
        // reason to compare.
        if (fault && !c.accepted) {
            EXPECT_NE(fault->reason.find(c.reason), std::string::npos) << c.what << ": " << fault->reason;
        }
    }
}

TEST(XmlCheck, NamesLineAndColumnInCharacters) {
    auto fault = uc::platform::checkXmlDocument("<a>\n  <b></a>");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 2u);
    EXPECT_EQ(fault->column, 6u);
    EXPECT_NE(fault->reason.find("</a>"), std::string::npos) << fault->reason;

    fault = uc::platform::checkXmlDocument("<a>\nZ\xC3\xBCrich & Co</a>");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, 2u);
    EXPECT_EQ(fault->column, 8u);
}

TEST(XmlCheck, OnlyADocumentWithoutAnyElementCountsAsHavingNone) {
    // Empty text, blanks, a lone declaration, and comments and instructions with no element all
    // give NoElement.
    for (const char* none : {"", " \n", "<?xml version='1.0'?>", "<!-- c --><?p x?>\n"}) {
        const auto fault = uc::platform::checkXmlDocument(none);
        ASSERT_TRUE(fault) << none;
        EXPECT_EQ(fault->kind, Kind::NoElement) << none;
    }
    // Text outside any element, even after a comment or inside top-level CDATA, is Malformed
    // rather than NoElement.
    for (const char* text : {"x", "{}", "<!-- c -->x", "<![CDATA[x]]>"}) {
        const auto fault = uc::platform::checkXmlDocument(text);
        ASSERT_TRUE(fault) << text;
        EXPECT_EQ(fault->kind, Kind::Malformed) << text;
    }
}

// ASCII text as UTF-16, with a byte-order mark first when asked.
std::string utf16(std::string_view ascii, bool bigEndian, bool mark = true) {
    // The mark is FF FE for little-endian and FE FF for big-endian; mark=false leaves it out.
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii) {
        // Each ASCII character becomes two bytes with a zero high byte: 'a' is "\0a" big-endian
        // and "a\0" little-endian. Non-ASCII input would not be converted correctly.
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    // Expected text after decoding. A null pointer means the decoder must refuse the bytes.
    const char* utf8; // nullptr: refused
};

TEST(XmlCheck, DecodesTheSupportedEncodingsAndRefusesTheRest) {
    // The pair is written byte by byte, and the single NUL is appended as a std::string because a
    // NUL inside a literal would end the C string there.
    const DecodeCase cases[] = {
        {"UTF-8 mark removed", "\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
        {"UTF-16LE", utf16("<a/>", false), "<a/>"},
        {"UTF-16BE without mark", utf16("<?xml version='1.0'?><a/>", true, false),
         "<?xml version='1.0'?><a/>"},
        {"UTF-16BE with a pair",
         utf16("<a>", true) + "\xD8\x3D\xDE" + std::string(1, '\0') + utf16("</a>", true, false),
         "<a>\xF0\x9F\x98\x80</a>"},
        {"UTF-16 cut in half", std::string("\xFF\xFE<\0a", 5), nullptr},
        {"UTF-16 lone surrogate", std::string("\xFF\xFE<\0\x00\xDC", 6), nullptr},
        {"Latin-1", "<?xml version='1.0' encoding='latin1'?><a>\xE9</a>",
         "<?xml version='1.0' encoding='latin1'?><a>\xC3\xA9</a>"},
        {"Windows-1252", "<?xml version='1.0' encoding='CP1252'?><a>\x80</a>",
         "<?xml version='1.0' encoding='CP1252'?><a>\xE2\x82\xAC</a>"},
        {"US-ASCII with a high byte", "<?xml version='1.0' encoding='US-ASCII'?><a>\xE9</a>", nullptr},
        {"UTF-16 declared on 8-bit text", "<?xml version='1.0' encoding='UTF-16'?><a/>", nullptr},
        {"8-bit encoding declared on UTF-16", utf16("<?xml version='1.0' encoding='latin1'?><a/>", false),
         nullptr},
        {"unknown", "<?xml version='1.0' encoding='EBCDIC-X'?><a/>", nullptr},
    };
    for (const DecodeCase& c : cases) {
        // decodeXmlBytes rewrites its argument in place, so a copy is passed and then compared
        // with the expected UTF-8.
        std::string bytes = c.bytes;
        const auto fault = uc::platform::decodeXmlBytes(bytes);
        if (c.utf8) {
            // The message dereferences fault only when the expectation fails, that is only when a
            // fault is present.
            EXPECT_FALSE(fault) << c.what << ": " << fault->reason;
            EXPECT_EQ(bytes, c.utf8) << c.what;
        } else {
            ASSERT_TRUE(fault) << c.what;
            // Every refusal in this table must be an encoding fault, not a well-formedness fault.
            EXPECT_EQ(fault->kind, Kind::Encoding) << c.what;
        }
    }
}

} // namespace
