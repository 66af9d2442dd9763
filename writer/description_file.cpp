/*
 * Splits a description into prefixed lines, converts each to Windows-1252 and adds the fixed style
 * lines; the writer then joins them into one file of the level folder.
 */
#include "writer/description_file.h"

#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

std::vector<std::string> descriptionFileLines(const std::string& description)
{
    const std::string prefix = "Description         ";
    std::vector<std::string> lines;
    std::string text;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        // Only the pair CR LF ends a line. Its LF is dropped on the next pass, as is a lone CR or
        // LF: "a\nb" becomes "ab".
        if (c == '\r' && i + 1 < description.size() && description[i + 1] == '\n') {
            lines.push_back(prefix + toWindows1252(text));
            text.clear();
        } else if (c != '\r' && c != '\n') {
            text += c;
        }
    }
    // Runs even when text is empty, so an empty description still gives one prefixed line.
    lines.push_back(prefix + toWindows1252(text));
    lines.insert(lines.end(),
                 {"", "Font            Arial_b12.hff", "Color           255, 200, 0", "DropShadow      Yes"});
    return lines;
}

void writeDescriptionFile(const std::string& description, LevelFolder& folder)
{
    folder.addFile(kDescriptionFileName, linesText(descriptionFileLines(description)));
}

}  // namespace kestrune
