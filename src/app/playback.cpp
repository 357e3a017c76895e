#include "app/playback.h"

#include "chords/playback.h"
#include "chords/voicings.h"
#include "finders/qt/scale_chords_grid.h"
#include "finders/qt/scale_chords_panel.h"
#include "fretboard/qt/fretboard_controller.h"
#include "sound/note_string.h"
#include "sound/qt/midi_stream_service.h"
#include "sound/qt/note_player.h"
#include "support/qt_text.h"

#include <algorithm>
#include <optional>

namespace fretlore {

namespace {

// Nothing chosen yet, nothing picked, or Find Chord's frets all cleared.
bool isEmptyItem(const DisplayItem& item)
{
    if (const auto* notes = std::get_if<NoteList>(&item))
        return notes->empty();
    return std::get<Voicing>(item).silent();
}

PlayPattern patternOf(const SoundSettings& sound) { return static_cast<PlayPattern>(std::clamp(sound.pattern, 0, 3)); }

int octavesOf(const SoundSettings& sound) { return std::clamp(sound.octaves, 0, 2) + 1; }

// Changes some of the player's settings and keeps the rest.
template <typename Change>
void changeSettings(NotePlayer& player, Change change)
{
    sound::PlayerSettings settings = player.settings();
    change(settings);
    player.setSettings(settings);
}

} // namespace

Playback::Playback(FretboardController& fretboard, SoundSettings& sound, ServiceSource service, QObject* parent)
    : QObject(parent), fretboard_(fretboard), state_(fretboard.state()), sound_(sound), service_(std::move(service))
{}

Playback::~Playback() = default;

void Playback::setScaleChords(ScaleChordsPanel* panel, std::function<bool()> shown)
{
    scaleChords_ = panel;
    scaleChordsShown_ = std::move(shown);
}

NotePlayer& Playback::player()
{
    if (!player_) {
        player_ = std::make_unique<NotePlayer>(service_ ? service_() : nullptr);
        player_->setDevice(sound_.deviceItem - 1);
        changeSettings(*player_, [this](sound::PlayerSettings& s) {
            s.instrument = sound_.instrument;
            s.volume = sound_.volume;
        });
    }
    return *player_;
}

bool Playback::scaleChordsActive() const
{
    return state_.policy.scales() && scaleChords_ && scaleChordsShown_ && scaleChordsShown_() &&
           scaleChords_->clickMark();
}

std::optional<QPoint> Playback::selectedScaleChord() const
{
    const QPoint cell = scaleChords_->grid()->currentCell();
    const ScaleChordsTable& table = scaleChords_->table();
    // Row 0 holds the scale's degrees, not chords.
    if (cell.x() < 0 || cell.y() < 1 || cell.x() >= table.columnCount() || cell.y() >= table.rowCount())
        return std::nullopt;
    return cell;
}

bool Playback::playText(const std::string& text)
{
    lastString_ = toQString(text);
    NotePlayer& p = player();
    return p.play(sound::parseNoteString(text, p.settings()));
}

void Playback::strum(const std::string& chord)
{
    if (chord.empty())
        return;
    NotePlayer& p = player();
    changeSettings(p, [](sound::PlayerSettings& s) {
        s.duration = static_cast<std::uint32_t>(kStrumNoteTicks);
        s.sustain = true;
    });
    playText(strumString(chord, chordIntervalTicks(sound_.chordInterval)));
    changeSettings(p, [](sound::PlayerSettings& s) { s.sustain = false; });
}

void Playback::playSequence(const std::string& notes)
{
    const int interval = noteIntervalTicks(sound_.noteInterval);
    const std::string text = sequenceString(sequenceNotes(notes, octavesOf(sound_), patternOf(sound_)), interval);
    if (text.empty())
        return;
    changeSettings(player(),
                   [interval](sound::PlayerSettings& s) { s.duration = static_cast<std::uint32_t>(interval); });
    playText(text);
}

void Playback::playPad(const std::string& pad)
{
    if (pad.empty())
        return;
    NotePlayer& p = player();
    changeSettings(p, [](sound::PlayerSettings& s) {
        s.sustain = true;
        s.loops = 0;
    });
    playText(pad);
    changeSettings(p, [](sound::PlayerSettings& s) {
        s.loops = 1;
        s.sustain = false;
    });
}

void Playback::play()
{
    const DisplayState& display = state_.display;
    if (isEmptyItem(display.item))
        return;
    if (showsVoicing(display.mode))
        strum(chordString(state_.model, shownVoicing(display)));

    if (scaleChordsActive()) {
        const std::optional<QPoint> cell = selectedScaleChord();
        if (!cell)
            return;
        const ScaleChordsTable& table = scaleChords_->table();
        ScalePreview preview;
        preview.padIndex = sound_.pad;
        preview.instrument = sound_.instrument;
        preview.octaves = octavesOf(sound_);
        preview.pattern = patternOf(sound_);
        preview.noteIntervalTicks = noteIntervalTicks(sound_.noteInterval);
        const std::string text = scaleToChordsString(state_.model, table.text(cell->x(), cell->y()),
                                                     table.text(cell->x(), 0), displayItemText(display), preview);
        NotePlayer& p = player();
        changeSettings(p, [&preview](sound::PlayerSettings& s) {
            s.duration = static_cast<std::uint32_t>(preview.noteIntervalTicks);
            s.sustain = true;
        });
        playText(text);
        changeSettings(p, [](sound::PlayerSettings& s) { s.sustain = false; });
        return;
    }

    switch (display.mode) {
    case DisplayMode::SelectedNotes: {
        fretboard_.recordDisplay(DisplayMode::SelectedNotes,
                                 parseNoteList(normalisePickedNotes(state_.finder.pickedNotes, state_.currentRoot)));
        if (state_.finder.autoFillNotes) {
            playSequence(displayItemText(display));
        } else {
            const int interval = noteIntervalTicks(sound_.noteInterval);
            const std::string text = pickedPositionsString(state_.model, state_.finder.pickFlags, state_.fretboard, interval);
            if (text.empty())
                return;
            changeSettings(player(),
                           [interval](sound::PlayerSettings& s) { s.duration = static_cast<std::uint32_t>(interval); });
            playText(text);
        }
        break;
    }
    case DisplayMode::Scales:
    case DisplayMode::Arpeggios:
        playSequence(displayItemText(display));
        break;
    case DisplayMode::Chord:
    case DisplayMode::FinderChord:
        break;
    }
}

void Playback::playNotes(const std::string& notes, int intervalTicks)
{
    if (notes.empty())
        return;
    NotePlayer& p = player();
    changeSettings(p, [](sound::PlayerSettings& s) {
        s.duration = static_cast<std::uint32_t>(kStrumNoteTicks);
        s.sustain = true;
    });
    playText(strumString(notes, intervalTicks));
    changeSettings(p, [](sound::PlayerSettings& s) { s.sustain = false; });
}

void Playback::stop()
{
    if (player_)
        player_->stop();
}

void Playback::synthPad()
{
    const DisplayState& display = state_.display;
    if (showsVoicing(display.mode)) {
        if (isEmptyItem(display.item))
            return;
        playPad(padString(state_.model, shownVoicing(display), sound_.pad));
    }
    if (scaleChordsActive()) {
        const std::optional<QPoint> cell = selectedScaleChord();
        if (!cell)
            return;
        const ScaleChordsTable& table = scaleChords_->table();
        const CellChord chord = cellChord(table.text(cell->x(), cell->y()), table.text(cell->x(), 0));
        playPad(padString(state_.model, firstVoicing(chord.key, chord.root), sound_.pad,
                          TuningTable::Reference));
    }
}

bool Playback::setDeviceItem(int item)
{
    sound_.deviceItem = item;
    NotePlayer& p = player();
    const bool listed = p.setDevice(item - 1);
    if (!listed || !p.outputAvailable()) {
        const QStringList names = p.service() ? p.service()->outputNames() : QStringList();
        const QString name = item >= 0 && item < names.size() ? names.at(item) : QString::number(item);
        emit deviceProblem(QStringLiteral("The MIDI output \"%1\" cannot be opened; nothing will sound until another "
                                          "output is chosen or this one becomes available.")
                               .arg(name));
        return false;
    }
    return true;
}

void Playback::setInstrument(int instrument)
{
    sound_.instrument = instrument;
    if (player_)
        changeSettings(*player_, [instrument](sound::PlayerSettings& s) { s.instrument = instrument; });
}

void Playback::setVolume(int sliderPosition)
{
    sound_.volume = sliderPosition;
    if (player_)
        changeSettings(*player_, [sliderPosition](sound::PlayerSettings& s) { s.volume = sliderPosition; });
}

} // namespace fretlore
