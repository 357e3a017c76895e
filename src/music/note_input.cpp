#include "music/note_input.h"

#include "music/pitch.h"
#include "music/text.h"

namespace fretlore {

std::optional<std::string> readNoteName(std::string_view text)
{
    if (isNoteName(text))
        return std::string(text);
    if (text.size() == 2 && (text[1] == '#' || text[1] == 'b')) {
        std::string swapped{text[1], text[0]};
        if (isNoteName(swapped))
            return swapped;
    }
    return std::nullopt;
}

std::optional<std::string> readNoteList(std::string_view text)
{
    TextList notes;
    for (const auto& item : splitAt(text, ",")) {
        const auto note = readNoteName(item);
        if (!note)
            return std::nullopt;
        notes.push_back(*note);
    }
    return join(notes);
}

std::optional<std::string> readRoot(std::string_view text)
{
    const auto note = readNoteName(text);
    if (!note)
        return std::nullopt;
    return respell(*note, "#");
}

std::optional<std::string> readTuningString(std::string_view text)
{
    const TextList entries = splitAt(text, ",");
    if (entries.size() != 7)
        return std::nullopt;
    TextList out;
    for (const auto& entry : entries) {
        if (entry == "x") {
            out.push_back(entry);
            continue;
        }
        const auto note = readNoteName(entry);
        if (!note)
            return std::nullopt;
        out.push_back(*note);
    }
    return join(out);
}

} // namespace fretlore
