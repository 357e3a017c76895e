#pragma once
// The "Sound settings" group of the Options page: output, instrument, synth pad sound, volume, the
// chord and note intervals, the playing pattern and the number of octaves. Every choice is written
// into the sound settings at once (and so into the settings file); some of them replay the current
// sound as a preview while the Options page is shown.

#include "app/settings.h"

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QSlider;

namespace fretlore {

struct DrawingState;
class Playback;

class SoundSettingsGroup : public QGroupBox {
    Q_OBJECT

public:
    // An open list shows at most this many items and scrolls the rest.
    static constexpr int kMaxVisibleRows = 20;

    // outputs: the output list, item 0 (the built-in synthesizer) first.
    SoundSettingsGroup(const DrawingState& state, SoundSettings& sound, Playback& playback, const QStringList& outputs,
                       QWidget* parent = nullptr);

    // Whether the Options page is shown: the previews play only there.
    void setOptionsShown(std::function<bool()> shown) { optionsShown_ = std::move(shown); }

    QComboBox* outputList() const { return outputs_; }
    QComboBox* instrumentList() const { return instruments_; }
    QComboBox* synthSoundList() const { return pads_; }
    QSlider* volumeSlider() const { return volume_; }
    QSlider* chordIntervalSlider() const { return chordInterval_; }
    QSlider* noteIntervalSlider() const { return noteInterval_; }
    QLabel* volumeCaption() const { return volumeCaption_; }
    QLabel* chordIntervalCaption() const { return chordIntervalCaption_; }
    QLabel* noteIntervalCaption() const { return noteIntervalCaption_; }
    QComboBox* patternList() const { return patterns_; }
    QComboBox* octaveList() const { return octaves_; }
    // One line about an output that cannot be opened; empty otherwise.
    QLabel* statusLine() const { return status_; }

    static QString volumeText(int position);
    static QString chordIntervalText(int position);
    static QString noteIntervalText(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* addLabel(const QString& text, const char* name);
    QComboBox* addList(const char* name);
    QSlider* addSlider(const char* name, int minimum, int maximum);
    void placeControls();
    void connectHandlers();
    bool onOptionsPage() const;

    const DrawingState& state_;
    std::function<bool()> optionsShown_;
    SoundSettings& sound_;
    Playback& playback_;
    QComboBox* outputs_;
    QComboBox* instruments_;
    QComboBox* pads_;
    QSlider* volume_;
    QSlider* chordInterval_;
    QSlider* noteInterval_;
    QLabel* volumeCaption_;
    QLabel* chordIntervalCaption_;
    QLabel* noteIntervalCaption_;
    QComboBox* patterns_;
    QComboBox* octaves_;
    QLabel* outputCaption_;
    QLabel* instrumentCaption_;
    QLabel* padCaption_;
    QLabel* patternCaption_;
    QLabel* octaveCaption_;
    QLabel* status_;
};

} // namespace fretlore
