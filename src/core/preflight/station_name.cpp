/*
 * Checks a station name against the naming rules and suggests a valid replacement.
 * stationNameFaults decodes the name to code points, splits it at dots into labels and reports
 * each failed rule once, in RuleId order. suggestStationName lowers case, turns disallowed
 * characters into hyphens, repairs each label and drops empty ones. It then breaks address-like
 * and port-like forms and cuts to the device length. If its own result still fails the check, it
 * returns "device".
 */
#include "core/preflight/station_name.hpp"

#include <algorithm>

#include "core/platform/text.hpp"

namespace uc::preflight {

namespace {

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool isAllowed(char32_t c) {
    return (c >= 'a' && c <= 'z') || isDigit(c) || c == '-' || c == '.';
}

std::vector<std::u32string_view> splitLabels(std::u32string_view name) {
    std::vector<std::u32string_view> labels;
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find(U'.', start);
        // When no dot follows, substr with npos takes the rest, so "a..b" gives "a", "", "b" and
        // an empty name gives one empty label.
        labels.push_back(name.substr(start, dot == std::u32string_view::npos ? dot : dot - start));
        if (dot == std::u32string_view::npos)
            return labels;
        start = dot + 1;
    }
}

bool allDigits(std::u32string_view s) {
    return std::all_of(s.begin(), s.end(), isDigit);
}

bool looksLikeAddress(const std::vector<std::u32string_view>& labels) {
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](std::u32string_view l) {
               return !l.empty() && l.size() <= 3 && allDigits(l);
           });
}

// "port-" and 3 digits, or that and "-" and 5 digits.
bool isPortLabel(std::u32string_view label) {
    // 8 is "port-" plus 3 digits; 14 adds "-" and 5 digits, as in "port-001-00002".
    if (label.size() != 8 && label.size() != 14)
        return false;
    if (label.substr(0, 5) != U"port-" || !allDigits(label.substr(5, 3)))
        return false;
    return label.size() == 8 || (label[8] == '-' && allDigits(label.substr(9)));
}

bool startsWithXn(std::u32string_view label) {
    return label.substr(0, 4) == U"xn--";
}

// One label made valid on its own: runs of "-" become one (after an "xn--" start), no "-" at the
// ends, at most 63 characters.
std::string fixLabel(std::u32string_view label) {
    const bool xn = startsWithXn(label);
    std::string out = xn ? "xn--" : "";
    for (size_t i = xn ? 4 : 0; i < label.size(); ++i) {
        const char c = static_cast<char>(label[i]); // only allowed characters reach here
        // This skips a hyphen at the start or after another, so "a--b" becomes "a-b"; after an
        // "xn--" start, out already ends in '-', so "xn---a" becomes "xn--a".
        if (c == '-' && (out.empty() || out.back() == '-'))
            continue;
        out += c;
    }
    // The cut comes before the trailing-hyphen pass so that a cut ending on '-' is cleaned too; a
    // bare "xn--" ends as "xn".
    if (out.size() > Station_Label_Max)
        out.resize(Station_Label_Max);
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

// Lower case, disallowed characters as "-", every label fixed and empty labels dropped.
std::string normalise(std::string_view name) {
    std::u32string mapped;
    for (char32_t c : platform::toCodePoints(name)) {
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        mapped += isAllowed(c) ? c : U'-';
    }
    std::string out;
    for (std::u32string_view label : splitLabels(mapped)) {
        const std::string fixed = fixLabel(label);
        // A label that fixes to nothing is dropped, so "-.Ab" becomes "ab".
        if (fixed.empty())
            continue;
        if (!out.empty())
            out += '.';
        out += fixed;
    }
    return out;
}

std::u32string widen(std::string_view ascii) {
    return std::u32string(ascii.begin(), ascii.end());
}

} // namespace

std::vector<RuleId> stationNameFaults(std::string_view name) {
    // The early return is needed because an empty name would split into one empty label and also
    // raise NameLabelLength.
    if (name.empty())
        return {RuleId::NameEmpty};
    const std::vector<char32_t> points = platform::toCodePoints(name);
    const std::u32string text(points.begin(), points.end());
    const std::vector<std::u32string_view> labels = splitLabels(text);

    std::vector<RuleId> faults;
    if (!std::all_of(text.begin(), text.end(), isAllowed))
        faults.push_back(RuleId::NameCharacters);
    // An empty label means a leading, trailing or doubled dot.
    if (std::any_of(labels.begin(), labels.end(),
                    [](std::u32string_view l) { return l.empty() || l.size() > Station_Label_Max; }))
        faults.push_back(RuleId::NameLabelLength);
    if (std::any_of(labels.begin(), labels.end(), [](std::u32string_view l) {
            return !l.empty() && (l.front() == '-' || l.back() == '-');
        }))
        faults.push_back(RuleId::NameLabelHyphen);
    if (std::any_of(labels.begin(), labels.end(), [](std::u32string_view l) {
            return !startsWithXn(l) && l.find(U"--") != std::u32string_view::npos;
        }))
        faults.push_back(RuleId::NameDoubleHyphen);
    // Lengths count code points, not bytes.
    if (text.size() > Station_Name_Max)
        faults.push_back(RuleId::NameLength);
    if (looksLikeAddress(labels))
        faults.push_back(RuleId::NameAddress);
    // splitLabels always returns at least one label, so front() is valid.
    if (isPortLabel(labels.front()))
        faults.push_back(RuleId::NamePort);
    if (text.size() > Station_Name_Device_Max)
        faults.push_back(RuleId::NameDeviceLength);
    return faults;
}

std::string suggestStationName(std::string_view name) {
    std::string s = normalise(name);
    if (looksLikeAddress(splitLabels(widen(s))))
        std::replace(s.begin(), s.end(), '.', '-');
    // "port-001" becomes "dev-port-001", which at 12 characters is no longer a port label.
    if (isPortLabel(splitLabels(widen(s)).front()))
        s = "dev-" + s;
    if (s.size() > Station_Name_Device_Max)
        s = normalise(s.substr(0, Station_Name_Device_Max));
    // Cutting can only shorten labels, which makes none of the forms above; the check stays as a
    // guard so that the suggestion is always valid.
    if (s.empty() || !stationNameFaults(s).empty())
        return "device";
    return s;
}

} // namespace uc::preflight
