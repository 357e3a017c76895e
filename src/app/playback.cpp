/*
 * Builds PlayRequests from what the drawing state shows and hands them to one NotePlayer, made on
 * first use. The free request functions set how long each note lasts and whether the pedal holds
 * it, starting from baseSettings(). play() and synthPad() pick a request by display mode and by
 * whether the Scale to Chords table is active. hand() drops empty phrases and records the note
 * length, which the next baseSettings() starts from. The table panel and its shown test are set
 * separately and may be unset.
 */
#include "app/playback.h"

#include "chords/voicings.h"
#include "finders/qt/scale_chords_grid.h"
#include "finders/qt/scale_chords_panel.h"
#include "sound/qt/midi_stream_service.h"
#include "sound/qt/note_player.h"

#include <algorithm>
#include <optional>

namespace fretlore {

namespace {

// Nothing chosen yet, nothing picked, or Find Chord's frets all cleared.
bool isEmptyItem(const DisplayItem& item)
{
    // Anything other than a NoteList is read as a Voicing, which counts as empty when it is
    // silent().
    if (const auto* notes = std::get_if<NoteList>(&item))
        return notes->empty();
    return std::get<Voicing>(item).silent();
}

// Stored settings may hold any number; clamping keeps the cast within 0..3, so a stored 7 plays
// pattern 3.
PlayPattern patternOf(const SoundSettings& sound) { return static_cast<PlayPattern>(std::clamp(sound.pattern, 0, 3)); }

// A stored 0..2 means one to three octaves; out-of-range values clamp, so -1 gives 1 and 5 gives
// 3.
int octavesOf(const SoundSettings& sound) { return std::clamp(sound.octaves, 0, 2) + 1; }

std::uint32_t ticks(int count) { return static_cast<std::uint32_t>(count); }

// The pad of the notes; the pad list is read only when there is a note to hold.
sound::Phrase padPhrase(const std::vector<int>& notes, int padIndex, int holdTicks)
{
    if (notes.empty())
        return {};
    return sound::pad(padProgram(padIndex), notes, ticks(holdTicks));
}

} // namespace

PlayRequest strumRequest(const std::vector<int>& notes, int chordIntervalTicks, sound::PlayerSettings base)
{
    // Every strummed note rings the fixed kStrumNoteTicks whatever the interval; the interval only
    // spaces the onsets, so an interval of 0 sounds them together.
    base.duration = ticks(kStrumNoteTicks);
    base.sustain = true;
    return {sound::strum(notes, ticks(chordIntervalTicks)), base};
}

PlayRequest runRequest(const std::vector<int>& notes, int noteIntervalTicks, sound::PlayerSettings base)
{
    base.duration = ticks(noteIntervalTicks);
    return {sound::run(notes, ticks(noteIntervalTicks), ticks(kSequenceClosingTicks)), base};
}

PlayRequest pickedRequest(const std::vector<int>& notes, int noteIntervalTicks, sound::PlayerSettings base)
{
    base.duration = ticks(noteIntervalTicks);
    return {sound::closedStrum(notes, ticks(noteIntervalTicks), ticks(pickedClosingTicks(noteIntervalTicks))), base};
}

PlayRequest padRequest(const std::vector<int>& notes, int padIndex, sound::PlayerSettings base)
{
    base.sustain = true;
    base.loops = 0;
    return {padPhrase(notes, padIndex, kPadHoldTicks), base};
}

PlayRequest previewRequest(const PreviewNotes& notes, const ScalePreview& preview, sound::PlayerSettings base)
{
    base.duration = ticks(preview.noteIntervalTicks);
    base.sustain = true;
    // The chord opens the phrase as a pad of kPreviewChordTicks; an empty chord gives an empty
    // pad, and the phrase then starts with the program change.
    sound::Phrase phrase = padPhrase(notes.chord, preview.padIndex, kPreviewChordTicks);
    // Switches to the preview instrument after the pad, so that the run is not played on the pad's
    // program.
    phrase.push_back(sound::PhraseItem::program(preview.instrument, ticks(kPreviewInstrumentTicks)));
    return {phrase + sound::run(notes.run, ticks(preview.noteIntervalTicks), ticks(kSequenceClosingTicks)), base};
}

Playback::Playback(const DrawingState& state, SoundSettings& sound, ServiceSource service, QObject* parent)
    : QObject(parent), state_(state), sound_(sound), service_(std::move(service))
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
        // Without a service source the player gets a null service. The list item is shifted down
        // by one because item 0 is the built-in synthesizer, which therefore becomes device -1.
        player_ = std::make_unique<NotePlayer>(service_ ? service_() : nullptr);
        player_->setDevice(sound_.deviceItem - 1);
    }
    return *player_;
}

bool Playback::scaleChordsActive() const
{
    // The order of the tests matters: scaleChords_ and scaleChordsShown_ are checked for being set
    // before either is used.
    return state_.policy.scales() && scaleChords_ && scaleChordsShown_ && scaleChordsShown_() &&
           scaleChords_->clickMark();
}

std::optional<QPoint> Playback::selectedScaleChord() const
{
    // Only called after scaleChordsActive() has returned true, so scaleChords_ is set here.
    const QPoint cell = scaleChords_->grid()->currentCell();
    const ScaleChordsTable& table = scaleChords_->table();
    // Row 0 holds the scale's degrees, not chords.
    if (cell.x() < 0 || cell.y() < 1 || cell.x() >= table.columnCount() || cell.y() >= table.rowCount())
        return std::nullopt;
    return cell;
}

