// The window's size: how it is written, where the size of a start comes from, and how it reaches Qt.
#include "app/preferences.h"
#include "app/window_size.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace fretlore {
namespace {

// Sets environment variables for one test and puts back what was there.
class Environment {
public:
    // Records the variable's value before the test the first time it is touched, then sets it.
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    // Records the variable's value before the test the first time it is touched, then removes it.
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    // Puts each touched variable back: the saved value is set again, and a variable that was not
    // set before is removed.
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    }

private:
    // Only the first call for a name records it, so a later set or unset in the same test cannot
    // overwrite the value from before the test.
    void remember(const char* name)
    {
        for (const auto& kept : saved_)
            if (kept.first == name)
                return;
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Each name with its value before the test, or nullopt when it was not set, which is kept
    // apart from a variable set to an empty value.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

TEST(WindowSize, IsWrittenAsAPercentageOrAFactor)
{
    // Only 100, 125, 150 and 200 are accepted, written as a percentage with an optional % and
    // surrounding spaces, or as a factor: "1.25" gives 125 and "200.0" gives 200. Sizes not
    // offered, such as 110, 1.3 and 3, are rejected, as are zero, negatives, empty text, words,
    // nan, inf, a doubled % and a lone %.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"100", 100}, {"125", 125},   {"150%", 150}, {" 200 ", 200}, {"1", 100},    {"1.25", 125}, {"1.5", 150},
        {"2", 200},   {"200.0", 200}, {"110", {}},   {"1.3", {}},    {"3", {}},     {"0", {}},     {"-125", {}},
        {"", {}},     {"abc", {}},    {"nan", {}},   {"inf", {}},    {"125%%", {}}, {"%", {}},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(readWindowSize(QString::fromLatin1(text)), size) << text;
}

TEST(WindowSize, ComesFromTheVariableElseThePreferencesElseIsNatural)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Environment env;
    env.set("FRETLORE_CONFIG_DIR", dir.path().toUtf8());
    env.unset("FRETLORE_SCALE");
    // Each start reads the preferences afresh, as the program does.
    const auto atStart = [](QString* warning) { return windowSizeAtStart(Preferences::ofConfigFolder(), warning); };
    QString warning;
    EXPECT_EQ(atStart(&warning), 100) << "no preferences file";

    Preferences preferences = Preferences::ofConfigFolder();
    preferences.set(QString::fromLatin1(kWindowSizeKey), QStringLiteral("150"));
    preferences.save();
    EXPECT_EQ(atStart(&warning), 150);
    env.set("FRETLORE_SCALE", "2");
    EXPECT_EQ(atStart(&warning), 200);
    EXPECT_TRUE(warning.isEmpty());
    env.set("FRETLORE_SCALE", "huge");
    // The bad variable is passed over, and the 150 from the preferences applies again, along with
    // a warning naming the variable.
    EXPECT_EQ(atStart(&warning), 150) << "a bad variable is passed over";
    EXPECT_EQ(warning, QStringLiteral("FRETLORE_SCALE=huge is not a window size (100, 125, 150 or 200 percent); it is "
                                      "ignored"));

    env.unset("FRETLORE_SCALE");
    preferences.set(QString::fromLatin1(kWindowSizeKey), QStringLiteral("175"));
    preferences.save();
    // An unoffered size in the preferences gives the natural 100, not a near size.
    EXPECT_EQ(atStart(&warning), 100) << "a size the Options page does not offer";
    env.unset("FRETLORE_CONFIG_DIR");
    env.unset("HOME");
    env.unset("XDG_CONFIG_HOME");
    // With no configuration folder at all, the natural size is still given.
    EXPECT_EQ(atStart(&warning), 100) << "no configuration folder at all";
}

TEST(WindowSize, ScalesWhateverScaleFactorIsAlreadySet)
{
    Environment env;
    env.unset("QT_SCALE_FACTOR");
    // Applying a size multiplies any QT_SCALE_FACTOR already set: with nothing set, 150 gives 1.5,
    // and with 2 set, 125 gives 2 × 1.25 = 2.5. The natural size 100 leaves the variable alone,
    // and appliedWindowSize reports the size last applied.
    applyWindowSize(100);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) << "the natural size sets nothing";
    applyWindowSize(150);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "1.5");
    EXPECT_EQ(appliedWindowSize(), 150);
    env.set("QT_SCALE_FACTOR", "2");
    applyWindowSize(125);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "2.5");
    applyWindowSize(100);
    EXPECT_EQ(appliedWindowSize(), 100);
}

} // namespace
} // namespace fretlore
