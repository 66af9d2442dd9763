/*
 * Holds the two help pages as arrays of Latin-1 lines and puts a page together on demand. helpPage
 * picks the array by topic and hands it to joined, which glues its lines into one QString. The
 * arrays are constant and no result is kept, so calls do not depend on each other or on their
 * order.
 */
#include "app/help_pages.h"

namespace kestrune {

namespace {

// Each element is one line of the page, but neighbouring literals with no comma between them merge
// into one element. The long paragraphs rely on this: a comma after the first half would break the
// sentence in two.
const char* const kDistributionsPage[] = {
    "Distributions",
    "------------------",
    "",
    "The distributions are used in the .dist files for determining the relative proportions of each rock type. They "
    "*do not* indicate the actual number you will get in an RU pocket.",
    "",
    "e.g)\tAsteroid0   5",
    "\tAsteroid1      7",
    "\tAsteroid2      10",
    "\tAsteroid3      3",
    "\tAsteroid4      2",
    "",
    "\tTotal   =      27",
    "",
    "     Now say you want 50 rocks in a pocket:",
    "",
    "     Actual number of Asteroid0 = (5/27) x 50 = 9.25 =\t9",
    "     Actual number of Asteroid1 = (7/27) x 50 = 12.96 =\t12",
    "     Actual number of Asteroid2 = (10/27) x 50 = 18.51 =\t18",
    "     Actual number of Asteroid3 = (3/27) x 50 = 5.55 =\t5",
    "     Actual number of Asteroid4 = (2/27) x 50 = 3.70 =\t3",
    "",
    "Note: Asteroid0's are dust motes and have no RU value. They're just the dots that appear in sensors manager.",
    "",
    "Groups",
    "-----------",
    "",
    "A group is just a collection of resource pockets equal to the number of players, and spaced symetrically around "
    "the map, so that each player gets the same thing.",
    "",
};
const char* const kPocketPage[] = {
    "Pocket Sizes",
    "--------------------",
    "",
    "The choices are Small, Large, and Mix. Small is in the 1000-10000m range, Large between 10000-20000m and Mix "
    "between 1000-20000m. ",
    "",
    "Number of Asteroid/Dust Pockets",
    "--------------------------------------------------",
    "",
    "The program takes the number you select and divides by the number of players. It uses the whole number result to "
    "determine the number of groups, and the remainder as center resources. So the if you want center resources, just "
    "choose a number that will yield a non-whole number when divided by the player number. [Sorry for the confusing "
    "method :)] ",
    "",
    "e.g.",
    "",
    "\tNumber of Asteroid Pockets = 89",
    "\tNumber of players = 5",
    "",
    "\t# of Groups = 89/5 = 17.8 = 17  (whole number result)",
    "\t# of Center Pockets = 89 - (17 x 5) = 3  (remainder)",
    "",
};

// N is deduced from the array itself, so a page can gain or lose lines without a count to keep in
// step.
template <std::size_t N>
QString joined(const char* const (&lines)[N])
{
    QString page;
    // An empty element still adds its CR LF, which makes the blank lines between paragraphs.
    for (const char* line : lines)
        page += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return page;
}

}  // namespace

QString helpPage(int topic)
{
    return topic == 0 ? joined(kDistributionsPage) : joined(kPocketPage);
}

}  // namespace kestrune
