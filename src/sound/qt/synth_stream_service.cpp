/*
 * Implements the MIDI stream service on a SynthEngine that has a single output, id -1. It tracks
 * one open stream and one pending buffer, posting Opened, Done and Closed notifications.
 * Subclasses supply prepareStream, restart and streamClosing.
 */
#include "sound/qt/synth_stream_service.h"

#include <QFileInfo>

namespace fretlore::sound {

SynthStreamService::SynthStreamService(QString soundFont, int sampleRate, QObject* parent)
    : MidiStreamService(parent), soundFont_(std::move(soundFont)), sampleRate_(sampleRate)
{}

SynthStreamService::~SynthStreamService() = default;

QStringList SynthStreamService::outputNames() { return {QStringLiteral("Built-in synthesizer")}; }

// Loaded lazily. The engine is stored only after it loads, so a failure leaves engine_ null and a
// later call tries again. The callbacks post from the rendering thread.
bool SynthStreamService::ensureEngine(QString* error)
{
    if (engine_)
        return true;
    if (!QFileInfo(soundFont_).isReadable()) {
        if (error)
            *error = QStringLiteral("the SoundFont %1 cannot be read").arg(soundFont_);
        return false;
    }
    auto engine = std::make_unique<SynthEngine>();
    std::string why;
    if (!engine->load(soundFont_.toStdString(), sampleRate_, &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    engine->onPosition = [this] { post(Notification::Position); };
    engine->onDone = [this] { post(Notification::Done); };
    engine_ = std::move(engine);
    return true;
}

bool SynthStreamService::open(int device)
{
    // Only one stream is open at a time; each open clears the queue flag and restores the default
    // time division.
    if (device != -1 || streamOpen_ || !prepareStream())
        return false;
    streamOpen_ = true;
    queued_ = false;
    ticksPerQuarter_ = kTicksPerQuarter;
    post(Notification::Opened);
    return true;
}

bool SynthStreamService::setTimeDivision(int ticksPerQuarter)
{
    if (!streamOpen_ || ticksPerQuarter <= 0)
        return false;
    ticksPerQuarter_ = ticksPerQuarter;
    return true;
}

bool SynthStreamService::reset()
{
    if (!streamOpen_ || !engine_)
        return false;
    // Releases notes and the pedal only; programs and controllers stay as they are.
    engine_->allNotesOff();
    return true;
}

bool SynthStreamService::queue(const StreamBuffer& buffer)
{
    if (!streamOpen_)
        return false;
    // Copies the buffer, replacing any earlier buffer that has not been taken.
    pending_ = buffer;
    queued_ = true;
    return true;
}

const StreamBuffer* SynthStreamService::takeQueued()
{
    if (!streamOpen_ || !queued_)
        return nullptr;
    // The pointer refers to pending_ and stays valid until the next queue() or close().
    queued_ = false;
    return &pending_;
}

bool SynthStreamService::stop()
{
    if (!streamOpen_ || !engine_)
        return false;
    // Exactly one done per queued buffer: either the engine saw its end, or this cancel did.
    const bool wasPlaying = engine_->cancel();
    if (wasPlaying || queued_) {
        queued_ = false;
        post(Notification::Done);
    }
    return true;
}

bool SynthStreamService::close()
{
    if (!streamOpen_)
        return false;
    if (engine_)
        engine_->cancel();
    queued_ = false;
    pending_.clear();
    // Called while the stream still counts as open and after the pending buffer is dropped; the
    // offline renderer renders its tail here.
    streamClosing();
    streamOpen_ = false;
    post(Notification::Closed);
    return true;
}

} // namespace fretlore::sound
