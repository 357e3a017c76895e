#include "sound/qt/builtin_synth_service.h"

#include "sound/qt/fluid_library.h"

#include <cstring>
#include <vector>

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
    const QString chosen = qEnvironmentVariable("FRETLORE_AUDIO_DRIVER");
    if (!chosen.isEmpty())
        return {chosen};
    QStringList available;
    const FluidLibrary* fs = fluidLibrary();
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
    if (driver_)
        return true;
    if (!ensureEngine())
        return false;
    // A loaded engine means the library is open.
    const FluidLibrary& fs = *fluidLibrary();
    fluid_settings_t* settings = engine_->fluidSettings();
    for (const QString& name : driverOrder()) {
        if (fs.fluid_settings_setstr(settings, "audio.driver", name.toUtf8().constData()) != FLUID_OK)
            continue;
        driver_ = fs.new_fluid_audio_driver2(settings, &BuiltinSynthService::renderCallback, engine_.get());
        if (driver_) {
            driverName_ = name;
            return true;
        }
    }
    return false;
}

void BuiltinSynthService::closeDriver()
{
    if (driver_) {
        // Joins the audio thread: no callback runs after this.
        fluidLibrary()->delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
        driverName_.clear();
    }
}

int BuiltinSynthService::renderCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[])
{
    auto* engine = static_cast<SynthEngine*>(data);
    for (int i = 0; i < nfx; ++i)
        if (fx[i])
            std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(len));
    if (nout >= 2) {
        engine->render(out[0], out[1], len);
        for (int i = 2; i < nout; ++i)
            std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(len));
    } else if (nout == 1) {
        thread_local std::vector<float> scratch;
        scratch.resize(static_cast<std::size_t>(len));
        engine->render(out[0], scratch.data(), len);
    } else {
        return FLUID_FAILED;
    }
    return FLUID_OK;
}

bool BuiltinSynthService::isSilent() const
{
    // Far below what 16-bit audio can show.
    return !driver_ || !engine_ || engine_->lastPeak() < 1e-5f;
}

bool BuiltinSynthService::probe(int device)
{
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
    if (const StreamBuffer* buffer = takeQueued())
        engine_->start(*buffer, ticksPerQuarter_);
    return true;
}

void BuiltinSynthService::streamClosing() { idleTimer_.start(); }

} // namespace fretlore::sound
