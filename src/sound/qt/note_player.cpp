/*
 * Plays phrases, parsed notes, prepared streams or single notes through a shared MIDI stream
 * service, one stream per player at a time. request checks readiness, ownership and the output,
 * stops a running stream, builds the buffer and passes it to submit. submit opens the device,
 * waits for opened() and then resets, sets the time division, queues and restarts. Afterwards the
 * service's notifications drive the flags: position unlocks ready_, done replays or closes, and
 * closed clears active_.
 */
#include "sound/qt/note_player.h"

#include "sound/midi_stream.h"
#include "sound/qt/system_midi_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <utility>

namespace fretlore {

namespace {

quint64 nextPlayerId()
{
    // The counter is incremented before use, so the first id is 1 and 0 stays the service's value
    // for no owner.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

NotePlayer::NotePlayer(QObject* parent) : NotePlayer(sound::systemMidiService(), parent) {}

NotePlayer::NotePlayer(sound::MidiStreamService* service, QObject* parent)
    : QObject(parent), service_(service), id_(nextPlayerId())
{
    if (service_) {
        connect(service_, &sound::MidiStreamService::opened, this, &NotePlayer::onOpened);
        connect(service_, &sound::MidiStreamService::position, this, &NotePlayer::onPosition);
        connect(service_, &sound::MidiStreamService::done, this, &NotePlayer::onDone);
        connect(service_, &sound::MidiStreamService::closed, this, &NotePlayer::onClosed);
    }
}

NotePlayer::~NotePlayer()
{
    if (!service_ || !active_)
        return;
    // stop does nothing while the first event is unplayed (ready_ false), hence the wait.
    stop();
    // A stream that has not reached its first event yet plays on; give it a moment, then end it
    // here rather than keep the caller waiting for a long note.
    waitUntil([this] { return !active_; }, 1000);
    if (active_ && service_) {
        // Disconnected first, so that notifications from the abandoned stream never reach this
        // object while it is destroyed.
        disconnect(service_, nullptr, this, nullptr);
        service_->stop();
        service_->reset();
        service_->close();
    }
}

void NotePlayer::setSettings(const sound::PlayerSettings& settings) { settings_ = sound::clamped(settings); }

bool NotePlayer::play(const sound::Phrase& phrase, const sound::PlayerSettings& settings)
{
    const sound::PlayerSettings s = sound::clamped(settings);
    // makeStream runs inside request before it returns, so the references captured here stay
    // valid.
    return request(
        [&phrase, &s] {
            const sound::ParsedNotes notes = sound::phraseEvents(phrase, s);
            return notes.events.empty() ? sound::StreamBuffer() : sound::buildStream(notes, s);
        },
        s.loops);
}

bool NotePlayer::play(const sound::ParsedNotes& notes)
{
    return request(
        [this, &notes] { return notes.events.empty() ? sound::StreamBuffer() : sound::buildStream(notes, settings_); },
        settings_.loops);
}

bool NotePlayer::play(sound::StreamBuffer stream)
{
    return request([&stream] { return std::move(stream); }, settings_.loops);
}

bool NotePlayer::playNote(int n)
{
    return request([this, n] { return sound::buildStream(sound::singleNoteEvents(n, settings_), settings_); },
                   settings_.loops);
}

bool NotePlayer::play() { return playNote(settings_.note + settings_.octave * 12); }

void NotePlayer::stop()
{
    // Clearing loop_ makes the done() that follows close the stream instead of queueing it again.
    loop_ = false;
    if (open_ && ready_ && active_ && service_)
        service_->stop();
}

bool NotePlayer::setDevice(int id)
{
    // The id is stored even when it is out of range, and later opens use it as given.
    device_ = id;
    if (!service_)
        return false;
    // -1, the built-in synthesizer, is always on the output list.
    return id >= -1 && id < service_->deviceCount();
}

bool NotePlayer::outputAvailable()
{
    if (open_)
        return true;
    return service_ && service_->probe(device_);
}

bool NotePlayer::request(const std::function<sound::StreamBuffer()>& makeStream, std::uint32_t loops)
{
    if (!ready_ || !service_)
        return false;
    // When another player has become the service's owner, this player is refused.
    if (service_->owner() != 0 && service_->owner() != id_)
        return false;
    if (!outputAvailable())
        return false;

    // Locks the player for the rest of the request, so a call that arrives inside the nested event
    // loops below is refused.
    ready_ = false;
    loop_ = false;
    if (open_ && active_) {
        service_->stop();
        if (!waitUntil([this] { return !active_; })) {
            ready_ = true;
            return false;
        }
    }
    loops_ = loops;
    loopsLeft_ = loops;

    buffer_ = makeStream();
    if (buffer_.empty()) {
        ready_ = true;
        return false;
    }
    if (!submit()) {
        // A refused submission must not leave the player locked.
        ready_ = true;
        return false;
    }
    return true;
}

bool NotePlayer::submit()
{
    if (!waitUntil([this] { return !active_; }))
        return false;
    if (!service_->open(device_))
        return false;
    // Set before opened() can arrive, because onOpened ignores notifications while active_ is
    // false.
    active_ = true;
    // The wait ends on opened(), or when closed() clears active_; on a timeout or a close, the
    // half-open stream is closed again.
    if (!waitUntil([this] { return open_ || !active_; }) || !open_) {
        closeStream();
        return false;
    }
    service_->setOwner(id_);
    if (!service_->reset() || !service_->setTimeDivision(sound::kTicksPerQuarter) || !service_->queue(buffer_) ||
        !service_->restart()) {
        closeStream();
        return false;
    }
    // ready_ stays false until onPosition or onDone.
    awaitingPosition_ = true;
    return true;
}

void NotePlayer::closeStream()
{
    if (!service_)
        return;
    service_->stop();
    service_->reset();
    buffer_.clear();
    // active_ is cleared only later, when closed() reaches onClosed.
    service_->close();
}

bool NotePlayer::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    // Without an application there is no event loop to deliver notifications, so a condition that
    // is not yet met fails at once.
    if (!QCoreApplication::instance())
        return false;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    auto check = [&] {
        if (condition() || clock.hasExpired(timeoutMs))
            loop.quit();
    };
    QTimer poll;
    // Polling ends the loop on a timeout even if no notification comes.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &loop, check);
    if (service_) {
        // Connected after the player's own handlers, so they have run when the condition is read.
        connect(service_, &sound::MidiStreamService::opened, &loop, check);
        connect(service_, &sound::MidiStreamService::position, &loop, check);
        connect(service_, &sound::MidiStreamService::done, &loop, check);
        connect(service_, &sound::MidiStreamService::closed, &loop, check);
    }
    poll.start();
    loop.exec();
    // Read again instead of relying on why the loop quit, so a timeout returns false.
    return condition();
}

void NotePlayer::onOpened()
{
    if (!active_)
        return;
    open_ = true;
    loop_ = true;
    loopsLeft_ = loops_;
}

void NotePlayer::onPosition()
{
    if (!active_)
        return;
    ready_ = true;
    awaitingPosition_ = false;
}

void NotePlayer::onDone()
{
    if (!active_ || !open_)
        return;
    if (awaitingPosition_) {
        // A buffer that came back without its position notification has still been played.
        awaitingPosition_ = false;
        ready_ = true;
    }
    // A loopsLeft_ of 0 replays until stop. With loops 3, the first done replays and leaves 2, the
    // second replays and leaves 1, and the third closes, giving three plays in all.
    if (loop_ && (loopsLeft_ == 0 || loopsLeft_ > 1)) {
        if (loopsLeft_ > 1)
            --loopsLeft_;
        // When queueing or restarting fails, the stream is closed like a finished one.
        if (service_->queue(buffer_) && service_->restart())
            return;
    }
    closeStream();
}

void NotePlayer::onClosed()
{
    if (!active_)
        return;
    active_ = false;
    open_ = false;
    loop_ = false;
}

} // namespace fretlore
