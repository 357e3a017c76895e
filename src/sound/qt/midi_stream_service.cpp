#include "sound/qt/midi_stream_service.h"

#include <QMetaObject>

namespace fretlore::sound {

MidiStreamService::MidiStreamService(QObject* parent) : QObject(parent) {}

MidiStreamService::~MidiStreamService() = default;

void MidiStreamService::post(Notification n)
{
    // A queued call: the playback threads never call into the receivers directly, and even a
    // notification raised on the UI thread is only seen once the event loop runs again.
    QMetaObject::invokeMethod(
        this,
        [this, n] {
            switch (n) {
            case Notification::Opened:
                emit opened();
                break;
            case Notification::Position:
                emit position();
                break;
            case Notification::Done:
                emit done();
                break;
            case Notification::Closed:
                emit closed();
                break;
            }
        },
        Qt::QueuedConnection);
}

} // namespace fretlore::sound
