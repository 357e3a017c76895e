#pragma once
// The note-string player. It turns a note string into one buffer of timed MIDI messages and plays
// it in the background through a MIDI stream service, reporting back through the service's
// notifications on the UI thread. One player plays one stream at a time; the ready flag refuses a
// new request until the previous stream has played its first event.

#include "sound/note_string.h"
#include "sound/qt/midi_stream_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace fretlore {

class NotePlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int volume READ volume WRITE setVolume)
    Q_PROPERTY(int pan READ pan WRITE setPan)
    Q_PROPERTY(int reverb READ reverb WRITE setReverb)
    Q_PROPERTY(int chorus READ chorus WRITE setChorus)
    Q_PROPERTY(bool sustain READ sustain WRITE setSustain)
    Q_PROPERTY(int modulation READ modulation WRITE setModulation)
    Q_PROPERTY(int pitchBend READ pitchBend WRITE setPitchBend)
    Q_PROPERTY(int pitchBendDelay READ pitchBendDelay WRITE setPitchBendDelay)
    Q_PROPERTY(int pitchBendDuration READ pitchBendDuration WRITE setPitchBendDuration)
    Q_PROPERTY(uint duration READ duration WRITE setDuration)
    Q_PROPERTY(Note note READ note WRITE setNote)
    Q_PROPERTY(int octave READ octave WRITE setOctave)
    Q_PROPERTY(Instrument instrument READ instrument WRITE setInstrument)
    Q_PROPERTY(Channel channel READ channel WRITE setChannel)
    Q_PROPERTY(uint loops READ loops WRITE setLoops)
    Q_PROPERTY(bool playing READ isPlaying)

