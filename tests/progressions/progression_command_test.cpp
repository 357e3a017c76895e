// `fretlore progression`: the lines it prints, the capo it suggests, the key it moves to, and the
// files it writes.

#include "chords/qt/built_in_charts.h"
#include "command_run.h"
#include "progressions/performance.h"
#include "progressions/progression_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::named;
using test_support::runCommand;

// Runs the command under its name with these arguments, capturing the exit status, stdout and
// stderr.
test_support::CommandRun progression(const QStringList& args) { return runCommand(named("progression"), args); }

// Collects one tab-separated field from each chord line of the output. The key and total-movement
// lines have fewer than three fields and the capo line is named capo, so all three are skipped.
// What remains: field 0 is the symbol, 1 the numeral, 2 the frets or a no-voicing note, and 3 the
// movement.
QStringList column(const QString& out, int field)
{
    QStringList values;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        // QStringList::value gives an empty string when a line lacks the field, so every column
        // has one entry per chord line.
        if (fields.size() >= 3 && fields[0] != "capo")
            values << fields.value(field);
    }
    return values;
}

TEST(ProgressionCommand, SuggestsACapoAndPrintsThePath)
{
    // Eb major played from open C-major shapes: Eb is three semitones above C, hence capo 3 and
    // shapes C Am F G.
    const auto run = progression({"Eb Cm Ab Bb", "--capo", "auto"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(column(run.out, 0), (QStringList{"Eb", "Cm", "Ab", "Bb"}));
    EXPECT_EQ(column(run.out, 1), (QStringList{"I", "vi", "IV", "V"}));
    EXPECT_TRUE(run.out.contains("\nkey\tEb major\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\ncapo\t3\tshapes C Am F G\n")) << run.out.toStdString();
    // Each voicing line keeps absolute frets: nothing behind the capo at 3.
    for (const QString& line : column(run.out, 2))
        for (const QString& fret : line.split(' '))
            if (fret != "x") {
                // Every fretted note sits at or above the capo fret; x marks an unplayed string
                // and is not checked.
                EXPECT_GE(fret.toInt(), 3) << line.toStdString();
            }
    // The output must end with the total movement, which equals the sum of the per-chord movements
    // in field 3.
    int total = 0;
    for (const QString& moved : column(run.out, 3))
        total += moved.toInt();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("total movement\t%1\n").arg(total))) << run.out.toStdString();
}

TEST(ProgressionCommand, RespellsInTheKeyAskedFor)
{
    // Bb major moved into D major: every chord rises four semitones and takes D major's spelling,
    // so Gm becomes Bm and F7 becomes A7.
    const auto toD = progression({"| Bb Gm | Eb F7 |", "--key", "D"});
    ASSERT_EQ(toD.status, 0) << toD.err.toStdString();
    EXPECT_EQ(column(toD.out, 0), (QStringList{"D", "Bm", "G", "A7"}));
    EXPECT_TRUE(toD.out.contains("\nkey\tD major\n"));

    // Two semitones down with no key given; the results here come out with flats: Bb Eb F7.
    const auto down = progression({"C F G7", "--transpose", "-2"});
    ASSERT_EQ(down.status, 0) << down.err.toStdString();
    EXPECT_EQ(column(down.out, 0), (QStringList{"Bb", "Eb", "F7"}));
}

