/*
 * Checks the background music dialog and the description dialog, from what they show at first to
 * what reaches the plan or the written file. Each fixture goes through the earlier wizard steps at
 * random and opens its dialog in SetUp, so a test begins with the dialog on screen. The music
 * tests choose list items and read the labels, the one visible picture and, after OK, the plan.
 * The description tests edit the text, make the map and compare the Description.txt it wrote.
 */
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>

#include "gui_fixture.h"

namespace kestrune::test {
namespace {

class BackMusicDialog : public GuiTest {
protected:
    void SetUp() override
    {
        // Comes first because startMap works on the main window that the base fixture sets up.
        GuiTest::SetUp();
        startMap(QStringLiteral("Look"), QStringLiteral("2"));
        for (int step = 1; step <= 5; ++step)
            doStep(step, 'R');
        click(QStringLiteral("cmdBackMusic"));
    }
    void clickItem(const char* list, int row)
    {
        auto* widget = find<QListWidget>(QString::fromLatin1(list));
        // Sends the signal without a mouse event: what is connected to a click runs, but the
        // signal itself moves neither the selection nor the current row.
        emit widget->itemClicked(widget->item(row));
    }
    // Counts the pictures of all 17 backgrounds. isVisible() is also false while a parent is
    // hidden, so this is meant to be called while the dialog is open.
    int visiblePictures() const
    {
        int visible = 0;
        for (int i = 0; i < 17; ++i)
            visible += find(QStringLiteral("picMission(%1)").arg(i))->isVisible() ? 1 : 0;
        return visible;
    }
};

TEST_F(BackMusicDialog, DefaultsWithoutAnyClick)
{
    EXPECT_EQ(find<QListWidget>(QStringLiteral("lstMusic"))->count(), 50);
    EXPECT_EQ(find<QListWidget>(QStringLiteral("lstMusic"))->item(7)->text(), QStringLiteral("SongNumber 07"));
    EXPECT_EQ(find<QListWidget>(QStringLiteral("lstBackGrounds"))->count(), 17);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblBackGround"))->text(), QStringLiteral("Mission01"));
    // Tracks are counted from 00, so the default is the second row, whereas the default background
    // is the first.
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblMusic"))->text(), QStringLiteral("SongNumber 01"));
    EXPECT_TRUE(find(QStringLiteral("picMission(0)"))->isVisible());
    EXPECT_EQ(visiblePictures(), 1);
    screenshot(find(QStringLiteral("frmBackMusic")), QStringLiteral("background_music_dialog"));
    clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
    EXPECT_EQ(m_plan.backgroundName, "Mission01");
    EXPECT_EQ(m_plan.musicName, "SongNumber 01");
    EXPECT_EQ(enabledStep(), 7);
}

TEST_F(BackMusicDialog, OnlyTheLastClickedPreviewShows)
{
    clickItem("lstBackGrounds", 4);
    clickItem("lstBackGrounds", 11);
    EXPECT_TRUE(find(QStringLiteral("picMission(11)"))->isVisible());
    // Row 11 is "Mission12", since the names count from 01.
    EXPECT_EQ(find(QStringLiteral("picMission(11)"))->toolTip(), QStringLiteral("Mission12"));
    EXPECT_EQ(visiblePictures(), 1);
    clickItem("lstMusic", 49);
    screenshot(find(QStringLiteral("frmBackMusic")), QStringLiteral("background_music_dialog_mission12"));
    clickIn(QStringLiteral("frmBackMusic"), QStringLiteral("Command1"));
    EXPECT_EQ(m_plan.backgroundName, "Mission12");
    EXPECT_EQ(m_plan.musicName, "SongNumber 49");
}

// The focus alone marks a list's first item without choosing it; Space then
// chooses it as a click would: the first track and the first background.
TEST_F(BackMusicDialog, SpaceChoosesTheItemTheFocusMarks)
{
    // Moves away from the default background first, so that "Mission01" further down can only come
    // from Space.
    clickItem("lstBackGrounds", 4);
    tabTo(QStringLiteral("lstMusic"));
    press(Qt::Key_Space);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblMusic"))->text(), QStringLiteral("SongNumber 00"));
    auto* backgrounds = find<QListWidget>(QStringLiteral("lstBackGrounds"));
    backgrounds->clearSelection();
    // NoUpdate makes row 0 current without selecting it, the state the focus leaves in a list
    // nobody has used, so Space still has something to choose.
    backgrounds->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    tabTo(QStringLiteral("lstBackGrounds"));
    press(Qt::Key_Space);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblBackGround"))->text(), QStringLiteral("Mission01"));
    EXPECT_TRUE(find(QStringLiteral("picMission(0)"))->isVisible());
    EXPECT_EQ(visiblePictures(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(m_plan.backgroundName, "Mission01");
    EXPECT_EQ(m_plan.musicName, "SongNumber 00");
}

TEST_F(BackMusicDialog, PreviewsDifferFromEachOther)
{
    // Images are compared by their pixels, and pictures 1 to 16 are each held against the first.
    const QImage first = find<QLabel>(QStringLiteral("picMission(0)"))->pixmap().toImage();
    for (int i = 1; i < 17; ++i)
        EXPECT_NE(find<QLabel>(QStringLiteral("picMission(%1)").arg(i))->pixmap().toImage(), first) << i;
}

class DescriptionDialog : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        startMap(QStringLiteral("Outpost"), QStringLiteral("4"));
        for (int step = 1; step <= 6; ++step)
            doStep(step, 'R');
        click(QStringLiteral("cmdDescription"));
    }
    QPlainTextEdit* box() const { return find<QPlainTextEdit>(QStringLiteral("txtDescription")); }
    // Confirms the dialog, which completes step 7, makes the map and reads the file back from
    // "vyx" + "Outpost" + 4 players. The text has to be in the box before the call, as the dialog
    // is closed by it.
    std::string writtenDescription()
    {
        clickIn(QStringLiteral("frmDescription"), QStringLiteral("Command1"));
        click(QStringLiteral("cmdMakeMap"));
        return readBytes(m_maps.path() / "vyxOutpost4" / "Description.txt");
    }
};

TEST_F(DescriptionDialog, SuggestsNameAndPlayersThenTheDate)
{
    // The month's full name, a two-digit day and the year.
    const QDate date = QDate::currentDate();
    // Width 2 in base 10 with '0' as the filler turns day 5 into 05. The month's name follows the
    // system's locale.
    const QString today = QStringLiteral("%1 %2, %3")
                              .arg(QLocale::system().monthName(date.month()))
                              .arg(date.day(), 2, 10, QLatin1Char('0'))
                              .arg(date.year());
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Outpost [4]\n\n\n\n") + today);
    screenshot(find(QStringLiteral("frmDescription")), QStringLiteral("description_dialog"));
    // The keyword fills 20 columns, 11 letters and 9 spaces, and is repeated for each line of
    // text. The four line breaks after "Outpost [4]" give three empty lines before the date, so
    // five such lines are expected.
    const std::string prefix = "Description         ";
    EXPECT_EQ(writtenDescription(), prefix + "Outpost [4]\r\n" + prefix + "\r\n" + prefix + "\r\n" + prefix + "\r\n" +
                                        prefix + today.toStdString() +
                                        "\r\n\r\nFont            Arial_b12.hff\r\nColor           255, 200, 0\r\n"
                                        "DropShadow      Yes\r\n");
}

TEST_F(DescriptionDialog, AClearedBoxStillCompletesTheStep)
{
    box()->clear();
    // The first 22 characters are the 20 columns of the keyword and the line end, so an empty text
    // still writes one description line.
    EXPECT_EQ(writtenDescription().substr(0, 22), "Description         \r\n");
}

TEST_F(DescriptionDialog, ParagraphsKeepTheirBreaks)
{
    box()->setPlainText(QStringLiteral("Two bases\n\nMany rocks"));
    const std::string written = writtenDescription();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins and leaves the rest open.
    EXPECT_EQ(written.rfind(
                  "Description         Two bases\r\nDescription         \r\nDescription         Many rocks\r\n\r\n", 0),
              0u);
}

}  // namespace
}  // namespace kestrune::test
