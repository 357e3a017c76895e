// The dialog of "New tuning..." and "Edit...": one note per string the neck has, and a name that
// must be one.

#include "app/pages/own_tuning_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

TEST(OwnTuningDialog, OneNotePerStringAndAGoodName)
{
    OwnTuningDialog dialog(Tuning::parse("x,x,G,D,A,E,x"), QStringLiteral("Bass drop"));
    ASSERT_EQ(dialog.noteBoxes().size(), 4u) << "the strings of the bass only";
    EXPECT_EQ(dialog.noteBoxes()[0]->currentText(), "G");
    dialog.noteBoxes()[3]->setCurrentText("D");
    EXPECT_EQ(dialog.tuning().text(), "x,x,G,D,A,D,x");
    EXPECT_EQ(dialog.name(), "Bass drop");

    QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());
    for (const QString& bad : {QString(), QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("a\tb")}) {
        dialog.nameEdit()->setText(bad);
        EXPECT_FALSE(ok->isEnabled()) << bad.toStdString();
    }
    dialog.nameEdit()->setText(QString(50, QLatin1Char('n')));
    EXPECT_EQ(dialog.name().size(), 40) << "the field takes no more than a name may have";
    EXPECT_TRUE(ok->isEnabled());
}

TEST(OwnTuningDialog, OctavesAsAPlayerReadsThemAndChosenPerString)
{
    OwnTuningDialog dialog(Tuning::standard(), QStringLiteral("Nashville"));
    const auto& octaves = dialog.octaveBoxes();
    ASSERT_EQ(octaves.size(), 6u);
    // The high E first, the low E last: E4 and E2, as a player names them.
    EXPECT_EQ(octaves[0]->currentText(), "E4");
    EXPECT_EQ(octaves[5]->currentText(), "E2");
    EXPECT_EQ(octaves[5]->itemText(0), "E1");

    // The octave follows a new note up the chain: D below E stays in octave 2.
    dialog.noteBoxes()[5]->setCurrentText("D");
    EXPECT_EQ(octaves[5]->currentText(), "D2");

    // The G string an octave up, chosen as the player chooses it; the others keep theirs.
    const int g3 = octaves[2]->currentIndex();
    EXPECT_EQ(octaves[2]->currentText(), "G3");
    octaves[2]->activated(g3 + 1);
    EXPECT_EQ(octaves[2]->currentText(), "G4");
    const Tuning chosen = dialog.tuning();
    EXPECT_EQ(chosen.openOctave(3), Tuning::standard().openOctave(3) + 1);
    EXPECT_EQ(chosen.openOctave(2), Tuning::standard().openOctave(2));
    EXPECT_EQ(chosen.text(), "E,B,G4,D,A,D,x");
    // A chosen octave stays through a change of its note.
    dialog.noteBoxes()[2]->setCurrentText("A");
    EXPECT_EQ(octaves[2]->currentText(), "A4");

    // Edit starts from the tuning as it was kept, octaves included.
    OwnTuningDialog edit(Tuning::parse("E,B,G4,D,A,E,x"), QStringLiteral("Nashville"));
    EXPECT_EQ(edit.octaveBoxes()[2]->currentText(), "G4");
    EXPECT_EQ(edit.tuning().text(), "E,B,G4,D,A,E,x");
}

} // namespace
} // namespace fretlore
