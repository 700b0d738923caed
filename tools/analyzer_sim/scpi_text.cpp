/*
 * Turns SCPI command text into keys that can be compared directly. ParseScpiMessage splits a
 * message at semicolons, trims each unit and separates the header from the parameters at the first
 * whitespace. NormaliseScpiHeader then reduces the header to one key by shortening each
 * colon-separated node through ShortNode.
 */
#include "scpi_text.h"

#include <cctype>

namespace quorvel {

namespace {

bool IsVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Applies the short-form rule to an upper-cased node. Trailing digits are split off first, and a
// word longer than four letters keeps four, or three when its fourth letter is a vowel. For
// example, "TRACE2" gives "TRAC2" and "SWEEP" gives "SWE", while "POW" stays as it is.
std::string ShortNode(std::string node) {
    for (auto& c : node) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (node.empty() || node[0] == '*') return node;
    std::size_t digits = node.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(node[digits - 1]))) --digits;
    std::string word = node.substr(0, digits);
    const std::string suffix = node.substr(digits);
    if (word.size() > 4) word = IsVowel(word[3]) ? word.substr(0, 3) : word.substr(0, 4);
    return word + suffix;
}

}  // namespace

std::string TrimScpi(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string NormaliseScpiHeader(std::string_view header) {
    std::vector<std::string> nodes;
    std::string current;
    for (char c : header) {
        if (c == ':') {
            if (!current.empty()) nodes.push_back(ShortNode(current));
            current.clear();
        } else if (c != '?') {
            current += c;
        }
    }
    if (!current.empty()) nodes.push_back(ShortNode(current));
    // "SENS" is dropped only when it is the first of several nodes, so "SENS:FREQ:CENT" and
    // "FREQ:CENT" share one key while a lone "SENS" keeps it.
    if (nodes.size() > 1 && nodes[0] == "SENS") nodes.erase(nodes.begin());
    std::string key;
    for (const auto& node : nodes) {
        if (!key.empty()) key += ':';
        key += node;
    }
    return key;
}

std::vector<ScpiUnit> ParseScpiMessage(std::string_view message) {
    std::vector<ScpiUnit> units;
    std::size_t start = 0;
    // Using <= also runs the segment after a trailing ";"; empty units from ";;", a trailing ";"
    // or an empty message are skipped below.
    while (start <= message.size()) {
        std::size_t end = message.find(';', start);
        if (end == std::string_view::npos) end = message.size();
        const std::string part = TrimScpi(message.substr(start, end - start));
        if (!part.empty()) {
            std::size_t space = 0;
            while (space < part.size() && !std::isspace(static_cast<unsigned char>(part[space]))) ++space;
            const std::string_view header(part.data(), space);
            ScpiUnit unit;
            // For example, "FREQ:CENT? " gives the key "FREQ:CENT" with query set to true and
            // empty parameters.
            unit.query = header.find('?') != std::string_view::npos;
            unit.key = NormaliseScpiHeader(header);
            unit.parameters = TrimScpi(std::string_view(part).substr(space));
            units.push_back(std::move(unit));
        }
        start = end + 1;
    }
    return units;
}

}  // namespace quorvel
