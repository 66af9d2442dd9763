/*
 * Stands in for a user: overwrite questions take their answers from the front of a queue, the maps
 * folder question gets one fixed answer, and the texts of questions and rename notices share one
 * list in the order they came.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "writer/folder_questions.h"

namespace kestrune::test {

// Answers the writer's questions from a queue and records every one asked.
class ScriptedQuestions final : public FolderQuestions {
public:
    std::deque<Answer> overwriteAnswers;
    bool createAnswer = true;
    std::vector<std::string> asked;

    Answer overwriteExisting(const std::string& folderName) override
    {
        asked.push_back(overwriteQuestionText(folderName));
        // With one answer queued, a second overwrite question gets No, and both are in the record.
        if (overwriteAnswers.empty())
            return Answer::No;
        const Answer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    void folderRenamed(const std::string& folderName) override { asked.push_back(renamedMessageText(folderName)); }
    bool createMapsFolder(const std::string& path) override
    {
        asked.push_back(createMapsFolderQuestionText(path));
        return createAnswer;
    }
};

}  // namespace kestrune::test
