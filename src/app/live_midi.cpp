/*
 * Keeps one MidiInput open for the choice read through the callback, and reopens it only when the
 * source port changes. While following is on, each note it delivers is applied to the held set.
 * follow switches following to match the choice and reports a port that cannot be opened.
 */
#include "app/live_midi.h"

#include "listening/qt/midi_input.h"

namespace fretlore {

QString MidiInputChoice::text() const
{
    switch (kind) {
    case Kind::Off:
        return {};
    case Kind::PortOnly:
        return QStringLiteral("any");
    case Kind::From:
        return from;
    }
    return {};
}

MidiInputChoice MidiInputChoice::fromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("any"))
        return {Kind::PortOnly, {}};
    return {Kind::From, t};
}

LiveMidi::LiveMidi(std::function<MidiInputChoice()> choice, QObject* parent)
    : QObject(parent), choice_(std::move(choice))
{
}

LiveMidi::~LiveMidi() = default;

listening::MidiInput* LiveMidi::input(QString* why)
{
    const MidiInputChoice choice = choice_();
    // Off and PortOnly both give an empty source, so switching between them reuses the port
    // already open.
    const QString from = choice.kind == MidiInputChoice::Kind::From ? choice.from : QString();
    if (input_ && openedFrom_ == from)
        return input_;
    if (!input_) {
        input_ = new listening::MidiInput(this);
        connect(input_, &listening::MidiInput::noteArrived, this, [this](const listening::MidiNote& note) {
            if (following_)
                take(note);
        });
    }
    // The source is recorded before opening. On failure the input is deleted and the QPointer
    // becomes null, so the next call builds a new one.
    openedFrom_ = from;
    if (!input_->open(from, why)) {
        delete input_;
        return nullptr;
    }
    return input_;
}

void LiveMidi::follow()
{
    const bool follow = choice_().kind != MidiInputChoice::Kind::Off;
    if (follow != following_) {
        following_ = follow;
        // A change of following in either direction starts again from no held notes.
        held_.clear();
        emit heldChanged();
    }
    QString why;
    if (follow && !input(&why))
        emit unavailable(why);
}

void LiveMidi::take(const listening::MidiNote& note)
{
    if (held_.apply(note))
        emit heldChanged();
}

} // namespace fretlore
