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

} // namespace
} // namespace fretlore