sound::PlayerSettings Playback::baseSettings() const
{
    sound::PlayerSettings settings;
    settings.instrument = sound_.instrument;
    settings.volume = sound_.volume;
    // Starts from the length of the last handed request; padRequest leaves the duration alone, so
    // the pad keeps that length.
    settings.duration = noteTicks_;
    return settings;
}

void Playback::hand(const PlayRequest& request)
{
    if (request.phrase.empty())
        return;
    // Recorded before playing so that the next baseSettings() starts from this length.
    noteTicks_ = request.settings.duration;
    player().play(request.phrase, request.settings);
}

void Playback::play()
{
    const DisplayState& display = state_.display;
    if (isEmptyItem(display.item))
        return;
    // Play goes on after the strum: the Scale to Chords preview may follow it, and the switch
    // below adds a run only for the modes it handles.
    if (showsVoicing(display.mode))
        hand(strumRequest(chordNotes(state_.model, shownVoicing(display)), chordIntervalTicks(sound_.chordInterval),
                          baseSettings()));

    const int interval = noteIntervalTicks(sound_.noteInterval);
    // With the table active, the preview of its selected chord replaces the mode's own sound; when
    // no chord cell is selected, nothing more is played.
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
        preview.noteIntervalTicks = interval;
        // The chord comes from the selected cell and the degree from row 0 of the same column;
        // shownNotes gives the scale being shown.
        const PreviewNotes notes = previewNotes(state_.model, table.text(cell->x(), cell->y()),
                                                table.text(cell->x(), 0), shownNotes(display), preview);
        hand(previewRequest(notes, preview, baseSettings()));
        return;
    }

    switch (display.mode) {
    case DisplayMode::SelectedNotes:
        // Auto-filled picks are normalised against the current root and played as a run over the
        // octave and pattern settings. Otherwise the picked fretboard positions sound in turn.
        if (state_.finder.autoFillNotes) {
            const NoteList picked = normalisePickedNotes(state_.finder.pickedNotes, state_.currentRoot);
            hand(runRequest(runNotes(picked, octavesOf(sound_), patternOf(sound_)), interval, baseSettings()));
        } else {
            hand(pickedRequest(pickedPositionNotes(state_.model, state_.finder.pickFlags, state_.fretboard), interval,
                               baseSettings()));
        }
        break;
    case DisplayMode::Scales:
    case DisplayMode::Arpeggios:
        // A position is used only when one is shown and it belongs to this mode, so a scale
        // position left over while arpeggios are shown is ignored.
        if (!display.position.empty() && display.position.mode == display.mode) {
            // One position: its notes up in pitch order and down again.
            std::vector<int> run;
            // Marks whose note positionNote cannot give are skipped.
            for (const auto& mark : display.position.marks)
                if (const auto note = positionNote(state_.model, mark.slot, mark.fret))
                    run.push_back(*note);
            for (auto note = run.rbegin() + (run.empty() ? 0 : 1); note < run.rend(); ++note)
                run.push_back(*note);
            hand(runRequest(run, interval, baseSettings()));
            break;
        }
        hand(runRequest(runNotes(shownNotes(display), octavesOf(sound_), patternOf(sound_)), interval, baseSettings()));
        break;
    case DisplayMode::Chord:
    case DisplayMode::FinderChord:
        break;
    }
}

void Playback::playNotes(const std::vector<int>& notes, int intervalTicks)
{
    hand(strumRequest(notes, intervalTicks, baseSettings()));
}

void Playback::stop()
{
    // Stopping before any play makes no player.
    if (player_)
        player_->stop();
}

void Playback::synthPad()
{
    const DisplayState& display = state_.display;
    // Like play(), this does not return after the voicing's pad, so an active table hands its
    // chord's pad as well.
    if (showsVoicing(display.mode)) {
        if (isEmptyItem(display.item))
            return;
        hand(padRequest(chordNotes(state_.model, shownVoicing(display)), sound_.pad, baseSettings()));
    }
    if (scaleChordsActive()) {
        const std::optional<QPoint> cell = selectedScaleChord();
        if (!cell)
            return;
        const ScaleChordsTable& table = scaleChords_->table();
        const CellChord chord = cellChord(table.text(cell->x(), cell->y()), table.text(cell->x(), 0));
        hand(padRequest(
            chordNotes(state_.model, firstVoicing(chord.key, chord.root), TuningTable::Reference),
            sound_.pad, baseSettings()));
    }
}

bool Playback::setDeviceItem(int item)
{
    // The item is stored before it is tried, so the choice is kept even when it cannot be opened.
    sound_.deviceItem = item;
    NotePlayer& p = player();
    const bool listed = p.setDevice(item - 1);
    if (!listed || !p.outputAvailable()) {
        const QStringList names = p.service() ? p.service()->outputNames() : QStringList();
        // Names are indexed by the list item itself; an item past the list shows its number
        // instead, so item 7 among five names shows "7".
        const QString name = item >= 0 && item < names.size() ? names.at(item) : QString::number(item);
        emit deviceProblem(QStringLiteral("The MIDI output \"%1\" cannot be opened; nothing will sound until another "
                                          "output is chosen or this one becomes available.")
                               .arg(name));
        // False both when the device is not listed and when it is listed but its output is not
        // available.
        return false;
    }
    return true;
}

void Playback::setInstrument(int instrument) { sound_.instrument = instrument; }

void Playback::setVolume(int sliderPosition) { sound_.volume = sliderPosition; }

} // namespace fretlore