TEST(ProgressionCommand, WritesTheChordsInTheNamesAsked)
{
    // The shapes line implies capo 6: A is pitch class 9, and 9 + 6 = 15, which is 3, Eb. B played
    // as an F shape follows likewise.
    const QStringList song{"| Eb Cm/G | Ab Bb7 | B F#m |", "--capo", "auto"};
    const auto plain = progression(song);
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const struct {
        const char* names;
        QStringList chords;
        const char* key;
        const char* shapes;
    } cases[] = {
        {"program", {"Eb", "Cm/G", "Ab", "Bb7", "B", "F#m"}, "Eb major", "A F#m/C# D E7 F Cm"},
        {"letter", {"Eb", "Cm/G", "Ab", "Bb7", "B", "F#m"}, "Eb major", "A F#m/C# D E7 F Cm"},
        {"german", {"Es", "Cm/G", "As", "B7", "H", "Fism"}, "Es major", "A Fism/Cis D E7 F Cm"},
        {"solfege", {"Mib", "Dom/Sol", "Lab", "Sib7", "Si", "Fa#m"}, "Mib major", "La Fa#m/Do# Re Mi7 Fa Dom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        // Only the names change with the naming system; field 2, the voicings, must match the run
        // without --names.
        const auto run = progression(QStringList(song) << "--names" << c.names);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(column(run.out, 0), c.chords);
        EXPECT_EQ(column(run.out, 2), column(plain.out, 2)) << "the same voicings";
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nkey\t%1\n").arg(c.key))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\tshapes %1\n").arg(c.shapes))) << run.out.toStdString();
    }
    // Program names give output identical to the plain run. An unknown naming system exits with
    // status 2, the same status as an unreadable chord symbol.
    EXPECT_EQ(progression(QStringList(song) << "--names" << "program").out, plain.out);
    EXPECT_EQ(progression(QStringList(song) << "--names" << "dutch").status, 2);
}

TEST(ProgressionCommand, ListsTheDropVoicingsOfOneChord)
{
    // G7 in drop-2 on strings 1 to 4. Each line lists frets from string 6 down to string 1, so the
    // two lowest strings show x.
    const auto drop2 = progression({"G7", "--family", "drop2", "--strings", "1-4"});
    ASSERT_EQ(drop2.status, 0) << drop2.err.toStdString();
    const QStringList lines = column(drop2.out, 2);
    for (const char* inversion : {"x x 5 7 6 7", "x x 9 10 8 10", "x x 0 0 0 1", "x x 3 4 3 3"})
        EXPECT_TRUE(lines.contains(inversion)) << inversion << "\n" << drop2.out.toStdString();

    const auto drop3 = progression({"G7", "--family", "drop3", "--strings", "2-6"});
    ASSERT_EQ(drop3.status, 0);
    EXPECT_TRUE(column(drop3.out, 2).contains("3 x 3 4 3 x")) << drop3.out.toStdString();

    // On the four-string bass a line ends in the two strings it lacks.
    const auto bass = progression({"E A B7", "--fretboard", "6"});
    ASSERT_EQ(bass.status, 0) << bass.err.toStdString();
    for (const QString& line : column(bass.out, 2))
        EXPECT_TRUE(line.endsWith(" x x") && line.count(' ') == 5) << line.toStdString();

    // A chord the family cannot voice says so on its own line; the others are still led.
    const auto shells = progression({"C7 F C7", "--family", "shell"});
    // The run still exits 0: one chord without a voicing does not fail the command.
    ASSERT_EQ(shells.status, 0);
    EXPECT_TRUE(shells.out.contains("F\tIV\tno voicing: ")) << shells.out.toStdString();
}

