/*
 * Receives MIDI notes through an ALSA sequencer port. open builds a Sequencer in a local owner,
 * makes the writable port, optionally subscribes it from a named port, and only on success
 * installs it and one QSocketNotifier per poll descriptor. Each notifier calls read(), which
 * drains queued events and emits noteArrived for note on and note off. readableMidiPorts opens a
 * separate, short-lived sequencer to list the ports other clients offer.
 */
#include "listening/qt/midi_input.h"

#include "sound/qt/synth_engine.h"

#include <QSocketNotifier>

#include <alsa/asoundlib.h>

#include <poll.h>

namespace fretlore::listening {

// Owns the sequencer handle and closes it on destruction, so every early return in open() frees
// it.
struct MidiInput::Sequencer {
    snd_seq_t* seq = nullptr;
    int port = -1;
    ~Sequencer()
    {
        if (seq)
            snd_seq_close(seq);
    }
};

MidiInput::MidiInput(QObject* parent) : QObject(parent) {}

MidiInput::~MidiInput() { close(); }

bool MidiInput::open(const QString& from, QString* why)
{
    // Closes any open port first, so a second open() replaces the first one.
    close();
    auto seq = std::make_unique<Sequencer>();
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    sound::silenceSoundLibraryMessages();
    // Non-blocking, so read() can drain events until none are left without stalling the event
    // loop.
    if (snd_seq_open(&seq->seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        seq->seq = nullptr;
        return fail(QStringLiteral("the ALSA sequencer cannot be opened"));
    }
    snd_seq_set_client_name(seq->seq, "Fretlore");
    // The write and subscription-write capabilities let other clients send to this port and
    // connect to it.
    seq->port = snd_seq_create_simple_port(seq->seq, "Fretlore input",
                                           SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (seq->port < 0)
        return fail(QStringLiteral("the port \"Fretlore input\" cannot be made"));
    if (!from.isEmpty()) {
        snd_seq_addr_t address{};
        if (snd_seq_parse_address(seq->seq, &address, from.toLocal8Bit().constData()) < 0)
            return fail(QStringLiteral("there is no MIDI port \"%1\"").arg(from));
        if (snd_seq_connect_from(seq->seq, seq->port, address.client, address.port) < 0)
            return fail(QStringLiteral("the MIDI port \"%1\" cannot be connected").arg(from));
    }
    const int count = snd_seq_poll_descriptors_count(seq->seq, POLLIN);
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)));
    snd_seq_poll_descriptors(seq->seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    // Installed only once every step has succeeded; any earlier failure leaves the object closed.
    seq_ = std::move(seq);
    for (const pollfd& fd : fds) {
        auto* notifier = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &MidiInput::read);
        notifiers_.push_back(notifier);
    }
    return true;
}

void MidiInput::close()
{
    // Notifiers go before the sequencer, so none keeps watching a descriptor of a closed handle.
    for (QSocketNotifier* n : notifiers_)
        delete n;
    notifiers_.clear();
    seq_.reset();
}

void MidiInput::read()
{
    if (!seq_)
        return;
    snd_seq_event_t* event = nullptr;
    // In non-blocking mode the input call returns a negative value once the queue is empty, which
    // ends the loop.
    while (snd_seq_event_input(seq_->seq, &event) >= 0 && event) {
        if (event->type == SND_SEQ_EVENT_NOTEON || event->type == SND_SEQ_EVENT_NOTEOFF) {
            MidiNote note;
            // ALSA channels count from 0, so channel 0 becomes 1 and 15 becomes 16.
            note.channel = event->data.note.channel + 1;
            note.number = event->data.note.note;
            // A note on with velocity 0 is reported as a note off.
            note.on = event->type == SND_SEQ_EVENT_NOTEON && event->data.note.velocity > 0;
            emit noteArrived(note);
        }
        event = nullptr;
    }
}

QStringList readableMidiPorts(QString* why)
{
    snd_seq_t* seq = nullptr;
    sound::silenceSoundLibraryMessages();
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        if (why)
            *why = QStringLiteral("the ALSA sequencer cannot be opened");
        return {};
    }
    QStringList ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // A client id of -1 makes the first query return the lowest client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // Skips this query's own client.
        if (id == snd_seq_client_id(seq))
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Only ports that can be read and subscribed to and are not hidden from export; listed
            // as, for example, "20:0 name".
            if ((caps & SND_SEQ_PORT_CAP_READ) && (caps & SND_SEQ_PORT_CAP_SUBS_READ) &&
                !(caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                ports << QStringLiteral("%1:%2 %3")
                             .arg(id)
                             .arg(snd_seq_port_info_get_port(port))
                             .arg(QString::fromLocal8Bit(snd_seq_port_info_get_name(port)));
        }
    }
    snd_seq_close(seq);
    return ports;
}

} // namespace fretlore::listening
