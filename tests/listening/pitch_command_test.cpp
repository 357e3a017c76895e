// `fretlore pitch` on renders of our own player and on files that are not recordings; the WAV
// reader on the encodings it takes.

#include "command_run.h"
#include "listening/pitch_detector.h"
#include "listening/segmentation.h"
#include "listening/tone.h"
#include "listening/wav_reader.h"
#include "tones.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace fretlore;
using namespace fretlore::listening;
using namespace fretlore::test_support;

namespace {

// One parsed line of `pitch` output: start and end in seconds, the note's name, its frequency in
// Hz and its deviation in cents.
struct Line {
    double start, end;
    QString note;
    double hz, cents;
};

// Splits the output on newlines, skipping empty ones, and matches each line against the exact
// shape. A line that does not match fails the running test through EXPECT and is left out, so a
// caller that asserts the count reports both failures.
std::vector<Line> lines(const QString& out)
{
    std::vector<Line> result;
    // The shape fixes the format: tab-separated fields, times with three decimals, Hz with two,
    // and cents with one and a sign that is always present. The note is an optional leading '#', a
    // letter, an optional minus and the octave digits, so both "#F2" and "C-1" pass.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d+\\.\\d{3})\\t(\\d+\\.\\d{3})\\t(#?[A-G]-?\\d+)\\t(\\d+\\.\\d{2})\\t([+-]\\d+\\.\\d)$"));
    for (const QString& text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = shape.match(text);
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        if (match.hasMatch())
            result.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3),
                              match.captured(4).toDouble(), match.captured(5).toDouble()});
    }
    return result;
}

// A WAV file of the given encoding holding `samples` on every channel.
QByteArray wavBytes(const std::vector<float>& samples, int rate, int format, int bits, int channels,
                    bool extensible = false, bool oddChunk = false)
{
    // Frames are interleaved, with each sample repeated on every channel in turn. Format 3 writes
    // the float's four bytes as they are. Eight bits is unsigned, offset by 128: 0.5 gives
    // lround(63.5) = 64, then 192. Other widths are signed and scaled by 2^(bits-1)-1: 0.5 at 16
    // bits gives lround(16383.5) = 16384.
    QByteArray data;
    for (const float s : samples) {
        for (int c = 0; c < channels; ++c) {
            if (format == 3) {
                data.append(reinterpret_cast<const char*>(&s), 4);
            } else if (bits == 8) {
                data.append(static_cast<char>(std::lround(s * 127.0f) + 128));
            } else {
                // The shift is done in long long so the 32-bit case, 2^31 - 1, does not overflow
                // an int.
                const auto v = static_cast<std::int32_t>(std::lround(s * ((1LL << (bits - 1)) - 1)));
                // Writes bits/8 bytes, lowest first. At 24 bits this keeps the three low bytes of
                // the int32, sign included. A width below 8 writes no bytes at all.
                for (int b = 0; b < bits / 8; ++b)
                    data.append(static_cast<char>((v >> (8 * b)) & 0xFF));
            }
        }
    }
    // RIFF fields are little-endian; u32 is two u16 halves, low half first.
    const auto u16 = [](QByteArray& into, int v) { into.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF)); };
    const auto u32 = [&u16](QByteArray& into, std::uint32_t v) {
        u16(into, static_cast<int>(v & 0xFFFF));
        u16(into, static_cast<int>(v >> 16));
    };
    QByteArray fmt;
    // The fmt fields are the format tag (0xFFFE for extensible), channels, sample rate, byte rate,
    // block align and bits. For example, 48000 Hz mono at 16 bits gives a byte rate of 96000 and a
    // block align of 2.
    u16(fmt, extensible ? 0xFFFE : format);
    u16(fmt, channels);
    u32(fmt, static_cast<std::uint32_t>(rate));
    u32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(fmt, channels * bits / 8);
    u16(fmt, bits);
    if (extensible) {
        // The extensible tail is a size of 22, the valid bits, a channel mask of 0, and then the
        // real format code in the first two bytes of the 16-byte subformat, with the other 14
        // bytes zero.
        u16(fmt, 22);
        u16(fmt, bits);
        u32(fmt, 0);
        u16(fmt, format);
        fmt.append(14, '\0');
    }
    QByteArray body("WAVE");
    // A LIST chunk of odd size 3 comes before fmt, followed by its RIFF pad byte. A reader must
    // skip both the chunk and the pad to find "fmt ".
    if (oddChunk) {
        body.append("LIST");
        u32(body, 3);
        body.append("abc").append('\0');
    }
    body.append("fmt ");
    u32(body, static_cast<std::uint32_t>(fmt.size()));
    body.append(fmt);
    body.append("data");
    u32(body, static_cast<std::uint32_t>(data.size()));
    body.append(data);
    // The RIFF size counts everything after that field: "WAVE" and all the chunks.
    QByteArray file("RIFF");
    u32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// Views the bytes as unsigned bytes for parseWav, with no file involved.
