#pragma once
// The external MIDI outputs: every writable, subscribable port of another ALSA sequencer client.
// A stream is a sequencer queue at 500,000 us per quarter and 50 ticks per quarter (10 ms ticks)
// feeding a port of ours that is connected to the chosen port. Echo events that the queue sends
// back to us at their ticks bring the notifications; they are read on the UI thread.

#include "sound/qt/midi_stream_service.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct _snd_seq;
struct snd_seq_event;
class QSocketNotifier;

namespace fretlore::sound {

struct AlsaPort {
    int client = 0;
    int port = 0;
    QString name;
};

// Converts one event word into a sequencer event (type, channel, data); false for a word that is
// not a channel message.
bool toSequencerEvent(std::uint32_t word, snd_seq_event* event);

class AlsaSequencerService : public MidiStreamService {
    Q_OBJECT
public:
    // Events handed to the sequencer ahead of time per refill; the kernel's pool holds 2,000.
    static constexpr int kBatchEvents = 400;

    explicit AlsaSequencerService(QObject* parent = nullptr);
    ~AlsaSequencerService() override;

    // The output ports now present, in the order of the sequencer's client and port numbers. Empty
    // when there is no sequencer.
    static QList<AlsaPort> ports();

    QStringList outputNames() override;
    int deviceCount() override;
    bool probe(int device) override;
    bool open(int device) override;
    bool setTimeDivision(int ticksPerQuarter) override;
    bool reset() override;
    bool queue(const StreamBuffer& buffer) override;
    bool restart() override;
    bool stop() override;
    bool close() override;

private:
    enum Tag : std::uint32_t { kPositionTag = 1, kRefillTag = 2, kDoneTag = 3 };
    struct Timed {
        std::uint32_t tick;
        std::uint32_t word;
    };
    void sendBatch();
    bool output(snd_seq_event* event);
    void sendEcho(Tag tag, std::uint32_t tick);
    void readInput();
    void teardown();

    _snd_seq* seq_ = nullptr;
    int outPort_ = -1;
    int echoPort_ = -1;
    int queue_ = -1;
    bool queueRunning_ = false;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    StreamBuffer pending_;
    bool queued_ = false;
    bool playing_ = false;
    std::uint32_t generation_ = 0;
    std::vector<Timed> timed_;
    std::size_t sent_ = 0;
    bool lastEchoSent_ = false;
};

} // namespace fretlore::sound
