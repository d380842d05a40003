/*
 * Reads a control's design properties from a text of "Name=Value" items parted by semicolons.
 * ParseProperties starts from a copy of the given defaults, cuts out one item at a time and hands
 * its value to the setter found under its name. The setters convert through Number, Flag and
 * ParseColour, which throw a RuntimeError quoting the whole item when the value does not parse.
 * DefaultProperties gives the values that a kind of control starts with.
 */
#include <cctype>
#include <functional>
#include <map>

#include "control.h"
#include "platform/system/runtime_error.h"

namespace forms {

namespace {

// The casts are needed because isspace is undefined for negative values, which bytes of UTF-8 text
// can be as plain char. A text of blanks alone gives "".
std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Being noreturn, it lets Flag end in this call without returning a value.
[[noreturn]] void Malformed(const std::string& item) {
    throw os::RuntimeError("the window design has a malformed item \"" + item + "\"");
}

double Number(const std::string& item, const std::string& value) {
    const auto number = ParseNumber(value);
    if (!number) Malformed(item);
    return *number;
}

// The match is exact: "true" or "1" is malformed.
bool Flag(const std::string& item, const std::string& value) {
    if (value == "True") return true;
    if (value == "False") return false;
    Malformed(item);
}

Colour ParseColour(const std::string& item, const std::string& value) {
    int r = 0, g = 0, b = 0;
    char end = 0;
    // Four conversions must succeed, the fourth being the closing bracket: "RGB(255, 0, 0" yields
    // three and is malformed. The blanks in the format allow spaces before each comma and before
    // the bracket.
    if (std::sscanf(value.c_str(), "RGB(%d ,%d ,%d %c", &r, &g, &b, &end) != 4 || end != ')') Malformed(item);
    return RGB(r, g, b);
}

using Setter = std::function<void(ControlProperties&, const std::string& item, const std::string& value)>;

// Built once, at the first call. Names match exactly, case included. Settings cast to int drop a
// fraction (1.9 becomes 1), while those through ToInteger16 round it and throw an overflow error
// outside 16 bits.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"Caption", [](auto& p, auto&, auto& v) { p.caption = v; }},
        {"Text", [](auto& p, auto&, auto& v) { p.text = v; }},
        {"ForeColor", [](auto& p, auto& i, auto& v) { p.foreColor = ParseColour(i, v); }},
        {"BackColor", [](auto& p, auto& i, auto& v) { p.backColor = ParseColour(i, v); }},
        {"BackStyle", [](auto& p, auto& i, auto& v) { p.backStyle = static_cast<int>(Number(i, v)); }},
        {"Alignment", [](auto& p, auto& i, auto& v) { p.alignment = static_cast<int>(Number(i, v)); }},
        {"AutoSize", [](auto& p, auto& i, auto& v) { p.autoSize = Flag(i, v); }},
        {"WordWrap", [](auto& p, auto& i, auto& v) { p.wordWrap = Flag(i, v); }},
        {"FontName", [](auto& p, auto&, auto& v) { p.fontName = v; }},
        {"FontSize", [](auto& p, auto& i, auto& v) { p.fontSize = Number(i, v); }},
        {"FontBold", [](auto& p, auto& i, auto& v) { p.fontBold = Flag(i, v); }},
        {"Picture", [](auto& p, auto&, auto& v) { p.picture = v; }},
        {"Icon", [](auto& p, auto&, auto& v) { p.icon = v; }},
        {"Stretch", [](auto& p, auto& i, auto& v) { p.stretch = Flag(i, v); }},
        {"MultiLine", [](auto& p, auto& i, auto& v) { p.multiLine = Flag(i, v); }},
        {"Locked", [](auto& p, auto& i, auto& v) { p.locked = Flag(i, v); }},
        {"VerticalScrollBar", [](auto& p, auto& i, auto& v) { p.verticalScrollBar = Flag(i, v); }},
        {"TabStop", [](auto& p, auto& i, auto& v) { p.tabStop = Flag(i, v); }},
        {"TakesMouse", [](auto& p, auto& i, auto& v) { p.takesMouse = Flag(i, v); }},
        {"Visible", [](auto& p, auto& i, auto& v) { p.visible = Flag(i, v); }},
        {"Enabled", [](auto& p, auto& i, auto& v) { p.enabled = Flag(i, v); }},
        {"BorderStyle", [](auto& p, auto& i, auto& v) { p.borderStyle = static_cast<int>(Number(i, v)); }},
        {"AccessibleName", [](auto& p, auto&, auto& v) { p.accessibleName = v; }},
        {"AccessibleButton", [](auto& p, auto& i, auto& v) { p.accessibleButton = Flag(i, v); }},
        {"AccessibleDescription", [](auto& p, auto&, auto& v) { p.accessibleDescription = v; }},
        {"HitAreaOf", [](auto& p, auto&, auto& v) { p.hitAreaOf = v; }},
        {"Decoration", [](auto& p, auto& i, auto& v) { p.decoration = Flag(i, v); }},
        {"Value", [](auto& p, auto& i, auto& v) { p.value = ToInteger16(Number(i, v)); }},
        {"Min", [](auto& p, auto& i, auto& v) { p.min = ToInteger16(Number(i, v)); }},
        {"Max", [](auto& p, auto& i, auto& v) { p.max = ToInteger16(Number(i, v)); }},
        {"SmallChange", [](auto& p, auto& i, auto& v) { p.smallChange = ToInteger16(Number(i, v)); }},
        {"LargeChange", [](auto& p, auto& i, auto& v) { p.largeChange = ToInteger16(Number(i, v)); }},
    };
    return setters;
}

} // namespace

ControlProperties ParseProperties(const std::string& items, const ControlProperties& defaults) {
    ControlProperties p = defaults;
    std::size_t start = 0;
    // The end of the text closes the last item too; start then becomes size + 1, which ends the
    // loop. An empty text makes one pass with an empty item.
    while (start <= items.size()) {
        std::size_t end = items.find(';', start);
        if (end == std::string::npos) end = items.size();
        const std::string item = Trim(items.substr(start, end - start));
        start = end + 1;
        // Doubled or trailing semicolons are harmless.
        if (item.empty()) continue;
        // The first equals sign splits the item, so "Caption=a=b" sets the caption "a=b". A
        // semicolon cannot be part of a value.
        const std::size_t equals = item.find('=');
        const std::string name = Trim(item.substr(0, equals));
        // A bare name stands for True: "MultiLine" is the same as "MultiLine=True".
        const std::string value = equals == std::string::npos ? "True" : Trim(item.substr(equals + 1));
        const auto setter = Setters().find(name);
        if (setter == Setters().end()) Malformed(item);
        // Items apply in order, so the later of two with the same name wins.
        setter->second(p, item, value);
    }
    return p;
}

ControlProperties DefaultProperties(Kind kind) {
    ControlProperties p;
    // Without a default case, the compiler can warn when a new kind is not handled here.
    switch (kind) {
    case Kind::Form: p.visible = false; break;
    case Kind::PictureBox: p.tabStop = false; break;
    case Kind::Label: p.foreColor = RGB(0, 0, 0); break;
    case Kind::TextBox: p.backColor = RGB(255, 255, 255); break;
    case Kind::VScrollBar: break;
    case Kind::Image: p.tabStop = false; break;
    case Kind::Menu: p.tabStop = false; break;
    }
    return p;
}

} // namespace forms