Recording parse(const QByteArray& bytes)
{
    return parseWav(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                   static_cast<std::size_t>(bytes.size())));
}

} // namespace

// The player's note string counts octaves from MIDI note 0, one above the scientific numbering that
// `pitch` prints: its E3 is the guitar's low E, printed E2.
TEST(PitchCommand, NamesTheNotesOfOurOwnRenderInOrder)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("strings.wav"));
    // Each case renders six notes with the player, then reads them back with `pitch`.
    for (const auto& [text, names] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("E3,50,A3,D4,G4,B4,E5"), {"E2", "A2", "D3", "G3", "B3", "E4"}},
             {QStringLiteral("E2,50,A2,D3,G3,B3,E4"), {"E1", "A1", "D2", "G2", "B2", "E3"}}}) {
        ASSERT_EQ(runCommand(named("play"), {text, QStringLiteral("--wav"), wav, QStringLiteral("--instrument"),
                                             QStringLiteral("24")})
                      .status,
                  0);
        const CommandRun run = runCommand(named("pitch"), {wav});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        const std::vector<Line> heard = lines(run.out);
        ASSERT_EQ(heard.size(), 6u) << run.out.toStdString();
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].note, names[static_cast<qsizetype>(i)]) << run.out.toStdString();
            // Onsets are expected 0.5 s apart from 0, within 60 ms. Each note lasts over 0.3 s,
            // stays within 15 cents of its pitch, and starts no earlier than the previous note's
            // end.
            EXPECT_NEAR(heard[i].start, 0.5 * static_cast<double>(i), 0.060) << run.out.toStdString();
            EXPECT_GT(heard[i].end, heard[i].start + 0.3);
            EXPECT_LE(std::fabs(heard[i].cents), 15.0);
            if (i > 0) {
                EXPECT_GE(heard[i].start, heard[i - 1].end);
            }
        }
    }
}

// --names writes the heard notes in a naming; without it they stay the program's.
TEST(PitchCommand, WritesTheNotesInTheNamingGiven)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("sharps.wav"));
    ASSERT_EQ(runCommand(named("play"), {QStringLiteral("F#3,50,A#3,B3"), QStringLiteral("--wav"), wav,
                                         QStringLiteral("--instrument"), QStringLiteral("24")})
                  .status,
              0);
    // Runs `pitch` with the extra arguments and keeps the third tab-separated field of each line,
    // the note, joined by spaces.
    const auto notes = [&wav](const QStringList& names) {
        const CommandRun run = runCommand(named("pitch"), QStringList{wav} + names);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QStringList written;
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            written << line.section(QLatin1Char('\t'), 2, 2);
        return written.join(QLatin1Char(' '));
    };
    // With no --names, sharps are written before the letter.
    EXPECT_EQ(notes({}), QStringLiteral("#F2 #A2 B2"));
    EXPECT_EQ(notes({QStringLiteral("--names"), QStringLiteral("letter")}), QStringLiteral("F#2 A#2 B2"));
    EXPECT_EQ(notes({QStringLiteral("--names"), QStringLiteral("german")}), QStringLiteral("Fis2 Ais2 H2"));
    EXPECT_EQ(notes({QStringLiteral("--names"), QStringLiteral("solfege")}), QStringLiteral("Fa#2 La#2 Si2"));
    // An unknown naming is refused with exit status 2.
    EXPECT_EQ(runCommand(named("pitch"), {wav, QStringLiteral("--names"), QStringLiteral("greek")}).status, 2);
}

TEST(PitchCommand, TheReferencePitchMovesTheCents)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    std::vector<float> samples;
    // 0.1 s of silence, then 0.6 s of the harmonic tone at 110 Hz, written as 16-bit mono PCM at
    // 48000 Hz.
    tones::appendSilence(samples, 0.1);
    tones::appendTone(samples, tones::ToneKind::Harmonic, 110.0, 0.6);
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavBytes(samples, 48000, 1, 16, 1));
    file.close();
    const std::vector<Line> at440 = lines(runCommand(named("pitch"), {wav}).out);
    const std::vector<Line> at432 = lines(runCommand(named("pitch"), {wav, QStringLiteral("--a4"), QStringLiteral("432")}).out);
    ASSERT_EQ(at440.size(), 1u);
    ASSERT_EQ(at432.size(), 1u);
    EXPECT_EQ(at440[0].note, "A2");
    // Exact equality holds because the printed "110.00" and "+0.0" parse to the same doubles as
    // these literals.
    EXPECT_EQ(at440[0].hz, 110.00);
    EXPECT_EQ(at440[0].cents, 0.0);
    EXPECT_EQ(at432[0].note, "A2");
    // With A4 at 432 Hz, A2 is 108 Hz. The same 110 Hz is then still nearest A2, but sharp by
    // 1200·log2(440/432) ≈ 31.8 cents.
    EXPECT_NEAR(at432[0].cents, 1200.0 * std::log2(440.0 / 432.0), 0.1);
}

