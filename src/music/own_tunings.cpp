/*
 * Keeps the user's own tunings in one process-wide registry and numbers them after the catalogue
 * rows. File text enters through OwnTunings::parse, which warns about a bad line and skips it.
 * Program calls enter through add and replace, which throw instead. Both paths check names with
 * badTuningName. parse checks the notes text with stringsOfNotes, while add and replace build it
 * from a Tuning with lowestFirstNotes. Rows below kTuningCount are catalogue presets and later
 * rows index the registry, so remove shifts the row of every later own tuning down by one.
 */
#include "music/own_tunings.h"

#include "music/text.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

// The code points of UTF-8 text; nullopt for bytes that are not UTF-8.
std::optional<std::vector<char32_t>> codePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte decides the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A continuation byte or a byte of 0xF8 and up gets 0 and fails, as does a
        // sequence cut off by the end of the text.
        int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        // The mask keeps only the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07
        // for 4. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points beyond Unicode are not text.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum for each length rejects overlong forms. For example, C0 80 decodes to 0,
        // which is below 0x80 and so fails.
        if (point < least[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return std::nullopt;
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// Rejects the C0 controls (tab and newline included), DEL and the C1 controls.
bool printable(char32_t point) { return point >= 0x20 && point != 0x7F && !(point >= 0x80 && point <= 0x9F); }

// Characters that show nothing or turn the text's direction: in a name they would hide what it says,
// break the line it is listed on, or reverse what follows it in the list.
bool invisibleOrDirectional(char32_t point)
{
    return point == 0x00AD || point == 0x061C || point == 0x180E || (point >= 0x200B && point <= 0x200F) ||
           (point >= 0x2028 && point <= 0x202E) || (point >= 0x2060 && point <= 0x206F) || point == 0xFEFF ||
           (point >= 0xFFF9 && point <= 0xFFFB) || (point >= 0xE0000 && point <= 0xE007F);
}

// The string count of a lowest-first note list the fretboards have, with every note valid; 0 else.
int stringsOfNotes(std::string_view notes)
{
    // A leading, trailing or doubled comma means an empty item, and such text is refused on the
    // raw text before any split.
    if (notes.empty() || notes.front() == ',' || notes.back() == ',' || notes.find(",,") != std::string_view::npos)
        return 0;
    const TextList entries = splitAt(notes, ",");
    if (entries.size() < 4 || entries.size() > 7)
        return 0;
    for (const std::string& entry : entries)
        if (!readTuningEntry(entry))
            return 0;
    return static_cast<int>(entries.size());
}

std::string checkedNotes(const Tuning& tuning)
{
    const auto notes = lowestFirstNotes(tuning);
    if (!notes)
        throw std::invalid_argument("the strings \"" + tuning.text() +
                                    "\" are not those of a fretboard (4 in slots 3-6, 5 in 3-7, 6 in 1-6, 7 in 1-7)");
    return *notes;
}

void checkName(std::string_view name)
{
    if (const std::string reason = badTuningName(name); !reason.empty())
        throw std::invalid_argument(reason);
    // A name the catalogue uses would hide the tuning from "name:" and read as the catalogue's row.
    for (const TuningPreset& preset : tunings())
        if (preset.name == name)
            throw std::invalid_argument("\"" + std::string(name) + "\" is the name of a catalogue tuning");
}

OwnTunings& registry()
{
    // Created on first use. setOwnTunings replaces the whole value, so callers never see a
    // half-updated list.
    static OwnTunings tunings;
    return tunings;
}

} // namespace

std::string badTuningName(std::string_view name)
{
    // The order of the checks decides which single reason is reported. The length limit counts
    // code points, not bytes.
    const auto points = codePoints(name);
    if (!points)
        return "a name must be UTF-8 text";
    if (points->empty() || points->size() > static_cast<std::size_t>(kLongestTuningName))
        return "a name has 1 to " + std::to_string(kLongestTuningName) + " characters";
    if (!std::all_of(points->begin(), points->end(), printable))
        return "a name holds printable characters only";
    if (std::any_of(points->begin(), points->end(), invisibleOrDirectional))
        return "a name holds no invisible or text-direction characters";
    // Only U+0020 is tested at the two ends.
    if (points->front() == U' ' || points->back() == U' ')
        return "a name neither begins nor ends with a blank";
    return {};
}

std::optional<std::string> lowestFirstNotes(const Tuning& tuning)
{
    // The slots each string count sits in, as the catalogue's tunings are padded.
    int lowest = 0;
    int highest = 0;
    int count = 0;
    // Scanning upward, highest keeps the first slot holding a string (the smallest number) and
    // lowest the last. For each accepted count, the slot span equals the count (6 - 3 + 1 = 4, for
    // example), so a tuning that fits has no gaps.
    for (int slot = 1; slot <= kStringSlots; ++slot)
        if (tuning.hasString(slot)) {
            highest = highest == 0 ? slot : highest;
            lowest = slot;
            ++count;
        }
    const bool fits = (count == 4 && highest == 3 && lowest == 6) || (count == 5 && highest == 3 && lowest == 7) ||
                      (count == 6 && highest == 1 && lowest == 6) || (count == 7 && highest == 1 && lowest == 7);
    if (!fits)
        return std::nullopt;
    std::string notes;
    // Walking down from the largest slot number writes the lowest string first, the order
    // stringsOfNotes and the file format expect.
    for (int slot = lowest; slot >= highest; --slot) {
        if (!notes.empty())
            notes += ',';
        notes += tuning.entry(slot);
    }
    return notes;
}

OwnTunings OwnTunings::parse(std::string_view text, std::vector<std::string>* warnings)
{
    OwnTunings tunings;
    // warnings may be null. Line numbers start at 1 and count skipped and blank lines too.
    const auto warn = [warnings](int line, const std::string& what) {
        if (warnings != nullptr)
            warnings->push_back("line " + std::to_string(line) + ": " + what);
    };
    int number = 0;
    std::size_t start = 0;
    // The loop stops once start passes the end, so a final newline adds no empty line. The '\r'
    // strip below accepts CRLF files.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // Only the first tab separates the name; anything after it belongs to the notes.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            warn(number, "not NAME<TAB>NOTES");
            continue;
        }
        const std::string_view name = line.substr(0, tab);
        const std::string_view notes = line.substr(tab + 1);
        if (const std::string reason = badTuningName(name); !reason.empty()) {
            warn(number, reason);
            continue;
        }
        if (stringsOfNotes(notes) == 0) {
            warn(number, "\"" + std::string(notes) + "\" is not 4 to 7 note names, lowest string first");
            continue;
        }
        // The first line with a name wins; each later duplicate is warned about and dropped.
        if (tunings.find(name)) {
            warn(number, "\"" + std::string(name) + "\" is named twice");
            continue;
        }
        // Parsing goes on past the limit, so every extra line gets its own warning.
        if (tunings.count() >= kMostOwnTunings) {
            warn(number, "more than " + std::to_string(kMostOwnTunings) + " tunings");
            continue;
        }
        // The notes are kept as written on the line, not normalised.
        tunings.tunings_.push_back({std::string(name), std::string(notes)});
    }
    return tunings;
}

