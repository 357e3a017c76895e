#include "sound/qt/note_player.h"

#include "sound/midi_stream.h"
#include "sound/qt/system_midi_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace fretlore {

namespace {

quint64 nextPlayerId()
{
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
    stop();
    // A stream that has not reached its first event yet plays on; give it a moment, then end it
    // here rather than keep the caller waiting for a long note.
    waitUntil([this] { return !active_; }, 1000);
    if (active_ && service_) {
        disconnect(service_, nullptr, this, nullptr);
        service_->stop();
        service_->reset();
        service_->close();
    }
}

void NotePlayer::setVolume(int v) { settings_.volume = std::clamp(v, 0, 100); }
void NotePlayer::setPan(int v) { settings_.pan = std::clamp(v, -100, 100); }
void NotePlayer::setReverb(int v) { settings_.reverb = std::clamp(v, 0, 100); }
void NotePlayer::setChorus(int v) { settings_.chorus = std::clamp(v, 0, 100); }
void NotePlayer::setSustain(bool on) { settings_.sustain = on; }
void NotePlayer::setModulation(int v) { settings_.modulation = std::clamp(v, 0, 100); }
void NotePlayer::setPitchBend(int v) { settings_.pitchBend = std::clamp(v, -120, 120); }
void NotePlayer::setPitchBendDelay(int v) { settings_.pitchBendDelay = std::clamp(v, 0, 100); }
void NotePlayer::setPitchBendDuration(int v) { settings_.pitchBendDuration = std::clamp(v, 0, 100); }
void NotePlayer::setDuration(uint ticks) { settings_.duration = ticks; }
void NotePlayer::setNote(Note n) { note_ = static_cast<Note>(std::clamp(static_cast<int>(n), 0, 11)); }
void NotePlayer::setOctave(int v) { settings_.octave = std::clamp(v, 0, 10); }
void NotePlayer::setInstrument(Instrument i)
{
    settings_.instrument = std::clamp(static_cast<int>(i), 0, sound::kLastInstrument);
}
void NotePlayer::setChannel(Channel c) { settings_.channel = std::clamp(static_cast<int>(c), 0, 15); }

bool NotePlayer::playString(const QString& text)
{
    const std::string utf8 = text.toStdString();
    return request([this, &utf8] { return sound::parseNoteString(utf8, settings_); });
}

bool NotePlayer::playNote(int n)
{
    return request([this, n] { return sound::singleNoteEvents(n, settings_); });
}

bool NotePlayer::play() { return playNote(static_cast<int>(note_) + settings_.octave * 12); }

void NotePlayer::stop()
{
    loop_ = false;
    if (open_ && ready_ && active_ && service_)
        service_->stop();
}

bool NotePlayer::setDevice(int id)
{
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

bool NotePlayer::request(const std::function<sound::ParsedNotes()>& makeList)
{
    if (!ready_ || !service_)
        return false;
    if (service_->owner() != 0 && service_->owner() != id_)
        return false;
    if (!outputAvailable())
        return false;

    ready_ = false;
    loop_ = false;
    if (open_ && active_) {
        service_->stop();
        if (!waitUntil([this] { return !active_; })) {
            ready_ = true;
            return false;
        }
    }
    loopsLeft_ = loops_;

    const sound::ParsedNotes notes = makeList();
    if (notes.events.empty()) {
        ready_ = true;
        return false;
    }
    buffer_ = sound::buildStream(notes, settings_);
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
    active_ = true;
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
    service_->close();
}

bool NotePlayer::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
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
    if (loop_ && (loopsLeft_ == 0 || loopsLeft_ > 1)) {
        if (loopsLeft_ > 1)
            --loopsLeft_;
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