TEST(PitchCommand, WhatIsNotARecordingIsOneLineAndExitTwo)
{
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    std::vector<float> tone = tones::tone(tones::ToneKind::Sine, 220.0, 0.2);
    // Format 2 is not PCM. With 4 bits, bits/8 is 0, so the data chunk is empty and the header
    // alone has to be refused.
    QByteArray adpcm = wavBytes(tone, 48000, 2, 4, 1);
    // A directory named like a WAV file is reported the same way as a missing file.
    QDir().mkpath(dir.filePath(QStringLiteral("folder.wav")));
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{dir.filePath(QStringLiteral("missing.wav"))}, "no such file"},
        {{dir.filePath(QStringLiteral("folder.wav"))}, "no such file"},
        {{write("text.wav", "E2,A2,D3\n")}, "no RIFF/WAVE header"},
        {{write("empty.wav", "")}, "no RIFF/WAVE header"},
        {{write("header.wav", wavBytes(tone, 48000, 1, 16, 1).left(40))}, "without data"},
        {{write("nofmt.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12))}, "format chunk"},
        {{write("adpcm.wav", adpcm)}, "PCM"},
        {{write("rate.wav", wavBytes(tone, 4000, 1, 16, 1))}, "sample rate"},
        {{write("ok.wav", wavBytes(tone, 48000, 1, 16, 1)), QStringLiteral("--a4"), QStringLiteral("400")}, "--a4"},
        {{write("ok.wav", wavBytes(tone, 48000, 1, 16, 1)), QStringLiteral("--a4"), QStringLiteral("nan")}, "--a4"},
    };
    // Every case must exit 2, print nothing on stdout and write exactly one line to stderr that
    // names its reason.
    for (const auto& [args, reason] : cases) {
        const CommandRun run = runCommand(named("pitch"), args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(reason))) << run.err.toStdString();
    }
}

TEST(WavReader, EveryEncodingItTakesGivesTheSameTone)
{
    // 0.3 s at 44100 Hz gives 13230 samples of a 196 Hz tone.
    const std::vector<float> tone = tones::tone(tones::ToneKind::Harmonic, 196.0, 0.3, 44100);
    struct Encoding {
        int format, bits, channels;
        bool extensible, oddChunk;
    };
    // The cases are 8-bit, 16-bit stereo after the odd chunk, 24-bit extensible, 32-bit integer on
    // three channels, and float stereo that is both extensible and after the odd chunk.
    for (const Encoding& e : std::vector<Encoding>{{1, 8, 1, false, false},
                                                   {1, 16, 2, false, true},
                                                   {1, 24, 1, true, false},
                                                   {1, 32, 3, false, false},
                                                   {3, 32, 2, true, true}}) {
        const Recording recording = parse(wavBytes(tone, 44100, e.format, e.bits, e.channels, e.extensible, e.oddChunk));
        ASSERT_EQ(recording.sampleRate, 44100);
        // One sample per frame is expected whatever the channel count; every channel here holds
        // the same value.
        ASSERT_EQ(recording.samples.size(), tone.size());
        // The tolerance covers the quantisation step: 1/127 at 8 bits is under 1/100, and 1/30000
        // is just above one 16-bit step. Every 97th sample is compared.
        const double step = e.bits == 8 ? 1.0 / 100 : 1.0 / 30000;
        for (std::size_t i = 0; i < tone.size(); i += 97)
            ASSERT_NEAR(recording.samples[i], tone[i], step) << e.bits << " bits";
        const auto notes = segmentNotes(analyse(recording.samples, recording.sampleRate));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(noteName(nearestNote(notes[0].hz).number), "G3");
    }
    // A writer that stopped early: the data chunk claims more than the file holds.
    QByteArray cut = wavBytes(tone, 44100, 1, 16, 1);
    // 13230 samples at 16-bit mono make 26460 data bytes. After chopping 1001, 25459 bytes remain,
    // which is 12729 whole samples, 501 fewer, so the trailing half sample is dropped.
    cut.chop(1001);
    EXPECT_EQ(parse(cut).samples.size(), tone.size() - 501);
}
