/*
 * Plays event streams through the ALSA sequencer. open creates a client with a player port
 * connected to the chosen output, a hidden echo port and a queue. queue stores a buffer; restart
 * turns its deltas into absolute queue ticks and sends them in batches. Echo events are scheduled
 * at the same ticks and come back to the echo port, where readInput, woken by socket notifiers,
 * uses them to report positions, send the next batch and report the end. A generation counter
 * stored in each echo lets stop and restart discard echoes of earlier streams.
 */
#include "sound/qt/alsa_sequencer_service.h"

#include "sound/qt/synth_engine.h"

#include <alsa/asoundlib.h>

#include <QSocketNotifier>

#include <algorithm>
#include <limits>

namespace fretlore::sound {

namespace {

// A port counts as an output only if it accepts both writes and write subscriptions.
constexpr unsigned kOutputCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// Closes the client when it leaves scope; open clears seq once the member takes the client over.
struct SeqHandle {
    snd_seq_t* seq = nullptr;
    ~SeqHandle()
    {
        if (seq)
            snd_seq_close(seq);
    }
};

// Lists output ports through an open client.
QList<AlsaPort> listPorts(snd_seq_t* seq)
{
    QList<AlsaPort> result;
    // The service's own client and the system client are skipped, as are ports marked NO_EXPORT.
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // -1 starts each query at the first client, and later at the first port of that client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & kOutputCaps) != kOutputCaps || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            result.append({id, snd_seq_port_info_get_port(port), QString::fromUtf8(snd_seq_port_info_get_name(port))});
        }
    }
    return result;
}

bool openSequencer(SeqHandle& handle, int mode)
{
    // Opened non-blocking, so reading input never waits.
    silenceSoundLibraryMessages();
    return snd_seq_open(&handle.seq, "default", mode, SND_SEQ_NONBLOCK) >= 0;
}

} // namespace

bool toSequencerEvent(std::uint32_t word, snd_seq_event_t* ev)
{
    const ChannelMessage m = decodeWord(word);
    switch (m.kind) {
    case MessageKind::NoteOff:
        snd_seq_ev_set_noteoff(ev, m.channel, m.data1, m.data2);
        return true;
    case MessageKind::NoteOn:
        snd_seq_ev_set_noteon(ev, m.channel, m.data1, m.data2);
        return true;
    case MessageKind::KeyPressure:
        snd_seq_ev_set_keypress(ev, m.channel, m.data1, m.data2);
        return true;
    case MessageKind::Controller:
        snd_seq_ev_set_controller(ev, m.channel, m.data1, m.data2);
        return true;
    case MessageKind::ProgramChange:
        snd_seq_ev_set_pgmchange(ev, m.channel, m.data1);
        return true;
    case MessageKind::ChannelPressure:
        snd_seq_ev_set_chanpress(ev, m.channel, m.data1);
        return true;
    case MessageKind::PitchBend:
        // ALSA's pitch-bend value is signed with 0 at rest, so bend() is shifted down by 8192 to
        // match.
        snd_seq_ev_set_pitchbend(ev, m.channel, m.bend() - 8192);
        return true;
    case MessageKind::None:
        return false;
    }
    return false;
}

AlsaSequencerService::AlsaSequencerService(QObject* parent) : MidiStreamService(parent) {}

AlsaSequencerService::~AlsaSequencerService() { teardown(); }

QList<AlsaPort> AlsaSequencerService::ports()
{
    // Each call opens and closes a temporary client, so the list reflects the ports present at
    // that moment; device indices index this list.
    SeqHandle handle;
    if (!openSequencer(handle, SND_SEQ_OPEN_OUTPUT))
        return {};
    return listPorts(handle.seq);
}

QStringList AlsaSequencerService::outputNames()
{
    QStringList names;
    for (const AlsaPort& p : ports())
        names.append(p.name);
    return names;
}

int AlsaSequencerService::deviceCount() { return static_cast<int>(ports().size()); }

