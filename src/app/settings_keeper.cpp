#include "app/settings_keeper.h"

#include "app/error_handling.h"
#include "app/pages/options_page.h"
#include "app/preferences.h"
#include "app/window_size.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/types.h"
#include "music/own_tunings.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QSpinBox>
#include <QWidget>

namespace fretlore {

namespace {

// Which row a tuning was chosen from, in words that survive a change of the list: a catalogue row by
// its number, a tuning of one's own by its name (its row moves when one before it is deleted).
QString tuningRowIdentity(int row)
{
    if (row < kTuningCount)
        return QStringLiteral("catalogue:%1").arg(row);
    const int own = row - kTuningCount;
    if (own < ownTunings().count())
        return QStringLiteral("mine:") + QString::fromStdString(ownTunings().all()[static_cast<std::size_t>(own)].name);
    return {};
}

} // namespace

SettingsKeeper::SettingsKeeper(QWidget& window, OptionsPage& options, FretboardController& fretboard, QString path,
                               Preferences& preferences, OutputList outputs)
    : QObject(&window), window_(window), options_(options), fretboard_(fretboard), path_(std::move(path)),
      preferences_(preferences), outputs_(std::move(outputs))
{
    window_.installEventFilter(this);
    // Each fretboard type remembers the tuning last chosen on it.
    connect(&fretboard_, &FretboardController::tuningChanged, this, [this] {
        const FretboardState& board = fretboard_.state().fretboard;
        tuningByType_[board.type] = QString::fromStdString(fretboard_.state().model.tuning().text());
        tuningRowByType_[board.type] = tuningRowIdentity(board.tuningRow);
    });
}

void SettingsKeeper::apply()
{
    applySettingsFile();
    applyPreferences();
}

void SettingsKeeper::applyPreferences()
{
    for (int type = 0; type < kFretboardTypeCount; ++type) {
        if (const auto tuning = preferences_.value(QStringLiteral("neck.tuning.%1").arg(type)))
            tuningByType_[type] = *tuning;
        if (const auto row = preferences_.value(QStringLiteral("neck.tuning.row.%1").arg(type)))
            tuningRowByType_[type] = *row;
    }
    // The remembered tuning of the fretboard shown, when it is still listed for it: the very row when
    // it still holds those notes (a tuning of one's own may share its notes with a catalogue row),
    // else the first row with those notes.
    const FretboardState& board = fretboard_.state().fretboard;
    if (const auto remembered = tuningByType_.find(board.type); remembered != tuningByType_.end()) {
        const std::vector<int> rows = listedRows(fretboardType(board.type).tuningRun());
        const auto holdsNotes = [&](int row) {
            return QString::fromStdString(listedTuningString(row)) == remembered->second;
        };
        const auto identity = tuningRowByType_.find(board.type);
        auto chosen = std::find_if(rows.begin(), rows.end(), [&](int row) {
            return identity != tuningRowByType_.end() && tuningRowIdentity(row) == identity->second && holdsNotes(row);
        });
        if (chosen == rows.end())
            chosen = std::find_if(rows.begin(), rows.end(), holdsNotes);
        if (chosen != rows.end())
            fretboard_.selectTuning(*chosen);
    }
    options_.capoBox()->setValue(preferences_.integer(QStringLiteral("neck.capo"), 0, 0, kHighestCapo));
    // The size kept for the next start (this start may have had FRETLORE_SCALE instead).
    if (const auto size = readWindowSize(preferences_.text(QString::fromLatin1(kWindowSizeKey))))
        options_.setChosenWindowSize(*size);
}

void SettingsKeeper::savePreferences()
{
    preferences_.set(QStringLiteral("neck.capo"), QString::number(fretboard_.capo()));
    preferences_.set(QString::fromLatin1(kWindowSizeKey), QString::number(options_.chosenWindowSize()));
    for (const auto& [type, tuning] : tuningByType_)
        preferences_.set(QStringLiteral("neck.tuning.%1").arg(type), tuning);
    for (const auto& [type, row] : tuningRowByType_)
        preferences_.set(QStringLiteral("neck.tuning.row.%1").arg(type), row);
    preferences_.save();
}

void SettingsKeeper::applySettingsFile()
{
    const QStringList lines = readSettingsLines(path_);
    if (lines.isEmpty() && !QFile::exists(path_))
        return;
    const Settings s = parseSettings(lines);

    // The order of the lines in which they take effect: the fretboard first, the keyboard strip
    // after the other display options.
    options_.fretboardTypeButtons()->button(s.fretboardType)->setChecked(true);
    options_.splashBox()->setChecked(s.showSplash);
    options_.dotButtons()->button(s.dotStyle)->setChecked(true);
    options_.leftHandedBox()->setChecked(s.leftHanded);
    options_.keyNamesBox()->setChecked(s.keyNames);
    options_.fretNumbersBox()->setChecked(s.fretNumbers);
    options_.keyboardBox()->setChecked(s.keyboardShown);

    sound_ = s.sound;
    // A device that is no longer there leaves the first output selected, and that one is saved.
    const QStringList outputs = outputs_ ? outputs_() : QStringList();
    sound_.deviceItem = outputItemOf(outputs, s.sound.device);
    sound_.device = outputs.isEmpty() ? s.sound.device : outputs.at(sound_.deviceItem);
}

Settings SettingsKeeper::current() const
{
    const DrawingState& state = fretboard_.state();
    Settings s;
    s.showSplash = options_.splashBox()->isChecked();
    s.fretboardType = state.fretboard.type;
    s.dotStyle = static_cast<int>(state.display.dotStyle);
    s.leftHanded = state.fretboard.leftHanded;
    s.keyboardShown = state.fretboard.keyboardShown;
    s.keyNames = state.fretboard.keyNames;
    s.fretNumbers = state.fretboard.fretNumbers;
    s.sound = sound_;
    if (s.sound.device.isEmpty() && outputs_) {
        const QStringList outputs = outputs_();
        if (!outputs.isEmpty())
            s.sound.device = outputs.front();
    }
    return s;
}

void SettingsKeeper::save()
{
    // Without a configuration folder nothing is saved; the start said so once.
    if (path_.isEmpty())
        return;
    try {
        writeSettings(path_, current());
        savePreferences();
    } catch (const std::exception& e) {
        qWarning("fretlore: %s", e.what());
        FretloreApplication::errorHandler().handle();
    }
}

bool SettingsKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

} // namespace fretlore
