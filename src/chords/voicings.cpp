#include "chords/voicings.h"

#include "chords/templates.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace fretlore {

namespace {

constexpr int kAbsentString = 200;

void requireSharpRoot(std::string_view root)
{
    if (!isSharpRoot(root))
        throw std::out_of_range("root \"" + std::string(root) + "\" is not one of the twelve sharp-spelled roots");
}

// A signed decimal fret; offsets may have pushed it below zero.
int parseFret(std::string_view token)
{
    const bool negative = !token.empty() && token.front() == '-';
    const int value = parseNumber(negative ? token.substr(1) : token);
    return negative ? -value : value;
}

// The number a fret pattern token stands for: "+3" is 3, "-0" is 0.
int patternOffset(std::string_view token)
{
    if (token.size() != 2 || (token[0] != '+' && token[0] != '-') || token[1] < '0' || token[1] > '9')
        throw std::invalid_argument("malformed fret pattern token \"" + std::string(token) + "\"");
    const int value = token[1] - '0';
    return token[0] == '-' ? -value : value;
}

TextList muteTop(TextList tokens)
{
    if (tokens.size() < 2)
        throw std::out_of_range("a voicing needs two strings to mute its top ones");
    tokens[tokens.size() - 1] = "x";
    tokens[tokens.size() - 2] = "x";
    return tokens;
}

// The bass's low E string plays what the guitar's high E string played.
TextList highEToLowE(TextList tokens)
{
    tokens.at(0) = tokens.at(5);
    return tokens;
}

// The low B string plays what the B string played.
TextList addLowB(TextList tokens)
{
    const std::string b = tokens.at(4);
    tokens.insert(tokens.begin(), b);
    return tokens;
}

bool namesTwoNotes(const std::string& line, const FretboardModel& model)
{
    std::set<std::string> notes;
    for (const std::string& note : model.voicingNotes(Voicing::parse(line)))
        if (note != "x") // a string the tuning lacks names no note
            notes.insert(note);
    return notes.size() >= 2;
}

// The smallest fret 1..25 that stands as a whole token; 0 when there is none.
int lowestFret(const TextList& tokens)
{
    int lowest = 0;
    for (int n = 25; n >= 1; --n)
        if (std::find(tokens.begin(), tokens.end(), std::to_string(n)) != tokens.end())
            lowest = n;
    return lowest;
}

} // namespace

bool isSharpRoot(std::string_view root)
{
    return std::find(pitch::kSharpNames.begin(), pitch::kSharpNames.end(), root) != pitch::kSharpNames.end();
}

TextList voicingTokens(std::string_view line) { return splitAt(line, " "); }

std::string writeVoicingLine(const TextList& tokens)
{
    std::string line;
    for (const std::string& token : tokens) {
        line += token;
        line += ' ';
    }
    return line;
}

int referenceRootFret(std::string_view sharpRoot, int string)
{
    requireSharpRoot(sharpRoot);
    const int open = Tuning::reference().open(string)->index();
    return (noteIndex(sharpRoot) - open + 12) % 12;
}

std::string makeVoicingLine(std::string_view pattern, int rootFret)
{
    if (pattern.size() != 12)
        throw std::invalid_argument("fret pattern \"" + std::string(pattern) + "\" is not twelve characters");
    std::array<int, 6> frets{};
    std::array<bool, 6> played{};
    bool negative = false;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string_view token = pattern.substr(2 * i, 2);
        played[i] = token != "xx";
        if (played[i]) {
            frets[i] = patternOffset(token) + rootFret;
            negative = negative || frets[i] < 0;
        }
    }
    TextList tokens;
    for (std::size_t i = 0; i < 6; ++i)
        tokens.push_back(played[i] ? std::to_string(frets[i] + (negative ? 12 : 0)) : "x");
    return writeVoicingLine(tokens);
}

