#include "app/settings_keeper.h"

#include "app/error_handling.h"
#include "app/pages/options_page.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace fretlore {

SettingsKeeper::SettingsKeeper(QWidget& window, OptionsPage& options, FretboardController& fretboard, QString path,
                               OutputList outputs)
    : QObject(&window), window_(window), options_(options), fretboard_(fretboard), path_(std::move(path)),
      outputs_(std::move(outputs))
{
    window_.installEventFilter(this);
}

void SettingsKeeper::apply()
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
