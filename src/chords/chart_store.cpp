#include "chords/chart_store.h"

#include "chords/voicings.h"

#include <stdexcept>

namespace fretlore {

TextList chartLines(std::string_view text)
{
    TextList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

void MemoryChartStore::setChart(std::string_view key, std::string_view root, std::string_view text)
{
    charts_.insert_or_assign({std::string(key), std::string(root)}, std::string(text));
}

TextList MemoryChartStore::chart(std::string_view key, std::string_view root) const
{
    const auto it = charts_.find(std::pair<std::string, std::string>(key, root));
    return it == charts_.end() ? TextList() : chartLines(it->second);
}

TextList chartVoicings(const ChartStore& charts, std::string_view key, std::string_view sharpRoot)
{
    // Chart fields are named by the sharp spellings; any other root would silently find nothing.
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    TextList lines = charts.chart(key, sharpRoot);
    // Only a chart with no line at all falls back: a chart of text lines alone leaves the grid empty.
    if (lines.empty())
        lines = generateVoicings(key, sharpRoot);
    return lines;
}

} // namespace fretlore
