#pragma once
// The program's one MIDI input port, "Fretlore input": the practice window answers from it, and,
// when a MIDI input is chosen on the Options page, the notes held on it are shown on the main
// window's neck and named above it.

#include "listening/held_notes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace fretlore {

namespace listening {
class MidiInput;
}

// The MIDI input chosen: off (the main window does not follow), the port alone (any device or
// program connects to it), or a readable port it connects itself from.
struct MidiInputChoice {
    enum class Kind { Off, PortOnly, From };
    Kind kind = Kind::Off;
    QString from; // "20:0" or a client name, for From

    // The form kept in the preferences: "", "any" or the port.
    QString text() const;
    static MidiInputChoice fromText(const QString& text);
    bool operator==(const MidiInputChoice&) const = default;
};

class LiveMidi : public QObject {
    Q_OBJECT
public:
    explicit LiveMidi(std::function<MidiInputChoice()> choice, QObject* parent = nullptr);
    ~LiveMidi() override;

    // The port, opened on first use and connected from the chosen port; null, with why, when the
    // sequencer or that port cannot be had.
    listening::MidiInput* input(QString* why);
    // Follows the choice as it is now: held notes are shown while a MIDI input is chosen (and the
    // port opened; unavailable() says why when it cannot be).
    void follow();
    bool following() const { return following_; }
    const listening::HeldNotes& held() const { return held_; }
    // A note as the port delivers it.
    void take(const listening::MidiNote& note);

signals:
    void heldChanged();
    // The chosen input cannot be had: why, in a few words.
    void unavailable(const QString& why);

private:
    std::function<MidiInputChoice()> choice_;
    QPointer<listening::MidiInput> input_;
    QString openedFrom_;
    bool following_ = false;
    listening::HeldNotes held_;
};

} // namespace fretlore
