/*
 * Maps the practice and listening choices to preference keys and back. Readers go through
 * Preferences::integer or text with a default, so a missing, malformed or out-of-range value gives
 * that default. Writers set every key and then save once. The save functions return a
 * SettingsError as a reason, except keepReferencePitch, which drops it.
 */
#include "app/practice_choices.h"

#include "app/config_folder.h"
#include "app/preferences.h"
#include "listening/tone.h"

#include <cmath>

namespace fretlore {

PracticeChoices practiceChoices(const Preferences& p)
{
    PracticeChoices c;
    // Each bound is read within 0..kHighestDrillFret; the defaults give frets 0 to 12.
    c.lowFret = p.integer(QStringLiteral("practice.low-fret"), 0, 0, practice::kHighestDrillFret);
    c.highFret = p.integer(QStringLiteral("practice.high-fret"), 12, 0, practice::kHighestDrillFret);
    const QString strings = p.text(QStringLiteral("practice.strings"));
    for (std::size_t i = 0; i < c.strings.size(); ++i)
        c.strings[i] = strings.size() != 7 || strings[static_cast<qsizetype>(i)] != QLatin1Char('0');
    c.spelling = p.integer(QStringLiteral("practice.spelling"), 2, 0, 2);
    c.questions = p.integer(QStringLiteral("practice.questions"), 0, 0, 3);
    c.timer = p.integer(QStringLiteral("practice.timer"), 0, 0, 1) == 1;
    c.chordLevel = p.integer(QStringLiteral("practice.chord-level"), 0, 0, 2);
    c.intervalTogether = p.integer(QStringLiteral("practice.interval-together"), 0, 0, 1);
    // The upper bound follows kDrills, so a stored drill number past the list falls back to drill
    // 1.
    c.drill = static_cast<practice::Drill>(p.integer(QStringLiteral("practice.drill"), 1, 0, static_cast<int>(practice::kDrills.size()) - 1));
    c.answerBy = static_cast<PracticeChoices::AnswerBy>(p.integer(QStringLiteral("practice.answer-by"), 0, 0, 2));
    return c;
}

QString keepPracticeChoices(Preferences& p, const PracticeChoices& c)
{
    QString strings;
    // One character per string, in order, as practiceChoices reads it back.
    for (const bool on : c.strings)
        strings += on ? QLatin1Char('1') : QLatin1Char('0');
    p.set(QStringLiteral("practice.drill"), QString::number(static_cast<int>(c.drill)));
    p.set(QStringLiteral("practice.low-fret"), QString::number(c.lowFret));
    p.set(QStringLiteral("practice.high-fret"), QString::number(c.highFret));
    p.set(QStringLiteral("practice.strings"), strings);
    p.set(QStringLiteral("practice.spelling"), QString::number(c.spelling));
    p.set(QStringLiteral("practice.questions"), QString::number(c.questions));
    p.set(QStringLiteral("practice.timer"), c.timer ? QStringLiteral("1") : QStringLiteral("0"));
    p.set(QStringLiteral("practice.chord-level"), QString::number(c.chordLevel));
    p.set(QStringLiteral("practice.interval-together"), QString::number(c.intervalTogether));
    p.set(QStringLiteral("practice.answer-by"), QString::number(static_cast<int>(c.answerBy)));
    // All keys are set before the single save; on a failure they stay marked as changed in memory
    // and go out with the next successful save.
    try {
        p.save();
    } catch (const SettingsError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString practiceFilePath()
{
    try {
        // configFilePath throws when there is no configuration folder, and that becomes the empty
        // path.
        return configFilePath(QStringLiteral("practice.ini"));
    } catch (const SettingsError&) {
        return {};
    }
}

double referencePitch(const Preferences& preferences)
{
    bool ok = false;
    const double a4 = preferences.text(QStringLiteral("listening.a4")).toDouble(&ok);
    // The stored text must parse, be finite and lie within kLowestA4..kHighestA4: "442.5" is kept,
    // while "abc" or a value past kHighestA4 gives kDefaultA4.
    return ok && std::isfinite(a4) && a4 >= listening::kLowestA4 && a4 <= listening::kHighestA4 ? a4
                                                                                               : listening::kDefaultA4;
}

void keepReferencePitch(Preferences& preferences, double a4)
{
    // Kept with one decimal, so 441.06 is stored, and later read back, as 441.1.
    preferences.set(QStringLiteral("listening.a4"), QString::number(a4, 'f', 1));
    try {
        preferences.save();
    } catch (const SettingsError&) {
    }
}

QString audioInputName(const Preferences& preferences)
{
    // Surrounding spaces are trimmed, so a blank entry means the default input.
    return preferences.text(QStringLiteral("listening.input")).trimmed();
}

MidiInputChoice midiInputChoice(const Preferences& preferences)
{
    return MidiInputChoice::fromText(preferences.text(QStringLiteral("listening.midi-input")));
}

QString keepInputChoices(Preferences& preferences, const QString& audioInput, const MidiInputChoice& midi)
{
    preferences.set(QStringLiteral("listening.input"), audioInput);
    preferences.set(QStringLiteral("listening.midi-input"), midi.text());
    try {
        preferences.save();
    } catch (const SettingsError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace fretlore
