#include "music/chord_names.h"

#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace fretlore {

namespace {

bool isFormulaDelimiter(char c) { return c == '(' || c == ')' || c == ','; }

// Where the degree stands in the formula as a whole item, delimited by the ends, parentheses and
// commas: "5" is found in "(5)" but not in "b5" or "15".
std::vector<std::size_t> wholeItemsOf(std::string_view formula, std::string_view degree)
{
    std::vector<std::size_t> found;
    for (std::size_t pos = formula.find(degree); pos != std::string_view::npos; pos = formula.find(degree, pos + 1)) {
        const std::size_t end = pos + degree.size();
        const bool starts = pos == 0 || isFormulaDelimiter(formula[pos - 1]);
        const bool ends = end == formula.size() || isFormulaDelimiter(formula[end]);
        if (starts && ends)
            found.push_back(pos);
    }
    return found;
}

std::uint16_t positionsOfKey(std::string_view key)
{
    std::uint16_t positions = 0;
    for (const std::string& piece : splitAt(key, ","))
        positions |= static_cast<std::uint16_t>(1u << (parseNumber(piece) - 1));
    return positions;
}

ChordNameEntry entryOf(std::string name, std::string_view formula)
{
    std::string key = intervalKey(join(spellFormula(formula, "C")), "C");
    const std::uint16_t positions = positionsOfKey(key);
    return {std::move(name), std::move(key), positions};
}

std::vector<ChordNameEntry> buildTable()
{
    struct Omission {
        std::string_view degree;
        std::string_view ordinal;
    };
    constexpr std::array<Omission, 3> kOmissions = {{{"3", "3rd"}, {"5", "5th"}, {"9", "9th"}}};

    std::vector<ChordNameEntry> table;
    for (const ChordType& type : chordTypes()) {
        table.push_back(entryOf(std::string(type.key), type.formula));
        // Triads and two-note chords have no variants: without a tone they are no chord at all.
        if (std::count(type.formula.begin(), type.formula.end(), ',') < 3)
            continue;
        for (const Omission& omission : kOmissions) {
            // A 9th in the name is what makes the chord: no variant drops it.
            if (omission.degree == "9" && type.key.find('9') != std::string_view::npos)
                continue;
            const std::vector<std::size_t> items = wholeItemsOf(type.formula, omission.degree);
            if (items.empty())
                continue;
            // Every occurrence goes, its delimiters stay: "1,3,(5),6,7" without the 5th is "1,3,(),6,7".
            std::string reduced(type.formula);
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                reduced.erase(*it, omission.degree.size());
            std::string name(type.key);
            name += " (no";
            name += omission.ordinal;
            name += ')';
            table.push_back(entryOf(std::move(name), reduced));
        }
    }
    return table;
}

// The notes' positions above the root as a set; the comparison of two such sets is the comparison of
// the two interval keys. Items that are no note name (blanks included) add nothing.
std::uint16_t positionsAbove(std::string_view noteList, int rootIndex)
{
    std::uint16_t positions = 0;
    std::size_t start = 0;
    while (start <= noteList.size()) {
        std::size_t end = noteList.find(',', start);
        if (end == std::string_view::npos)
            end = noteList.size();
        const int index = noteIndex(noteList.substr(start, end - start));
        if (index != 0)
            positions |= static_cast<std::uint16_t>(1u << ((index - rootIndex + 12) % 12));
        start = end + 1;
    }
    return positions;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return !lessIgnoringCase(a, b) && !lessIgnoringCase(b, a);
}

// The voicing notes read as the caption reads them: items delimited by blanks and commas.
bool sounds(const TextList& voicingNotes, std::string_view note)
{
    const std::string sharp = respell(note, "#");
    const std::string flat = respell(note, "b");
    return std::any_of(voicingNotes.begin(), voicingNotes.end(),
                       [&](const std::string& item) { return item == sharp || item == flat; });
}

// "st", "nd", "rd" or "th" of the number formed by the degree's digits.
std::string ordinalLetters(std::string_view degree)
{
    std::string digits;
    for (char c : degree)
        if (c >= '0' && c <= '9')
            digits += c;
    std::string letters;
    for (char c : pitch::ordinal(parseNumber(digits)))
        if (c < '0' || c > '9')
            letters += c;
    return letters;
}

} // namespace