TEST(ProgressionCommand, BadSymbolNamesItAndItsBar)
{
    // Bars count from 1, so Xq7 in the second bar is reported as bar 2. The run gives status 2,
    // nothing on stdout and exactly one line on stderr.
    const auto run = progression({"| C | Am Xq7 | G |"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith("fretlore: cannot read the chord symbol \"Xq7\" in bar 2")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1);
}

// The note ons of a track that sound (velocity above 0), read event by event.
int soundingNotes(const QByteArray& track)
{
    int notes = 0;
    int at = 0;
    const auto byte = [&track](int i) { return static_cast<quint8>(track.at(i)); };
    // Each event is read as a delta time, a status byte and its data; the walk relies on every
    // event carrying its own status byte.
    while (at < track.size()) {
        // A delta byte with the top bit set is followed by another; the byte without it ends the
        // delta and is passed by the increment after the loop.
        while (byte(at) & 0x80)
            ++at; // the delta's leading bytes
        ++at;
        const int status = byte(at);
        // A meta event has its type at at + 1 and its length read as one byte at at + 2, so it
        // spans 3 + length bytes.
        if (status == 0xFF) {
            at += 3 + byte(at + 2);
            continue;
        }
        const int kind = status & 0xF0;
        // A note-on with velocity 0 releases a note, so only velocities above 0 count.
        if (kind == 0x90 && byte(at + 2) > 0)
            ++notes;
        // Program change and channel pressure carry one data byte, two bytes in all; other channel
        // events carry two data bytes.
        at += kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    }
    return notes;
}

TEST(ProgressionCommand, WritesMidiWavAndSheet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString midi = folder.filePath("song.mid");
    const QString sheet = folder.filePath("song.svg");
    const auto run = progression({"| Dm7 G7 | Cmaj7 | N.C. |", "--family", "drop2", "--strings", "1-4", "--tempo",
                                  "120", "--midi", midi, "-o", sheet, "--title", "Two five one"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds a 14-byte header chunk, then an 8-byte track chunk header at offset 14, then
    // the track data from byte 22.
    ASSERT_GT(bytes.size(), 22);
    EXPECT_EQ(bytes.left(4), QByteArray("MThd"));
    EXPECT_EQ(bytes.mid(14, 4), QByteArray("MTrk"));
    // The track length is the big-endian 32-bit value at bytes 18 to 21.
    const quint32 trackLength = (quint8(bytes[18]) << 24) | (quint8(bytes[19]) << 16) | (quint8(bytes[20]) << 8) |
                                quint8(bytes[21]);
    EXPECT_EQ(trackLength, quint32(bytes.size() - 22)) << "the track's length is its bytes";
    EXPECT_TRUE(bytes.endsWith(QByteArray("\xFF\x2F\x00", 3)));
    // Four clicks of the count-in, then the twelve notes of three four-note chords.
    EXPECT_EQ(soundingNotes(bytes.mid(22)), 4 + 12);

    QFile svg(sheet);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    // The sheet title joins the --title text and the detected key with " - ".
    EXPECT_TRUE(drawing.contains("Two five one - C major")) << "the title with the key";
    EXPECT_TRUE(drawing.contains("Cmaj7"));
    EXPECT_TRUE(drawing.contains("N.C.")) << "a rest keeps its place in the bars";

    // The same performance heard: a WAV through the offline renderer.
    const QString wav = folder.filePath("song.wav");
    // 240 beats a minute is accepted here, while 241 is refused in the next test. With no
    // count-in, the audio holds only the two bars.
    const auto heard = progression({"| G7 | C |", "--tempo", "240", "--no-count-in", "--wav", wav});
    ASSERT_EQ(heard.status, 0) << heard.err.toStdString();
    QFile sound(wav);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray samples = sound.readAll();
    // 16-bit stereo takes 4 bytes a frame, so two seconds at 44100 frames a second need more than
    // 2 × 44100 × 4 = 352800 bytes.
    EXPECT_TRUE(samples.startsWith("RIFF"));
    // Two bars at 240 beats a minute: two seconds of 16-bit stereo at 44.1 kHz or more.
    EXPECT_GT(samples.size(), 2 * 44100 * 4);

    // A sheet to a folder that is not there leaves nothing and exits 1.
    const auto refused = progression({"C G", "-o", folder.filePath("none/song.pdf")});
    // A file that cannot be written exits with status 1, distinct from the status 2 used for bad
    // input.
    EXPECT_EQ(refused.status, 1);
}

TEST(ProgressionPerformance, ChordsStartOnTheirBeatsAfterTheCountIn)
{
    // Only the progression and one empty plan entry per chord are set, which is enough to check
    // timing.
    PlannedProgression plan;
    plan.progression = readProgression("| C G | Am |", Metre::ThreeFour);
    plan.chords.resize(plan.progression.chords.size());
    PerformanceSettings settings;
    settings.tempo = 60; // a beat a second: 100 player ticks
    const Performance performance = perform(plan, settings);
    // 3/4 counts in one bar of three beats: 3 × 100 = 300 ticks. C and G split bar 1 at 150 ticks
    // each, so they start at 300 and 450, and Am fills bar 2 from 600 to 900.
    EXPECT_EQ(performance.countInTicks, 300u);
    EXPECT_EQ(performance.chordStarts, (std::vector<std::uint32_t>{300, 450, 600}));
    EXPECT_EQ(performance.length, 900u);
    // Chord spans start inclusive and end exclusive: tick 449 is still C, 600 is Am, and neither
    // the count-in nor the end tick 900 belongs to a chord.
    EXPECT_EQ(chordAt(performance, 299), std::nullopt);
    EXPECT_EQ(chordAt(performance, 449), std::optional<std::size_t>(0));
    EXPECT_EQ(chordAt(performance, 600), std::optional<std::size_t>(2));
    EXPECT_EQ(chordAt(performance, 900), std::nullopt);
    settings.tempo = 241;
    // A tempo of 241 is out of range and throws rather than producing a performance.
    EXPECT_THROW(perform(plan, settings), std::out_of_range);
}

// The notes of a phrase as (tick, note) from its start.
std::vector<std::pair<std::uint32_t, int>> onsets(const sound::Phrase& phrase)
{
    std::vector<std::pair<std::uint32_t, int>> notes;
    std::uint32_t at = 0;
    for (const sound::PhraseItem& item : phrase) {
        // An item without a delay starts together with the one before it. Delays on program items
        // still advance the clock even though only notes are kept.
        at += item.delay.value_or(0);
        if (item.kind == sound::PhraseItem::Kind::Note)
            notes.emplace_back(at, item.value);
    }
    return notes;
}

TEST(ProgressionPerformance, TakenUpFromALaterBeat)
{
    ProgressionSettings choices;
    choices.capo = 0;
    // planProgression picks voicings from the built-in charts on a default Neck with capo 0.
    const PlannedProgression plan = planProgression(readProgression("| C G | Am |", Metre::ThreeFour), choices, Neck(),
                                                    *builtInChartStore());
    PerformanceSettings settings;
    settings.tempo = 60; // count-in 0-300, C 300-450, G 450-600, Am 600-900
    const Performance whole = perform(plan, settings);
    // Start beat 0 gives exactly the phrase of a performance with no start beat.
    EXPECT_EQ(perform(plan, settings, 0).phrase, whole.phrase);
    // Nine beats: three of count-in and six of chords.
    EXPECT_EQ(performanceBeats(plan, settings), 9);
    // The notes of a performance from one tick to another, moved earlier by a shift.
    using Onsets = std::vector<std::pair<std::uint32_t, int>>;
    const auto notesBetween = [](const Performance& performance, std::uint32_t from, std::uint32_t to,
                                 std::uint32_t shift) {
        Onsets kept;
        for (const auto& [at, note] : onsets(performance.phrase))
            if (at >= from && at < to)
                kept.emplace_back(at - shift, note);
        return kept;
    };

    // From the count-in's last click: the rest as it was, the woodblock and then the guitar chosen.
    const Performance click = perform(plan, settings, 2);
    EXPECT_EQ(click.countInTicks, 100u);
    EXPECT_EQ(click.chordStarts, (std::vector<std::uint32_t>{100, 250, 400}));
    EXPECT_EQ(click.length, 700u);
    EXPECT_EQ(onsets(click.phrase), notesBetween(whole, 200, 900, 200));
    // The phrase opens with the count-in's program at delay 0, before any click.
    EXPECT_EQ(click.phrase.front(), sound::PhraseItem::program(kCountInProgram, 0));

    // Half-way through C: C struck again on the beat, G and Am when they were due.
    const Performance inC = perform(plan, settings, 4);
    EXPECT_EQ(inC.chordStarts, (std::vector<std::uint32_t>{0, 50, 200}));
    EXPECT_EQ(inC.countInTicks, 0u);
    EXPECT_EQ(inC.length, 500u);
    EXPECT_EQ(chordAt(inC, 10), std::optional<std::size_t>(0));
    EXPECT_EQ(chordAt(inC, 60), std::optional<std::size_t>(1));
    // C's notes keep their spacing from C's start but begin at 0 (shift 300); the later notes keep
    // their times less 400.
    Onsets expected = notesBetween(whole, 300, 450, 300);
    for (const auto& note : notesBetween(whole, 450, 900, 400))
        expected.push_back(note);
    EXPECT_EQ(onsets(inC.phrase), expected);
    // Two program items remain, and the chosen guitar's sits at index 1, after the other, so it is
    // the one in effect.
    const auto programs = std::count_if(inC.phrase.begin(), inC.phrase.end(), [](const sound::PhraseItem& item) {
        return item.kind == sound::PhraseItem::Kind::Program;
    });
    EXPECT_EQ(programs, 2);
    EXPECT_EQ(inC.phrase[1], sound::PhraseItem::program(settings.program, 0)) << "the guitar chosen last";

    // An arpeggio goes on with its next note; from the last beat on nothing is left.
    settings.pattern = ChordPattern::Arpeggio;
    // An arpeggio is not restruck: the notes from beat 4 are exactly the whole arpeggio's notes
    // from tick 400 on, moved 400 ticks earlier.
    EXPECT_EQ(onsets(perform(plan, settings, 4).phrase), notesBetween(perform(plan, settings), 400, 900, 400));
    // Beat 9 equals performanceBeats, one past the last beat, and yields an empty phrase.
    EXPECT_TRUE(perform(plan, settings, 9).phrase.empty());
}

TEST(ProgressionFile, WritesAndReadsEveryChoice)
{
    ProgressionDocument document;
    document.title = "Autumn sketch";
    // A two-line chord text; the pin below goes on the third chord, at index 2.
    document.chords = "| Dm7 G7 | Cmaj7 | % |\n| A7 | Dm7 G7 |";
    document.metre = Metre::ThreeFour;
    document.settings.family = VoicingFamily::Drop24;
    document.settings.strings = StringSet{1, 5};
    document.settings.fretRange = std::pair(5, 9);
    document.settings.topVoiceByStep = true;
    document.settings.capo = 2;
    document.settings.key = readKeyName("Bbm");
    document.settings.pins[2] = Voicing::parse("x x 5 5 5 7");
    document.performance.tempo = 132;
    document.performance.pattern = ChordPattern::Arpeggio;
    document.performance.countIn = false;
    const std::string text = writeProgressionFile(document);
    // Each line of chord text is written as its own chords: line.
    EXPECT_NE(text.find("chords: | Dm7 G7 | Cmaj7 | % |\nchords: | A7 | Dm7 G7 |\n"), std::string::npos) << text;
    // Pins are stored from index 0 but written from 1, so pins[2] appears as pin 3.
    EXPECT_NE(text.find("pin: 3 x x 5 5 5 7\n"), std::string::npos) << text;
    EXPECT_EQ(readProgressionFile(text), document);
    // A default document round-trips too.
    EXPECT_EQ(readProgressionFile(writeProgressionFile(ProgressionDocument{})), ProgressionDocument{});

    // A name from a later version is passed over; a value it cannot read names its line.
    EXPECT_NO_THROW(readProgressionFile("chords: C G\r\nswing: 60%\r\n"));
    try {
        readProgressionFile("# Fretlore progression\nchords: C\ntempo: fast\n");
        ADD_FAILURE();
    } catch (const ProgressionFileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace fretlore
