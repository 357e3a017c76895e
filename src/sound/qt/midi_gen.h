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

class TMidiGen : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Volume READ Volume WRITE setVolume)
    Q_PROPERTY(int Pan READ Pan WRITE setPan)
    Q_PROPERTY(int Reverb READ Reverb WRITE setReverb)
    Q_PROPERTY(int Chorus READ Chorus WRITE setChorus)
    Q_PROPERTY(bool Sustain READ Sustain WRITE setSustain)
    Q_PROPERTY(int Modulation READ Modulation WRITE setModulation)
    Q_PROPERTY(int PitchBend READ PitchBend WRITE setPitchBend)
    Q_PROPERTY(int PBDelay READ PBDelay WRITE setPBDelay)
    Q_PROPERTY(int PBDuration READ PBDuration WRITE setPBDuration)
    Q_PROPERTY(uint Duration READ Duration WRITE setDuration)
    Q_PROPERTY(TMGNote Note READ Note WRITE setNote)
    Q_PROPERTY(int Octave READ Octave WRITE setOctave)
    Q_PROPERTY(TMGInstrument Instrument READ Instrument WRITE setInstrument)
    Q_PROPERTY(TMGChannel Channel READ Channel WRITE setChannel)
    Q_PROPERTY(uint Loops READ Loops WRITE setLoops)
    Q_PROPERTY(bool IsPlaying READ IsPlaying)

