#include "progressions/chord_symbol.h"

#include "chords/chart_voicing.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <array>
#include <utility>

namespace fretlore {

namespace {

constexpr std::array<int, 7> kLetterClass = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G

// The ways players write a quality that are not the catalogue's own suffix. Looked up after the
// parentheses are dropped and the signs are rewritten (see canonicalQuality).
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kQualityAliases = {{
    {"", "maj"},
    {"6", "add6"},
    {"69", "6/9"},
    {"6add9", "6/9"},
    {"m69", "m6/9"},
    {"madd6", "m6"},
    {"mmaj7", "mmaj7"},
    {"mM7", "mmaj7"},
    {"sus", "sus4"},
    {"7sus", "7sus4"},
    {"9sus", "9sus4"},
    {"13sus", "13sus4"},
    {"7alt", "7#5#9"},
    {"alt", "7#5#9"},
    {"aug7", "7#5"},
    {"7aug", "7#5"},
    {"augmaj7", "maj7#5"},
    {"7+", "7#5"},
    {"7+5", "7#5"},
    {"7-5", "7b5"},
    {"7-9", "7b9"},
    {"m7-5", "m7b5"},
}};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text with "♭" and "♯" written as "b" and "#".
std::string withLetterAccidentals(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view here = text.substr(i);
        if (startsWith(here, "\xE2\x99\xAD") || startsWith(here, "\xE2\x99\xAF")) {
            result += here[2] == '\xAD' ? 'b' : '#';
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The quality with the signs players use rewritten in the catalogue's words: "Δ" major seventh, "ø"
// half-diminished, "°"/"o" diminished, "+" augmented, a leading "-" or "min" minor, a leading "M" or
// "ma" major; parentheses and blanks dropped ("7(b9)" is "7b9").
std::string canonicalQuality(std::string_view written)
{
    std::string text;
    for (const char c : withLetterAccidentals(written))
        if (c != '(' && c != ')' && c != ' ')
            text += c;
    const auto replacePrefix = [&text](std::string_view from, std::string_view to) {
        if (!startsWith(text, from))
            return false;
        text = std::string(to) + text.substr(from.size());
        return true;
    };
    replacePrefix("min", "m") || replacePrefix("-", "m");
    // After a minor sign, a major-seventh sign belongs to the seventh: "mΔ7", "-Δ".
    const std::size_t at = startsWith(text, "m") && !startsWith(text, "ma") ? 1 : 0;
    std::string rest = text.substr(at);
    text.resize(at);
    for (const std::string_view delta : {std::string_view("\xCE\x94"), std::string_view("\xE2\x88\x86")}) {
        if (startsWith(rest, delta)) {
            rest = rest.substr(delta.size());
            rest = "maj" + (rest.empty() || !(rest[0] >= '0' && rest[0] <= '9') ? "7" + rest : rest);
        }
    }
    if (startsWith(rest, "Maj") || startsWith(rest, "MA"))
        rest = "maj" + rest.substr(3 - (rest[1] == 'A'));
    else if (startsWith(rest, "M"))
        rest = "maj" + rest.substr(1);
    else if (startsWith(rest, "ma") && !startsWith(rest, "maj"))
        rest = "maj" + rest.substr(2);
    text += rest;
    if (at == 1 && text == "mmaj")
        text = "mmaj7";
    for (const auto& [sign, word] : {std::pair<std::string_view, std::string_view>{"\xC3\xB8", "m7b5"},
                                     {"\xC2\xB0", "dim"},
                                     {"o", "dim"},
                                     {"+", "aug"}}) {
        if (startsWith(text, sign)) {
            std::string tail = text.substr(sign.size());
            // "ø7" is "ø"; "°7" is "dim7"; "+7" is "7#5".
            if (word == "m7b5" && tail == "7")
                tail.clear();
            if (word == "aug" && !tail.empty() && tail != "5")
                return tail + "#5";
            if (word == "aug")
                tail.clear();
            text = std::string(word) + tail;
            break;
        }
    }
    return text;
}

} // namespace

int SpelledPitch::pitchClass() const
{
    return ((kLetterClass[static_cast<std::size_t>(letter - 'A')] + accidental) % 12 + 12) % 12;
}

std::string SpelledPitch::text(NoteNaming naming) const
{
    static constexpr std::string_view kLetters = "CDEFGAB";
    // A chord symbol is a player's text: the program's naming writes it letter first too.
    return writeNote(SpelledNote{static_cast<int>(kLetters.find(letter)), accidental},
                     naming == NoteNaming::Program ? NoteNaming::Letter : naming);
}

std::string SpelledPitch::sharpName() const { return std::string(pitch::sharpName(pitchClass() + 1)); }

std::optional<SpelledPitch> readSpelledPitch(std::string_view text, std::size_t& used)
{
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        return std::nullopt;
    SpelledPitch pitch{text[0], 0};
    used = 1;
    const std::string_view rest = text.substr(1);
    if (startsWith(rest, "#")) {
        pitch.accidental = 1;
        used += 1;
    } else if (startsWith(rest, "\xE2\x99\xAF")) {
        pitch.accidental = 1;
        used += 3;
    } else if (startsWith(rest, "\xE2\x99\xAD")) {
        pitch.accidental = -1;
        used += 3;
    } else if (startsWith(rest, "b")) {
        pitch.accidental = -1;
        used += 1;
    }
    return pitch;
}

std::string ChordSymbol::text(NoteNaming naming) const
{
    if (rest)
        return "N.C.";
    std::string result = root.text(naming) + quality;
    if (bass)
        result += "/" + bass->text(naming);
    return result;
}

unsigned ChordSymbol::tones() const
{
    if (rest)
        return 0;
    unsigned set = chartChord(chordKey, root.sharpName()).chordTones;
    if (bass)
        set |= 1u << bass->pitchClass();
    return set;
}

ChordSymbol readChordSymbol(std::string_view text)
{
    const auto refuse = [&text](std::string_view why) {
        return ChordSymbolError("cannot read the chord symbol \"" + std::string(text) + "\": " + std::string(why));
    };
    ChordSymbol symbol;
    if (text == "N.C." || text == "NC" || text == "N.C") {
        symbol.rest = true;
        return symbol;
    }
    std::size_t used = 0;
    const auto root = readSpelledPitch(text, used);
    if (!root)
        throw refuse("a symbol begins with a letter A to G");
    symbol.root = *root;
    std::string_view quality = text.substr(used);

    // A slash followed by a letter is a bass; "6/9" keeps its slash.
    const std::size_t slash = quality.rfind('/');
    if (slash != std::string_view::npos && slash + 1 < quality.size() && quality[slash + 1] >= 'A' &&
        quality[slash + 1] <= 'G') {
        std::size_t bassUsed = 0;
        const std::string_view bassText = quality.substr(slash + 1);
        symbol.bass = readSpelledPitch(bassText, bassUsed);
        if (bassUsed != bassText.size())
            throw refuse("a bass after the slash is a note such as F# or Bb");
        quality = quality.substr(0, slash);
    }
    // The quality prints as written, its accidentals in the letters every symbol here uses.
    symbol.quality = withLetterAccidentals(quality);

    std::string suffix = canonicalQuality(quality);
    for (const auto& [written, catalogue] : kQualityAliases)
        if (suffix == written) {
            suffix = std::string(catalogue);
            break;
        }
    if (!isChordKey("T" + suffix))
        throw refuse("no chord type is written \"" + std::string(quality) + "\"");
    symbol.chordKey = "T" + suffix;
    return symbol;
}

} // namespace fretlore
