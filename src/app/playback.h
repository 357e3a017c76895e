#pragma once
// What the play, stop and synth pad buttons do: the window's one note player, and the note string
// made from what the fretboard shows, with the player's note length, sustain and loop count set for
// that kind of sound. The player is made on first use, so that the window shows at once; its
// output is opened only when a string is played, and a missing sound device just plays nothing.

#include "app/settings.h"
#include "fretboard/drawing_state.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fretlore {

namespace sound {
class MidiStreamService;
}
class FretboardController;
class NotePlayer;
class ScaleChordsPanel;

class Playback : public QObject {
    Q_OBJECT

public:
    using ServiceSource = std::function<sound::MidiStreamService*()>;

    // The sound settings are read at every press; service gives the output on first use.
    // Reads what the fretboard shows from its controller, which also records the picks as played.
    Playback(FretboardController& fretboard, SoundSettings& sound, ServiceSource service, QObject* parent = nullptr);
    ~Playback() override;

    // Where the player plays; takes effect when the player is made (before the first press).
    void setServiceSource(ServiceSource service) { service_ = std::move(service); }

    // The Scale to Chords table, and whether it is shown now.
    void setScaleChords(ScaleChordsPanel* panel, std::function<bool()> shown);

    // The player, made on the first call with the stored device, instrument and volume.
    NotePlayer& player();
    bool hasPlayer() const { return player_ != nullptr; }

    // The play button.
    void play();
    // The stop button and Escape.
    void stop();
    // The synth pad button.
    void synthPad();
    // Notes of the practice window ("E3,B3,"), each ringing like a strummed note, intervalTicks of
    // 10 ms apart (0: together).
    void playNotes(const std::string& notes, int intervalTicks);

    // The output list item (0: the built-in synthesizer); false, with a message through
    // deviceProblem(), when it cannot be opened. The player stays usable either way.
    bool setDeviceItem(int item);
    void setInstrument(int instrument);
    void setVolume(int sliderPosition);

    // The last string handed to the player, whether or not it was accepted.
    const QString& lastString() const { return lastString_; }

signals:
    void deviceProblem(const QString& message);

private:
    bool scaleChordsActive() const;
    // The chord cell selected in the Scale to Chords table; none when the selection is not on a chord.
    std::optional<QPoint> selectedScaleChord() const;
    bool playText(const std::string& text);
    void strum(const std::string& chord);
    void playSequence(const std::string& notes);
    void playPad(const std::string& pad);

    FretboardController& fretboard_;
    const DrawingState& state_;
    SoundSettings& sound_;
    ServiceSource service_;
    std::unique_ptr<NotePlayer> player_;
    ScaleChordsPanel* scaleChords_ = nullptr;
    std::function<bool()> scaleChordsShown_;
    QString lastString_;
};

} // namespace fretlore