bool AlsaSequencerService::probe(int device)
{
    SeqHandle handle;
    if (device < 0 || !openSequencer(handle, SND_SEQ_OPEN_OUTPUT))
        return false;
    const QList<AlsaPort> list = listPorts(handle.seq);
    if (device >= list.size())
        return false;
    // A throwaway port is created, connected to the target and disconnected again to test that the
    // target accepts a subscription; the handle closes the client on return.
    const int port = snd_seq_create_simple_port(handle.seq, "probe", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return false;
    const AlsaPort& target = list.at(device);
    if (snd_seq_connect_to(handle.seq, port, target.client, target.port) < 0)
        return false;
    snd_seq_disconnect_to(handle.seq, port, target.client, target.port);
    return true;
}

bool AlsaSequencerService::open(int device)
{
    // Refuses to open twice. Every early return below leaves the handle to close the new client.
    if (seq_ || device < 0)
        return false;
    SeqHandle handle;
    if (!openSequencer(handle, SND_SEQ_OPEN_DUPLEX))
        return false;
    snd_seq_t* seq = handle.seq;
    const QList<AlsaPort> list = listPorts(seq);
    if (device >= list.size())
        return false;
    snd_seq_set_client_name(seq, "Fretlore");
    const int outPort =
        snd_seq_create_simple_port(seq, "Fretlore player", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // Receives our own echo events; hidden from other programs' port lists.
    const int echoPort =
        snd_seq_create_simple_port(seq, "Fretlore notifications", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                   SND_SEQ_PORT_TYPE_APPLICATION);
    if (outPort < 0 || echoPort < 0)
        return false;
    const AlsaPort& target = list.at(device);
    if (snd_seq_connect_to(seq, outPort, target.client, target.port) < 0)
        return false;
    const int queue = snd_seq_alloc_named_queue(seq, "Fretlore");
    if (queue < 0)
        return false;
    snd_seq_queue_tempo_t* tempo;
    snd_seq_queue_tempo_alloca(&tempo);
    // 500,000 us per quarter at kTicksPerQuarter ticks per quarter gives the 10 ms tick of the
    // note lists.
    snd_seq_queue_tempo_set_tempo(tempo, 500000);
    snd_seq_queue_tempo_set_ppq(tempo, kTicksPerQuarter);
    if (snd_seq_set_queue_tempo(seq, queue, tempo) < 0)
        return false;
    snd_seq_set_client_pool_output(seq, 2000);
    snd_seq_set_output_buffer_size(seq, 64 * 1024);

    const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)));
    snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    // One notifier per input descriptor calls readInput when echo events arrive.
    for (const pollfd& fd : fds) {
        auto notifier = std::make_unique<QSocketNotifier>(fd.fd, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, &AlsaSequencerService::readInput);
        notifiers_.push_back(std::move(notifier));
    }

    seq_ = seq;
    // Ownership passes to seq_; clearing the handle keeps its destructor from closing the client.
    handle.seq = nullptr;
    outPort_ = outPort;
    echoPort_ = echoPort;
    queue_ = queue;
    queueRunning_ = false;
    queued_ = false;
    playing_ = false;
    post(Notification::Opened);
    return true;
}

bool AlsaSequencerService::setTimeDivision(int ticksPerQuarter)
{
    if (!seq_ || ticksPerQuarter <= 0)
        return false;
    snd_seq_queue_tempo_t* tempo;
    snd_seq_queue_tempo_alloca(&tempo);
    // Only the division changes; the tempo stays at 500,000 us per quarter.
    snd_seq_queue_tempo_set_tempo(tempo, 500000);
    snd_seq_queue_tempo_set_ppq(tempo, ticksPerQuarter);
    if (snd_seq_set_queue_tempo(seq_, queue_, tempo) < 0)
        return false;
    return snd_seq_drain_output(seq_) >= 0;
}

bool AlsaSequencerService::output(snd_seq_event_t* ev) { return snd_seq_event_output(seq_, ev) >= 0; }

bool AlsaSequencerService::reset()
{
    if (!seq_)
        return false;
    for (int channel = 0; channel < 16; ++channel) {
        // Controller 64 at 0 releases the sustain pedal and 123 turns all notes off, on all 16
        // channels. They are sent direct, bypassing the queue.
        for (int controllerNumber : {64, 123}) {
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            snd_seq_ev_set_source(&ev, outPort_);
            snd_seq_ev_set_subs(&ev);
            snd_seq_ev_set_direct(&ev);
            snd_seq_ev_set_controller(&ev, channel, controllerNumber, 0);
            output(&ev);
        }
    }
    return snd_seq_drain_output(seq_) >= 0;
}

bool AlsaSequencerService::queue(const StreamBuffer& buffer)
{
    if (!seq_)
        return false;
    // Nothing is sent here; restart schedules the stored buffer.
    pending_ = buffer;
    queued_ = true;
    return true;
}

void AlsaSequencerService::sendEcho(Tag tag, std::uint32_t tick)
{
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, outPort_);
    snd_seq_ev_set_dest(&ev, snd_seq_client_id(seq_), echoPort_);
    snd_seq_ev_schedule_tick(&ev, queue_, 0, tick);
    ev.type = SND_SEQ_EVENT_ECHO;
    // d[0] holds the tag and d[1] the generation, which readInput checks to drop echoes of an
    // earlier stream.
    ev.data.raw32.d[0] = tag;
    ev.data.raw32.d[1] = generation_;
    output(&ev);
}

void AlsaSequencerService::sendBatch()
{
    // lastEchoSent_ stops further sends once the done echo has gone out.
    if (!seq_ || !playing_ || lastEchoSent_)
        return;
    // At most kBatchEvents per call. Words that toSequencerEvent rejects send nothing but may
    // still get a position echo.
    const std::size_t end = std::min(timed_.size(), sent_ + kBatchEvents);
    for (; sent_ < end; ++sent_) {
        const Timed& t = timed_[sent_];
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        if (toSequencerEvent(t.word, &ev)) {
            snd_seq_ev_set_source(&ev, outPort_);
            snd_seq_ev_set_subs(&ev);
            snd_seq_ev_schedule_tick(&ev, queue_, 0, t.tick);
            output(&ev);
        }
        // Same tick, queued after the event: it comes back once the event has gone out.
        if (wantsPosition(t.word))
            sendEcho(kPositionTag, t.tick);
    }
    if (sent_ < timed_.size())
        sendEcho(kRefillTag, timed_[sent_ - 1].tick);
    else {
        sendEcho(kDoneTag, timed_.empty() ? 0 : timed_.back().tick);
        lastEchoSent_ = true;
    }
    snd_seq_drain_output(seq_);
}

