#pragma once
// The MIDI stream service that the note-string player plays through: a device list, one stream at a
// time with the usual stream operations, and four notifications that always reach the receiver on
// the thread of the service object (the UI thread), whatever thread the playback runs on.
//
// Device ids: -1 is the default output ("Built-in synthesizer"), 0..deviceCount()-1 the devices
// after it. outputNames() lists them all, item k being device k - 1.

#include "sound/midi_stream.h"

#include <QObject>
#include <QStringList>

namespace fretlore::sound {

class MidiStreamService : public QObject {
    Q_OBJECT
public:
    enum class Notification { Opened, Position, Done, Closed };

    explicit MidiStreamService(QObject* parent = nullptr);
    ~MidiStreamService() override;

    // Output list, item 0 first (device -1).
    virtual QStringList outputNames() = 0;
    // Number of devices with ids 0 and above.
    virtual int deviceCount() = 0;
    // Opens the device as a plain output and closes it again; whether that worked.
    virtual bool probe(int device) = 0;

    // Opens a stream on the device; opened() follows when it succeeds.
    virtual bool open(int device) = 0;
    // Ticks per quarter note; the tempo is 500,000 us per quarter, so 50 gives 10 ms ticks.
    virtual bool setTimeDivision(int ticksPerQuarter) = 0;
    // Every sounding note on every channel off (the sustain pedal released first).
    virtual bool reset() = 0;
    // Queues the whole buffer. It plays from restart().
    virtual bool queue(const StreamBuffer& buffer) = 0;
    virtual bool restart() = 0;
    // Stops playback; a queued buffer comes back as done().
    virtual bool stop() = 0;
    // Closes the stream; closed() follows.
    virtual bool close() = 0;

    // The player that first opened a stream on this output (0: none yet).
    quint64 owner() const { return owner_; }
    void setOwner(quint64 id) { owner_ = id; }

signals:
    void opened();
    void position(); // the event with the position flag has been played
    void done();     // the buffer was played to its end, or stopped
    void closed();

protected:
    // Safe from any thread: the signal is emitted later by the event loop of this object's thread.
    void post(Notification n);

private:
    quint64 owner_ = 0;
};

} // namespace fretlore::sound
