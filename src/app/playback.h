#pragma once
// What the play, stop and synth pad buttons do: the window's one note player, and the phrase made
// from what the fretboard shows, handed to the player with the settings of that kind of sound. The
// player is made on first use, so that the window shows at once; its output is opened only when a
// phrase is played, and a missing sound device just plays nothing.

#include "app/settings.h"
#include "chords/playback.h"
#include "fretboard/drawing_state.h"
#include "sound/phrase.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fretlore {

namespace sound {
class MidiStreamService;
}
class NotePlayer;
class ScaleChordsPanel;

// A phrase and the player settings it is played with.
struct PlayRequest {
    sound::Phrase phrase;
    sound::PlayerSettings settings;
};

// Each kind of sound the window makes, from the settings every play starts from (instrument,
// volume, and the note length of the play before). The command line's `sound` prints and plays
// the same requests.
//
// A strummed chord: each note rings kStrumNoteTicks under the sustain pedal.
PlayRequest strumRequest(const std::vector<int>& notes, int chordIntervalTicks, sound::PlayerSettings base);
// A scale or arpeggio run: each note one interval long, the last kSequenceClosingTicks.
PlayRequest runRequest(const std::vector<int>& notes, int noteIntervalTicks, sound::PlayerSettings base);
// Picked positions in a row: like a run, but the last note lasts pickedClosingTicks and a lone one
// sounds at once.
PlayRequest pickedRequest(const std::vector<int>& notes, int noteIntervalTicks, sound::PlayerSettings base);
// The synth pad: the chord held kPadHoldTicks under the pedal, repeated until it is stopped; its
// notes but the last keep the note length of the play before.
PlayRequest padRequest(const std::vector<int>& notes, int padIndex, sound::PlayerSettings base);
// The Scale to Chords preview: the chord as a short pad, then the scale on the instrument.
PlayRequest previewRequest(const PreviewNotes& notes, const ScalePreview& preview, sound::PlayerSettings base);

class Playback : public QObject {
    Q_OBJECT

public:
    using ServiceSource = std::function<sound::MidiStreamService*()>;

    // The sound settings are read at every press; service gives the output on first use.
    // Reads what the fretboard shows from its controller, which also records the picks as played.
    Playback(const DrawingState& state, SoundSettings& sound, ServiceSource service, QObject* parent = nullptr);
    ~Playback() override;

    // Where the player plays; takes effect when the player is made (before the first press).
    void setServiceSource(ServiceSource service) { service_ = std::move(service); }

    // The Scale to Chords table, and whether it is shown now.
    void setScaleChords(ScaleChordsPanel* panel, std::function<bool()> shown);

    // The player, made on the first call with the stored device.
    NotePlayer& player();
    bool hasPlayer() const { return player_ != nullptr; }

    // The play button.
    void play();
    // The stop button and Escape.
    void stop();
    // The synth pad button.
    void synthPad();
    // Notes of the practice window, each ringing like a strummed note, intervalTicks of 10 ms apart
    // (0: together).
    void playNotes(const std::vector<int>& notes, int intervalTicks);

    // The output list item (0: the built-in synthesizer); false, with a message through
    // deviceProblem(), when it cannot be opened. The player stays usable either way.
    bool setDeviceItem(int item);
    void setInstrument(int instrument);
    void setVolume(int sliderPosition);

signals:
    void deviceProblem(const QString& message);

private:
    bool scaleChordsActive() const;
    // The chord cell selected in the Scale to Chords table; none when the selection is not on a chord.
    std::optional<QPoint> selectedScaleChord() const;
    // What every play starts from.
    sound::PlayerSettings baseSettings() const;
    // Hands a request that sounds at least one item to the player.
    void hand(const PlayRequest& request);

    const DrawingState& state_;
    SoundSettings& sound_;
    ServiceSource service_;
    std::unique_ptr<NotePlayer> player_;
    ScaleChordsPanel* scaleChords_ = nullptr;
    std::function<bool()> scaleChordsShown_;
    // The note length the last play was given; the pad's notes but the last keep it.
    std::uint32_t noteTicks_ = sound::PlayerSettings{}.duration;
};

} // namespace fretlore
