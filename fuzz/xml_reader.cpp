// Any bytes as a document through the strict reader (loadXmlFile: the file, the encoding, the
// well-formedness check, the tree). The reader gives a tree with a root element or an error that
// names the file; it refuses everything libxml2 (the parser behind xmllint) refuses, and refuses
// what libxml2 accepts only for the reasons it decides otherwise (a DOCTYPE, a NUL, an
// encoding it does not support, an XML declaration XML 1.0 does not allow). A tree it accepted is
// written again as well-formed XML.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <libxml/parser.h>

#include "core/platform/xml.hpp"
#include "core/platform/xml_check.hpp"
#include "fuzz_support.hpp"

namespace fs = std::filesystem;
using uc::fuzz::fail;

namespace {

const fs::path& document() {
    static const fs::path file = uc::fuzz::runFolder("xml") / "doc.xml";
    return file;
}

void silent(void*, xmlErrorPtr) {}

bool libxml2Accepts(const uint8_t* data, size_t size) {
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "doc.xml",
                                  nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// Why the program refuses the bytes, when it does.
std::optional<uc::platform::XmlFault> fault(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto f = uc::platform::decodeXmlBytes(text))
        return f;
    return uc::platform::checkXmlDocument(text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xmlInitParser();
    xmlSetStructuredErrorFunc(nullptr, silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uc::fuzz::put(document(), std::string_view(reinterpret_cast<const char*>(data), size));
    pugi::xml_document doc;
    const uc::platform::XmlLoad load = uc::platform::loadXmlFile(document(), doc);
    if (!load.exists)
        fail("the file is missing", "");
    const std::optional<uc::platform::XmlFault> why = fault(data, size);
    if (load.ok != !why)
        fail("the reader and the check disagree", load.error);

    if (load.ok) {
        if (!load.error.empty() || load.noElement)
            fail("accepted with an error", load.error);
        if (!uc::platform::documentRoot(doc))
            fail("accepted without a root element", "");
        const std::string again = uc::platform::xmlToString(doc, true);
        if (const auto f = uc::platform::checkXmlDocument(again))
            fail("written again, not well-formed", f->reason + "\n" + again);
    } else {
        if (load.error.rfind("doc.xml: ", 0) != 0 || load.error.find(" at line ") == std::string::npos)
            fail("an error without file and position", load.error);
        if (load.noElement != (why->kind == uc::platform::XmlFault::Kind::NoElement))
            fail("no element", load.error);
    }

    const bool peer = libxml2Accepts(data, size);
    if (load.ok && !peer)
        fail("accepted what libxml2 refuses", "");
    if (!load.ok && peer) {
        using Kind = uc::platform::XmlFault::Kind;
        const Kind k = why->kind;
        const bool decided = k == Kind::Doctype || k == Kind::NulCharacter || k == Kind::Encoding ||
                             k == Kind::Declaration ||
                             // xmllint does not compare a namespace declaration it found wrong
                             (why->reason.find("the attribute xmlns") == 0 &&
                              why->reason.find("given twice") != std::string::npos);
        if (!decided)
            fail("refused what libxml2 accepts", load.error);
    }
    return 0;
}
