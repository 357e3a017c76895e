/*
 * Decides the window's size as a percentage. readWindowSize turns a factor or a percentage into
 * one of kWindowSizes. windowSizeAtStart prefers the environment variable, then the preferences,
 * then 100. applyWindowSize records the choice and scales QT_SCALE_FACTOR, which Qt reads when the
 * application object is created.
 */
#include "app/window_size.h"

#include "app/preferences.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace fretlore {

namespace {

// Stays 100 until applyWindowSize runs; appliedWindowSize reports it.
int applied = 100;

bool isWindowSize(int percent) { return std::ranges::find(kWindowSizes, percent) != kWindowSizes.end(); }

} // namespace

std::optional<int> readWindowSize(const QString& text)
{
    QString t = text.trimmed();
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A factor (1.25) or a percentage (125).
    const double size = !percent && value <= 4 ? value * 100 : value;
    const long rounded = std::lround(size);
    // Non-whole percentages and unlisted sizes are refused: "1.255" gives 125.5 and is rejected.
    if (std::abs(size - static_cast<double>(rounded)) > 1e-9 || !isWindowSize(static_cast<int>(rounded)))
        return std::nullopt;
    return static_cast<int>(rounded);
}

int windowSizeAtStart(const Preferences& preferences, QString* warning)
{
    if (qEnvironmentVariableIsSet(kWindowSizeVariable)) {
        const QString text = qEnvironmentVariable(kWindowSizeVariable);
        if (const auto size = readWindowSize(text))
            return *size;
        // A bad variable only warns; the preferences are still consulted.
        if (warning)
            *warning = QStringLiteral("%1=%2 is not a window size (100, 125, 150 or 200 percent); it is ignored")
                           .arg(QLatin1String(kWindowSizeVariable), text.left(40));
    }
    if (const auto size = readWindowSize(preferences.text(QString::fromLatin1(kWindowSizeKey))))
        return *size;
    return 100;
}

void applyWindowSize(int percent)
{
    applied = isWindowSize(percent) ? percent : 100;
    if (applied == 100)
        return;
    double factor = 1;
    // A valid positive QT_SCALE_FACTOR already set is multiplied in: 2 with 125 percent becomes
    // 2.5.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        bool ok = false;
        const double set = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (ok && std::isfinite(set) && set > 0)
            factor = set;
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * applied / 100.0));
}

int appliedWindowSize() { return applied; }

} // namespace fretlore
