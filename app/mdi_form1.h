#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include "generate/map_choices.h"
#include "picture/map_picture.h"
#include "plan/map_plan.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;

namespace kestrune {

class frmAbout;
class frmChangeFolder;

// The main window: its client area holds every other window of the program,
// and its menus are the way in.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(MapPlan& plan);
    ~MDIForm1() override;

    MapPlan& plan() { return m_plan; }
    QMdiArea* area() const { return m_area; }

    // Which resource help page the help window shows; kept for the whole run.
    int helpTopic() const { return m_helpTopic; }
    void setHelpTopic(int topic) { m_helpTopic = topic; }

    // Where the map preview was left and what it showed, so that it opens
    // again as it was; kept for the whole run.
    struct PreviewPlace {
        // In the client area's viewport; empty until the preview first closes.
        QRect frame;
        MapView view;
    };
    PreviewPlace& previewPlace() { return m_previewPlace; }

    void setNewMapEnabled(bool enabled);
    // "Show Map Preview" works while a wizard is open.
    void setMapPreviewEnabled(bool enabled);
    // So does "Copy Maker Command".
    void setMakerCommandEnabled(bool enabled);

    // The seed of each new map: fresh from the system unless a test sets
    // where seeds come from.
    std::uint64_t newMapSeed() const { return m_seeds(); }
    void setSeedSource(std::function<std::uint64_t()> seeds) { m_seeds = std::move(seeds); }
    // The choices of the map made last, for "Make Another Like This".
    void setLastMap(const MapChoices& choices);
    // "Change Map Folder <currently - ...>" with the maps folder in force.
    void refreshFolderCaption();
    // Scrolls the client area so that `widget`, in one of its windows, is in
    // view, its top left corner first where it is bigger than the area, and
    // with its window's title bar where both fit.
    void scrollIntoView(QWidget* widget);
    // Scrolls to the title bar of the window `frame` that has just opened,
    // after the focus has moved into it.
    void scrollToOpened(QWidget* frame);
    // The focus goes from the closing `frame` to the window that was active
    // before it and takes input, else to the menu bar.
    void focusAfterClosing(const QMdiSubWindow* frame);

protected:
    // Closing the main window ends the program at once, like "Exit".
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void mnuNewMap_Click();
    void mnuExit_Click();
    void mnuChangeFolder_Click();
    void mnuMapPreview_Click();
    void mnuCopyCommand_Click();
    void mnuMakeAnother_Click();
    void mnuAbout_Click();

private:
    // Whether to scroll once more when the events in hand are done: never,
    // when the area could not scroll far enough yet, or always.
    enum class Again { Never, IfShort, Always };
    void scrollTo(QWidget* widget, Again again);

    MapPlan& m_plan;
    QMdiArea* m_area;
    QAction* m_mnuNewMap;
    QAction* m_mnuChangeFolder;
    QAction* m_mnuMapPreview;
    QAction* m_mnuCopyCommand;
    QAction* m_mnuMakeAnother;
    std::function<std::uint64_t()> m_seeds;
    std::optional<MapChoices> m_lastMap;
    // At most one of each: choosing it again brings the open one to the front.
    QPointer<frmChangeFolder> m_changeFolder;
    QPointer<frmAbout> m_about;
    int m_helpTopic = 0;
    PreviewPlace m_previewPlace;
    // The widget to scroll to once more when the area has its scroll range.
    QPointer<QWidget> m_scrollLater;
    // Both watch the whole application; they go before this window's widgets do.
    QMetaObject::Connection m_followFocus;
    QObject* m_accessKeys;
};

// Sets the values of the plan that outlive any one map and opens the main
// window; the maps folder is `mapsRoot` when given, else the default one.
std::unique_ptr<MDIForm1> startApplication(MapPlan& plan, const std::optional<std::string>& mapsRoot = std::nullopt);

}  // namespace kestrune