std::string OwnTunings::format() const
{
    // Writes one NAME<TAB>NOTES line per tuning, in stored order, which is the form parse reads.
    std::string text;
    for (const OwnTuning& tuning : tunings_)
        text += tuning.name + '\t' + tuning.notes + '\n';
    return text;
}

std::optional<int> OwnTunings::find(std::string_view name) const
{
    // Names match exactly, byte for byte. The index is the position in tunings_, which is what row
    // numbers build on.
    const auto it =
        std::find_if(tunings_.begin(), tunings_.end(), [name](const OwnTuning& t) { return t.name == name; });
    if (it == tunings_.end())
        return std::nullopt;
    return static_cast<int>(it - tunings_.begin());
}

void OwnTunings::add(std::string_view name, const Tuning& tuning)
{
    // Name and notes are both validated before anything changes. An existing name is updated in
    // place, keeping its position, and so bypasses the count limit even when the registry is full.
    checkName(name);
    std::string notes = checkedNotes(tuning);
    if (const auto index = find(name)) {
        tunings_[static_cast<std::size_t>(*index)].notes = std::move(notes);
        return;
    }
    if (count() >= kMostOwnTunings)
        throw std::invalid_argument("there are " + std::to_string(kMostOwnTunings) + " tunings already");
    tunings_.push_back({std::string(name), std::move(notes)});
}

