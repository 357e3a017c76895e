#pragma once
// The progressions window: a song's chords typed in, voice-led in the family, strings, frets and capo
// chosen, shown as a strip of chord boxes with the current chord on the neck, played at a tempo with
// the sounding box lit, and kept as a small text file.

#include "fretboard/qt/renderer.h"
#include "fretboard/scene.h"
#include "progressions/performance.h"
#include "progressions/planner.h"
#include "progressions/progression_file.h"
#include "sound/phrase.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace fretlore {

class ChartStore;

// The chords as boxes in a row, the selected one framed and the sounding one lit.
class ChordStrip : public QWidget {
    Q_OBJECT

public:
    explicit ChordStrip(QWidget* parent = nullptr);

    void setPlan(const PlannedProgression* plan);
    // How the boxes name the chords and write their captions.
    void setNaming(NoteNaming naming);
    void setSelected(std::optional<std::size_t> index);
    void setSounding(std::optional<std::size_t> index);
    std::optional<std::size_t> selected() const { return selected_; }
    std::optional<std::size_t> sounding() const { return sounding_; }
    // Where a chord's box lies.
    QRect boxRect(std::size_t index) const;

signals:
    void chordClicked(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const PlannedProgression* plan_ = nullptr;
    NoteNaming naming_ = NoteNaming::Program;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> sounding_;
};

// The neck with one chord's voicing on it, drawn by the fretboard renderer.
class ProgressionBoard : public QWidget {
    Q_OBJECT

public:
    explicit ProgressionBoard(QWidget* parent = nullptr);
    // The board and hand of the main window, on the plan's neck (its tuning and capo).
    void show(const Scene& main, const Neck& neck, const PlannedChord* chord);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Scene scene_;
    FretboardRenderer renderer_{scene_};
    std::optional<int> loadedPicture_;
    bool loadedLeft_ = false;
    QImage picture_;
};

class ProgressionWindow : public QWidget {
    Q_OBJECT

public:
    // Plays a phrase with its settings (loops 0 repeats it until stopped); stops what plays.
    using Play = std::function<void(const sound::Phrase& phrase, const sound::PlayerSettings& settings)>;
    using Stop = std::function<void()>;
    // Writes the sheet where the player chooses; true when it was written.
    using SaveSheet = std::function<bool(const PlannedProgression& plan, const std::string& title)>;
    // Asks for a file to open or save ("" when the player cancels).
    using ChooseFile = std::function<QString(bool forSaving, const QString& suggested)>;
    // The file last opened or saved, kept for the next start; returns why it could not be kept.
    using RememberFile = std::function<QString(const QString& path)>;

    ProgressionWindow(const Scene& main, std::shared_ptr<const ChartStore> charts, Play play, Stop stop,
                      QWidget* parent = nullptr);
    ~ProgressionWindow() override;

    void setSaveSheet(SaveSheet save) { saveSheet_ = std::move(save); }
    void setChooseFile(ChooseFile choose) { choose_ = std::move(choose); }
    void setRememberFile(RememberFile remember) { remember_ = std::move(remember); }

    // The main window's board, tuning or note names changed.
    void followMainWindow();

    // The document the controls show, and the controls set from one.
    ProgressionDocument document() const;
    void setDocument(const ProgressionDocument& document);
    const std::optional<PlannedProgression>& plan() const { return plan_; }
    // Why the chords could not be read; empty when they were.
    QString problem() const;

    // Opens or saves a file; returns why not, empty when it was done.
    QString openFile(const QString& path);
    QString saveFile(const QString& path);

    void play(bool loop);
    void stop();
    // A tempo changed while it plays is taken up on the next beat.
    void tempoChanged();
    bool playing() const { return playing_; }
    void selectChord(std::size_t index);
    // The selected chord moves to its next voicing and is pinned there; unpin lets it go again.
    void nextVoicing();
    void unpin();

    QPlainTextEdit* chordsField() const { return chords_; }
    ChordStrip* strip() const { return strip_; }
    ProgressionBoard* board() const { return board_; }
    QLabel* summaryLabel() const { return summary_; }
    QComboBox* familyBox() const { return family_; }
    QComboBox* stringsBox() const { return strings_; }
    QComboBox* capoBox() const { return capo_; }
    QSpinBox* tempoBox() const { return tempo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void replan();
    void showChord();
    void tick();
    // Plays the performance from a beat of it (0: from the start, and then round and round in a loop).
    void playFrom(int beat);
    QWidget* fileDialogParent();
    void openAsked();
    void saveAsked();
    void sheetAsked();

    const Scene& main_;
    std::shared_ptr<const ChartStore> charts_;
    Play play_;
    Stop stop_;
    SaveSheet saveSheet_;
    ChooseFile choose_;
    RememberFile remember_;

    std::optional<PlannedProgression> plan_;
    std::map<int, Voicing> pins_;
    QString problem_;
    // What sounds now: the performance from a beat at a tempo, since the clock started; a loop from
    // the start repeats it. The hand-off plays the performance on from another beat.
    PerformanceSettings performed_;
    std::optional<Performance> performance_;
    int performanceBeat_ = 0;
    int performanceTempo_ = 0;
    bool performanceRepeats_ = false;
    QElapsedTimer clock_;
    QTimer ticker_;
    QTimer handOff_;
    int handOffBeat_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool restoring_ = false;
    QString title_;

    QPlainTextEdit* chords_ = nullptr;
    QComboBox* family_ = nullptr;
    QComboBox* strings_ = nullptr;
    QCheckBox* inFrets_ = nullptr;
    QSpinBox* lowFret_ = nullptr;
    QSpinBox* highFret_ = nullptr;
    QCheckBox* topStep_ = nullptr;
    QComboBox* capo_ = nullptr;
    QSpinBox* transpose_ = nullptr;
    QComboBox* key_ = nullptr;
    QComboBox* metre_ = nullptr;
    QSpinBox* tempo_ = nullptr;
    QComboBox* pattern_ = nullptr;
    QCheckBox* countIn_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* loopButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* chordInfo_ = nullptr;
    ChordStrip* strip_ = nullptr;
    QScrollArea* stripScroll_ = nullptr;
    ProgressionBoard* board_ = nullptr;
};

} // namespace fretlore