public:
    enum TMGNote { mgC, mgCsharp, mgD, mgDsharp, mgE, mgF, mgFsharp, mgG, mgGsharp, mgA, mgAsharp, mgB };
    Q_ENUM(TMGNote)

    enum TMGChannel {
        mgCh01,
        mgCh02,
        mgCh03,
        mgCh04,
        mgCh05,
        mgCh06,
        mgCh07,
        mgCh08,
        mgCh09,
        mgCh10,
        mgCh11,
        mgCh12,
        mgCh13,
        mgCh14,
        mgCh15,
        mgCh16,
    };
    Q_ENUM(TMGChannel)

    // 0..127 the General MIDI programs; 128..174 the percussion sounds of keys 35..81, played on the
    // drum channel.
    enum TMGInstrument {
        // 0
        mgAcousticGrandPiano,
        mgBrightAcousticPiano,
        mgElectricGrandPiano,
        mgHonkyTonkPiano,
        mgElectricPiano1,
        mgElectricPiano2,
        mgHarpsichord,
        mgClavinet,
        // 8
        mgCelesta,
        mgGlockenspiel,
        mgMusicBox,
        mgVibraphone,
        mgMarimba,
        mgXylophone,
        mgTubularBells,
        mgDulcimer,
        // 16
        mgDrawbarOrgan,
        mgPercussiveOrgan,
        mgRockOrgan,
        mgChurchOrgan,
        mgReedOrgan,
        mgAccordion,
        mgHarmonica,
        mgTangoAccordion,
        // 24
        mgAcousticNylonGuitar,
        mgAcousticSteelGuitar,
        mgElectricJazzGuitar,
        mgElectricCleanGuitar,
        mgElectricMutedGuitar,
        mgOverdrivenGuitar,
        mgDistortionGuitar,
        mgGuitarHarmonics,
        // 32
        mgAcousticBass,
        mgElectricFingeredBass,
        mgElectricPickedBass,
        mgFretlessBass,
        mgSlapBass1,
        mgSlapBass2,
        mgSynthBass1,
        mgSynthBass2,
        // 40
        mgViolin,
        mgViola,
        mgCello,
        mgContrabass,
        mgTremoloStrings,
        mgPizzicatoStrings,
        mgOrchestralHarp,
        mgTimpani,
        // 48
        mgStringEnsemble1,
        mgStringEnsemble2,
        mgSynthStrings1,
        mgSynthStrings2,
        mgChoirAahs,
        mgVoiceOohs,
        mgSynthVoice,
        mgOrchestraHit,
        // 56
        mgTrumpet,
        mgTrombone,
        mgTuba,
        mgMutedTrumpet,
        mgFrenchHorn,
        mgBrassSection,
        mgSynthBrass1,
        mgSynthBrass2,
        // 64
        mgSopranoSax,
        mgAltoSax,
        mgTenorSax,
        mgBaritoneSax,
        mgOboe,
        mgEnglishHorn,
        mgBassoon,
        mgClarinet,
        // 72
        mgPiccolo,
        mgFlute,
        mgRecorder,
        mgPanFlute,
        mgBlownBottle,
        mgShakuhachi,
        mgWhistle,
        mgOcarina,
        // 80
        mgSquareLead,
        mgSawtoothLead,
        mgCalliopeLead,
        mgChiffLead,
        mgCharangLead,
        mgVoiceLead,
        mgFifthsLead,
        mgBassAndLead,
        // 88
        mgNewAgePad,
        mgWarmPad,
        mgPolySynthPad,
        mgChoirPad,
        mgBowedPad,
        mgMetallicPad,
        mgHaloPad,
        mgSweepPad,
        // 96
        mgSynthFXRain,
        mgSynthFXSoundtrack,
        mgSynthFXCrystal,
        mgSynthFXAtmosphere,
        mgSynthFXBrightness,
        mgSynthFXGoblins,
        mgSynthFXEchoes,
        mgSynthFXSciFi,
        // 104
        mgSitar,
        mgBanjo,
        mgShamisen,
        mgKoto,
        mgKalimba,
        mgBagpipe,
        mgFiddle,
        mgShanai,
        // 112
        mgTinkleBell,
        mgAgogo,
        mgSteelDrums,
        mgWoodblock,
        mgTaikoDrum,
        mgMelodicTom,
        mgSynthDrum,
        mgReverseCymbal,
        // 120
        mgGuitarFretNoise,
        mgBreathNoise,
        mgSeashore,
        mgBirdTweet,
        mgTelephoneRing,
        mgHelicopter,
        mgApplause,
        mgGunshot,
        // 128
        mgAcousticBassDrum,
        mgBassDrum1,
        mgSideStick,
        mgAcousticSnare,
        mgHandClap,
        mgElectricSnare,
        mgLowFloorTom,
        mgClosedHiHat,
        // 136
        mgHighFloorTom,
        mgPedalHiHat,
        mgLowTom,
        mgOpenHiHat,
        mgLowMidTom,
        mgHiMidTom,
        mgCrashCymbal1,
        mgHighTom,
        // 144
        mgRideCymbal1,
        mgChineseCymbal,
        mgRideBell,
        mgTambourine,
        mgSplashCymbal,
        mgCowbell,
        mgCrashCymbal2,
        mgVibraslap,
        // 152
        mgRideCymbal2,
        mgHiBongo,
        mgLowBongo,
        mgMuteHiConga,
        mgOpenHiConga,
        mgLowConga,
        mgHighTimbale,
        mgLowTimbale,
        // 160
        mgHighAgogo,
        mgLowAgogo,
        mgCabasa,
        mgMaracas,
        mgShortWhistle,
        mgLongWhistle,
        mgShortGuiro,
        mgLongGuiro,
        // 168
        mgClaves,
        mgHiWoodBlock,
        mgLowWoodBlock,
        mgMuteCuica,
        mgOpenCuica,
        mgMuteTriangle,
        mgOpenTriangle,
    };
    Q_ENUM(TMGInstrument)

    // A player on the program's shared output (built-in synthesizer and ALSA sequencer ports).
    explicit TMidiGen(QObject* parent = nullptr);
    // A player on the given service, which must outlive it.
    explicit TMidiGen(sound::MidiStreamService* service, QObject* parent = nullptr);
    ~TMidiGen() override;

    TMidiGen(const TMidiGen&) = delete;
    TMidiGen& operator=(const TMidiGen&) = delete;

    // Parses the text and plays it; true when the stream was queued and started. Returns at once.
    bool PlayString(const QString& text);
    // Note number n (clamped to 0..127) for Duration ticks.
    bool PlayNote(int n);
    // PlayNote(Note + Octave * 12).
    bool Play();
    // Ends the current stream early, unless it has not played its first event yet.
    void Stop();
    // Device of later streams (-1: the built-in synthesizer); whether the id is on the output list.
    bool SetDevice(int id);
    int Device() const { return device_; }
    // True while a stream is open, otherwise whether the selected device can be opened.
    bool MidiAvailable();

    bool IsPlaying() const { return open_; }
    bool IsReady() const { return ready_; }

    int Volume() const { return settings_.volume; }
    void setVolume(int v);
    int Pan() const { return settings_.pan; }
    void setPan(int v);
    int Reverb() const { return settings_.reverb; }
    void setReverb(int v);
    int Chorus() const { return settings_.chorus; }
    void setChorus(int v);
    bool Sustain() const { return settings_.sustain; }
    void setSustain(bool on);
    int Modulation() const { return settings_.modulation; }
    void setModulation(int v);
    int PitchBend() const { return settings_.pitchBend; }
    void setPitchBend(int v);
    int PBDelay() const { return settings_.pbDelay; }
    void setPBDelay(int v);
    int PBDuration() const { return settings_.pbDuration; }
    void setPBDuration(int v);
    uint Duration() const { return settings_.duration; }
    void setDuration(uint ticks);
    TMGNote Note() const { return note_; }
    void setNote(TMGNote n);
    int Octave() const { return settings_.octave; }
    void setOctave(int v);
    TMGInstrument Instrument() const { return static_cast<TMGInstrument>(settings_.instrument); }
    void setInstrument(TMGInstrument i);
    TMGChannel Channel() const { return static_cast<TMGChannel>(settings_.channel); }
    void setChannel(TMGChannel c);
    uint Loops() const { return loops_; }
    void setLoops(uint n) { loops_ = n; }

    // The settings that the parser and the stream builder read.
    const sound::MidiGenSettings& settings() const { return settings_; }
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
    sound::MidiGenSettings settings_;
    TMGNote note_ = mgC;
    uint loops_ = 1;
    int device_ = -1;

    sound::StreamBuffer buffer_;
    bool active_ = false; // this player opened the service's stream and has not seen it closed
    bool open_ = false;   // open flag; IsPlaying
    bool loop_ = false;   // loop flag
    uint loopsLeft_ = 0;
    bool ready_ = true;
    bool awaitingPosition_ = false;
};

} // namespace fretlore
