// Writes the chord charts of the "Chords +" store, one file per chord type.
//
//   charts <output dir>          write every chart file into the directory (data/charts)
//   charts --print KEY ROOT      print one chart (ROOT in sharp spelling: C, #C, ... B)
//   charts --find KEY ROOT TUNING  the voicings found for a guitar tuning ("D,B,G,D,G,D,x"), by section
//   charts --check <dir>         compare the files in the directory with what the rules write now
//   charts --stats               voicings per section over all charts, and the smallest chart

#include "chart_generator.h"

#include "chords/chart_maker.h"
#include "chords/chart_voicing.h"
#include "fretboard/model.h"
#include "music/pitch.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using namespace fretlore;
namespace fs = std::filesystem;

// Written beside the target and renamed over it, so that no file is ever left half-written.
bool writeFile(const fs::path& path, const std::string& content)
{
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

int writeAll(const fs::path& dir)
{
    for (const std::string_view key : charts::recordKeys()) {
        const fs::path path = dir / charts::chartFileName(key);
        if (!writeFile(path, charts::chartFile(key))) {
            std::fprintf(stderr, "charts: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int checkAll(const fs::path& dir)
{
    int differing = 0;
    for (const std::string_view key : charts::recordKeys()) {
        const fs::path path = dir / charts::chartFileName(key);
        std::ifstream in(path, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "charts: cannot read %s\n", path.c_str());
            return 1;
        }
        if (stored != charts::chartFile(key)) {
            std::printf("%s differs\n", path.c_str());
            ++differing;
        }
    }
    return differing == 0 ? 0 : 1;
}

int printStats()
{
    std::array<std::size_t, 3> perSection{};
    std::size_t total = 0;
    std::size_t charts = 0;
    std::size_t fewest = SIZE_MAX;
    std::string fewestName;
    for (const std::string_view key : charts::recordKeys())
        for (const std::string_view root : pitch::kSharpNames) {
            if (charts::isEmptyField(key, root))
                continue;
            const auto sections = charts::chartSections(chartChord(key, root));
            std::size_t count = 0;
            for (std::size_t s = 0; s < sections.size(); ++s) {
                perSection[s] += sections[s].size();
                count += sections[s].size();
            }
            ++charts;
            total += count;
            if (count < fewest) {
                fewest = count;
                fewestName = std::string(key) + " on " + std::string(root);
            }
        }
    std::printf("charts %zu\nvoicings %zu\nM %zu\nO %zu\nE %zu\nfewest %zu (%s)\n", charts, total, perSection[0],
                perSection[1], perSection[2], fewest, fewestName.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (argc == 4 && first == "--print") {
            std::fputs(charts::chartText(argv[2], argv[3]).c_str(), stdout);
            return 0;
        }
        if (argc == 5 && first == "--find") {
            // What "Chords +" finds on a six-string guitar, each line after its section's letter.
            FretboardModel model;
            model.setTuning(Tuning::parse(argv[4]));
            const ChartNeck neck = ChartNeck::of(model.tuning(), 0);
            const ChartChord chord = chartChord(argv[2], argv[3]);
            for (const Voicing& voicing : foundVoicings(argv[2], argv[3], 0, model)) {
                const auto frets = neckFrets(neck, voicing);
                std::printf("%c %s\n", chartSectionLetter(neckVoicingFacts(chord, neck, *frets).section),
                            voicing.line().c_str());
            }
            return 0;
        }
        if (argc == 3 && first == "--check")
            return checkAll(argv[2]);
        if (argc == 2 && first == "--stats")
            return printStats();
        if (argc == 2 && !first.starts_with("--"))
            return writeAll(first);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "charts: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr,
                 "usage: charts <output dir> | charts --print KEY ROOT | charts --find KEY ROOT TUNING | charts --check <dir> | "
                 "charts --stats\n");
    return 2;
}