bool AlsaSequencerService::restart()
{
    if (!seq_)
        return false;
    if (!queued_)
        return true;
    queued_ = false;
    // The queue's own ticks are the stream's: its division is the stream's time division. It is
    // started with the first buffer (its division cannot change while it runs); later buffers
    // start from where it has got to.
    std::uint64_t base = 0;
    // With base 1000 and deltas 0, 50, 50, events go to ticks 1000, 1050 and 1100. The first
    // buffer starts the queue at 0 instead.
    if (!queueRunning_) {
        if (snd_seq_start_queue(seq_, queue_, nullptr) < 0 || snd_seq_drain_output(seq_) < 0)
            return false;
        queueRunning_ = true;
    } else {
        snd_seq_queue_status_t* status;
        snd_seq_queue_status_alloca(&status);
        if (snd_seq_get_queue_status(seq_, queue_, status) < 0)
            return false;
        base = snd_seq_queue_status_get_tick_time(status);
    }
    timed_.clear();
    timed_.reserve(pending_.size());
    std::uint64_t tick = 0;
    for (const StreamEvent& e : pending_) {
        tick += e.delta;
        const std::uint64_t at = base + tick;
        timed_.push_back(
            {static_cast<std::uint32_t>(std::min<std::uint64_t>(at, std::numeric_limits<std::uint32_t>::max())),
             e.word});
    }
    sent_ = 0;
    lastEchoSent_ = false;
    // The new generation makes echoes still pending from an earlier stream be ignored.
    ++generation_;
    playing_ = true;
    // Two batches ahead: the second plays while the echo of the first asks for the next.
    sendBatch();
    sendBatch();
    return true;
}

bool AlsaSequencerService::stop()
{
    if (!seq_)
        return false;
    const bool hadBuffer = playing_ || queued_;
    playing_ = false;
    queued_ = false;
    // The generation bump voids pending echoes. drop_output discards unsent output, and the
    // removal clears events already scheduled on this queue.
    ++generation_;
    snd_seq_drop_output(seq_);
    snd_seq_remove_events_t* removal;
    snd_seq_remove_events_alloca(&removal);
    snd_seq_remove_events_set_condition(removal, SND_SEQ_REMOVE_OUTPUT);
    snd_seq_remove_events_set_queue(removal, queue_);
    snd_seq_remove_events(seq_, removal);
    // Done is posted only when a stream was playing or waiting, so a second stop posts nothing.
    if (hadBuffer)
        post(Notification::Done);
    return true;
}

void AlsaSequencerService::readInput()
{
    if (!seq_)
        return;
    // seq_ is checked again on each pass so the loop ends once the client is gone.
    while (seq_ && snd_seq_event_input_pending(seq_, 1) > 0) {
        snd_seq_event_t* ev = nullptr;
        if (snd_seq_event_input(seq_, &ev) < 0 || !ev)
            break;
        // Only echoes of the current generation count, and only while playing.
        if (ev->type != SND_SEQ_EVENT_ECHO || ev->data.raw32.d[1] != generation_ || !playing_)
            continue;
        switch (ev->data.raw32.d[0]) {
        case kPositionTag:
            post(Notification::Position);
            break;
        case kRefillTag:
            sendBatch();
            break;
        case kDoneTag:
            playing_ = false;
            post(Notification::Done);
            break;
        default:
            break;
        }
    }
}

void AlsaSequencerService::teardown()
{
    // Notifiers go first, before the client whose descriptors they watch is closed.
    notifiers_.clear();
    if (seq_) {
        snd_seq_drop_output(seq_);
        if (queue_ >= 0) {
            // The queue is stopped only if it was started; the drain pushes the stop out before
            // the queue is freed.
            if (queueRunning_)
                snd_seq_stop_queue(seq_, queue_, nullptr);
            snd_seq_drain_output(seq_);
            snd_seq_free_queue(seq_, queue_);
        }
        snd_seq_close(seq_);
    }
    seq_ = nullptr;
    queue_ = -1;
    queueRunning_ = false;
    outPort_ = -1;
    echoPort_ = -1;
    playing_ = false;
    queued_ = false;
    timed_.clear();
}

bool AlsaSequencerService::close()
{
    if (!seq_)
        return false;
    // pending_ is cleared only here; the destructor calls teardown without clearing it or posting
    // Closed.
    teardown();
    pending_.clear();
    post(Notification::Closed);
    return true;
}

} // namespace fretlore::sound