void OwnTunings::replace(int index, std::string_view name, const Tuning& tuning)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("no tuning of one's own at " + std::to_string(index));
    checkName(name);
    std::string notes = checkedNotes(tuning);
    // Keeping the same name at the same index passes; taking another entry's name does not.
    if (const auto other = find(name); other && *other != index)
        throw std::invalid_argument("\"" + std::string(name) + "\" names another tuning");
    tunings_[static_cast<std::size_t>(index)] = {std::string(name), std::move(notes)};
}

bool OwnTunings::remove(std::string_view name)
{
    const auto index = find(name);
    if (!index)
        return false;
    // Every later index, and so every later listed row, moves down by one.
    tunings_.erase(tunings_.begin() + *index);
    return true;
}

const OwnTunings& ownTunings() { return registry(); }

void setOwnTunings(OwnTunings tunings) { registry() = std::move(tunings); }

int listedTuningCount() { return kTuningCount + ownTunings().count(); }

ListedTuning listedTuning(int row)
{
    if (row >= 0 && row < kTuningCount) {
        const TuningPreset& preset = tuningAt(row);
        return {std::string(preset.name), std::string(trimmedCategory(preset)), std::string(preset.notes)};
    }
    const auto& own = ownTunings().all();
    // A negative row fails the first test and is caught here by row < kTuningCount.
    if (row < kTuningCount || row - kTuningCount >= static_cast<int>(own.size()))
        throw std::out_of_range("tuning row " + std::to_string(row) + " outside 0.." +
                                std::to_string(listedTuningCount() - 1));
    const OwnTuning& tuning = own[static_cast<std::size_t>(row - kTuningCount)];
    return {tuning.name, std::string(kOwnTuningCategory), tuning.notes};
}

std::string listedTuningNotes(const ListedTuning& tuning, NoteNaming naming)
{
    // Written name by name, as blank-separated names are.
    std::string names = tuning.notes;
    // Commas become blanks so writeNoteNames writes each note separately, then the blanks become
    // commas again. For example, "bE,bA" in the letter naming gives "Eb,Ab".
    std::replace(names.begin(), names.end(), ',', ' ');
    std::string written = writeNoteNames(names, naming);
    std::replace(written.begin(), written.end(), ' ', ',');
    return written;
}

std::string listedTuningString(int row) { return tuningString(listedTuning(row).notes); }

std::optional<int> listedRowNamed(std::string_view name)
{
    // The catalogue is searched first, so a catalogue name always wins; checkName keeps add and
    // replace from creating such a clash.
    for (int row = 0; row < kTuningCount; ++row)
        if (tuningAt(row).name == name)
            return row;
    if (const auto index = ownTunings().find(name))
        return kTuningCount + *index;
    return std::nullopt;
}

std::vector<int> listedRows(TuningRun run)
{
    std::vector<int> rows;
    for (int row = run.first; row <= run.last; ++row)
        rows.push_back(row);
    // The string count comes from the run's first catalogue row. Own tunings with that count
    // follow the run's rows, in registry order.
    const int strings = stringsOfNotes(tuningAt(run.first).notes);
    const auto& own = ownTunings().all();
    for (std::size_t i = 0; i < own.size(); ++i)
        if (stringsOfNotes(own[i].notes) == strings)
            rows.push_back(kTuningCount + static_cast<int>(i));
    return rows;
}

} // namespace fretlore
