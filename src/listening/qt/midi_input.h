#pragma once
// The ALSA sequencer input port "Fretlore input": any MIDI device or program can connect to it, and
// it can connect itself from a readable port by name ("20:0" or a client name).

#include "listening/held_notes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

namespace fretlore::listening {

class MidiInput : public QObject {
    Q_OBJECT
public:
    explicit MidiInput(QObject* parent = nullptr);
    ~MidiInput() override;

    // Opens the port, and connects it from `from` unless that is empty; false, with why, when the
    // sequencer or that port cannot be had.
    bool open(const QString& from, QString* why);
    void close();

signals:
    void noteArrived(const fretlore::listening::MidiNote& note);

private:
    void read();

    struct Sequencer;
    std::unique_ptr<Sequencer> seq_;
    std::vector<QSocketNotifier*> notifiers_;
};

// The ports a MIDI device or program offers for reading, as "client:port name"; empty, with why, when
// the sequencer cannot be opened.
QStringList readableMidiPorts(QString* why = nullptr);

} // namespace fretlore::listening
