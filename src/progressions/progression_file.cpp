/*
 * Writes and reads the progression file. writeProgressionFile prints the document as fixed "name:
 * value" lines, with one "chords:" line per line of the chord text. readProgressionFile starts
 * from a default document and applies each line it knows, so a missing line keeps the default and
 * a repeated one keeps its last value. Whole numbers go through readWhole with each setting's
 * bounds, and a value that fails throws an error naming its line. Pins are counted from 1 in the
 * file and from 0 in the settings.
 */
#include "progressions/progression_file.h"

#include "music/voicing.h"

#include <charconv>
#include <sstream>

namespace fretlore {

namespace {

std::string_view trimmed(std::string_view text)
{
    // A trailing '\r' is removed too, so a file with CRLF line ends reads the same.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<int> readWhole(std::string_view text, int low, int high)
{
    int value = 0;
    // from_chars must consume the whole text: "12" and "-3" pass, while "12a", " 12", "+3" and the
    // empty text fail. Both bounds are included.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> readRange(std::string_view text)
{
    // Split at the first dash: "5-8" gives (5, 8), "7-7" a single fret, "8-5" nothing, and a
    // negative end cannot be written.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto low = readWhole(text.substr(0, dash), 0, 36);
    const auto high = readWhole(text.substr(dash + 1), 0, 36);
    if (!low || !high || *low > *high)
        return std::nullopt;
    return std::pair(*low, *high);
}

} // namespace

bool ProgressionDocument::operator==(const ProgressionDocument& other) const
{
    // PerformanceSettings declares no ==, so its fields are compared one by one.
    return title == other.title && chords == other.chords && metre == other.metre && settings == other.settings &&
           performance.tempo == other.performance.tempo && performance.pattern == other.performance.pattern &&
           performance.countIn == other.performance.countIn && performance.program == other.performance.program;
}

std::string writeProgressionFile(const ProgressionDocument& document)
{
    const ProgressionSettings& s = document.settings;
    std::ostringstream out;
    out << "# Fretlore progression\n";
    if (!document.title.empty())
        out << "title: " << document.title << "\n";
    // The do-while writes one "chords: " line even for empty chords, and a final newline adds no
    // empty line. Each line is trimmed, so blanks around it do not survive a round trip.
    std::string_view chords = document.chords;
    do {
        const std::size_t end = chords.find('\n');
        out << "chords: " << trimmed(chords.substr(0, end)) << "\n";
        chords = end == std::string_view::npos ? std::string_view() : chords.substr(end + 1);
    } while (!chords.empty());
    out << "metre: " << metreText(document.metre) << "\n";
    out << "family: " << familyWord(s.family) << "\n";
    out << "strings: " << (s.strings ? stringSetText(*s.strings) : "all") << "\n";
    out << "frets: "
        << (s.fretRange ? std::to_string(s.fretRange->first) + "-" + std::to_string(s.fretRange->second) : "any")
        << "\n";
    out << "top voice: " << (s.topVoiceByStep ? "step" : "free") << "\n";
    out << "capo: " << (s.capo ? std::to_string(*s.capo) : "auto") << "\n";
    // Only one of key and transpose is written; the reader accepts both, and the planner prefers
    // the key whenever one is set.
    if (s.key)
        out << "key: " << s.key->shortName() << "\n";
    else
        out << "transpose: " << s.transpose << "\n";
    out << "tempo: " << document.performance.tempo << "\n";
    out << "pattern: " << patternWord(document.performance.pattern) << "\n";
    out << "count-in: " << (document.performance.countIn ? "yes" : "no") << "\n";
    // Written from 1; the voicing's trailing blanks are dropped so the line does not end in
    // spaces.
    for (const auto& [index, voicing] : s.pins) {
        std::string line = voicing.line();
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << "pin: " << index + 1 << " " << line << "\n";
    }
    return out.str();
}

ProgressionDocument readProgressionFile(std::string_view text)
{
    ProgressionDocument document;
    ProgressionSettings& s = document.settings;
    // Blank and comment lines are counted too, so an error names the line as it appears in the
    // file.
    int lineNumber = 0;
    int chordLines = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        // Split at the first colon only, so a title such as "Take 2: slow" keeps its own colon.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            throw ProgressionFileError("line " + std::to_string(lineNumber) + " is not \"name: value\"");
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        // Builds the error for the current line; the caller throws it.
        const auto refuse = [&]() {
            return ProgressionFileError("line " + std::to_string(lineNumber) + ": cannot read " + std::string(name) +
                                        " \"" + std::string(value) + "\"");
        };
        // Names must match exactly after trimming; a name no branch takes is passed over without
        // error.
        if (name == "title") {
            document.title = value;
        } else if (name == "chords") {
            // Lines are joined with '\n', which restores the multi-line text the writer split.
            document.chords += (chordLines++ > 0 ? "\n" : "") + std::string(value);
        } else if (name == "metre") {
            const auto metre = readMetre(value);
            if (!metre)
                throw refuse();
            document.metre = *metre;
        } else if (name == "family") {
            const auto family = readFamilyWord(value);
            if (!family)
                throw refuse();
            s.family = *family;
        } else if (name == "strings") {
            if (value == "all")
                s.strings.reset();
            else if (const auto set = readStringSet(value))
                s.strings = *set;
            else
                throw refuse();
        } else if (name == "frets") {
            if (value == "any")
                s.fretRange.reset();
            else if (const auto range = readRange(value))
                s.fretRange = *range;
            else
                throw refuse();
        } else if (name == "top voice") {
            if (value != "step" && value != "free")
                throw refuse();
            s.topVoiceByStep = value == "step";
        } else if (name == "capo") {
            if (value == "auto")
                s.capo.reset();
            else if (const auto capo = readWhole(value, 0, 12))
                s.capo = *capo;
            else
                throw refuse();
        } else if (name == "transpose") {
            // Transposition is held within an octave, -11..11.
            const auto semitones = readWhole(value, -11, 11);
            if (!semitones)
                throw refuse();
            s.transpose = *semitones;
        } else if (name == "key") {
            const auto key = readKeyName(value);
            if (!key)
                throw refuse();
            s.key = *key;
        } else if (name == "tempo") {
            // The same bounds perform checks, so a tempo read here never makes it throw.
            const auto tempo = readWhole(value, kSlowestTempo, kFastestTempo);
            if (!tempo)
                throw refuse();
            document.performance.tempo = *tempo;
        } else if (name == "pattern") {
            const auto pattern = readPatternWord(value);
            if (!pattern)
                throw refuse();
            document.performance.pattern = *pattern;
        } else if (name == "count-in") {
            if (value != "yes" && value != "no")
                throw refuse();
            document.performance.countIn = value == "yes";
        } else if (name == "pin") {
            // A pin needs its index, a blank, then the voicing. The index is only held to 1..9999
            // here; one beyond the progression is refused later by planProgression. A second pin
            // for the same chord replaces the first.
            const std::size_t blank = value.find(' ');
            const auto index = blank == std::string_view::npos ? std::nullopt : readWhole(value.substr(0, blank), 1, 9999);
            if (!index)
                throw refuse();
            try {
                s.pins[*index - 1] = Voicing::parse(value.substr(blank + 1));
            } catch (const std::exception&) {
                throw refuse();
            }
        }
    }
    return document;
}

} // namespace fretlore