public:
    enum class Note : int { C, CSharp, D, DSharp, E, F, FSharp, G, GSharp, A, ASharp, B };
    Q_ENUM(Note)

    enum class Channel : int {
        Channel1,
        Channel2,
        Channel3,
        Channel4,
        Channel5,
        Channel6,
        Channel7,
        Channel8,
        Channel9,
        Channel10,
        Channel11,
        Channel12,
        Channel13,
        Channel14,
        Channel15,
        Channel16,
    };
    Q_ENUM(Channel)

    // 0..127 the General MIDI programs; 128..174 the percussion sounds of keys 35..81, played on the
    // drum channel.
    enum class Instrument : int {
        // 0
        AcousticGrandPiano,
        BrightAcousticPiano,
        ElectricGrandPiano,
        HonkyTonkPiano,
        ElectricPiano1,
        ElectricPiano2,
        Harpsichord,
        Clavinet,
        // 8
        Celesta,
        Glockenspiel,
        MusicBox,
        Vibraphone,
        Marimba,
        Xylophone,
        TubularBells,
        Dulcimer,
        // 16
        DrawbarOrgan,
        PercussiveOrgan,
        RockOrgan,
        ChurchOrgan,
        ReedOrgan,
        Accordion,
        Harmonica,
        TangoAccordion,
        // 24
        AcousticNylonGuitar,
        AcousticSteelGuitar,
        ElectricJazzGuitar,
        ElectricCleanGuitar,
        ElectricMutedGuitar,
        OverdrivenGuitar,
        DistortionGuitar,
        GuitarHarmonics,
        // 32
        AcousticBass,
        ElectricFingeredBass,
        ElectricPickedBass,
        FretlessBass,
        SlapBass1,
        SlapBass2,
        SynthBass1,
        SynthBass2,
        // 40
        Violin,
        Viola,
        Cello,
        Contrabass,
        TremoloStrings,
        PizzicatoStrings,
        OrchestralHarp,
        Timpani,
        // 48
        StringEnsemble1,
        StringEnsemble2,
        SynthStrings1,
        SynthStrings2,
        ChoirAahs,
        VoiceOohs,
        SynthVoice,
        OrchestraHit,
        // 56
        Trumpet,
        Trombone,
        Tuba,
        MutedTrumpet,
        FrenchHorn,
        BrassSection,
        SynthBrass1,
        SynthBrass2,
        // 64
        SopranoSax,
        AltoSax,
        TenorSax,
        BaritoneSax,
        Oboe,
        EnglishHorn,
        Bassoon,
        Clarinet,
        // 72
        Piccolo,
        Flute,
        Recorder,
        PanFlute,
        BlownBottle,
        Shakuhachi,
        Whistle,
        Ocarina,
        // 80
        SquareLead,
        SawtoothLead,
        CalliopeLead,
        ChiffLead,
        CharangLead,
        VoiceLead,
        FifthsLead,
        BassAndLead,
        // 88
        NewAgePad,
        WarmPad,
        PolySynthPad,
        ChoirPad,
        BowedPad,
        MetallicPad,
        HaloPad,
        SweepPad,
        // 96
        SynthFXRain,
        SynthFXSoundtrack,
        SynthFXCrystal,
        SynthFXAtmosphere,
        SynthFXBrightness,
        SynthFXGoblins,
        SynthFXEchoes,
        SynthFXSciFi,
        // 104
        Sitar,
        Banjo,
        Shamisen,
        Koto,
        Kalimba,
        Bagpipe,
        Fiddle,
        Shanai,
        // 112
        TinkleBell,
        Agogo,
        SteelDrums,
        Woodblock,
        TaikoDrum,
        MelodicTom,
        SynthDrum,
        ReverseCymbal,
        // 120
        GuitarFretNoise,
        BreathNoise,
        Seashore,
        BirdTweet,
        TelephoneRing,
        Helicopter,
        Applause,
        Gunshot,
        // 128
        AcousticBassDrum,
        BassDrum1,
        SideStick,
        AcousticSnare,
        HandClap,
        ElectricSnare,
        LowFloorTom,
        ClosedHiHat,
        // 136
        HighFloorTom,
        PedalHiHat,
        LowTom,
        OpenHiHat,
        LowMidTom,
        HiMidTom,
        CrashCymbal1,
        HighTom,
        // 144
        RideCymbal1,
        ChineseCymbal,
        RideBell,
        Tambourine,
        SplashCymbal,
        Cowbell,
        CrashCymbal2,
        Vibraslap,
        // 152
        RideCymbal2,
        HiBongo,
        LowBongo,
        MuteHiConga,
        OpenHiConga,
        LowConga,
        HighTimbale,
        LowTimbale,
        // 160
        HighAgogo,
        LowAgogo,
        Cabasa,
        Maracas,
        ShortWhistle,
        LongWhistle,
        ShortGuiro,
        LongGuiro,
        // 168
        Claves,
        HiWoodBlock,
        LowWoodBlock,
        MuteCuica,
        OpenCuica,
        MuteTriangle,
        OpenTriangle,
    };
    Q_ENUM(Instrument)

    // A player on the program's shared output (built-in synthesizer and ALSA sequencer ports).
    explicit NotePlayer(QObject* parent = nullptr);
    // A player on the given service, which must outlive it.
    explicit NotePlayer(sound::MidiStreamService* service, QObject* parent = nullptr);
    ~NotePlayer() override;

    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    // Parses the text and plays it; true when the stream was queued and started. Returns at once.
    bool playString(const QString& text);
    // Note number n (clamped to 0..127) for duration() ticks.
    bool playNote(int n);
    // playNote(note + octave * 12).
    bool play();
    // Ends the current stream early, unless it has not played its first event yet.
    void stop();
    // Device of later streams (-1: the built-in synthesizer); whether the id is on the output list.
    bool setDevice(int id);
    int device() const { return device_; }
    // True while a stream is open, otherwise whether the selected device can be opened.
    bool outputAvailable();

    bool isPlaying() const { return open_; }
    bool isReady() const { return ready_; }

    // The setters clamp into each property's range.
    int volume() const { return settings_.volume; }
    void setVolume(int v);
    int pan() const { return settings_.pan; }
    void setPan(int v);
    int reverb() const { return settings_.reverb; }
    void setReverb(int v);
    int chorus() const { return settings_.chorus; }
    void setChorus(int v);
    bool sustain() const { return settings_.sustain; }
    void setSustain(bool on);
    int modulation() const { return settings_.modulation; }
    void setModulation(int v);
    int pitchBend() const { return settings_.pitchBend; }
    void setPitchBend(int v);
    int pitchBendDelay() const { return settings_.pitchBendDelay; }
    void setPitchBendDelay(int v);
    int pitchBendDuration() const { return settings_.pitchBendDuration; }
    void setPitchBendDuration(int v);
    uint duration() const { return settings_.duration; }
    void setDuration(uint ticks);
    Note note() const { return note_; }
    void setNote(Note n);
    int octave() const { return settings_.octave; }
    void setOctave(int v);
    Instrument instrument() const { return static_cast<Instrument>(settings_.instrument); }
    void setInstrument(Instrument i);
    Channel channel() const { return static_cast<Channel>(settings_.channel); }
    void setChannel(Channel c);
    uint loops() const { return loops_; }
    void setLoops(uint n) { loops_ = n; }

    // The settings that the parser and the stream builder read.
    const sound::PlayerSettings& settings() const { return settings_; }
    sound::MidiStreamService* service() const { return service_; }

    // Longest wait for a notification before a request gives up, in ms.
    static constexpr int kNotificationTimeoutMs = 5000;

private:
    bool request(const std::function<sound::ParsedNotes()>& makeList);
    bool submit();
    void closeStream();
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kNotificationTimeoutMs);

    void onOpened();
    void onPosition();
    void onDone();
    void onClosed();

    QPointer<sound::MidiStreamService> service_;
    quint64 id_;
    sound::PlayerSettings settings_;
    Note note_ = Note::C;
    uint loops_ = 1;
    int device_ = -1;

    sound::StreamBuffer buffer_;
    bool active_ = false; // this player opened the service's stream and has not seen it closed
    bool open_ = false;   // open flag; isPlaying
    bool loop_ = false;   // loop flag
    uint loopsLeft_ = 0;
    bool ready_ = true;
    bool awaitingPosition_ = false;
};

} // namespace fretlore