const std::vector<ChordNameEntry>& chordNameTable()
{
    static const std::vector<ChordNameEntry> table = buildTable();
    return table;
}

std::string chordNameKey(std::string_view name)
{
    for (const ChordNameEntry& entry : chordNameTable())
        if (entry.name == name)
            return entry.key;
    return {};
}

std::string firstChordName(std::string_view noteList, std::string_view root)
{
    const int rootIndex = noteIndex(root);
    if (rootIndex != 0) {
        const std::uint16_t positions = positionsAbove(noteList, rootIndex);
        for (const ChordNameEntry& entry : chordNameTable())
            if (entry.positions == positions)
                return entry.name;
    }
    return std::string(kNoChord);
}

namespace {

// Every table name of the position set with each "T" replaced by the root as written.
TextList namesWithRoot(std::uint16_t positions, std::string_view root)
{
    TextList names;
    for (const ChordNameEntry& entry : chordNameTable()) {
        if (entry.positions != positions)
            continue;
        std::string name;
        for (char c : entry.name) {
            if (c == 'T')
                name += root;
            else
                name += c;
        }
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

TextList allChordNames(std::string_view noteList, std::string_view root)
{
    const int rootIndex = noteIndex(root);
    if (rootIndex == 0)
        return {};
    return namesWithRoot(positionsAbove(noteList, rootIndex), root);
}

TextList allChordNames(const NoteList& notes, const Note& root)
{
    std::uint16_t positions = 0;
    for (const Note& note : notes)
        positions |= static_cast<std::uint16_t>(1u << ((note.index() - root.index() + 12) % 12));
    return namesWithRoot(positions, root.name());
}

TextList allChordNames(const NoteList& notes, const Note& root, NoteNaming naming)
{
    TextList names = allChordNames(notes, root);
    for (std::string& name : names)
        name = chordNameIn(name, naming);
    return names;
}

std::string chordNameIn(std::string_view programName, NoteNaming naming)
{
    const std::size_t rootSize = programName.size() >= 2 && (programName[0] == '#' || programName[0] == 'b') ? 2 : 1;
    const auto root = Note::parse(programName.substr(0, rootSize));
    if (naming == NoteNaming::Program || !root)
        return std::string(programName);
    const std::string_view suffix = programName.substr(rootSize);
    const std::string key = "T" + std::string(suffix.substr(0, suffix.find(' ')));
    return nameRoot(chordFormula(key), *root, naming) + std::string(suffix);
}

std::string missingChordTones(const TextList& voicingNotes, std::string_view sharpRoot, const FormulaPanelRows& panel,
                              bool degreesStyle)
{
    // Blanks and commas inside an item would split it; the notes are read item by item.
    TextList items;
    for (const std::string& note : voicingNotes)
        for (std::string& piece : splitAt(note, " ,"))
            items.push_back(std::move(piece));

    TextList missing;
    const auto addMissing = [&missing](const std::string& tone) {
        const auto at = std::lower_bound(missing.begin(), missing.end(), tone, lessIgnoringCase);
        if (at == missing.end() || !equalIgnoringCase(*at, tone))
            missing.insert(at, tone);
    };

    if (!degreesStyle) {
        for (const std::string& note : splitAt(panel[kPanelNoteRow], " ,"))
            if (note != "x" && !sounds(items, note))
                addMissing(note);
        return join(missing);
    }

    for (const std::string& degree : splitAt(panel[kPanelDegreeRow], " (),"))
        if (!sounds(items, spellDegree(degree, sharpRoot)))
            addMissing(degree);
    std::string result;
    for (const std::string& degree : missing)
        result += degree + ordinalLetters(degree) + ',';
    return trimCommas(result);
}

std::string missingTonesCaption(std::string_view missing)
{
    return missing.empty() ? std::string() : "(without " + std::string(missing) + ")";
}

} // namespace fretlore
