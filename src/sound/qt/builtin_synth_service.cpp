/*
 * Runs the built-in synthesizer's audio output by picking a FluidSynth audio driver and starting
 * it on demand through the engine of SynthStreamService. probe and prepareStream both start the
 * driver. A single-shot idle timer is armed after a probe with no stream and whenever a stream
 * closes, and it shuts the driver down unless a stream is open by then. prepareStream stops that
 * timer.
 */
#include "sound/qt/builtin_synth_service.h"

#include "sound/qt/fluid_library.h"

namespace fretlore::sound {

namespace {

constexpr int kLiveSampleRate = 48000;

void collectOption(void* data, const char*, const char* option)
{
    static_cast<QStringList*>(data)->append(QString::fromUtf8(option));
}

} // namespace

QStringList BuiltinSynthService::driverOrder()
{
    // A set variable is returned as is, even when FluidSynth has no such driver; starting it then
    // fails and no other driver is tried.
    const QString chosen = qEnvironmentVariable("FRETLORE_AUDIO_DRIVER");
    if (!chosen.isEmpty())
        return {chosen};
    QStringList available;
    const FluidLibrary* fs = fluidLibrary();
    // When the library cannot be opened, available stays empty, the order is empty and
    // ensureDriver fails.
    fluid_settings_t* settings = fs ? fs->new_fluid_settings() : nullptr;
    if (settings) {
        fs->fluid_settings_foreach_option(settings, "audio.driver", &available, collectOption);
        fs->delete_fluid_settings(settings);
    }
    // Sound servers first: they share the sound card with other programs. A JACK server is only
    // used when one is running, FluidSynth never starts one.
    QStringList order;
    for (const char* name : {"pipewire", "pulseaudio", "alsa", "jack", "oss"})
        if (available.contains(QString::fromUtf8(name)))
            order.append(QString::fromUtf8(name));
    return order;
}

BuiltinSynthService::BuiltinSynthService(QString soundFont, QObject* parent)
    : SynthStreamService(std::move(soundFont), kLiveSampleRate, parent)
{
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleCloseMs);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (!streamOpen())
            closeDriver();
    });
}

BuiltinSynthService::~BuiltinSynthService() { closeDriver(); }

bool BuiltinSynthService::ensureDriver()
{
    // A driver that is already running is kept; only a fresh start walks the order, and the first
    // driver that starts wins.
    if (engine_ && engine_->audioRunning())
        return true;
    if (!ensureEngine())
        return false;
    for (const QString& name : driverOrder()) {
        if (engine_->startAudio(name.toStdString())) {
            driverName_ = name;
            return true;
        }
    }
    return false;
}

void BuiltinSynthService::closeDriver()
{
    if (engine_)
        engine_->stopAudio();
    driverName_.clear();
}

bool BuiltinSynthService::isSilent() const
{
    // Far below what 16-bit audio can show.
    return !engine_ || !engine_->audioRunning() || engine_->lastPeak() < 1e-5f;
}

bool BuiltinSynthService::probe(int device)
{
    // Only device -1, the built-in output, is tested by this service.
    if (device != -1)
        return false;
    if (!ensureDriver())
        return false;
    // Opened for the test only: let it go again when no stream follows.
    if (!streamOpen())
        idleTimer_.start();
    return true;
}

bool BuiltinSynthService::prepareStream()
{
    if (!ensureDriver())
        return false;
    idleTimer_.stop();
    return true;
}

bool BuiltinSynthService::restart()
{
    if (!streamOpen() || !engine_)
        return false;
    // With nothing queued the call still succeeds but plays nothing.
    if (const StreamBuffer* buffer = takeQueued())
        engine_->start(*buffer, ticksPerQuarter_);
    return true;
}

void BuiltinSynthService::streamClosing() { idleTimer_.start(); }

} // namespace fretlore::sound
