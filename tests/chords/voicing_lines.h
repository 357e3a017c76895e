#pragma once
// Voicings written as the lines the tests read best, and lines read into voicings.

#include "music/text.h"
#include "music/voicing.h"

namespace fretlore {

inline TextList lines(const Voicings& voicings)
{
    TextList out;
    for (const Voicing& voicing : voicings)
        out.push_back(voicing.line());
    return out;
}

inline Voicings parsed(const TextList& lines)
{
    Voicings out;
    for (const std::string& line : lines)
        out.push_back(Voicing::parse(line));
    return out;
}

} // namespace fretlore
