#pragma once
// The note player. It turns parsed notes into one buffer of timed MIDI messages and plays it in the
// background through a MIDI stream service, reporting back through the service's
// notifications on the UI thread. One player plays one stream at a time; the ready flag refuses a
// new request until the previous stream has played its first event.

#include "sound/note_string.h"
#include "sound/phrase.h"
#include "sound/qt/midi_stream_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace fretlore {

class NotePlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playing READ isPlaying)

public:
    // A player on the program's shared output (built-in synthesizer and ALSA sequencer ports).
    explicit NotePlayer(QObject* parent = nullptr);
    // A player on the given service, which must outlive it.
    explicit NotePlayer(sound::MidiStreamService* service, QObject* parent = nullptr);
    ~NotePlayer() override;

    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    // Builds the stream of the phrase under the settings given with it, which also say how often it
    // repeats, and plays it; settings() stay as they are. True when the stream was queued and
    // started. A phrase without an event plays nothing.
    bool play(const sound::Phrase& phrase, const sound::PlayerSettings& settings);
    // Builds the stream of the notes under settings() and plays it; true when the stream was queued
    // and started. Returns at once. Notes without an event play nothing.
    bool play(const sound::ParsedNotes& notes);
    // Plays a stream built beforehand under settings() (an empty one plays nothing).
    bool play(sound::StreamBuffer stream);
    // Note number n (clamped to 0..127) for the settings' duration.
    bool playNote(int n);
    // playNote(note + octave * 12) of the settings.
    bool play();
    // Ends the current stream early, unless it has not played its first event yet.
    void stop();
    // Device of later streams (-1: the built-in synthesizer); whether the id is on the output list.
    bool setDevice(int id);
    int device() const { return device_; }
    // True while a stream is open, otherwise whether the selected device can be opened.
    bool outputAvailable();

    bool isPlaying() const { return open_; }
    bool isReady() const { return ready_; }

    // What the streams sound like and how often they repeat; stored clamped into each range.
    const sound::PlayerSettings& settings() const { return settings_; }
    void setSettings(const sound::PlayerSettings& settings);

    sound::MidiStreamService* service() const { return service_; }

    // Longest wait for a notification before a request gives up, in ms.
    static constexpr int kNotificationTimeoutMs = 5000;

private:
    // makeStream runs once the previous stream has ended; an empty stream refuses the request. The
    // stream plays `loops` times (0: until stopped).
    bool request(const std::function<sound::StreamBuffer()>& makeStream, std::uint32_t loops);
    bool submit();
    void closeStream();
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kNotificationTimeoutMs);

    void onOpened();
    void onPosition();
    void onDone();
    void onClosed();

    QPointer<sound::MidiStreamService> service_;
    quint64 id_;
    sound::PlayerSettings settings_;
    int device_ = -1;

    sound::StreamBuffer buffer_;
    bool active_ = false; // this player opened the service's stream and has not seen it closed
    bool open_ = false;   // open flag; isPlaying
    bool loop_ = false;   // loop flag
    // Passes of the current stream (0: until stopped), and those still to play.
    std::uint32_t loops_ = 1;
    std::uint32_t loopsLeft_ = 0;
    bool ready_ = true;
    bool awaitingPosition_ = false;
};

} // namespace fretlore