TextList generateVoicings(std::string_view key, std::string_view sharpRoot)
{
    requireSharpRoot(sharpRoot);
    TextList out;
    if (const OpenTemplate* open = findOpenTemplate(openVoicingName(key, sharpRoot)))
        out.push_back(makeVoicingLine(open->pattern, 0));
    const ChordBlock* block = findChordBlock(key);
    if (block == nullptr)
        return out;
    // The declared count governs: a block may store records that are never read.
    for (int k = 0; k < block->count; ++k) {
        const VoicingTemplate& record = block->records[static_cast<std::size_t>(k)];
        out.push_back(makeVoicingLine(record.pattern, referenceRootFret(sharpRoot, record.rootString)));
    }
    return out;
}

std::string firstVoicing(std::string_view key, std::string_view sharpRoot)
{
    const TextList lines = generateVoicings(key, sharpRoot);
    return lines.empty() ? std::string() : lines.front();
}

TextList adaptToInstrument(const TextList& lines, int fretboardType, const FretboardModel& model)
{
    if (fretboardType < 0 || fretboardType > 8)
        throw std::out_of_range("fretboard type " + std::to_string(fretboardType) + " outside 0..8");
    if (fretboardType <= 5)
        return lines;

    TextList out;
    for (const std::string& line : lines) {
        const TextList tokens = voicingTokens(line);
        TextList emitted;
        switch (fretboardType) {
        case 6:
            emitted.push_back(writeVoicingLine(muteTop(tokens)));
            emitted.push_back(writeVoicingLine(muteTop(highEToLowE(tokens))));
            break;
        case 7:
            emitted.push_back(writeVoicingLine(muteTop(tokens)));
            emitted.push_back(writeVoicingLine(muteTop(addLowB(tokens))));
            emitted.push_back(writeVoicingLine(muteTop(highEToLowE(tokens))));
            break;
        default:
            emitted.push_back(writeVoicingLine(tokens));
            emitted.push_back(writeVoicingLine(addLowB(tokens)));
            break;
        }
        for (std::string& candidate : emitted)
            if (fretlore::fretboardType(fretboardType).isSevenStringGuitar() || namesTwoNotes(candidate, model))
                out.push_back(std::move(candidate));
    }
    return out;
}

std::array<int, 7> tuningOffsets(const Tuning& tuning)
{
    std::array<int, 7> offsets{};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        const auto& current = tuning.open(slot);
        if (!current) {
            offsets[i] = kAbsentString;
            continue;
        }
        int offset = Tuning::reference().open(slot)->index() - current->index();
        if (offset > 6)
            offset -= 12;
        if (offset < -6)
            offset += 12;
        offsets[i] = offset;
    }
    return offsets;
}

TextList adaptToTuning(const TextList& lines, const Tuning& tuning)
{
    const std::array<int, 7> offsets = tuningOffsets(tuning);
    TextList out;
    for (const std::string& line : lines) {
        TextList tokens = voicingTokens(line);
        const std::size_t count = tokens.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::string& token = tokens[count - 1 - i]; // string i + 1
            if (token != "x")
                token = std::to_string(parseFret(token) + offsets.at(i));
        }
        if (writeVoicingLine(tokens).find('-') != std::string::npos)
            for (std::string& token : tokens)
                if (token != "x")
                    token = std::to_string(parseFret(token) + 12);

        int low = 0;
        int high = 0;
        bool fretted = false;
        for (const std::string& token : tokens) {
            if (token == "x" || token == "0")
                continue;
            const int fret = parseFret(token);
            low = fretted ? std::min(low, fret) : fret;
            high = fretted ? std::max(high, fret) : fret;
            fretted = true;
        }
        const int span = fretted ? high - low + 1 : 1;
        if (span >= 6)
            continue;

        out.push_back(writeVoicingLine(tokens));
        if (lowestFret(tokens) >= 12) {
            for (std::string& token : tokens)
                if (token != "x" && token != "0")
                    token = std::to_string(parseFret(token) - 12);
            out.push_back(writeVoicingLine(tokens));
        }
    }
    return out;
}

} // namespace fretlore
