/*
 * Splits chart text into lines and reads voicings from them, behind two stores that share the
 * ChartStore interface. MemoryChartStore keeps one whole text per (key, root). StoredChartStore
 * indexes the loaded chart files once, by their marker lines, into views over the texts it keeps,
 * and caches each chart's read voicings under a mutex. chartVoicings checks the root, asks a store
 * and falls back to generated voicings only when the store gives nullopt.
 */
#include "chords/chart_store.h"

#include "chords/chart_voicing.h"
#include "chords/voicings.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

// A CR LF pair counts as one break, and a lone CR also breaks. Example "a\r\nb\n": the first break
// is at 1, giving "a", and the LF at 2 is skipped, so start is 3. The next break is at 4, giving
// "b", and start reaches 5, the text's size, so no empty line follows.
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
        // Without this step, the LF of a CR LF pair would yield an extra empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::optional<Voicings> readChartVoicings(const TextList& lines)
{
    // The empty list is told apart from a list with no voicing line, which gives an empty
    // Voicings.
    if (lines.empty())
        return std::nullopt;
    Voicings voicings;
    for (const std::string& line : lines)
        if (const std::optional<ChartFrets> frets = readChartVoicingLine(line))
            voicings.push_back(chartVoicing(*frets));
    return voicings;
}

std::optional<Voicings> ChartStore::voicings(std::string_view key, std::string_view root) const
{
    return readChartVoicings(chart(key, root));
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

std::string chartMarker(std::string_view key, std::string_view root)
{
    return "[" + std::string(key) + " " + std::string(root) + "]";
}

StoredChartStore::StoredChartStore(Loader loader) : loader_(std::move(loader)) {}

StoredChartStore::StoredChartStore(std::vector<std::string> texts)
    : loader_([texts = std::move(texts)] { return texts; })
{}

void StoredChartStore::index() const
{
    // texts_ keeps the loaded texts alive because fields_ holds views into them. The clears give a
    // retry after a throw a fresh index.
    std::call_once(indexed_, [this] {
        // A failed index leaves the store empty and lets the next question try again.
        texts_ = loader_();
        fields_.clear();
        keys_.clear();
        for (const std::string& text : texts_) {
            const std::string_view all(text);
            std::string_view* field = nullptr;
            std::size_t start = 0;
            while (start < all.size()) {
                std::size_t end = all.find('\n', start);
                end = end == std::string_view::npos ? all.size() : end + 1;
                const std::string_view line = all.substr(start, end - start);
                // line is never empty here: start < size and end > start.
                if (line.front() == '[') {
                    std::string_view marker = line.substr(0, line.find_first_of("\r\n"));
                    const std::size_t blank = marker.find(' ');
                    if (marker.back() != ']' || blank == std::string_view::npos)
                        throw std::invalid_argument("malformed chart marker \"" + std::string(marker) + "\"");
                    const std::string key(marker.substr(1, blank - 1));
                    // For "[Tmaj #C]" (size 9, blank at 5), key is substr(1, 4) = "Tmaj" and root
                    // is substr(6, 9-5-2 = 2) = "#C", the closing bracket left out.
                    const std::string root(marker.substr(blank + 1, marker.size() - blank - 2));
                    if (key.empty() || !isSharpRoot(root))
                        throw std::invalid_argument("malformed chart marker \"" + std::string(marker) + "\"");
                    // The field starts as an empty view just past the marker line. A duplicate
                    // pair throws even when both fields are empty.
                    const auto [it, added] = fields_.try_emplace({key, root}, all.substr(end, 0));
                    if (!added)
                        throw std::invalid_argument("chart " + std::string(marker) + " stored twice");
                    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end())
                        keys_.push_back(key);
                    field = &it->second;
                } else if (field == nullptr) {
                    throw std::invalid_argument("chart text before the first chart marker");
                } else {
                    *field = std::string_view(field->data(), field->size() + line.size());
                }
                start = end;
            }
        }
    });
}

TextList StoredChartStore::chart(std::string_view key, std::string_view root) const
{
    return chartLines(chartText(key, root));
}

std::string_view StoredChartStore::chartText(std::string_view key, std::string_view root) const
{
    index();
    const auto it = fields_.find(std::pair<std::string, std::string>(key, root));
    return it == fields_.end() ? std::string_view() : it->second;
}

std::optional<Voicings> StoredChartStore::voicings(std::string_view key, std::string_view root) const
{
    index();
    const auto field = fields_.find(std::pair<std::string, std::string>(key, root));
    if (field == fields_.end())
        return std::nullopt;
    // The lock guards only read_; fields_ is unchanged once index has run. A cached result is
    // returned as a copy.
    const std::lock_guard lock(readGuard_);
    const auto it = read_.find(field->first);
    if (it != read_.end())
        return it->second;
    // The result is cached even when it is nullopt, as it is for an empty field.
    return read_.try_emplace(field->first, readChartVoicings(chartLines(field->second))).first->second;
}

TextList StoredChartStore::keys() const
{
    index();
    return keys_;
}

Voicings chartVoicings(const ChartStore& charts, std::string_view key, std::string_view sharpRoot)
{
    // Chart fields are named by the sharp spellings; any other root would silently find nothing.
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    // Only a chart with no line at all falls back: a chart of text lines alone leaves the grid empty.
    std::optional<Voicings> voicings = charts.voicings(key, sharpRoot);
    return voicings ? std::move(*voicings) : generateVoicings(key, sharpRoot);
}

} // namespace fretlore
