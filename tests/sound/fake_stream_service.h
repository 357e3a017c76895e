#pragma once
// A stream service that plays nothing: it records the calls, opens and closes at once (through the
// event loop, like a real one) and lets the test decide when the first event has played and when
// the buffer has run out.

#include "sound/qt/midi_stream_service.h"

#include <QStringList>

namespace fretlore::sound::testing {

class FakeStreamService : public MidiStreamService {
public:
    int devices = 0;
    bool probeOk = true;
    bool openOk = true;
    bool queueOk = true;

    QStringList calls;
    StreamBuffer lastQueued;
    int queueCount = 0;
    int openCount = 0;
    bool streamOpen = false;
    bool bufferPending = false;

    QStringList outputNames() override
    {
        QStringList names{QStringLiteral("Built-in synthesizer")};
        for (int i = 0; i < devices; ++i)
            names.append(QStringLiteral("Port %1").arg(i));
        return names;
    }
    int deviceCount() override { return devices; }
    bool probe(int device) override
    {
        calls.append(QStringLiteral("probe %1").arg(device));
        return probeOk;
    }
    bool open(int device) override
    {
        calls.append(QStringLiteral("open %1").arg(device));
        if (!openOk || streamOpen)
            return false;
        streamOpen = true;
        ++openCount;
        post(Notification::Opened);
        return true;
    }
    bool setTimeDivision(int ticks) override
    {
        calls.append(QStringLiteral("division %1").arg(ticks));
        return streamOpen;
    }
    bool reset() override
    {
        calls.append(QStringLiteral("reset"));
        return streamOpen;
    }
    bool queue(const StreamBuffer& buffer) override
    {
        calls.append(QStringLiteral("queue"));
        if (!streamOpen || !queueOk)
            return false;
        lastQueued = buffer;
        ++queueCount;
        bufferPending = true;
        return true;
    }
    bool restart() override
    {
        calls.append(QStringLiteral("restart"));
        return streamOpen;
    }
    bool stop() override
    {
        calls.append(QStringLiteral("stop"));
        if (bufferPending) {
            bufferPending = false;
            post(Notification::Done);
        }
        return streamOpen;
    }
    bool close() override
    {
        calls.append(QStringLiteral("close"));
        if (!streamOpen)
            return false;
        streamOpen = false;
        post(Notification::Closed);
        return true;
    }

    // The flagged first event has been played.
    void playFirstEvent() { post(Notification::Position); }
    // The buffer has been played to its end.
    void finishBuffer()
    {
        bufferPending = false;
        post(Notification::Done);
    }
};

} // namespace fretlore::sound::testing
