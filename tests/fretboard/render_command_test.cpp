// `fretlore render`: the picture the window would show, written to a file, and a one-line error
// with exit status 2 for a bad command line.

#include "app/commands/render_command.h"
#include "app/page.h"
#include "command_run.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "music/scales.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::CommandRun;

// Runs the render command through the shared test runner and returns its exit status and its
// captured standard output and error.
CommandRun render(const QStringList& args) { return test_support::runCommand(test_support::named("render"), args); }

// Each test gets its own temporary directory, so a file written by one run cannot satisfy another
// test's checks.
class RenderCommand : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(RenderCommand, RefusesABadCommandLineWithOneLineAndNoFile)
{
    const QString png = path("out.png");
    // Each line breaks one rule: an unknown style, board type or scale, a voicing together with
    // notes, a malformed or too high fret, an unknown note name, a short or malformed tuning, a
    // missing value, no output path, an unsupported ending, or a pixel ratio that is too small,
    // too large or not a number.
    const QStringList bad[] = {
        {"--style", "balls", "-o", png},
        {"--fretboard", "9", "-o", png},
        {"--fretboard", "two", "-o", png},
        {"--scale", "Nonesuch", "-o", png},
        {"--voicing", "x 3 2 0 1 0", "--notes", "C", "-o", png},
        {"--voicing", "x 3 y 0 1 0", "-o", png},
        {"--voicing", "x 3 2 0 1 25", "-o", png},
        {"--notes", "C,H", "-o", png},
        {"--root", "H", "-o", png},
        {"--tuning", "E,B,G,D,A", "-o", png},
        {"--tuning", "row:57", "-o", png},
        {"--frets", "-o", png},
        {"--voicing", "x 3 2 0 1 0"},
        {"-o", path("out.gif")},
        {"-o"},
        {"--pixel-ratio", "0.5", "-o", png},
        {"--pixel-ratio", "5", "-o", png},
        {"--pixel-ratio", "two", "-o", png},
        {"--pixel-ratio", "nan", "-o", png},
    };
    for (const auto& args : bad) {
        const CommandRun run = render(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("fretlore: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(png)) << args.join(' ').toStdString();
    }
}

TEST_F(RenderCommand, DrawsWhatTheControllerDrawsWithTheStripAbove)
{
    const QString png = path("c.png");
    const CommandRun run = render({"--voicing", "x 3 2 0 1 0", "--style", "notes", "--root", "C", "-o", png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QImage written(png);
    // The file has 300 rows. The comparisons below take rows 0 to 138 as the keyboard strip and
    // rows 140 to 299 as the view, which leaves row 139 unchecked.
    ASSERT_EQ(written.size(), QSize(790, 300));

    // The expected picture comes from a controller set up by hand with the same style and voicing,
    // so the file must match what the controller draws directly.
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.options().setDotStyle(DotStyle::Notes);
    controller.labelDrawnNotes(Voicing::parse("x 3 2 0 1 0"));
    controller.showVoicing(Voicing::parse("x 3 2 0 1 0"));
    const auto argb = [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(argb(written.copy(0, 140, 790, 160)), argb(controller.renderer().view()));
    EXPECT_EQ(argb(written.copy(0, 0, 790, 139)), argb(controller.renderer().keyboardImage()));
}

TEST_F(RenderCommand, LeftHandedScaleOnTheSevenStringWithoutTheStrip)
{
    const QString png = path("s.png");
    const CommandRun run = render({"--fretboard", "8", "--left", "--scale", "Dorian", "D", "--no-keyboard", "-o", png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage written(png);
    // With --no-keyboard the file is only the 160-row view, so it is compared whole.
    ASSERT_EQ(written.size(), QSize(790, 160));

    // The expected picture is built with the calls the options name: root, hand, board type 8, a
    // reset of mask and range for that board, the Scales page policy, Dorian degree labels on D,
    // and the notes of the spelled scale.
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.setRoot("D");
    controller.options().setLeftHanded(true);
    controller.chooseFretboardType(8);
    controller.resetMaskAndRange();
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.setDegreeLabels(makeDegreeLabelSet(scaleFormula("Dorian"), "D"));
    controller.drawNotes(parseNoteList(join(spellScale("Dorian", "D"))));
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32),
              controller.renderer().view().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(RenderCommand, WritesJpegByExtensionAndAcceptsLetterFirstNotes)
{
    const QString jpg = path("n.JPG");
    const CommandRun run =
        render({"--notes", "Bb,D,F", "--root", "Bb", "--style", "degrees", "--tuning", "D,A,F#,D,A,D,x", "-o", jpg});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile file(jpg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading bytes are read directly, so the test recognises the JPEG by its content rather
    // than by the upper-case JPG ending.
    EXPECT_TRUE(file.read(2).startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage(jpg).size(), QSize(790, 300));
}

TEST_F(RenderCommand, AFileThatCannotBeWrittenIsARunTimeFailure)
{
    const CommandRun run = render({"-o", path("missing/dir/x.png")});
    // A write failure exits with status 1, unlike the status 2 of a bad command line, and no
    // missing directory is created along the way.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("fretlore: cannot write")) << run.err.toStdString();
    EXPECT_FALSE(QDir(path("missing")).exists());
}

TEST_F(RenderCommand, APixelRatioDrawsTheSamePictureAtThatSize)
{
    const QString png = path("c2.png");
    const CommandRun run = render({"--voicing", "x 3 2 0 1 0", "--style", "notes", "--pixel-ratio", "2", "-o", png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // At ratio 2 each dimension doubles, so 790 by 300 becomes 1580 by 600. The view then starts
    // at row 280, twice the 140 it starts at with ratio 1.
    EXPECT_EQ(QImage(png).size(), QSize(1580, 600));

    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.setPixelRatio(2);
    controller.options().setDotStyle(DotStyle::Notes);
    controller.labelDrawnNotes(Voicing::parse("x 3 2 0 1 0"));
    controller.showVoicing(Voicing::parse("x 3 2 0 1 0"));
    const auto argb = [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(argb(QImage(png).copy(0, 280, 1580, 320)), argb(controller.renderer().view()));
}

TEST_F(RenderCommand, HelpDescribesTheCommand)
{
    const CommandRun run = render({"--help"});
    EXPECT_EQ(run.status, 0);
    // Help goes to standard output with status 0, not to the error stream.
    EXPECT_TRUE(run.out.startsWith("usage: fretlore render")) << run.out.toStdString();
}

} // namespace
} // namespace fretlore
