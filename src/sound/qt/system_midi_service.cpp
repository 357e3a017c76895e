/*
 * Sends each stream call to one of two services chosen by device number: -1 goes to the built-in
 * synthesizer, 0 and above to the ALSA sequencer, and anything lower to neither. open remembers
 * the chosen service in current_, and every later call goes to that service until close clears it.
 * While a stream is open, a second open is refused. The constructor forwards both services'
 * signals as this object's own, so a listener connects once, whichever device plays.
 */
#include "sound/qt/system_midi_service.h"

#include <QCoreApplication>
#include <QPointer>

namespace fretlore::sound {

SystemMidiService::SystemMidiService(QString soundFont, QObject* parent)
    : MidiStreamService(parent), builtin_(std::move(soundFont))
{
    // The casts give the braced list a single element type; the two member addresses have
    // different types, so the list could not be deduced without them.
    for (MidiStreamService* s : {static_cast<MidiStreamService*>(&builtin_), static_cast<MidiStreamService*>(&alsa_)}) {
        connect(s, &MidiStreamService::opened, this, &MidiStreamService::opened);
        connect(s, &MidiStreamService::position, this, &MidiStreamService::position);
        connect(s, &MidiStreamService::done, this, &MidiStreamService::done);
        connect(s, &MidiStreamService::closed, this, &MidiStreamService::closed);
    }
}

SystemMidiService::~SystemMidiService() = default;

QStringList SystemMidiService::outputNames() { return builtin_.outputNames() + alsa_.outputNames(); }

int SystemMidiService::deviceCount() { return alsa_.deviceCount(); }

MidiStreamService* SystemMidiService::serviceFor(int device)
{
    if (device == -1)
        return &builtin_;
    if (device >= 0)
        return &alsa_;
    return nullptr;
}

bool SystemMidiService::probe(int device)
{
    MidiStreamService* s = serviceFor(device);
    return s && s->probe(device);
}

bool SystemMidiService::open(int device)
{
    if (current_)
        return false;
    MidiStreamService* s = serviceFor(device);
    if (!s || !s->open(device))
        return false;
    current_ = s;
    return true;
}

bool SystemMidiService::setTimeDivision(int ticksPerQuarter)
{
    return current_ && current_->setTimeDivision(ticksPerQuarter);
}

bool SystemMidiService::reset() { return current_ && current_->reset(); }

bool SystemMidiService::queue(const StreamBuffer& buffer) { return current_ && current_->queue(buffer); }

bool SystemMidiService::restart() { return current_ && current_->restart(); }

bool SystemMidiService::stop() { return current_ && current_->stop(); }

bool SystemMidiService::close()
{
    if (!current_)
        return false;
    // current_ is cleared before the inner close runs, so this service can be opened again even
    // when that close reports failure.
    MidiStreamService* s = current_;
    current_ = nullptr;
    return s->close();
}

SystemMidiService* systemMidiService()
{
    // The QPointer turns null if the application object deletes the instance, so the next call
    // makes a new service rather than returning a dangling pointer.
    static QPointer<SystemMidiService> instance;
    if (!instance)
        instance = new SystemMidiService(QString::fromUtf8(kDefaultSoundFont), QCoreApplication::instance());
    return instance;
}

} // namespace fretlore::sound
