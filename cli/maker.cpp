/*
 * Runs the map maker from arguments to exit code. The options are parsed, the maps folder and the
 * picture's target are settled, the plan is built from the seed, and then the map, the report and
 * the picture are written in that order. OptionAnswers stands in for a user while the map is being
 * written. Results go to `out`, and problems and notes go to `err`.
 */
#include "cli/maker.h"

#include <chrono>
#include <ostream>

#include "cli/maker_options.h"
#include "cli/preview_file.h"
#include "generate/date_text.h"
#include "generate/description.h"
#include "generate/steps.h"
#include "plan/fairness.h"
#include "plan/program_version.h"
#include "writer/file_system.h"
#include "writer/map_folder.h"
#include "writer/map_writer.h"

namespace kestrune {

namespace {

// Answers the writer's questions from --existing; a missing maps folder is made.
class OptionAnswers final : public FolderQuestions {
public:
    OptionAnswers(ExistingFolder existing, std::string mapsRoot, std::ostream& err)
        : m_existing(existing)
        , m_mapsRoot(std::move(mapsRoot))
        , m_err(err)
    {
    }

    Answer overwriteExisting(const std::string& folderName) override
    {
        if (m_existing == ExistingFolder::Fail)
            throw WriteError(nativePath(withTrailingSeparator(m_mapsRoot) + folderName),
                             "the level folder exists already");
        // Rename is answered with No: the existing folder is not to be overwritten.
        return m_existing == ExistingFolder::Overwrite ? Answer::Yes : Answer::No;
    }
    void folderRenamed(const std::string&) override {}
    bool createMapsFolder(const std::string&) override { return true; }
    // Says once that it waits, and waits as long as the writer lets it.
    bool keepWaiting(const std::string& mapsFolder) override
    {
        // std::endl also flushes, so the message is visible while the wait goes on.
        if (!m_saidWaiting)
            m_err << "kestrune-make: " << waitingText(mapsFolder) << std::endl;
        m_saidWaiting = true;
        return true;
    }

private:
    ExistingFolder m_existing;
    std::string m_mapsRoot;
    std::ostream& m_err;
    bool m_saidWaiting = false;
};

}  // namespace

int runMaker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, OldMaps oldMaps)
{
    MakerOptions options;
    try {
        options = parseMakerOptions(arguments);
    } catch (const UsageError& error) {
        err << "kestrune-make: " << error.what() << "\n\n" << makerUsage();
        return 2;
    }
    if (options.help) {
        out << makerUsage();
        // The flush shows whether the text really went out; help that could not be printed ends
        // with 1.
        return out.flush() ? 0 : 1;
    }
    if (options.version) {
        out << "kestrune-make " << kProgramVersion << "\n";
        return out.flush() ? 0 : 1;
    }

    // Without --seed the clock supplies one. It is printed with the result, so the same map can be
    // asked for again.
    const std::uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    std::string mapsRoot;
    try {
        mapsRoot = options.mapsRoot ? *options.mapsRoot : defaultMapsRoot();
    } catch (const std::runtime_error& error) {
        err << "kestrune-make: " << error.what() << "\n";
        return 1;
    }
    // Checked before anything is written, so that an unusable picture path does not leave a map
    // behind.
    if (options.preview) {
        if (const std::string problem = previewTargetProblem(*options.preview); !problem.empty()) {
            err << "kestrune-make: nothing was written: the picture cannot be saved: " << problem << "\n";
            return 1;
        }
    }
    MapPlan plan;
    // The plan is reset before the options are applied to it, and a suggested description is drawn
    // up last because it is made from the finished plan.
    resetForStartUp(plan, mapsRoot);
    buildMapPlan(plan, options, seed);
    const std::string description =
        options.description ? *options.description : suggestedDescription(plan, todayText());

    OptionAnswers answers(options.existing, mapsRoot, err);
    const WriteResult result = writeMap(plan, description, answers, oldMaps);
    if (!result.written) {
        err << "kestrune-make: " << result.message << "\n";
        return 1;
    }
    // Notes do not change the exit code, since the map has been written.
    for (const std::string& note : result.notes)
        err << "kestrune-make: note: " << note << "\n";
    out << savedMessageText(plan) << "\nseed " << seed << "\n";
    if (options.stats)
        out << fairnessText(fairnessTable(plan));
    // A full disk or a closed pipe behind the output is a failure, not a silent success.
    if (!out.flush()) {
        err << "kestrune-make: the map was written, but the standard output could not be written\n";
        return 1;
    }
    // The picture comes last: if it fails, the map stays and the exit code is still 1.
    std::string previewError;
    if (options.preview && !savePreview(plan, *options.preview, previewError)) {
        err << "kestrune-make: the map was written, but its picture could not be saved: " << previewError << "\n";
        return 1;
    }
    // Notes that could not be delivered also count as a failure.
    return err.flush() ? 0 : 1;
}

}  // namespace kestrune
